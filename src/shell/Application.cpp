#include "Application.h"

#include "Autosave.h"
#include "MainWindow.h"
#include "ProgramInfo.h"

#include "platform/Folders.h"
#include "platform/QuietMessages.h"
#include "platform/Settings.h"
#include "uikit/UITheme.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace shell {

namespace {

Application* g_application = nullptr;

const QString kShowSplashKey = QStringLiteral("ShowSplash");

} // namespace

StartOptions startOptionsFrom(QStringList arguments)
{
    StartOptions options;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--grab"));
        at >= 0 && at + 1 < arguments.size()) {
        options.grabFile = arguments.at(at + 1);
        options.splashMilliseconds = 0;
        arguments.remove(at, 2);
    }
    int show = 1;
    if (platform::readSettingInt(platform::kSettingsSection, kShowSplashKey, show) && show == 0)
        options.showSplash = false;
    if (arguments.removeAll(QStringLiteral("--no-splash")) > 0)
        options.showSplash = false;
    options.arguments = arguments;
    return options;
}

Application::Application(StartOptions options) : m_options(std::move(options))
{
    g_application = this;
}

Application::~Application()
{
    // The recovery copy goes with a clean end; then the canvas's link to the buffers (it lets
    // go of the canvas), the window with the canvas, the engine and the fonts.
    m_autosave.reset();
    m_operations.reset();
    m_mainWindow.reset();
    g_application = nullptr;
}

Application& application()
{
    Q_ASSERT(g_application);
    return *g_application;
}

bool Application::start()
{
    // Work a crashed run left behind comes before the command line's file; a run that only
    // takes a picture of the window asks nothing and leaves the copies to the next real run.
    const std::optional<RecoveryEntry> recovered =
        m_options.grabFile.isEmpty() ? chooseRecovery(nullptr) : std::nullopt;
    MainWindowServices services{m_engine,
                                m_fonts,
                                m_shared,
                                m_options.splashMilliseconds,
                                m_options.showSplash,
                                recovered ? QString() : commandLinePath(),
                                m_options.grabFile.isEmpty(),
                                [this](editor::CanvasView& view) { return attachCanvas(view); }};
    // The plug-ins page lists the table from its creation; the libraries stay for the run.
    m_engine.plugins().load(platform::pluginFolder());
    m_mainWindow = std::make_unique<MainWindow>(std::move(services));
    if (!m_mainWindow->build())
        return false;
    m_engine.plugins().setOwner(QZ_Window(m_mainWindow->winId()));
    m_autosave = std::make_unique<Autosave>(
        m_mainWindow->canvas(), [this] { return m_mainWindow->projectPath(); },
        Autosave::minutesSetting());
    if (recovered)
        openRecovered(*recovered);
    return true;
}

editor::CanvasOperations* Application::attachCanvas(editor::CanvasView& view)
{
    m_operations = std::make_unique<editor::CanvasOperations>(view, m_shared);
    return m_operations.get();
}

void Application::openRecovered(const RecoveryEntry& entry)
{
    MainWindow& window = *m_mainWindow;
    // It loaded when chosen; should it fail now, the copy stays for the next start.
    if (!window.openProject(entry.file))
        return;
    m_shared.documentPath.setTextTruncated(entry.originalPath);
    window.canvas().setModified(true);
    window.updateTitle();
    if (m_autosave->saveNow()) {
        m_autosave->waitForWrite();
        if (!m_autosave->lastWriteFailed())
            discardRecovery(entry);
    }
}

QString Application::commandLinePath() const
{
    QString line = m_options.arguments.join(QLatin1Char(' '));
    line.remove(QLatin1Char('"'));
    return line.trimmed();
}

int runDesigner(int argc, char** argv)
{
    platform::installQuietMessageHandler();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(programVersion());
    // Ties the windows to the installed desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.emblemist.Emblemist"));
    ui::theme().load(1);
    int result = 0;
    {
        Application application(startOptionsFrom(QApplication::arguments().mid(1)));
        if (application.start()) {
            if (!application.options().grabFile.isEmpty()) {
                QTimer::singleShot(1500, [&application] {
                    MainWindow& window = application.mainWindow();
                    const bool saved = window.grab().save(application.options().grabFile);
                    window.setQuitOnDestroy(true);
                    QCoreApplication::exit(saved ? 0 : 1);
                });
            }
            result = app.exec();
        }
        // The windows are gone; the run's own Temp folder goes with the application object.
    }
    ui::theme().release();
    return result;
}

} // namespace shell
