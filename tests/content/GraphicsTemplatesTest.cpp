#include "document/ImageObject.h"
#include "document/ProjectFile.h"
#include "document/VectorObject.h"
#include "platform/TempFiles.h"
#include "render/Background.h"
#include "render/HitTest.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <array>
#include <cmath>
#include <map>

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

// Where a picture is drawn on, cell by cell: the share of each cell of a 28 x 21 grid that differs
// clearly from the background (the top-left pixel). A recolour keeps the layout's footprint
// exactly; JPEG noise stays under the tolerance.
constexpr int kFootprintWidth = 28, kFootprintHeight = 21;
using Footprint = std::array<double, kFootprintWidth * kFootprintHeight>;

Footprint footprint(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb background = rgb.pixel(0, 0);
    Footprint drawn{};
    std::array<int, kFootprintWidth * kFootprintHeight> counts{};
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            const int distance = std::abs(qRed(p) - qRed(background)) +
                                 std::abs(qGreen(p) - qGreen(background)) +
                                 std::abs(qBlue(p) - qBlue(background));
            const std::size_t cell =
                std::size_t(y * kFootprintHeight / rgb.height() * kFootprintWidth +
                            x * kFootprintWidth / rgb.width());
            drawn[cell] += distance > 48 ? 1.0 : 0.0;
            ++counts[cell];
        }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        drawn[i] /= std::max(1, counts[i]);
    return drawn;
}

// The mean difference of two footprints: 0 for the same layout, 1 for opposite ones.
double footprintDistance(const Footprint& a, const Footprint& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum / double(a.size());
}

// Collects what Qt reports while it is alive: loading and drawing a template says nothing.
class MessageLog {
public:
    MessageLog()
    {
        s_messages = &m_messages;
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                      const QString& message) { s_messages->append(message); });
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    [[nodiscard]] const QStringList& messages() const { return m_messages; }

private:
    static inline QStringList* s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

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
    EXPECT_GE(folders.size(), 20);
    EXPECT_GE(graphics, 500);
    EXPECT_TRUE(
        QFile::exists(kProgram + QStringLiteral("Data/Graphics/Objects/openclipart-copyright")));
}

TEST(ContentTest, EveryTemplateLoadsAndDraws)
{
    // Templates name their graphics by library category and file: load them from the built
    // program folder.
    const ProgramFolder built(kProgram);
    int templates = 0;
    std::map<QString, int> perCategory;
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

            const MessageLog log;
            Document document;
            const ProjectResult loaded =
                loadProject(document, folder.filePath(name + QStringLiteral(".qzt")));
            const platform::RemovedFiles temporary(loaded.temporaryFiles);
            ASSERT_TRUE(loaded) << loaded.error.toStdString();
            EXPECT_GE(document.objects.count(), 2);
            int words = 0;
            for (const auto& object : document.objects) {
                EXPECT_FALSE(object->name().isEmpty()) << "a layer without a name";
                // Words stay editable texts; pictures are the library's, never flattened
                // lettering embedded in the file.
                if (const auto* vector = dynamic_cast<const VectorObject*>(object.get())) {
                    words += !vector->isShape() && !vector->data().text.text().trimmed().isEmpty();
                }
                if (const auto* image = dynamic_cast<const ImageObject*>(object.get())) {
                    EXPECT_FALSE(image->data().category.isEmpty()) << "a picture from outside";
                }
            }
            EXPECT_GE(words, 1);
            // The export dialog's smallest, plain and largest sizes.
            for (const float percent : {10.0f, 100.0f, 300.0f}) {
                std::vector<DrawFailure> failures;
                const QImage picture = exportPicture(document, true, percent, &failures);
                ASSERT_FALSE(picture.isNull()) << percent;
                EXPECT_TRUE(failures.empty()) << percent;
                if (percent == 100.0f) {
                    EXPECT_GT(drawnShare(picture), 0.03);
                }
            }
            EXPECT_EQ(log.messages(), QStringList());
            ++templates;
            ++perCategory[category];
        }
    }
    // Enough of a choice: a dozen sectors, none of them a token.
    EXPECT_GE(folders.size(), 12);
    EXPECT_GE(templates, 80);
    for (const auto& [category, count] : perCategory)
        EXPECT_GE(count, 5) << category.toStdString();
}

TEST(ContentTest, NoTwoTemplatePreviewsAreNearCopies)
{
    struct Preview {
        QString name;
        Footprint footprint;
    };
    std::vector<Preview> previews;
    for (const QString& category : categories(QStringLiteral("Data/Graphics/Templates"))) {
        const QDir folder(kProgram + QStringLiteral("Data/Graphics/Templates/") + category);
        for (const QString& name : baseNames(folder, QStringLiteral("*.jpg"))) {
            const QImage preview(folder.filePath(name + QStringLiteral(".jpg")));
            ASSERT_FALSE(preview.isNull()) << name.toStdString();
            previews.push_back({category + u'/' + name, footprint(preview)});
        }
    }
    ASSERT_GE(previews.size(), 2u);
    constexpr double kNearCopy = 0.02;
    // The measure sees through a recolour: red and blue swapped is still the same layout.
    const QImage sample(kProgram + QStringLiteral("Data/Graphics/Templates/") + previews[0].name +
                        QStringLiteral(".jpg"));
    EXPECT_LT(footprintDistance(footprint(sample), footprint(sample.rgbSwapped())), kNearCopy);
    for (std::size_t i = 0; i < previews.size(); ++i)
        for (std::size_t j = i + 1; j < previews.size(); ++j)
            EXPECT_GT(footprintDistance(previews[i].footprint, previews[j].footprint), kNearCopy)
                << previews[i].name.toStdString() << " and " << previews[j].name.toStdString();
}

} // namespace
