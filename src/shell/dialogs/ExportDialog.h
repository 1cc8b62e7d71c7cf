#pragma once

#include "DialogFrame.h"

#include "export/ExportRequest.h"

struct Document;
class RenderPipeline;

namespace shell {

// Dialog 1005, then the export of the document with the messages that follow it: the picture's
// path when it was written (and the file opened when asked), the reason when it was not. True
// when a file was written.
bool runExportDialog(ui::UIWindow* owner, Document& document, const QString& projectPath,
                     RenderPipeline& pipeline);
// The part after the dialog, on its own.
bool exportWithMessages(ui::UIWindow* owner, RenderPipeline& pipeline, Document& document,
                        const ExportRequest& request);

// The dialog's starting request: JPEG at quality 100, 24 bits, 100 %, not opened afterwards.
[[nodiscard]] ExportRequest defaultExportRequest();
// The project's file name with the extension "jpg", or "Untitled.jpg" for an untitled project.
[[nodiscard]] QString defaultExportName(const QString& projectPath);

class ExportDialog final : public DialogFrame {
public:
    enum : int {
        // The format buttons are FirstFormat + format number; WMF and EMF are never shown.
        FirstFormat = 100,
        LastFormat = 109,
        OpenAfter = 200,
        TransparentBackground = 201,
        QualityLabel = 500,
        Quality = 501,
        QualityValue = 502,
        QualityNote = 503,
        Depth16 = 600,
        Depth24 = 601,
        Depth32 = 602,
        FormatNote = 700,
        FileName = 1000,
        Folder = 1001,
        BrowseFolder = 1002,
        Size = 1003,
        PictureSize = 1004,
    };
    static constexpr int kResource = 1005;
    static constexpr int kFirstPercent = 10;
    static constexpr int kLastPercent = 300;
    // Digits typed into the size list within this time make one value.
    static constexpr int kTypingPause = 1000; // milliseconds

    // canvasSize in pixels, to show what the chosen size gives.
    ExportDialog(const QString& projectPath, QSize canvasSize);

    // Filled when the dialog ends with OK.
    [[nodiscard]] const ExportRequest& request() const { return m_request; }

protected:
    void build() override;
    void initialise() override;
    void command(int id, std::uint32_t code, std::int32_t value) override;

private:
    void showFormat(int format);
    // The transparent background is offered only where the chosen format can hold it.
    void offerTransparency();
    void showPictureSize();
    void ok();
    [[nodiscard]] int sizePercent() const;

    QString m_projectPath;
    QSize m_canvasSize;
    ExportRequest m_request;
};

} // namespace shell
