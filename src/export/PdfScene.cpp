#include "PdfScene.h"

#include <algorithm>
#include <cmath>

namespace exporting::pdf {

using namespace vectorscene;

namespace {

// No more mirrored repeats than this over one path (a ramp thousands of times shorter than the
// path it fills); the shading is padded beyond them.
constexpr int kMaxPeriods = 4096;

// A fill no wider than this on the page in one direction (text up to about 24 pt type, thin
// rules) and a stroke no wider than this are fine work, not areas; in points.
constexpr double kFineWidth = 24;

// Offsets clamped to [0, 1] and in order, with stops at both ends, so a ramp covers its domain.
std::vector<GradientStop> normalised(std::vector<GradientStop> stops)
{
    for (GradientStop& stop : stops)
        stop.offset = std::clamp(stop.offset, 0.0, 1.0);
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return a.offset < b.offset;
    });
    if (stops.empty())
        return stops;
    if (stops.front().offset > 0)
        stops.insert(stops.begin(), {0.0, stops.front().colour});
    if (stops.back().offset < 1)
        stops.push_back({1.0, stops.back().colour});
    return stops;
}

// Where alpha changes along a ramp, the engine blends the stops' colours weighted by their alpha
// (premultiplied), a shading blends them plain: the colour ramp gets stops in between, so that
// a colour fading out keeps its hue instead of turning towards the next stop's.
std::vector<GradientStop> premultipliedSteps(const std::vector<GradientStop>& stops)
{
    constexpr int kSteps = 8;
    std::vector<GradientStop> ramp;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        ramp.push_back(stops[i]);
        if (i + 1 == stops.size())
            break;
        const QColor from = stops[i].colour.toRgb(), to = stops[i + 1].colour.toRgb();
        if (from.alpha() == to.alpha() || stops[i + 1].offset <= stops[i].offset)
            continue;
        for (int step = 1; step < kSteps; ++step) {
            const double t = double(step) / kSteps;
            const double alpha = from.alphaF() + (to.alphaF() - from.alphaF()) * t;
            const auto channel = [&](double a, double b) {
                const double premultiplied =
                    a * from.alphaF() + (b * to.alphaF() - a * from.alphaF()) * t;
                return alpha > 0 ? std::clamp(premultiplied / alpha, 0.0, 1.0) : a;
            };
            ramp.push_back(
                {stops[i].offset + (stops[i + 1].offset - stops[i].offset) * t,
                 QColor::fromRgbF(float(channel(from.redF(), to.redF())),
                                  float(channel(from.greenF(), to.greenF())),
                                  float(channel(from.blueF(), to.blueF())), float(alpha))});
        }
    }
    return ramp;
}

double scaleOf(const QTransform& t)
{
    // The geometric mean of the axes' lengths: how long a unit is, near enough, in any direction.
    return std::sqrt(std::abs(t.determinant()));
}

class SceneDrawer {
public:
    SceneDrawer(PdfFile& file, const QTransform& sceneToPage)
        : m_file(file), m_sceneToPage(sceneToPage)
    {
        m_content.save();
        m_content.transform(sceneToPage);
        m_content.setScale(1);
    }

    void item(const Item& item);
    Result<ContentStream> finish()
    {
        if (!m_failure.isEmpty())
            return fail(m_failure);
        m_content.restore();
        return std::move(m_content);
    }

private:
    // q and Q, keeping the scale of the coordinates in step.
    void save();
    void restore();
    void apply(const QTransform& transform);
    void shadow(const Shadow& shadow);
    void path(const Item& item);
    void fill(const QPainterPath& path, const Paint& paint);
    void solid(const QPainterPath& path, const QColor& colour);
    void gradient(const QPainterPath& path, const Paint& paint);
    void stroke(const QPainterPath& path, const Stroke& stroke);
    void picture(const QImage& picture, const QRectF& rect);
    static bool shadingOf(const QPainterPath& path, const Paint& paint, Shading& shading);
    ColourUse fillUse(const QPainterPath& path) const;
    ColourUse strokeUse(double width) const;

    PdfFile& m_file;
    const QTransform m_sceneToPage;
    ContentStream m_content;
    // From the current coordinates to the scene's pixels, for the precision of numbers.
    QTransform m_pixels;
    std::vector<QTransform> m_saved;
    QString m_failure;
};

void SceneDrawer::save()
{
    m_content.save();
    m_saved.push_back(m_pixels);
}

