/*
 * Turns a loaded document into the JSON the command-line tool prints. documentToJson writes the
 * canvas settings and then each top-level object through objectToJson, which writes the properties
 * every object has, then the fields of its kind, and recurses into a group's children. Floats pass
 * through number and colours through colourText, so their text form stays stable. The bitmap entry
 * reads each object's render cache, so it shows whatever drawing the caller did before the call.
 */
#include "DocumentJson.h"

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"

#include <QJsonArray>

#include <charconv>
#include <cmath>

namespace {

QString colourText(Argb colour)
{
    // Eight zero-padded upper-case hex digits after '#', so 0x80 becomes "#00000080".
    return u'#' + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

// The float's shortest decimal form, so 0.3f reports as 0.3 and not as its double expansion.
QJsonValue number(float value)
{
    if (!std::isfinite(value))
        return QJsonValue(); // JSON has no infinities; null says "not a number"
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text).toDouble();
}

QJsonArray pair(float a, float b)
{
    return QJsonArray{number(a), number(b)};
}

const char* kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Vector:
        return "vector";
    case ObjectKind::Image:
        return "image";
    case ObjectKind::Group:
        return "group";
    }
    // Reached only for a kind value outside the three cases, such as a number cast from a file.
    return "unknown";
}

// Always eight entries. Two modes keep a non-float in one slot, which is reported as a plain
// integer: slot 3 for Concave and slot 5, read as a byte, for Wavy. Every other slot is read as a
// float.
QJsonArray warpToJson(const VectorData& data)
{
    QJsonArray warp;
    const auto mode = static_cast<TextMode>(data.textMode);
    for (int i = 0; i < 8; ++i) {
        if (mode == TextMode::Concave && i == 3)
            warp.append(data.warp.pInt(3));
        else if (mode == TextMode::Wavy && i == 5)
            warp.append(int(data.warp.pByte(5)));
        else
            warp.append(number(data.warp.p(i)));
    }
    return warp;
}

