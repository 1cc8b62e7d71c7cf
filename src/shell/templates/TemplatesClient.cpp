/*
 * Implements the templates browser window: a string list of categories, a grid of previews, back,
 * forward and home navigation, and deletion of the user's own templates. Picking a category from
 * the list, a history move, a refresh or the first-load timer all end in show. show selects the
 * category in the list, reloads every preview synchronously through loadPreviews and resets the
 * grid. The grid's client draws from m_previews by reference, and show zeroes the grid's count
 * while it replaces that vector. No category loads until command kFirstLoad starts a one-shot
 * timer, and the hooks let the owner open templates and track back and forward.
 */
#include "TemplatesClient.h"

#include "UserTemplates.h"

#include "shell/ShellHelpers.h"
#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/PathUtil.h"
#include "platform/StringTable.h"
#include "uikit/UIControl.h"
#include "uikit/UITheme.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>

namespace shell {

namespace {

QString templatesFolder()
{
    // With no templates folder the result is empty, so folderOf then builds a path from the
    // category name alone.
    return platform::dataFolder(int(platform::DataKind::Templates)).value_or(QString());
}

constexpr int kUserCategoryId = 6100;
constexpr int kDeleteTemplateId = 6101;
constexpr int kConfirmDeleteId = 6102;
constexpr int kCannotDeleteId = 6103;

// The previews in 150 x 150 cells, scaled down to fit where they are larger.
class PreviewGridClient final : public ui::UIWindowListBoxGridClient {
public:
    explicit PreviewGridClient(const std::vector<TemplatePreview>& previews)
        : ui::UIWindowListBoxGridClient(QSize(TemplatesClient::kCell, TemplatesClient::kCell)),
          m_previews(previews)
    {
    }

protected:
    void drawItem(ui::UIPaintDC& dc, int index, const QRect& rect, ui::RowLook look) override
    {
        // Skips any row past the loaded previews.
        if (index >= int(m_previews.size()))
            return;
        QPainter& painter = *dc.painter();
        const QPixmap& picture = m_previews[size_t(index)].picture;
        // A 6-pixel margin: a 150 cell leaves 138 x 138, so a 140-point preview is scaled down to
        // 138 on its longer side, keeping its aspect.
        const QRect room = rect.adjusted(6, 6, -6, -6);
        // Uses the ratio set by loadPreviews, so a 280-pixel preview at ratio 2 measures 140.
        QSize size = picture.deviceIndependentSize().toSize();
        if (size.width() > room.width() || size.height() > room.height())
            size = size.scaled(room.size(), Qt::KeepAspectRatio);
        QRect placed(QPoint(), size);
        placed.moveCenter(room.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(placed, picture);
        // Any look other than Normal gets a 2-pixel frame just outside the picture.
        if (look != ui::RowLook::Normal) {
            painter.setPen(QPen(ui::theme().colour(ui::ThemeColour::LbSelectedBackGradient1), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(placed.adjusted(-2, -2, 1, 1));
        }
    }

private:
    const std::vector<TemplatePreview>& m_previews;
};

} // namespace

// m_previews is declared before m_grid, so it exists when the grid client takes its reference.
TemplatesClient::TemplatesClient()
    : m_categoryList(std::make_unique<ui::UIWindowListBox>(
          kCategoryList, std::make_unique<ui::UIWindowListBoxStringClient>())),
      m_grid(std::make_unique<ui::UIWindowListBox>(kPreviewGrid,
                                                   std::make_unique<PreviewGridClient>(m_previews)))
{
}

TemplatesClient::~TemplatesClient() = default;

ui::UIResult TemplatesClient::onCreate(const ui::UIMessage&)
{
    // Returning -1 fails creation when either list box cannot be made.
    if (!m_categoryList->create(this, QString()) || !m_grid->create(this, QString()))
        return -1;
    // Lets eventFilter catch the grid's context menu.
    m_grid->client().installEventFilter(this);
    WaitCursor wait;
    m_categories = library::listCategories(templatesFolder());
    // The user's category always comes last, after the shipped ones.
    m_categories << userCategory();
    auto& rows = static_cast<ui::UIWindowListBoxStringClient&>(m_categoryList->client());
    for (const QString& name : m_categories)
        rows.addString(name);
    m_categoryList->refreshRows();
    // Only the row is selected here; no previews load in onCreate.
    if (!m_categories.isEmpty())
        rows.setSelected(0);
    return 0;
}

ui::UIResult TemplatesClient::onSize(const ui::UIMessage&)
{
    const QRect area = clientRect();
    const int w = area.width();
    const int h = area.height();
    // The category list is 180 wide at x 15 and the grid starts at x 210 and y 70. Heights are
    // clamped at zero for tiny windows.
    m_categoryList->moveWindow(15, 15, 180, std::max(0, h - 30));
    m_grid->moveWindow(210, 70, std::max(0, w - 225), std::max(0, h - 115));
    return 0;
}

ui::UIResult TemplatesClient::onCommand(const ui::UIMessage& m)
{
    // The control id is the low 16 bits of wParam; lParam carries the row index.
    const int id = int(m.wParam & 0xFFFF);
    switch (id) {
    case kCategoryList:
        chooseCategory(m.lParam);
        break;
    case kPreviewGrid:
        (void)activate(m.lParam);
        break;
    case kFirstLoad:
        setTimer(kFirstLoadTimer, kFirstLoadDelay);
        break;
    // Commands 5000, 5001, 5002 and 5004 are back, forward, refresh and home.
    case 5000:
        back();
        break;
    case 5001:
        forward();
        break;
    case 5002:
        refresh();
        break;
    case 5004:
        home();
        break;
    default: // 5003 (stop) has nothing to stop here
        break;
    }
    return 0;
}

ui::UIResult TemplatesClient::onTimer(const ui::UIMessage& m)
{
    // Other timers are ignored.
    if (m.wParam != kFirstLoadTimer)
        return 0;
    // Killed at its first tick, so the first load happens once per kFirstLoad command.
    killWindowTimer(kFirstLoadTimer);
    m_loaded = true;
    // While set, the progress bar draws from the first file instead of waiting kProgressAfter
    // milliseconds.
    m_firstLoad = true;
    chooseCategory(0);
    m_firstLoad = false;
    return 0;
}

void TemplatesClient::chooseCategory(int index)
{
    // An index out of range leaves the history and the display as they are.
    if (index < 0 || index >= int(m_categories.size()))
        return;
    // The choice is appended even when it is already current: choosing A on a history of [A] gives
    // [A, A].
    m_history.choose(m_categories[index]);
    show(m_categories[index]);
    navigationChanged();
}

void TemplatesClient::back()
{
    // navigationChanged runs even when nothing moved, so the hook always gets the latest state.
    if (m_history.back())
        show(m_history.current());
    navigationChanged();
}

void TemplatesClient::forward()
{
    if (m_history.forward())
        show(m_history.current());
    navigationChanged();
}

void TemplatesClient::refresh()
{
    // Does nothing before any category has been chosen.
    if (!m_history.current().isEmpty())
        show(m_history.current());
}

void TemplatesClient::home()
{
    // Home on the first category adds no history entry.
    if (!m_categories.isEmpty() && m_history.current() != m_categories.first())
        chooseCategory(0);
}

void TemplatesClient::show(const QString& category)
{
    WaitCursor wait;
    // indexOf gives -1 for a name not in the list, which clears the selection.
    m_categoryList->client().setSelected(int(m_categories.indexOf(category)));
    m_categoryList->client().refresh();
    QElapsedTimer clock;
    clock.start();
    m_progressDone = m_progressTotal = 0;
    invalidate();
    // Captures `clock` and `this` by reference and runs only inside loadPreviews. Outside the
    // first load, the bar stays hidden until loading has taken more than kProgressAfter
    // milliseconds.
    auto progress = [&](int done, int total) {
        if (!m_firstLoad && clock.elapsed() <= kProgressAfter)
            return;
        m_progressDone = done;
        m_progressTotal = total;
        // Drawn at once: the loop gives the event loop no turn until it ends.
        if (exists() && isVisible())
            repaint(headerRect().translated(clientOrigin()));
    };
    // The count stays zero while m_previews is cleared and refilled, so the grid asks for no rows
    // in between.
    m_previews.clear();
    auto& grid = static_cast<ui::UIWindowListBoxGridClient&>(m_grid->client());
    grid.setCount(0);
    m_previews = loadPreviews(folderOf(category), progress);
    // Hides the bar again once loading ends.
    m_progressDone = m_progressTotal = 0;
    // A new set of previews starts with no selection, scrolled to the top.
    grid.setSelected(-1);
    grid.setCount(int(m_previews.size()));
    m_grid->setScrollPosition(QPoint());
    grid.setScrollOffset(QPoint());
    m_grid->refreshRows();
    invalidate();
}

bool TemplatesClient::activate(int index)
{
    // The category comes from the history, not from the list's selection.
    const QString category = m_history.current();
    const QString name = index >= 0 && index < int(m_previews.size())
                             ? m_previews[size_t(index)].fileName
                             : QString();
    // An index out of range gives an empty name, which templateIn reports as NoTemplate.
    const TemplateTarget target = category.isEmpty()
                                      ? TemplateTarget{{}, TemplateProblem::NoTemplate}
                                      : templateIn(folderOf(category), name);
    if (target.problem) {
        // The problem's enum value is the string id passed to information.
        information(this, int(*target.problem));
        return false;
    }
    // Without an open hook, activation returns false.
    return m_hooks.open && m_hooks.open(target.path);
}

QString TemplatesClient::userCategory()
{
    return StringTable::instance().text(kUserCategoryId);
}

// The user's category is recognised by its display string, so a shipped folder with that same name
// would be read from the user folder.
QString TemplatesClient::folderOf(const QString& category)
{
    if (category == userCategory())
        return platform::userTemplatesFolder();
    return templatesFolder() + category + QLatin1Char('/');
}

bool TemplatesClient::deleteTemplate(int index)
{
    // Deleting is possible only while the user's category is shown.
    if (!showsUserTemplates() || index < 0 || index >= int(m_previews.size()))
        return false;
    const QString name = m_previews[size_t(index)].fileName;
    if (question(this, formatString(kConfirmDeleteId, platform::baseName(name))) !=
        MessageAnswer::Yes)
        return false;
    if (Outcome deleted = deleteUserTemplate(folderOf(userCategory()), name); !deleted) {
        information(this, StringTable::instance().text(kCannotDeleteId) + QLatin1Char('\n') +
                              deleted.reason());
        // A refresh follows a failure too, so the grid matches whatever is left in the folder.
        refresh();
        return false;
    }
    refresh();
    return true;
}

void TemplatesClient::userTemplatesChanged()
{
    if (showsUserTemplates())
        refresh();
}

bool TemplatesClient::eventFilter(QObject* watched, QEvent* event)
{
    // A click opens a preview, so deleting one of the user's own goes through its context menu.
    if (event->type() == QEvent::ContextMenu && watched == &m_grid->client() &&
        showsUserTemplates()) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        const int index = m_grid->client().itemAt(menuEvent->pos());
        if (index >= 0) {
            QMenu menu;
            const QAction* remove = menu.addAction(StringTable::instance().text(kDeleteTemplateId));
            if (menu.exec(menuEvent->globalPos()) == remove)
                (void)deleteTemplate(index);
        }
        return true;
    }
    return UIWindow::eventFilter(watched, event);
}

void TemplatesClient::navigationChanged()
{
    if (m_hooks.navigation)
        m_hooks.navigation(m_history.canGoBack(), m_history.canGoForward());
}

QString TemplatesClient::footerText() const
{
    return QStringLiteral("Folder %1, %2 templates.")
        .arg(m_history.current())
        .arg(qlonglong(m_previews.size()));
}

QRect TemplatesClient::headerRect() const
{
    // Spans from x 210, the grid's left edge, to 15 from the right, and from y 15 to 55, above the
    // grid at y 70.
    return QRect(QPoint(210, 15), QPoint(clientRect().width() - 15, 55));
}

void TemplatesClient::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    const QRect area = clientRect();
    const int w = area.width();
    const int h = area.height();
    const QColor bar(64, 64, 64);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, QColor(229, 229, 229));
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRect(10, 10, 190, h - 20), 9, 9);

    const QRect header = headerRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    painter.drawRoundedRect(header, 9, 9);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(32);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(header.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     m_history.current());
    if (m_progressTotal > 0) {
        // A thin strip along the header's bottom: 3 files of 12 on a 400-pixel track fill 100
        // pixels.
        const QRect track = header.adjusted(12, header.height() - 9, -12, -4);
        painter.fillRect(
            QRect(track.topLeft(),
                  QSize(track.width() * m_progressDone / m_progressTotal, track.height())),
            Qt::white);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The white panel behind the grid, inset 5 pixels around its area.
    painter.drawRoundedRect(QRect(QPoint(205, 65), QPoint(w - 10, h - 40)), 9, 9);

    const QRect footer(QPoint(210, h - 30), QPoint(w - 15, h - 15));
    painter.setBrush(bar);
    painter.drawRoundedRect(footer, 9, 9);
    painter.setPen(Qt::white);
    painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("Small Fonts"), -9, 400}));
    // The footer stays blank until a category is shown.
    if (!m_history.current().isEmpty())
        painter.drawText(footer.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         footerText());
}

} // namespace shell
