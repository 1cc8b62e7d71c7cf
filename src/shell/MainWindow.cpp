/*
 * Builds and runs the designer's main frame: the menu bar, four tool bars, the tab bar, the info
 * bar and four workspaces. showWorkspace shows one workspace together with its tool bar, menu and
 * accelerator table. Commands from menus, tool bars, tabs and keys enter onCommand. They go by
 * their source and the active workspace through menuCommand and keyCommand into dispatch, or are
 * posted to the active workspace. File commands pass promptToSave and reach the logo canvas only
 * as CanvasClient messages, with the project path travelling in the shared buffers. onCreate
 * builds everything, onAfterCreate posts the start-up commands, and onClose asks to save.
 */
#include "MainWindow.h"

#include "ProgramInfo.h"
#include "RecentFiles.h"
#include "ShellHelpers.h"
#include "Splash.h"
#include "editor/SharedBuffers.h"
#include "render/EngineContext.h"
#include "render/PrivateFonts.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/Menus.h"
#include "shell/dialogs/BatchDialog.h"
#include "shell/dialogs/CanvasDialog.h"
#include "shell/dialogs/ExportDialog.h"
#include "shell/dialogs/NoteDialogs.h"
#include "shell/plugins/PluginApply.h"
#include "shell/templates/UserTemplates.h"

#include "document/ObjectList.h"
#include "document/VectorObject.h"
#include "export/Export.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/PathUtil.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "render/RenderPipeline.h"
#include "uikit/UIColourChooser.h"
#include "uikit/UIEdit.h"
#include "uikit/UIKeys.h"
#include "uikit/UIPalettes.h"
#include "uikit/UITheme.h"
#include "updater/ScheduleFile.h"
#include "updater/UpdaterLauncher.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>

namespace shell {

namespace {

// Timer id for the scheduled update check. onCreate arms it for one second, and onTimer kills it
// when it first fires, so the check runs at most once.
constexpr std::uint32_t kUpdateTimer = 1001;
// Setting names for the two display flags. They are read and written back at creation, and written
// again on destroy.
const QString kRulersKey = QStringLiteral("CanvasRulers");
const QString kInfoTextKey = QStringLiteral("CanvasInfoText");
// Filter for .qzl projects, handed to both the open and the save pickers.
const QString kProjectFilter = QStringLiteral("Emblemist file (*.qzl)|*.qzl||");
const QString kWebSite = QStringLiteral("https://emblemist.example.org/");

// String-table ids of the texts this window shows; the wording itself lives in the table.
constexpr int kUntitledId = 1032;
constexpr int kSaveChangesId = 1723;
constexpr int kCannotSaveId = 1746;
constexpr int kSaveElsewhereId = 1748;
constexpr int kNoSuchFileId = 1749;
constexpr int kEmptyCanvasHintId = 6011;
const QString kStartedKey = QStringLiteral("Started"); // absent until the first start
constexpr int kTemplateFilterId = 6105;
constexpr int kCannotSaveTemplateId = 6106;
constexpr int kNewShape = 1705; // the shape editor tool bar's new empty shape

// One tool bar button: the command it sends, its bitmap file name, and the string id used for both
// its caption and its tip.
struct AppButton {
    int command; // 0: a separator
    const char* bitmap;
    int caption;
};

// The logo editor's buttons; each {0, nullptr, 0} entry becomes a separator.
constexpr AppButton kLogoButtons[] = {
    {1000, "app_new.bmp", 1000},
    {0, nullptr, 0},
    {1001, "app_open.bmp", 1001},
    {1002, "app_save.bmp", 1002},
    {0, nullptr, 0},
    {1005, "app_print.bmp", 1003},
    {1004, "app_export.bmp", 1004},
    {0, nullptr, 0},
    {1104, "app_canvas.bmp", 1005},
    {0, nullptr, 0},
    {1500, "app_full_screen.bmp", 1009},
};
// Filled into both the templates and the online tool bars. The templates hook enables 5000 and
// 5001 as back and forward.
constexpr AppButton kBrowserButtons[] = {
    {5000, "ie_back.bmp", 1010}, {5001, "ie_forward.bmp", 1011}, {0, nullptr, 0},
    {5003, "ie_stop.bmp", 1013}, {5002, "ie_refresh.bmp", 1012}, {0, nullptr, 0},
    {5004, "ie_home.bmp", 1014},
};
// The shape editor's buttons. 1706 and 1708 start disabled and then follow the shape canvas
// through its hook.
constexpr AppButton kShapeButtons[] = {
    {1705, "app_new.bmp", 5001},
    {0, nullptr, 0},
    {1706, "app_save.bmp", 5002},
    {1708, "app_save_as.bmp", 5018},
};

// Same order as m_toolBars and the indices used elsewhere: 0 logo, 1 templates, 2 online, 3 shape.
constexpr int kToolBarIds[4] = {cmd::kLogoToolBar, cmd::kTemplatesToolBar, cmd::kOnlineToolBar,
                                cmd::kShapeToolBar};

// The keys a tool tip names are those of the table the tool bar's workspace uses.
template <std::size_t N>
void fill(ui::UIWindowToolBar& bar, const AppButton (&buttons)[N], int accelerators)
{
    const StringTable& strings = StringTable::instance();
    const std::optional<ui::UIAcceleratorTable> keys = ui::UIAcceleratorTable::load(accelerators);
    // Separators get the ids -1, -2 and so on, so each is distinct and none collides with the
    // positive command ids of the tables.
    int separator = -1;
    for (const AppButton& button : buttons) {
        if (button.command == 0) {
            bar.addItem(separator--, QStringLiteral("NULL"), ui::ToolItemKind::Separator);
            continue;
        }
        bar.addItem(button.command, QString::fromLatin1(button.bitmap));
        bar.setItemCaption(button.command, strings.text(button.caption));
        const QString caption = strings.text(button.caption);
        // When the accelerator table loads, the tip comes from keys->tip with the caption and
        // command; without a table the tip is the caption alone.
        bar.setItemTip(button.command, keys ? keys->tip(caption, button.command) : caption);
    }
}

// Reads a 0/1 setting. An absent key gives the fallback, and any nonzero stored value becomes 1,
// so a stored 5 reads as 1 while 0 stays 0.
int readFlag(const QString& key, int fallback)
{
    int value = fallback;
    // The value is reset after a failed read, so nothing the read left behind reaches the result.
    if (!platform::readSettingInt(platform::kSettingsSection, key, value))
        value = fallback;
    return value != 0 ? 1 : 0;
}

// Walks a menu and its submenus, handing each entry's action with its command.
void forEachEntry(QMenu& menu, const std::function<void(QAction&, int)>& visit)
{
    // Recurses into submenus and skips separators. The command is the int stored in the action's
    // data, 0 when none was set.
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu())
            forEachEntry(*sub, visit);
        else if (!action->isSeparator())
            visit(*action, action->data().toInt());
    }
}

