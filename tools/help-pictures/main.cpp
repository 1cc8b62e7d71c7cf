// help-pictures: draws the example pictures of the help pages with the render engine, so that
// every picture shows exactly what the program makes of the settings the page describes.
//
//   help-pictures OUTPUT-FOLDER

#include "document/Document.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "gfx/Bitmap.h"
#include "render/AutoEffects.h"
#include "render/EngineContext.h"
#include "render/ExportPicture.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Every picture is a small canvas of this colour, so that shadows and glows read as they do on
// a light logo.
constexpr Argb kCanvasColour = 0xFFF4F6F8u;
// The fill colours the pictures share; each has FF as its leading byte, so each is fully opaque in
// the ARGB layout.
constexpr Argb kBlue = 0xFF1E5FA8u;
constexpr Argb kOrange = 0xFFF08C1Eu;
constexpr Argb kTeal = 0xFF138A7Eu;
constexpr Argb kCrimson = 0xFFB3203Cu;

// The source files the pictures are made from, written once into a temporary folder.
struct Sources {
    // Path of the shape file written from starOutline; every star picture loads it through
    // addShape.
    QString star;
    // Path of the PNG drawn by photoPicture; the adjust, filter, fill-colourise and fill-adjust
    // pictures all load it.
    QString photo;
    // Path of the PNG drawn by tilePicture, used only as the tiled picture fill in fillPicture.
    QString tile;
};

// The shadow and outline settings every object gets when the library creates it: off, but
// ready to be switched on.
void creationDefaults(LogoObject& object)
{
    // Only the shadow values are set here and shadow.on is left untouched; setShadow is what
    // switches a shadow on, and it replaces all four values.
    ShadowSettings& shadow = object.properties().shadow;
    shadow.colour = 0x80000000u;
    shadow.offsetX = 10;
    shadow.offsetY = 10;
    shadow.blurRadius = 5.5f;
    // Only vector objects have an outline width; for an ImageObject the cast yields null and only
    // the shadow values are set.
    if (auto* vector = dynamic_cast<VectorObject*>(&object))
        vector->data().outlineWidth = 2.0f;
}

// Returns a document with no objects, sized in pixels and painted kCanvasColour; the add helpers
// append to it.
Document canvas(int width, int height)
{
    Document document;
    document.canvas.settings.width = width;
    document.canvas.settings.height = height;
    document.canvas.settings.background = kCanvasColour;
    return document;
}

// Builds a bold text object with a one-colour fill and the creation defaults, then moves it into
// document.objects and returns a reference to the heap object now owned there.
VectorObject& addText(Document& document, const QString& words, TextMode mode, QPointF centre,
                      Argb colour)
{
    auto text = std::make_unique<VectorObject>();
    // setText refuses words that do not fit; the tool stops rather than draw a picture that does
    // not match the page.
    if (!text->setText(words))
        qFatal("text does not fit: %s", qPrintable(words));
    text->data().textMode = std::int32_t(mode);
    text->data().font.weight = 700;
    text->properties().centreX = float(centre.x());
    text->properties().centreY = float(centre.y());
    text->properties().fill.colour1 = colour;
    text->properties().fill.colour2 = colour;
    creationDefaults(*text);
    // The reference is taken before the move: std::move empties the unique_ptr, but the object
    // itself stays at the same address.
    VectorObject& added = *text;
    document.objects.append(std::move(text));
    return added;
}

// A simple text of the given height, as the text page's first style creates it.
VectorObject& addSimpleText(Document& document, const QString& words, float height, QPointF centre,
                            Argb colour)
{
    // Warp value 0 is set to -1 and value 1 to the height, the same pair addShape sets for shapes.
    VectorObject& text = addText(document, words, TextMode::Simple, centre, colour);
    text.data().warp.setP(0, -1.0f);
    text.data().warp.setP(1, height);
    return text;
}

