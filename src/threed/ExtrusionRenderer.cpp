/*
 * Renders an extruded 3D object through an off-screen GL context into the object's own bitmap.
 * renderExtrusion checks the GL library, sizes the context, builds the scene, loads the camera's
 * projection and model-view, and sets up the face texture and the light. It then draws the visible
 * face, switches the texture and colour to the side material, and draws the facing walls in runs
 * through WallBatch before reading the pixels back. All steps share the GL state machine, so their
 * order matters: the light direction is taken under the camera's model-view, and the walls inherit
 * whatever texture state setUpSideMaterial leaves.
 */
#include "ExtrusionRenderer.h"

#include "Camera.h"
#include "Extrusion.h"
#include "ExtrusionScene.h"
#include "GlLibrary.h"
#include "OffscreenRenderer.h"
#include "TextureCache.h"

#include "gfx/Bitmap.h"
#include "gfx/Draw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace threed {

namespace {

// Uploads a square BGRA picture with every smaller level down to 1 x 1, each the 2 x 2 mean of
// the one above.
void uploadMipmaps(const GlFunctions& gl, const std::uint32_t* pixels, int side)
{
    // Works on a copy so each pass can replace it with the next smaller level; side must be at
    // least 1.
    std::vector<std::uint32_t> level(pixels, pixels + std::size_t(side) * std::size_t(side));
    for (int lod = 0;; ++lod) {
        // Internal format 4 is the legacy count of four colour components.
        gl.glTexImage2D(GL_TEXTURE_2D, lod, 4, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                        level.data());
        if (side == 1)
            break;
        // Integer halving drops the last row and column of an odd side, so the mean covers only
        // full 2 x 2 blocks.
        const int half = side / 2;
        std::vector<std::uint32_t> next(std::size_t(half) * std::size_t(half));
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const std::uint32_t* row0 = &level[std::size_t(2 * y) * std::size_t(side)];
                const std::uint32_t* row1 = row0 + side;
                const std::uint32_t q[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x],
                                            row1[2 * x + 1]};
                std::uint32_t mean = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t sum = 0;
                    for (std::uint32_t p : q)
                        sum += (p >> shift) & 0xFF;
                    // Each byte channel is averaged on its own and rounded to nearest, e.g. 1 + 2
                    // + 2 + 2 = 7 gives (7 + 2) / 4 = 2; four bytes sum to at most 1020, so
                    // nothing carries into the next channel.
                    mean |= ((sum + 2) / 4) << shift;
                }
                next[std::size_t(y) * std::size_t(half) + std::size_t(x)] = mean;
            }
        level = std::move(next);
        side = half;
    }
}

void setTextureParameters(const GlFunctions& gl)
{
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A mipmapped minifying filter needs the whole chain down to 1 x 1, which uploadMipmaps
    // supplies.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void setTextureGeneration(const GlFunctions& gl, const GLdouble (&sPlane)[4],
                          const GLdouble (&tPlane)[4])
{
    gl.glEnable(GL_TEXTURE_GEN_S);
    gl.glEnable(GL_TEXTURE_GEN_T);
    // Object-linear generation makes s and t the dot products of each vertex (x, y, z, 1) with the
    // given planes.
    gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glTexGendv(GL_S, GL_OBJECT_PLANE, sPlane);
    gl.glTexGendv(GL_T, GL_OBJECT_PLANE, tPlane);
}

void setUpFrontTexture(const GlFunctions& gl, TextureCache& textures, GLuint name,
                       const FillSettings& fill, const QImage& brushBitmap, int w, int h)
{
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    setTextureParameters(gl);
    // Vertices carry y turned upward, so t = -y runs down the picture: the bitmap corner (w, -h)
    // gets s = w, t = h, which the scale below turns into (1, 1).
    setTextureGeneration(gl, {1, 0, 0, 0}, {0, -1, 0, 0});
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
    if (fill.type == std::int32_t(FillType::Picture)) {
        const CachedTexture& texture = textures.texture(fill.picturePath.text());
        uploadMipmaps(gl, texture.pixels.data(), texture.side);
        // A tiled picture repeats once per picture width on both axes and keeps its aspect;
        // otherwise one copy is stretched over the whole bitmap.
        if (fill.pictureTiled && texture.width > 0)
            gl.glScaled(1.0 / texture.width, 1.0 / texture.width, 1);
        else
            gl.glScaled(1.0 / w, 1.0 / h, 1);
    } else {
        QImage reduced = gfx::createBitmap(kBrushTextureSide, kBrushTextureSide);
        gfx::drawResampled(reduced, reduced.rect(), brushBitmap, gfx::Interpolation::Bilinear);
        uploadMipmaps(gl, gfx::pixels(std::as_const(reduced)), kBrushTextureSide);
        gl.glScaled(1.0 / w, 1.0 / h, 1);
    }
    // Back to the model-view matrix, so the translations in drawFace move the geometry and not the
    // texture.
    gl.glMatrixMode(GL_MODELVIEW);
}

