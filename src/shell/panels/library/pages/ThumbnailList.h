#pragma once

#include "uikit/UIWindowListBox.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace shell::library {

enum class ThumbnailMode { Bitmap, Picture, Shape };

// How a page shows its thumbnails: the cell, the room left around a picture, how far the
// highlight frame reaches beyond it, and what the files are.
struct ThumbnailLook {
    QSize cell;
    int padding = 0;
    QSize frameGrowth;
    ThumbnailMode mode = ThumbnailMode::Bitmap;
    // Pixels of a picture file to a point on screen: pictures made at twice the size they are
    // shown at stay sharp on a screen scaled by two.
    int density = 1;
};

// The thumbnails of one folder. Files are decoded while their cells are painted and only for
// visible cells; nothing is cached, so a long folder costs only what is on screen. A press on
// a thumbnail starts a drag: the drag cursor and a hint box centred on the canvas until the
// release, which hands the thumbnail to the drop handler only when it happens over the canvas.
class ThumbnailClient final : public ui::UIWindowListBoxGridClient {
public:
    explicit ThumbnailClient(ThumbnailLook look);
    ~ThumbnailClient() override;

    // The folder ends with '/'.
    void setFiles(const QString& folder, QStringList names);
    [[nodiscard]] const QString& folder() const { return m_folder; }
    [[nodiscard]] const QStringList& names() const { return m_names; }
    [[nodiscard]] const ThumbnailLook& look() const { return m_look; }

    using DropHandler = std::function<void(int index, QPoint canvasPoint)>;
    // `centre` gives where a double-clicked thumbnail goes (the canvas's centre in the view);
    // without it, the middle of the view.
    void setDropTarget(QWidget* canvas, DropHandler handler, std::function<QPoint()> centre = {});
    [[nodiscard]] bool dragging() const { return m_dragIndex >= 0; }
    // The hint box while a drag runs; none otherwise.
    [[nodiscard]] QWidget* hint() const { return m_hint.data(); }
    // Files decoded by painting since creation.
    [[nodiscard]] long long decodedCount() const { return m_decoded; }
    // The rectangle a thumbnail of the given size takes in a cell: its own size when it fits
    // the cell less the padding, else scaled down to fit keeping its aspect; centred.
    [[nodiscard]] static QRect placement(QSize picture, const QRect& cell, int padding);

protected:
    void drawItem(ui::UIPaintDC& dc, int index, const QRect& rect, ui::RowLook look) override;
    bool dragHook(ui::DragHookEvent event, int index) override;
    ui::UIResult onLButtonUp(const ui::UIMessage& m) override;

private:
    void endDrag();

    ThumbnailLook m_look;
    QString m_folder;
    QStringList m_names;
    QPointer<QWidget> m_canvas;
    DropHandler m_drop;
    std::function<QPoint()> m_centre;
    int m_dragIndex = -1;
    QPointer<QWidget> m_hint;
    long long m_decoded = 0;
};

// The scrolled list around a thumbnail client.
class ThumbnailList final : public ui::UIWindowListBox {
public:
    ThumbnailList(int controlId, ThumbnailLook look);
    [[nodiscard]] ThumbnailClient& thumbnails();
    // New files, the selection cleared and the list scrolled to the top.
    void load(const QString& folder, QStringList names);
};

} // namespace shell::library
