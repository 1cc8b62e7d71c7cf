#include "document/ProjectFile.h"

#include "support/ProjectBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace projectbytes;

namespace {

enum class Named { Fill, Background };

// A template with one text whose fill picture, or a canvas whose background picture, is named
// by path and not embedded: the form a template refers to pictures in.
QByteArray templateNaming(Named named, const QString& path)
{
    QByteArray canvas = canvasRecord(200, 100);
    QByteArray text = propertiesRecord(1, "Simple text 1");
    if (named == Named::Background) {
        putByte(canvas, 22, 1);
        putUtf16(canvas, 23, path);
    } else {
        putInt(text, 218, 4);
        putUtf16(text, 240, path);
    }
    return int32(2) + canvas + int32(1) + text + noFilters() + textRecord(QStringLiteral("A"), 1) +
           threeDRecord(false);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

TEST(HostileProject, ASaveEmbedsOnlyPicturesThePathsOfADocumentName)
{
    const QString folder = testRoot() + QStringLiteral("/hostile/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("a-folder"));
    writeTestFile(folder + QStringLiteral("id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    writeTestFile(folder + QStringLiteral("drawing.png"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("fifo")).constData(), 0600), 0);
    const QString out = folder + QStringLiteral("out/saved.qzl");
    writeTestFile(out, "an earlier save");

    const QString refused[] = {
        folder + QStringLiteral("id_rsa"), folder + QStringLiteral("drawing.png"),
        folder + QStringLiteral("fifo"),   folder + QStringLiteral("a-folder"),
        QStringLiteral("/dev/zero"),       QStringLiteral("/dev/stdin")};
    for (const Named named : {Named::Fill, Named::Background}) {
        for (const QString& path : refused) {
            SCOPED_TRACE(path.toStdString());
            Document document;
            const ProjectResult loaded = loadProjectBytes(document, templateNaming(named, path));
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
            const ProjectResult saved = saveProject(document, out, Embedding::Project);
            EXPECT_FALSE(saved.ok);
            EXPECT_TRUE(saved.error.contains(path)) << saved.error.toStdString();
            EXPECT_EQ(readTestFile(out), QByteArray("an earlier save"));
            EXPECT_EQ(entries(folder + QStringLiteral("out")), QStringList{"saved.qzl"});
            // A template refers to the picture by path: it carries no bytes of it either way.
            EXPECT_TRUE(
                saveProject(document, folder + QStringLiteral("saved.qzt"), Embedding::Template)
                    .ok);
            EXPECT_FALSE(readTestFile(folder + QStringLiteral("saved.qzt")).contains("BEGIN"));
        }
    }

    // A real picture at a real path still embeds.
    const QByteArray picture = pngBytes(3, 2, Qt::magenta);
    writeTestFile(folder + QStringLiteral("real.png"), picture);
    for (const Named named : {Named::Fill, Named::Background}) {
        Document document;
        ASSERT_TRUE(
            loadProjectBytes(document, templateNaming(named, folder + QStringLiteral("real.png")))
                .ok);
        const ProjectResult saved = saveProject(document, out, Embedding::Project);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        EXPECT_TRUE(readTestFile(out).contains(picture));
    }
}

TEST(HostileProject, HugeCountsOfObjectsAndEmbeddedFilesFailTheLoad)
{
    QByteArray groups = int32(2) + canvasRecord() + int32(2001);
    for (int i = 0; i < 2001; ++i)
        groups += propertiesRecord(3, "Group") + noFilters() + int32(0);

    const QByteArray picture = pngBytes(1, 1, Qt::black);
    QByteArray imageData(1044, '\0');
    putInt(imageData, 520, int(picture.size()));
    QByteArray images = int32(2) + canvasRecord() + int32(1001);
    for (int i = 0; i < 1001; ++i)
        images += propertiesRecord(2, "Image") + noFilters() + imageData + picture;

    for (const auto& [bytes, reason] :
         {std::pair{groups, "objects"}, std::pair{images, "embeds more than"}}) {
        Document document;
        const ProjectResult result = loadProjectBytes(document, bytes);
        for (const QString& path : result.temporaryFiles)
            QFile::remove(path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QLatin1String(reason))) << result.error.toStdString();
    }
}