bool isTemplateFile(const QString& path)
{
    // Case-insensitive test of the part after the last dot: "logo.QZT" counts as a template,
    // "logo.qzt.bak" does not.
    return QFileInfo(path).suffix().compare(QLatin1String("qzt"), Qt::CaseInsensitive) == 0;
}

// A read-only text view (the online pages) takes no typing: the workspace keys stay commands.
bool isEditField(QObject* object)
{
    if (const auto* text = qobject_cast<QTextEdit*>(object))
        return !text->isReadOnly();
    // Single-line Qt fields and the kit's own edit control always take typing.
    return qobject_cast<QLineEdit*>(object) || dynamic_cast<ui::UIEdit*>(object) != nullptr;
}

// Keys an edit field has no use for stay commands while one has the focus, as in every
// desktop program; the rest (Delete, Ctrl+C, Ctrl+Z, ...) edit the field.
bool fieldFreeKey(QKeyCombination keys)
{
    // The keypad modifier is masked, so numpad keys compare like the main-row ones.
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers() & ~Qt::KeypadModifier;
    const int key = keys.key();
    if (modifiers == Qt::NoModifier)
        return key == Qt::Key_F1 || key == Qt::Key_F11;
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return key == Qt::Key_S;
    if (modifiers != Qt::ControlModifier)
        return false;
    // Ctrl+F2 to Ctrl+F5 is a range test, which relies on Qt's F-key codes being consecutive.
    return key == Qt::Key_S || key == Qt::Key_O || key == Qt::Key_N || key == Qt::Key_E ||
           key == Qt::Key_P || (key >= Qt::Key_F2 && key <= Qt::Key_F5);
}

// Whether a key pressed where the focus now is must reach the field and not the commands.
bool keyForField(const QKeyEvent& key)
{
    // A field with the focus keeps every key outside fieldFreeKey's list, while Ctrl+S there still
    // saves.
    return isEditField(QApplication::focusWidget()) && !fieldFreeKey(key.keyCombination());
}

} // namespace

// Only the owned objects are made here; their windows are created later in createChildren. The
// logo editor takes the engine's render pipeline.
MainWindow::MainWindow(MainWindowServices services)
    : m_services(std::move(services)),
      m_menuBar(std::make_unique<ui::UIWindowMenuBar>(cmd::kMenuBar, logoEditorMenu())),
      m_tabs(std::make_unique<ui::UIWindowTabBar>(cmd::kTabBar)),
      m_logoEditor(std::make_unique<LogoEditorWorkspace>(m_services.engine.pipeline()))
{
    // One tool bar per id in kToolBarIds, in the same order.
    for (std::size_t i = 0; i < m_toolBars.size(); ++i)
        m_toolBars[i] = std::make_unique<ui::UIWindowToolBar>(kToolBarIds[i]);
}

MainWindow::~MainWindow()
{
    // Destroys the native window, if it was ever made, while the members it hosts still exist.
    if (exists())
        destroyWindow();
}

ui::UIWindowToolBar& MainWindow::toolBar(int id)
{
    // Maps a tool bar id to its bar; an unknown id falls back to the logo tool bar.
    for (std::size_t i = 0; i < m_toolBars.size(); ++i)
        if (kToolBarIds[i] == id)
            return *m_toolBars[i];
    return *m_toolBars[0];
}

bool MainWindow::build()
{
    // Creates the frame titled with the program's title; false when it could not be made.
    return createFrame(QString::fromLatin1(kApplicationTitle));
}

// ---- creation ----

ui::UIResult MainWindow::onCreate(const ui::UIMessage& m)
{
    // A failed base creation returns -1 before any child is made.
    if (UIWindowApp::onCreate(m) == -1)
        return -1;
    const int splashTime = m_services.splashMilliseconds;
    std::unique_ptr<Splash> splash;
    // The splash needs both a positive time and showSplash. A time of 0 skips both the splash and
    // the warm-up, while showSplash false still runs the warm-up.
    if (splashTime > 0 && m_services.showSplash)
        splash = std::make_unique<Splash>();
    ui::loadPalettes(true);
    // The colour pop-ups' standard-colours button runs the shell's chooser, captioned and
    // answerable by tests like every other prompt.
    ui::setColourChooser([](QWidget* owner, ui::ColourRef initial) -> std::optional<ui::ColourRef> {
        const int chosen = colourChooser(owner, int(initial));
        if (chosen < 0)
            return std::nullopt;
        return ui::ColourRef(chosen);
    });
    m_services.fonts.addProgramFontsOnDemand();
    // Reading and then writing back stores each flag as 0 or 1, on a first start too, when the
    // fallback of 1 applies.
    m_rulersVisible = readFlag(kRulersKey, 1);
    m_infoVisible = readFlag(kInfoTextKey, 1);
    platform::writeSettingInt(platform::kSettingsSection, kRulersKey, m_rulersVisible);
    platform::writeSettingInt(platform::kSettingsSection, kInfoTextKey, m_infoVisible);
    createChildren();
    writeProgramPath();
    // After one second onTimer runs the scheduled update check, once.
    if (m_services.scheduledUpdateCheck)
        setTimer(kUpdateTimer, 1000);
    if (splashTime > 0)
        warmUp3D();
    // The splash is given its minimum time only after the warm-up has run behind it.
    if (splash)
        splash->finishAfter(splashTime);
    updateTitle();
    return 0;
}

