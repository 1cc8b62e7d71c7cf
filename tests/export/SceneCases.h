/*
 * Shared data for vector writer tests. kScenes pairs names with builders, and each builder returns
 * a fresh vectorscene::Scene on the 160 x 120 canvas, assembled from the small helpers here for
 * paints, items and paths. A test writes each scene and finds a drawing program with tool(). It
 * runs that program with run() and checks the result against ScenePainter::paint through
 * expectLooksAlike under a Tolerance. Builders are std::function, so every call makes a new scene
 * with its own pictures, and no test can alter another's data.
 */
#pragma once

#include "ScenePainter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>

// Scenes that exercise what a vector writer draws (fills, strokes, gradients, alpha, pictures,
// groups, shadows), the tools that draw the files back, and the comparison with ScenePainter.
namespace testscenes {

using namespace vectorscene;

// A 160 x 120 canvas at 96 pixels an inch: a page of 120 x 90 points.
inline Scene canvas()
{
    // Pixels and physical size match, so one scene unit is one pixel. At resolution 96, the 160
    // pixels are 160 * 72 / 96 = 120 points.
    Scene scene;
    scene.pixels = {160, 120};
    scene.physical = {160, 120};
    scene.unit = QStringLiteral("px");
    scene.resolution = 96;
    return scene;
}

inline Paint solid(QColor colour)
{
    // A solid paint: only kind and colour are set.
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.colour = colour;
    return paint;
}

inline Item filled(const QPainterPath& path, const Paint& fill)
{
    // Only fill items get the name "shape"; stroked ones keep the default name.
    Item item;
    item.name = QStringLiteral("shape");
    item.fillPath = path;
    item.fill = fill;
    return item;
}

inline Item stroked(const QPainterPath& path, QColor colour, double width)
{
    // Fill path and paint keep their defaults, so a caller that wants a fill as well sets both, as
    // the stroke scene does.
    Item item;
    item.strokePath = path;
    item.stroke = Stroke{colour, width};
    return item;
}

inline QPainterPath polygon(QPointF centre, double outer, double inner, int corners)
{
    QPainterPath path;
    // With inner > 0 the count doubles and odd points take the inner radius, making a star:
    // corners 5, outer 50, inner 20 give 10 points alternating 50 and 20. With inner 0 it is a
    // regular polygon.
    const int points = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        // Points are spaced evenly, starting straight up at -pi/2.
        const double angle = -M_PI / 2 + i * 2 * M_PI / points;
        const double radius = inner > 0 && i % 2 ? inner : outer;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        // The first point starts the subpath and the rest draw lines to it; closeSubpath joins the
        // last back to the first.
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

inline QPainterPath ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

inline QPainterPath rectangle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Colours across, alpha falling from opaque at the top to a tenth at the bottom.
inline QImage fadingPicture(int width, int height)
{
    // Red rises and blue falls across x. Alpha runs from 255 on row 0 to 255 - 230 = 25 on the
    // last row; max(1, ...) keeps a one-row picture from dividing by zero.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgba(255 * x / width, 120, 255 - 255 * x / width,
                                   255 - 230 * y / std::max(1, height - 1)));
    return picture;
}

inline QImage checkerPicture(int width, int height, int block)
{
    // Squares of `block` pixels switch between two colours by the parity of block column plus
    // block row.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x / block + y / block) % 2 ? 0xFF203080u : 0xFFF0C020u);
    return picture;
}

