#include "VectorGeometry.h"

#include "ShapeFile.h"

#include "platform/Folders.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QFont fontFromRecord(const LogFont& record)
{
    QFont font(record.faceName.text());
    font.setPixelSize(std::max(1, std::abs(std::int32_t{record.height})));
    if (record.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(std::int32_t{record.weight}, 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    font.setKerning(false);
    return font;
}

// Straight segments are split into sixteen so that warps bend them smoothly.
gfx::Path withSplitLines(const QPainterPath& source)
{
    gfx::Path path;
    QPointF previous;
    for (int i = 0; i < source.elementCount(); ++i) {
        const QPainterPath::Element e = source.elementAt(i);
        const QPointF point(e.x, e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            path.closeFigure();
            path.addPoint(point, gfx::Start);
            break;
        case QPainterPath::LineToElement:
            for (int k = 1; k <= 15; ++k)
                path.addPoint(previous + (point - previous) * (k / 16.0), gfx::Line);
            path.addPoint(point, gfx::Line);
            break;
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement:
            path.addPoint(point, gfx::Bezier);
            break;
        }
        previous = point;
    }
    path.closeFigure(); // glyph contours are closed
    return path;
}

bool buildTextPath(VectorObject& object, QString* error)
{
    VectorData& data = object.data();
    LogFont& font = data.font;
    font.height = -2048;
    font.width = 0;
    font.orientation = std::int32_t(std::floor(data.charRotation * 10.0f));
    QFont qfont = fontFromRecord(font);
    qfont.setLetterSpacing(QFont::AbsoluteSpacing, data.charSpacing * 6.0);
    const QString text = data.text.text();
    if (text.isEmpty())
        return fail(error, QStringLiteral("the text is empty"));
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, QFontMetricsF(qfont).ascent()), qfont, text);
    gfx::Path path = withSplitLines(glyphs);
    path.setFillMode(gfx::FillMode::Winding);
    object.sourcePath() = path.windingOutline(0.25f);
    if (object.sourcePath().isEmpty())
        return fail(error, QStringLiteral("the text has no visible glyphs"));
    object.sourceBounds() = object.sourcePath().bounds();
    return true;
}

bool buildShapePath(VectorObject& object, QString* error)
{
    VectorData& data = object.data();
    if (data.text.isEmpty()) {
        const QString library =
            platform::dataFile(int(platform::DataKind::Shapes), {}, data.shapeFile.text());
        if (!data.text.setText(library))
            return fail(error, QStringLiteral("the shape path is too long"));
    }
    QString why;
    const auto shape = readShapeFile(data.text.text(), &why);
    if (!shape)
        return fail(error, QStringLiteral("shape file %1: %2").arg(data.text.text(), why));
    object.sourcePath() = shape->outline;
    object.sourcePath().setFillMode(gfx::FillMode::Alternate);
    object.sourceBounds() = shape->bounds;
    return true;
}

WarpGrid rectangleGrid(float width, float height)
{
    return {2, 2, {QPointF(0, 0), QPointF(width, 0), QPointF(0, height), QPointF(width, height)}};
}

} // namespace

gfx::Path warpThroughGrid(const gfx::Path& path, const QRectF& bounds, const WarpGrid& grid)
{
    gfx::Path result = path;
    const double left = bounds.left(), top = bounds.top();
    const double w = bounds.width(), h = bounds.height();
    const int cellsX = grid.nx - 1, cellsY = grid.ny - 1;
    for (QPointF& p : result.points()) {
        const int i = std::clamp(int(std::floor((p.x() - left) * cellsX / w)), 0, cellsX - 1);
        const int j = std::clamp(int(std::floor((p.y() - top) * cellsY / h)), 0, cellsY - 1);
        const double x0 = left + w * i / cellsX, x1 = left + w * (i + 1) / cellsX;
        const double y0 = top + h * j / cellsY, y1 = top + h * (j + 1) / cellsY;
        const double fx = (p.x() - x0) / (x1 - x0), fy = (p.y() - y0) / (y1 - y0);
        p = grid.at(i, j) * ((1 - fx) * (1 - fy)) + grid.at(i + 1, j) * (fx * (1 - fy)) +
            grid.at(i + 1, j + 1) * (fx * fy) + grid.at(i, j + 1) * ((1 - fx) * fy);
    }
    return result;
}

bool buildSourcePath(VectorObject& object, QString* error)
{
    object.dropPaths();
    return object.isShape() ? buildShapePath(object, error) : buildTextPath(object, error);
}

bool warpPath(VectorObject& object, QString* error)
{
    const QRectF bounds = object.sourceBounds();
    // A flat outline has no area to spread a grid over.
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return fail(error, QStringLiteral("the outline has no width or height"));
    WarpParams& warp = object.data().warp;
    WarpGrid grid;
    switch (object.textMode()) {
    case TextMode::Simple: {
        if (warp.p(1) > 0)
            warp.setP(0, float(bounds.width()) * warp.p(1) / float(bounds.height()));
        else
            warp.setP(1, float(bounds.height()) * warp.p(0) / float(bounds.width()));
        grid = rectangleGrid(warp.p(0), warp.p(1));
        break;
    }
    default:
        return fail(error,
                    QStringLiteral("text mode %1 cannot be warped").arg(object.data().textMode));
    }
    object.warpedPath() = warpThroughGrid(object.sourcePath(), bounds, grid);
    double left = 1e12, top = 1e12, right = -1e12, bottom = -1e12;
    for (const QPointF& p : object.warpedPath().points()) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    object.warpedBounds() = QRectF(QPointF(left, top), QPointF(right, bottom));
    return true;
}

void placePath(VectorObject& object)
{
    const double sx = object.properties().scaleX, sy = object.properties().scaleY;
    const QRectF warped = object.warpedBounds();
    const QRectF scaled(QPointF(warped.left() * sx, warped.top() * sy),
                        QPointF(warped.right() * sx, warped.bottom() * sy));
    const QRectF bounds =
        scaled.adjusted(-kBitmapMargin, -kBitmapMargin, kBitmapMargin, kBitmapMargin);
    object.finalBounds() = bounds;
    QTransform transform;
    transform.translate(-bounds.left(), -bounds.top());
    transform.scale(sx, sy);
    object.finalPath() = object.warpedPath().transformed(transform);
}

bool rebuildGeometry(VectorObject& object, bool outlineChanged, bool warpChanged, bool sizeChanged,
                     QString* error)
{
    if (outlineChanged) {
        if (!buildSourcePath(object, error) || !warpPath(object, error))
            return false;
        placePath(object);
    } else if (warpChanged) {
        if (!warpPath(object, error))
            return false;
        placePath(object);
    } else if (sizeChanged) {
        placePath(object);
    }
    return true;
}

bool hasOpenFigures(const VectorObject& object)
{
    return object.finalPath().hasOpenFigures();
}
