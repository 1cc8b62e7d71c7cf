/*
 * Tests the extrusion pipeline and the camera that frames it. Each outline is flattened into
 * parallel point and type arrays and passed through buildMesh, orientTriangles,
 * collectBoundaryEdges, normalizeNormals and classifyCorners, each stage working on the output of
 * the one before. The resulting mesh is then checked geometrically: covered tests whether a point
 * lies in a face triangle, and signedArea measures how each contour winds. The camera tests check
 * that fitCamera frames the extruded box in parallel and perspective views, and that inverse
 * undoes a rigid transform.
 */
#include "threed/Extrusion.h"
#include "threed/Camera.h"

#include "document/VectorRecords.h"
#include "gfx/Path.h"

#include "support/ProjectBytes.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

using namespace threed;

namespace {

// Two floats per point, x then y, one entry in types per point, so count() is the number of points
// and points holds twice as many values.
struct Outline {
    std::vector<float> points;
    std::vector<std::uint8_t> types;
    int count() const { return int(types.size()); }
};

Outline outlineOf(const gfx::Path& path)
{
    // Flattening at a tolerance of 0.25 replaces curves with runs of line points, and each type is
    // masked with gfx::TypeMask before it is handed to buildMesh.
    const gfx::Path flat = path.flattened(0.25f);
    Outline outline;
    for (std::size_t i = 0; i < flat.points().size(); ++i) {
        outline.points.push_back(float(flat.points()[i].x()));
        outline.points.push_back(float(flat.points()[i].y()));
        outline.types.push_back(flat.types()[i] & gfx::TypeMask);
    }
    return outline;
}

// The first point starts the figure and every later one is a line point, and closeFigure closes it
// without repeating the start. A loop of n points therefore stays n path points, which the
// closing-duplicate test relies on when it compares pathPointCount with points.size().
gfx::Path polygon(const std::vector<QPointF>& points)
{
    gfx::Path path;
    for (std::size_t i = 0; i < points.size(); ++i)
        path.addPoint(points[i], i == 0 ? gfx::Start : gfx::Line);
    path.closeFigure();
    return path;
}

// Collects the output of every stage of the pipeline so tests can inspect any of them; creases
// holds one entry per mesh vertex.
struct Built {
    ExtrusionMesh mesh;
    std::vector<BoundaryEdge> edges;
    std::vector<std::array<double, 2>> normals;
    std::vector<int> creases;
};

// EXPECT_TRUE rather than ASSERT lets a failed buildMesh still return, so the caller's own asserts
// report the failure. The depth defaults to 10.
Built build(const gfx::Path& path, double depth = 10)
{
    Built b;
    const Outline outline = outlineOf(path);
    EXPECT_TRUE(
        buildMesh(outline.points.data(), outline.types.data(), outline.count(), depth, b.mesh));
    orientTriangles(b.mesh);
    b.edges = collectBoundaryEdges(b.mesh, b.normals);
    normalizeNormals(b.normals);
    // Sized to the vertex count and zeroed before classifyCorners, which writes per vertex index;
    // the star test reads creases[end] for crossing vertices.
    b.creases.assign(b.mesh.vertices.size(), 0);
    classifyCorners(b.mesh, b.edges, b.normals, b.creases);
    return b;
}

// Whether the point lies in one of the face's triangles.
bool covered(const ExtrusionMesh& mesh, double x, double y)
{
    // Triangles is a flat list of index triples, and the t + 2 bound ignores any trailing partial
    // triple. A point counts as covered when it is on the left of, or on, all three edges, which
    // only happens for counter-clockwise triangles in x and y. Example: for a = (0,0), b = (1,0),
    // c = (0,1) and the point (0.2,0.2), the three side values are 0.2, 0.6 and 0.2, all
    // non-negative, so the point is covered.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec3& a = mesh.vertices[std::size_t(mesh.triangles[t])];
        const Vec3& b = mesh.vertices[std::size_t(mesh.triangles[t + 1])];
        const Vec3& c = mesh.vertices[std::size_t(mesh.triangles[t + 2])];
        const auto side = [&](const Vec3& p, const Vec3& q) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        if (side(a, b) >= 0 && side(b, c) >= 0 && side(c, a) >= 0)
            return true;
    }
    return false;
}