void MainWindow::createChildren()
{
    (void)m_menuBar->create(this, QString());
    // The menu bar hands each menu and its index to updateMenu, which sets what is enabled and
    // fills in the recent files.
    m_menuBar->setMenuUpdate([this](QMenu& menu, int index) { updateMenu(menu, index); });
    // Every bar starts hidden; showWorkspace shows the one for the active workspace.
    for (auto& bar : m_toolBars) {
        (void)bar->create(this, QString());
        bar->hideWindow();
    }
    fillToolBars();
    (void)m_tabs->create(this, QString());
    const StringTable& strings = StringTable::instance();
    // The tab ids are the workspace ids, so a tab click's high word goes straight to
    // showWorkspace.
    m_tabs->addTextItem(cmd::kLogoEditor, strings.text(3000));
    m_tabs->addTextItem(cmd::kShapeEditor, strings.text(5000));
    m_tabs->addTextItem(cmd::kTemplates, strings.text(3001));
    m_tabs->addTextItem(cmd::kOnline, strings.text(3002));
    (void)m_infoBar.create(this, QString());
    (void)m_logoEditor->create(this, QString());
    (void)m_shapeEditor.create(this, QString());
    m_shapeEditor.setToolSettings(m_services.shared.shapeTools);
    (void)m_shapeLibrary.create(&m_shapeEditor, QString());
    m_shapeEditor.setLibraryWindow(&m_shapeLibrary);
    (void)m_templates.create(this, QString());
    (void)m_online.create(this, QString());

    editor::CanvasView& view = canvas();
    // Without the attach service, the settings panel gets a null operations object.
    editor::CanvasOperations* operations =
        m_services.attachCanvas ? m_services.attachCanvas(view) : nullptr;
    // Every shell message to the logo canvas goes through this client. It is made before the hooks
    // below, which call isModified.
    m_client = std::make_unique<CanvasClient>(view);
    m_logoEditor->libraryPanel().attach(m_services.shared, view);
    WPSettings& settings = m_logoEditor->settingsPanel();
    settings.attach(m_services.shared, view, operations);
    settings.setPlugins(m_services.engine.plugins());
    // In full-screen editing the panel floats over the canvas: it rests while a plug-in runs.
    view.setPluginHook(canvasPluginHook(m_services.engine.plugins(), view,
                                        [this, resting = false](bool busy) mutable {
                                            WPSettings& panel = m_logoEditor->settingsPanel();
                                            // Only a panel that was enabled gets disabled, and
                                            // only that one is re-enabled later, so a panel
                                            // disabled for another reason stays disabled.
                                            if (busy && m_fullScreen && panel.isWindowEnabled()) {
                                                panel.disableWindow();
                                                resting = true;
                                            } else if (!busy && resting) {
                                                panel.enableWindow();
                                                resting = false;
                                            }
                                        }));
    // A shape saved in the library also reloads the user shapes in the logo editor's library
    // panel.
    m_shapeLibrary.attach(m_shapeEditor.canvas(), m_services.shared.shapeTools,
                          [this] { m_logoEditor->libraryPanel().shapes().reloadUserShapes(); });
    m_shapeEditor.setHooks(
        {[this] {
             // The save buttons of the workspace's tool bar follow operations 14 and 19.
             shapeeditor::ShapeCanvas& shape = m_shapeEditor.canvas();
             m_toolBars[3]->setItemEnabled(1706, shape.operation(14, 0) != 0);
             m_toolBars[3]->setItemEnabled(1708, shape.operation(19, 0) != 0);
         },
         [this](bool asNew) {
             // After a save, a note says whether the shape was new, then both shape lists reload.
             if (asNew)
                 showShapeSavedNote(this);
             else
                 showSavedShapeNote(this);
             m_shapeLibrary.reloadUserShapes();
             m_logoEditor->libraryPanel().shapes().reloadUserShapes();
         },
         [this](const QString& text) { (void)messageBox(this, text, MessageKind::Information); },
         {}});
    // The templates browser opens a chosen template through openTemplate, and it reports its back
    // and forward state to buttons 5000 and 5001.
    m_templates.client().setHooks(
        {[this](const QString& path) { return openTemplate(path); },
         [this](bool back, bool forward) {
             toolBar(cmd::kTemplatesToolBar).setItemEnabled(5000, back);
             toolBar(cmd::kTemplatesToolBar).setItemEnabled(5001, forward);
         }});
    // The online workspace enables the buttons of its own tool bar by command id.
    m_online.setToolBarHook([this](int command, bool enabled) {
        toolBar(cmd::kOnlineToolBar).setItemEnabled(command, enabled);
    });
    CanvasArea& area = m_logoEditor->canvasArea();
    area.setRulersVisible(m_rulersVisible);
    // published refreshes the title and buttons, and viewChanged repaints the rulers and the info
    // bar. selectionPublished refreshes the settings panel, and also opens it when the selection
    // was just created.
    editor::CanvasView::Hooks hooks;
    hooks.published = [this] { published(); };
    // area is captured by reference; it belongs to m_logoEditor, which lives as long as this
    // window.
    hooks.viewChanged = [this, &area] {
        area.repaintRulers();
        m_infoBar.update();
    };
    hooks.message = [this](const QString& text) { information(this, text); };
    hooks.selectionPublished = [&settings](int kind, bool created) {
        settings.selectionChanged(created ? WPSettings::kRefreshAndOpen : WPSettings::kRefresh,
                                  kind);
    };
    view.setHooks(std::move(hooks));
    // In full screen the floating panel and the canvas must not take input while a colour
    // pop-up is open over them.
    settings.setColourPopupHook([this, &settings, &view](bool open) {
        if (!m_fullScreen)
            return;
        for (ui::UIWindow* window :
             {static_cast<ui::UIWindow*>(&settings), static_cast<ui::UIWindow*>(&view)}) {
            if (open)
                window->disableWindow();
            else
                window->enableWindow();
        }
    });
    // The info bar asks the view for its text at every paint, so it always shows the latest
    // position and hint.
    m_infoBar.setSource([&view] { return view.describePosition(); });
    m_infoBar.setHintSource([&view] { return view.pointerHint(); });
    view.setEmptyHint(StringTable::instance().text(kEmptyCanvasHintId));

    // The start-up document: the shared canvas setup, not counted as a change.
    m_client->applyCanvasSetupQuietly();
    // Reset so that the showWorkspace below, which returns early for the active id, runs in full.
    m_active = 0;
    showWorkspace(cmd::kLogoEditor);
    // Lays the new children out at once, since onSize may already have run while they did not
    // exist.
    layoutChildren();
}

void MainWindow::fillToolBars()
{
    // Each bar gets its buttons and the accelerator table its workspace uses (1000 logo, 1001
    // templates, 1002 online, 1003 shape), the same tables showWorkspace loads.
    fill(*m_toolBars[0], kLogoButtons, 1000);
    fill(*m_toolBars[1], kBrowserButtons, 1001);
    fill(*m_toolBars[2], kBrowserButtons, 1002);
    fill(*m_toolBars[3], kShapeButtons, 1003);
    // The save buttons start off; the shape canvas hook turns them on later.
    m_toolBars[3]->setItemEnabled(1706, false);
    m_toolBars[3]->setItemEnabled(1708, false);
}

ui::UIResult MainWindow::onAfterCreate(const ui::UIMessage& m)
{
    // Posted rather than called, so the open runs from the message loop once creation has
    // finished.
    if (!m_services.commandLinePath.isEmpty())
        post(ui::WM_COMMAND, cmd::kOpenCommandLine, 0);
    // The first start shows the whole canvas, with its hint, once the window has its size.
    int started = 0;
    // An absent key means a first start. The key is written at once, so only that run takes this
    // branch, and a command-line file skips the fit.
    if (!platform::readSettingInt(platform::kSettingsSection, kStartedKey, started)) {
        platform::writeSettingInt(platform::kSettingsSection, kStartedKey, 1);
        if (m_services.commandLinePath.isEmpty())
            post(ui::WM_COMMAND, cmd::kFitToScreen, 0);
    }
    return UIWindowApp::onAfterCreate(m);
}

