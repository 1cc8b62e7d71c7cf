#include "VectorSceneBuilder.h"

#include "Background.h"
#include "ColourAdjustMatrix.h"
#include "FillBrush.h"
#include "RenderScale.h"

#include "document/GroupObject.h"
#include "document/VectorObject.h"
#include "gfx/Bitmap.h"
#include "gfx/ColourMatrix.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using namespace vectorscene;

namespace {

// The colour matrices an item's colours go through, its own first, then its groups' outwards:
// each group's matrix is applied to its composite, after the children's own.
using Matrices = std::vector<gfx::ColourMatrix>;

// One pixel through the matrix, with gfx::drawThroughMatrix's arithmetic term for term.
QRgb throughMatrix(QRgb pixel, const gfx::ColourMatrix& m)
{
    constexpr float k = 1.0f / 255.0f;
    const float r = float(qRed(pixel)) * k, g = float(qGreen(pixel)) * k,
                b = float(qBlue(pixel)) * k, a = float(qAlpha(pixel)) * k;
    const float nr = r * m[0] + g * m[5] + b * m[10] + a * m[15] + m[20];
    const float ng = r * m[1] + g * m[6] + b * m[11] + a * m[16] + m[21];
    const float nb = r * m[2] + g * m[7] + b * m[12] + a * m[17] + m[22];
    const float na = r * m[3] + g * m[8] + b * m[13] + a * m[18] + m[23];
    const auto byte = [](float v) {
        return int(std::int32_t(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f));
    };
    return qRgba(byte(nr), byte(ng), byte(nb), byte(na));
}

QColor mapped(QColor colour, const Matrices& matrices)
{
    QRgb pixel = colour.rgba();
    for (const gfx::ColourMatrix& m : matrices)
        pixel = throughMatrix(pixel, m);
    return QColor::fromRgba(pixel);
}

QImage mapped(QImage image, const Matrices& matrices)
{
    for (const gfx::ColourMatrix& m : matrices) {
        QImage out = gfx::createBitmap(image.size());
        if (out.isNull())
            return {};
        gfx::drawThroughMatrix(out, QPoint(0, 0), image, m);
        image = std::move(out);
    }
    return image;
}

// Where ObjectPainter puts a display bitmap of that size: centred on the object's centre and
// rotated about it, the flips mirroring it about its own centre.
QTransform placement(const ObjectProperties& p, QSizeF size)
{
    QTransform t;
    t.translate(p.centreX, p.centreY);
    t.rotate(p.rotation);
    t.scale(p.flipHorizontal ? -1 : 1, p.flipVertical ? -1 : 1);
    t.translate(-size.width() / 2, -size.height() / 2);
    return t;
}

// A picture of `size` pixels drawn at `scale`, centred on `centre` and rotated about it.
Item pictureAt(const QImage& image, QPointF centre, float rotation, double scale)
{
    Item item;
    item.kind = Item::Kind::Picture;
    item.transform.translate(centre.x(), centre.y());
    item.transform.rotate(rotation);
    const QSizeF size(image.width() / scale, image.height() / scale);
    item.imageRect = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    item.image = image;
    return item;
}

std::vector<GradientStop> stopsOf(const QGradient& gradient, const Matrices& matrices)
{
    std::vector<GradientStop> stops;
    for (const QGradientStop& stop : gradient.stops())
        stops.push_back({stop.first, mapped(stop.second, matrices)});
    return stops;
}

// The fill the pixel render lays with the object's brush, in its bitmap's coordinates.
Paint paintOf(const QBrush& brush, const Matrices& matrices)
{
    Paint paint;
    switch (brush.style()) {
    case Qt::SolidPattern:
        paint.kind = Paint::Kind::Solid;
        paint.colour = mapped(brush.color(), matrices);
        break;
    case Qt::LinearGradientPattern: {
        const auto* linear = static_cast<const QLinearGradient*>(brush.gradient());
        paint.kind = Paint::Kind::Linear;
        paint.start = linear->start();
        paint.end = linear->finalStop();
        paint.stops = stopsOf(*linear, matrices);
        break;
    }
    case Qt::RadialGradientPattern: {
        const auto* radial = static_cast<const QRadialGradient*>(brush.gradient());
        paint.kind = Paint::Kind::Radial;
        paint.centre = radial->center();
        paint.radius = radial->radius();
        paint.gradientTransform = brush.transform();
        paint.stops = stopsOf(*radial, matrices);
        break;
    }
    default:
        break;
    }
    return paint;
}

class Describer {
public:
    Describer(RenderPipeline& pipeline, double pictureScale)
        : m_pipeline(pipeline), m_scale(pictureScale)
    {
    }

