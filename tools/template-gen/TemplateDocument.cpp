/*
 * Turns a JSON template description into a document. buildTemplate sets the canvas, then creates
 * each described object through addText, addShape or addGraphic, applies the shared settings and,
 * for texts and shapes, outline and 3D. Vector objects then go through placeVector, because their
 * scale, edge alignment and gradient depend on the warped outline. Auto effects are collected
 * during the loop and applied only after every object is named and prepared, with another
 * preparation pass after each one. Every helper reports bad input by throwing Failure, and the
 * single catch in buildTemplate turns that into the caller's error string.
 */
#include "TemplateDocument.h"

#include "ShapeOutlines.h"

#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/AutoEffects.h"
#include "render/ShapeFile.h"
#include "render/VectorGeometry.h"

#include <QColor>
#include <QJsonArray>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

// Thrown by the helpers below and caught only in buildTemplate, which copies why into the caller's
// error.
struct Failure {
    QString why;
};

// A missing key or a non-numeric value yields fallback rather than failing.
double number(const QJsonObject& o, const char* key, double fallback)
{
    return o.value(QLatin1String(key)).toDouble(fallback);
}

QString text(const QJsonObject& o, const char* key, const QString& fallback = {})
{
    return o.value(QLatin1String(key)).toString(fallback);
}

// Parsed by QColor, so "#RRGGBB", "#AARRGGBB" and colour names are accepted; an empty or
// unparseable string throws.
Argb colour(const QJsonValue& value)
{
    const QColor c(value.toString());
    if (!c.isValid())
        throw Failure{QStringLiteral("\"%1\" is not a colour").arg(value.toString())};
    return Argb(c.rgba());
}

// Stores warp parameter i as a float; what each index means depends on the text mode set in
// setTextWarp.
void setP(VectorObject& object, int i, double value)
{
    object.data().warp.setP(i, float(value));
}

// The fill's kind and colours; "cycles" waits for the object's size (see fitGradient).
void applyFill(LogoObject& object, const QJsonValue& value)
{
    FillSettings& fill = object.properties().fill;
    // The string "none" turns the fill off, and any other string is a solid colour held in both
    // colour slots.
    if (value.isString()) {
        if (value.toString() == QLatin1String("none")) {
            fill.type = std::int32_t(FillType::None);
        } else {
            fill.type = std::int32_t(FillType::Solid);
            fill.colour1 = fill.colour2 = colour(value);
        }
        return;
    }
    const QJsonObject spec = value.toObject();
    // The presence of "linear" picks a linear gradient; otherwise the colours are read from
    // "radial", and a spec with neither gives an empty array and throws below.
    const bool linear = spec.contains(QLatin1String("linear"));
    const QJsonArray colours = spec.value(QLatin1String(linear ? "linear" : "radial")).toArray();
    if (colours.size() != 2)
        throw Failure{QStringLiteral("a gradient takes two colours")};
    fill.type = std::int32_t(linear ? FillType::Linear : FillType::Radial);
    fill.colour1 = colour(colours[0]);
    fill.colour2 = colour(colours[1]);
    // A linear gradient defaults to cycles 0, which fitGradient replaces once the bitmap size is
    // known; a radial one defaults to 0.5 and is never refitted.
    fill.angle = float(number(spec, "angle", 90.0));
    fill.cycles = float(number(spec, "cycles", linear ? 0.0 : 0.5));
}

// A linear gradient without cycles runs once across the object's bitmap in its direction:
// the brush repeats every max(w, h) / cycles pixels.
void fitGradient(LogoObject& object, QSizeF bitmap)
{
    FillSettings& fill = object.properties().fill;
    // Radial gradients, solid fills and linear gradients with explicit cycles are left as
    // described.
    if (fill.type != std::int32_t(FillType::Linear) || fill.cycles > 0.0f)
        return;
    const double a = double(fill.angle) * std::numbers::pi / 180.0;
    // Extent is the bitmap's length along the gradient direction. For a 400 by 100 bitmap at 90
    // degrees, extent is 100 and cycles is 400 / 100 = 4, so the brush repeats every 100 pixels
    // and runs once from top to bottom; at 0 degrees extent is 400 and cycles is 1.
    const double extent =
        std::abs(bitmap.width() * std::cos(a)) + std::abs(bitmap.height() * std::sin(a));
    // The max with 1 keeps an empty bitmap from dividing by zero.
    fill.cycles = float(std::max(bitmap.width(), bitmap.height()) / std::max(1.0, extent));
}

