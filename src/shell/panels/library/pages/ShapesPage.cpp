/*
 * Shows the library's shapes in the upper list and the user's own shapes in the lower list, split
 * by a black caption strip centred in the page. Both lists use one shape look and list .shp files.
 * A library drop reaches the dropper as a type-2 file, while a user drop goes through the
 * dropper's own user-shape call. The user list can be loaded again at any time, optionally keeping
 * its selection.
 */
#include "ShapesPage.h"

#include "shell/ShellHelpers.h"
#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/StringTable.h"

#include <QPainter>

namespace shell::library {

namespace {
constexpr ThumbnailLook kShapeLook{{55, 55}, 1, {2, 2}, ThumbnailMode::Shape};
constexpr int kCaptionHeight = 20;
} // namespace

ShapesPage::ShapesPage()
    : m_library(std::make_unique<ThumbnailList>(kLibraryList, kShapeLook)),
      m_user(std::make_unique<ThumbnailList>(kUserList, kShapeLook))
{
}

ShapesPage::~ShapesPage() = default;

void ShapesPage::attach(LibraryDropper* dropper)
{
    LibraryPage::attach(dropper);
    connectDrops(*m_library, [this](int index, QPoint at) { dropLibraryShape(index, at); });
    connectDrops(*m_user, [this](int index, QPoint at) { dropUserShape(index, at); });
}

ui::UIResult ShapesPage::onCreate(const ui::UIMessage&)
{
    if (!m_library->create(this, QString()) || !m_user->create(this, QString()))
        return -1;
    const QString folder =
        platform::dataFolder(int(platform::DataKind::Shapes)).value_or(QString());
    m_library->load(folder, listFiles(folder, QStringLiteral("*.shp")));
    reloadUserShapes(Selection::First);
    return 0;
}

void ShapesPage::reloadUserShapes(Selection selection)
{
    WaitCursor wait;
    ThumbnailClient& rows = m_user->thumbnails();
    // The old selection is read before load, because load clears it.
    const int kept = rows.selected();
    const QString folder = platform::myShapesFolder();
    m_user->load(folder, listFiles(folder, QStringLiteral("*.shp")));
    // It is restored only when that row still exists after the new listing. With First, the
    // selection stays cleared as load left it.
    if (selection == Selection::Keep && kept < rows.count())
        rows.setSelected(kept);
}

void ShapesPage::dropLibraryShape(int index, QPoint canvasPoint)
{
    const ThumbnailClient& rows = m_library->thumbnails();
    if (m_dropper && index >= 0 && index < int(rows.names().size()))
        (void)m_dropper->dropFile(2, rows.folder() + rows.names()[index], canvasPoint);
}

void ShapesPage::dropUserShape(int index, QPoint canvasPoint)
{
    const ThumbnailClient& rows = m_user->thumbnails();
    if (m_dropper && index >= 0 && index < int(rows.names().size()))
        (void)m_dropper->dropUserShape(rows.folder() + rows.names()[index], canvasPoint);
}

QRect ShapesPage::captionRect() const
{
    const QRect area = clientRect();
    // The strip is centred vertically, so a page 300 pixels high puts it from y 140 to y 159.
    return QRect(0, (area.height() - kCaptionHeight) / 2, area.width(), kCaptionHeight);
}

ui::UIResult ShapesPage::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    const QRect caption = captionRect();
    // The upper list ends at the strip's top and the lower list starts just after the strip's
    // bottom, because QRect::bottom is inclusive.
    m_library->moveWindow(0, 0, area.width(), std::max(0, caption.top()));
    m_user->moveWindow(0, caption.bottom() + 1, area.width(),
                       std::max(0, area.height() - caption.bottom() - 1));
    return 0;
}

void ShapesPage::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const QRect caption = captionRect();
    painter.fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
    painter.fillRect(caption, Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400}));
    painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     StringTable::instance().text(5012));
}

} // namespace shell::library