// A soft dark blot, as the engine draws a blurred shadow.
inline QImage blotPicture(int width, int height)
{
    // The blot is painted premultiplied and then converted to straight ARGB32, like the other
    // pictures. Alpha falls from 160 at the centre to 0 at a radius of half the shorter side.
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QRadialGradient blot(QPointF(width / 2.0, height / 2.0), std::min(width, height) / 2.0);
    blot.setColorAt(0, QColor(0, 0, 0, 160));
    blot.setColorAt(0.6, QColor(0, 0, 0, 120));
    blot.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(picture.rect(), blot);
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

inline Paint linear(QPointF start, QPointF end, std::vector<GradientStop> stops)
{
    // A linear paint runs from start to end; ScenePainter reflects it beyond both ends.
    Paint paint;
    paint.kind = Paint::Kind::Linear;
    paint.start = start;
    paint.end = end;
    paint.stops = std::move(stops);
    return paint;
}

// The name serves for traces and for failure file names; make builds a new scene on each call.
struct SceneCase {
    const char* name;
    std::function<Scene()> make;
};

// Each scene stresses one thing a writer has to reproduce.
inline const SceneCase kScenes[] = {
    {"solid",
     [] {
         Scene scene = canvas();
         scene.background = filled(rectangle({0, 0, 160, 120}), solid(QColor(240, 232, 208)));
         scene.items.push_back(filled(rectangle({10, 70, 60, 40}), solid(QColor(20, 140, 60))));
         scene.items.push_back(filled(polygon({90, 55}, 50, 20, 5), solid(QColor(210, 30, 40))));
         return scene;
     }},
    {"stroke",
     [] {
         Scene scene = canvas();
         // Radius 45 and inner 0 give a pentagon outline 8 wide.
         scene.items.push_back(stroked(polygon({60, 60}, 45, 0, 5), QColor(30, 60, 200), 8));
         QPainterPath open;
         open.moveTo(110, 20);
         open.lineTo(150, 50);
         open.lineTo(115, 100);
         // An open path both filled and stroked: the fill closes it, while the stroke leaves the
         // gap, so a writer must keep the two paths apart.
         Item both = stroked(open, QColor(0, 0, 0), 5);
         both.fillPath = open;
         both.fill = solid(QColor(250, 170, 40));
         scene.items.push_back(both);
         return scene;
     }},
    {"sharpJoins",
     [] {
         // A zigzag whose mitres are seven widths long through each corner: the engine's pen
         // mitres them, a PDF mitre limit of 5 would bevel them.
         Scene scene = canvas();
         QPainterPath zigzag;
         zigzag.moveTo(30, 90);
         // Points step 7.9 across while y alternates between 90 and 35, a rise of 55 per step, so
         // every corner is very sharp.
         for (int i = 1; i <= 12; ++i)
             zigzag.lineTo(30 + i * 7.9, i % 2 ? 35 : 90);
         scene.items.push_back(stroked(zigzag, QColor(120, 20, 90), 8));
         return scene;
     }},
    {"linearReflected",
     [] {
         Scene scene = canvas();
         // The ramp from (60, 40) to (85, 55) is far shorter than the rectangle, so most of the
         // fill lies beyond it and shows the reflected repeat.
         scene.items.push_back(
             filled(rectangle({5, 10, 150, 100}), linear({60, 40}, {85, 55},
                                                         {{0, QColor(200, 20, 20)},
                                                          {0.5, QColor(250, 220, 40)},
                                                          {1, QColor(20, 40, 200)}})));
         return scene;
     }},
    {"radialStretched",
     [] {
         Scene scene = canvas();
         Paint radial;
         radial.kind = Paint::Kind::Radial;
         radial.centre = {0, 0};
         radial.radius = 1;
         // A unit circle at the origin becomes, under this transform, an ellipse centred at (80,
         // 60) with radii 55 and 22 and turned 25 degrees.
         radial.gradientTransform = QTransform().translate(80, 60).rotate(25).scale(55, 22);
         radial.stops = {
             {0, QColor(255, 255, 255)}, {0.6, QColor(40, 170, 90)}, {1, QColor(20, 40, 60)}};
         scene.items.push_back(filled(rectangle({10, 8, 140, 104}), radial));
         return scene;
     }},
    {"translucent",
     [] {
         Scene scene = canvas();
         scene.items.push_back(filled(rectangle({20, 20, 70, 80}), solid(QColor(30, 60, 200))));
         // Half-transparent red over the opaque blue square tests alpha in fills; the stroke at
         // alpha 110 tests it in strokes.
         scene.items.push_back(filled(ellipse({50, 25, 90, 70}), solid(QColor(220, 20, 20, 128))));
         scene.items.push_back(stroked(rectangle({30, 40, 110, 50}), QColor(250, 200, 0, 110), 9));
         // Alpha along a ramp: opaque green fading out across the blue square into a
         // transparent red, which must not tint it.
         scene.items.push_back(
             filled(rectangle({10, 5, 140, 30}),
                    linear({10, 0}, {150, 0},
                           {{0, QColor(20, 160, 40, 255)}, {1, QColor(250, 0, 0, 0)}})));
         return scene;
     }},
    {"pictureWithAlpha",
     [] {
         Scene scene = canvas();
         scene.items.push_back(filled(rectangle({0, 60, 160, 60}), solid(QColor(20, 20, 20))));
         Item picture;
         picture.kind = Item::Kind::Picture;
         // The 100 x 70 picture is moved to (35, 20) and turned 8 degrees, partly over the dark
         // band, so its fading alpha shows.
         picture.image = fadingPicture(100, 70);
         picture.imageRect = {0, 0, 100, 70};
         picture.transform = QTransform().translate(35, 20).rotate(8);
         scene.items.push_back(picture);
         return scene;
     }},
    {"pictureFill",
     [] {
         Scene scene = canvas();
         // The paint is left at its default because, when an item has an image, ScenePainter clips
         // the image to the fill path and ignores the paint.
         Item item = filled(polygon({80, 62}, 58, 26, 5), Paint());
         item.image = checkerPicture(140, 120, 20);
         item.imageRect = {10, 2, 140, 120};
         scene.items.push_back(item);
         return scene;
     }},
    {"nestedGroups",
     [] {
         Scene scene = canvas();
         Item inner;
         inner.kind = Item::Kind::Group;
         // Transforms compose: the inner translate and uneven scale act inside the outer translate
         // and 30-degree turn.
         inner.transform = QTransform().translate(20, 0).scale(1.5, 0.7);
         inner.children.push_back(filled(
             ellipse({-15, -15, 30, 30}),
             linear({-15, 0}, {15, 0}, {{0, QColor(250, 120, 0)}, {1, QColor(120, 0, 160)}})));
         Item outer;
         outer.kind = Item::Kind::Group;
         outer.transform = QTransform().translate(80, 60).rotate(30);
         outer.children.push_back(filled(rectangle({-60, -20, 40, 40}), solid(Qt::darkCyan)));
         outer.children.push_back(inner);
         outer.children.push_back(stroked(rectangle({-70, -40, 140, 80}), Qt::black, 3));
         scene.items.push_back(outer);
         return scene;
     }},
    {"shadow",
     [] {
         Scene scene = canvas();
         scene.background = filled(rectangle({0, 0, 160, 120}), solid(QColor(250, 250, 240)));
         Item item = filled(polygon({70, 55}, 40, 18, 6), solid(QColor(230, 90, 20)));
         // ScenePainter reads only the shadow's picture, pictureRect and pictureTransform, drawing
         // the blot at (27, 15) before the star.
         Shadow shadow;
         shadow.colour = QColor(0, 0, 0, 160);
         shadow.offset = {12, 10};
         shadow.deviation = 6;
         shadow.picture = blotPicture(110, 100);
         shadow.pictureRect = {0, 0, 110, 100};
         shadow.pictureTransform = QTransform::fromTranslate(27, 15);
         item.shadow = shadow;
         scene.items.push_back(item);
         return scene;
     }},
};

inline QString tool(const char* name)
{
    // An empty string means the program is not on PATH, so callers can skip.
    return QStandardPaths::findExecutable(QLatin1String(name));
}

struct Ran {
    int exitCode = -1;
    QByteArray output;
};

inline Ran run(const QString& program, const QStringList& arguments)
{
    // Standard output and error are merged, so output holds both.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A timeout returns the default Ran: exit code -1 and no output.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

// How far a drawing back may stray: fewer than `share` of the pixels differ by more than `level`
// in some channel, and the mean difference over all channels is under `mean` levels.
struct Tolerance {
    int level;
    double share;
    double mean;
};

// A failing comparison writes both pictures and their difference into `failures` beside the
// tests.
inline void expectLooksAlike(const QImage& actual, const QImage& expected, const char* name,
                             const Tolerance& tolerance, const QString& failures)
{
    // On a size mismatch, ASSERT returns from this function before the pixel walk.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    QImage difference(a.size(), QImage::Format_ARGB32);
    qint64 off = 0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Only the colour channels are compared; alpha is not.
            const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
            const int d[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))};
            const int worst = std::max({d[0], d[1], d[2]});
            // A pixel is off when its worst channel exceeds level: at level 40, a pixel 41 off in
            // green alone counts.
            off += worst > tolerance.level;
            total += d[0] + d[1] + d[2];
            // The difference picture shows the worst channel four times brighter, capped at 255,
            // so that small differences are visible.
            difference.setPixel(x, y, qRgb(std::min(255, worst * 4), 0, 0));
        }
    const double pixels = double(a.width()) * a.height();
    const double offShare = off / pixels;
    const double mean = total / (pixels * 3);
    // Pictures are saved only on failure, under the working directory.
    if (offShare >= tolerance.share || mean >= tolerance.mean) {
        const QString folder = QDir::currentPath() + '/' + failures + '/';
        QDir().mkpath(folder);
        a.save(folder + QLatin1String(name) + QStringLiteral("-actual.png"));
        e.save(folder + QLatin1String(name) + QStringLiteral("-expected.png"));
        difference.save(folder + QLatin1String(name) + QStringLiteral("-difference.png"));
    }
    EXPECT_LT(offShare, tolerance.share) << name << ": pictures in " << failures.toStdString();
    EXPECT_LT(mean, tolerance.mean) << name << ": pictures in " << failures.toStdString();
}

} // namespace testscenes
