/*
 * Tests SVG and vector PDF export against the engine's own pixel render. Each kCases builder adds
 * one kind of content to a Document from canvas(). The two comparison tests export it, render it
 * with makeExportPicture and draw the file back with rsvg-convert or pdftoppm; compare then
 * measures the difference, and a test skips when its tool is missing. Shape and picture files are
 * written once into the svg test folder and reused. Further tests check element titles and ids,
 * the canvas unit on the svg element, and that a write failing on a full disk leaves the earlier
 * file whole.
 */
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "export/Export.h"
#include "gfx/Bitmap.h"
#include "render/RenderScale.h"
#include "render/ShapeFile.h"
#include "support/FullDisk.h"
#include "support/TestEngine.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <functional>

using namespace exporting;

namespace {

QString folder()
{
    // The folder is created on every call, so callers need no set-up order.
    const QString path = testRoot() + QStringLiteral("/svg/");
    QDir().mkpath(path);
    return path;
}

// A star of five points and a disc of curves beside it, 120 x 100 before scaling.
QString shapeFile()
{
    const QString path = folder() + QStringLiteral("star.shp");
    // An earlier call's file is reused.
    if (QFile::exists(path))
        return path;
    QPainterPath outline;
    for (int i = 0; i < 10; ++i) {
        // Ten points, starting straight up and alternating radius 50 and 20 around (50, 50), form
        // the star.
        const double angle = -M_PI / 2 + i * M_PI / 5, radius = i % 2 ? 20 : 50;
        const QPointF p(50 + radius * std::cos(angle), 50 + radius * std::sin(angle));
        i ? outline.lineTo(p) : outline.moveTo(p);
    }
    outline.closeSubpath();
    // The disc spans x 90 to 120, so with the star the shape covers 120 x 100.
    outline.addEllipse(QRectF(90, 35, 30, 30));
    EXPECT_TRUE(writeShapeFile(path, gfx::Path::fromPainterPath(outline, gfx::FillMode::Winding)));
    return path;
}

QString pictureFile()
{
    const QString path = folder() + QStringLiteral("soft.png");
    if (QFile::exists(path))
        return path;
    // Soft, as photographs and textures are: a pattern of one-pixel squares would measure how
    // two resamplers differ, not the export.
    QImage picture = gfx::createBitmap(24, 24);
    // Channels vary smoothly: pixel (6, 0) has red 128 + 100 * sin(pi/2) = 228, green 228 and blue
    // 90 + 36 = 126.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            picture.setPixel(x, y,
                             qRgb(128 + int(100 * std::sin(x * M_PI / 12)),
                                  128 + int(100 * std::cos(y * M_PI / 12)), 90 + 6 * x));
    EXPECT_TRUE(picture.save(path));
    return path;
}

std::unique_ptr<VectorObject> shape(float x, float y, float height)
{
    // The shape's text holds the shape file's path, and warp parameter 1 takes the height; the
    // object gets a solid fill and an outline 3 wide.
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(TextMode::Simple);
    object->data().warp.setP(1, height);
    EXPECT_TRUE(object->data().text.setText(shapeFile()));
    object->properties().centreX = x;
    object->properties().centreY = y;
    FillSettings& fill = object->properties().fill;
    fill.type = std::int32_t(FillType::Solid);
    fill.colour1 = 0xFF2E7D32u;
    object->data().outlineOn = 1;
    object->data().outlineColour = 0xFF1A237Eu;
    object->data().outlineWidth = 3;
    return object;
}

std::unique_ptr<VectorObject> text(const QString& words, TextMode mode,
                                   std::initializer_list<float> warp)
{
    auto object = std::make_unique<VectorObject>();
    EXPECT_TRUE(object->setText(words));
    object->data().textMode = std::int32_t(mode);
    // Warp values go to parameters 0, 1, 2 and on, in order; what they mean depends on the mode.
    int i = 0;
    for (const float p : warp)
        object->data().warp.setP(i++, p);
    object->properties().centreX = 110;
    object->properties().centreY = 80;
    FillSettings& fill = object->properties().fill;
    fill.type = std::int32_t(FillType::Linear);
    fill.colour1 = 0xFF6A1B9Au;
    fill.colour2 = 0xFFEC407Au;
    // Every text gets a two-colour linear fill at 90 degrees with one cycle, centred at (110, 80).
    fill.angle = 90;
    fill.cycles = 1;
    return object;
}