// Like addText, but the isShape flag is set and the object's text holds the shape file's path
// instead of words.
VectorObject& addShape(Document& document, const QString& file, float height, QPointF centre,
                       Argb colour)
{
    auto shape = std::make_unique<VectorObject>();
    shape->data().isShape = 1;
    shape->data().textMode = std::int32_t(TextMode::Simple);
    if (!shape->data().text.setText(file))
        qFatal("shape path does not fit: %s", qPrintable(file));
    shape->data().warp.setP(0, -1.0f);
    shape->data().warp.setP(1, height);
    shape->properties().centreX = float(centre.x());
    shape->properties().centreY = float(centre.y());
    shape->properties().fill.colour1 = colour;
    shape->properties().fill.colour2 = colour;
    creationDefaults(*shape);
    VectorObject& added = *shape;
    document.objects.append(std::move(shape));
    return added;
}

// Loads the picture file into a new image object centred on centre; a load failure stops the tool.
ImageObject& addPicture(Document& document, const QString& file, QPointF centre)
{
    auto image = std::make_unique<ImageObject>();
    if (!image->loadPicture(file))
        qFatal("cannot load %s", qPrintable(file));
    image->properties().centreX = float(centre.x());
    image->properties().centreY = float(centre.y());
    creationDefaults(*image);
    ImageObject& added = *image;
    document.objects.append(std::move(image));
    return added;
}

// A null result from findOrAdd stops the tool; the record's parameters are left as findOrAdd
// returns them.
void setFilter(LogoObject& object, std::int32_t type)
{
    if (!object.filters().findOrAdd(type))
        qFatal("no filter record of type %d", type);
}

void setBlur(LogoObject& object, float radius)
{
    FilterItem* blur = object.filters().findOrAdd(FilterType::Blur);
    if (!blur)
        qFatal("no blur record");
    // The float radius is copied byte by byte into the start of the parameter block, which avoids
    // reading the bytes through a cast pointer.
    std::memcpy(blur->parameters(), &radius, sizeof radius);
    blur->parameters()[4] = 1; // soft edge, as the effects page sets it
}

// Turns the shadow on and overwrites every value that creationDefaults set.
void setShadow(LogoObject& object, Argb colour, float dx, float dy, float radius)
{
    ShadowSettings& shadow = object.properties().shadow;
    shadow.on = 1;
    shadow.colour = colour;
    shadow.offsetX = dx;
    shadow.offsetY = dy;
    shadow.blurRadius = radius;
}

// --- the pictures -------------------------------------------------------------------------

// The five text styles of the library's text page, with the warp settings a drop gives them,
// sized for the pictures.
Document textSimple(const Sources&)
{
    // The canvas is 260 by 120 and the text sits at its middle, (130, 60).
    Document d = canvas(260, 120);
    addSimpleText(d, QStringLiteral("Simple text"), 40, {130, 60}, kBlue);
    return d;
}

Document textCircular(const Sources&)
{
    Document d = canvas(260, 150);
    VectorObject& text =
        addText(d, QStringLiteral("CIRCULAR TEXT"), TextMode::Circular, {130, 75}, kBlue);
    text.data().warp.setP(0, 72.0f); // radius
    text.data().warp.setP(1, 22.0f); // band height
    return d;
}

Document textConcave(const Sources&)
{
    Document d = canvas(260, 130);
    VectorObject& text = addText(d, QStringLiteral("CONCAVE"), TextMode::Concave, {130, 65}, kBlue);
    // Values 0 to 2 are floats and value 3 is an integer, each written with the setter for its
    // type.
    text.data().warp.setP(0, -1.0f);
    text.data().warp.setP(1, 34.0f);
    text.data().warp.setP(2, -0.5f);
    text.data().warp.setPInt(3, 0);
    return d;
}

Document textProjective(const Sources&)
{
    Document d = canvas(260, 150);
    VectorObject& text =
        addText(d, QStringLiteral("Projective"), TextMode::Projective, {130, 75}, kBlue);
    // The corners a drop starts from, scaled to the picture.
    const QPointF corners[4] = {{0, 20}, {120, -30}, {90, 160}, {-15, 110}};
    // Each corner is scaled by fx across and fy down; for example (120, -30) becomes (186, -18.6).
    // The x values go to warp values 0 to 3 and the y values to 4 to 7.
    const double fx = 1.55, fy = 0.62;
    for (int i = 0; i < 4; ++i) {
        text.data().warp.setP(i, float(corners[i].x() * fx));
        text.data().warp.setP(4 + i, float(corners[i].y() * fy));
    }
    return d;
}

