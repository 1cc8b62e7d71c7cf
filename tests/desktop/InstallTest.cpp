// The install as a desktop sees it: commands, menu entry, file types, icons and thumbnailer,
// checked in a temporary prefix with the desktop's own validators and MIME tools.

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace projectbytes;

namespace {

// A run that timed out or crashed keeps exitCode -1; out holds standard output and error
// interleaved.
struct Ran {
    int exitCode = -1;
    QByteArray out;
};

// Waits up to two minutes (120000 ms). On a timeout it returns the default Ran with no output, and
// the QProcess is destroyed with the process still running, which kills it.
Ran run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    // A crash counts as -1, since exitCode only has meaning after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

// Installs the build into a fresh prefix; only the desktop part unless told otherwise, as the
// program folder is large and checked once.
QString install(const QString& name, bool whole = false)
{
    // Each caller passes its own name, so every test installs into a separate prefix under the
    // test root.
    const QString prefix = testRoot() + QStringLiteral("/") + name;
    QStringList arguments{QStringLiteral("--install"), QStringLiteral(EMBLEMIST_BUILD_DIR),
                          QStringLiteral("--prefix"), prefix};
    if (!whole)
        arguments << QStringLiteral("--component") << QStringLiteral("Desktop");
    const Ran installed = run(QStringLiteral(EMBLEMIST_CMAKE), arguments);
    // EXPECT rather than ASSERT, which cannot return from a function that returns a value; after a
    // failed install the caller still gets the prefix, and its own checks then fail.
    EXPECT_EQ(installed.exitCode, 0) << installed.out.toStdString();
    return prefix;
}

// A tool of the desktop; the test is skipped only when it is really not installed.
QString tool(const char* name)
{
    // Searches PATH and returns an empty string when nothing is found.
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Both paths are relative to the prefix's share folder.
constexpr char kEntry[] = "applications/org.example.emblemist.Emblemist.desktop";
constexpr char kMetainfo[] = "metainfo/org.example.emblemist.Emblemist.metainfo.xml";

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// Pairs of icon context and icon name, combined as icons/hicolor/<size>/<context>/<name>.png, or
// under scalable with .svg.
const char* const kIcons[][2] = {{"apps", "emblemist"},
                                 {"mimetypes", "application-x-emblemist-project"},
                                 {"mimetypes", "application-x-emblemist-template"}};

} // namespace

TEST(Install, PrefixHoldsTheCommandsEntryFileTypesAndIcons)
{
    const QString prefix = install(QStringLiteral("whole"), true);
    for (const char* name : {"emblemist", "emblemist-cli"}) {
        const QFileInfo link(prefix + QStringLiteral("/bin/") + QLatin1String(name));
        ASSERT_TRUE(link.isSymLink()) << name;
        // The link may be relative, or absolute as long as it does not point back into the build
        // folder.
        EXPECT_TRUE(QFileInfo(link.symLinkTarget()).isRelative() ||
                    !link.symLinkTarget().startsWith(QStringLiteral(EMBLEMIST_BUILD_DIR)));
        // Following the whole link chain must end at the program in the prefix's lib/emblemist.
        EXPECT_EQ(link.canonicalFilePath(),
                  QFileInfo(prefix + QStringLiteral("/lib/emblemist/") + QLatin1String(name))
                      .canonicalFilePath())
            << name;
        EXPECT_TRUE(link.isExecutable()) << name;
    }
    // The developers' tools built into the program folder are not part of the install.
    for (const char* helper : {"uikit-gallery", "canvas-host"})
        EXPECT_FALSE(
            QFileInfo::exists(prefix + QStringLiteral("/lib/emblemist/") + QLatin1String(helper)))
            << helper;
    const QString share = prefix + QStringLiteral("/share/");
    for (const char* file :
         {kEntry, "mime/packages/emblemist.xml", "thumbnailers/emblemist.thumbnailer"})
        EXPECT_TRUE(QFileInfo(share + QLatin1String(file)).isFile()) << file;
    for (const auto& icon : kIcons) {
        const QString tail =
            QStringLiteral("/%1/%2").arg(QLatin1String(icon[0]), QLatin1String(icon[1]));
        for (int size : kIconSizes) {
            const QString path =
                share + QStringLiteral("icons/hicolor/%1x%1").arg(size) + tail + ".png";
            // A missing or unreadable file loads as a null image, whose size cannot match.
            EXPECT_EQ(QImage(path).size(), QSize(size, size)) << path.toStdString();
        }
        QFile svg(share + QStringLiteral("icons/hicolor/scalable") + tail + ".svg");
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << svg.fileName().toStdString();
        QXmlStreamReader xml(&svg);
        // The root element must be svg; the loop then reads to the end, so a syntax error anywhere
        // in the file is reported.
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.name(), QStringLiteral("svg"));
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }

    // The installed command finds its program folder through the link, with no help from the
    // environment, and draws a thumbnail as the thumbnailer entry asks.
    QByteArray canvas = canvasRecord(64, 32);
    // The value stored at byte 14 of the record is what the thumbnail's centre pixel is expected
    // to show.
    putInt(canvas, 14, std::int32_t(0xFF336699));
    const QString logo = testRoot() + QStringLiteral("/installed.qzl");
    writeTestFile(logo, int32(2) + canvas + int32(0));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("EMBLEMIST_PROGRAM_FOLDER"));
    const QString out = testRoot() + QStringLiteral("/installed.png");
    const Ran drawn = run(
        prefix + QStringLiteral("/bin/emblemist-cli"),
        {QStringLiteral("thumbnail"), logo, out, QStringLiteral("--size"), QStringLiteral("32")},
        environment);
    EXPECT_EQ(drawn.exitCode, 0) << drawn.out.toStdString();
    const QImage thumbnail(out);
    // --size 32 is expected to give 32 by 16, half of the 64 and 32 passed to canvasRecord, and
    // (16, 8) is its centre.
    EXPECT_EQ(thumbnail.size(), QSize(32, 16));
    EXPECT_EQ(thumbnail.pixel(16, 8), 0xFF336699u);
}

TEST(Install, StagedInstallLinksStayInsideThePrefix)
{
    // A package build installs into a staging folder for a prefix it does not own.
    const QString stage = testRoot() + QStringLiteral("/stage");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake prepends DESTDIR to every installed path; the command link must still point at the
    // absolute staged program, stage/usr/lib/emblemist/emblemist.
    environment.insert(QStringLiteral("DESTDIR"), stage);
    const Ran installed = run(QStringLiteral(EMBLEMIST_CMAKE),
                              {QStringLiteral("--install"), QStringLiteral(EMBLEMIST_BUILD_DIR),
                               QStringLiteral("--prefix"), QStringLiteral("/usr"),
                               QStringLiteral("--component"), QStringLiteral("Desktop")},
                              environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.out.toStdString();
    const QFileInfo link(stage + QStringLiteral("/usr/bin/emblemist"));
    ASSERT_TRUE(link.isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(link.filePath()),
              QFileInfo(stage + QStringLiteral("/usr/lib/emblemist/emblemist")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(stage + QStringLiteral("/usr/share/") + QLatin1String(kEntry)).isFile());
}

TEST(Install, DesktopEntryAndThumbnailerNameBothFileTypes)
{
    const QString share = install(QStringLiteral("entries")) + QStringLiteral("/share/");
    const QString types =
        QStringLiteral("application/x-emblemist-project;application/x-emblemist-template;");
    // QSettings reads the plain keys; the semicolon lists are checked in the raw bytes below.
    QSettings entry(share + QLatin1String(kEntry), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("emblemist %f"));
    EXPECT_EQ(entry.value(QStringLiteral("GenericName")).toString(),
              QStringLiteral("Logo Designer"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("emblemist"));
    const QByteArray desktop = readTestFile(share + QLatin1String(kEntry));
    // The newlines on both sides make each match a whole line, so an extra type, a different order
    // or a missing final semicolon fails.
    EXPECT_TRUE(desktop.contains("\nCategories=Graphics;2DGraphics;VectorGraphics;\n"));
    EXPECT_TRUE(desktop.contains("\nMimeType=" + types.toUtf8() + "\n"));
    const QByteArray thumbnailer =
        readTestFile(share + QStringLiteral("thumbnailers/emblemist.thumbnailer"));
    // The thumbnail command and its --size option, as exercised through the installed command in
    // the prefix test.
    EXPECT_TRUE(thumbnailer.contains("\nExec=emblemist-cli thumbnail %i %o --size %s\n"));
    EXPECT_TRUE(thumbnailer.contains("\nMimeType=" + types.toUtf8() + "\n"));

    const QString validate = tool("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const Ran checked = run(validate, {share + QLatin1String(kEntry)});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
    // A zero exit is not enough; a passing run that still prints hints is rejected.
    EXPECT_TRUE(checked.out.trimmed().isEmpty()) << checked.out.toStdString(); // no warnings
}

TEST(Install, MimeDatabaseKnowsBothFileTypesByName)
{
    const QString xmllint = tool("xmllint"), update = tool("update-mime-database"),
                  query = tool("xdg-mime");
    // Skipping before the install saves an install when the tools are missing.
    if (xmllint.isEmpty() || update.isEmpty() || query.isEmpty())
        GTEST_SKIP() << "xmllint, update-mime-database or xdg-mime is not installed";
    const QString share = install(QStringLiteral("mime")) + QStringLiteral("/share/");
    const Ran wellFormed = run(xmllint, {QStringLiteral("--noout"),
                                         share + QStringLiteral("mime/packages/emblemist.xml")});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.out.toStdString();
    // Compiles the packages folder into a database inside share/mime, which xdg-mime then queries.
    const Ran updated = run(update, {share + QStringLiteral("mime")});
    ASSERT_EQ(updated.exitCode, 0) << updated.out.toStdString();

    // Only the prefix's database: the user's and the system's are kept out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), share);
    // XDG_DATA_HOME points at an unused folder under the test root, and the desktop variables are
    // removed so the running desktop does not change how xdg-mime answers.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), testRoot() + QStringLiteral("/data-home"));
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("KDE_FULL_SESSION"));
    environment.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
    // LOGO.QZL checks that the extension matches regardless of case.
    const struct {
        const char* file;
        const char* type;
    } cases[] = {{"logo.qzl", "application/x-emblemist-project"},
                 {"LOGO.QZL", "application/x-emblemist-project"},
                 {"start.qzt", "application/x-emblemist-template"}};
    for (const auto& c : cases) {
        const QString path = testRoot() + QStringLiteral("/mime/") + QLatin1String(c.file);
        // Every case gets the same bytes, so only the file name can tell the two types apart.
        writeTestFile(path, int32(2) + canvasRecord());
        const Ran answer =
            run(query, {QStringLiteral("query"), QStringLiteral("filetype"), path}, environment);
        EXPECT_EQ(answer.exitCode, 0) << c.file;
        // trimmed drops the trailing newline of the answer.
        EXPECT_EQ(answer.out.trimmed(), QByteArray(c.type)) << c.file;
    }
}

TEST(Install, SmallIconsAreDrawnOnThePixelGrid)
{
    // At 16 pixels the letter's bars are whole pixels of pure white: a large picture scaled
    // down would blend their edges into the badge.
    const QString share = install(QStringLiteral("icons")) + QStringLiteral("/share/");
    const QImage icon(share + QStringLiteral("icons/hicolor/16x16/apps/emblemist.png"));
    ASSERT_EQ(icon.size(), QSize(16, 16));
    // The letter's left bar: columns 4 and 5, rows 4 to 11, all opaque white (0xFFFFFFFF).
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 6; ++x)
            EXPECT_EQ(icon.pixel(x, y), 0xFFFFFFFFu) << x << ", " << y;
    // Its top and bottom bars: rows 4 and 11, columns 4 to 11.
    for (int x = 4; x < 12; ++x) {
        EXPECT_EQ(icon.pixel(x, 4), 0xFFFFFFFFu) << x;
        EXPECT_EQ(icon.pixel(x, 11), 0xFFFFFFFFu) << x;
    }
    // (8, 6) lies inside the letter between the bars; it must be opaque and well below white in
    // red.
    const QRgb gap = icon.pixel(8, 6);
    EXPECT_EQ(qAlpha(gap), 255);
    EXPECT_LT(qRed(gap), 160); // the badge, not a blend of white
    // The corner lies outside the badge and must stay fully transparent.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

TEST(Install, SoftwareCentreMetadataNamesTheEntryAndThisVersion)
{
    const QString share = install(QStringLiteral("metainfo")) + QStringLiteral("/share/");
    QFile metainfo(share + QLatin1String(kMetainfo));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly)) << metainfo.fileName().toStdString();
    QString id, launchable, firstRelease;
    QXmlStreamReader xml(&metainfo);
    // Keeps the last id and launchable seen, and only the first release's version.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("id"))
            id = xml.readElementText();
        else if (xml.name() == QStringLiteral("launchable"))
            launchable = xml.readElementText();
        else if (xml.name() == QStringLiteral("release") && firstRelease.isEmpty())
            firstRelease = xml.attributes().value(QStringLiteral("version")).toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Ties the metadata to the desktop entry: launchable is id plus .desktop, and that file is the
    // installed kEntry.
    EXPECT_EQ(launchable, id + QStringLiteral(".desktop"));
    EXPECT_EQ(QStringLiteral("applications/") + launchable, QLatin1String(kEntry));
    EXPECT_EQ(firstRelease, QStringLiteral(EMBLEMIST_VERSION)); // the newest release is this one

    const QString validate = tool("appstreamcli");
    if (validate.isEmpty())
        GTEST_SKIP() << "appstreamcli is not installed";
    // --no-net keeps the validation offline.
    const Ran checked = run(validate, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                       share + QLatin1String(kMetainfo)});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
}