void addFilter(LogoObject& object, FilterType type, float value)
{
    FilterItem* record = object.changeFilters().findOrAdd(type);
    ASSERT_TRUE(record);
    // The float's bytes are copied raw to the start of the record's parameters.
    std::memcpy(record->parameters(), &value, sizeof value);
}

struct Case {
    const char* name;
    // The Picture fill, blur, image object and 3D text cases set this flag.
    bool pixels; // whether the SVG must embed a picture
    std::function<void(Document&)> build;
};

Document canvas(int width = 220, int height = 160)
{
    Document document;
    document.canvas.settings.width = width;
    document.canvas.settings.height = height;
    document.canvas.settings.background = 0xFFFFF8E1u;
    document.canvas.settings.setup.background = std::int32_t(CanvasBackground::Colour);
    return document;
}

// Every kind of content the description draws as vectors, and each that must stay pixels.
const Case kCases[] = {
    {"solid fill and outline", false, [](Document& d) { d.objects.append(shape(110, 80, 120)); }},
    {"linear gradient, gamma, two cycles", false,
     [](Document& d) {
         auto s = shape(110, 80, 130);
         FillSettings& f = s->properties().fill;
         f.type = std::int32_t(FillType::Linear);
         f.colour1 = 0xFFFFEB3Bu;
         f.colour2 = 0xFF0D47A1u;
         f.angle = 35;
         f.cycles = 2;
         f.gammaCorrection = 1;
         d.objects.append(std::move(s));
     }},
    {"radial gradient", false,
     [](Document& d) {
         auto s = shape(110, 80, 130);
         s->properties().scaleX = 1.4f; // a wide bitmap: the ramp follows its diagonal
         FillSettings& f = s->properties().fill;
         f.type = std::int32_t(FillType::Radial);
         f.colour1 = 0xFFFFFFFFu;
         f.colour2 = 0xFFC62828u;
         f.cycles = 1.5f;
         d.objects.append(std::move(s));
     }},
    {"tiled picture fill", true,
     [](Document& d) {
         auto s = shape(110, 80, 130);
         FillSettings& f = s->properties().fill;
         f.type = std::int32_t(FillType::Picture);
         EXPECT_TRUE(f.picturePath.setText(pictureFile()));
         f.pictureTiled = 1;
         d.objects.append(std::move(s));
     }},
    {"simple text", false,
     [](Document& d) {
         d.objects.append(text(QStringLiteral("Logo"), TextMode::Simple, {0, 70}));
     }},
    {"circular text", false,
     [](Document& d) {
         d.objects.append(text(QStringLiteral("Round"), TextMode::Circular, {60, 24}));
     }},
    {"wavy text with an outline", false,
     [](Document& d) {
         auto t = text(QStringLiteral("Wave"), TextMode::Wavy, {0, 60, 1, 0, 0.3f});
         t->data().outlineOn = 1;
         t->data().outlineColour = 0xFF311B92u;
         t->data().outlineWidth = 1.5f;
         d.objects.append(std::move(t));
     }},
    {"rotated and flipped", false,
     [](Document& d) {
         auto s = shape(100, 85, 110);
         s->properties().rotation = 33;
         s->properties().flipHorizontal = 1;
         s->properties().fill.type = std::int32_t(FillType::Linear);
         s->properties().fill.colour2 = 0xFFFFA000u;
         s->properties().fill.cycles = 1;
         auto t = text(QStringLiteral("Up"), TextMode::Simple, {0, 50});
         t->properties().flipVertical = 1;
         t->properties().rotation = -20;
         d.objects.append(std::move(s));
         d.objects.append(std::move(t));
     }},
    {"colour adjustments and opacity", false,
     [](Document& d) {
         auto s = shape(110, 80, 130);
         ColourAdjust& c = s->properties().colour;
         c.brightness = 0.15f;
         c.contrast = 1.3f;
         c.saturation = 0.6f;
         c.hue = 70;
         c.tint = 0xA0FFE0C0u; // its alpha is the opacity
         s->properties().fill.type = std::int32_t(FillType::Radial);
         s->properties().fill.colour2 = 0xFFFFCC80u;
         s->properties().fill.cycles = 1;
         d.objects.append(std::move(s));
     }},
    {"transparent canvas and colours", false,
     [](Document& d) {
         // A background with zero alpha, plus fill and outline colours with partial alpha.
         d.canvas.settings.background = 0x00FFFFFFu;
         d.canvas.settings.setup.background = std::int32_t(CanvasBackground::Transparent);
         auto s = shape(110, 80, 130);
         s->properties().fill.colour1 = 0x802E7D32u;
         s->data().outlineColour = 0xC01A237Eu;
         d.objects.append(std::move(s));
     }},
    {"group, scaled, rotated and adjusted", false,
     [](Document& d) {
         auto group = std::make_unique<GroupObject>();
         group->children().append(shape(60, 60, 80));
         auto t = text(QStringLiteral("Co"), TextMode::Simple, {0, 40});
         t->properties().centreX = 140;
         t->properties().centreY = 70;
         group->children().append(std::move(t));
         // The group's scale, turn and hue act on both children.
         ObjectProperties& p = group->properties();
         p.centreX = 110;
         p.centreY = 80;
         p.scaleX = 1.2f;
         p.scaleY = 0.9f;
         p.rotation = 12;
         p.colour.hue = 120;
         d.objects.append(std::move(group));
     }},
    {"soft shadow", false,
     [](Document& d) {
         auto s = shape(100, 75, 110);
         ShadowSettings& shadow = s->properties().shadow;
         shadow.on = 1;
         shadow.colour = 0x90000000u;
         shadow.offsetX = 8;
         shadow.offsetY = 6;
         shadow.blurRadius = 5;
         d.objects.append(std::move(s));
     }},
    {"blur filter", true,
     [](Document& d) {
         auto s = shape(110, 80, 120);
         addFilter(*s, FilterType::Blur, 3.0f);
         s->properties().rotation = 20;
         d.objects.append(std::move(s));
     }},
    {"picture with a shadow", true,
     [](Document& d) {
         auto image = std::make_unique<ImageObject>();
         EXPECT_TRUE(image->data().path.setText(pictureFile()));
         ObjectProperties& p = image->properties();
         p.centreX = 110;
         p.centreY = 80;
         // The 24-pixel picture, scaled by 8, spans 192 pixels before it is turned.
         p.scaleX = p.scaleY = 8;
         p.rotation = 15;
         p.shadow.on = 1;
         p.shadow.colour = 0x80000000u;
         p.shadow.offsetX = 6;
         p.shadow.offsetY = 6;
         p.shadow.blurRadius = 4;
         d.objects.append(std::move(image));
     }},
    {"3D text", true,
     [](Document& d) {
         auto t = text(QStringLiteral("3D"), TextMode::Simple, {0, 80});
         // Settings are reset first, so only enabled and turn differ from the defaults.
         resetObject3DSettings(t->settings3D());
         t->settings3D().enabled = 1;
         t->settings3D().turn = 25;
         d.objects.append(std::move(t));
     }},
};

