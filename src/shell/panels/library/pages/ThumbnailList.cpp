/*
 * Draws a folder's files as grid thumbnails and turns a press on one into a drag that ends in a
 * drop on the canvas. ThumbnailList wraps the grid client: load hands the client the folder and
 * names, resets scrolling and repaints. From dragHook until endDrag, the client holds the drag
 * index, an override cursor and a hint label over the canvas. It calls the handler from
 * setDropTarget with a canvas-local point on release, or with the centre on a double-click.
 */
#include "ThumbnailList.h"

#include "platform/StringTable.h"
#include "render/ShapeFile.h"
#include "uikit/UIControl.h"
#include "uikit/UITheme.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

namespace shell::library {

ThumbnailClient::ThumbnailClient(ThumbnailLook look)
    : ui::UIWindowListBoxGridClient(look.cell), m_look(look)
{
}

ThumbnailClient::~ThumbnailClient()
{
    // A drag that is still running would leave the override cursor pushed, so the cursor is
    // restored here.
    if (dragging())
        QApplication::restoreOverrideCursor();
    delete m_hint.data();
}

void ThumbnailClient::setFiles(const QString& folder, QStringList names)
{
    m_folder = folder;
    m_names = std::move(names);
    // The count first: clearing the selection repaints at once, and the rows must match.
    setCount(int(m_names.size()));
    setSelected(-1);
}

void ThumbnailClient::setDropTarget(QWidget* canvas, DropHandler handler,
                                    std::function<QPoint()> centre)
{
    m_canvas = canvas;
    m_drop = std::move(handler);
    m_centre = std::move(centre);
}

QRect ThumbnailClient::placement(QSize picture, const QRect& cell, int padding)
{
    // The room a picture must fit in is the cell less the padding, never below 1 pixel.
    const QSize room(std::max(1, cell.width() - padding), std::max(1, cell.height() - padding));
    QSize size = picture;
    // Only pictures that reach the room in either direction are scaled, keeping their aspect
    // ratio. A 200 by 100 picture in a 90-pixel cell with padding 20 becomes 70 by 35, while a 40
    // by 30 picture stays 40 by 30.
    if (picture.width() >= room.width() || picture.height() >= room.height())
        size = picture.scaled(room, Qt::KeepAspectRatio);
    QRect placed(QPoint(), size.expandedTo(QSize(1, 1)));
    placed.moveCenter(cell.center());
    return placed;
}

void ThumbnailClient::drawItem(ui::UIPaintDC& dc, int index, const QRect& rect, ui::RowLook look)
{
    if (index < 0 || index >= int(m_names.size()))
        return;
    QPainter& painter = *dc.painter();
    if (index == selected())
        painter.fillRect(rect, ui::theme().colour(ui::ThemeColour::LbSelectedBackGradient1));
    const QString path = m_folder + m_names[index];
    ++m_decoded;
    QRect drawn;
    if (m_look.mode == ThumbnailMode::Shape) {
        // A shape fills two thirds of the cell, centred, so a 55-pixel cell gives about 37 by 37.
        const QSizeF size(rect.width() * 2.0 / 3.0, rect.height() * 2.0 / 3.0);
        // Drawn at the screen's pixels, so that outlines stay sharp on a scaled screen.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage target(rect.size() * ratio, QImage::Format_ARGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::transparent);
        // A shape that fails to render, like a picture that fails to read, leaves the cell with
        // only its selection fill and no hover frame.
        if (!drawShapeThumbnail(target, path, QPointF(rect.width() / 2.0, rect.height() / 2.0),
                                size))
            return;
        painter.drawImage(rect.topLeft(), target);
        drawn = QRect(QPoint(), size.toSize());
        drawn.moveCenter(rect.center());
    } else {
        QImageReader reader(path);
        const QImage picture = reader.read();
        if (picture.isNull())
            return;
        // The picture size is divided by the density before fitting, so with density 2 a 160 by
        // 160 file is placed as 80 by 80.
        drawn = placement(picture.size() / m_look.density, rect, m_look.padding);
        // Smoothing is switched on only when the drawn size differs from the file's pixels.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, drawn.size() != picture.size());
        painter.drawImage(drawn, picture);
    }
    if (look == ui::RowLook::MouseOver) {
        painter.setPen(ui::theme().colour(ui::ThemeColour::LbSelectedBackGradient1));
        painter.setBrush(Qt::NoBrush);
        // The hover frame surrounds the drawn picture rather than the cell, grown by frameGrowth.
        // The -1 offsets the one extra pixel that drawRect's outline adds to the width and height.
        painter.drawRect(drawn.adjusted(-m_look.frameGrowth.width(), -m_look.frameGrowth.height(),
                                        m_look.frameGrowth.width() - 1,
                                        m_look.frameGrowth.height() - 1));
    }
}

bool ThumbnailClient::dragHook(ui::DragHookEvent event, int index)
{
    // A list with nowhere to drop (the shape editor's library) selects on a press instead.
    if (index < 0 || index >= int(m_names.size()) || !m_drop)
        return false;
    if (event == ui::DragHookEvent::DoubleClick) {
        // The press before it started a drag that ended off the canvas; this one adds.
        if (!m_canvas)
            return false;
        m_drop(index, m_centre ? m_centre() : m_canvas->rect().center());
        return true;
    }
    // A press now starts a drag, and endDrag undoes the index, the capture and the cursor
    // together.
    m_dragIndex = index;
    setCapture();
    QApplication::setOverrideCursor(Qt::DragCopyCursor);
    if (m_canvas) {
        // A child window over the canvas: taking it away shows the canvas as it was.
        auto* hint = new QLabel(StringTable::instance().text(1031), m_canvas);
        hint->setAlignment(Qt::AlignCenter);
        hint->setAutoFillBackground(true);
        hint->setFrameShape(QFrame::Box);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize text = hint->fontMetrics().size(0, hint->text());
        // The hint box is the text's size plus 10 pixels on each side, centred on the canvas.
        QRect box(QPoint(), text + QSize(20, 20));
        box.moveCenter(m_canvas->rect().center());
        hint->setGeometry(box);
        hint->show();
        m_hint = hint;
    }
    return true;
}

ui::UIResult ThumbnailClient::onLButtonUp(const ui::UIMessage& m)
{
    if (!dragging())
        return 0;
    const int index = m_dragIndex;
    // The release point is made global here and mapped into canvas coordinates below, because the
    // canvas is a different widget.
    const QPoint global = mapToGlobal(clientOrigin() + ui::pointOf(m));
    // The drag ends before any drop is handled, so the cursor and the hint are gone even when
    // nothing is dropped.
    endDrag();
    if (!m_canvas || !m_canvas->isVisible() || !m_drop)
        return 0;
    const QPoint local = m_canvas->mapFromGlobal(global);
    // Over the canvas itself: another window covering it takes the release.
    QWidget* under = QApplication::widgetAt(global);
    const bool overCanvas =
        m_canvas->rect().contains(local) &&
        (under == nullptr || under == m_canvas || m_canvas->isAncestorOf(under));
    if (overCanvas)
        m_drop(index, local);
    return 0;
}

void ThumbnailClient::endDrag()
{
    m_dragIndex = -1;
    releaseCapture();
    QApplication::restoreOverrideCursor();
    delete m_hint.data();
}

ThumbnailList::ThumbnailList(int controlId, ThumbnailLook look)
    : ui::UIWindowListBox(controlId, std::make_unique<ThumbnailClient>(look))
{
}

ThumbnailClient& ThumbnailList::thumbnails()
{
    return static_cast<ThumbnailClient&>(client());
}

void ThumbnailList::load(const QString& folder, QStringList names)
{
    thumbnails().setFiles(folder, std::move(names));
    // Both the list's scroll position and the client's offset return to the top, so a newly loaded
    // folder never opens scrolled.
    setScrollPosition(QPoint());
    thumbnails().setScrollOffset(QPoint());
    refreshRows();
    thumbnails().refresh();
}

} // namespace shell::library
