#include "LibraryPage.h"

#include "ThumbnailList.h"

#include "editor/CanvasView.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell::library {

void LibraryPage::connectDrops(ThumbnailList& list, std::function<void(int, QPoint)> drop)
{
    QWidget* canvas = m_dropper ? &m_dropper->canvas() : nullptr;
    list.thumbnails().setDropTarget(canvas, std::move(drop));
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