QString rsvg()
{
    return QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
}

// The SVG as librsvg draws it at the canvas's size, on white.
QImage drawnByLibrsvg(const QString& svg, QSize size)
{
    // The PNG is written beside the SVG; a failure or a timeout gives a null image, which then
    // fails the size check.
    const QString png = svg + QStringLiteral(".png");
    QProcess process;
    process.start(rsvg(),
                  {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
                   QString::number(size.height()), QStringLiteral("-b"), QStringLiteral("white"),
                   QStringLiteral("-o"), png, svg});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

struct Difference {
    double farShare = 0; // of pixels with a channel more than 48 levels off
    double mean = 0;     // levels per channel
    QImage picture;      // the differences, for a look when they are too large
};

Difference compare(const QImage& a, const QImage& b)
{
    // The pictures must have the same size, which callers assert first. Channels 10, 60 and 0 off
    // add 70 to total and make the pixel count as far.
    Difference d;
    d.picture = gfx::createBitmap(a.size());
    qint64 far = 0, total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int deltas[3] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                   std::abs(qBlue(p) - qBlue(q))};
            total += deltas[0] + deltas[1] + deltas[2];
            far += std::max({deltas[0], deltas[1], deltas[2]}) > 48;
            d.picture.setPixel(x, y, qRgb(deltas[0], deltas[1], deltas[2]));
        }
    const double pixels = double(a.width()) * a.height();
    d.farShare = far / pixels;
    d.mean = total / (3 * pixels);
    return d;
}