Document textWavy(const Sources&)
{
    Document d = canvas(260, 130);
    VectorObject& text = addText(d, QStringLiteral("Wavy text"), TextMode::Wavy, {130, 65}, kBlue);
    text.data().warp.setP(1, 48.0f); // text height
    text.data().warp.setP(2, 1.0f);  // frequency
    text.data().warp.setP(3, 0.0f);  // phase
    text.data().warp.setP(4, 0.5f);  // amplitude
    text.data().warp.setPByte(5, 0); // horizontal wave
    return d;
}

// 3D: a text with the settings a first 3D edit gives, and a star in a parallel view with a side
// colour, lit from the front.
Document threeDDefaults(const Sources&)
{
    Document d = canvas(320, 140);
    VectorObject& text = addSimpleText(d, QStringLiteral("3D Text"), 56, {160, 70}, kBlue);
    // enabled is set after the reset, so the picture shows the reset values with 3D switched on.
    resetObject3DSettings(text.settings3D());
    text.settings3D().enabled = 1;
    return d;
}

Document threeDSideColour(const Sources& s)
{
    Document d = canvas(200, 170);
    VectorObject& star = addShape(d, s.star, 120, {100, 85}, kOrange);
    Object3DSettings& settings = star.settings3D();
    resetObject3DSettings(settings);
    settings.enabled = 1;
    settings.viewAngle = 0;
    settings.turn = -20;
    settings.tilt = 20;
    settings.lightHorizontal = 20;
    settings.lightVertical = 40;
    settings.sideColourOn = 1;
    settings.sideColour = 0x1E3CB3; // crimson, as 0x00BBGGRR
    return d;
}

// Fills of a shape.
Document fillSolid(const Sources& s)
{
    Document d = canvas(160, 150);
    addShape(d, s.star, 120, {80, 75}, kOrange);
    return d;
}

Document fillLinear(const Sources& s)
{
    Document d = canvas(160, 150);
    // Colour 0 is passed only as a placeholder; both fill colours are replaced below.
    auto& p = addShape(d, s.star, 120, {80, 75}, 0).properties();
    p.fill.type = std::int32_t(FillType::Linear);
    p.fill.colour1 = 0xFFFFD54Fu;
    p.fill.colour2 = kCrimson;
    p.fill.angle = 90;
    p.fill.cycles = 1;
    return d;
}

Document fillLinearCycles(const Sources& s)
{
    Document d = canvas(160, 150);
    auto& p = addShape(d, s.star, 120, {80, 75}, 0).properties();
    p.fill.type = std::int32_t(FillType::Linear);
    p.fill.colour1 = 0xFFFFD54Fu;
    p.fill.colour2 = kCrimson;
    // The same two colours as fillLinear, but at angle 0 and with four cycles instead of one.
    p.fill.angle = 0;
    p.fill.cycles = 4;
    return d;
}

Document fillRadial(const Sources& s)
{
    Document d = canvas(160, 150);
    auto& p = addShape(d, s.star, 120, {80, 75}, 0).properties();
    p.fill.type = std::int32_t(FillType::Radial);
    p.fill.colour1 = 0xFFFFE082u;
    p.fill.colour2 = 0xFFE65100u;
    p.fill.cycles = 2;
    return d;
}

Document fillPicture(const Sources& s)
{
    Document d = canvas(160, 150);
    VectorObject& star = addShape(d, s.star, 120, {80, 75}, 0);
    star.properties().fill.type = std::int32_t(FillType::Picture);
    star.properties().fill.pictureTiled = 1;
    // The fill type and tiling are set before the tile loads; a failed load stops the tool.
    if (!star.loadFillPicture(s.tile))
        qFatal("cannot load the tile");
    return d;
}

Document outline(const Sources& s)
{
    Document d = canvas(160, 150);
    // This star is 112 high instead of 120, and its outline width of 6 replaces the 2 that
    // creationDefaults set.
    VectorObject& star = addShape(d, s.star, 112, {80, 75}, 0xFFFFE4EAu);
    star.data().outlineOn = 1;
    star.data().outlineColour = kCrimson;
    star.data().outlineWidth = 6;
    return d;
}