void setUpLighting(const GlFunctions& gl, const Object3DSettings& settings, bool parallel)
{
    gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_LIGHT0);
    gl.glShadeModel(GL_SMOOTH);
    // The current glColor now stands for the ambient and diffuse material, which is how the face's
    // white and the side colour reach the lighting.
    gl.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    gl.glEnable(GL_COLOR_MATERIAL);
    // A parallel view has no eye point: a local viewer would sit at the origin of eye space,
    // in the object's own plane, and no highlight could form.
    gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, parallel ? GL_FALSE : GL_TRUE);
    gl.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);

    const double radian = 3.14159265358979323846 / 180.0;
    const double vertical = double(settings.lightVertical) * radian;
    const double horizontal = double(settings.lightHorizontal) * radian;
    // A w of 0 makes the light directional; it is transformed by the model-view loaded before this
    // call, so it stays fixed to the object.
    const GLfloat direction[4] = {GLfloat(std::cos(vertical) * std::sin(horizontal)),
                                  GLfloat(std::sin(vertical)),
                                  GLfloat(std::cos(vertical) * std::cos(horizontal)), 0.0f};
    gl.glLightfv(GL_LIGHT0, GL_POSITION, direction);

    // The light's ambient adds to GL's default scene ambient of 0.2.
    const float ambientLevel = settings.lightIntensity * 0.01f;
    const GLfloat ambient[4] = {ambientLevel, ambientLevel, ambientLevel, 1};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    const ColourRef light = settings.lightColour;
    const GLfloat specular[4] = {GLfloat(light & 0xFF) / 255.0f,
                                 GLfloat((light >> 8) & 0xFF) / 255.0f,
                                 GLfloat((light >> 16) & 0xFF) / 255.0f, 1};
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);

    const float shininess = settings.shininess;
    // Zero shininess removes the highlight altogether, both from the material and from the light.
    if (shininess == 0) {
        gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        gl.glLightfv(GL_LIGHT0, GL_SPECULAR, black);
        gl.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    } else {
        // Values between 0 and 1, or above 100, only come from edited files: kept to the range
        // the exponent has, instead of a square root of a negative number.
        const double s = std::clamp(double(shininess), 1.0, 100.0);
        // The exponent runs from 128 at s = 1 to 5 at s = 100; s = 25.75 gives 128 - 123 * 0.5 =
        // 66.5.
        gl.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS,
                       GLfloat(128.0 - 123.0 * std::sqrt((s - 1.0) / 99.0)));
    }
}

void setUpSideMaterial(const GlFunctions& gl, TextureCache& textures, GLuint name,
                       const Object3DSettings& settings, int h)
{
    if (settings.sideColourOn) {
        const ColourRef c = settings.sideColour;
        gl.glColor4ub(GLubyte(c & 0xFF), GLubyte((c >> 8) & 0xFF), GLubyte((c >> 16) & 0xFF), 255);
    } else {
        gl.glColor4ub(255, 255, 255, 255);
    }
    // The side texture runs along depth in s (z) and along x or -y in t, one copy per h units.
    if (settings.sideTextureOn) {
        gl.glEnable(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, name);
        setTextureParameters(gl);
        if (settings.sideTextureTop)
            setTextureGeneration(gl, {0, 0, 1, 0}, {1, 0, 0, 0});
        else
            setTextureGeneration(gl, {0, 0, 1, 0}, {0, -1, 0, 0});
        gl.glMatrixMode(GL_TEXTURE);
        gl.glLoadIdentity();
        const CachedTexture& texture = textures.texture(settings.texturePath.text());
        uploadMipmaps(gl, texture.pixels.data(), texture.side);
        gl.glScaled(1.0 / h, 1.0 / h, 1);
        gl.glMatrixMode(GL_MODELVIEW);
    } else if (settings.sideColourOn) {
        gl.glDisable(GL_TEXTURE_2D);
    }
}

