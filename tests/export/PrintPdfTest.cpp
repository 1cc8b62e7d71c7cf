/*
 * Writes print PDFs from the test scenes and checks them from outside. PoDoFo reads back page
 * boxes, the info dictionary, XMP metadata and the output intent. qpdf decompresses streams so
 * colour operators can be searched as text. Ghostscript counts ink coverage and draws the page
 * back for comparison with QPainter's drawing. Most tests go through written(), which first puts
 * the press profile in place, so later tests reuse it. PressCmyk is tested on its own, and a last
 * test feeds bad profiles and bleeds that must be refused without leaving a file.
 */
#include "SceneCases.h"

#include "export/PressColours.h"
#include "export/PrintPdf.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <lcms2.h>
#include <podofo/podofo.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace vectorscene;
using namespace testscenes;

namespace {

// Ghostscript draws the CMYK back through the embedded press profile, QPainter draws the sRGB
// the scene was made of: colours beyond the press's gamut (saturated blues, greens, reds) come
// back duller, and fine black work comes back as black ink alone, a dark grey. Fewer than 2 % of
// the pixels may differ by more than 72 levels in a channel and the mean difference must stay
// under 12 levels (the vector PDF allows 48 levels and 6). The scenes come back with at most
// 0.9 % beyond 72 levels and means of 2 to 8.
constexpr Tolerance kPressTolerance{72, 0.02, 12};

// Beyond the bleed the page has room for the marks: a gap, the mark, a gap; in points.
constexpr double kMarkRoom = 21;
// About 2.8346 points to the millimetre, so a 3 mm bleed is about 8.50 pt.
constexpr double kPointsPerMm = 72 / 25.4;

QString outFolder()
{
    // Unlike the output tests, this folder is shared and never cleared; each test writes distinct
    // file names into it.
    const QString folder = testRoot() + QStringLiteral("/print-pdf/");
    QDir().mkpath(folder);
    return folder;
}

// The built press profile where the program looks for it, in the tests' program folder.
QString shippedProfile()
{
    // The profile is copied only when absent.
    const QString shipped = exporting::shippedPressProfile();
    if (!QFile::exists(shipped)) {
        QDir().mkpath(QFileInfo(shipped).path());
        QFile::copy(QStringLiteral(EMBLEMIST_PRESS_PROFILE), shipped);
    }
    return shipped;
}

// A failed write is recorded, but the path is still returned, so the caller goes on and its own
// checks fail as well.
QString written(const Scene& scene, const QString& name, exporting::PrintPdfOptions options = {})
{
    shippedProfile();
    const QString path = outFolder() + name + QStringLiteral(".pdf");
    const Outcome outcome = exporting::writePrintPdf(scene, path, options);
    EXPECT_TRUE(outcome) << outcome.reason().toStdString();
    return path;
}

// The file with every stream decompressed, so operators and dictionaries read as text.
QByteArray inflated(const QString& pdf)
{
    const QString qdf = pdf + QStringLiteral(".qdf");
    // --qdf writes streams uncompressed and --object-streams=disable keeps objects out of
    // compressed object streams, so dictionaries read as text too; the result goes to a sibling
    // .qdf file.
    const Ran ran = run(tool("qpdf"), {QStringLiteral("--qdf"),
                                       QStringLiteral("--object-streams=disable"), pdf, qdf});
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    return readTestFile(qdf);
}

bool has(const QByteArray& text, const QString& pattern)
{
    // MultilineOption makes ^ and $ match at each line, which the operator patterns rely on;
    // fromLatin1 maps each byte to one character, so binary stream data cannot break decoding.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption)
        .match(QString::fromLatin1(text))
        .hasMatch();
}

Ran ghostscript(const QStringList& arguments)
{
    // -dNOPAUSE and -dBATCH run without prompting and exit at the end; -dSAFER restricts file
    // access while the PDF is interpreted.
    return run(tool("gs"), QStringList{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"),
                                       QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER")} +
                               arguments);
}

// The share of the page each ink covers, as Ghostscript's inkcov device counts it.
std::array<double, 4> inkCoverage(const QString& pdf)
{
    const Ran ran = ghostscript(
        {QStringLiteral("-sDEVICE=inkcov"), QStringLiteral("-o"), QStringLiteral("-"), pdf});
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    // Splits the output on whitespace and reads the first four fields as cyan, magenta, yellow and
    // black; any field not present stays 0.
    const QStringList fields =
        QString::fromLatin1(ran.output)
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    std::array<double, 4> inks{};
    EXPECT_GE(fields.size(), 5) << ran.output.toStdString();
    for (int i = 0; i < 4 && i < fields.size(); ++i)
        inks[i] = fields[i].toDouble();
    return inks;
}

// The page drawn by Ghostscript, its CMYK read through the file's output intent; `box` is
// UseTrimBox or UseBleedBox.
QImage drawnBack(const QString& pdf, int dpi, const char* box)
{
    const QString png = pdf + QStringLiteral(".png");
    // -dUsePDFX3Profile makes Ghostscript use the file's output intent profile for the CMYK. The
    // alpha-bits options antialias text and graphics.
    const Ran ran =
        ghostscript({QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r%1").arg(dpi),
                     QStringLiteral("-d") + QLatin1String(box), QStringLiteral("-dUsePDFX3Profile"),
                     QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-dGraphicsAlphaBits=4"),
                     QStringLiteral("-sOutputFile=") + png, pdf});
    EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString();
    return QImage(png);
}

// The file read back by the PDF library, which otherwise logs what it parses.
std::unique_ptr<PoDoFo::PdfMemDocument> loaded(const QString& path)
{
    // Both are switched off before loading, so the parse does not fill the test output.
    PoDoFo::PdfError::EnableDebug(false);
    PoDoFo::PdfError::EnableLogging(false);
    auto document = std::make_unique<PoDoFo::PdfMemDocument>();
    document->Load(path.toUtf8().constData());
    return document;
}

// Integers are converted as well as reals, so a box like [0 0 612 792] reads too. Missing entries
// stay 0. The rectangle is built from two corners in PDF coordinates, so left/top hold the first
// pair and right/bottom the second, as expectNear compares them.
std::optional<QRectF> pageBox(const PoDoFo::PdfObject* page, const char* key)
{
    const PoDoFo::PdfDictionary& dictionary = page->GetDictionary();
    if (!dictionary.HasKey(key))
        return std::nullopt;
    const PoDoFo::PdfArray& array = dictionary.GetKey(key)->GetArray();
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4 && i < array.size(); ++i)
        v[i] = array[i].IsReal() ? array[i].GetReal() : double(array[i].GetNumber());
    return QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
}

void expectNear(const std::optional<QRectF>& box, const QRectF& expected, const char* name)
{
    ASSERT_TRUE(box) << name << " is missing";
    // 0.01 pt leaves room for rounding in the written numbers.
    constexpr double kSlack = 0.01;
    EXPECT_NEAR(box->left(), expected.left(), kSlack) << name;
    EXPECT_NEAR(box->top(), expected.top(), kSlack) << name;
    EXPECT_NEAR(box->right(), expected.right(), kSlack) << name;
    EXPECT_NEAR(box->bottom(), expected.bottom(), kSlack) << name;
}

QString textOf(const PoDoFo::PdfDictionary& dictionary, const char* key)
{
    // An absent key or one that is not a string gives an empty text.
    if (!dictionary.HasKey(key) || !dictionary.GetKey(key)->IsString())
        return {};
    return QString::fromStdString(dictionary.GetKey(key)->GetString().GetStringUtf8());
}

QByteArray streamOf(const PoDoFo::PdfObject* object)
{
    char* buffer = nullptr;
    PoDoFo::pdf_long length = 0;
    // GetFilteredCopy returns the stream decoded through its filters in a buffer the library
    // allocates, which podofo_free releases once it is copied into the QByteArray.
    object->GetStream()->GetFilteredCopy(&buffer, &length);
    QByteArray bytes(buffer, qsizetype(length));
    PoDoFo::podofo_free(buffer);
    return bytes;
}

Item textItem(QColor colour, int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    QPainterPath text;
    // The baseline is at 20 + pixelSize, so the glyphs sit below y = 20.
    text.addText(QPointF(10, 20 + pixelSize), font, QStringLiteral("Logo"));
    return filled(text, solid(colour));
}

} // namespace