// A picture and what the colour page does to it.
Document photo(const Sources& s, const std::function<void(ImageObject&)>& change)
{
    // Every colour picture is a 150 by 150 canvas with the photo at its centre; change then edits
    // only that image object.
    Document d = canvas(150, 150);
    ImageObject& image = addPicture(d, s.photo, {75, 75});
    change(image);
    return d;
}

// The panels' slider values turned into the stored adjustments, as the canvas does it.
Document adjustOriginal(const Sources& s)
{
    // The lambda does nothing, so this is the photo exactly as loaded.
    return photo(s, [](ImageObject&) {});
}
Document adjustHue(const Sources& s)
{
    return photo(s, [](ImageObject& i) { i.properties().colour.hue = 120; });
}
Document adjustSaturation(const Sources& s)
{
    // Saturation is stored as (slider + 100) / 100, so a slider of -80 gives 0.2 and a slider of 0
    // gives 1.0.
    return photo(s,
                 [](ImageObject& i) { i.properties().colour.saturation = (-80 + 100) / 100.0f; });
}
Document adjustBrightness(const Sources& s)
{
    // Brightness is the slider over 100 with no offset: 35 gives 0.35.
    return photo(s, [](ImageObject& i) { i.properties().colour.brightness = 35 / 100.0f; });
}
Document adjustContrast(const Sources& s)
{
    // Contrast uses the same offset as saturation: a slider of 60 gives (60 + 100) / 100 = 1.6.
    return photo(s, [](ImageObject& i) { i.properties().colour.contrast = (60 + 100) / 100.0f; });
}
Document adjustChannels(const Sources& s)
{
    // Channels and opacity are both set as a tint. This one keeps the first two arguments at 255
    // and lowers the last two; the opacity picture keeps the last three at 255 and lowers only the
    // first, to 110.
    return photo(s,
                 [](ImageObject& i) { i.properties().colour.tint = makeArgb(255, 255, 170, 90); });
}
Document adjustOpacity(const Sources& s)
{
    return photo(s,
                 [](ImageObject& i) { i.properties().colour.tint = makeArgb(110, 255, 255, 255); });
}
Document fillColourise(const Sources& s)
{
    return photo(s, [](ImageObject& i) {
        // A solid teal fill with colourise switched on, on the photo itself.
        i.properties().fill.type = std::int32_t(FillType::Solid);
        i.properties().fill.colour1 = kTeal;
        i.properties().fill.colourise = 1;
    });
}
Document fillAdjust(const Sources& s)
{
    return photo(s, [](ImageObject& i) {
        // A white-to-blue linear fill set on the photo with colourise off, to compare with
        // fillColourise.
        i.properties().fill.type = std::int32_t(FillType::Linear);
        i.properties().fill.colour1 = kOpaqueWhite;
        i.properties().fill.colour2 = 0xFF3050FFu;
        i.properties().fill.angle = 0;
        i.properties().fill.cycles = 1;
        i.properties().fill.colourise = 0;
    });
}

// The six filters of the effects page, by their record types.
Document filter(const Sources& s, std::int32_t type)
{
    // type is captured by value, so each lambda made in pictures() keeps its own filter type after
    // the loop moves on.
    return photo(s, [type](ImageObject& i) { setFilter(i, type); });
}

Document effectShadow(const Sources&)
{
    Document d = canvas(260, 120);
    VectorObject& text = addSimpleText(d, QStringLiteral("Shadow"), 46, {124, 54}, kBlue);
    // The radius is 20 / 4 = 5, the same division by four that effectBlur applies to its 16.
    setShadow(text, 0x99000000u, 8, 8, 20 / 4.0f);
    return d;
}

Document effectBlur(const Sources&)
{
    Document d = canvas(260, 120);
    VectorObject& text = addSimpleText(d, QStringLiteral("Blur"), 60, {130, 60}, kBlue);
    setBlur(text, 16 / 4.0f);
    return d;
}

