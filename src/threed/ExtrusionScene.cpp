/*
 * Fills the object's bitmap with its fill brush, then turns the closed figures of its outline into
 * an extruded solid seen from a fitted camera, ready for the renderers. A null brush stops early
 * with success and nothing built. The outline is flattened and refused when it has too many points
 * or may cross itself too often; otherwise it is meshed at a depth taken from the bitmap's height.
 * Each border edge is marked as facing or not and given a sort key. Edges are then sorted, vertex
 * crease counts and corners are worked out, and the scene records which end caps can be seen.
 */
#include "ExtrusionScene.h"

#include <QPainter>

#include <algorithm>

namespace threed {

namespace {

constexpr float kFlatness = 0.25f;
// The tessellator's work grows with the outline's points and with the places where its edges
// cross: beyond these an outline is refused. A text of 130 characters, 400 pixels high, has
// 18000 points and a crossing bound of 24000; an outline of 300 edges that all cross one another
// reaches 165000 and takes seconds.
constexpr std::size_t kMaxOutlinePoints = 200000;
constexpr std::int64_t kMaxCrossings = 100000;

} // namespace

Outcome buildExtrusionScene(const ExtrusionSource& object, QImage& source, ExtrusionScene& scene,
                            bool& filled)
{
    // Set first, so that a failing brush and an object without fill both return with it false.
    filled = false;
    const Result<const QBrush*> built = object.buildFillBrush();
    if (!built)
        return built.outcome();
    const QBrush* brush = *built;
    if (!brush)
        return Outcome::success();
    filled = true;
    {
        QPainter painter(&source);
        if (!painter.isActive())
            return fail(QStringLiteral("cannot draw into the object's bitmap"));
        // Source mode replaces every pixel, alpha included, instead of blending the brush over
        // what the bitmap held.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(source.rect(), *brush);
    }

    const Object3DSettings& settings = object.settings;
    const int w = source.width(), h = source.height();
    // The setting is a percentage of the bitmap's height: h = 200 with depth 25 gives 50 pixels.
    const double depth = h * double(settings.depth) * 0.01;
    scene.width = w;
    scene.height = h;
    scene.depth = depth;
    gfx::Path closed, open;
    object.outline.splitFigures(closed, open);
    // The limit is passed to flattening as well, but the point count is still checked here.
    const gfx::Path flat = closed.flattened(kFlatness, kMaxOutlinePoints);
    if (flat.points().size() > kMaxOutlinePoints)
        return fail(QStringLiteral("the outline has more than %1 points, too many for 3D")
                        .arg(kMaxOutlinePoints));
    std::vector<float> points;
    std::vector<std::uint8_t> types;
    // Two floats per point, x then y, with the types masked to their tag bits, in the layout that
    // crossingBound and buildMesh take.
    points.reserve(flat.points().size() * 2);
    for (std::size_t i = 0; i < flat.points().size(); ++i) {
        points.push_back(float(flat.points()[i].x()));
        points.push_back(float(flat.points()[i].y()));
        types.push_back(flat.types()[i] & gfx::TypeMask);
    }
    // Refused before meshing, so that a pathological outline never reaches the tessellator.
    if (crossingBound(points.data(), types.data(), flat.count(), kMaxCrossings) > kMaxCrossings)
        return fail(
            QStringLiteral("the outline may cross itself more than %1 times, too often for 3D")
                .arg(kMaxCrossings));
    ExtrusionMesh& mesh = scene.mesh;
    if (Outcome meshed = buildMesh(points.data(), types.data(), flat.count(), depth, mesh); !meshed)
        return meshed;

    const Camera& camera = scene.camera = fitCamera(w, h, depth, double(settings.viewAngle),
                                                    double(settings.turn), double(settings.tilt));
    orientTriangles(mesh);
    std::vector<std::array<double, 2>>& normals = scene.normals;
    std::vector<BoundaryEdge>& edges = scene.edges = collectBoundaryEdges(mesh, normals);
    std::vector<int>& creases = scene.creases;
    // One counter per vertex: each facing edge adds one to both of its ends, so a vertex between
    // two facing edges ends at 2.
    creases.assign(mesh.vertices.size(), 0);
    const Vec3& v = camera.view;
    const Vec3& e = camera.eye;
    for (BoundaryEdge& edge : edges) {
        const Vec3& a = mesh.vertices[std::size_t(edge.from)];
        const Vec3& b = mesh.vertices[std::size_t(edge.to)];
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // Parallel view: an edge faces when the view direction's xy part points along its normal,
        // and its key is the negated projection of its midpoint on that direction. Perspective:
        // the test uses the vector from the edge's start to the eye, and the key is the smaller
        // squared xy distance from either end to the eye.
        if (camera.parallel) {
            edge.facing = v.x * edge.normal[0] + v.y * edge.normal[1] > 0;
            edge.sortKey = -(mx * v.x + my * v.y);
        } else {
            edge.facing = (e.x - a.x) * edge.normal[0] + (e.y - a.y) * edge.normal[1] > 0;
            const double da = (e.x - a.x) * (e.x - a.x) + (e.y - a.y) * (e.y - a.y);
            const double db = (e.x - b.x) * (e.x - b.x) + (e.y - b.y) * (e.y - b.y);
            edge.sortKey = std::min(da, db);
        }
        if (edge.facing) {
            ++creases[std::size_t(edge.from)];
            ++creases[std::size_t(edge.to)];
        }
    }
    // A stable sort keeps equal keys in collection order, so the same outline always draws in the
    // same order.
    std::stable_sort(edges.begin(), edges.end(), [](const BoundaryEdge& l, const BoundaryEdge& r) {
        return l.sortKey < r.sortKey;
    });
    // The facing test needs only the sign of a dot product, so normals can be normalized after it,
    // before classifyCorners uses them.
    normalizeNormals(normals);
    classifyCorners(mesh, edges, normals, creases);
    // The comparisons put the front cap at z = 0 and the back cap at z = -depth. A view with z =
    // 0, or an eye between the two planes, sees neither cap.
    if (camera.parallel) {
        scene.frontVisible = v.z > 0;
        scene.backVisible = v.z < 0;
    } else {
        scene.frontVisible = e.z > 0;
        scene.backVisible = e.z < -depth;
    }
    return Outcome::success();
}

} // namespace threed