// Twice the signed area enclosed by the border edges whose ends lie in [first, end).
double signedArea(const Built& b, int first, int end)
{
    // Shoelace sum over the edges whose from index lies in the range; the to end is not checked.
    // Example: a counter-clockwise unit square (0,0),(1,0),(1,1),(0,1) contributes 0, 1, 1 and 0,
    // giving 2, twice its area.
    double area = 0;
    for (const BoundaryEdge& e : b.edges) {
        if (e.from < first || e.from >= end)
            continue;
        const Vec3& p = b.mesh.vertices[std::size_t(e.from)];
        const Vec3& q = b.mesh.vertices[std::size_t(e.to)];
        area += p.x * q.y - q.x * p.y;
    }
    return area;
}

TEST(Extrusion, LetterWithAHoleRunsOuterBorderCounterClockwiseAndHoleClockwise)
{
    // At 200 pixels the glyph outline is large enough that the 0.25 flattening tolerance gives
    // smooth rings; the two rings of an O are the outer edge and the hole.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(200);
    QPainterPath text;
    text.addText(0, 180, font, QStringLiteral("O"));
    const Built b = build(gfx::Path::fromPainterPath(text, gfx::FillMode::Alternate));
    ASSERT_EQ(b.mesh.contours.size(), 2u);
    ASSERT_FALSE(b.mesh.triangles.empty());

    const Contour outer = b.mesh.contours[0], hole = b.mesh.contours[1];
    const double a0 = signedArea(b, outer.first, outer.first + outer.count);
    const double a1 = signedArea(b, hole.first, hole.first + hole.count);
    // The outer figure encloses more; whichever the font lists first, the larger one runs
    // counter-clockwise (positive with y up) and the smaller clockwise.
    EXPECT_GT(std::max(std::abs(a0), std::abs(a1)), 0);
    EXPECT_GT(std::abs(a0) > std::abs(a1) ? a0 : a1, 0);
    EXPECT_LT(std::abs(a0) > std::abs(a1) ? a1 : a0, 0);

    // Each border edge's normal must point away from the filled face: half a unit along the normal
    // from the edge midpoint must be uncovered, and half a unit against it must be covered. This
    // holds for the hole's edges as well as the outer ones.
    for (const BoundaryEdge& e : b.edges) {
        const Vec3& p = b.mesh.vertices[std::size_t(e.from)];
        const Vec3& q = b.mesh.vertices[std::size_t(e.to)];
        const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
        EXPECT_FALSE(covered(b.mesh, mx + 0.5 * e.normal[0], my + 0.5 * e.normal[1]));
        EXPECT_TRUE(covered(b.mesh, mx - 0.5 * e.normal[0], my - 0.5 * e.normal[1]));
    }
}

