#include "document/ProjectFile.h"
#include "platform/TempFiles.h"
#include "render/Background.h"
#include "render/HitTest.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

const QString kProgram = QStringLiteral(EMBLEMIST_BUILT_PROGRAM_FOLDER);

QStringList categories(const QString& folder)
{
    return QDir(kProgram + folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList baseNames(const QDir& folder, const QString& pattern)
{
    QStringList names;
    for (const QFileInfo& file : folder.entryInfoList({pattern}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    return names;
}

// The share of pixels that differ from the top-left one, which lies on the background.
double drawnShare(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = rgb.pixel(0, 0);
    qsizetype differing = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            differing += rgb.pixel(x, y) != background;
    return double(differing) / double(rgb.width() * rgb.height());
}

// Points the engine at another program folder for the scope's duration.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& folder) : m_previous(qgetenv("EMBLEMIST_PROGRAM_FOLDER"))
    {
        qputenv("EMBLEMIST_PROGRAM_FOLDER", QFile::encodeName(folder));
    }
    ~ProgramFolder() { qputenv("EMBLEMIST_PROGRAM_FOLDER", m_previous); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    QByteArray m_previous;
};

TEST(ContentTest, EveryGraphicIsAPictureWithItsThumbnail)
{
    int graphics = 0;
    const QStringList folders = categories(QStringLiteral("Data/Graphics/Objects"));
    for (const QString& category : folders) {
        const QDir folder(kProgram + QStringLiteral("Data/Graphics/Objects/") + category);
        const QStringList pictures = baseNames(folder, QStringLiteral("*.png"));
        // The objects page lists thumbnails and drops the picture of the same name.
        EXPECT_EQ(baseNames(folder, QStringLiteral("*.bmp")), pictures) << category.toStdString();
        for (const QString& name : pictures) {
            SCOPED_TRACE((category + u'/' + name).toStdString());
            const QImage picture(folder.filePath(name + QStringLiteral(".png")));
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(picture.hasAlphaChannel());
            EXPECT_LE(std::max(picture.width(), picture.height()), 512);
            EXPECT_GE(std::max(picture.width(), picture.height()), 256);
            const QImage thumbnail(folder.filePath(name + QStringLiteral(".bmp")));
            ASSERT_FALSE(thumbnail.isNull());
            // Drawn unscaled in a 90-pixel cell with 20 pixels of padding.
            EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 70);
            EXPECT_GT(drawnShare(thumbnail), 0.05);
            ++graphics;
        }
    }
    EXPECT_GE(folders.size(), 10);
    EXPECT_GE(graphics, 200);
    EXPECT_TRUE(
        QFile::exists(kProgram + QStringLiteral("Data/Graphics/Objects/openclipart-copyright")));
}

TEST(ContentTest, EveryTemplateLoadsAndDraws)
{
    // Templates name their graphics by library category and file: load them from the built
    // program folder.
    const ProgramFolder built(kProgram);
    int templates = 0;
    const QStringList folders = categories(QStringLiteral("Data/Graphics/Templates"));
    for (const QString& category : folders) {
        const QDir folder(kProgram + QStringLiteral("Data/Graphics/Templates/") + category);
        const QStringList previews = baseNames(folder, QStringLiteral("*.jpg"));
        // The browser opens the template named after the preview the user picks.
        EXPECT_EQ(baseNames(folder, QStringLiteral("*.qzt")), previews) << category.toStdString();
        for (const QString& name : previews) {
            SCOPED_TRACE((category + u'/' + name).toStdString());
            const QImage preview(folder.filePath(name + QStringLiteral(".jpg")));
            ASSERT_FALSE(preview.isNull());
            // Shown at half its pixels in the browser's 150-point cells.
            EXPECT_LE(std::max(preview.width(), preview.height()), 280);

            Document document;
            const ProjectResult loaded =
                loadProject(document, folder.filePath(name + QStringLiteral(".qzt")));
            const platform::RemovedFiles temporary(loaded.temporaryFiles);
            ASSERT_TRUE(loaded) << loaded.error.toStdString();
            EXPECT_GE(document.objects.count(), 2);
            for (const auto& object : document.objects)
                EXPECT_FALSE(object->name().isEmpty()) << "a layer without a name";
            std::vector<DrawFailure> failures;
            const QImage picture = exportPicture(document, true, 25.0f, &failures);
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(failures.empty());
            EXPECT_GT(drawnShare(picture), 0.03);
            ++templates;
        }
    }
    EXPECT_GE(folders.size(), 6);
    EXPECT_GE(templates, 30);
}

} // namespace
