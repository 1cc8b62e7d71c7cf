#pragma once

#include "DialogFrame.h"

#include "document/Document.h"
#include "export/BatchRunner.h"
#include "export/CsvReader.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class PluginFilterRunner;
class RenderPipeline;

namespace shell {

// "Batch export...": one file per row of a CSV table, the row's values filled into the logo's
// {{fields}}, made by the batch engine on a worker thread while the dialog stays live.
// The logo is a copy taken when the dialog is made, unsaved changes included.
class BatchDialog final : public DialogFrame {
public:
    enum : int {
        DataFile = 100,
        BrowseData = 101,
        RowCount = 102,
        Fields = 200,
        Format = 300,
        NameColumn = 301,
        Folder = 302,
        BrowseFolder = 303,
        Status = 400,
    };
    static constexpr int kResource = 1011;
    static constexpr int kPreviewCount = 4;
    // The format list's entries are the picture formats the batch writes, then the project.
    static constexpr int kProjectFormat = 6;

    // `previewPipeline` draws the previews on the caller's thread; `plugins` (may be null) runs
    // the plug-in records of the rows.
    BatchDialog(const Document& logo, RenderPipeline& previewPipeline, PluginFilterRunner* plugins);
    ~BatchDialog() override;

    // Reads the table and shows its fields, columns and previews; false, with the reason shown,
    // when it cannot be read.
    bool loadTable(const QString& path);
    void setJobs(int jobs) { m_jobs = jobs; }

    [[nodiscard]] bool running() const { return m_worker.joinable(); }
    [[nodiscard]] const std::vector<QImage>& previews() const { return m_previews; }
    struct Summary {
        int written = 0;
        int failed = 0;
        int notBegun = 0;
        QStringList reasons; // one per failed row, with its line in the table
    };
    // Of the last run, complete once running() is false.
    [[nodiscard]] const Summary& summary() const { return m_summary; }

protected:
    void build() override;
    void initialise() override;
    void command(int id, std::uint32_t code, std::int32_t value) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    void showFields();
    void makePreviews();
    void start();
    void rowFinished(bool written, int line, const QString& reason);
    void runEnded(int begun);
    void enableInputs(bool on);
    [[nodiscard]] std::optional<ExportFormat> chosenFormat() const;
    [[nodiscard]] QRect previewRect(int index) const;
    [[nodiscard]] QRect progressRect() const;

    Document m_logo;
    bool m_copied = false;
    RenderPipeline& m_previewPipeline;
    PluginFilterRunner* m_plugins;
    QStringList m_fields;
    QString m_tablePath;
    std::optional<CsvTable> m_table;
    QString m_suggestedFolder;
    std::vector<QImage> m_previews;
    int m_previewTop = 0;
    int m_progressTop = 0;
    int m_jobs = 0;

    std::vector<batch::BatchRow> m_rows;
    std::unique_ptr<batch::BatchRunner> m_runner;
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    int m_done = 0;
    Summary m_summary;
};

// Runs the dialog on a copy of `document`; true when a file was written.
bool runBatchDialog(ui::UIWindow* owner, const Document& document, RenderPipeline& pipeline,
                    PluginFilterRunner* plugins);

} // namespace shell
