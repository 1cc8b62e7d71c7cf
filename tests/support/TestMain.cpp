#include <gtest/gtest.h>

#include <QGuiApplication>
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

    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
