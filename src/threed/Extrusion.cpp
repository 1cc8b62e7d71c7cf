/*
 * Turns a flat path of float x,y pairs, where type 0 marks the first point of each figure, into a
 * triangulated face with boundary data for extrusion. buildMesh splits the path into contours,
 * flips y and triangulates through the GLU tessellator, which may append crossing vertices after
 * the path's own. orientTriangles then winds every triangle counter-clockwise.
 * collectBoundaryEdges relies on that winding to give each outline edge a normal pointing away
 * from the filled side, and sums those normals per path point. After normalizeNormals,
 * classifyCorners marks each edge end as smooth or a crease, and shadingNormal picks the normal
 * used to light it. crossingBound is a separate grid estimate of edge pairs sharing cells.
 */
#include "Extrusion.h"

#include "GlLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace threed {

namespace {

constexpr double kSmoothDot = 0.9;
// Closing duplicates: within this of the first point in both coordinates.
constexpr double kSamePoint = 4.37114e-05;

// The tessellator's user data for vertex i is i + 1, so that vertex 0 is not a null pointer,
// which the tessellator treats as "no data".
void* vertexData(int index)
{
    return reinterpret_cast<void*>(std::intptr_t(index) + 1);
}
int vertexIndex(void* data)
{
    return int(reinterpret_cast<std::intptr_t>(data) - 1);
}

// The tessellator's begin, end and error reports are accepted and dropped; only the vertex stream
// is kept.
void GLAPIENTRY ignoreBegin(GLenum, void*) {}
void GLAPIENTRY ignoreEnd(void*) {}
void GLAPIENTRY ignoreError(GLenum, void*) {}
// Registered so that the tessellator emits independent triangles only.
void GLAPIENTRY ignoreEdgeFlag(GLboolean, void*) {}

// Each call appends one corner index; `polygon` is the mesh given to gluTessBeginPolygon, and
// consecutive triples form the triangles.
void GLAPIENTRY appendVertex(void* vertex, void* polygon)
{
    static_cast<ExtrusionMesh*>(polygon)->triangles.push_back(vertexIndex(vertex));
}

// Called where contours cross or touch. The new point is appended after the path's points, so its
// index is at least pathPointCount.
void GLAPIENTRY combineVertex(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* polygon)
{
    auto& mesh = *static_cast<ExtrusionMesh*>(polygon);
    mesh.vertices.push_back({coords[0], coords[1], coords[2]});
    *out = vertexData(int(mesh.vertices.size()) - 1);
}

// unique_ptr never calls its deleter on null, so glu may be null when creation failed.
struct TessDeleter {
    const GluLibrary* glu;
    void operator()(GLUtesselator* tess) const { glu->gluDeleteTess(tess); }
};

using Callback = void(GLAPIENTRY*)();

template <typename F> Callback callback(F* function)
{
    return reinterpret_cast<Callback>(function);
}

// How many edges pass through each cell of the grid, each count before its increment.
class CellCounts {
public:
    // Sized for `visits` increments, or the whole grid of `cells` when that is no larger.
    CellCounts(std::size_t visits, std::size_t cells)
    {
        // The table has at least twice as many slots as increments, a power of two from 16 up, so
        // probing always finds a free slot. For example, 100 visits give 256 slots.
        std::size_t size = 16;
        while (size < 2 * visits)
            size *= 2;
        // When the table would be at least as large as the grid, the plain grid indexed by cell
        // number is used instead.
        if (size >= cells) {
            m_grid.assign(cells, 0);
            return;
        }
        m_keys.assign(size, -1);
        m_counts.assign(size, 0);
    }

