/*
 * Writes scenes as vector PDF files through exporting::writeVectorPdf and checks the results from
 * outside. Poppler's pdftoppm renders each shared scene case, and the result must look like
 * ScenePainter's drawing at the same scale; qpdf checks the file's structure when it is installed.
 * Regular expressions over the raw bytes check the page box, compression and image objects. Other
 * tests expect refused or failed writes to leave any earlier file and the folder as they were, and
 * pin down how ContentStream formats numbers and closes paths.
 */
#include "SceneCases.h"

#include "export/PdfContent.h"
#include "export/VectorPdf.h"
#include "support/FullDisk.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

using namespace vectorscene;
using namespace testscenes;

namespace {

QString outFolder()
{
    // mkpath is called on every use, so any test can run first and still find the folder there.
    const QString folder = testRoot() + QStringLiteral("/vector-pdf/");
    QDir().mkpath(folder);
    return folder;
}

// The tolerance of the vector exports, on white.
constexpr Tolerance kVectorTolerance{48, 0.02, 6};

// Object dictionaries are plain text in the file; only streams are compressed.
bool has(const QByteArray& pdf, const char* pattern)
{
    // fromLatin1 maps each byte to one character, so the compressed binary streams in the file
    // cannot stop the match from reaching the dictionaries after them.
    return QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(pdf)).hasMatch();
}

// A failed write is recorded as a test failure with its reason, but the file is still read back,
// so the caller's own checks then run on whatever is there.
QByteArray written(const Scene& scene, const char* name)
{
    const QString path = outFolder() + QLatin1String(name) + QStringLiteral(".pdf");
    const Outcome outcome = exporting::writeVectorPdf(scene, path);
    EXPECT_TRUE(outcome) << outcome.reason().toStdString();
    return readTestFile(path);
}

} // namespace

TEST(VectorPdf, PopplerDrawsEachSceneAsQPainterDoes)
{
    // tool returns an empty string when the program is not found, which is why both tools are
    // checked with isEmpty.
    const QString pdftoppm = tool("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QString qpdf = tool("qpdf");
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        const Scene scene = c.make();
        const QString pdf = outFolder() + QLatin1String(c.name) + QStringLiteral(".pdf");
        const Outcome written = exporting::writeVectorPdf(scene, pdf);
        ASSERT_TRUE(written) << written.reason().toStdString();
        // qpdf is optional: without it the structure check is skipped, but the rendering
        // comparison still runs.
        if (!qpdf.isEmpty()) {
            const Ran checked = run(qpdf, {QStringLiteral("--check"), pdf});
            EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString();
        }
        // At twice the canvas's resolution: poppler samples shadings and places pictures half a
        // device pixel from where QPainter does, which on steep ramps counts at one to one.
        const QString png = outFolder() + QLatin1String(c.name);
        // With -singlefile, pdftoppm writes exactly png + ".png" instead of adding a page number,
        // which is the name read back below.
        const Ran drawn =
            run(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("192"),
                           QStringLiteral("-singlefile"), pdf, png});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.output.toStdString();
        // The scale 2 given to ScenePainter matches the 192 given to pdftoppm, so both images have
        // the same pixel size.
        expectLooksAlike(QImage(png + QStringLiteral(".png")), ScenePainter::paint(scene, 2),
                         c.name, kVectorTolerance, QStringLiteral("vector-pdf-failures"));
    }
}

TEST(VectorPdf, ThePageIsTheCanvasAtItsResolutionAndContentIsCompressed)
{
    Scene scene = canvas();
    scene.pixels = {600, 300};
    scene.resolution = 300;
    scene.items.push_back(filled(rectangle({10, 10, 100, 100}), solid(Qt::red)));
    const QByteArray pdf = written(scene, "page");
    // 600 by 300 pixels at 300 per inch is 2 by 1 inches, which is 144 by 72 PDF points at 72
    // points per inch; the pattern accepts the numbers with or without trailing zeros.
    EXPECT_TRUE(has(pdf, R"(/MediaBox\s*\[\s*0\s+0\s+144(\.0+)?\s+72(\.0+)?\s*\])"));
    EXPECT_TRUE(has(pdf, "/FlateDecode"));
    // The rectangle operator "re" would appear as plain text only if the content stream were
    // stored without compression.
    EXPECT_FALSE(pdf.contains(" re\n")) << "content stream written uncompressed";
}