// Worked case "default": a 3 mm bleed is 8.504 pt and the margin is 29.504 pt. The 160 x 120
// pixels at 96 an inch are 120 x 90 pt, so the trim starts at 29.504 and the MediaBox is 179.008 x
// 149.008. In "bare", 600 x 300 at 300 is 144 x 72 pt, and all three boxes are equal.
TEST(PrintPdf, PageBoxesAreTheTrimTheBleedAndRoomForTheMarks)
{
    struct Case {
        const char* name;
        double bleedMm;
        exporting::CropMarks marks;
        QSizeF pixels;
        double resolution;
    };
    const Case cases[] = {
        {"default", 3, exporting::CropMarks::On, {160, 120}, 96},
        {"noBleed", 0, exporting::CropMarks::On, {160, 120}, 96},
        {"noMarks", 5, exporting::CropMarks::Off, {600, 300}, 300},
        {"bare", 0, exporting::CropMarks::Off, {600, 300}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = kScenes[0].make();
        scene.pixels = c.pixels;
        scene.resolution = c.resolution;
        exporting::PrintPdfOptions options;
        options.bleedMm = c.bleedMm;
        options.cropMarks = c.marks;
        const QString path = written(scene, QLatin1String(c.name), options);

        const auto document = loaded(path);
        ASSERT_EQ(document->GetPageCount(), 1);
        const PoDoFo::PdfObject* page = document->GetPage(0)->GetObject();
        const double bleed = c.bleedMm * kPointsPerMm;
        const double margin = bleed + (c.marks == exporting::CropMarks::On ? kMarkRoom : 0);
        const QRectF trim(QPointF(margin, margin), c.pixels * (72 / c.resolution));
        expectNear(pageBox(page, "TrimBox"), trim, "TrimBox");
        expectNear(pageBox(page, "BleedBox"), trim.adjusted(-bleed, -bleed, bleed, bleed),
                   "BleedBox");
        expectNear(pageBox(page, "MediaBox"), trim.adjusted(-margin, -margin, margin, margin),
                   "MediaBox");
    }
}

TEST(PrintPdf, TheFileIsAPdfX4ThatCarriesItsPressProfile)
{
    const Scene scene = kScenes[0].make();
    exporting::PrintPdfOptions options;
    options.title = QStringLiteral("Café & Co");
    const QString path = written(scene, QStringLiteral("pdfx"), options);
    // PDF/X-4 is written as a PDF 1.6 file, and qpdf --check must find no structural error.
    EXPECT_TRUE(readTestFile(path).startsWith("%PDF-1.6"));
    const Ran checked = run(tool("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString();

    // The dates as written: the PDF library stamps its own modification date on what it loads.
    const QRegularExpression date(
        QStringLiteral("/(CreationDate|ModDate)\\s*\\((D:\\d{14}[-+Z][^)]*)\\)"));
    QStringList dates;
    for (auto match = date.globalMatch(QString::fromLatin1(readTestFile(path))); match.hasNext();)
        dates.append(match.next().captured(2));
    ASSERT_EQ(dates.size(), 2);
    EXPECT_EQ(dates[0], dates[1]);

    const auto document = loaded(path);
    const PoDoFo::PdfDictionary& info = document->GetInfo()->GetObject()->GetDictionary();
    EXPECT_EQ(textOf(info, "GTS_PDFXVersion"), QStringLiteral("PDF/X-4"));
    EXPECT_EQ(textOf(info, "Title"), options.title);
    ASSERT_TRUE(info.HasKey("Trapped") && info.GetKey("Trapped")->IsName());
    // The Trapped entry must be the name False, not a string.
    EXPECT_EQ(info.GetKey("Trapped")->GetName().GetName(), "False");

    PoDoFo::PdfVecObjects& objects = document->GetObjects();
    const PoDoFo::PdfDictionary& catalog = document->GetCatalog()->GetDictionary();
    ASSERT_TRUE(catalog.HasKey("Metadata"));
    const QByteArray xmp = streamOf(objects.GetObject(catalog.GetKey("Metadata")->GetReference()));
    EXPECT_TRUE(xmp.contains("<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>"));
    // The title must be escaped for XML: the ampersand turns into &amp; while the accented letter
    // is kept.
    EXPECT_TRUE(xmp.contains("Café &amp; Co")) << xmp.toStdString();

    ASSERT_TRUE(catalog.HasKey("OutputIntents"));
    const PoDoFo::PdfArray& intents = catalog.GetKey("OutputIntents")->GetArray();
    ASSERT_EQ(intents.size(), 1u);
    const PoDoFo::PdfDictionary& intent = intents[0].GetDictionary();
    EXPECT_EQ(intent.GetKey("S")->GetName().GetName(), "GTS_PDFX");
    EXPECT_EQ(textOf(intent, "OutputConditionIdentifier"), QStringLiteral("FOGRA39"));
    const PoDoFo::PdfObject* profile =
        objects.GetObject(intent.GetKey("DestOutputProfile")->GetReference());
    // N of 4 makes the embedded profile a four-component, CMYK one, and its stream must match the
    // profile file byte for byte.
    EXPECT_EQ(profile->GetDictionary().GetKey("N")->GetNumber(), 4);
    EXPECT_EQ(streamOf(profile), readTestFile(QStringLiteral(EMBLEMIST_PRESS_PROFILE)));

    // Another profile is embedded as a condition of its own.
    options.profilePath = QStringLiteral(EMBLEMIST_PRESS_PROFILE);
    const QString custom = written(scene, QStringLiteral("custom"), options);
    const auto other = loaded(custom);
    const PoDoFo::PdfDictionary& otherIntent =
        other->GetCatalog()->GetDictionary().GetKey("OutputIntents")->GetArray()[0].GetDictionary();
    EXPECT_EQ(textOf(otherIntent, "OutputConditionIdentifier"), QStringLiteral("Custom"));
    EXPECT_EQ(textOf(otherIntent, "Info"), QStringLiteral("Coated FOGRA39 (Emblemist)"));
}

TEST(PrintPdf, NoColourIsRgbAndNoPictureIsSmoothed)
{
    if (tool("qpdf").isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        const QByteArray pdf = inflated(written(c.make(), QLatin1String(c.name)));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_FALSE(pdf.contains("/DeviceRGB"));
        // rg and RG alone at the end of a line are the RGB fill and stroke operators; /Interpolate
        // true would ask viewers to smooth a picture. The last check makes sure something is
        // painted at all, with CMYK k or K, a shading sh, or an XObject Do.
        EXPECT_FALSE(has(pdf, QStringLiteral("(^|\\s)(rg|RG)$")));
        // An ICC colour space of three components is an RGB one.
        EXPECT_FALSE(has(pdf, QStringLiteral("/N 3\\b")));
        EXPECT_FALSE(has(pdf, QStringLiteral("/Interpolate true")));
        EXPECT_TRUE(has(pdf, QStringLiteral("(^|\\s)(k|K|sh|Do)$")));
    }
}

TEST(PrintPdf, PureBlackIsBlackInkAloneForFineWorkAndRichBlackForAreas)
{
    if (tool("qpdf").isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    struct Case {
        const char* name;
        Item item;
        // The fill or stroke colour operator in the content.
        const char* colour;
    };
    const Case cases[] = {
        // 12 pixels at 96 an inch: 9 pt type.
        {"smallText", textItem(Qt::black, 12), "^0 0 0 1 k$"},
        {"thinStroke", stroked(polygon({80, 60}, 40, 0, 5), Qt::black, 2), "^0 0 0 1 K$"},
        {"largeArea", filled(rectangle({10, 10, 140, 100}), solid(Qt::black)), "^0.6 0.4 0.4 1 k$"},
        // 100 pixels: 75 pt type, an area of black.
        {"largeText", textItem(Qt::black, 100), "^0.6 0.4 0.4 1 k$"},
        // Only pure black is set apart; a near black is converted like any colour.
        {"nearBlackText", textItem(QColor(1, 1, 1), 12), "^0.\\d+ 0.\\d+ 0.\\d+ 0.\\d+ k$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Crop marks are off, so the only colour operators in the content are the item's.
        Scene scene = canvas();
        scene.items.push_back(c.item);
        exporting::PrintPdfOptions options;
        options.cropMarks = exporting::CropMarks::Off;
        const QByteArray pdf = inflated(written(scene, QLatin1String(c.name), options));
        // Small type and a 2-pixel stroke must come out as black ink only, while a large area or
        // large type gets the four-ink black; a colour of (1, 1, 1) must give four fractional
        // inks.
        EXPECT_TRUE(has(pdf, QLatin1String(c.colour)));
    }
}

TEST(PressCmyk, ConvertsColoursAndPicturesThroughTheProfile)
{
    Result<std::unique_ptr<exporting::pdf::PressCmyk>> press =
        exporting::pdf::PressCmyk::open(QStringLiteral(EMBLEMIST_PRESS_PROFILE));
    ASSERT_TRUE(press) << press.reason().toStdString();
    // open returns a Result that converts to false with a reason when the profile cannot be used.
    EXPECT_EQ((*press)->components(), 4);
    // Ranges any coated-paper press profile meets: paper white has no ink, a red is magenta
    // and yellow, a blue cyan and magenta, a mid grey all four inks.
    struct Case {
        QColor colour;
        std::array<double, 4> low;
        std::array<double, 4> high;
    };
    const Case cases[] = {
        {QColor(255, 255, 255), {0, 0, 0, 0}, {0.01, 0.01, 0.01, 0.01}},
        {QColor(255, 0, 0), {0, 0.8, 0.8, 0}, {0.1, 1, 1, 0.1}},
        {QColor(0, 0, 255), {0.8, 0.6, 0, 0}, {1, 1, 0.1, 0.2}},
        {QColor(0, 160, 0), {0.6, 0, 0.8, 0}, {1, 0.2, 1, 0.3}},
        {QColor(128, 128, 128), {0.1, 0.08, 0.08, 0.05}, {0.6, 0.6, 0.6, 0.6}},
    };
    QImage picture(int(std::size(cases)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.colour.name().toStdString());
        const std::vector<double> cmyk =
            (*press)->convert(c.colour, exporting::pdf::ColourUse::Area);
        ASSERT_EQ(cmyk.size(), 4u);
        for (int ink = 0; ink < 4; ++ink) {
            EXPECT_GE(cmyk[ink], c.low[ink]) << "ink " << ink;
            EXPECT_LE(cmyk[ink], c.high[ink]) << "ink " << ink;
        }
        // A picture's pixel comes out as the same colour would, whatever its alpha.
        QColor pixel = c.colour;
        // The alphas run 0, 60, 120, 180, 240, so both fully transparent and nearly opaque pixels
        // must convert like the opaque colour.
        pixel.setAlpha(i * 60);
        picture.setPixelColor(i, 0, pixel);
    }
    const QByteArray samples = (*press)->convert(picture);
    // Picture samples are one byte per ink, four per pixel, and must come within 3 levels of the
    // Area conversion scaled to 255.
    ASSERT_EQ(samples.size(), picture.width() * 4);
    for (int i = 0; i < picture.width(); ++i) {
        const std::vector<double> cmyk =
            (*press)->convert(cases[i].colour, exporting::pdf::ColourUse::Area);
        for (int ink = 0; ink < 4; ++ink)
            EXPECT_NEAR(quint8(samples[i * 4 + ink]), cmyk[ink] * 255, 3) << i << " ink " << ink;
    }
}

TEST(PrintPdf, GhostscriptDrawsEachSceneInInkLikeTheScene)
{
    if (tool("gs").isEmpty())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        const Scene scene = c.make();
        const QString pdf = written(scene, QLatin1String(c.name));
        const std::array<double, 4> inks = inkCoverage(pdf);
        // More than 1 % total ink means the page was not left blank.
        EXPECT_GT(inks[0] + inks[1] + inks[2] + inks[3], 0.01);
        // The trim box drawn at 192 an inch is compared with the scene painted at twice its size;
        // these agree for scenes at 96 pixels an inch.
        expectLooksAlike(drawnBack(pdf, 192, "UseTrimBox"), ScenePainter::paint(scene, 2), c.name,
                         kPressTolerance, QStringLiteral("print-pdf-failures"));
    }
}

TEST(PrintPdf, CropMarksAreInRegistrationColour)
{
    if (tool("gs").isEmpty())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    const Scene empty = canvas();
    const std::array<double, 4> marked = inkCoverage(written(empty, QStringLiteral("marks")));
    for (double ink : marked) {
        // Every mark must use all four inks, in equal amounts.
        EXPECT_GT(ink, 0);
        EXPECT_DOUBLE_EQ(ink, marked[0]);
    }
    exporting::PrintPdfOptions options;
    options.cropMarks = exporting::CropMarks::Off;
    const std::array<double, 4> bare =
        inkCoverage(written(empty, QStringLiteral("noMarks"), options));
    // Without marks an empty canvas must use no ink at all, so the ink counted above comes only
    // from the marks.
    for (double ink : bare)
        EXPECT_EQ(ink, 0);
}

TEST(PrintPdf, TheBackgroundRunsOnIntoTheBleed)
{
    if (tool("gs").isEmpty())
        GTEST_SKIP() << "gs (ghostscript) is not installed";
    Item picture;
    picture.kind = Item::Kind::Picture;
    picture.image = checkerPicture(160, 120, 40);
    picture.imageRect = {0, 0, 160, 120};
    // The same checker is used once as a picture item and once as a picture filling a rectangle,
    // so both ways of drawing a picture are covered.
    Item pictureFill = filled(rectangle({0, 0, 160, 120}), Paint());
    pictureFill.image = checkerPicture(160, 120, 40);
    pictureFill.imageRect = {0, 0, 160, 120};
    struct Case {
        const char* name;
        Item background;
    };
    const Case cases[] = {
        {"solidBackground", filled(rectangle({0, 0, 160, 120}), solid(QColor(30, 120, 200)))},
        {"gradientBackground",
         filled(rectangle({0, 0, 160, 120}),
                linear({0, 0}, {160, 0}, {{0, QColor(200, 40, 40)}, {1, QColor(40, 40, 200)}}))},
        {"pictureBackground", picture},
        {"pictureFillBackground", pictureFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = canvas();
        scene.background = c.background;
        exporting::PrintPdfOptions options;
        options.bleedMm = 5;
        // At 72 an inch a pixel is a point: the bleed is 14 pixels wide around the trim.
        const QImage page =
            drawnBack(written(scene, QLatin1String(c.name), options), 72, "UseBleedBox");
        // The 160 x 120 canvas is 120 x 90 pt, and a 5 mm bleed adds 14.17 pt on each side, about
        // 148.3 x 118.3 pt, which rounds down to 148 x 118 pixels.
        ASSERT_EQ(page.size(), QSize(148, 118));
        for (const QPoint corner : {QPoint(1, 1), QPoint(146, 1), QPoint(1, 116), QPoint(146, 116),
                                    QPoint(74, 2), QPoint(2, 59)}) {
            const QColor colour = page.pixelColor(corner);
            EXPECT_LT(std::min({colour.red(), colour.green(), colour.blue()}), 230)
                << corner.x() << "," << corner.y();
        }
    }
}

TEST(PrintPdf, WhatCannotBeUsedIsRefused)
{
    const QString folder = outFolder() + QStringLiteral("refused/");
    QDir().mkpath(folder);
    // Profiles made by LittleCMS: a screen's sRGB, and an sRGB that claims to be a printer's.
    const auto saved = [&](cmsHPROFILE profile, const char* name) {
        // The first call, with no buffer, only reports the size; the second fills a buffer of that
        // size. The profile is closed once saved.
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        QByteArray bytes(qsizetype(size), '\0');
        cmsSaveProfileToMem(profile, bytes.data(), &size);
        cmsCloseProfile(profile);
        const QString path = folder + QLatin1String(name);
        writeTestFile(path, bytes);
        return path;
    };
    const QString screen = saved(cmsCreate_sRGBProfile(), "screen.icc");
    cmsHPROFILE rgbPrinter = cmsCreate_sRGBProfile();
    cmsSetDeviceClass(rgbPrinter, cmsSigOutputClass);
    const QString rgbOutput = saved(rgbPrinter, "rgb-printer.icc");
    const QString garbage = folder + QStringLiteral("garbage.icc");
    writeTestFile(garbage, QByteArray(2000, 'x'));

    struct Case {
        const char* name;
        QString profile;
        double bleedMm;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", folder + QStringLiteral("absent.icc"), 3, "cannot be read"},
        {"garbage", garbage, 3, "is not an ICC profile"},
        {"screen", screen, 3, "not a printer's (output) profile"},
        {"rgbPrinter", rgbOutput, 3, "not in CMYK"},
        {"negativeBleed", {}, -1, "bleed"},
        {"hugeBleed", {}, 26, "bleed"},
        {"noBleed", {}, std::numeric_limits<double>::quiet_NaN(), "bleed"},
    };
    // The bleed cases leave the profile path empty and use the default profile, which must exist
    // so that only the bleed can cause the refusal.
    shippedProfile();
    const QString target = folder + QStringLiteral("refused.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exporting::PrintPdfOptions options;
        options.profilePath = c.profile;
        options.bleedMm = c.bleedMm;
        const Outcome outcome = exporting::writePrintPdf(kScenes[0].make(), target, options);
        EXPECT_FALSE(outcome);
        EXPECT_TRUE(outcome.reason().contains(QLatin1String(c.reason)))
            << outcome.reason().toStdString();
        // A refused export must not leave even a partial target file behind.
        EXPECT_FALSE(QFile::exists(target));
    }
}