namespace {

// Completes the words as bash would with the cursor on the last one, through the completion the
// install puts where bash-completion finds it.
QStringList complete(const QString& share, const QStringList& words, const QString& folder)
{
    // The script is sourced as $0 and the words become $@. COMP_WORDS is set to them and
    // COMP_CWORD to the index of the last one, then _emblemist_cli runs and COMPREPLY is printed
    // one entry per line. Because the words are split on spaces, a line ending in a space gives an
    // empty last word: a cursor on a new word.
    QProcess bash;
    bash.setWorkingDirectory(folder);
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"),
                           QStringLiteral("source \"$0\" && COMP_WORDS=(\"$@\") && "
                                          "COMP_CWORD=$(($# - 1)) && { _emblemist_cli; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"; }"),
                           share + QStringLiteral("bash-completion/completions/emblemist-cli")} +
                   words);
    // On a 30-second timeout or a failing exit, the result is a marker plus bash's error output,
    // which then shows in the failed comparison.
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0)
        return {QStringLiteral("(bash failed)"),
                QString::fromLocal8Bit(bash.readAllStandardError())};
    QStringList lines = QString::fromLocal8Bit(bash.readAllStandardOutput()).split(u'\n');
    // Removes the empty lines left by the final newline or by an empty COMPREPLY; sorting makes
    // the comparison independent of the completion's order.
    lines.removeAll(QString());
    lines.sort();
    return lines;
}

} // namespace

