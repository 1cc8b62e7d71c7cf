#include "ExtrusionPreview.h"

#include "ExtrusionScene.h"
#include "TextureCache.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace threed {

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgbOf(ColourRef c)
{
    return {double(c & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0,
            double((c >> 16) & 0xFF) / 255.0};
}

Vec3 normalized(Vec3 v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The rotation part of a column-major matrix applied to a direction.
Vec3 rotate(const Matrix4& m, const Vec3& v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// The lighting the GL path sets up, evaluated per vertex as the fixed pipeline does: one
// directional light fixed to the object, the default scene ambient of 0.2 beside the light's
// own, the colour as ambient and diffuse material, and a separate white specular highlight.
class Lighting {
public:
    Lighting(const Object3DSettings& settings, const Camera& camera) : m_camera(camera)
    {
        const double radian = 3.14159265358979323846 / 180.0;
        const double vertical = double(settings.lightVertical) * radian;
        const double horizontal = double(settings.lightHorizontal) * radian;
        m_light = normalized(
            rotate(camera.modelView, {std::cos(vertical) * std::sin(horizontal), std::sin(vertical),
                                      std::cos(vertical) * std::cos(horizontal)}));
        m_ambient = 0.2 + double(settings.lightIntensity) * 0.01;
        m_specular = rgbOf(settings.lightColour);
        const double s = double(settings.shininess);
        m_shiny = s != 0;
        m_exponent = 128.0 - 123.0 * std::sqrt((std::clamp(s, 1.0, 100.0) - 1.0) / 99.0);
        m_localViewer = m_shiny && !camera.parallel;
    }

    // The lit colour of a vertex, and the highlight added after the texture.
    std::pair<Rgb, Rgb> shade(const Vec3& point, const Vec3& normal, const Rgb& material) const
    {
        const Vec3 n = normalized(rotate(m_camera.modelView, normal));
        const double diffuse = std::max(0.0, dot(n, m_light));
        const Rgb lit{std::min(1.0, material.r * (m_ambient + diffuse)),
                      std::min(1.0, material.g * (m_ambient + diffuse)),
                      std::min(1.0, material.b * (m_ambient + diffuse))};
        const double power = highlight(point, n);
        return {lit, {m_specular.r * power, m_specular.g * power, m_specular.b * power}};
    }

    // How strongly the highlight shows at a point of eye-space normal n, 0 to 1.
    double highlight(const Vec3& point, const Vec3& n) const
    {
        if (!m_shiny || dot(n, m_light) <= 0)
            return 0;
        Vec3 view{0, 0, 1};
        if (m_localViewer) {
            const Vec3 eye = transformPoint(m_camera.modelView, point);
            view = normalized({-eye.x, -eye.y, -eye.z});
        }
        const Vec3 half = normalized({m_light.x + view.x, m_light.y + view.y, m_light.z + view.z});
        return std::pow(std::max(0.0, dot(n, half)), m_exponent);
    }

    Vec3 eyeNormal(const Vec3& normal) const
    {
        return normalized(rotate(m_camera.modelView, normal));
    }
    const Rgb& highlightColour() const { return m_specular; }

private:
    const Camera& m_camera;
    Vec3 m_light;
    double m_ambient = 0;
    Rgb m_specular;
    bool m_shiny = false;
    double m_exponent = 1;
    bool m_localViewer = false;
};

// Object space to bitmap pixels through the scene's camera.
class Projection {
public:
    explicit Projection(const ExtrusionScene& scene)
        : m_camera(scene.camera), m_width(scene.width), m_height(scene.height)
    {
    }

    QPointF operator()(const Vec3& p) const
    {
        const Camera& c = m_camera;
        const Vec3 eye = transformPoint(c.modelView, p);
        double x, y;
        if (c.parallel) {
            x = (2 * eye.x - (c.right + c.left)) / (c.right - c.left);
            y = (2 * eye.y - (c.top + c.bottom)) / (c.top - c.bottom);
        } else {
            const double w = -eye.z;
            x = (2 * c.nearPlane * eye.x + (c.right + c.left) * eye.z) / (c.right - c.left) / w;
            y = (2 * c.nearPlane * eye.y + (c.top + c.bottom) * eye.z) / (c.top - c.bottom) / w;
        }
        return {(x + 1) / 2 * m_width, m_height - (y + 1) / 2 * m_height};
    }

private:
    const Camera& m_camera;
    int m_width;
    int m_height;
};

// A texture picture as the GL path samples it: repeating, filtered between texels.
struct Texture {
    QImage image; // ARGB32, not premultiplied
    // Texture coordinates per bitmap pixel.
    double scaleX = 1, scaleY = 1;

    std::array<double, 4> sample(double x, double y) const
    {
        const int side = image.width();
        const double u = x * scaleX * side - 0.5, v = y * scaleY * image.height() - 0.5;
        const double fu = std::floor(u), fv = std::floor(v);
        const double du = u - fu, dv = v - fv;
        std::array<double, 4> result{};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const int tx = ((int(fu) + i) % side + side) % side;
                const int ty = ((int(fv) + j) % image.height() + image.height()) % image.height();
                const QRgb p = image.pixel(tx, ty);
                const double weight = (i ? du : 1 - du) * (j ? dv : 1 - dv);
                result[0] += weight * qRed(p) / 255.0;
                result[1] += weight * qGreen(p) / 255.0;
                result[2] += weight * qBlue(p) / 255.0;
                result[3] += weight * qAlpha(p) / 255.0;
            }
        return result;
    }
};

QImage imageOf(const CachedTexture& texture)
{
    QImage image(texture.side, texture.side, QImage::Format_ARGB32);
    std::copy(texture.pixels.begin(), texture.pixels.end(),
              reinterpret_cast<std::uint32_t*>(image.bits()));
    return image;
}

// The face's texture: the fill reduced as the GL path uploads it, or the fill's picture.
Texture faceTexture(const FillSettings& fill, TextureCache& textures, const QImage& filled)
{
    const double w = filled.width(), h = filled.height();
    if (fill.type == std::int32_t(FillType::Picture)) {
        const CachedTexture& cached = textures.texture(fill.picturePath.text());
        if (fill.pictureTiled && cached.width > 0)
            return {imageOf(cached), 1.0 / cached.width, 1.0 / cached.width};
        return {imageOf(cached), 1.0 / w, 1.0 / h};
    }
    QImage reduced = gfx::createBitmap(kBrushTextureSide, kBrushTextureSide);
    gfx::drawResampled(reduced, reduced.rect(), filled, gfx::Interpolation::Bilinear);
    return {reduced, 1.0 / w, 1.0 / h};
}

// The mean colour of a picture, which a wall's texture shrinks to at a preview's scale.
std::array<double, 4> meanOf(const QImage& image)
{
    std::array<double, 4> sum{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p) / 255.0;
            sum[1] += qGreen(p) / 255.0;
            sum[2] += qBlue(p) / 255.0;
            sum[3] += qAlpha(p) / 255.0;
        }
    const double n = std::max(1, image.width() * image.height());
    for (double& value : sum)
        value /= n;
    return sum;
}

QColor colourOf(const std::pair<Rgb, Rgb>& shaded, const std::array<double, 4>& texel)
{
    const auto& [lit, highlight] = shaded;
    return QColor::fromRgbF(float(std::min(1.0, texel[0] * lit.r + highlight.r)),
                            float(std::min(1.0, texel[1] * lit.g + highlight.g)),
                            float(std::min(1.0, texel[2] * lit.b + highlight.b)), float(texel[3]));
}

// The face's outline on screen, filled under the odd rule as the tessellator fills it. Its
// points are projected one by one: a path mapped through a perspective transform loses the
// holes of its inner figures.
QPainterPath facePath(const ExtrusionMesh& mesh, const Projection& project, double z)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Contour& contour : mesh.contours) {
        if (contour.count < 3)
            continue;
        for (int i = 0; i < contour.count; ++i) {
            const Vec3& p = mesh.vertices[std::size_t(contour.first + i)];
            const QPointF onScreen = project({p.x, p.y, z});
            if (i == 0)
                path.moveTo(onScreen);
            else
                path.lineTo(onScreen);
        }
        path.closeSubpath();
    }
    return path;
}