void MainWindow::warmUp3D()
{
    // The first 3D render pays for the off-screen context and the rasteriser's code; paying it
    // now, behind the splash, makes the user's first 3D edit as quick as the next.
    VectorObject text;
    // Gives up quietly when the text cannot be made, since the warm-up only saves time.
    if (!text.setText(QStringLiteral("Ab")))
        return;
    WarpParams warp{};
    warp.setP(0, -1.0f);
    warp.setP(1, 40.0f);
    text.setWarp(warp);
    // With 3D turned on, prepare() goes through the same 3D work a user's 3D edit would; its
    // result is dropped.
    Object3DSettings settings = text.settings3D();
    settings.enabled = 1;
    text.setSettings3D(settings);
    (void)m_services.engine.pipeline().prepare(text);
}

void MainWindow::writeProgramPath()
{
    // Stands in for the one registry value the installer and the updater read.
    QDir settings(platform::settingsFolder());
    // The ini sits one folder above the settings folder. cleanPath removes the "..", so load and
    // save use the same path.
    const QString file = settings.absoluteFilePath(QStringLiteral("../Registry.ini"));
    platform::IniFile ini = platform::IniFile::load(QDir::cleanPath(file));
    // The loaded file is written back with this one value set.
    ini.setValue(QStringLiteral("Orvanto/Emblemist/3"), QStringLiteral("Path"),
                 platform::programFolder());
    (void)ini.save(QDir::cleanPath(file));
}

// ---- layout ----

ui::UIResult MainWindow::onSize(const ui::UIMessage& m)
{
    UIWindowApp::onSize(m);
    // The base class handles the frame first, then the children are placed in the new client area.
    layoutChildren();
    return 0;
}

void MainWindow::layoutChildren()
{
    // Does nothing until the tab bar has been created, so sizes that arrive before createChildren
    // are ignored.
    if (!m_tabs->exists())
        return;
    const QRect client = clientRect();
    const int menu = ui::metric::menuBarHeight, tools = ui::metric::toolBarHeight;
    const int tabs = ui::metric::tabBarHeight, status = ui::metric::statusBandHeight;
    const int margin = ui::metric::frameMargin;
    m_menuBar->moveWindow(0, 0, client.width(), menu);
    // All four tool bars share one slot; only the active workspace's bar is shown.
    for (auto& bar : m_toolBars)
        bar->moveWindow(7, menu + 2, client.width() - 15, tools);
    m_tabs->moveWindow(7, menu + tools + 10, client.width() - 15, tabs);
    // Pinned to the bottom and at least 235 pixels wide: the 231 of the position text plus its
    // 2-pixel insets on each side.
    m_infoBar.moveWindow(7, client.bottom() + 1 - status + 2, std::max(235, client.width() - 14),
                         status - 2);
    // Workspaces start below the menu, tool bar and tabs plus 20 pixels of gaps, and fill down to
    // the status band. The height is clamped at 0 for very short windows.
    const int top = menu + tools + tabs + 20;
    const int height = std::max(0, client.bottom() + 1 - status - top);
    for (ui::UIWindow* workspace : std::initializer_list<ui::UIWindow*>{
             m_logoEditor.get(), &m_shapeEditor, &m_templates, &m_online})
        workspace->moveWindow(margin, top, client.width() - 2 * margin, height);
}

// ---- workspaces ----

void MainWindow::showWorkspace(int id)
{
    // Returns at once for the active id, and also for unknown ids, leaving everything as it was.
    if (id == m_active)
        return;
    struct Workspace {
        int id;
        ui::UIWindow* window;
        int accelerators;
        int toolBar;
    };
    const Workspace workspaces[] = {
        {cmd::kLogoEditor, m_logoEditor.get(), 1000, 0},
        {cmd::kShapeEditor, &m_shapeEditor, 1003, 3},
        {cmd::kTemplates, &m_templates, 1001, 1},
        {cmd::kOnline, &m_online, 1002, 2},
    };
    const Workspace* chosen = nullptr;
    for (const Workspace& workspace : workspaces)
        if (workspace.id == id)
            chosen = &workspace;
    if (!chosen)
        return;
    m_active = id;
    m_tabs->selectTab(id);
    for (auto& bar : m_toolBars)
        bar->hideWindow();
    // The table is loaded into the frame and also kept in m_keys, which eventFilter uses while
    // full screen.
    loadAccelerators(chosen->accelerators);
    m_keys = ui::UIAcceleratorTable::load(chosen->accelerators);
    m_toolBars[std::size_t(chosen->toolBar)]->showWindow();
    // Only the shape editor has its own menu; the other three workspaces share the logo editor's.
    m_menuBar->setMenu(id == cmd::kShapeEditor ? shapeEditorMenu() : logoEditorMenu());
    // The info bar shows only in the logo editor, and only while the info text flag is on.
    if (id == cmd::kLogoEditor && m_infoVisible)
        m_infoBar.showWindow();
    else
        m_infoBar.hideWindow();
    for (const Workspace& workspace : workspaces) {
        if (workspace.id == id)
            workspace.window->showWindow();
        else
            workspace.window->hideWindow();
    }
    // Hiding the workspace that had the keys hands them to the next field in line (a number
    // field of the settings panel); the editors' keys belong to their canvas.
    if (id == cmd::kLogoEditor)
        canvas().setFocus();
    else if (id == cmd::kShapeEditor)
        shapeCanvas().setFocus();
}

// ---- commands ----

void MainWindow::beep()
{
    prompts().beep();
}

ui::UIResult MainWindow::onCommand(const ui::UIMessage& m)
{
    // The low word is the source (the menu bar, a tool bar or the tab bar) and the high word the
    // command. Any other low word is taken as a key's command.
    const int low = ui::loWord(m.wParam), high = ui::hiWord(m.wParam);
    switch (low) {
    case cmd::kMenuBar:
    case cmd::kLogoToolBar:
        menuCommand(high);
        return 0;
    case cmd::kShapeToolBar:
        if (high == kNewShape) { // offers to save the changed shape first
            (void)m_shapeLibrary.newEmpty();
            return 0;
        }
        // The shape bar's other buttons are posted to the visible workspace, which handles them
        // itself.
        activeWorkspaceWindow().post(ui::WM_COMMAND, std::uint32_t(high), 0);
        return 0;
    case cmd::kTemplatesToolBar:
    case cmd::kOnlineToolBar:
        // The browser buttons are posted too, so the templates and online workspaces handle them
        // themselves.
        activeWorkspaceWindow().post(ui::WM_COMMAND, std::uint32_t(high), 0);
        return 0;
    case cmd::kTabBar:
        showWorkspace(high);
        return 0;
    default:
        keyCommand(low);
        return 0;
    }
}