TEST(Extrusion, SelfIntersectingOutlineFillsByTheOddRuleWithSharpCrossings)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    std::vector<QPointF> star;
    for (int i = 0; i < 5; ++i) {
        // The angle steps by 4π/5 (144 degrees) from straight up, so each point skips one
        // neighbour and the five edges cross each other.
        const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back({100 + 90 * std::cos(angle), 100 + 90 * std::sin(angle)});
    }
    gfx::Path path = polygon(star);
    // Winding would fill the twice-wound centre, but the test expects the centre to stay empty, so
    // the mesh fills by the odd rule whatever fill mode the path carries.
    path.setFillMode(gfx::FillMode::Winding);
    const Built b = build(path);

    // The mesh turns y upward, so the path's centre (100,100) is (100,-100) here. The top tip is
    // at path y = 100 - 90 = 10, mesh y = -10, so y = -15 lies just inside it.
    EXPECT_FALSE(covered(b.mesh, 100, -100)); // centre
    EXPECT_TRUE(covered(b.mesh, 100, -15));   // top point
    EXPECT_EQ(b.mesh.pathPointCount, 5);
    // Five path points plus the five crossing points the tessellator adds.
    ASSERT_EQ(b.mesh.vertices.size(), 10u); // five crossings made by the tessellator
    int crossingEnds = 0;
    for (const BoundaryEdge& e : b.edges)
        for (auto [end, smooth] : {std::pair{e.from, e.smoothFrom}, std::pair{e.to, e.smoothTo}})
            if (end >= b.mesh.pathPointCount) {
                ++crossingEnds;
                EXPECT_EQ(smooth, -1);
                EXPECT_EQ(b.creases[std::size_t(end)], 1);
            }
    EXPECT_EQ(crossingEnds, 20); // every border edge of the ten-cornered star has one
}

TEST(Extrusion, CircleShadesSmoothlyAndSquareKeepsSharpCorners)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(100, 100), 80, 80);
    const Built round = build(gfx::Path::fromPainterPath(circle, gfx::FillMode::Alternate));
    // A radius-80 circle flattened at a tolerance of 0.25 yields many short segments; more than 30
    // confirms it is no coarse polygon.
    ASSERT_GT(round.edges.size(), 30u);
    for (const BoundaryEdge& e : round.edges) {
        // On a smooth outline each end smooths with its own vertex, and the shading normal must
        // stay within about 26 degrees of the face normal (cosine above 0.9).
        EXPECT_EQ(e.smoothFrom, e.from);
        EXPECT_EQ(e.smoothTo, e.to);
        const auto n = shadingNormal(e, true, round.normals);
        EXPECT_GT(n[0] * e.normal[0] + n[1] * e.normal[1], 0.9);
    }

    const Built square = build(polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    ASSERT_EQ(square.edges.size(), 4u);
    for (const BoundaryEdge& e : square.edges) {
        // A value of -1 means the corner has no smoothing partner. With smoothing off,
        // shadingNormal returns the face normal unchanged, and all four right-angle corners are
        // creases.
        EXPECT_EQ(e.smoothFrom, -1);
        EXPECT_EQ(e.smoothTo, -1);
        EXPECT_EQ(shadingNormal(e, false, square.normals), e.normal);
    }
    for (int c : square.creases)
        EXPECT_EQ(c, 1);
}

TEST(Extrusion, ClosingDuplicatesAreDroppedButThreePointContoursKept)
{
    struct Case {
        std::vector<QPointF> points;
        int contourCount;
    };
    // Case 1: the repeated start point is dropped, leaving 4. Case 2: both the repeat and
    // (0.00001,0) are dropped. Case 3: a repeat that would leave fewer than three points is kept,
    // giving 3. Case 4: (0.001,0) is far enough from the start to stay. pathPointCount always
    // counts every input point.
    const Case cases[] = {
        {{{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}}, 4},
        {{{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}, {0.00001, 0}}, 4},
        {{{0, 0}, {50, 0}, {0, 0}}, 3},
        {{{0, 0}, {50, 0}, {50, 50}, {0.001, 0}}, 4},
    };
    for (const Case& c : cases) {
        const Built b = build(polygon(c.points));
        ASSERT_EQ(b.mesh.contours.size(), 1u);
        EXPECT_EQ(b.mesh.contours[0].count, c.contourCount);
        EXPECT_EQ(b.mesh.pathPointCount, int(c.points.size()));
    }
}

