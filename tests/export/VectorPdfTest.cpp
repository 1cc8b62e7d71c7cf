#include "ScenePainter.h"

#include "export/PdfContent.h"
#include "export/VectorPdf.h"
#include "support/FullDisk.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <functional>

using namespace vectorscene;

namespace {

// A 160 x 120 canvas at 96 pixels an inch: a page of 120 x 90 points.
Scene canvas()
{
    Scene scene;
    scene.pixels = {160, 120};
    scene.physical = {160, 120};
    scene.unit = QStringLiteral("px");
    scene.resolution = 96;
    return scene;
}

Paint solid(QColor colour)
{
    Paint paint;
    paint.kind = Paint::Kind::Solid;
    paint.colour = colour;
    return paint;
}

Item filled(const QPainterPath& path, const Paint& fill)
{
    Item item;
    item.name = QStringLiteral("shape");
    item.fillPath = path;
    item.fill = fill;
    return item;
}

Item stroked(const QPainterPath& path, QColor colour, double width)
{
    Item item;
    item.strokePath = path;
    item.stroke = Stroke{colour, width};
    return item;
}

QPainterPath polygon(QPointF centre, double outer, double inner, int corners)
{
    QPainterPath path;
    const int points = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const double angle = -M_PI / 2 + i * 2 * M_PI / points;
        const double radius = inner > 0 && i % 2 ? inner : outer;
        const QPointF p = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QPainterPath rectangle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// Colours across, alpha falling from opaque at the top to a tenth at the bottom.
QImage fadingPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgba(255 * x / width, 120, 255 - 255 * x / width,
                                   255 - 230 * y / std::max(1, height - 1)));
    return picture;
}

QImage checkerPicture(int width, int height, int block)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x / block + y / block) % 2 ? 0xFF203080u : 0xFFF0C020u);
    return picture;
}

// A soft dark blot, as the engine draws a blurred shadow.
QImage blotPicture(int width, int height)
{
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

Paint linear(QPointF start, QPointF end, std::vector<GradientStop> stops)
{
    Paint paint;
    paint.kind = Paint::Kind::Linear;
    paint.start = start;
    paint.end = end;
    paint.stops = std::move(stops);
    return paint;
}

struct SceneCase {
    const char* name;
    std::function<Scene()> make;
};

const SceneCase kScenes[] = {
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
         scene.items.push_back(stroked(polygon({60, 60}, 45, 0, 5), QColor(30, 60, 200), 8));
         QPainterPath open;
         open.moveTo(110, 20);
         open.lineTo(150, 50);
         open.lineTo(115, 100);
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
         for (int i = 1; i <= 12; ++i)
             zigzag.lineTo(30 + i * 7.9, i % 2 ? 35 : 90);
         scene.items.push_back(stroked(zigzag, QColor(120, 20, 90), 8));
         return scene;
     }},
    {"linearReflected",
     [] {
         Scene scene = canvas();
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
         picture.image = fadingPicture(100, 70);
         picture.imageRect = {0, 0, 100, 70};
         picture.transform = QTransform().translate(35, 20).rotate(8);
         scene.items.push_back(picture);
         return scene;
     }},
    {"pictureFill",
     [] {
         Scene scene = canvas();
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

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

struct Ran {
    int exitCode = -1;
    QByteArray output;
};

Ran run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

QString outFolder()
{
    const QString folder = testRoot() + QStringLiteral("/vector-pdf/");
    QDir().mkpath(folder);
    return folder;
}

// The tolerance of the vector exports: fewer than 2 % of the pixels differ by more than 48
// levels in some channel, and the mean difference over all channels is under 6 levels, both on
// white. A failing comparison writes both pictures and their difference beside the tests.
void expectLooksAlike(const QImage& actual, const QImage& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    QImage difference(a.size(), QImage::Format_ARGB32);
    qint64 off = 0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
            const int d[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))};
            const int worst = std::max({d[0], d[1], d[2]});
            off += worst > 48;
            total += d[0] + d[1] + d[2];
            difference.setPixel(x, y, qRgb(std::min(255, worst * 4), 0, 0));
        }
    const double pixels = double(a.width()) * a.height();
    const double offShare = off / pixels;
    const double mean = total / (pixels * 3);
    if (offShare >= 0.02 || mean >= 6) {
        const QString folder = QDir::currentPath() + QStringLiteral("/vector-pdf-failures/");
        QDir().mkpath(folder);
        a.save(folder + QLatin1String(name) + QStringLiteral("-actual.png"));
        e.save(folder + QLatin1String(name) + QStringLiteral("-expected.png"));
        difference.save(folder + QLatin1String(name) + QStringLiteral("-difference.png"));
    }
    EXPECT_LT(offShare, 0.02) << name << ": pictures in vector-pdf-failures/";
    EXPECT_LT(mean, 6) << name << ": pictures in vector-pdf-failures/";
}

// Object dictionaries are plain text in the file; only streams are compressed.
bool has(const QByteArray& pdf, const char* pattern)
{
    return QRegularExpression(QLatin1String(pattern)).match(QString::fromLatin1(pdf)).hasMatch();
}

QByteArray written(const Scene& scene, const char* name)
{
    const QString path = outFolder() + QLatin1String(name) + QStringLiteral(".pdf");
    const Outcome outcome = exporting::writeVectorPdf(scene, path);
    EXPECT_TRUE(outcome) << outcome.reason().toStdString();
    return readTestFile(path);
}

} // namespace

