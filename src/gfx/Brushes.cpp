/*
 * Builds Qt brushes and pens for fills: linear and elliptical gradients whose stops come from
 * blendColours, texture brushes that tile or paint a picture once, and the outline pen. With gamma
 * set, a gradient gets many evenly spaced stops, each blended in linear light, because Qt draws
 * straight ramps between stops.
 */
#include "Brushes.h"

#include "Bitmap.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// Gradients in linear light are drawn as many short straight ramps.
constexpr int kGammaSamples = 64;

// Maps a byte to linear light by a 2.2 power; fromLinear inverts it, clamping first and rounding
// to the nearest byte.
float toLinear(int channel)
{
    return std::pow(float(channel) / 255.0f, 2.2f);
}

int fromLinear(float value)
{
    return int(std::pow(std::clamp(value, 0.0f, 1.0f), 1.0f / 2.2f) * 255.0f + 0.5f);
}

} // namespace

QColor blendColours(QColor from, QColor to, float t, bool gamma)
{
    // Alpha always blends directly, even with gamma set. Example: 0 to 255 at t = 0.5 gives 128
    // directly but 186 in linear light.
    auto mix = [&](int a, int b) { return int(float(a) + (float(b) - float(a)) * t + 0.5f); };
    auto mixLinear = [&](int a, int b) {
        return fromLinear(toLinear(a) + (toLinear(b) - toLinear(a)) * t);
    };
    const auto channel = [&](int a, int b) { return gamma ? mixLinear(a, b) : mix(a, b); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), mix(from.alpha(), to.alpha()));
}

QBrush linearGradientBrush(QRectF rect, QColor from, QColor to, float angleDegrees, bool gamma)
{
    // The constant is pi / 180; with y pointing down, a positive angle turns clockwise on screen.
    const double radians = double(angleDegrees) * 0.017453292;
    const QPointF direction(std::cos(radians), std::sin(radians));
    // The ramp spans the rectangle's extent along the direction.
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const QPointF& corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        // Projecting the four corners onto the direction finds the ramp's ends: a 100 x 50
        // rectangle at the origin at 0 degrees gives low 0 and high 100.
        const double t = QPointF::dotProduct(corner, direction);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    QLinearGradient gradient(direction * low, direction * high);
    gradient.setSpread(QGradient::ReflectSpread);
    // Without gamma, two stops suffice because Qt interpolates straight between them; with gamma,
    // 65 stops approximate the curved ramp.
    const int samples = gamma ? kGammaSamples : 1;
    for (int i = 0; i <= samples; ++i) {
        const float t = float(i) / float(samples);
        gradient.setColorAt(t, blendColours(from, to, t, gamma));
    }
    return QBrush(gradient);
}

QBrush ellipseGradientBrush(QRectF ellipse, QColor centre, QColor surround,
                            const std::vector<BlendPoint>& blend, bool gamma)
{
    // A circle is all the pipeline asks for; an ellipse is the circle scaled.
    const double radius = ellipse.width() / 2;
    QRadialGradient gradient(ellipse.center(), radius);
    gradient.setSpread(QGradient::PadSpread);
    // Piecewise-linear lookup that walks the points in order, so they must be sorted by position.
    // With no blend, the factor equals the position; a zero-length span takes the later point's
    // factor.
    auto factorAt = [&](float position) {
        if (blend.empty())
            return position;
        if (position <= blend.front().position)
            return blend.front().factor;
        for (std::size_t i = 1; i < blend.size(); ++i) {
            if (position <= blend[i].position) {
                const BlendPoint& a = blend[i - 1];
                const BlendPoint& b = blend[i];
                const float span = b.position - a.position;
                const float t = span > 0 ? (position - a.position) / span : 1.0f;
                return a.factor + (b.factor - a.factor) * t;
            }
        }
        return blend.back().factor;
    };
    // Stops at every blend point, plus enough in between for gamma-correct ramps.
    std::vector<float> positions;
    for (const BlendPoint& point : blend)
        positions.push_back(point.position);
    // Without blend points there would be no stops at all, so the evenly spaced ones are added in
    // that case too.
    if (gamma || blend.empty())
        for (int i = 0; i <= kGammaSamples; ++i)
            positions.push_back(float(i) / float(kGammaSamples));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const float position : positions) {
        const float factor = factorAt(position);
        // Qt's stops run from the centre (0) to the rim (1).
        gradient.setColorAt(std::clamp(1.0 - double(position), 0.0, 1.0),
                            blendColours(surround, centre, factor, gamma));
    }
    if (!ellipse.isEmpty() && ellipse.width() != ellipse.height()) {
        QBrush brush(gradient);
        QTransform stretch;
        stretch.translate(ellipse.center().x(), ellipse.center().y());
        // Scales y about the centre so the circle of radius width / 2 becomes the ellipse: a 200 x
        // 100 ellipse gives a y factor of 0.5.
        stretch.scale(1.0, ellipse.height() / ellipse.width());
        stretch.translate(-ellipse.center().x(), -ellipse.center().y());
        brush.setTransform(stretch);
        return brush;
    }
    return QBrush(gradient);
}

QBrush textureBrush(const QImage& picture, TextureWrap wrap, QSize area, double scale)
{
    if (wrap == TextureWrap::Tile) {
        QBrush brush(picture);
        if (scale != 1.0)
            brush.setTransform(QTransform::fromScale(scale, scale));
        return brush;
    }
    // Painted once: the texture is the area with the picture in its corner and nothing else.
    QImage once = createBitmap(area);
    if (once.isNull())
        return QBrush();
    QPainter painter(&once);
    // Source mode copies the picture's pixels, alpha included, rather than blending them over the
    // transparent bitmap.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (scale == 1.0) {
        painter.drawImage(QPoint(0, 0), picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
    }
    painter.end();
    return QBrush(once);
}

QPen outlinePen(QColor colour, float width)
{
    QPen pen(QBrush(colour), double(width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(5.0); // a mitre at most ten half-widths long
    return pen;
}

} // namespace gfx
