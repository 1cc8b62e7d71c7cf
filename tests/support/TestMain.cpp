#include <gtest/gtest.h>

#include <QGuiApplication>
#ifdef EMBLEMIST_TEST_WIDGETS
#include <QApplication>
#endif
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/emblemist-test-XXXXXX"));
    if (!root.isValid())
        return 1;
    // EMBLEMIST_KEEP_TEST_FILES=1 keeps the folder for a look after a failure.
    root.setAutoRemove(qEnvironmentVariableIsEmpty("EMBLEMIST_KEEP_TEST_FILES"));
    const QString program = root.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    qputenv("EMBLEMIST_TEST_ROOT", QFile::encodeName(root.path()));
    qputenv("EMBLEMIST_HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
    qputenv("EMBLEMIST_PROGRAM_FOLDER", QFile::encodeName(program));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // Suites with windows get a widget application; the engine's need fonts, so a GUI one.
#ifdef EMBLEMIST_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