TEST(Install, BashCompletesCommandsOptionsFormatsAndFileKinds)
{
    if (tool("bash").isEmpty())
        GTEST_SKIP() << "bash is not installed";
    const QString share = install(QStringLiteral("completion")) + QStringLiteral("/share/");
    const QString folder = testRoot() + QStringLiteral("/completion-files");
    // Two logos (one in upper case), a picture, a shape, another file, and a subfolder created by
    // writing folder/f.txt.
    for (const char* name : {"a.qzl", "B.QZT", "c.png", "d.shp", "e.txt", "folder/f.txt"})
        writeTestFile(folder + QStringLiteral("/") + QLatin1String(name), "x");
    const auto words = [](const char* line) { return QString::fromLatin1(line).split(u' '); };
    // Command names are completed from their start: sh gives both shape commands.
    EXPECT_EQ(complete(share, words("emblemist-cli sh"), folder),
              QStringList({QStringLiteral("shape-info"), QStringLiteral("shape-thumbnail")}));
    EXPECT_EQ(complete(share, words("emblemist-cli export a.qzl out --format "), folder),
              QStringList({"bmp", "gif", "jpeg", "pdf", "png", "svg", "tiff", "vector-pdf"}));
    EXPECT_EQ(complete(share, words("emblemist-cli render a.qzl out.png --compression s"), folder),
              QStringList{QStringLiteral("smallest")});
    EXPECT_EQ(complete(share, words("emblemist-cli thumbnail a.qzl --"), folder),
              QStringList{QStringLiteral("--size")});
    // Files: the logos a command reads, past an option and its value; then what it writes.
    EXPECT_EQ(complete(share, words("emblemist-cli export --size 50 "), folder),
              QStringList({"B.QZT", "a.qzl", "folder"}));
    // After the logo, render's output file is completed: pictures and folders only.
    EXPECT_EQ(complete(share, words("emblemist-cli render a.qzl "), folder),
              QStringList({"c.png", "folder"}));
    EXPECT_EQ(complete(share, words("emblemist-cli shape-info "), folder),
              QStringList({"d.shp", "folder"}));
}