void drawWalls(QPainter& painter, const ExtrusionScene& scene, const Object3DSettings& settings,
               const Lighting& lighting, const Projection& project, const Texture& front,
               TextureCache& textures)
{
    const Rgb material = settings.sideColourOn ? rgbOf(settings.sideColour) : Rgb{1, 1, 1};
    std::optional<std::array<double, 4>> sideTexel;
    if (settings.sideTextureOn)
        sideTexel = meanOf(imageOf(textures.texture(settings.texturePath.text())));
    else if (settings.sideColourOn)
        sideTexel = std::array<double, 4>{1, 1, 1, 1};
    // Walls without a texture or colour of their own carry the face's texture down their
    // length, as the GL path leaves it bound.
    auto texel = [&](const Vec3& p) { return sideTexel ? *sideTexel : front.sample(p.x, -p.y); };

    const double depth = scene.depth;
    for (auto it = scene.edges.rbegin(); it != scene.edges.rend(); ++it) {
        const BoundaryEdge& edge = *it;
        if (!edge.facing)
            continue;
        const Vec3& a = scene.mesh.vertices[std::size_t(edge.from)];
        const Vec3& b = scene.mesh.vertices[std::size_t(edge.to)];
        const auto na = shadingNormal(edge, true, scene.normals);
        const auto nb = shadingNormal(edge, false, scene.normals);
        const Vec3 middleA{a.x, a.y, -depth / 2}, middleB{b.x, b.y, -depth / 2};
        const QColor ca = colourOf(lighting.shade(middleA, {na[0], na[1], 0}, material), texel(a));
        const QColor cb = colourOf(lighting.shade(middleB, {nb[0], nb[1], 0}, material), texel(b));
        const QPointF quad[4] = {project(a), project({a.x, a.y, -depth}),
                                 project({b.x, b.y, -depth}), project(b)};
        const QPointF from = project(middleA), to = project(middleB);
        QBrush brush(ca);
        if (QLineF(from, to).length() >= 1e-6) {
            QLinearGradient gradient(from, to);
            gradient.setColorAt(0, ca);
            gradient.setColorAt(1, cb);
            brush = QBrush(gradient);
        }
        // Neighbouring walls, each smoothed on its own, would let the background show along
        // their shared sides; half a pixel more all round closes the seams, as the GL path's
        // smoothed lines along the walls' ends do.
        painter.setBrush(brush);
        painter.setPen(QPen(brush, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawConvexPolygon(quad, 4);
    }
}

// The highlight over the face: each triangle filled, without smoothing so that shared sides
// are covered once, with the colour its corners' highlights interpolate to.
QImage faceHighlights(const ExtrusionScene& scene, const Lighting& lighting,
                      const Projection& project, double z, const Vec3& normal)
{
    QImage highlights(scene.width, scene.height, QImage::Format_RGB32);
    highlights.fill(Qt::black);
    const Vec3 n = lighting.eyeNormal(normal);
    const Rgb& colour = lighting.highlightColour();
    auto colourAt = [&](double power) {
        return QColor::fromRgbF(float(std::min(1.0, colour.r * power)),
                                float(std::min(1.0, colour.g * power)),
                                float(std::min(1.0, colour.b * power)));
    };
    QPainter painter(&highlights);
    painter.setPen(Qt::NoPen);
    const auto& triangles = scene.mesh.triangles;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        QPointF corners[3];
        double power[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3& v = scene.mesh.vertices[std::size_t(triangles[t + std::size_t(k)])];
            corners[k] = project({v.x, v.y, z});
            power[k] = lighting.highlight({v.x, v.y, z}, n);
        }
        // power is affine over the triangle: a x + b y + c.
        const QPointF u = corners[1] - corners[0], v = corners[2] - corners[0];
        const double det = u.x() * v.y() - u.y() * v.x();
        const double du = power[1] - power[0], dv = power[2] - power[0];
        const double a = det != 0 ? (du * v.y() - dv * u.y()) / det : 0;
        const double b = det != 0 ? (dv * u.x() - du * v.x()) / det : 0;
        const double slope = a * a + b * b;
        const auto low = std::min_element(power, power + 3) - power;
        const auto high = std::max_element(power, power + 3) - power;
        if (power[high] <= 0)
            continue;
        if (slope <= 0 || power[high] - power[low] < 1e-9) {
            painter.setBrush(colourAt(power[high]));
        } else {
            const double run = (power[high] - power[low]) / slope;
            QLinearGradient gradient(corners[low], corners[low] + QPointF(a * run, b * run));
            gradient.setColorAt(0, colourAt(power[low]));
            gradient.setColorAt(1, colourAt(power[high]));
            painter.setBrush(gradient);
        }
        painter.drawConvexPolygon(corners, 3);
    }
    return highlights;
}

void drawFace(QPainter& painter, const ExtrusionScene& scene, const ExtrusionSource& object,
              const Lighting& lighting, const Projection& project, const Texture& front)
{
    const double z = scene.backVisible ? -scene.depth : 0;
    const double w = scene.width, h = scene.height;
    QPolygonF plane, screen;
    for (const Vec3& corner : {Vec3{0, 0, z}, Vec3{w, 0, z}, Vec3{w, -h, z}, Vec3{0, -h, z}}) {
        plane << QPointF(corner.x, corner.y);
        screen << project(corner);
    }
    QTransform toScreen;
    if (!QTransform::quadToQuad(plane, screen, toScreen))
        return; // seen edge on

    QImage layer(scene.width, scene.height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter face(&layer);
        face.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QBrush texture(front.image);
        // Texture pixels to the face's plane (s = x * scaleX, t = -y * scaleY), then to the
        // screen.
        texture.setTransform(QTransform::fromScale(1.0 / (front.scaleX * front.image.width()),
                                                   -1.0 / (front.scaleY * front.image.height())) *
                             toScreen);
        face.fillPath(facePath(scene.mesh, project, z), texture);
    }
    // The face is flat, so its diffuse light is one; the highlight varies over it with a
    // local viewer, interpolated across the face's triangles as the GL path's is.
    const Vec3 normal{0, 0, scene.backVisible ? -1.0 : 1.0};
    const Rgb lit = lighting.shade({w / 2, -h / 2, z}, normal, {1, 1, 1}).first;
    const QImage highlights = faceHighlights(scene, lighting, project, z, normal);
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const auto* added = reinterpret_cast<const QRgb*>(highlights.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 0)
                continue;
            auto channel = [a](int value, double factor, int extra) {
                return std::min(a, int(std::lround(value * factor + extra * a / 255.0)));
            };
            const QRgb e = added[x];
            row[x] = qRgba(channel(qRed(p), lit.r, qRed(e)), channel(qGreen(p), lit.g, qGreen(e)),
                           channel(qBlue(p), lit.b, qBlue(e)), a);
        }
    }
    if (object.outlineOn) {
        QPainter outline(&layer);
        outline.setRenderHint(QPainter::Antialiasing);
        const Argb c = object.outlineColour;
        outline.setPen(QPen(QColor(redOf(c), greenOf(c), blueOf(c), alphaOf(c)),
                            std::max(1.0f, object.outlineWidth)));
        for (const Contour& contour : scene.mesh.contours) {
            QPolygonF line;
            for (int i = 0; i < contour.count; ++i) {
                const Vec3& p = scene.mesh.vertices[std::size_t(contour.first + i)];
                line << project({p.x, p.y, z});
            }
            outline.drawPolygon(line);
        }
    }
    painter.drawImage(0, 0, layer);
}

} // namespace

Outcome drawExtrusionPreview(const ExtrusionSource& object, QImage& source, TextureCache& textures)
{
    ExtrusionScene scene;
    bool filled = false;
    if (Outcome built = buildExtrusionScene(object, source, scene, filled); !built || !filled)
        return built;
    const Texture front = faceTexture(object.fill, textures, source);
    const Lighting lighting(object.settings, scene.camera);
    const Projection project(scene);

    QImage drawn(scene.width, scene.height, QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull())
        return fail(QStringLiteral("cannot make a %1 x %2 bitmap for the 3D preview")
                        .arg(scene.width)
                        .arg(scene.height));
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        drawWalls(painter, scene, object.settings, lighting, project, front, textures);
        if (scene.frontVisible || scene.backVisible)
            drawFace(painter, scene, object, lighting, project, front);
    }
    source = drawn.convertToFormat(QImage::Format_ARGB32);
    return Outcome::success();
}

} // namespace threed
