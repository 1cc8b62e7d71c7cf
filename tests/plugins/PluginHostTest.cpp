/*
 * Tests PluginHost, which loads the shared libraries in a folder as plug-ins, keeps those
 * exporting both entry points in file-name order and runs filter records on a picture. Each test
 * builds its folder from copies of test libraries whose paths are given at build time. run reports
 * problems through takeProblems and counts failures per plug-in. When there is a problem, the
 * picture comes out as it went in.
 */
#include "render/PluginHost.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// A plug-in folder of copies of the test libraries under new names, with a file that is no
// library and one that is not a plug-in by its name.
QString pluginFolder()
{
    // The folder is emptied and rebuilt on each call, so tests never see each other's files.
    const QString folder = testRoot() + QStringLiteral("/host-plugins/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_INVERT), folder + "b-Invert.so"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_INVERT), folder + "a-Invert.so"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_RENDER_ONLY), folder + "c-RenderOnly.so"));
    writeTestFile(folder + "d-NotALibrary.so", "just text");
    // Only names ending in .so are considered, so this copy appears neither in the list nor in the
    // skipped ones.
    EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_INVERT), folder + "e-Invert.so.txt"));
    return folder;
}

// Wraps a name and a settings block in the FilterItem form that run takes.
FilterItem pluginRecord(const QString& name, const QByteArray& data)
{
    FilterList list;
    EXPECT_TRUE(list.setPlugin(name, data));
    return list.at(0);
}

// A half-transparent colour, so inverting changes the colour channels while the alpha must stay.
QImage picture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 100, 200, 128));
    return image;
}

} // namespace

// Libraries lacking an entry point, and files that are no library, are reported in skipped with
// the file name and a reason. find ignores case but needs the whole file name with .so, while
// displayName drops the extension.
TEST(PluginHost, ListsOnlyLibrariesWithBothEntriesInNameOrder)
{
    const QString folder = pluginFolder();
    PluginHost host;
    host.load(folder);
    ASSERT_EQ(host.count(), 2);
    EXPECT_EQ(host.at(0).name, "a-Invert.so");
    EXPECT_EQ(host.at(1).name, "b-Invert.so");
    EXPECT_EQ(host.displayName(0), "a-Invert");
    EXPECT_EQ(host.at(1).path, folder + "b-Invert.so");
    EXPECT_EQ(host.find("B-INVERT.SO"), &host.at(1));
    EXPECT_EQ(host.find("b-Invert"), nullptr);
    ASSERT_EQ(host.skipped().size(), 2);
    EXPECT_TRUE(host.skipped()[0].startsWith("c-RenderOnly.so: "))
        << host.skipped()[0].toStdString();
    EXPECT_TRUE(host.skipped()[1].startsWith("d-NotALibrary.so: "));

    // unload empties the list, and loading a folder that does not exist leaves the list empty.
    host.unload();
    EXPECT_EQ(host.count(), 0);
    host.load(testRoot() + QStringLiteral("/no-such-folder"));
    EXPECT_EQ(host.count(), 0);
}

// An empty settings block still runs the plug-in. A problem names the plug-in, and a failure names
// its error code too. The picture stays as it was even when the plug-in changed it before failing.
TEST(PluginHost, RunsARecordOrPassesThePictureOnWithTheReason)
{
    PluginHost host;
    host.load(pluginFolder());
    const QImage before = picture();
    QImage inverted = before;
    inverted.invertPixels(QImage::InvertRgb);
    struct Case {
        const char* name;
        QByteArray data;
        bool applied;
        const char* problem; // empty: none
    };
    const Case cases[] = {
        {"A-INVERT.SO", "ok", true, ""},
        {"a-Invert.so", "", true, ""},
        {"Missing.so", "ok", false, "plug-in \"Missing.so\" is not installed"},
        {"c-RenderOnly.so", "ok", false, "plug-in \"c-RenderOnly.so\" cannot be used (it does"},
        // It blackens the picture before it reports the failure.
        {"b-Invert.so", "F", false, "plug-in \"b-Invert.so\" failed (error 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage bitmap = before.copy();
        host.run(bitmap, pluginRecord(QString::fromLatin1(c.name), c.data));
        EXPECT_EQ(bitmap, c.applied ? inverted : before);
        const QStringList problems = host.takeProblems();
        if (*c.problem) {
            ASSERT_EQ(problems.size(), 1);
            EXPECT_TRUE(problems[0].startsWith(QLatin1String(c.problem)))
                << problems[0].toStdString();
        } else {
            EXPECT_TRUE(problems.isEmpty());
        }
    }
    // Failures are counted per plug-in and looked up without regard to case.
    EXPECT_EQ(host.failures("B-invert.so"), 1);
    EXPECT_EQ(host.failures("a-Invert.so"), 0);
}

TEST(PluginHost, LibrariesAreLoadedByAbsolutePathOnly)
{
    // A bare name would be looked up on the loader's search path.
    const Result<SharedLibrary> relative = SharedLibrary::load(QStringLiteral("Invert.so"));
    EXPECT_FALSE(relative.ok());
    const Result<SharedLibrary> absolute = SharedLibrary::load(QStringLiteral(TEST_PLUGIN_INVERT));
    ASSERT_TRUE(absolute.ok()) << absolute.reason().toStdString();
    // symbol gives null for a name the library does not export.
    EXPECT_NE(absolute->symbol(QZ_RENDER_SYMBOL), nullptr);
    EXPECT_EQ(absolute->symbol("NoSuchSymbol"), nullptr);
}

// loadWhenNeeded only records the folder; the first run loads it, so count goes from 0 to 2 and
// the record is applied.
TEST(PluginHost, LoadsAFolderLeftForLaterOnlyWhenARecordRuns)
{
    PluginHost host;
    host.loadWhenNeeded(pluginFolder());
    EXPECT_EQ(host.count(), 0);
    QImage bitmap = picture();
    host.run(bitmap, pluginRecord("a-Invert.so", "ok"));
    EXPECT_EQ(host.count(), 2);
    EXPECT_NE(bitmap, picture());
}
