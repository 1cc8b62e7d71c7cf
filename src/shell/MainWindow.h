#pragma once

#include "CanvasClient.h"
#include "HelpWindow.h"
#include "InfoBar.h"
#include "shapeeditor/ShapeWorkspace.h"
#include "shell/templates/TemplatesWorkspace.h"
#include "shell/workspaces/LogoEditorWorkspace.h"
#include "shell/workspaces/OnlineWorkspace.h"
#include "shell/workspaces/WPShapeLibrary.h"

#include "uikit/UIWindowApp.h"
#include "uikit/UIWindowMenuBar.h"
#include "uikit/UIWindowToolBar.h"

#include <QElapsedTimer>

#include <array>
#include <functional>
#include <memory>

class EngineContext;
class PrivateFonts;

namespace editor {
class CanvasOperations;
struct SharedBuffers;
} // namespace editor

namespace shell {

// What the main window needs of the program around it.
struct MainWindowServices {
    EngineContext& engine;
    PrivateFonts& fonts;
    editor::SharedBuffers& shared;
    // 0: neither the splash nor the work done behind it (tests, pictures of the window).
    int splashMilliseconds = 4000;
    // Off (--no-splash, the ShowSplash setting): the start-up work still runs, unhidden.
    bool showSplash = true;
    QString commandLinePath; // one project path from the command line, or empty
    // Whether the updater's scheduled check may start a second after the window opens: not
    // for a run that only takes a picture of the window.
    bool scheduledUpdateCheck = true;
    // Connects the canvas to the shared buffers once the canvas exists.
    std::function<editor::CanvasOperations*(editor::CanvasView&)> attachCanvas;
};

// The program's one top-level window: the skinned frame with the menu bar, one tool bar per
// workspace, the workspace tabs, the canvas info bar and the four workspaces. It routes every
// menu command, key and tool-bar click: document commands to the canvas, the rest here.
class MainWindow final : public ui::UIWindowApp {
public:
    explicit MainWindow(MainWindowServices services);
    ~MainWindow() override;

    // Creates the window (the splash shows meanwhile) and its children.
    [[nodiscard]] bool build();

    [[nodiscard]] editor::CanvasView& canvas() { return m_logoEditor->canvasArea().view(); }
    [[nodiscard]] shapeeditor::ShapeCanvas& shapeCanvas() { return m_shapeEditor.canvas(); }
    [[nodiscard]] shapeeditor::ShapeWorkspace& shapeEditor() { return m_shapeEditor; }
    [[nodiscard]] WPShapeLibrary& shapeLibrary() { return m_shapeLibrary; }
    [[nodiscard]] LogoEditorWorkspace& logoEditor() { return *m_logoEditor; }
    [[nodiscard]] ui::UIWindowToolBar& toolBar(int id);
    [[nodiscard]] ui::UIWindowTabBar& tabBar() { return *m_tabs; }
    [[nodiscard]] ui::UIWindowMenuBar& menuBar() { return *m_menuBar; }
    [[nodiscard]] InfoBar& infoBar() { return m_infoBar; }
    [[nodiscard]] TemplatesWorkspace& templates() { return m_templates; }
    [[nodiscard]] OnlineWorkspace& online() { return m_online; }
    // The visible workspace's identifier (2004, 2014, 2005 or 2006).
    [[nodiscard]] int activeWorkspace() const { return m_active; }
    void showWorkspace(int id);

    // A command as the menu bar and the logo editor's tool bar give it, and as a key gives it.
    void menuCommand(int command);
    void keyCommand(int command);
    // Carries a command out (the dispatcher); false when it was refused.
    bool dispatch(int command);

    // The file commands; each ends with the title updated.
    bool newLogo();
    bool openProject();
    bool openProject(const QString& path);
    bool save();
    bool saveAs();
    // Saves the logo as one of the user's templates; the logo itself stays as it was.
    bool saveAsTemplate();
    // Opens a template or project as a new, untitled logo, after the save prompt.
    bool openTemplate(const QString& path);
    // Asks whether to save a changed logo: true to go on, false when the user cancelled (or, for
    // new and open, when the save did not happen).
    enum class PromptFor { NewOrOpen, Close };
    bool promptToSave(PromptFor purpose);
    [[nodiscard]] QString windowTitleText() const;
    void updateTitle();
    [[nodiscard]] QString projectPath() const;

    // The enable state of a command in the menus; nothing for a command the menus do not gate.
    // Asks the canvas, so not const.
    [[nodiscard]] std::optional<bool> commandEnabled(int command);
    [[nodiscard]] bool fullScreen() const { return m_fullScreen; }
    // The help pages' own window, for a desktop without a web browser; none until needed.
    [[nodiscard]] HelpWindow* helpWindow() const { return m_help.get(); }

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onAfterCreate(const ui::UIMessage& m) override;
    ui::UIResult onDestroy(const ui::UIMessage& m) override;
    ui::UIResult onClose(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onTimer(const ui::UIMessage& m) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createChildren();
    [[nodiscard]] ui::UIWindow& activeWorkspaceWindow();
    void fillToolBars();
    void layoutChildren();
    void updateMenu(QMenu& menu, int index);
    void published();
    // File › Recent files as the menu opens: the files that still exist, newest first.
    void fillRecentFiles(QMenu& fileMenu);
    bool openRecentFile(int index);
    void rememberRecentFile(const QString& path);
    void setProjectPath(const QString& path);
    // Saves to the project's path; a failure is told with its reason and Save as offered.
    bool saveToProjectPath();
    // Tells why the last save failed and offers Save as; true when that saved the logo.
    bool offerSaveAsAfterFailure();
    void beep();
    void startUpdater(bool setup);
    bool showHelp();
    bool print();
    void openCommandLineProject();
    void warmUp3D();
    void enterFullScreen();
    void leaveFullScreen();
    void writeProgramPath();

    MainWindowServices m_services;
    std::unique_ptr<ui::UIWindowMenuBar> m_menuBar;
    std::array<std::unique_ptr<ui::UIWindowToolBar>, 4> m_toolBars; // 2011, 2012, 2013, 2015
    std::unique_ptr<ui::UIWindowTabBar> m_tabs;
    InfoBar m_infoBar;
    std::unique_ptr<LogoEditorWorkspace> m_logoEditor;
    shapeeditor::ShapeWorkspace m_shapeEditor{2014};
    WPShapeLibrary m_shapeLibrary; // a child of the shape workspace, laid out by it
    TemplatesWorkspace m_templates;
    OnlineWorkspace m_online;
    std::unique_ptr<CanvasClient> m_client;
    std::unique_ptr<HelpWindow> m_help;
    int m_active = 2004;
    bool m_fullScreen = false;
    bool m_infoVisible = true;
    bool m_rulersVisible = true;
    QString m_previousPath;
    std::optional<ui::UIAcceleratorTable> m_keys; // the active workspace's table
    QStringList m_recentShown;                    // File › Recent files as last shown
};

} // namespace shell