QJsonObject objectToJson(const LogoObject& object)
{
    const ObjectProperties& p = object.properties();
    QJsonObject json;
    json[QStringLiteral("kind")] = QLatin1String(kindName(object.kind()));
    json[QStringLiteral("name")] = p.name.text();
    // Stored flags are numbers, and any nonzero value reports as true.
    json[QStringLiteral("locked")] = p.locked != 0;
    json[QStringLiteral("hidden")] = p.hidden != 0;
    json[QStringLiteral("centre")] = pair(p.centreX, p.centreY);
    json[QStringLiteral("rotation")] = number(p.rotation);
    json[QStringLiteral("scale")] = pair(p.scaleX, p.scaleY);
    json[QStringLiteral("flip")] = QJsonArray{p.flipHorizontal != 0, p.flipVertical != 0};
    json[QStringLiteral("fillType")] = p.fill.type;
    json[QStringLiteral("colour1")] = colourText(p.fill.colour1);
    json[QStringLiteral("colour2")] = colourText(p.fill.colour2);
    json[QStringLiteral("fillPicture")] = p.fill.picturePath.text();
    json[QStringLiteral("tint")] = colourText(p.colour.tint);
    json[QStringLiteral("contrast")] = number(p.colour.contrast);
    json[QStringLiteral("brightness")] = number(p.colour.brightness);
    json[QStringLiteral("saturation")] = number(p.colour.saturation);
    json[QStringLiteral("hue")] = number(p.colour.hue);
    json[QStringLiteral("shadow")] = p.shadow.on != 0;
    json[QStringLiteral("shadowColour")] = colourText(p.shadow.colour);
    json[QStringLiteral("shadowOffset")] = pair(p.shadow.offsetX, p.shadow.offsetY);
    json[QStringLiteral("shadowBlur")] = number(p.shadow.blurRadius);

    // The display bitmap after the load's update; null when that update failed.
    const RenderCache& cache = object.cache();
    // Null when there is no display bitmap or the object still awaits an update, so a stale size
    // is never reported; otherwise [width, height].
    json[QStringLiteral("bitmap")] =
        cache.display.isNull() || object.needsUpdate()
            ? QJsonValue()
            : QJsonValue(QJsonArray{cache.display.width(), cache.display.height()});

    // filters lists every filter type in list order. plugins lists names only for plug-in filters,
    // so it can be shorter and its indices need not match.
    QJsonArray filters, plugins;
    const FilterList& list = object.filters();
    for (int i = 0; i < list.count(); ++i) {
        filters.append(list.at(i).type());
        if (list.at(i).type() == kPluginFilterType)
            plugins.append(list.at(i).pluginName());
    }
    json[QStringLiteral("filters")] = filters;
    json[QStringLiteral("plugins")] = plugins;

    switch (object.kind()) {
    case ObjectKind::Vector: {
        const auto& vector = static_cast<const VectorObject&>(object);
        const VectorData& d = vector.data();
        json[QStringLiteral("isShape")] = d.isShape != 0;
        // For a shape the text field holds the shape's path, so it goes under shapePath and text
        // stays empty; a text object does the reverse.
        json[QStringLiteral("text")] = d.isShape ? QString() : d.text.text();
        json[QStringLiteral("textMode")] = d.textMode;
        json[QStringLiteral("warp")] = warpToJson(d);
        json[QStringLiteral("outline")] = d.outlineOn != 0;
        json[QStringLiteral("outlineColour")] = colourText(d.outlineColour);
        json[QStringLiteral("outlineWidth")] = number(d.outlineWidth);
        json[QStringLiteral("font")] = d.font.faceName.text();
        json[QStringLiteral("fontWeight")] = d.font.weight;
        json[QStringLiteral("italic")] = d.font.italic != 0;
        json[QStringLiteral("charRotation")] = number(d.charRotation);
        json[QStringLiteral("charSpacing")] = d.charSpacing;
        json[QStringLiteral("threeD")] = vector.settings3D().enabled != 0;
        json[QStringLiteral("shapePath")] = d.isShape ? d.text.text() : QString();
        json[QStringLiteral("shapeCategory")] = d.shapeCategory.text();
        json[QStringLiteral("shapeFile")] = d.shapeFile.text();
        break;
    }
    case ObjectKind::Image: {
        const auto& image = static_cast<const ImageObject&>(object);
        json[QStringLiteral("imagePath")] = image.data().path.text();
        json[QStringLiteral("embedded")] = image.isEmbedded();
        json[QStringLiteral("category")] = image.data().category.text();
        json[QStringLiteral("file")] = image.data().file.text();
        break;
    }
    case ObjectKind::Group: {
        QJsonArray children;
        // Recursion follows group nesting, so a group inside a group yields nested children
        // arrays.
        for (const auto& child : static_cast<const GroupObject&>(object).children())
            children.append(objectToJson(*child));
        json[QStringLiteral("children")] = children;
        break;
    }
    }
    return json;
}

} // namespace

// version is whatever the caller passes, such as the file version the load reported; nothing here
// checks it.
QJsonObject documentToJson(const Document& document, int version)
{
    const CanvasSettings& c = document.canvas.settings;
    QJsonObject canvas;
    canvas[QStringLiteral("width")] = c.width;
    canvas[QStringLiteral("height")] = c.height;
    canvas[QStringLiteral("background")] = colourText(c.background);
    canvas[QStringLiteral("gridVisible")] = c.gridVisible != 0;
    canvas[QStringLiteral("gridSpacing")] = c.gridSpacing;
    canvas[QStringLiteral("snap")] = c.snap != 0;
    canvas[QStringLiteral("backgroundPicture")] = c.backgroundPictureOn != 0;
    canvas[QStringLiteral("backgroundPath")] = c.backgroundPath.text();
    canvas[QStringLiteral("backgroundStretched")] = c.backgroundStretched != 0;
    canvas[QStringLiteral("backgroundTiled")] = c.backgroundTiled != 0;
    canvas[QStringLiteral("backgroundCentred")] = c.backgroundCentred != 0;
    canvas[QStringLiteral("resolution")] = c.setup.resolution;

    QJsonArray objects;
    // Objects keep the document's list order, and each group's children sit inside that group's
    // entry rather than in this list.
    for (const auto& object : document.objects)
        objects.append(objectToJson(*object));

    QJsonObject json;
    json[QStringLiteral("version")] = version;
    json[QStringLiteral("canvas")] = canvas;
    json[QStringLiteral("objects")] = objects;
    return json;
}