void applyCommon(LogoObject& object, const QJsonObject& spec)
{
    ObjectProperties& p = object.properties();
    p.centreX = float(number(spec, "x", 0));
    p.centreY = float(number(spec, "y", 0));
    p.rotation = float(number(spec, "rotation", 0));
    // Opacity is carried as the alpha of a white tint; "silhouette" below replaces the tint but
    // keeps the same opacity.
    p.colour.tint = withAlpha(kOpaqueWhite, std::uint8_t(number(spec, "opacity", 255)));
    // The shadow a new object gets in the editor, off unless described.
    p.shadow.on = 0;
    p.shadow.colour = 0x80000000u;
    p.shadow.offsetX = 10.0f;
    p.shadow.offsetY = 10.0f;
    p.shadow.blurRadius = 5.5f;
    // A described shadow is switched on and falls back to its own defaults (colour #66000000,
    // offset 4, blur 6), not to the editor defaults above.
    if (spec.contains(QLatin1String("shadow"))) {
        const QJsonObject s = spec.value(QLatin1String("shadow")).toObject();
        p.shadow.on = 1;
        p.shadow.colour = colour(s.value(QLatin1String("colour")).toString("#66000000"));
        p.shadow.offsetX = float(number(s, "dx", 4));
        p.shadow.offsetY = float(number(s, "dy", 4));
        p.shadow.blurRadius = float(number(s, "blur", 6));
    }
    // The fill comes before colourise and silhouette, which change only the colour settings and
    // leave the fill kind untouched.
    if (spec.contains(QLatin1String("fill")))
        applyFill(object, spec.value(QLatin1String("fill")));
    // A picture's fill multiplies its colours; colourising tints its brightness instead, which
    // turns many-coloured clip art into one brand colour.
    if (spec.contains(QLatin1String("colourise")))
        p.fill.colourise = spec.value(QLatin1String("colourise")).toBool() ? 1 : 0;
    // No contrast and full brightness make every visible pixel white, and the tint colour then
    // scales it: a solid silhouette the user can still take back in the colour settings.
    if (spec.contains(QLatin1String("silhouette"))) {
        p.colour.contrast = 0.0f;
        p.colour.brightness = 1.0f;
        p.colour.tint = withAlpha(colour(spec.value(QLatin1String("silhouette"))),
                                  std::uint8_t(number(spec, "opacity", 255)));
    }
}

void applyOutlineAnd3D(VectorObject& object, const QJsonObject& spec)
{
    VectorData& data = object.data();
    // The outline is off at width 2 unless described; a described outline needs a colour, because
    // a missing one is an empty string and colour() throws.
    data.outlineOn = 0;
    data.outlineWidth = 2.0f;
    if (spec.contains(QLatin1String("outline"))) {
        const QJsonObject o = spec.value(QLatin1String("outline")).toObject();
        data.outlineOn = 1;
        data.outlineColour = colour(o.value(QLatin1String("colour")));
        data.outlineWidth = float(number(o, "width", 2));
    }
    if (spec.contains(QLatin1String("3d"))) {
        const QJsonObject d = spec.value(QLatin1String("3d")).toObject();
        // Each 3D setting keeps its current value when its key is absent, so only the described
        // ones change.
        Object3DSettings& s = object.settings3D();
        s.enabled = 1;
        s.viewAngle = float(number(d, "view", s.viewAngle));
        s.depth = float(number(d, "depth", s.depth));
        s.turn = float(number(d, "turn", s.turn));
        s.tilt = float(number(d, "tilt", s.tilt));
        s.lightHorizontal = float(number(d, "lightH", s.lightHorizontal));
        s.lightVertical = float(number(d, "lightV", s.lightVertical));
        s.lightIntensity = float(number(d, "ambient", s.lightIntensity));
        s.shininess = float(number(d, "shininess", s.shininess));
        if (d.contains(QLatin1String("side"))) {
            s.sideColourOn = 1;
            s.sideColour = colourRefFromArgb(colour(d.value(QLatin1String("side"))));
        }
    }
}

