/*
 * Builds the shape editor's library side panel from two thumbnail lists of .shp files, one from
 * the shapes data folder and one from the user's shapes folder, each under a captioned heading
 * strip with buttons below. Selection changes in the lists enable or disable the buttons. Button
 * commands resolve the selected file's path and hand it, or an empty shape, to the attached canvas
 * as a numbered operation, after offering to save. Without attach, the new and edit actions return
 * false. Delete still works on the file: it removes the file, rereads the user folder and calls
 * the change callback.
 */
#include "WPShapeLibrary.h"

#include "shell/ShellHelpers.h"
#include "shell/panels/library/LibraryFiles.h"

#include "platform/Folders.h"
#include "platform/StringTable.h"
#include "shapeeditor/ShapeCanvas.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UIWindowButton.h"

#include <QFile>
#include <QPainter>

namespace shell {
namespace {

constexpr library::ThumbnailLook kLook{{55, 55}, 1, {2, 2}, library::ThumbnailMode::Shape};
constexpr int kMargin = 4;
constexpr int kHeadingHeight = 20;
constexpr int kButtonHeight = 25;
constexpr int kButtonIds[] = {WPShapeLibrary::kNewFromDefault, WPShapeLibrary::kNewEmpty,
                              WPShapeLibrary::kEdit, WPShapeLibrary::kDelete};

} // namespace

WPShapeLibrary::WPShapeLibrary()
    : m_default(std::make_unique<library::ThumbnailList>(kDefaultList, kLook)),
      m_user(std::make_unique<library::ThumbnailList>(kUserList, kLook))
{
    // m_buttons[i] holds the button for kButtonIds[i], a pairing that button() relies on.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] = std::make_unique<ui::UIWindowButton>(
            kButtonIds[i], ui::ButtonText{{}, kButtonIds[i]}, QString(),
            ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400});
}

WPShapeLibrary::~WPShapeLibrary() = default;

void WPShapeLibrary::attach(shapeeditor::ShapeCanvas& canvas, editor::ShapeToolSettings& settings,
                            std::function<void()> userShapesChanged)
{
    m_canvas = &canvas;
    m_settings = &settings;
    m_userShapesChanged = std::move(userShapesChanged);
}

ui::UIWindowButton& WPShapeLibrary::button(int id)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (kButtonIds[i] == id)
            return *m_buttons[i];
    // An id outside kButtonIds asserts in debug builds and otherwise falls back to the first
    // button.
    Q_ASSERT(false);
    return *m_buttons[0];
}

ui::UIResult WPShapeLibrary::onCreate(const ui::UIMessage&)
{
    // Reports failure if any list or button cannot be made.
    if (!m_default->create(this, QString()) || !m_user->create(this, QString()))
        return -1;
    for (auto& each : m_buttons)
        if (!each->create(this, QString()))
            return -1;
    {
        WaitCursor wait;
        const QString folder =
            platform::dataFolder(int(platform::DataKind::Shapes)).value_or(QString());
        // The default list loads only here; reloadUserShapes rereads just the user list.
        m_default->load(folder, library::listFiles(folder, QStringLiteral("*.shp")));
    }
    reloadUserShapes();
    return 0;
}

void WPShapeLibrary::reloadUserShapes()
{
    WaitCursor wait;
    library::ThumbnailClient& rows = m_user->thumbnails();
    // The selection is remembered by file name, since reloading may renumber the rows.
    const QString kept = rows.selected() >= 0 && rows.selected() < int(rows.names().size())
                             ? rows.names()[rows.selected()]
                             : QString();
    const QString folder = platform::myShapesFolder();
    m_user->load(folder, library::listFiles(folder, QStringLiteral("*.shp")));
    // The same file stays selected; a deleted one leaves nothing selected.
    if (const qsizetype at = rows.names().indexOf(kept); !kept.isEmpty() && at >= 0)
        rows.setSelected(int(at));
    updateButtons();
}

void WPShapeLibrary::updateButtons()
{
    auto enable = [](ui::UIWindowButton& button, bool on) {
        if (on)
            button.enableWindow();
        else
            button.disableWindow();
    };
    // New empty is never disabled; the other three follow the selection in their own list.
    enable(button(kNewFromDefault), m_default->thumbnails().selected() >= 0);
    const bool user = m_user->thumbnails().selected() >= 0;
    enable(button(kEdit), user);
    enable(button(kDelete), user);
}