QString poppler()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
}

// The PDF's page as poppler draws it at that size, on white.
QImage drawnByPoppler(const QString& pdf, QSize size)
{
    QProcess process;
    // pdftoppm takes an output prefix; with -singlefile it appends only .png, so passing the PDF
    // path as the prefix gives pdf + ".png".
    process.start(poppler(),
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                   QStringLiteral("-scale-to-x"), QString::number(size.width()),
                   QStringLiteral("-scale-to-y"), QString::number(size.height()), pdf, pdf});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}

ExportResult exportSvg(Document& document, const QString& path, int percent = 100,
                       ExportFormat format = ExportFormat::Svg)
{
    // Any format can be requested; the PDF test passes VectorPdf.
    ExportRequest request;
    request.format = format;
    request.sizePercent = percent;
    request.targetPath = path;
    return exportDocument(testPipeline(), document, request);
}

QByteArray fileBytes(const QString& path)
{
    // Empty when the file cannot be opened, so a missing file never matches expected contents.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// librsvg draws the file as the engine draws the logo, composited on white: fewer than 2 % of
// the pixels more than 48 levels off in a channel (anti-aliased edges, the pixel render's
// resampling of its bitmaps), and a mean difference under 6 levels. Only what is made of pixels
// is embedded as a picture.
TEST(SvgExport, LibrsvgDrawsEveryKindOfContentAsTheEngineDoes)
{
    if (rsvg().isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drawn twice the size the cases give, so that edges, where two renderers' anti-aliasing
        // differs, are no larger a share of the picture than in a real logo.
        Document document = canvas(440, 320);
        c.build(document);
        for (const auto& object : document.objects)
            scaleForRender(*object, 2.0);
        const QString svg =
            folder() + QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".svg");
        const ExportResult exported = exportSvg(document, svg);
        ASSERT_TRUE(exported) << exported.outcome.reason().toStdString();
        // Besides overall success, the list of failures must be empty.
        ASSERT_TRUE(exported.failures.empty()) << exported.failures[0].reason.toStdString();
        const Result<ExportPicture> engine = makeExportPicture(testPipeline(), document, true, 100);
        ASSERT_TRUE(engine);
        const QImage drawn = drawnByLibrsvg(svg, engine->picture.size());
        ASSERT_EQ(drawn.size(), engine->picture.size());
        const Difference d = compare(engine->picture, drawn);
        EXPECT_LT(d.farShare, 0.02);
        EXPECT_LT(d.mean, 6.0);
        // Only on failure are the engine picture and the difference saved beside the SVG.
        if (d.farShare >= 0.02 || d.mean >= 6.0) {
            engine->picture.save(svg + QStringLiteral(".engine.png"));
            d.picture.save(svg + QStringLiteral(".difference.png"));
        }
        // An <image> element must appear exactly when the case is marked as pixel work.
        EXPECT_EQ(fileBytes(svg).contains("<image"), c.pixels);
    }
}