    std::int32_t increment(int cell)
    {
        if (!m_grid.empty())
            return m_grid[std::size_t(cell)]++;
        const std::size_t mask = m_keys.size() - 1;
        // Open addressing with linear probing: a multiplicative hash picks the first slot and -1
        // marks an empty key.
        for (std::size_t slot = (std::uint32_t(cell) * 2654435761u) & mask;;
             slot = (slot + 1) & mask) {
            if (m_keys[slot] == cell)
                return m_counts[slot]++;
            if (m_keys[slot] < 0) {
                m_keys[slot] = cell;
                return m_counts[slot]++;
            }
        }
    }

private:
    std::vector<std::int32_t> m_grid;
    std::vector<std::int32_t> m_keys;
    std::vector<std::int32_t> m_counts;
};

std::array<double, 2> edgeNormal(const Vec3& a, const Vec3& b)
{
    // The direction turned a quarter clockwise: for a → b = (1, 0) the normal is (0, -1), away
    // from the left side where a counter-clockwise triangle lies.
    const double nx = b.y - a.y, ny = a.x - b.x;
    const double length = std::hypot(nx, ny);
    if (length == 0)
        return {0, 0};
    return {nx / length, ny / length};
}

} // namespace

std::int64_t crossingBound(const float* points, const std::uint8_t* types, int count,
                           std::int64_t limit)
{
    if (count < 2)
        return 0;
    constexpr int kCells = 1024;
    float left = points[0], top = points[1], right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[2 * i]);
        right = std::max(right, points[2 * i]);
        top = std::min(top, points[2 * i + 1]);
        bottom = std::max(bottom, points[2 * i + 1]);
    }
    // The bounding box maps onto a 1024 by 1024 grid. The 1e-9 floor keeps a flat box from
    // dividing by zero, and the clamp keeps every cell index within 0 to 1023.
    const double sx = kCells / std::max(double(right - left), 1e-9);
    const double sy = kCells / std::max(double(bottom - top), 1e-9);
    auto cellOf = [&](int i) {
        return std::pair{std::clamp((points[2 * i] - left) * sx, 0.0, kCells - 1.0),
                         std::clamp((points[2 * i + 1] - top) * sy, 0.0, kCells - 1.0)};
    };
    auto stepsOf = [&](int from, int to) {
        const auto [x0, y0] = cellOf(from);
        const auto [x1, y1] = cellOf(to);
        // Steps are half a cell long: going from cell (0,0) to cell (3,1) gives int(6) + 1 = 7
        // steps.
        return int(2 * std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    };
    auto forEachEdge = [&](auto&& visit) {
        int first = 0;
        for (int i = 1; i <= count; ++i) {
            // A type-0 point or the path's end closes the current figure; a figure of more than
            // two points also gets its closing edge back to its first point.
            if (i == count || types[i] == 0) {
                for (int j = first; j + 1 < i; ++j)
                    if (!visit(j, j + 1))
                        return;
                if (i - first > 2 && !visit(i - 1, first))
                    return;
                first = i;
            }
        }
    };
    // Edges per cell. The whole grid is 4 MB whose zeroing, page by page, costs more than the
    // rest of a usual outline's count: an outline that visits few cells counts them in a small
    // table instead.
    std::int64_t visits = 0;
    // This first pass only counts samples to size the table, stopping early at a quarter of the
    // grid.
    forEachEdge([&](int from, int to) {
        visits += stepsOf(from, to) + 1;
        return visits < std::int64_t(kCells) * kCells / 4;
    });
    CellCounts edges(visits < std::int64_t(kCells) * kCells / 4 ? std::size_t(visits)
                                                                : std::size_t(kCells) * kCells,
                     std::size_t(kCells) * kCells);
    std::vector<int> visited;
    std::int64_t pairs = 0;
    // An edge walks the cells along it in half-cell steps.
    auto addEdge = [&](int from, int to) {
        const auto [x0, y0] = cellOf(from);
        const auto [x1, y1] = cellOf(to);
        const int steps = stepsOf(from, to);
        visited.clear();
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            const int cell = int(y0 + (y1 - y0) * t) * kCells + int(x0 + (x1 - x0) * t);
            // Half-cell steps land in a cell more than once; checking the last three cells of this
            // edge keeps it from counting the same cell twice.
            if (std::find(visited.end() - std::min<std::ptrdiff_t>(visited.size(), 3),
                          visited.end(), cell) != visited.end())
                continue;
            visited.push_back(cell);
            // Each increment returns the count before it, so a cell crossed by n edges adds
            // n(n-1)/2 in all.
            pairs += edges.increment(cell);
        }
        // Returning false stops the walk once pairs passes limit, so the result is then only known
        // to exceed it.
        return pairs <= limit;
    };
    forEachEdge(addEdge);
    return pairs;
}