TEST(Extrusion, ContoursSplitAtStartPointsAndAnEmptyOutlineGivesOneEmptyContour)
{
    ExtrusionMesh mesh;
    // Null arrays with a count of 0 are accepted and give one contour with no points and no
    // triangles.
    ASSERT_TRUE(buildMesh(nullptr, nullptr, 0, 5, mesh));
    ASSERT_EQ(mesh.contours.size(), 1u);
    EXPECT_EQ(mesh.contours[0].count, 0);
    EXPECT_TRUE(mesh.triangles.empty());

    gfx::Path two = polygon({{0, 0}, {10, 0}, {10, 10}});
    // A Start point at index 3 begins a second contour of two points; with only two points it
    // encloses nothing.
    two.addPoint({20, 20}, gfx::Start);
    two.addPoint({30, 20}, gfx::Line | gfx::CloseFlag);
    const Built b = build(two, 0);
    ASSERT_EQ(b.mesh.contours.size(), 2u);
    EXPECT_EQ(b.mesh.contours[1].first, 3);
    EXPECT_EQ(b.mesh.contours[1].count, 2);
    EXPECT_EQ(b.mesh.triangles.size(), 3u); // the two-point contour adds no triangle
    EXPECT_EQ(b.mesh.depth, 0);
    // Path point (10,0) becomes y = -0.0, which compares equal to 0. Point (30,20) becomes
    // (30,-20).
    EXPECT_EQ(b.mesh.vertices[1].y, -0.0); // y turned upward
    EXPECT_EQ(b.mesh.vertices[4].x, 30);
    EXPECT_EQ(b.mesh.vertices[4].y, -20);
}

TEST(Extrusion, ResetAfterEditsRestoresEveryDefaultAndTurnsTheEffectOff)
{
    Object3DSettings settings;
    // Filling every byte with 0x5A first means any field the reset leaves alone shows up in the
    // byte-for-byte comparison below.
    std::memset(&settings, 0x5A, sizeof settings);
    ASSERT_TRUE(settings.texturePath.setText(QStringLiteral("/pictures/wood.png")));
    resetObject3DSettings(settings);
    const QByteArray expected = projectbytes::threeDRecord(false);
    ASSERT_EQ(expected.size(), qsizetype(sizeof settings));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&settings), sizeof settings), expected);
}

TEST(Camera, ParallelViewFitsTheTurnedAndTiltedBox)
{
    const int w = 300, h = 100;
    const double depth = 30;
    // A fourth argument of 0 asks for a parallel view; the perspective test below passes 45 and
    // gets a non-parallel camera.
    for (auto [turn, tilt] : {std::pair{0.0, 0.0}, {35.0, -20.0}, {90.0, 10.0}, {-150.0, 60.0}}) {
        const Camera camera = fitCamera(w, h, depth, 0, turn, tilt);
        ASSERT_TRUE(camera.parallel);
        // The view window keeps the bitmap's aspect ratio, 300 / 100 = 3.
        EXPECT_NEAR((camera.right - camera.left) / (camera.top - camera.bottom), 3.0, 1e-9);
        double reachX = 0, reachY = 0;
        // Bits 0, 1 and 2 of i pick x = w, y = -h and z = -depth, so the eight values are the box
        // corners, lying below y = 0 and behind z = 0.
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = transformPoint(
                camera.modelView, {(i & 1) ? w : 0.0, (i & 2) ? -h : 0.0, (i & 4) ? -depth : 0.0});
            reachX = std::max(reachX, std::abs(p.x) / camera.right);
            reachY = std::max(reachY, std::abs(p.y) / camera.top);
        }
        EXPECT_LE(std::max(reachX, reachY), 1 + 1e-9);
        // The tightest corner must reach exactly 1: the box touches the view edge on at least one
        // axis and no corner passes it.
        EXPECT_NEAR(std::max(reachX, reachY), 1, 1e-9) << turn << " " << tilt;
    }
}