void setTextWarp(VectorObject& object, const QJsonObject& spec)
{
    // Every mode stores the band height "size" among its parameters: p1 in most modes, p2 and p3
    // in the elliptical one.
    const QString warp = text(spec, "warp", QStringLiteral("simple"));
    const double size = number(spec, "size", 60);
    VectorData& data = object.data();
    if (warp == QLatin1String("simple")) {
        data.textMode = std::int32_t(TextMode::Simple);
        setP(object, 0, -1);
        setP(object, 1, size);
    } else if (warp == QLatin1String("circular")) {
        data.textMode = std::int32_t(TextMode::Circular);
        setP(object, 0, number(spec, "radius", 150));
        setP(object, 1, size);
    } else if (warp == QLatin1String("elliptical")) {
        // The start and sweep are set once the text's proportions are known.
        data.textMode = std::int32_t(TextMode::Elliptical);
        setP(object, 0, number(spec, "rx", 200));
        setP(object, 1, number(spec, "ry", 120));
        setP(object, 2, size);
        setP(object, 3, size);
        // The start and sweep of 180 degrees are placeholders that fitEllipticalSweep overwrites
        // in placeVector.
        setP(object, 4, 180);
        setP(object, 5, 180);
    } else if (warp == QLatin1String("concave")) {
        data.textMode = std::int32_t(TextMode::Concave);
        setP(object, 0, -1);
        setP(object, 1, size);
        setP(object, 2, number(spec, "depth", -0.5));
        // These parameters are written as an integer here and as a byte below, not as floats.
        data.warp.setPInt(3, std::int32_t(number(spec, "side", 0)));
    } else if (warp == QLatin1String("wavy")) {
        data.textMode = std::int32_t(TextMode::Wavy);
        setP(object, 0, 100);
        setP(object, 1, size);
        setP(object, 2, number(spec, "frequency", 1));
        setP(object, 3, number(spec, "phase", 0));
        setP(object, 4, number(spec, "amplitude", 0.3));
        data.warp.setPByte(5, spec.value(QLatin1String("vertical")).toBool() ? 1 : 0);
    } else if (warp == QLatin1String("projective")) {
        data.textMode = std::int32_t(TextMode::Projective);
        const double w = number(spec, "width", 400), h = number(spec, "height", 100);
        const QJsonArray corners = spec.value(QLatin1String("corners")).toArray();
        if (corners.size() != 4)
            throw Failure{QStringLiteral("a projective text takes four corners")};
        // Each corner is a fraction of the width-by-height box: p0 to p3 take the x values and p4
        // to p7 the y values, in corner order.
        for (int i = 0; i < 4; ++i) {
            const QJsonArray c = corners[i].toArray();
            setP(object, i, c[0].toDouble() * w);
            setP(object, 4 + i, c[1].toDouble() * h);
        }
    } else {
        throw Failure{QStringLiteral("unknown warp \"%1\"").arg(warp)};
    }
}

// The elliptical warp takes its sweep as stored: make the arc as long as the text is at its
// band height, centred at the top (or, running left to right, at the bottom).
void fitEllipticalSweep(VectorObject& object, const QJsonObject& spec)
{
    const QRectF source = object.sourceBounds();
    const WarpParams& w = object.data().warp;
    // The text's length at band height p3. Tracing 300 by 60 source bounds with p3 = 60 gives 300;
    // with rx 200, ry 120 the radius is 160 + 30 = 190, and the sweep is 300 / 190 rad, about 90.5
    // degrees.
    const double length = source.width() * double(w.p(3)) / std::max(1e-6, source.height());
    const double radius = (double(w.p(0)) + double(w.p(1))) / 2 + double(w.p(3)) / 2;
    // The cap of 359 degrees keeps a long text from closing the arc on itself.
    const double sweep = std::min(359.0, length / radius * 180.0 / std::numbers::pi);
    if (spec.value(QLatin1String("bottom")).toBool()) {
        // At the bottom the arc starts past 90 degrees and runs backwards: for a 90.5 degree sweep
        // the start is 135.2 and the sweep is -90.5, whereas at the top the start is 224.8 and the
        // sweep is +90.5.
        setP(object, 4, 90 + sweep / 2);
        setP(object, 5, -sweep);
    } else {
        setP(object, 4, 270 - sweep / 2);
        setP(object, 5, sweep);
    }
}