void MainWindow::menuCommand(int command)
{
    // Full screen from the menu is ignored outside the logo editor; dispatch repeats that check.
    if (command == cmd::kFullScreen) {
        if (m_active == cmd::kLogoEditor)
            dispatch(command);
        return;
    }
    dispatch(command);
}

void MainWindow::keyCommand(int command)
{
    // In the logo editor every key command is dispatched. In full screen, though, the ranges
    // 1000-1006 and 1028-1031, the command-line open and the shape editor command are refused with
    // a beep.
    if (m_active == cmd::kLogoEditor) {
        if (command == cmd::kFullScreen) {
            dispatch(command);
            return;
        }
        if (m_fullScreen) {
            // In full screen the leave key turns full screen off through the same toggle.
            if (command == cmd::kLeaveFullScreen) {
                dispatch(cmd::kFullScreen);
                return;
            }
            const bool refused =
                (command >= 1000 && command <= 1006) || (command >= 1028 && command <= 1031) ||
                command == cmd::kOpenCommandLine || command == cmd::kShowShapeEditor;
            if (refused) {
                beep();
                return;
            }
        }
        dispatch(command);
        return;
    }
    // Outside the logo editor, commands 1000-1006 switch to the logo editor first, so they act on
    // the logo.
    if (command >= 1000 && command <= 1006) {
        showWorkspace(cmd::kLogoEditor);
        dispatch(command);
        return;
    }
    // The range 1028-1031, the shape editor command and any key in the shape editor go to
    // dispatch. In the templates or online workspace other keys are posted to that workspace.
    if ((command >= 1028 && command <= 1031) || command == cmd::kShowShapeEditor ||
        m_active == cmd::kShapeEditor) {
        dispatch(command);
        return;
    }
    activeWorkspaceWindow().post(ui::WM_COMMAND, std::uint32_t(command), 0);
}

ui::UIWindow& MainWindow::activeWorkspaceWindow()
{
    // Any other value, 0 included, falls back to the logo editor.
    switch (m_active) {
    case cmd::kShapeEditor:
        return m_shapeEditor;
    case cmd::kTemplates:
        return m_templates;
    case cmd::kOnline:
        return m_online;
    default:
        return *m_logoEditor;
    }
}

bool MainWindow::dispatch(int command)
{
    // In the shape editor, the flips and the leave key go to the shape canvas before anything
    // else.
    if (m_active == cmd::kShapeEditor &&
        (command == cmd::kFlipHorizontal || command == cmd::kFlipVertical ||
         command == cmd::kLeaveFullScreen)) // Esc: the select tool, nothing selected
        return m_shapeEditor.canvas().command(command);
    editor::CanvasView& view = canvas();
    // Whether Shift is held at dispatch time is passed to the logo canvas's edit commands.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // The edit, zoom and nudge ranges go to the shape canvas in the shape editor and to the logo
    // canvas otherwise; they never reach the switch below.
    if ((command >= cmd::kFirstEdit && command <= cmd::kLastEdit) ||
        (command >= cmd::kZoomIn && command <= cmd::kFitToScreen) ||
        (command >= cmd::kNudgeLeft && command <= cmd::kNudgeDown)) {
        if (m_active == cmd::kShapeEditor)
            return m_shapeEditor.canvas().command(command);
        return view.editCommand(command, shift);
    }
    switch (command) {
    case cmd::kNewLogo:
        return newLogo();
    case cmd::kOpen:
        return openProject();
    // Ten slots map to indices 0-9 of the list shown last; for example, kFirstRecentFile + 2 opens
    // m_recentShown[2].
    case cmd::kFirstRecentFile:
    case cmd::kFirstRecentFile + 1:
    case cmd::kFirstRecentFile + 2:
    case cmd::kFirstRecentFile + 3:
    case cmd::kFirstRecentFile + 4:
    case cmd::kFirstRecentFile + 5:
    case cmd::kFirstRecentFile + 6:
    case cmd::kFirstRecentFile + 7:
    case cmd::kFirstRecentFile + 8:
    case cmd::kLastRecentFile:
        return openRecentFile(command - cmd::kFirstRecentFile);
    case cmd::kSave:
        // Save with no changes beeps and returns false, matching its disabled menu entry.
        if (!m_client->isModified()) {
            beep();
            return false;
        }
        return save();
    case cmd::kSaveAs:
        return saveAs();
    case cmd::kNoRecentFiles:
        return false;
    case cmd::kExport:
        return runExportDialog(this, view.document(), projectPath(), view.pipeline());
    case cmd::kSaveAsTemplate:
        return saveAsTemplate();
    case cmd::kBatchExport:
        return runBatchDialog(this, view.document(), view.pipeline(), &m_services.engine.plugins());
    case cmd::kPrint:
        return print();
    case cmd::kExit:
        // Exit posts a close, so it goes through onClose and its save prompt.
        post(ui::WM_CLOSE);
        return true;
    case cmd::kShowLogoEditor:
        showWorkspace(cmd::kLogoEditor);
        return true;
    case cmd::kShowTemplates:
        showWorkspace(cmd::kTemplates);
        return true;
    case cmd::kShowOnline:
        showWorkspace(cmd::kOnline);
        return true;
    case cmd::kShowShapeEditor:
        showWorkspace(cmd::kShapeEditor);
        return true;
    case cmd::kHelp:
        return showHelp();
    case cmd::kWebSite:
        return QDesktopServices::openUrl(QUrl(kWebSite));
    case cmd::kAbout:
        showAboutBox(this);
        return true;
    case cmd::kUpdateSettings:
    case cmd::kCheckForUpdates:
        // One updater call serves both commands: setup mode for the settings, start-update mode
        // for the check.
        startUpdater(command == cmd::kUpdateSettings);
        return true;
    case cmd::kCanvasSettings: {
        // The dialog edits copies. The shared setup, the flags and the canvas change only once it
        // is confirmed.
        CanvasSetup setup = m_services.shared.canvasSetup;
        QString path = projectPath();
        CanvasDisplay display{m_rulersVisible, m_infoVisible};
        if (!runCanvasDialog(this, CanvasDialogMode::Edit, path, setup, display))
            return false;
        showWorkspace(cmd::kLogoEditor);
        m_services.shared.canvasSetup = setup;
        m_rulersVisible = display.rulers;
        m_infoVisible = display.infoText;
        m_logoEditor->canvasArea().setRulersVisible(m_rulersVisible);
        if (m_infoVisible)
            m_infoBar.showWindow();
        else
            m_infoBar.hideWindow();
        // The non-quiet apply, unlike the one used at start-up.
        m_client->applyCanvasSetup();
        return true;
    }
    case cmd::kFullScreen:
        if (m_active != cmd::kLogoEditor)
            return false;
        if (m_fullScreen)
            leaveFullScreen();
        else
            enterFullScreen();
        return true;
    case cmd::kOpenCommandLine:
        openCommandLineProject();
        return true;
    default:
        return false;
    }
}

