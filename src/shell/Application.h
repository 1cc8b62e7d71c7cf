#pragma once

#include "editor/CanvasOperations.h"
#include "editor/SharedBuffers.h"
#include "platform/TempFiles.h"
#include "render/EngineContext.h"
#include "render/PrivateFonts.h"
#include "shell/Recovery.h"

#include <QStringList>

#include <memory>

namespace shell {

class Autosave;
class MainWindow;

// How the designer starts: the command line and the splash's minimum time (tests shorten it).
struct StartOptions {
    QStringList arguments; // without the program name
    // 0: neither the splash nor the work done behind it (tests, pictures of the window).
    int splashMilliseconds = 4000;
    // Off by --no-splash or the setting ShowSplash=0; the start-up work still runs, in order.
    bool showSplash = true;
    // A picture of the window written here once it is up, then the program ends: for looking at
    // the designer where no one can (documentation, reviews).
    QString grabFile;
};

// The options of a command line (without the program name) and the settings: --grab FILE and
// --no-splash are taken out, what remains names the file to open.
[[nodiscard]] StartOptions startOptionsFrom(QStringList arguments);

// The composition root of the designer: owns every process-wide service (the engine, the
// private fonts, the buffers the canvas operations share) and the main window, and tears them
// down in the order of shutdown. One per process, reachable through application().
class Application {
public:
    explicit Application(StartOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the main window; false when it could not be created.
    [[nodiscard]] bool start();

    [[nodiscard]] EngineContext& engine() { return m_engine; }
    [[nodiscard]] PrivateFonts& fonts() { return m_fonts; }
    [[nodiscard]] editor::SharedBuffers& shared() { return m_shared; }
    [[nodiscard]] MainWindow& mainWindow() { return *m_mainWindow; }
    [[nodiscard]] const StartOptions& options() const { return m_options; }
    // The command line as the process received it, quotes removed: one project path or nothing.
    [[nodiscard]] QString commandLinePath() const;
    // Connects the canvas to the shared buffers once it exists.
    editor::CanvasOperations* attachCanvas(editor::CanvasView& view);
    // The recovery copy of the open logo; none before start().
    [[nodiscard]] Autosave* autosave() { return m_autosave.get(); }

private:
    // Opens a recovered logo modified, under the name it had, and lets the old copy go once
    // this run holds one of its own.
    void openRecovered(const RecoveryEntry& entry);

    // First made, last gone: everything after it puts its temporary files in the run's folder.
    platform::TempSession m_tempSession;
    StartOptions m_options;
    PrivateFonts m_fonts;
    EngineContext m_engine;
    editor::SharedBuffers m_shared;
    std::unique_ptr<editor::CanvasOperations> m_operations;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<Autosave> m_autosave;
};

// The running designer's application object; only valid while one exists.
[[nodiscard]] Application& application();

// Runs the designer until its window closes; the process's exit code.
int runDesigner(int argc, char** argv);

} // namespace shell