ui::UIResult WPShapeLibrary::onSize(const ui::UIMessage&)
{
    const QRect client = clientRect();
    const int width = std::max(0, client.width() - 2 * kMargin);
    // The default list above one button, the user's list above three; the lists share the rest.
    const int fixed = 2 * kHeadingHeight + 4 * kButtonHeight + 3 * kMargin;
    const int lists = std::max(0, client.height() - fixed);
    const int defaultHeight = lists * 2 / 5;
    int y = kMargin;
    m_defaultHeading = QRect(kMargin, y, width, kHeadingHeight);
    y += kHeadingHeight;
    m_default->moveWindow(kMargin, y, width, defaultHeight);
    y += defaultHeight;
    // Each button sits 2 pixels into its 25-pixel slot and is 2 pixels shorter, leaving a gap
    // above it.
    button(kNewFromDefault).moveWindow(kMargin, y + 2, width, kButtonHeight - 2);
    y += kButtonHeight + kMargin;
    m_userHeading = QRect(kMargin, y, width, kHeadingHeight);
    y += kHeadingHeight;
    const int userHeight = lists - defaultHeight;
    m_user->moveWindow(kMargin, y, width, userHeight);
    y += userHeight;
    for (int id : {kNewEmpty, kEdit, kDelete}) {
        button(id).moveWindow(kMargin, y + 2, width, kButtonHeight - 2);
        y += kButtonHeight;
    }
    invalidate();
    return 0;
}

void WPShapeLibrary::paint(ui::UIPaintDC& dc)
{
    QPainter& painter = *dc.painter();
    painter.fillRect(clientRect(), ui::theme().colour(ui::ThemeColour::DrawParentBack));
    const StringTable& strings = StringTable::instance();
    // Captions as the logo editor's shapes page writes them: white on a black strip.
    painter.setPen(Qt::white);
    painter.setFont(ui::makeFont(ui::FontSpec{QStringLiteral("MS Sans Serif"), -11, 400}));
    for (const auto& [rect, text] : {std::pair{m_defaultHeading, 5011}, {m_userHeading, 5012}}) {
        // The strip leaves 1 pixel above and 2 below within the 20-pixel heading, and the text is
        // inset 4 pixels on each side.
        const QRect strip = rect.adjusted(0, 1, 0, -2);
        painter.fillRect(strip, Qt::black);
        painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         strings.text(text));
    }
}

ui::UIResult WPShapeLibrary::onCommand(const ui::UIMessage& m)
{
    switch (ui::loWord(m.wParam)) {
    // Selection changes in either list arrive here and refresh which buttons are enabled.
    case kDefaultList:
    case kUserList:
        updateButtons();
        break;
    case kNewFromDefault:
        (void)newFromDefault();
        break;
    case kNewEmpty:
        (void)newEmpty();
        break;
    case kEdit:
        (void)editUserShape();
        break;
    case kDelete:
        (void)deleteUserShape();
        break;
    default:
        break;
    }
    return 0;
}

QString WPShapeLibrary::selectedPath(library::ThumbnailList& list) const
{
    library::ThumbnailClient& rows = list.thumbnails();
    const int selected = rows.selected();
    // No selection, or an index past the names, gives an empty path, which load turns into false.
    if (selected < 0 || selected >= int(rows.names().size()))
        return {};
    return rows.folder() + rows.names()[selected];
}

void WPShapeLibrary::offerToSave()
{
    // Asks only when the canvas's operation 14 returns 1, then runs operation 10 on Yes; any other
    // answer leaves the canvas as it is.
    if (m_canvas && m_canvas->operation(14, 0) == 1 && question(this, 5165) == MessageAnswer::Yes)
        (void)m_canvas->operation(10, 0);
}

bool WPShapeLibrary::load(int operation, const QString& path)
{
    if (!m_canvas || path.isEmpty())
        return false;
    // The prompt comes before the canvas is handed the new file, so unsaved changes are offered
    // while they are still loaded.
    offerToSave();
    // The record is filled for anyone reading it; the drawing area is handed the full name, which
    // the record's code page might not spell.
    if (m_settings)
        (void)m_settings->shapePath.setText(path);
    (void)m_canvas->operation(operation, 0, path);
    return true;
}

bool WPShapeLibrary::newFromDefault()
{
    return load(18, selectedPath(*m_default));
}

bool WPShapeLibrary::editUserShape()
{
    return load(8, selectedPath(*m_user));
}

bool WPShapeLibrary::newEmpty()
{
    if (!m_canvas)
        return false;
    // Unlike the other actions, this needs no selection, only an attached canvas.
    offerToSave();
    (void)m_canvas->operation(9, 0);
    return true;
}

bool WPShapeLibrary::deleteUserShape()
{
    const QString path = selectedPath(*m_user);
    if (path.isEmpty())
        return false;
    // The save offer comes first, then string 5164's confirmation; only Yes deletes.
    offerToSave();
    if (question(this, 5164) != MessageAnswer::Yes)
        return false;
    // A failed remove is an error only while the file still exists, so a file already gone goes on
    // to the reload as if deleted.
    if (!QFile::remove(path) && QFile::exists(path)) {
        (void)messageBox(this, QStringLiteral("The shape could not be deleted."),
                         MessageKind::Information);
        return false;
    }
    // The reload updates the buttons before the callback lets other views refill.
    reloadUserShapes();
    if (m_userShapesChanged)
        m_userShapesChanged();
    return true;
}

} // namespace shell