void MainWindow::enterFullScreen()
{
    CanvasArea& area = m_logoEditor->canvasArea();
    // Fallback size when neither this window's screen nor a primary screen is known.
    QRect desktop(0, 0, 1024, 768);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        desktop = screen->geometry();
    m_fullScreen = true;
    CanvasArea::FullScreenParts parts;
    parts.settings = &m_logoEditor->settingsPanel();
    parts.library = &m_logoEditor->libraryPanel();
    // The area's own leave action posts the toggle back through the message loop.
    parts.leave = [this] { post(ui::WM_COMMAND, cmd::kFullScreen, 0); };
    area.enterFullScreen(parts, desktop);
    area.setWindowTitle(windowTitleText());
    // The frame hides while the canvas area is a window of its own; eventFilter keeps its keys
    // working.
    hideWindow();
    canvas().editCommand(cmd::kZoomOneToOne);
    // The note shows unless the FullScreen setting is present and exactly 1.
    int skipNote = 0;
    if (!platform::readSettingInt(platform::kSettingsSection, QStringLiteral("FullScreen"),
                                  skipNote) ||
        skipNote != 1)
        showFullScreenNote(&area);
}

void MainWindow::leaveFullScreen()
{
    m_fullScreen = false;
    CanvasArea& area = m_logoEditor->canvasArea();
    // The area returns into the logo editor. Then the editor and the frame both lay out again, the
    // frame takes the focus back, and the canvas is refitted.
    area.leaveFullScreen(*m_logoEditor);
    showWindow();
    m_logoEditor->layout();
    layoutChildren();
    setFocus();
    canvas().editCommand(cmd::kFitToScreen);
}

void MainWindow::startUpdater(bool setup)
{
    const auto mode = setup ? updater::UpdaterMode::Setup : updater::UpdaterMode::StartUpdate;
    // A failed start only tells the user; nothing else changes.
    if (!updater::startUpdater(mode, platform::programFolder()))
        information(this, updater::kStartFailureText);
}

// ---- menus and publishing ----

std::optional<bool> MainWindow::commandEnabled(int command)
{
    // nullopt leaves an entry's state alone. Save follows the modified flag, full screen whether
    // the logo editor is active.
    if (command == cmd::kSave)
        return m_client->isModified();
    if (command == cmd::kFullScreen)
        return m_active == cmd::kLogoEditor;
    // This range reaches kCanvasSettings, so canvas settings is disabled in the templates and
    // online workspaces too.
    const bool editCommand = (command >= cmd::kFirstEdit && command <= cmd::kLastEdit) ||
                             (command >= cmd::kZoomIn && command <= cmd::kCanvasSettings);
    if (!editCommand)
        return std::nullopt;
    if (m_active == cmd::kTemplates || m_active == cmd::kOnline)
        return false;
    const int entry = editor::availabilityIndex(command);
    // Commands without an availability entry stay enabled.
    if (entry < 0)
        return true;
    // The Edit menu reads the table of the workspace that is showing.
    const editor::AvailabilityTable& table = m_active == cmd::kShapeEditor
                                                 ? m_shapeEditor.canvas().availability()
                                                 : canvas().availabilityTable();
    return table[std::size_t(entry)] != 0;
}

void MainWindow::updateMenu(QMenu& menu, int index)
{
    const int views[] = {cmd::kShowLogoEditor, cmd::kShowShapeEditor, cmd::kShowTemplates,
                         cmd::kShowOnline};
    // The show command of the active workspace, checked in menu index 2.
    const int activeView = m_active == cmd::kLogoEditor    ? views[0]
                           : m_active == cmd::kShapeEditor ? views[1]
                           : m_active == cmd::kTemplates   ? views[2]
                                                           : views[3];
    // Menu index 0 gets the recent files. Index 1 is disabled entirely in the templates and online
    // workspaces. In index 2, every entry except full screen becomes a check mark.
    if (index == 0)
        fillRecentFiles(menu);
    if (index == 1 && (m_active == cmd::kTemplates || m_active == cmd::kOnline)) {
        for (QAction* action : menu.actions())
            action->setEnabled(false); // every top-level entry, submenus included
        return;
    }
    forEachEntry(menu, [&](QAction& action, int command) {
        if (const std::optional<bool> enabled = commandEnabled(command))
            action.setEnabled(*enabled);
        if (index == 2 && command != cmd::kFullScreen) {
            action.setCheckable(true);
            action.setChecked(command == activeView);
        }
    });
}

void MainWindow::fillRecentFiles(QMenu& fileMenu)
{
    QAction* placeholder = nullptr;
    // The placeholder entry marks where the list goes; a menu without one is left alone.
    forEachEntry(fileMenu, [&](QAction& action, int command) {
        if (command == cmd::kNoRecentFiles)
            placeholder = &action;
    });
    if (!placeholder)
        return;
    placeholder->setEnabled(false);
    RecentFiles recent = RecentFiles::load();
    // Missing files are pruned, and the pruned list is saved when anything went.
    if (recent.dropMissing([](const QString& path) { return QFileInfo(path).isFile(); }))
        recent.save();
    // The shown list is kept, so a later command index maps to the path that was displayed.
    m_recentShown = recent.paths();
    if (m_recentShown.isEmpty())
        return;
    // The placeholder stays, disabled, when the list is empty; otherwise the paths replace it in
    // its own submenu.
    QMenu* list = qobject_cast<QMenu*>(placeholder->parent());
    if (!list)
        return;
    list->removeAction(placeholder);
    for (int i = 0; i < m_recentShown.size(); ++i) {
        const int command = cmd::kFirstRecentFile + i;
        // "&1" .. "1&0": the number is the access key, as the list grows down.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QAction* action = list->addAction(
            QStringLiteral("%1  %2").arg(number, QDir::toNativeSeparators(m_recentShown[i])));
        action->setData(command);
        // Each entry posts a menu-bar command, so it runs through onCommand and dispatch like any
        // other menu command.
        QObject::connect(action, &QAction::triggered, this, [this, command] {
            post(ui::WM_COMMAND, ui::makeWParam(cmd::kMenuBar, std::uint32_t(command)), 0);
        });
    }
}

bool MainWindow::openRecentFile(int index)
{
    if (index < 0 || index >= m_recentShown.size())
        return false;
    const QString path = m_recentShown[index];
    // The file is checked again, since it may have gone after the menu was filled; a missing one
    // is reported and nothing changes.
    if (!QFileInfo(path).isFile()) {
        information(this, formatString(kNoSuchFileId, path));
        return false;
    }
    if (!promptToSave(PromptFor::NewOrOpen))
        return false;
    return openProject(path);
}