QString tessellatorFailureText()
{
    return QStringLiteral("Creation of tesselation object failed.");
}

Outcome buildMesh(const float* points, const std::uint8_t* types, int count, double depth,
                  ExtrusionMesh& mesh)
{
    mesh = ExtrusionMesh{};
    mesh.depth = depth;
    mesh.pathPointCount = std::max(count, 0);

    int start = 0, run = 0;
    for (int i = 0; i < count; ++i) {
        // A type-0 point starts a new contour unless it is the path's first point; an empty path
        // still yields one contour of count 0.
        if (types[i] == 0 && run > 0) {
            mesh.contours.push_back({start, run});
            start = i;
            run = 0;
        }
        ++run;
    }
    mesh.contours.push_back({start, run});

    mesh.vertices.reserve(std::size_t(mesh.pathPointCount));
    for (int i = 0; i < count; ++i)
        mesh.vertices.push_back({double(points[2 * i]), -double(points[2 * i + 1]), 0.0});

    for (Contour& contour : mesh.contours) {
        // Trailing points within kSamePoint of the first in both coordinates are dropped from the
        // contour, never below three points. For example, a five-point contour closed on its first
        // point becomes four. The vertices themselves stay in the list.
        while (contour.count > 3) {
            const Vec3& first = mesh.vertices[std::size_t(contour.first)];
            const Vec3& last = mesh.vertices[std::size_t(contour.first + contour.count - 1)];
            if (std::abs(last.x - first.x) < kSamePoint && std::abs(last.y - first.y) < kSamePoint)
                --contour.count;
            else
                break;
        }
    }

    const Result<GluLibrary>& opened = glu();
    const GluLibrary* const library = opened ? &*opened : nullptr;
    // Without the library there is no tessellator, and the failure text adds the reason the
    // library could not be opened.
    std::unique_ptr<GLUtesselator, TessDeleter> tess(library ? library->gluNewTess() : nullptr,
                                                     TessDeleter{library});
    if (!tess) {
        mesh = ExtrusionMesh{};
        return fail(library ? tessellatorFailureText()
                            : tessellatorFailureText() + QLatin1Char(' ') + opened.reason());
    }
    library->gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, callback(ignoreBegin));
    library->gluTessCallback(tess.get(), GLU_TESS_END_DATA, callback(ignoreEnd));
    library->gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, callback(ignoreError));
    library->gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, callback(ignoreEdgeFlag));
    library->gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, callback(appendVertex));
    library->gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, callback(combineVertex));

    library->gluTessBeginPolygon(tess.get(), &mesh);
    for (const Contour& contour : mesh.contours) {
        library->gluTessBeginContour(tess.get());
        for (int i = contour.first; i < contour.first + contour.count; ++i) {
            // The tessellator copies the position, so later growth of the list is harmless.
            GLdouble position[3] = {mesh.vertices[std::size_t(i)].x,
                                    mesh.vertices[std::size_t(i)].y, 0.0};
            library->gluTessVertex(tess.get(), position, vertexData(i));
        }
        library->gluTessEndContour(tess.get());
    }
    library->gluTessEndPolygon(tess.get());
    // A tessellator that gave up midway leaves an incomplete last triangle.
    mesh.triangles.resize(mesh.triangles.size() - mesh.triangles.size() % 3);
    return Outcome::success();
}

void orientTriangles(ExtrusionMesh& mesh)
{
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec3& p0 = mesh.vertices[std::size_t(mesh.triangles[t])];
        const Vec3& p1 = mesh.vertices[std::size_t(mesh.triangles[t + 1])];
        const Vec3& p2 = mesh.vertices[std::size_t(mesh.triangles[t + 2])];
        // The z of the cross product of the edges from p0. Zero or negative means clockwise or
        // degenerate, and swapping two corners makes every nondegenerate triangle
        // counter-clockwise.
        const double cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (cross <= 0)
            std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    }
}