TEST(VectorPdf, PopplerDrawsEachSceneAsQPainterDoes)
{
    const QString pdftoppm = tool("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QString qpdf = tool("qpdf");
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        const Scene scene = c.make();
        const QString pdf = outFolder() + QLatin1String(c.name) + QStringLiteral(".pdf");
        const Outcome written = exporting::writeVectorPdf(scene, pdf);
        ASSERT_TRUE(written) << written.reason().toStdString();
        if (!qpdf.isEmpty()) {
            const Ran checked = run(qpdf, {QStringLiteral("--check"), pdf});
            EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString();
        }
        // At twice the canvas's resolution: poppler samples shadings and places pictures half a
        // device pixel from where QPainter does, which on steep ramps counts at one to one.
        const QString png = outFolder() + QLatin1String(c.name);
        const Ran drawn =
            run(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("192"),
                           QStringLiteral("-singlefile"), pdf, png});
        ASSERT_EQ(drawn.exitCode, 0) << drawn.output.toStdString();
        expectLooksAlike(QImage(png + QStringLiteral(".png")), ScenePainter::paint(scene, 2),
                         c.name);
    }
}

TEST(VectorPdf, ThePageIsTheCanvasAtItsResolutionAndContentIsCompressed)
{
    Scene scene = canvas();
    scene.pixels = {600, 300};
    scene.resolution = 300;
    scene.items.push_back(filled(rectangle({10, 10, 100, 100}), solid(Qt::red)));
    const QByteArray pdf = written(scene, "page");
    EXPECT_TRUE(has(pdf, R"(/MediaBox\s*\[\s*0\s+0\s+144(\.0+)?\s+72(\.0+)?\s*\])"));
    EXPECT_TRUE(has(pdf, "/FlateDecode"));
    EXPECT_FALSE(pdf.contains(" re\n")) << "content stream written uncompressed";
}

TEST(VectorPdf, OnlyPicturesBecomeImages)
{
    // Every scene of vectors alone, gradients and alpha included, has no image.
    for (const char* name :
         {"solid", "stroke", "linearReflected", "radialStretched", "translucent", "nestedGroups"}) {
        SCOPED_TRACE(name);
        const auto c = std::find_if(std::begin(kScenes), std::end(kScenes),
                                    [&](const SceneCase& s) { return qstrcmp(s.name, name) == 0; });
        ASSERT_NE(c, std::end(kScenes));
        EXPECT_FALSE(has(written(c->make(), name), R"(/Subtype\s*/Image)"));
    }
    // A transparent picture is an image with a soft mask; an opaque one has none.
    Scene scene = canvas();
    Item picture;
    picture.kind = Item::Kind::Picture;
    picture.image = fadingPicture(8, 8);
    picture.imageRect = {0, 0, 8, 8};
    scene.items.push_back(picture);
    QByteArray pdf = written(scene, "transparentPicture");
    EXPECT_TRUE(has(pdf, R"(/Subtype\s*/Image)"));
    EXPECT_TRUE(has(pdf, R"(/SMask\s+\d+\s+0\s+R)"));
    scene.items.front().image = checkerPicture(8, 8, 2);
    pdf = written(scene, "opaquePicture");
    EXPECT_TRUE(has(pdf, R"(/Subtype\s*/Image)"));
    EXPECT_FALSE(has(pdf, "/SMask"));
}

TEST(VectorPdf, AFailedWriteLeavesTheEarlierFileWhole)
{
    const Scene scene = kScenes[0].make();
    EXPECT_FALSE(exporting::writeVectorPdf(scene, outFolder() + QStringLiteral("none/a.pdf")));
    EXPECT_FALSE(QFile::exists(outFolder() + QStringLiteral("none")));

    const QString target = outFolder() + QStringLiteral("earlier.pdf");
    const QByteArray earlier(100, 'e');
    writeTestFile(target, earlier);
    Outcome outcome = Outcome::success();
    {
        const FullDisk disk(64);
        outcome = exporting::writeVectorPdf(scene, target);
    }
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(outcome.reason().isEmpty());
    EXPECT_EQ(readTestFile(target), earlier);
    const QStringList left =
        QDir(outFolder())
            .entryList({QStringLiteral(".emblemist-save-*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST(VectorPdf, WhatAPageCannotHoldIsRefused)
{
    const QString target = outFolder() + QStringLiteral("refused.pdf");
    Scene noResolution = canvas();
    noResolution.resolution = 0;
    Scene noSize = canvas();
    noSize.pixels = {0, 120};
    Scene perspective = kScenes[0].make();
    perspective.items.back().transform = QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    for (const Scene& scene : {noResolution, noSize, perspective}) {
        const Outcome outcome = exporting::writeVectorPdf(scene, target);
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.reason().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(target));
}

TEST(PdfContent, NumbersAreShortAndFiguresThatReturnAreClosed)
{
    exporting::pdf::ContentStream content;
    QPainterPath path;
    path.moveTo(0.5, 0);
    path.lineTo(10, -0.0001);
    path.lineTo(10, 2.25);
    path.lineTo(0.5, 0);
    path.moveTo(1, 1);
    path.lineTo(3, 1);
    content.path(path);
    EXPECT_EQ(content.bytes(),
              QByteArray("0.5 0 m\n10 0 l\n10 2.25 l\n0.5 0 l\nh\n1 1 m\n3 1 l\n"));

    // Coordinates magnified by the transform keep their hundredth of a pixel.
    exporting::pdf::ContentStream fine;
    fine.setScale(100);
    fine.rectangle({0.123456, 0, 1, 1});
    EXPECT_EQ(fine.bytes(), QByteArray("0.1235 0 1 1 re\n"));
}
