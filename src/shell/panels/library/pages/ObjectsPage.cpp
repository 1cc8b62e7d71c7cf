/*
 * Lists the sub-folders of the objects data folder as categories and shows the chosen category's
 * bitmap thumbnails below a draggable splitter. Creation fills the category list and selects the
 * first category, and each selection reloads the thumbnails. A drop passes the png of the same
 * name, together with the category name. The splitter position is clamped to the page height,
 * dragged through a ghost widget between button down and up, and stored in settings.
 */
#include "ObjectsPage.h"

#include "shell/ShellHelpers.h"
#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "uikit/UIControl.h"

#include <QPainter>

namespace shell::library {

namespace {
const QString kSplitterKey = QStringLiteral("objectWindowPos");
} // namespace

ObjectsPage::ObjectsPage()
    : m_categoryList(std::make_unique<ui::UIWindowListBox>(
          kCategoryList, std::make_unique<ui::UIWindowListBoxStringClient>())),
      m_thumbnails(std::make_unique<ThumbnailList>(
          kThumbnails, ThumbnailLook{{90, 90}, 20, {8, 8}, ThumbnailMode::Bitmap}))
{
}

ObjectsPage::~ObjectsPage() = default;

QString ObjectsPage::folder() const
{
    return platform::dataFolder(int(platform::DataKind::Objects)).value_or(QString());
}

void ObjectsPage::attach(LibraryDropper* dropper)
{
    LibraryPage::attach(dropper);
    connectDrops(*m_thumbnails, [this](int index, QPoint at) { drop(index, at); });
}

ui::UIResult ObjectsPage::onCreate(const ui::UIMessage&)
{
    if (!m_categoryList->create(this, QString()) || !m_thumbnails->create(this, QString()))
        return -1;
    WaitCursor wait;
    m_categories = listCategories(folder());
    auto& rows = static_cast<ui::UIWindowListBoxStringClient&>(m_categoryList->client());
    for (const QString& name : m_categories)
        rows.addString(name);
    m_categoryList->refreshRows();
    selectCategory(m_categories.isEmpty() ? -1 : 0);
    int stored = 0;
    // A stored position is taken as it is, and layout clamps it when the page is next sized.
    if (platform::readSettingInt(platform::kSettingsSection, kSplitterKey, stored))
        m_splitter = stored;
    return 0;
}

ui::UIResult ObjectsPage::onDestroy(const ui::UIMessage&)
{
    // -1 means the page was never laid out, so nothing is saved.
    if (m_splitter >= 0)
        platform::writeSettingInt(platform::kSettingsSection, kSplitterKey, m_splitter);
    return 0;
}

void ObjectsPage::selectCategory(int index)
{
    if (index < 0 || index >= int(m_categories.size())) {
        m_category = -1;
        m_thumbnails->load(QString(), {});
        return;
    }
    WaitCursor wait;
    m_category = index;
    m_categoryList->client().setSelected(index);
    const QString categoryFolder = folder() + m_categories[index] + QLatin1Char('/');
    m_thumbnails->load(categoryFolder, listFiles(categoryFolder, QStringLiteral("*.bmp")));
}

void ObjectsPage::drop(int index, QPoint canvasPoint)
{
    const QStringList& names = m_thumbnails->thumbnails().names();
    if (!m_dropper || m_category < 0 || index < 0 || index >= int(names.size()))
        return;
    // Thumbnails are listed from .bmp files, but the file handed on is the png with the same base
    // name in the same folder, so "sun.bmp" gives "sun.png".
    const QString path =
        m_thumbnails->thumbnails().folder() + withExtension(names[index], QStringLiteral("png"));
    (void)m_dropper->dropFile(1, path, canvasPoint, m_categories[m_category]);
}

int ObjectsPage::clampSplitter(int position, int height)
{
    // For a height of 600 the range is 100 to 400, so 50 becomes 100 and 500 becomes 400. max
    // keeps high at or above low, as std::clamp requires, even when the height is negative.
    const int low = height / 6;
    const int high = std::max(low, height - height / 3);
    return std::clamp(position, low, high);
}

void ObjectsPage::layout()
{
    const QRect area = clientRect();
    const int h = area.height();
    // A first layout with no stored position puts the splitter at a sixth of the height.
    m_splitter = m_splitter < 0 ? h / 6 : clampSplitter(m_splitter, h);
    m_categoryList->moveWindow(0, 0, area.width(), m_splitter);
    m_thumbnails->moveWindow(0, m_splitter + kSplitter, area.width(),
                             std::max(0, h - m_splitter - kSplitter));
}

ui::UIResult ObjectsPage::onSize(const ui::UIMessage&)
{
    layout();
    return 0;
}

ui::UIResult ObjectsPage::onCommand(const ui::UIMessage& m)
{
    // Only notification code 0 in the high word reloads, and only for a row in lParam that differs
    // from the current category.
    if ((m.wParam & 0xFFFF) == kCategoryList && (m.wParam >> 16) == 0 && m.lParam != m_category)
        selectCategory(m.lParam);
    return 0;
}

ui::UIResult ObjectsPage::onLButtonDown(const ui::UIMessage& m)
{
    const int y = ui::pointOf(m).y();
    // A press inside the 8-pixel band starts a drag. Capture keeps the moves and the release
    // coming to this page even when the pointer leaves it.
    if (y >= m_splitter && y < m_splitter + kSplitter) {
        m_draggingSplitter = true;
        setCapture();
        // The ghost is a child widget that ignores the mouse, so it is placed from the page's
        // client origin.
        m_ghost = std::make_unique<QWidget>(this);
        m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ghost->setStyleSheet(QStringLiteral("border-top: 1px solid black; border-bottom: 1px "
                                              "solid black; background: transparent;"));
        m_ghost->setAttribute(Qt::WA_StyledBackground);
        m_ghost->setGeometry(clientOrigin().x(), clientOrigin().y() + m_splitter,
                             clientRect().width(), kSplitter);
        m_ghost->show();
    }
    return 0;
}

ui::UIResult ObjectsPage::onMouseMove(const ui::UIMessage& m)
{
    const int y = ui::pointOf(m).y();
    // The ghost follows the pointer centred on the band and uses the same clamp as the release, so
    // it stops where the splitter will land.
    if (m_draggingSplitter && m_ghost)
        m_ghost->move(m_ghost->x(),
                      clientOrigin().y() + clampSplitter(y - kSplitter / 2, clientRect().height()));
    setWindowCursor(m_draggingSplitter || (y >= m_splitter && y < m_splitter + kSplitter)
                        ? QCursor(Qt::SizeVerCursor)
                        : QCursor(Qt::ArrowCursor));
    return 0;
}

ui::UIResult ObjectsPage::onLButtonUp(const ui::UIMessage& m)
{
    if (!m_draggingSplitter)
        return 0;
    m_draggingSplitter = false;
    m_ghost.reset();
    releaseCapture();
    // For example, a release at y 204 on a page 600 high gives 204 - 4 = 200, which lies inside
    // 100 to 400, so the splitter moves to 200.
    m_splitter = clampSplitter(ui::pointOf(m).y() - kSplitter / 2, clientRect().height());
    layout();
    return 0;
}

void ObjectsPage::paint(ui::UIPaintDC& dc)
{
    dc.painter()->fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
}

} // namespace shell::library