TEST(VectorPdf, OnlyPicturesBecomeImages)
{
    // Every scene of vectors alone, gradients and alpha included, has no image.
    for (const char* name :
         {"solid", "stroke", "linearReflected", "radialStretched", "translucent", "nestedGroups"}) {
        SCOPED_TRACE(name);
        // Scenes are found by name in kScenes, and the ASSERT_NE makes a renamed or removed case
        // fail here instead of being skipped silently.
        const auto c = std::find_if(std::begin(kScenes), std::end(kScenes),
                                    [&](const SceneCase& s) { return qstrcmp(s.name, name) == 0; });
        ASSERT_NE(c, std::end(kScenes));
        EXPECT_FALSE(has(written(c->make(), name), R"(/Subtype\s*/Image)"));
    }
    // A transparent picture is an image with a soft mask; an opaque one has none.
    Scene scene = canvas();
    Item picture;
    picture.kind = Item::Kind::Picture;
    picture.image = fadingPicture(8, 8);
    picture.imageRect = {0, 0, 8, 8};
    scene.items.push_back(picture);
    QByteArray pdf = written(scene, "transparentPicture");
    EXPECT_TRUE(has(pdf, R"(/Subtype\s*/Image)"));
    // The soft mask has to be a separate object, so the image dictionary refers to it indirectly
    // as "number 0 R".
    EXPECT_TRUE(has(pdf, R"(/SMask\s+\d+\s+0\s+R)"));
    scene.items.front().image = checkerPicture(8, 8, 2);
    pdf = written(scene, "opaquePicture");
    EXPECT_TRUE(has(pdf, R"(/Subtype\s*/Image)"));
    EXPECT_FALSE(has(pdf, "/SMask"));
}

TEST(VectorPdf, AFailedWriteLeavesTheEarlierFileWhole)
{
    const Scene scene = kScenes[0].make();
    // The folder "none" does not exist; the export must fail without creating it.
    EXPECT_FALSE(exporting::writeVectorPdf(scene, outFolder() + QStringLiteral("none/a.pdf")));
    EXPECT_FALSE(QFile::exists(outFolder() + QStringLiteral("none")));

    const QString target = outFolder() + QStringLiteral("earlier.pdf");
    const QByteArray earlier(100, 'e');
    writeTestFile(target, earlier);
    Outcome outcome = Outcome::success();
    {
        // The FullDisk object exists only inside this block, so whatever it imposes ends before
        // the file is read back and compared.
        const FullDisk disk(64);
        outcome = exporting::writeVectorPdf(scene, target);
    }
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.reason().isEmpty());
    EXPECT_EQ(readTestFile(target), earlier);
    // Hidden files are listed too, because the temporary save files this pattern matches begin
    // with a dot.
    const QStringList left =
        QDir(outFolder())
            .entryList({QStringLiteral(".emblemist-save-*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(VectorPdf, WhatAPageCannotHoldIsRefused)
{
    const QString target = outFolder() + QStringLiteral("refused.pdf");
    Scene noResolution = canvas();
    noResolution.resolution = 0;
    Scene noSize = canvas();
    noSize.pixels = {0, 120};
    Scene perspective = kScenes[0].make();
    // The third argument is m13, a projective term; a PDF matrix can only express affine
    // transforms, so this scene is expected to be refused.
    perspective.items.back().transform = QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    for (const Scene& scene : {noResolution, noSize, perspective}) {
        const Outcome outcome = exporting::writeVectorPdf(scene, target);
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.reason().isEmpty());
    }
    // None of the three scenes may leave a file behind, not even an empty or partial one.
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PdfContent, NumbersAreShortAndFiguresThatReturnAreClosed)
{
    exporting::pdf::ContentStream content;
    QPainterPath path;
    path.moveTo(0.5, 0);
    // The y of -0.0001 is written as plain "0", with no sign or exponent, as the expected bytes
    // show.
    path.lineTo(10, -0.0001);
    path.lineTo(10, 2.25);
    // This point equals the figure's start, so an "h" follows its "l"; the second figure ends
    // elsewhere and is left open.
    path.lineTo(0.5, 0);
    path.moveTo(1, 1);
    path.lineTo(3, 1);
    content.path(path);
    EXPECT_EQ(content.bytes(),
              QByteArray("0.5 0 m\n10 0 l\n10 2.25 l\n0.5 0 l\nh\n1 1 m\n3 1 l\n"));

    // Coordinates magnified by the transform keep their hundredth of a pixel.
    exporting::pdf::ContentStream fine;
    fine.setScale(100);
    // At scale 100 a hundredth of a pixel is the fourth decimal, so 0.123456 is written as 0.1235.
    fine.rectangle({0.123456, 0, 1, 1});
    EXPECT_EQ(fine.bytes(), QByteArray("0.1235 0 1 1 re\n"));
}