    // The object as an item, or why it cannot be drawn. `twin` is its copy scaled for the
    // pictures (the object itself at scale 1). Shadows are cast only at the top: a group's
    // children are drawn into its composite without theirs.
    Result<Item> describe(LogoObject& object, LogoObject& twin, const Matrices& outer, bool top);

private:
    bool vectorDrawable(const LogoObject& object) const;
    Result<Item> describeVector(VectorObject& object, LogoObject& twin, const Matrices& matrices,
                                bool top);
    Result<Item> describeGroup(GroupObject& group, GroupObject& twin, const Matrices& matrices,
                               bool top);
    Result<Item> describePicture(LogoObject& object, LogoObject& twin, const Matrices& outer,
                                 bool top);
    // The shadow the pixel render casts under the object: for a blur, and as its picture.
    Result<Shadow> shadowOf(LogoObject& object, LogoObject& twin);
    // Brings the twin's bitmaps up to date at the pictures' scale.
    Outcome prepareTwin(LogoObject& twin);
    void releaseTwin(LogoObject& object, LogoObject& twin);

    RenderPipeline& m_pipeline;
    double m_scale;
};

bool Describer::vectorDrawable(const LogoObject& object) const
{
    if (object.filters().count() > 0)
        return false;
    switch (object.kind()) {
    case ObjectKind::Vector:
        return !static_cast<const VectorObject&>(object).settings3D().enabled;
    case ObjectKind::Group:
        // The fill of a group is laid over its composite's pixels.
        return object.properties().fill.type == std::int32_t(FillType::None);
    case ObjectKind::Image:
        return false;
    }
    return false;
}

Outcome Describer::prepareTwin(LogoObject& twin)
{
    if (m_scale == 1.0)
        return Outcome::success();
    const double previous = m_pipeline.scale();
    const bool kept = m_pipeline.keepsIntermediates();
    const auto restore = qScopeGuard([&] {
        m_pipeline.setScale(previous);
        m_pipeline.setKeepIntermediates(kept);
    });
    m_pipeline.setScale(m_scale);
    m_pipeline.setKeepIntermediates(false);
    return m_pipeline.prepare(twin);
}

void Describer::releaseTwin(LogoObject& object, LogoObject& twin)
{
    if (&twin != &object)
        twin.releaseCaches();
}

Result<Item> Describer::describe(LogoObject& object, LogoObject& twin, const Matrices& outer,
                                 bool top)
{
    if (!vectorDrawable(object))
        return describePicture(object, twin, outer, top);
    if (object.kind() == ObjectKind::Group)
        return describeGroup(static_cast<GroupObject&>(object), static_cast<GroupObject&>(twin),
                             outer, top);
    return describeVector(static_cast<VectorObject&>(object), twin, outer, top);
}

Result<Shadow> Describer::shadowOf(LogoObject& object, LogoObject& twin)
{
    const ObjectProperties& p = object.properties();
    Shadow shadow;
    shadow.colour = QColor::fromRgba(p.shadow.colour);
    shadow.offset = QPointF(p.shadow.offsetX, p.shadow.offsetY);
    shadow.deviation = shadowDeviation(p.shadow.blurRadius);
    if (Outcome prepared = prepareTwin(twin); !prepared)
        return prepared;
    const QImage& picture = twin.cache().shadow;
    if (!picture.isNull()) {
        Item placed =
            pictureAt(picture, QPointF(p.centreX, p.centreY) + shadow.offset, p.rotation, m_scale);
        shadow.picture = picture;
        shadow.pictureRect = placed.imageRect;
        shadow.pictureTransform = placed.transform;
    }
    releaseTwin(object, twin);
    return shadow;
}

Result<Item> Describer::describeVector(VectorObject& object, LogoObject& twin,
                                       const Matrices& outer, bool top)
{
    if (Outcome prepared = m_pipeline.prepare(object); !prepared)
        return prepared;
    const RenderCache& cache = object.cache();
    Matrices matrices{cache.colourMatrix.value_or(buildColourMatrix(object.properties().colour))};
    matrices.insert(matrices.end(), outer.begin(), outer.end());

    Item item;
    item.kind = Item::Kind::Path;
    item.name = object.name();
    item.transform = placement(object.properties(), cache.bitmapRect.size());
    const gfx::Path& outline = object.finalPath();
    const QPainterPath whole = outline.toPainterPath();
    // The pixel render fills only the closed figures and strokes every one over the fill.
    if (object.properties().fill.type != std::int32_t(FillType::None)) {
        if (!cache.fillBrush) {
            if (Outcome brush = buildFillBrush(object); !brush)
                return brush;
        }
        if (outline.hasOpenFigures()) {
            gfx::Path closed, open;
            outline.splitFigures(closed, open);
            item.fillPath = closed.toPainterPath();
        } else {
            item.fillPath = whole;
        }
        if (cache.fillBrush && cache.fillBrush->style() == Qt::TexturePattern) {
            // The picture as the brush lays it over the bitmap, which the path then clips.
            QImage laid = gfx::createBitmap(cache.bitmapRect.size());
            if (laid.isNull())
                return fail(QStringLiteral("not enough memory for the fill picture"));
            QPainter painter(&laid);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(laid.rect(), *cache.fillBrush);
            painter.end();
            item.image = mapped(laid, matrices);
            item.imageRect = QRectF(laid.rect());
        } else if (cache.fillBrush) {
            item.fill = paintOf(*cache.fillBrush, matrices);
        }
    }
    const VectorData& data = object.data();
    if (data.outlineOn) {
        item.strokePath = whole;
        // A pen of width 0 draws the thinnest line there is: one pixel.
        const double width = data.outlineWidth > 0 ? double(data.outlineWidth) : 1.0;
        item.stroke = Stroke{mapped(QColor::fromRgba(data.outlineColour), matrices), width};
    }
    if (top && object.properties().shadow.on) {
        Result<Shadow> shadow = shadowOf(object, twin);
        if (!shadow)
            return shadow.outcome();
        item.shadow = shadow.take();
    }
    return item;
}

Result<Item> Describer::describeGroup(GroupObject& group, GroupObject& twin, const Matrices& outer,
                                      bool top)
{
    ObjectList& children = group.children();
    Matrices matrices{buildColourMatrix(group.properties().colour)};
    matrices.insert(matrices.end(), outer.begin(), outer.end());

    // The children first, while their bitmaps are up to date: the composite the group draws
    // them into spans their placed bitmaps, and drawing it releases them.
    Item item;
    item.kind = Item::Kind::Group;
    item.name = group.name();
    QPainterPath area;
    bool childFailed = false;
    for (int i = 0; i < children.count(); ++i) {
        LogoObject& child = *children.at(i);
        LogoObject& childTwin = &twin == &group ? child : *twin.children().at(i);
        if (child.properties().hidden) {
            if (Outcome prepared = m_pipeline.prepare(child); !prepared) {
                childFailed = true;
                break;
            }
        } else {
            Result<Item> described = describe(child, childTwin, matrices, false);
            if (!described) {
                childFailed = true;
                break;
            }
            item.children.push_back(described.take());
        }
        const QSizeF size(child.cache().bitmapRect.size());
        area.addPolygon(
            placement(child.properties(), size).map(QPolygonF(QRectF(QPointF(), size))));
    }
    // The group's own render says why it cannot be drawn.
    if (Outcome prepared = m_pipeline.prepare(group); !prepared)
        return prepared;
    if (childFailed)
        return fail(QStringLiteral("a part of the group cannot be drawn"));

    const QRectF bounds = area.boundingRect();
    const QSizeF composite = group.composite().isNull() ? QSizeF(std::ceil(bounds.width()) + 2,
                                                                 std::ceil(bounds.height()) + 2)
                                                        : QSizeF(group.composite().size());
    const QSizeF size(group.cache().bitmapRect.size());
    // Children's places -> the composite -> the group's bitmap, stretched over it whole -> the
    // canvas.
    item.transform = QTransform::fromTranslate(1 - bounds.left(), 1 - bounds.top()) *
                     QTransform::fromScale(size.width() / composite.width(),
                                           size.height() / composite.height()) *
                     placement(group.properties(), size);
    if (top && group.properties().shadow.on) {
        Result<Shadow> shadow = shadowOf(group, twin);
        if (!shadow)
            return shadow.outcome();
        item.shadow = shadow.take();
    }
    return item;
}

Result<Item> Describer::describePicture(LogoObject& object, LogoObject& twin, const Matrices& outer,
                                        bool top)
{
    // The object's own render at scale 1 decides whether it can be drawn, as in the pixel render.
    if (Outcome prepared = m_pipeline.prepare(object); !prepared)
        return prepared;
    if (Outcome prepared = prepareTwin(twin); !prepared)
        return prepared;
    const ObjectProperties& p = object.properties();
    const RenderCache& cache = twin.cache();
    if (cache.display.isNull())
        return fail(QStringLiteral("the object has no display bitmap"));
    const QImage display = mapped(cache.display, outer);
    if (display.isNull())
        return fail(QStringLiteral("not enough memory for the object's picture"));
    Item picture = pictureAt(display, QPointF(p.centreX, p.centreY), p.rotation, m_scale);
    if (!(top && p.shadow.on && !cache.shadow.isNull())) {
        releaseTwin(object, twin);
        picture.name = object.name();
        return picture;
    }
    // The shadow is part of the object's pixels, drawn under it.
    Item group;
    group.kind = Item::Kind::Group;
    group.name = object.name();
    group.children.push_back(
        pictureAt(cache.shadow, QPointF(p.centreX + p.shadow.offsetX, p.centreY + p.shadow.offsetY),
                  p.rotation, m_scale));
    group.children.push_back(std::move(picture));
    releaseTwin(object, twin);
    return group;
}

Result<Item> canvasBackground(Canvas& canvas)
{
    const CanvasSettings& s = canvas.settings;
    Item item;
    item.name = QStringLiteral("Background");
    const QRectF area(0, 0, s.width, s.height);
    if (s.backgroundPictureOn) {
        if (canvas.composedBackground.isNull()) {
            if (Outcome composed = composeBackground(canvas); !composed) {
                canvas.settings.backgroundPictureOn = 0;
                return composed;
            }
        }
        item.kind = Item::Kind::Picture;
        item.image = canvas.composedBackground;
        item.imageRect = area;
        return item;
    }
    item.kind = Item::Kind::Path;
    item.fillPath.addRect(area);
    item.fill.kind = Paint::Kind::Solid;
    item.fill.colour = QColor::fromRgba(s.background);
    return item;
}

// The canvas's size in its own unit: the setup's figures when they give the canvas's pixels,
// else the pixels converted, so that the page always matches the picture.
void physicalSize(const CanvasSettings& s, Scene& scene)
{
    const double resolution = s.setup.resolution;
    const auto unit = static_cast<CanvasUnit>(s.setup.unit);
    const bool known = unit == CanvasUnit::Inches || unit == CanvasUnit::Centimetres ||
                       unit == CanvasUnit::Millimetres;
    if (!known || !(resolution > 0 && resolution < 1e6)) {
        scene.unit = QStringLiteral("px");
        scene.physical = scene.pixels;
        if (resolution > 0 && resolution < 1e6)
            scene.resolution = resolution;
        return;
    }
    scene.resolution = resolution;
    scene.unit = unit == CanvasUnit::Inches        ? QStringLiteral("in")
                 : unit == CanvasUnit::Centimetres ? QStringLiteral("cm")
                                                   : QStringLiteral("mm");
    const auto side = [&](double stated, int pixels) {
        const double given = unitsToPixels(stated, unit, resolution);
        return std::isfinite(given) && std::abs(given) < 1e9 && int(given) == pixels
                   ? stated
                   : pixelsToUnits(pixels, unit, resolution);
    };
    scene.physical = QSizeF(side(s.setup.width, s.width), side(s.setup.height, s.height));
}

} // namespace