void MainWindow::rememberRecentFile(const QString& path)
{
    // Reads the stored list afresh, not m_recentShown, adds the path and saves.
    RecentFiles recent = RecentFiles::load();
    recent.add(path);
    recent.save();
}

void MainWindow::published()
{
    // Called after the canvas publishes: the title, the editor buttons and the Save button follow
    // its state.
    updateTitle();
    const editor::AvailabilityTable& table = canvas().availabilityTable();
    m_logoEditor->canvasArea().updateButtons(table);
    // The Save button is off when there is no client or no change.
    m_toolBars[0]->setItemEnabled(cmd::kSave, m_client && m_client->isModified());
}

// ---- files ----

QString MainWindow::projectPath() const
{
    // The path lives in the shared buffers, where the canvas reads it for open and save, since
    // those messages carry no path.
    return m_services.shared.documentPath.text();
}

void MainWindow::setProjectPath(const QString& path)
{
    m_services.shared.documentPath.setTextTruncated(path);
}

QString MainWindow::windowTitleText() const
{
    const QString path = projectPath();
    // With no path, the untitled text; otherwise the file name without its last extension, so
    // "C:/logos/shop.v2.qzl" gives "shop.v2".
    const QString name = path.isEmpty() ? StringTable::instance().text(kUntitledId)
                                        : QFileInfo(path).completeBaseName();
    // The star marks changes not yet saved, as title bars do elsewhere.
    const bool modified = m_client && m_client->isModified();
    // For example, "<title> : shop.v2*" while there are unsaved changes.
    return QStringLiteral("%1 : %2%3")
        .arg(QString::fromLatin1(kApplicationTitle), name,
             modified ? QStringLiteral("*") : QString());
}

void MainWindow::updateTitle()
{
    const QString title = windowTitleText();
    // Sets the text only when it differs, since this runs on every publish.
    if (title != windowText())
        setWindowText(title);
}

bool MainWindow::promptToSave(PromptFor purpose)
{
    // Recorded first, so callers can restore it when a later step is cancelled, as newLogo does.
    m_previousPath = projectPath();
    if (!m_client->isModified())
        return true;
    const MessageAnswer answer = questionWithCancel(this, kSaveChangesId);
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::No)
        return true;
    bool attempted = false;
    bool saved = false;
    // A named logo saves in place. An untitled one asks for a name; on failure the old path comes
    // back and Save as is offered.
    if (!projectPath().isEmpty()) {
        attempted = true;
        saved = saveToProjectPath();
    } else if (const std::optional<QString> chosen = saveFilePicker(
                   this, kProjectFilter, QStringLiteral("qzl"), platform::logosFolder())) {
        attempted = true;
        setProjectPath(*chosen);
        saved = m_client->save();
        if (!saved) {
            setProjectPath(m_previousPath);
            saved = offerSaveAsAfterFailure();
        }
    }
    if (saved) {
        // Refreshed so a later restore in newLogo keeps the name the save gave.
        m_previousPath = projectPath(); // a Save as on the way named the logo anew
        return true;
    }
    // A close whose save failed keeps the program, and with it the work and its recovery copy.
    return purpose == PromptFor::Close && !attempted;
}

bool MainWindow::saveToProjectPath()
{
    // A failed save falls through to the offer of Save as; true if either one saved.
    return m_client->save() || offerSaveAsAfterFailure();
}