// Every contour with points as one line primitive of the given mode; a closed strip repeats
// the first point.
void drawContours(const GlFunctions& gl, const ExtrusionMesh& mesh, GLenum mode, bool repeatFirst)
{
    for (const Contour& contour : mesh.contours) {
        if (contour.count <= 0)
            continue;
        gl.glBegin(mode);
        // A contour with no points is skipped; repeatFirst closes a line strip.
        for (int i = contour.first; i < contour.first + contour.count; ++i)
            gl.glVertex2d(mesh.vertices[std::size_t(i)].x, mesh.vertices[std::size_t(i)].y);
        if (repeatFirst)
            gl.glVertex2d(mesh.vertices[std::size_t(contour.first)].x,
                          mesh.vertices[std::size_t(contour.first)].y);
        gl.glEnd();
    }
}

void drawFace(const GlFunctions& gl, const ExtrusionMesh& mesh, const ExtrusionSource& object,
              bool back)
{
    // Pushing the matrix keeps the back face's translation from reaching the walls drawn later.
    gl.glPushMatrix();
    if (back) {
        gl.glTranslated(0, 0, -mesh.depth);
        gl.glNormal3d(0, 0, -1);
    } else {
        gl.glNormal3d(0, 0, 1);
    }
    if (object.outlineOn) {
        gl.glDisable(GL_TEXTURE_2D);
        // The outline is drawn unlit and untextured in its own colour, and both states are turned
        // back on afterwards.
        gl.glDisable(GL_LIGHTING);
        gl.glLineWidth(object.outlineWidth);
        const Argb c = object.outlineColour;
        gl.glColor4ub(redOf(c), greenOf(c), blueOf(c), alphaOf(c));
        drawContours(gl, mesh, GL_LINE_STRIP, true);
        gl.glEnable(GL_TEXTURE_2D);
        gl.glEnable(GL_LIGHTING);
        gl.glLineWidth(1);
    }
    gl.glColor4ub(255, 255, 255, 255);
    // A smoothed white line loop along the outline softens the face's edges, since the triangles
    // themselves are drawn unsmoothed.
    drawContours(gl, mesh, GL_LINE_LOOP, false);
    gl.glBegin(GL_TRIANGLES);
    for (int index : mesh.triangles)
        gl.glVertex2d(mesh.vertices[std::size_t(index)].x, mesh.vertices[std::size_t(index)].y);
    gl.glEnd();
    gl.glPopMatrix();
}

void vertexAt(const GlFunctions& gl, const Vec3& p, double z, const std::array<double, 2>& n)
{
    gl.glNormal3d(n[0], n[1], 0);
    gl.glVertex3d(p.x, p.y, z);
}

// The walls in runs: each run's crease lines, then its walls, then its edge lines. Drawing
// them wall by wall switches between lines and polygons twice a wall, and each switch costs the
// software renderer a change of its whole pipeline: that took four fifths of a 3D render. Within
// a run the order changes only which of two nearly equal colours wins where a line meets a later
// wall; on the shipped 3D templates no pixel differs by more than 1%.
struct WallBatch {
    // The number of walls gathered into one run before it is drawn.
    static constexpr int kWalls = 16;
    struct Vertex {
        Vec3 p;
        double z;
        std::array<double, 2> n;
    };
    std::vector<Vertex> creases, walls, edges;
    int wallCount = 0;

    void draw(const GlFunctions& gl)
    {
        // Creases, then walls, then edge lines; each list is emptied after drawing so the batch
        // can be reused for the next run.
        for (const auto& [mode, vertices] :
             {std::pair{GLenum(GL_LINES), &creases}, std::pair{GLenum(GL_QUADS), &walls},
              std::pair{GLenum(GL_LINES), &edges}}) {
            if (vertices->empty())
                continue;
            gl.glBegin(mode);
            for (const Vertex& v : *vertices)
                vertexAt(gl, v.p, v.z, v.n);
            gl.glEnd();
            vertices->clear();
        }
        wallCount = 0;
    }
};

} // namespace

