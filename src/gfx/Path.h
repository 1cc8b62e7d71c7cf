#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Point types of a path: a figure starts with Start, continues with Line points or with
// Bezier points in threes (two control points and an end point); CloseFlag on a point closes
// its figure after it.
enum PointType : std::uint8_t {
    Start = 0,
    Line = 1,
    Bezier = 3,
    TypeMask = 0x07,
    CloseFlag = 0x80,
};

enum class FillMode { Alternate, Winding };

// One figure of a path: its points [first, first + count), closed when its last point carries
// the close flag.
struct Figure {
    int first = 0;
    int count = 0;
    bool closed = false;
};

// A path as the stored outlines keep it: points with one type byte each, and a fill mode.
class Path {
public:
    Path() = default;
    Path(std::vector<QPointF> points, std::vector<std::uint8_t> types,
         FillMode fillMode = FillMode::Alternate);

    const std::vector<QPointF>& points() const { return m_points; }
    const std::vector<std::uint8_t>& types() const { return m_types; }
    std::vector<QPointF>& points() { return m_points; }
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode) { m_fillMode = mode; }
    bool isEmpty() const { return m_points.empty(); }
    int count() const { return int(m_points.size()); }

    void addPoint(QPointF point, std::uint8_t type);
    void closeFigure();

    // True when every figure starts with a Start point, only known types appear and Bezier
    // points come in complete threes.
    bool isValid() const;
    // The smallest rectangle holding every point, control points included.
    QRectF bounds() const;

    QPainterPath toPainterPath() const;
    // Figures from a Qt path (curves as Bezier points).
    static Path fromPainterPath(const QPainterPath& path, FillMode fillMode);

    Path transformed(const QTransform& transform) const;
    // Curves replaced by line points no further than `flatness` from the curve. Stops once
    // the result holds more than `maxPoints` points, so a caller that refuses bigger outlines
    // never pays for all of them.
    Path flattened(float flatness, std::size_t maxPoints = SIZE_MAX) const;
    // The outline of the area the path covers under the winding rule, as line segments:
    // overlapping figures merge into one.
    Path windingOutline(float flatness) const;
    // The figures in order; a figure begins at each Start point.
    std::vector<Figure> figures() const;
    // Figures whose last point closes them, and the others.
    void splitFigures(Path& closed, Path& open) const;
    bool hasOpenFigures() const;

private:
    std::vector<QPointF> m_points;
    std::vector<std::uint8_t> m_types;
    FillMode m_fillMode = FillMode::Alternate;
};

} // namespace gfx