// The same vectors on a PDF page: poppler draws them as the engine does, within the same
// bounds. Shadows have no blur in PDF and come as pictures, like the other pixel work.
TEST(SvgExport, PopplerDrawsTheVectorPdfAsTheEngineDoes)
{
    if (poppler().isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Document document = canvas(440, 320);
        c.build(document);
        bool shadows = false;
        for (const auto& object : document.objects) {
            scaleForRender(*object, 2.0);
            // Any object with its shadow on means the PDF embeds a picture even if the SVG would
            // not.
            shadows = shadows || object->properties().shadow.on;
        }
        const QString pdf =
            folder() + QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".pdf");
        const ExportResult exported = exportSvg(document, pdf, 100, ExportFormat::VectorPdf);
        ASSERT_TRUE(exported) << exported.outcome.reason().toStdString();
        const Result<ExportPicture> engine = makeExportPicture(testPipeline(), document, true, 100);
        ASSERT_TRUE(engine);
        const QImage drawn = drawnByPoppler(pdf, engine->picture.size());
        ASSERT_EQ(drawn.size(), engine->picture.size());
        const Difference d = compare(engine->picture, drawn);
        EXPECT_LT(d.farShare, 0.02);
        EXPECT_LT(d.mean, 6.0);
        if (d.farShare >= 0.02 || d.mean >= 6.0)
            d.picture.save(pdf + QStringLiteral(".difference.png"));
        EXPECT_EQ(fileBytes(pdf).contains("/Image"), c.pixels || shadows);
    }
}

TEST(SvgExport, ElementsAreNamedAfterTheirObjectsAndTheCanvasKeepsItsUnit)
{
    Document document = canvas();
    CanvasSetup& setup = document.canvas.settings.setup;
    setup.unit = std::int32_t(CanvasUnit::Centimetres);
    setup.resolution = 254; // 100 pixels a centimetre
    setup.width = 2.2;
    setup.height = 1.6;
    // Two equal names, one with XML special characters and one empty, test escaping and the
    // uniqueness of ids.
    for (const char* name : {"Star 1", "Star 1", "1 <&> \"x\"", ""}) {
        auto s = shape(110, 80, 60);
        EXPECT_TRUE(s->properties().name.setText(QString::fromUtf8(name)));
        document.objects.append(std::move(s));
    }
    auto hidden = shape(50, 50, 40);
    EXPECT_TRUE(hidden->properties().name.setText(QStringLiteral("Hidden")));
    // A hidden object must add neither a title nor an id.
    hidden->properties().hidden = 1;
    document.objects.append(std::move(hidden));
    const QString path = folder() + QStringLiteral("names.svg");
    ASSERT_TRUE(exportSvg(document, path));

    QXmlStreamReader xml(fileBytes(path));
    QStringList ids, titles;
    while (!xml.atEnd()) {
        // Only start elements are examined.
        if (!xml.readNext() || xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("svg")) {
            EXPECT_EQ(xml.attributes().value(QLatin1String("width")), QLatin1String("2.2cm"));
            EXPECT_EQ(xml.attributes().value(QLatin1String("height")), QLatin1String("1.6cm"));
            EXPECT_EQ(xml.attributes().value(QLatin1String("viewBox")),
                      QLatin1String("0 0 220 160"));
        }
        // readElementText consumes the title's contents; every other element with an id is
        // collected.
        if (xml.name() == QLatin1String("title"))
            titles << xml.readElementText();
        else if (xml.attributes().hasAttribute(QLatin1String("id")))
            ids << xml.attributes().value(QLatin1String("id")).toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The background comes first, and the empty name adds no title.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Background"), QStringLiteral("Star 1"),
                                   QStringLiteral("Star 1"), QStringLiteral("1 <&> \"x\"")}));
    // Ids turn characters they cannot hold into underscores and gain a leading underscore before a
    // digit, so "1 <&> \"x\"" becomes "_1______x_". A repeated id gets "-2", and the empty name
    // gives no id.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Background"), QStringLiteral("Star_1"),
                                QStringLiteral("Star_1-2"), QStringLiteral("_1______x_")}));
}

TEST(SvgExport, AFailedWriteLeavesTheEarlierFileWhole)
{
    Document document = canvas();
    document.objects.append(shape(110, 80, 120));
    const QString path = folder() + QStringLiteral("earlier.svg");
    const QByteArray earlier(100, 'e');
    writeTestFile(path, earlier);
    ExportResult result;
    {
        // The export runs while the FullDisk guard is in scope and must fail with a reason.
        const FullDisk disk(16);
        result = exportSvg(document, path);
    }
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.outcome.reason().isEmpty());
    // The earlier 100 bytes survive, so the target must not be cut short before the new contents
    // are complete.
    EXPECT_EQ(fileBytes(path), earlier);
}