// The ten auto effects on the same text, each on a canvas with room for what it adds: the
// side shadows stretch to twice the text's width, the front shadow and the mirror fall below.
Document autoEffect(RenderPipeline& pipeline, int effect)
{
    // Canvas size, text centre and text height, chosen per effect.
    struct Layout {
        int width, height;
        QPointF centre;
        float textHeight;
    };
    // Effect 0 (left shadow) puts the text right of centre at x 212, and effect 1 (right shadow)
    // puts it left at x 108, both on a 320-wide canvas. Effect 2 (front shadow) is 160 high,
    // effect 3 (mirror) is 170 high with 64-high text, and effects 4 and up share a 240 by 130
    // layout.
    const Layout layout = effect == 0   ? Layout{320, 120, {212, 50}, 48}
                          : effect == 1 ? Layout{320, 120, {108, 50}, 48}
                          : effect == 2 ? Layout{320, 160, {160, 50}, 48}
                          : effect == 3 ? Layout{240, 170, {120, 58}, 64}
                                        : Layout{240, 130, {120, 65}, 64};
    Document d = canvas(layout.width, layout.height);
    addSimpleText(d, QStringLiteral("Logo"), layout.textHeight, layout.centre, kTeal);
    // prepareAll runs before applyAutoEffect and is checked first; both results go into one
    // Outcome, so a single check reports whichever step failed.
    Outcome applied = pipeline.prepareAll(d.objects);
    if (applied)
        applied = applyAutoEffect(pipeline, d.objects, 0, effect);
    if (!applied)
        qFatal("auto effect %d failed: %s", effect, qPrintable(applied.reason()));
    return d;
}

// --- sources ------------------------------------------------------------------------------

gfx::Path starOutline()
{
    // Ten points alternate between radius 100 and radius 42 in steps of 36 degrees, starting at
    // -90 degrees, which is straight up when y grows downwards. Point 1 lies at -54 degrees on the
    // inner radius.
    gfx::Path star;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 ? 42 : 100;
        star.addPoint({radius * std::cos(angle), radius * std::sin(angle)},
                      i == 0 ? gfx::Start : gfx::Line);
    }
    star.closeFigure();
    return star;
}

// A small colourful emblem: sky, sun, hills, so that colour changes are easy to see.
QImage photoPicture()
{
    // Outside a disc 116 across, centred at (60, 60), the picture stays transparent; the clip path
    // keeps every later fill inside that disc.
    QImage picture(120, 120, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QRectF(2, 2, 116, 116));
    painter.setClipPath(disc);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(70, 150, 235));
    sky.setColorAt(1, QColor(200, 230, 255));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 196, 40));
    painter.drawEllipse(QPointF(82, 40), 18, 18);
    painter.setBrush(QColor(60, 160, 70));
    // Both hill ellipses reach past the image edges; the disc clip trims them.
    painter.drawEllipse(QRectF(-30, 70, 120, 80));
    painter.setBrush(QColor(30, 110, 60));
    painter.drawEllipse(QRectF(40, 80, 120, 80));
    painter.setBrush(QColor(220, 50, 60));
    painter.drawRect(QRectF(28, 66, 22, 18));
    painter.setBrush(QColor(120, 60, 40));
    painter.drawPolygon(QPolygonF({QPointF(24, 67), QPointF(39, 54), QPointF(54, 67)}));
    painter.end();
    return picture;
}

// A two-colour tile for the picture fill.
QImage tilePicture()
{
    // On a 20-pixel tile, the dots at (5, 5) and (15, 15) repeat as a checker of dots 10 pixels
    // apart when the tile is tiled.
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(QColor(255, 236, 200));
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 90, 40));
    painter.drawEllipse(QPointF(5, 5), 4, 4);
    painter.drawEllipse(QPointF(15, 15), 4, 4);
    painter.end();
    return tile;
}

// The three paths are filled in first and the files written after. The && stops at the first
// failed write, and main treats any failure as fatal.
bool writeSources(const QString& folder, Sources& sources)
{
    sources.star = folder + QStringLiteral("/star.shp");
    sources.photo = folder + QStringLiteral("/photo.png");
    sources.tile = folder + QStringLiteral("/tile.png");
    return writeShapeFile(sources.star, starOutline()) &&
           gfx::writePng(photoPicture(), sources.photo) &&
           gfx::writePng(tilePicture(), sources.tile);
}

struct Picture {
    const char* name;
    // Builds the document for this picture from the written source files.
    std::function<Document(const Sources&)> make;
};

