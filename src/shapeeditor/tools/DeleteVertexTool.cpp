/*
 * Deletes the vertex under the pointer. removePoint() converts the figure into a list of anchor
 * nodes, edits that list so the remaining segments stay well formed, and rebuilds the figure's
 * points and segments from it, which avoids shifting segment starts by hand. press() tests points
 * in figure order, then point order, and removes the figure from the document once one point or
 * none is left.
 */
#include "DeleteVertexTool.h"

#include "shapeeditor/ShapeDocument.h"

namespace shapeeditor {
namespace {

// A figure as its anchors, each reached from the previous one by a line or a Bezier with two
// control points; easier to edit than the flat point list.
struct Node {
    QPointF anchor;
    std::uint8_t kind = gfx::Line;
    QPointF control1, control2;
};

std::vector<Node> nodesOf(const Figure& figure)
{
    // The first node is the start point; each later node owns one point for a line, or three (two
    // controls, then the anchor) for a Bezier.
    std::vector<Node> nodes{{figure.points.front(), gfx::Start, {}, {}}};
    for (const Segment& segment : figure.segments) {
        const auto at = [&](int i) { return figure.points[std::size_t(segment.start + i)]; };
        if (segment.kind == gfx::Bezier)
            nodes.push_back({at(2), gfx::Bezier, at(0), at(1)});
        else
            nodes.push_back({at(0), gfx::Line, {}, {}});
    }
    return nodes;
}

void rebuildFrom(Figure& figure, const std::vector<Node>& nodes)
{
    const bool closed = figure.closed;
    figure.start(nodes.front().anchor);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i].kind == gfx::Bezier)
            figure.addBezier(nodes[i].control1, nodes[i].control2, nodes[i].anchor);
        else
            figure.addLine(nodes[i].anchor);
    }
    // Closedness is saved before start() runs; a closed figure left with one segment or none is
    // left open.
    figure.closed = closed && figure.segments.size() > 1;
    figure.rebuildPath();
}

} // namespace

void removePoint(Figure& figure, int index)
{
    std::vector<Node> nodes = nodesOf(figure);
    // Find the node owning the point: node 0 owns point 0, a Bezier node its three points.
    int point = 0;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const int owned = nodes[n].kind == gfx::Bezier ? 3 : 1;
        // Example: points P0, C1, C2, P1, P2 with a Bezier then a line; index 3 is P1, the
        // Bezier's anchor, so the merged segment becomes a Bezier from P0 to P2 with controls C1
        // and P2.
        if (index < point + owned) {
            const bool anchor = index == point + owned - 1;
            // A control point drops both controls, and the segment becomes a straight line to its
            // anchor.
            if (!anchor) {
                nodes[n].kind = gfx::Line;
            } else if (n == 0) {
                nodes.erase(nodes.begin());
                if (!nodes.empty())
                    nodes.front() = {nodes.front().anchor, gfx::Start, {}, {}};
            } else if (n + 1 < nodes.size()) {
                Node& next = nodes[n + 1];
                if (nodes[n].kind == gfx::Bezier || next.kind == gfx::Bezier) {
                    // A line on either side lends an anchor as its control: the merged segment's
                    // start point for the removed node, the next anchor for the next node.
                    const QPointF c1 =
                        nodes[n].kind == gfx::Bezier ? nodes[n].control1 : nodes[n - 1].anchor;
                    const QPointF c2 = next.kind == gfx::Bezier ? next.control2 : next.anchor;
                    next = {next.anchor, gfx::Bezier, c1, c2};
                }
                nodes.erase(nodes.begin() + std::ptrdiff_t(n));
            } else {
                // The last anchor simply goes with its segment.
                nodes.pop_back();
            }
            break;
        }
        point += owned;
    }
    // An index past the last point leaves the nodes unchanged, so the figure is rebuilt as it was.
    if (nodes.empty()) {
        figure.clear();
        return;
    }
    rebuildFrom(figure, nodes);
}

bool DeleteVertexTool::press(ShapeDocument& document, const ToolInput& input)
{
    const double tolerance = kPointTolerance / input.zoom;
    auto& figures = document.figures();
    for (int f = 0; f < int(figures.size()); ++f) {
        Figure& figure = figures[std::size_t(f)];
        for (int i = 0; i < int(figure.points.size()); ++i) {
            const QPointF d = figure.points[std::size_t(i)] - input.point;
            // Squared distances avoid a square root; a point exactly at the tolerance is not hit.
            if (d.x() * d.x() + d.y() * d.y() >= tolerance * tolerance)
                continue;
            removePoint(figure, i);
            if (figure.points.size() <= 1)
                document.remove(f);
            document.push();
            return true;
        }
    }
    return false;
}

} // namespace shapeeditor
