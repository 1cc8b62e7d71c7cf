/*
 * Holds what the library pages share: wiring a thumbnail list's drag feedback and drops to the
 * attached dropper's canvas, and drawing a page's help text.
 */
#include "LibraryPage.h"

#include "ThumbnailList.h"

#include "editor/CanvasView.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell::library {

void LibraryPage::connectDrops(ThumbnailList& list, std::function<void(int, QPoint)> drop)
{
    // Without a dropper the list gets a null canvas and no centre function, so a release or a
    // double-click has nowhere to land.
    editor::CanvasView* canvas = m_dropper ? &m_dropper->canvas() : nullptr;
    auto centre = [canvas] {
        const CanvasSettings& settings = canvas->document().canvas.settings;
        // A double-click places the item at the document's middle mapped to screen pixels; for
        // example, a 400 by 300 canvas gives (200, 150) before mapping.
        const QPointF middle(settings.width / 2.0, settings.height / 2.0);
        return canvas->view().toScreen(middle).toPoint();
    };
    list.thumbnails().setDropTarget(canvas, std::move(drop),
                                    canvas ? std::function<QPoint()>(centre) : nullptr);
}

void LibraryPage::drawHelp(ui::UIPaintDC& dc, const QRect& rect, int stringId)
{
    QPainter& painter = *dc.painter();
    painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400}));
    painter.setPen(ui::theme().colour(ui::ThemeColour::LbRegularText));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     StringTable::instance().text(stringId));
}

} // namespace shell::library