VectorObject& addText(ObjectList& objects, const QJsonObject& spec)
{
    // Kind 1 is cast to VectorObject here and in addShape; a text that setText rejects throws.
    auto& object = *static_cast<VectorObject*>(objects.create(1));
    if (!object.setText(text(spec, "text")))
        throw Failure{QStringLiteral("the text \"%1\" does not fit").arg(text(spec, "text"))};
    LogFont& font = object.data().font;
    // The default font is set first so that any font field not described keeps its default value.
    setDefaultFont(font);
    if (!font.faceName.setText(text(spec, "font", QStringLiteral("Open Sans"))))
        throw Failure{QStringLiteral("font name too long")};
    font.weight = std::int32_t(number(spec, "weight", 400));
    font.italic = spec.value(QLatin1String("italic")).toBool() ? 1 : 0;
    object.data().charSpacing = std::int32_t(number(spec, "spacing", 0));
    setTextWarp(object, spec);
    return object;
}

VectorObject& addShape(ObjectList& objects, const QJsonObject& spec, int serial)
{
    QString why;
    const auto outline = shapeOutline(spec, &why);
    if (!outline)
        throw Failure{why};
    // A relative name: the template records it beside the embedded bytes, and a build folder
    // has no business in a shipped file.
    const QString file = QStringLiteral("%1-%2.shp").arg(text(spec, "shape")).arg(serial);
    if (!writeShapeFile(file, *outline))
        throw Failure{QStringLiteral("cannot write the shape file %1").arg(file)};
    auto& object = *static_cast<VectorObject*>(objects.create(1));
    VectorData& data = object.data();
    data.isShape = 1;
    // The shape's file name is stored both as its text and as its shape file.
    if (!data.text.setText(file) || !data.shapeFile.setText(file))
        throw Failure{QStringLiteral("shape file name too long")};
    data.textMode = std::int32_t(TextMode::Simple);
    setP(object, 0, -1);
    // A shape is a simple-mode vector whose band height is the described height, which the
    // outline's width was fitted to.
    setP(object, 1, number(spec, "height", 100));
    return object;
}

ImageObject& addGraphic(ObjectList& objects, const QJsonObject& spec, const QString& program)
{
    const QString name = text(spec, "graphic");
    // "badges/star" becomes category "badges" and file "star.png", read from
    // Data/Graphics/Objects/badges/star.png under the program folder.
    const QString category = name.section(u'/', 0, 0);
    const QString file = name.section(u'/', 1) + QStringLiteral(".png");
    const QString relative = QStringLiteral("Data/Graphics/Objects/%1/%2").arg(category, file);
    auto& object = *static_cast<ImageObject*>(objects.create(2));
    if (!object.loadPicture(program + relative))
        throw Failure{QStringLiteral("cannot load the graphic %1").arg(relative)};
    ImageData& data = object.data();
    if (!data.category.setText(category) || !data.file.setText(file))
        throw Failure{QStringLiteral("graphic name too long")};
    const QSize size = object.picture().size();
    // "size" sets the picture's longer side: a 500 by 250 picture with size 200 is scaled by 0.4.
    // The max with 1 keeps an empty picture from dividing by zero.
    const float scale =
        float(number(spec, "size", 200) / std::max(1, std::max(size.width(), size.height())));
    object.properties().scaleX = object.properties().scaleY = scale;
    return object;
}