// Makes 24 fixed entries, then 6 filter pictures, then kAutoEffectCount auto-effect pictures, in
// the order they are drawn.
std::vector<Picture> pictures(RenderPipeline& pipeline)
{
    std::vector<Picture> list = {
        {"text-simple", textSimple},
        {"text-circular", textCircular},
        {"text-concave", textConcave},
        {"text-projective", textProjective},
        {"text-wavy", textWavy},
        {"3d-defaults", threeDDefaults},
        {"3d-side-colour", threeDSideColour},
        {"fill-solid", fillSolid},
        {"fill-linear", fillLinear},
        {"fill-linear-cycles", fillLinearCycles},
        {"fill-radial", fillRadial},
        {"fill-picture", fillPicture},
        {"fill-colourise", fillColourise},
        {"fill-adjust", fillAdjust},
        {"outline", outline},
        {"adjust-original", adjustOriginal},
        {"adjust-hue", adjustHue},
        {"adjust-saturation", adjustSaturation},
        {"adjust-brightness", adjustBrightness},
        {"adjust-contrast", adjustContrast},
        {"adjust-channels", adjustChannels},
        {"adjust-opacity", adjustOpacity},
        {"effect-shadow", effectShadow},
        {"effect-blur", effectBlur},
    };
    const struct {
        const char* name;
        std::int32_t type;
    } filters[] = {{"filter-average", 1}, {"filter-sharpen", 2}, {"filter-emboss", 4},
                   {"filter-edge", 5},    {"filter-invert", 14}, {"filter-greyscale", 16}};
    for (const auto& f : filters)
        list.push_back({f.name, [type = f.type](const Sources& s) { return filter(s, type); }});
    // The loop index both picks the name and is the effect number passed to autoEffect, so the
    // order of these names must match the effect numbers.
    const char* effects[kAutoEffectCount] = {
        "auto-left-shadow", "auto-right-shadow", "auto-front-shadow", "auto-mirror",
        "auto-glass",       "auto-3d-look",      "auto-glow",         "auto-outline-stroke",
        "auto-metal",       "auto-raised"};
    for (int effect = 0; effect < kAutoEffectCount; ++effect)
        list.push_back({effects[effect], [&pipeline, effect](const Sources&) {
                            return autoEffect(pipeline, effect);
                        }});
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    // The Qt GUI application is created before any QPainter work or font use in the pictures.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: help-pictures OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    EngineContext engine;
    const QString output = QString::fromLocal8Bit(argv[1]);
    // The temporary folder and everything written into it are removed when work goes out of scope
    // at the end of main.
    QTemporaryDir work;
    // The auto effects keep their pictures in temporary files; these go with the work folder
    // instead of the user's.
    qputenv("EMBLEMIST_HOME", QFile::encodeName(work.path() + QStringLiteral("/home")));
    Sources sources;
    // A temporary folder that could not be created, an output folder that cannot be made, or any
    // source file that cannot be written all end the run before any picture is drawn.
    if (!work.isValid() || !QDir().mkpath(output) || !writeSources(work.path(), sources)) {
        std::fputs("help-pictures: cannot prepare the source files\n", stderr);
        return 1;
    }
    // pictures() is built once, and each picture is made, rendered and written before the next one
    // starts.
    for (const Picture& picture : pictures(engine.pipeline())) {
        Document document = picture.make(sources);
        const Result<ExportPicture> made =
            makeExportPicture(engine.pipeline(), document, false, 100.0f);
        const QString path = output + u'/' + QLatin1String(picture.name) + QStringLiteral(".png");
        // A picture fails when the render fails, when any object reports a failure, or when the
        // PNG cannot be written. The first cause found is printed and the tool exits with 1,
        // leaving the PNGs already written in place.
        if (!made || !made->failures.empty() || !gfx::writePng(made->picture, path)) {
            const QString why = !made                     ? made.reason()
                                : !made->failures.empty() ? made->failures.front().reason
                                                          : QStringLiteral("cannot write the file");
            std::fprintf(stderr, "help-pictures: %s: %s\n", picture.name, qPrintable(why));
            return 1;
        }
    }
    // Reached only after every picture has been written.
    return 0;
}