TEST(Install, ManualPagesDocumentEveryCommandAndOptionOfTheHelp)
{
    const QString man = install(QStringLiteral("man")) + QStringLiteral("/share/man/man1/");
    for (const char* program : {"emblemist", "emblemist-cli"}) {
        // --help comes from the programs in the build folder, the pages from the install.
        const Ran help = run(QStringLiteral(EMBLEMIST_BUILD_DIR "/bin/") + QLatin1String(program),
                             {QStringLiteral("--help")});
        ASSERT_EQ(help.exitCode, 0) << program;
        // The page as a reader sees it: without troff's escaped hyphens and font changes.
        QString page = QString::fromUtf8(readTestFile(man + QLatin1String(program) + ".1"));
        // For example, \fB\-\-size\fR reads as --size after these two steps.
        page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        page.remove(QRegularExpression(QStringLiteral("\\\\f[BIR]")));
        EXPECT_TRUE(page.startsWith(QStringLiteral(".TH ")));
        // The .TH line must carry the program name and this build's version in one quoted field.
        EXPECT_TRUE(page.contains(QStringLiteral("\"Emblemist " EMBLEMIST_VERSION "\"")))
            << program;
        const QString text = QString::fromLocal8Bit(help.out);
        QStringList named;
        for (const auto& pattern :
             {QStringLiteral("emblemist-cli ([a-z][a-z-]*)"), QStringLiteral("(--[a-z]+)")}) {
            auto matches = QRegularExpression(pattern).globalMatch(text);
            while (matches.hasNext())
                named << matches.next().captured(1);
        }
        // At least three names per program, so a help text the patterns cannot read fails rather
        // than passing with nothing checked.
        ASSERT_GT(named.size(), 2) << program;
        // A plain substring search: the word may appear anywhere in the page.
        for (const QString& word : named)
            EXPECT_TRUE(page.contains(word))
                << word.toStdString() << " is missing from the page of " << program;
    }
}