std::optional<AutoEffect> autoEffect(const QString& name)
{
    // Built once on first use; an unknown name gives nullopt, which buildTemplate reports as an
    // unknown effect.
    static const std::map<QString, AutoEffect> effects{
        {QStringLiteral("left-shadow"), AutoEffect::LeftShadow},
        {QStringLiteral("right-shadow"), AutoEffect::RightShadow},
        {QStringLiteral("front-shadow"), AutoEffect::FrontShadow},
        {QStringLiteral("mirror"), AutoEffect::Mirror},
        {QStringLiteral("glass"), AutoEffect::Glass},
        {QStringLiteral("3d-feel"), AutoEffect::ThreeDFeel},
        {QStringLiteral("glow"), AutoEffect::Glow},
        {QStringLiteral("outline-stroke"), AutoEffect::OutlineStroke},
        {QStringLiteral("metal"), AutoEffect::Metal},
        {QStringLiteral("raised"), AutoEffect::Raised},
    };
    const auto found = effects.find(name);
    return found == effects.end() ? std::nullopt : std::optional(found->second);
}

// With "align": "left" or "right", "x" is that edge of the object rather than its centre.
void alignEdge(LogoObject& object, const QJsonObject& spec, double width)
{
    // Takes the drawn width. "left" moves the centre right by half that width, so x ends up as the
    // left edge; it must run after x is set and, for arc texts, after the circle is centred.
    const QString align = text(spec, "align", QStringLiteral("centre"));
    if (align == QLatin1String("left"))
        object.properties().centreX += float(width / 2);
    else if (align == QLatin1String("right"))
        object.properties().centreX -= float(width / 2);
    else if (align != QLatin1String("centre"))
        throw Failure{QStringLiteral("unknown alignment \"%1\"").arg(align)};
}

// Places a vector object once its outline is known: scales it down to "maxWidth", centres a
// circular or elliptical text's circle on (x, y) and fits a gradient to its bitmap.
void placeVector(VectorObject& object, const QJsonObject& spec)
{
    // The first rebuild gives the source bounds that fitEllipticalSweep measures, and the
    // elliptical text is rebuilt a second time with its fitted sweep.
    if (Outcome built = rebuildGeometry(object, true, true, true); !built)
        throw Failure{built.reason()};
    const bool onArc =
        object.textMode() == TextMode::Circular || object.textMode() == TextMode::Elliptical;
    if (object.textMode() == TextMode::Elliptical && !object.isShape()) {
        fitEllipticalSweep(object, spec);
        if (Outcome built = rebuildGeometry(object, false, true, true); !built)
            throw Failure{built.reason()};
    }
    QRectF warped = object.warpedPath().bounds();
    const double maxWidth = number(spec, "maxWidth", 0);
    // maxWidth only shrinks the object, and it shrinks it uniformly; narrower objects keep their
    // scale.
    if (maxWidth > 0 && warped.width() > maxWidth) {
        ObjectProperties& p = object.properties();
        p.scaleX = p.scaleY = float(maxWidth / warped.width());
    }
    const double scale = object.properties().scaleX;
    // An arc text's warped outline sits off the circle's centre, so the object's centre is moved
    // by that offset at the current scale, which puts the circle's centre at (x, y). Example: a
    // warped centre of (0, -150) at scale 0.5 moves centreY by -75.
    if (onArc) {
        object.properties().centreX += float(warped.center().x() * scale);
        object.properties().centreY += float(warped.center().y() * scale);
    }
    alignEdge(object, spec, warped.width() * scale);
    // The path is placed before measuring, because fitGradient needs the final bitmap size.
    placePath(object);
    fitGradient(object, object.finalBounds().size());
}

// Loading names every object by its kind except an elliptical text, which keeps the name it
// is stored with: give it one, or the Layers list shows a blank row.
void nameUnnamedTexts(ObjectList& objects)
{
    // The objects were named when made, before their kind and mode were set.
    objects.name(0, objects.count(), ObjectList::Counters::Reset);
    // Only the unnamed texts are counted, giving "Elliptical text 1", "Elliptical text 2", and so
    // on.
    int number = 0;
    for (const auto& object : objects)
        if (object->name().isEmpty())
            object->properties().name.setTextTruncated(
                QStringLiteral("Elliptical text %1").arg(++number));
}

} // namespace

