#include "Application.h"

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

// Temporary files of the run: pictures of loaded projects, print and PDF files.
void emptyTempFolder()
{
    bool exists = false;
    const QString folder = platform::tempFolder(&exists);
    if (!exists)
        return;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        (void)dir.remove(name);
}

} // namespace

Application::Application(StartOptions options) : m_options(std::move(options))
{
    g_application = this;
}

Application::~Application()
{
    // The canvas's link to the buffers goes first (it lets go of the canvas), then the window
    // with the canvas, then the engine and the fonts.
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
    MainWindowServices services{
        m_engine,          m_fonts,
        m_shared,          m_options.splashMilliseconds,
        commandLinePath(), [this](editor::CanvasView& view) { attachCanvas(view); }};
    m_mainWindow = std::make_unique<MainWindow>(std::move(services));
    return m_mainWindow->build();
}

void Application::attachCanvas(editor::CanvasView& view)
{
    m_operations = std::make_unique<editor::CanvasOperations>(view, m_shared);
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
    ui::theme().load(1);
    int result = 0;
    {
        StartOptions options;
        QStringList arguments = QApplication::arguments().mid(1);
        if (const qsizetype at = arguments.indexOf(QStringLiteral("--grab"));
            at >= 0 && at + 1 < arguments.size()) {
            options.grabFile = arguments.at(at + 1);
            options.splashMilliseconds = 0;
            arguments.remove(at, 2);
        }
        options.arguments = arguments;
        Application application(std::move(options));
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
        // The windows are gone; what the run left in the Temp folder goes with it.
    }
    emptyTempFolder();
    ui::theme().release();
    return result;
}

} // namespace shell