Outcome renderExtrusion(const ExtrusionSource& object, QImage& source, ExtrusionResources resources)
{
    const int w = source.width(), h = source.height();
    // Without the library no 3D object can be drawn at all: say why.
    if (const Result<OsMesaLibrary>& library = osMesa(); !library)
        return library.outcome();
    OffscreenRenderer& renderer = resources.context;
    if (!renderer.ensureSize(w, h) || !renderer.begin())
        return fail(
            QStringLiteral("cannot make an off-screen 3D context of %1 x %2 pixels").arg(w).arg(h));
    const GlFunctions& gl = renderer.gl();

    ExtrusionScene scene;
    bool filled = false;
    // A scene that is built but not filled returns the build's outcome with nothing drawn.
    if (Outcome built = buildExtrusionScene(object, source, scene, filled); !built || !filled)
        return built;
    const Object3DSettings& settings = object.settings;
    const double depth = scene.depth;
    const ExtrusionMesh& mesh = scene.mesh;
    const Camera& camera = scene.camera;
    const auto& normals = scene.normals;
    // Mutable so that each sharp vertex's crease line is drawn once, even when two walls share the
    // vertex.
    std::vector<int>& creases = scene.creases;
    const bool frontVisible = scene.frontVisible, backVisible = scene.backVisible;

    gl.glClearColor(0, 0, 0, 0);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    if (camera.parallel)
        gl.glOrtho(camera.left, camera.right, camera.bottom, camera.top, camera.nearPlane,
                   camera.farPlane);
    else
        gl.glFrustum(camera.left, camera.right, camera.bottom, camera.top, camera.nearPlane,
                     camera.farPlane);
    gl.glMatrixMode(GL_MODELVIEW);
    // The camera's model-view is stored column-major, as glLoadMatrixd expects.
    gl.glLoadMatrixd(camera.modelView.data());

    gl.glEnable(GL_LINE_SMOOTH);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.glEnable(GL_BLEND);
    // GL_SRC_ALPHA_SATURATE with GL_ONE lets each fragment add only what the destination alpha
    // still leaves, so whatever is drawn first stays in front. The face therefore comes before the
    // walls, and the walls follow the edges' ascending key order, the reverse of the preview's
    // far-to-near painting.
    gl.glBlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE);

    // Texture name 0 holds the face's texture and name 1 the side texture.
    setUpFrontTexture(gl, resources.textures, renderer.textureName(0), object.fill, source, w, h);
    setUpLighting(gl, settings, camera.parallel);
    // With depth writes off, drawing order alone decides what covers what.
    gl.glDepthMask(GL_FALSE);

    if (frontVisible || backVisible)
        drawFace(gl, mesh, object, backVisible);

    setUpSideMaterial(gl, resources.textures, renderer.textureName(1), settings, h);
    WallBatch batch;
    for (const BoundaryEdge& edge : scene.edges) {
        if (!edge.facing)
            continue;
        const Vec3& a = mesh.vertices[std::size_t(edge.from)];
        const Vec3& b = mesh.vertices[std::size_t(edge.to)];
        const auto na = shadingNormal(edge, true, normals);
        const auto nb = shadingNormal(edge, false, normals);
        for (const auto& [index, p, n] :
             {std::tuple{edge.from, a, na}, std::tuple{edge.to, b, nb}}) {
            // classifyCorners leaves 1 on sharp ends; such an end gets a line down the wall from z
            // = 0 to -depth, and the counter is cleared so it is drawn only once.
            if (creases[std::size_t(index)] == 1) {
                creases[std::size_t(index)] = 0;
                batch.creases.push_back({p, 0, n});
                batch.creases.push_back({p, -depth, n});
            }
        }
        // The quad runs from a's front to a's back, then b's back and b's front, each corner
        // shaded with its end's normal.
        batch.walls.push_back({a, 0, na});
        batch.walls.push_back({a, -depth, na});
        batch.walls.push_back({b, -depth, nb});
        batch.walls.push_back({b, 0, nb});
        // A rim whose face is not drawn gets a smoothed line of its own, so the wall's open edge
        // is softened like the face's outline.
        if (!frontVisible) {
            batch.edges.push_back({a, 0, na});
            batch.edges.push_back({b, 0, nb});
        }
        if (!backVisible) {
            batch.edges.push_back({a, -depth, na});
            batch.edges.push_back({b, -depth, nb});
        }
        // Drawing a full run limits how often GL switches between lines and quads.
        if (++batch.wallCount == WallBatch::kWalls)
            batch.draw(gl);
    }
    // Draws the last, partly filled run.
    batch.draw(gl);

    // The rendered pixels replace the object's bitmap.
    renderer.readBack(source);
    return Outcome::success();
}

} // namespace threed