TEST(Camera, PerspectiveFacingViewNearlyFillsTheBitmapWithTheFrontFace)
{
    const int w = 400, h = 200;
    const Camera camera = fitCamera(w, h, 60, 45, 0, 0);
    ASSERT_FALSE(camera.parallel);
    // Project the front face's corners through the frustum.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {double(w), -double(h)}}) {
        const Vec3 p = transformPoint(camera.modelView, {x, y, 0});
        // Projects onto the near plane by similar triangles (x times near over -z), then divides
        // by the half-width to get a coordinate in -1 to 1.
        const double ndcX = (p.x * camera.nearPlane / -p.z) / camera.right;
        const double ndcY = (p.y * camera.nearPlane / -p.z) / camera.top;
        // The front face's corners stop just short of the horizontal edge, at 1/1.0025, while
        // vertically the 2:1 face stays inside.
        EXPECT_NEAR(std::abs(ndcX), 1 / 1.0025, 1e-6);
        EXPECT_LT(std::abs(ndcY), 1.0);
    }
    EXPECT_GT(camera.eye.z, 0);
    // The eye sits in front of the middle of the front face, (w/2, -h/2), looking along +z.
    EXPECT_NEAR(camera.eye.x, w / 2.0, 1e-9);
    EXPECT_NEAR(camera.eye.y, -h / 2.0, 1e-9);
    EXPECT_NEAR(camera.view.z, 1, 1e-12);

    const Camera behind = fitCamera(w, h, 60, 45, 180, 0);
    // Turned half a turn, the eye moves behind the back face at z = -60 and looks the other way.
    EXPECT_LT(behind.eye.z, -60);
    EXPECT_NEAR(behind.view.z, -1, 1e-12);
}

TEST(Camera, InverseUndoesARigidMotion)
{
    const Matrix4 m = multiply(translationMatrix(3, -4, 5),
                               multiply(rotationMatrix(30, 0, 1, 0), rotationMatrix(-70, 1, 0, 0)));
    // A rotation and translation have an exact inverse, so the product must match the identity in
    // all 16 entries.
    const Matrix4 product = multiply(inverse(m), m);
    const Matrix4 identity = identityMatrix();
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity[i], 1e-12);
}

} // namespace

TEST(Extrusion, CrossingBoundGrowsWithTheCrossingsNotThePoints)
{
    // A star whose every edge crosses almost every other, and a circle of ten times as many
    // points that crosses itself nowhere.
    auto star = [](int n) {
        std::vector<QPointF> points;
        for (int i = 0; i < n; ++i) {
            // n / 2 is integer division: for n = 301 the step is 150/301 of a turn, almost half.
            // Since 150 and 301 share no factor, every point is visited once, and each edge cuts
            // across nearly all the others.
            const double a = 2 * std::numbers::pi * i * (n / 2) / n;
            points.emplace_back(200 + 190 * std::cos(a), 200 + 190 * std::sin(a));
        }
        return outlineOf(polygon(points));
    };
    std::vector<QPointF> round;
    for (int i = 0; i < 3000; ++i)
        round.emplace_back(200 + 190 * std::cos(i * 2 * std::numbers::pi / 3000),
                           200 + 190 * std::sin(i * 2 * std::numbers::pi / 3000));
    const Outline circle = outlineOf(polygon(round));
    const Outline crossed = star(301);
    // The largest possible limit stops the counting from ending early.
    const std::int64_t all = std::numeric_limits<std::int64_t>::max();
    EXPECT_LT(crossingBound(circle.points.data(), circle.types.data(), circle.count(), all), 10000);
    const std::int64_t bound =
        crossingBound(crossed.points.data(), crossed.types.data(), crossed.count(), all);
    // 301 edges, each crossing about 300 others: 45000 crossings.
    EXPECT_GT(bound, 45000);
    // A small star visits few cells, which are counted apart from the whole grid: 31 edges,
    // 434 crossings.
    const Outline small = star(31);
    EXPECT_GE(crossingBound(small.points.data(), small.types.data(), small.count(), all), 434);
    // Counting stops soon after the limit.
    EXPECT_LT(crossingBound(crossed.points.data(), crossed.types.data(), crossed.count(), 1000),
              bound / 2);
}