void SceneDrawer::restore()
{
    m_content.restore();
    m_pixels = m_saved.back();
    m_saved.pop_back();
    m_content.setScale(scaleOf(m_pixels));
}

void SceneDrawer::apply(const QTransform& transform)
{
    if (transform.isIdentity())
        return;
    // A PDF matrix is affine; a projective one would be drawn as some other shape.
    if (!transform.isAffine() && m_failure.isEmpty())
        m_failure = QStringLiteral("a perspective transform cannot be written as PDF");
    m_content.transform(transform);
    m_pixels = transform * m_pixels;
    m_content.setScale(scaleOf(m_pixels));
}

void SceneDrawer::item(const Item& item)
{
    if (!item.name.isEmpty())
        m_content.comment(item.name);
    if (item.shadow)
        shadow(*item.shadow);
    save();
    apply(item.transform);
    switch (item.kind) {
    case Item::Kind::Path:
        path(item);
        break;
    case Item::Kind::Picture:
        picture(item.image, item.imageRect);
        break;
    case Item::Kind::Group:
        for (const Item& child : item.children)
            this->item(child);
        break;
    }
    restore();
}

void SceneDrawer::shadow(const Shadow& shadow)
{
    if (shadow.picture.isNull() || shadow.pictureRect.isEmpty())
        return;
    save();
    apply(shadow.pictureTransform);
    picture(shadow.picture, shadow.pictureRect);
    restore();
}

void SceneDrawer::path(const Item& item)
{
    if (!item.image.isNull()) {
        if (!item.fillPath.isEmpty()) {
            save();
            m_content.path(item.fillPath);
            m_content.clip(item.fillPath.fillRule());
            picture(item.image, item.imageRect);
            restore();
        }
    } else if (!item.fillPath.isEmpty()) {
        fill(item.fillPath, item.fill);
    }
    if (item.stroke && !item.strokePath.isEmpty())
        stroke(item.strokePath, *item.stroke);
}

void SceneDrawer::fill(const QPainterPath& path, const Paint& paint)
{
    switch (paint.kind) {
    case Paint::Kind::None:
        break;
    case Paint::Kind::Solid:
        solid(path, paint.colour);
        break;
    case Paint::Kind::Linear:
    case Paint::Kind::Radial:
        gradient(path, paint);
        break;
    }
}

void SceneDrawer::solid(const QPainterPath& path, const QColor& colour)
{
    if (colour.alpha() == 0)
        return;
    const bool translucent = colour.alphaF() < 1;
    if (translucent) {
        save();
        m_content.state(m_file.addFillAlpha(colour.alphaF()));
    }
    m_content.fillColour(m_file.colours().convert(colour, fillUse(path)));
    m_content.path(path);
    m_content.fill(path.fillRule());
    if (translucent)
        restore();
}

// The shading for a gradient fill of `path` in the item's coordinates, or false when the
// gradient has no extent and the fill is one colour (the first stop of a linear gradient whose
// ends meet, the padding of a radial gradient with no radius).
bool SceneDrawer::shadingOf(const QPainterPath& path, const Paint& paint, Shading& shading)
{
    if (paint.kind == Paint::Kind::Radial) {
        if (!(paint.radius > 0) || !paint.gradientTransform.isInvertible())
            return false;
        shading.kind = Shading::Kind::Radial;
        shading.coords = {paint.centre.x(), paint.centre.y(), 0,
                          paint.centre.x(), paint.centre.y(), paint.radius};
        return true;
    }
    const QPointF axis = paint.end - paint.start;
    const double length2 = QPointF::dotProduct(axis, axis);
    if (!(length2 > 1e-12))
        return false;
    // The periods the path reaches, from the projections of its bounds onto the axis.
    const QRectF bounds = path.boundingRect();
    double low = 0;
    double high = 1;
    bool firstCorner = true;
    for (const QPointF corner :
         {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()}) {
        const double t = QPointF::dotProduct(corner - paint.start, axis) / length2;
        low = firstCorner ? t : std::min(low, t);
        high = firstCorner ? t : std::max(high, t);
        firstCorner = false;
    }
    const double first = std::floor(low);
    const double periods = std::clamp(std::ceil(high) - first, 1.0, double(kMaxPeriods));
    // So many periods away (a gradient a million times finer than its distance from the path)
    // there is no ramp left to see, only the count to overflow.
    if (std::abs(first) > 1e6)
        return false;
    shading.kind = Shading::Kind::Axial;
    shading.firstPeriod = int(first);
    shading.periods = int(periods);
    const QPointF from = paint.start + axis * first;
    const QPointF to = paint.start + axis * (first + periods);
    shading.coords = {from.x(), from.y(), to.x(), to.y(), 0, 0};
    return true;
}

