/*
 * Draws both rulers beside the view. rulerStep picks a label step near the canvas units that 100
 * screen pixels cover. rulerAxis turns that step, the zoom and the scroll into the first labelled
 * value and the screen spacing between labels. drawRulers walks that spacing across each band,
 * drawing labels, major ticks and subdivision ticks, with every value in the canvas display unit.
 */
#include "Rulers.h"

#include "CanvasUnits.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace editor {

namespace {

const QColor kTickColour(0x64, 0x64, 0x64);

// Steps of one unit or more get whole numbers, rounded half up; finer steps show two decimals, so
// 2.5 reads 2.50.
QString label(double value, double step)
{
    if (step >= 1.0)
        return QString::number(std::int64_t(std::floor(value + 0.5)));
    return QString::number(value, 'f', 2);
}

} // namespace

RulerStep rulerStep(double d)
{
    // g is the power of ten nearest d on a log scale: d = 30 gives log10 of about 1.48, floored
    // after adding 0.5 to 1, so g = 10.
    const double g = std::pow(10.0, std::floor(std::log10(d) + 0.5));
    // With d = 30 the candidates 20, 5 and 10 lie 10, 25 and 20 away, so 20 with ten subdivisions
    // wins.
    const RulerStep candidates[] = {{2 * g, 10}, {0.5 * g, 5}, {g, 10}};
    RulerStep best = candidates[0];
    double bestDistance = std::fabs(d - best.step);
    for (const RulerStep& candidate : candidates) {
        const double distance = std::fabs(d - candidate.step);
        if (distance <= bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

RulerAxis rulerAxis(const ViewTransform& view, const CanvasSettings& canvas, bool vertical)
{
    const DisplayUnit unit = displayUnit(canvas);
    const double zoom = view.zoom();
    const double scrollPixels = vertical ? view.scroll().y() : view.scroll().x();
    RulerAxis axis;
    // At zoom 2 in pixels, 100 screen pixels cover 50 document pixels. rulerStep(50) has g = 100
    // and candidates 200, 50 and 100 at distances 150, 0 and 50, so the step is 50 with five
    // subdivisions.
    axis.step = rulerStep(unit.fromPixels(100.0) / zoom);
    const double step = axis.step.step;
    // The first label is the first multiple of the step at or past the scroll: with scroll 130,
    // step 50 and zoom 2 it is 150, drawn (150 − 130) × 2 = 40 screen pixels in, with labels 100
    // pixels apart.
    axis.firstValue = std::ceil(unit.fromPixels(scrollPixels) / step) * step;
    axis.stepPixels = unit.toPixels(step) * zoom;
    axis.firstOffset = (unit.toPixels(axis.firstValue) - scrollPixels) * zoom;
    return axis;
}

void drawRulers(QPainter& painter, const ViewTransform& view, const CanvasSettings& canvas,
                const RulerBands& bands)
{
    painter.save();
    painter.setFont(bands.font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFontMetrics metrics(bands.font);
    const QPen tickPen(kTickColour, 0);
    const QPen textPen(Qt::black);

    // Horizontal ruler: ticks rise from the band's bottom edge.
    {
        const QRect& band = bands.horizontal;
        const RulerAxis axis = rulerAxis(view, canvas, false);
        const int b = bands.horizontalTick;
        const int bottom = band.top() + band.height();
        // Keeps labels and ticks that run past the band's end off the view.
        painter.setClipRect(band);
        if (axis.stepPixels > 0) {
            // Labels are drawn for i below n; the extra pass at i = n draws only ticks, because
            // subdivisions sit before each label.
            const int n = int(std::ceil(view.client().width() / axis.stepPixels));
            for (int i = 0; i <= n; ++i) {
                const double x = i * axis.stepPixels + axis.firstOffset;
                const int sx = band.left() + int(x);
                if (i < n) {
                    painter.setPen(textPen);
                    painter.drawText(QPoint(sx + 3, band.top() + metrics.ascent()),
                                     label(axis.firstValue + i * axis.step.step, axis.step.step));
                }
                painter.setPen(tickPen);
                painter.drawLine(sx, bottom - 1, sx, bottom - b + 1);
                const int sub = axis.step.subdivisions;
                for (int j = 1; j < sub; ++j) {
                    // Subdivision ticks run back from each label towards the previous one, filling
                    // the gap before it.
                    const int mx = band.left() + int(x - double(j) / sub * axis.stepPixels);
                    // With ten subdivisions the middle tick reaches three pixels further than the
                    // others.
                    const int end = (sub == 10 && j == 5) ? bottom - b / 2 - 2 : bottom - b / 2 + 1;
                    painter.drawLine(mx, bottom - 1, mx, end);
                }
            }
        }
    }
    // Vertical ruler: ticks run left from the band's right edge, labels read upwards.
    {
        const QRect& band = bands.vertical;
        const RulerAxis axis = rulerAxis(view, canvas, true);
        const int a = bands.verticalTick;
        const int right = band.left() + band.width();
        painter.setClipRect(band);
        if (axis.stepPixels > 0) {
            const int n = int(std::ceil(view.client().height() / axis.stepPixels));
            for (int i = 0; i <= n; ++i) {
                const double y = i * axis.stepPixels + axis.firstOffset;
                const int sy = band.top() + int(y);
                if (i < n) {
                    const QString text =
                        label(axis.firstValue + i * axis.step.step, axis.step.step);
                    painter.save();
                    painter.setPen(textPen);
                    // The origin is moved down by the text's width plus three, and the text is
                    // turned a quarter turn anticlockwise. It then reads upward and ends three
                    // pixels below its tick.
                    painter.translate(band.left(), sy + metrics.horizontalAdvance(text) + 3);
                    painter.rotate(-90);
                    painter.drawText(QPoint(0, metrics.ascent()), text);
                    painter.restore();
                }
                painter.setPen(tickPen);
                painter.drawLine(right - 1, sy, right - a + 1, sy);
                const int sub = axis.step.subdivisions;
                for (int j = 1; j < sub; ++j) {
                    const int my = band.top() + int(y - double(j) / sub * axis.stepPixels);
                    const int end = (sub == 10 && j == 5) ? right - a / 2 - 2 : right - a / 2 + 1;
                    painter.drawLine(right - 1, my, end, my);
                }
            }
        }
    }
    painter.restore();
}

} // namespace editor