bool MainWindow::offerSaveAsAfterFailure()
{
    // The message is the cannot-save text, then the canvas's reason on its own line when there is
    // one, then the question.
    QString text = StringTable::instance().text(kCannotSaveId);
    if (const QString reason = canvas().lastSaveFailure(); !reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    text += QStringLiteral("\n\n") + StringTable::instance().text(kSaveElsewhereId);
    // The title is refreshed before the question, so it shows the path the caller restored.
    updateTitle();
    if (question(this, text) != MessageAnswer::Yes)
        return false;
    // Only Yes tries saveAs, which comes back here after another failure, so the user can keep
    // choosing places.
    return saveAs();
}

bool MainWindow::newLogo()
{
    if (!promptToSave(PromptFor::NewOrOpen))
        return false;
    // The dialog edits a copy of the path; on cancel, the path from before the prompt is restored.
    QString path = projectPath();
    CanvasSetup setup = defaultCanvasSetup();
    CanvasDisplay display{m_rulersVisible, m_infoVisible};
    if (!runCanvasDialog(this, CanvasDialogMode::NewLogo, path, setup, display)) {
        setProjectPath(m_previousPath);
        updateTitle();
        return false;
    }
    showWorkspace(cmd::kLogoEditor);
    setProjectPath(path);
    m_services.shared.canvasSetup = setup;
    m_rulersVisible = display.rulers;
    m_infoVisible = display.infoText;
    m_logoEditor->canvasArea().setRulersVisible(m_rulersVisible);
    // Sent after the shared setup and path are set, because the canvas reads them from the shared
    // buffers.
    m_client->newDocument();
    updateTitle();
    return true;
}

bool MainWindow::openProject()
{
    if (!promptToSave(PromptFor::NewOrOpen))
        return false;
    const std::optional<QString> chosen =
        openFilePicker(this, kProjectFilter, platform::logosFolder());
    // A dismissed picker only refreshes the title, which a save during the prompt may have
    // changed.
    if (!chosen) {
        updateTitle();
        return false;
    }
    return openProject(*chosen);
}

bool MainWindow::openProject(const QString& path)
{
    // Switches to the logo editor before the canvas loads.
    showWorkspace(cmd::kLogoEditor);
    const QString previous = projectPath();
    // The path must be in the shared buffer before open(); a failed open puts the previous path
    // back.
    setProjectPath(path);
    const bool opened = m_client->open();
    if (!opened)
        setProjectPath(previous);
    else if (!isTemplateFile(path))
        rememberRecentFile(path);
    updateTitle();
    return opened;
}

bool MainWindow::openTemplate(const QString& path)
{
    showWorkspace(cmd::kLogoEditor);
    // The prompt comes first; then the template opens like a project and afterwards loses its
    // path.
    if (!promptToSave(PromptFor::NewOrOpen) || !openProject(path))
        return false;
    // Saving must ask for a name: the template itself stays as it shipped.
    setProjectPath(QString());
    updateTitle();
    return true;
}

bool MainWindow::save()
{
    if (projectPath().isEmpty())
        return saveAs();
    const bool saved = saveToProjectPath();
    // Recorded under the current path, which a Save as taken after a failure may have changed.
    if (saved)
        rememberRecentFile(projectPath());
    updateTitle();
    return saved;
}

bool MainWindow::saveAs()
{
    const std::optional<QString> chosen =
        saveFilePicker(this, kProjectFilter, QStringLiteral("qzl"), platform::logosFolder());
    if (!chosen)
        return false;
    // The old path is kept so it can be restored on failure, before another try is offered.
    const QString old = projectPath();
    setProjectPath(*chosen);
    if (m_client->save()) {
        rememberRecentFile(*chosen);
        updateTitle();
        return true;
    }
    setProjectPath(old);
    return offerSaveAsAfterFailure();
}

bool MainWindow::saveAsTemplate()
{
    const std::optional<QString> chosen =
        saveFilePicker(this, StringTable::instance().text(kTemplateFilterId), QStringLiteral("qzt"),
                       platform::userTemplatesFolder());
    if (!chosen)
        return false;
    editor::CanvasView& view = canvas();
    const Outcome saved = [&] {
        // The wait cursor lasts only for the template write and ends before any message shows.
        WaitCursor wait;
        return saveUserTemplate(view.pipeline(), view.document(), *chosen);
    }();
    if (!saved) {
        information(this, formatString(kCannotSaveTemplateId, *chosen) + QLatin1Char('\n') +
                              saved.reason());
        return false;
    }
    // Tells the templates browser, so it can list the new template.
    m_templates.client().userTemplatesChanged();
    return true;
}

bool MainWindow::print()
{
    editor::CanvasView& view = canvas();
    const Result<QString> file = exporting::writePrintFile(view.pipeline(), view.document());
    // The logo's name titles the print job, and a print into a file proposes it.
    const QString path = projectPath();
    const QString title = path.isEmpty() ? StringTable::instance().text(kUntitledId)
                                         : QFileInfo(path).completeBaseName();
    // A failed print-file write and a failed program start give the same message.
    if (!file || !exporting::startPrintProgram(*file, title)) {
        information(this, QString::fromLatin1(exporting::kCannotStartPrint));
        return false;
    }
    return true;
}

bool MainWindow::showHelp()
{
    const QString page = platform::helpFile(QStringLiteral("index.htm"));
    // The desktop's browser is tried first. The built-in window is made the first time it is
    // needed and kept for the run.
    if (prompts().canOpenWebPages() && prompts().openWithDefaultProgram(page))
        return true;
    if (!m_help)
        m_help = std::make_unique<HelpWindow>();
    return m_help->showPage(this, page);
}

void MainWindow::openCommandLineProject()
{
    const QString path = m_services.commandLinePath;
    if (path.isEmpty())
        return;
    // A missing path, or one that is not a file, is reported, and nothing opens.
    if (!QFileInfo(path).isFile()) {
        information(this, formatString(kNoSuchFileId, path));
        return;
    }
    // A template opens as the templates browser opens it: as an untitled logo.
    if (isTemplateFile(path)) {
        (void)openTemplate(path);
        return;
    }
    (void)openProject(path);
}

// ---- keys, timers, closing ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // While full screen the canvas area is a window of its own; its keys are still the
    // program's commands.
    if (m_fullScreen && event->type() == QEvent::KeyPress && m_keys) {
        // In full screen, a key in the canvas area's window that maps to a command runs through
        // keyCommand and is consumed. Unmapped keys and keys meant for a field carry on below.
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == &m_logoEditor->canvasArea() && !keyForField(*key)) {
            if (const std::optional<int> command = m_keys->command(key->keyCombination())) {
                keyCommand(*command);
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys for other top-level windows go straight to the base filter.
        if (!widget || widget->window() != this)
            return UIWindowApp::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys typed into an edit field are the field's: never a menu key, and a command only
        // when the field has no use for the key.
        if (isEditField(QApplication::focusWidget())) {
            // In an edit field, only a field-free press reaches the base filter; other presses and
            // every release are left to the field.
            if (event->type() == QEvent::KeyPress && fieldFreeKey(key->keyCombination()))
                return UIWindowApp::eventFilter(watched, event);
            return false;
        }
        const bool alt = key->modifiers() & Qt::AltModifier;
        // Alt itself maps to VK_MENU, and other keys go through virtualKeyOf, which gives 0 when a
        // key has no code.
        const std::uint32_t virtualKey =
            key->key() == Qt::Key_Alt ? ui::VK_MENU : ui::virtualKeyOf(key->key());
        if (virtualKey != 0) {
            const bool down = event->type() == QEvent::KeyPress;
            // Keys pressed with Alt held, and Alt itself, become system key messages, as the menu
            // bar's key handling receives them.
            const std::uint32_t message = alt || virtualKey == ui::VK_MENU
                                              ? (down ? ui::WM_SYSKEYDOWN : ui::WM_SYSKEYUP)
                                              : (down ? ui::WM_KEYDOWN : ui::WM_KEYUP);
            // Auto-repeat sets bit 30 of the key data, the previous-key-state bit of the message
            // form.
            const std::int32_t repeat = key->isAutoRepeat() ? (1 << 30) : 0;
            // Only Alt keys are offered to the menu bar, and a key it takes is consumed.
            if ((alt || virtualKey == ui::VK_MENU) &&
                m_menuBar->handleKey(ui::UIMessage{{}, message, virtualKey, repeat}))
                return true;
        }
        // Other releases skip the base filter and reach their widget unchanged; presses go on to
        // the base filter.
        if (event->type() == QEvent::KeyRelease)
            return false;
    }
    return UIWindowApp::eventFilter(watched, event);
}

ui::UIResult MainWindow::onTimer(const ui::UIMessage& m)
{
    // Only this one-shot timer is handled here; every other timer goes to the base class.
    if (m.wParam == kUpdateTimer) {
        // Once per run; a scheduled start that fails says nothing.
        killWindowTimer(kUpdateTimer);
        (void)updater::startScheduledCheck(updater::scheduleFilePath(), updater::today(),
                                           platform::programFolder());
        return 0;
    }
    return UIWindowApp::onTimer(m);
}

ui::UIResult MainWindow::onClose(const ui::UIMessage& m)
{
    // When the prompt says no, 0 is returned without the base close, so the window stays open.
    if (!promptToSave(PromptFor::Close))
        return 0;
    m_shapeLibrary.offerToSave(); // Yes/No only: the shape cannot stop the close
    // The timer is stopped so the update check cannot start during the close.
    killWindowTimer(kUpdateTimer);
    return UIWindowApp::onClose(m);
}

ui::UIResult MainWindow::onDestroy(const ui::UIMessage& m)
{
    // The flags are saved again, since the canvas dialog and a new logo can change them during the
    // run.
    platform::writeSettingInt(platform::kSettingsSection, kRulersKey, m_rulersVisible);
    platform::writeSettingInt(platform::kSettingsSection, kInfoTextKey, m_infoVisible);
    return UIWindowApp::onDestroy(m);
}

} // namespace shell