void SceneDrawer::gradient(const QPainterPath& path, const Paint& paint)
{
    std::vector<GradientStop> stops = normalised(paint.stops);
    if (stops.empty())
        return;
    if (paint.kind == Paint::Kind::Radial && !paint.gradientTransform.isAffine()) {
        m_failure = QStringLiteral("a perspective gradient cannot be written as PDF");
        return;
    }
    Shading shading;
    if (!shadingOf(path, paint, shading)) {
        solid(path, paint.kind == Paint::Kind::Radial ? stops.back().colour : stops.front().colour);
        return;
    }
    const bool oneAlpha = std::all_of(stops.begin(), stops.end(), [&](const GradientStop& s) {
        return s.colour.alpha() == stops.front().colour.alpha();
    });
    if (oneAlpha && stops.front().colour.alpha() == 0)
        return;
    if (!oneAlpha)
        stops = premultipliedSteps(stops);
    for (const GradientStop& stop : stops)
        shading.stops.push_back(
            {stop.offset, m_file.colours().convert(stop.colour, ColourUse::Area)});
    const QByteArray colours = m_file.addShading(shading);

    // The shading under the path's clip, in the gradient's own coordinates.
    const auto paintShading = [&](ContentStream& content, const QByteArray& name) {
        content.path(path);
        content.clip(path.fillRule());
        if (paint.kind == Paint::Kind::Radial && !paint.gradientTransform.isIdentity())
            content.transform(paint.gradientTransform);
        content.shading(name);
    };
    save();
    if (!oneAlpha) {
        // Alpha varies along the ramp: the same shading in grey is the fill's soft mask.
        Shading alphas = shading;
        alphas.grey = true;
        for (std::size_t i = 0; i < stops.size(); ++i)
            alphas.stops[i].components = {stops[i].colour.alphaF()};
        const QByteArray alphaName = m_file.addShading(alphas);
        ContentStream mask;
        mask.setScale(scaleOf(m_pixels));
        paintShading(mask, alphaName);
        m_content.state(m_file.addSoftMask(mask, path.boundingRect(), {alphaName}));
    } else if (stops.front().colour.alphaF() < 1) {
        m_content.state(m_file.addFillAlpha(stops.front().colour.alphaF()));
    }
    paintShading(m_content, colours);
    restore();
}

ColourUse SceneDrawer::fillUse(const QPainterPath& path) const
{
    const QRectF onPage = (m_pixels * m_sceneToPage).mapRect(path.boundingRect());
    return std::min(onPage.width(), onPage.height()) <= kFineWidth ? ColourUse::Fine
                                                                   : ColourUse::Area;
}

ColourUse SceneDrawer::strokeUse(double width) const
{
    return width * scaleOf(m_pixels * m_sceneToPage) <= kFineWidth ? ColourUse::Fine
                                                                   : ColourUse::Area;
}

void SceneDrawer::stroke(const QPainterPath& path, const Stroke& stroke)
{
    if (stroke.colour.alpha() == 0 || !(stroke.width > 0))
        return;
    save();
    if (stroke.colour.alphaF() < 1)
        m_content.state(m_file.addStrokeAlpha(stroke.colour.alphaF()));
    m_content.strokeColour(m_file.colours().convert(stroke.colour, strokeUse(stroke.width)));
    m_content.pen(stroke.width);
    m_content.path(path);
    m_content.stroke();
    restore();
}

void SceneDrawer::picture(const QImage& picture, const QRectF& rect)
{
    if (picture.isNull() || rect.isEmpty())
        return;
    const QByteArray name = m_file.addPicture(picture);
    save();
    m_content.imageSpace(rect);
    m_content.xObject(name);
    restore();
}

} // namespace

Result<ContentStream> drawScene(const Scene& scene, const QTransform& sceneToPage, PdfFile& file)
{
    SceneDrawer drawer(file, sceneToPage);
    if (scene.background)
        drawer.item(*scene.background);
    for (const Item& item : scene.items)
        drawer.item(item);
    return drawer.finish();
}

} // namespace exporting::pdf