bool buildTemplate(RenderPipeline& pipeline, const QJsonObject& description,
                   const QString& programFolder, Document& document, QString* error)
{
    try {
        const QJsonObject canvasSpec = description.value(QLatin1String("canvas")).toObject();
        // The canvas defaults to 800 by 600 at a resolution of 300. Opaque white is stored as the
        // White background kind and any other colour as Colour.
        CanvasSetup setup = defaultCanvasSetup();
        setup.width = number(canvasSpec, "width", 800);
        setup.height = number(canvasSpec, "height", 600);
        setup.resolution = 300.0;
        const Argb background = colour(
            canvasSpec.value(QLatin1String("background")).toString(QStringLiteral("#FFFFFF")));
        setup.background = std::int32_t(background == kOpaqueWhite ? CanvasBackground::White
                                                                   : CanvasBackground::Colour);
        setup.colour = colourRefFromArgb(background);
        document.canvas.settings = canvasFromSetup(setup);
        // Clearing the objects and resetting the counters makes object names start afresh for each
        // template.
        document.objects.clear();
        document.objects.resetCounters();

        // Effects are kept as object pointers and turned into indices with indexOf only when each
        // effect is applied.
        std::vector<std::pair<LogoObject*, AutoEffect>> effects;
        // Counts shapes only, so that each shape file name is unique.
        int serial = 0;
        for (const QJsonValue& value : description.value(QLatin1String("objects")).toArray()) {
            const QJsonObject spec = value.toObject();
            LogoObject* object = nullptr;
            if (spec.contains(QLatin1String("text"))) {
                auto& vector = addText(document.objects, spec);
                applyCommon(vector, spec);
                applyOutlineAnd3D(vector, spec);
                placeVector(vector, spec);
                object = &vector;
            } else if (spec.contains(QLatin1String("shape"))) {
                auto& vector = addShape(document.objects, spec, ++serial);
                applyCommon(vector, spec);
                applyOutlineAnd3D(vector, spec);
                placeVector(vector, spec);
                object = &vector;
            } else if (spec.contains(QLatin1String("graphic"))) {
                auto& image = addGraphic(document.objects, spec, programFolder);
                applyCommon(image, spec);
                // A picture is not rebuilt: its drawn size is the picture's size times its scale,
                // and that size serves both alignment and gradient fitting.
                const QSizeF size = QSizeF(image.picture().size()) * image.properties().scaleX;
                alignEdge(image, spec, size.width());
                fitGradient(image, size);
                object = &image;
            } else {
                throw Failure{QStringLiteral("an object needs text, shape or graphic")};
            }
            if (spec.contains(QLatin1String("effect"))) {
                // The effect name is checked here, so an unknown effect fails before anything is
                // prepared.
                const auto effect = autoEffect(text(spec, "effect"));
                if (!effect)
                    throw Failure{
                        QStringLiteral("unknown effect \"%1\"").arg(text(spec, "effect"))};
                effects.emplace_back(object, *effect);
            }
        }
        nameUnnamedTexts(document.objects);
        // Every object must be drawable before any effect is applied, and the objects are prepared
        // again after each effect.
        if (Outcome prepared = pipeline.prepareAll(document.objects); !prepared)
            throw Failure{QStringLiteral("an object cannot be drawn: ") + prepared.reason()};
        for (const auto& [object, effect] : effects) {
            const int index = document.objects.indexOf(object);
            if (Outcome applied = applyAutoEffect(pipeline, document.objects, index, int(effect));
                !applied)
                throw Failure{QStringLiteral("auto effect %1 failed: %2")
                                  .arg(int(effect))
                                  .arg(applied.reason())};
            if (Outcome prepared = pipeline.prepareAll(document.objects); !prepared)
                throw Failure{QStringLiteral("an object cannot be drawn after its effect: ") +
                              prepared.reason()};
        }
        return true;
    } catch (const Failure& failure) {
        *error = failure.why;
        return false;
    }
}

void useLibraryNames(Document& document)
{
    for (const auto& object : document.objects) {
        auto* image = dynamic_cast<ImageObject*>(object.get());
        // Only library pictures are changed: non-images, embedded pictures and pictures without a
        // category are skipped.
        if (!image || image->isEmbedded() || image->data().category.isEmpty())
            continue;
        const QString relative = QStringLiteral("Data/Graphics/Objects/%1/%2")
                                     .arg(image->data().category.text(), image->data().file.text());
        (void)image->data().path.setText(relative);
    }
}