double shadowDeviation(float blurRadius)
{
    // Measured on edges and on bars one to two radii wide, both blurs followed by the shadow's
    // smoothing curve: 1.06 radii gives the least mean difference (about one level).
    if (!std::isfinite(blurRadius) || blurRadius <= 0)
        return 0;
    return 1.06 * double(std::min(blurRadius, 4096.0f));
}

Result<Scene> describeDocument(RenderPipeline& pipeline, Document& document, double pictureScale,
                               ExportBackground background)
{
    Canvas& canvas = document.canvas;
    const int width = canvas.settings.width, height = canvas.settings.height;
    if (!(pictureScale > 0) || !std::isfinite(pictureScale))
        return fail(QStringLiteral("the pictures' scale must be above 0"));
    const QSize pictures(std::max(1, int(std::lround(width * pictureScale))),
                         std::max(1, int(std::lround(height * pictureScale))));
    gfx::BitmapBudget& budget = pipeline.bitmapBudget();
    const qint64 previousLimit = budget.limit();
    budget.setLimit(RenderPipeline::bitmapBudgetFor(QSize(width, height), pictures));
    const auto restoreLimit = qScopeGuard([&] { budget.setLimit(previousLimit); });
    const RenderPipeline::WorkLimit work(
        pipeline, RenderPipeline::workLimitFor(QSize(width, height), pictures));

    Scene scene;
    scene.pixels = QSizeF(width, height);
    physicalSize(canvas.settings, scene);
    if (background == ExportBackground::Canvas) {
        // As in the export picture: a transparent canvas stays transparent.
        const bool transparent =
            canvas.settings.setup.background == std::int32_t(CanvasBackground::Transparent) ||
            alphaOf(canvas.settings.background) == 0;
        if (canvas.settings.backgroundPictureOn || !transparent) {
            Result<Item> item = canvasBackground(canvas);
            if (!item)
                return item.outcome();
            scene.background = item.take();
        }
    }

    std::optional<ObjectList> copies;
    if (pictureScale != 1.0) {
        copies = scaledCopies(document.objects, pictureScale);
        if (!copies)
            return fail(QStringLiteral("cannot copy the objects to draw their pictures"));
    }
    Describer describer(pipeline, pictureScale);
    for (int i = 0; i < document.objects.count(); ++i) {
        LogoObject& object = *document.objects.at(i);
        if (object.properties().hidden)
            continue;
        LogoObject& twin = copies ? *copies->at(i) : object;
        Result<Item> item = describer.describe(object, twin, {}, true);
        if (item)
            scene.items.push_back(item.take());
        else
            scene.failures.push_back({i, object.name(), item.reason()});
        // What was needed has been taken; as in the pixel render, objects give their bitmaps
        // back when all of them would not fit.
        if (budget.used() > budget.limit() / 2)
            object.releaseCaches();
    }
    return scene;
}