std::vector<BoundaryEdge> collectBoundaryEdges(const ExtrusionMesh& mesh,
                                               std::vector<std::array<double, 2>>& normalSums)
{
    std::map<std::uint64_t, std::pair<int, int>> open;
    auto toggle = [&](int from, int to) {
        const auto low = std::uint32_t(std::min(from, to));
        const auto high = std::uint32_t(std::max(from, to));
        // The key ignores direction, so two triangles sharing an edge meet on one entry and
        // cancel. An edge used by an odd number of triangles stays, with the direction of its
        // first use.
        const std::uint64_t key = (std::uint64_t(high) << 32) | low;
        const auto [it, inserted] = open.try_emplace(key, from, to);
        if (!inserted)
            open.erase(it);
    };
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        toggle(mesh.triangles[t], mesh.triangles[t + 1]);
        toggle(mesh.triangles[t + 1], mesh.triangles[t + 2]);
        toggle(mesh.triangles[t + 2], mesh.triangles[t]);
    }

    // Sums are kept only for path points; crossing vertices from the tessellator get none.
    normalSums.assign(std::size_t(mesh.pathPointCount), {0.0, 0.0});
    std::vector<BoundaryEdge> edges;
    edges.reserve(open.size());
    // The map runs in key order, so edges come out sorted by higher, then lower, end index.
    for (const auto& [key, pair] : open) {
        BoundaryEdge edge;
        edge.from = pair.first;
        edge.to = pair.second;
        edge.normal =
            edgeNormal(mesh.vertices[std::size_t(edge.from)], mesh.vertices[std::size_t(edge.to)]);
        for (int end : {edge.from, edge.to}) {
            if (end < mesh.pathPointCount) {
                normalSums[std::size_t(end)][0] += edge.normal[0];
                normalSums[std::size_t(end)][1] += edge.normal[1];
            }
        }
        edges.push_back(edge);
    }
    return edges;
}

void normalizeNormals(std::vector<std::array<double, 2>>& normals)
{
    for (auto& n : normals) {
        const double length = std::hypot(n[0], n[1]);
        if (length > 0) {
            n[0] /= length;
            n[1] /= length;
        }
    }
}

void classifyCorners(const ExtrusionMesh& mesh, std::vector<BoundaryEdge>& edges,
                     const std::vector<std::array<double, 2>>& normals, std::vector<int>& creases)
{
    auto smooth = [&](const BoundaryEdge& edge, int end) {
        // A crossing vertex has no averaged normal and so is always a crease.
        if (end >= mesh.pathPointCount)
            return false;
        const auto& n = normals[std::size_t(end)];
        // At a right-angle corner the edge normals (1,0) and (0,1) average to (0.707, 0.707). Its
        // dot product with either edge normal is 0.707, below 0.9, so both edges treat the corner
        // as a crease.
        return n[0] * edge.normal[0] + n[1] * edge.normal[1] > kSmoothDot;
    };
    for (BoundaryEdge& edge : edges) {
        edge.smoothFrom = smooth(edge, edge.from) ? edge.from : -1;
        edge.smoothTo = smooth(edge, edge.to) ? edge.to : -1;
        // creases is indexed by vertex and must also cover crossing vertices. A point marked by
        // any of its edges stays marked, since nothing here clears it.
        if (edge.smoothFrom < 0)
            creases[std::size_t(edge.from)] = 1;
        if (edge.smoothTo < 0)
            creases[std::size_t(edge.to)] = 1;
    }
}

std::array<double, 2> shadingNormal(const BoundaryEdge& edge, bool atFrom,
                                    const std::vector<std::array<double, 2>>& normals)
{
    const int smoothEnd = atFrom ? edge.smoothFrom : edge.smoothTo;
    // A smooth end takes the point's averaged normal for soft shading; a crease takes the edge's
    // own flat normal.
    return smoothEnd >= 0 ? normals[std::size_t(smoothEnd)] : edge.normal;
}

} // namespace threed
