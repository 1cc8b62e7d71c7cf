/*
 * Tests the guards that keep an object's cost in time and memory bounded: non-finite or
 * out-of-range numbers, shape files and outlines past fixed limits, a bitmap budget held by the
 * pipeline, a work bound shared by one render, and a deadline for exports. Objects are updated
 * through testPipeline. failsWith passes only when the update fails with a reason containing a key
 * word, and updates reports the reason when an update fails. BudgetScope sets the budget's limit
 * for one test and puts the earlier limit back when it is destroyed. Many cases also check that a
 * failed object holds no cached bitmap or decoded picture and that the budget's used count is back
 * at 0.
 */
#include "RenderTestSupport.h"

#include "document/Document.h"
#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/DocumentPainter.h"
#include "render/ExportPicture.h"
#include "render/Limits.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"

#include "support/ProjectBytes.h"
#include "support/TestEngine.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace projectbytes;

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Makes a text object in the given mode with warp P1 at 40, centred at (100, 50).
std::unique_ptr<VectorObject> text(const QString& words, TextMode mode)
{
    auto object = std::make_unique<VectorObject>();
    EXPECT_TRUE(object->setText(words));
    object->data().textMode = std::int32_t(mode);
    object->data().warp.setP(1, 40.0f);
    object->properties().centreX = 100;
    object->properties().centreY = 50;
    return object;
}

// Writes the bytes to a file under the limits folder and points a new image object at it; decoding
// is left to the later update.
std::unique_ptr<ImageObject> picture(const QString& name, const QByteArray& bytes)
{
    const QString path = testRoot() + QStringLiteral("/limits/") + name;
    writeTestFile(path, bytes);
    auto image = std::make_unique<ImageObject>();
    EXPECT_TRUE(image->data().path.setText(path));
    return image;
}

::testing::AssertionResult updates(LogoObject& object)
{
    // The failing update's reason becomes the assertion message, so a broken case reports why it
    // broke.
    const Outcome updated = testPipeline().update(object);
    if (!updated)
        return ::testing::AssertionFailure() << updated.reason().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult failsWith(LogoObject& object, const char* reason)
{
    const Outcome updated = testPipeline().update(object);
    if (updated)
        return ::testing::AssertionFailure() << "the update succeeded";
    // A failure for some other reason also counts as a mismatch, so each case proves which guard
    // refused it.
    if (!updated.reason().contains(QLatin1String(reason)))
        return ::testing::AssertionFailure() << updated.reason().toStdString();
    return ::testing::AssertionSuccess();
}

// The budget of every test here starts empty and ends as it was.
class BudgetScope {
public:
    // Reads the current limit before replacing it, so that the destructor can restore it.
    explicit BudgetScope(qint64 limit) : m_limit(testPipeline().bitmapBudget().limit())
    {
        testPipeline().bitmapBudget().setLimit(limit);
    }
    ~BudgetScope() { testPipeline().bitmapBudget().setLimit(m_limit); }

private:
    qint64 m_limit;
};

} // namespace

TEST(Limits, NumbersThatAreNoNumbersOrBeyondTheRangesFailTheObject)
{
    using Change = std::function<void(VectorObject&)>;
    // Gives each warp case in-range values for P0 and P2 (-0.5 for Concave, 1 otherwise) before
    // setting the parameter under test, so only that one value is out of range.
    auto warp = [](TextMode mode, int index, float value) -> Change {
        return [=](VectorObject& o) {
            o.data().textMode = std::int32_t(mode);
            o.data().warp.setP(0, 100.0f);
            o.data().warp.setP(2, mode == TextMode::Concave ? -0.5f : 1.0f);
            o.data().warp.setP(index, value);
        };
    };
    const struct {
        const char* name;
        Change change;
        const char* reason;
    } cases[] = {
        // Once 27 seconds, and NaN or infinity never finished.
        {"concave P1 1e30", warp(TextMode::Concave, 1, 1e30f), "P1"},
        {"concave P1 NaN", warp(TextMode::Concave, 1, kNan), "P1"},
        {"concave P2 infinite", warp(TextMode::Concave, 2, kInf), "P2"},
        {"concave P2 minus infinite", warp(TextMode::Concave, 2, -kInf), "P2"},
        {"concave depth beyond its range", warp(TextMode::Concave, 2, 1000.0f), "P2"},
        {"circular radius NaN", warp(TextMode::Circular, 0, kNan), "P0"},
        {"elliptical sweep infinite", warp(TextMode::Elliptical, 5, kInf), "P5"},
        {"wavy frequency 1e30", warp(TextMode::Wavy, 2, 1e30f), "P2"},
        {"projective corner infinite", warp(TextMode::Projective, 7, kInf), "P7"},
        {"scale NaN", [](VectorObject& o) { o.properties().scaleX = kNan; }, "scale"},
        {"rotation infinite", [](VectorObject& o) { o.properties().rotation = kInf; }, "rotation"},
        {"centre NaN", [](VectorObject& o) { o.properties().centreY = kNan; }, "centre"},
        {"shadow radius NaN",
         [](VectorObject& o) {
             o.properties().shadow.on = 1;
             o.properties().shadow.blurRadius = kNan;
         },
         "shadow"},
        {"contrast infinite", [](VectorObject& o) { o.properties().colour.contrast = kInf; },
         "colour"},
        {"outline width NaN", [](VectorObject& o) { o.data().outlineWidth = kNan; }, "outline"},
        {"3D view angle NaN",
         [](VectorObject& o) {
             resetObject3DSettings(o.settings3D());
             o.settings3D().enabled = 1;
             o.settings3D().viewAngle = kNan;
         },
         "3D"},
        {"3D view angle of a half turn",
         [](VectorObject& o) {
             resetObject3DSettings(o.settings3D());
             o.settings3D().enabled = 1;
             o.settings3D().viewAngle = 180.0f;
         },
         "3D"},
        {"blur radius NaN",
         [](VectorObject& o) {
             FilterItem* blur = o.filters().findOrAdd(12);
             std::memcpy(blur->parameters(), &kNan, sizeof kNan);
         },
         "filter"},
    };
    // Each case starts from a fresh "Hi" text in Simple mode and changes one value. Both the
    // update and the later draw must refuse it, and the update must leave no source bitmap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = text(QStringLiteral("Hi"), TextMode::Simple);
        c.change(*object);
        EXPECT_TRUE(failsWith(*object, c.reason));
        EXPECT_TRUE(object->cache().source.isNull());
        // Drawing refuses it too, whatever its dirty flags say.
        object->dirty().clearAll();
        QImage target = gfx::createBitmap(50, 50);
        QPainter painter(&target);
        EXPECT_FALSE(drawObject(testPipeline(), painter, *object));
    }
    // The same text within the ranges draws.
    auto sane = text(QStringLiteral("Hi"), TextMode::Concave);
    sane->data().warp.setP(2, -0.5f);
    EXPECT_TRUE(updates(*sane));
}

TEST(Limits, AWarpThatThrowsPointsFarOutFails)
{
    // A shape whose points lie far outside the bounds its header gives: the grid's outer cells
    // would carry them beyond any canvas.
    QByteArray shape = int32(44) + int32(1) + int32(3 + 4);
    for (float v : {0.0f, 0.0f, 1.0f, 1.0f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    shape += int32(0) + int32(0) + int32(512) + int32(512);
    for (float v : {0.0f, 0.0f, 3e9f, 0.0f, 0.0f, 3e9f})
        shape.append(reinterpret_cast<const char*>(&v), 4);
    shape += QByteArray("\x00\x01\x81", 3);
    const QString path = testRoot() + QStringLiteral("/limits/far.shp");
    writeTestFile(path, shape);
    VectorObject object;
    object.data().isShape = 1;
    object.data().textMode = std::int32_t(TextMode::Simple);
    object.data().warp.setP(1, 50.0f);
    ASSERT_TRUE(object.data().text.setText(path));
    // The far-out points are expected to fail the update with a reason mentioning "too large".
    EXPECT_TRUE(failsWith(object, "too large"));
}

TEST(Limits, WorkIsBoundedBeforeItStarts)
{
    auto many = picture(QStringLiteral("small.png"), pngBytes(40, 40, Qt::red));
    // One more filter than limits::kMaxFilters, so the count itself is refused with a reason
    // mentioning "filters".
    for (int i = 0; i <= limits::kMaxFilters; ++i)
        many->filters().append(FilterItem(9, 12));
    EXPECT_TRUE(failsWith(*many, "filters"));

    // Sixteen passes over a bitmap of 2100 x 2100 are over the limit, and refused before the
    // picture is even decoded.
    auto heavy = picture(QStringLiteral("heavy.png"), pngBytes(2099, 2099, Qt::blue));
    // Types 1 to 16, each given the size builtinFilterSize reports for it. The work check fails
    // before decoding, so the picture stays null.
    for (int type = 1; type <= 16; ++type)
        heavy->filters().append(FilterItem(type, *builtinFilterSize(type)));
    EXPECT_TRUE(failsWith(*heavy, "more work"));
    EXPECT_TRUE(heavy->picture().isNull());
}

TEST(Limits, ManyGlyphsOnOnePlaceUniteQuickly)
{
    // A letter under 258 combining marks took minutes to unite; now the glyphs are united in
    // halves. So are long texts, whose outline is the same as when united at once.
    auto stacked = text(QStringLiteral("a") + QString(258, QChar(0x0301)), TextMode::Simple);
    EXPECT_TRUE(updates(*stacked));
    auto overlapping = text(QString(80, u'l'), TextMode::Simple);
    // The stems overlap at a spacing of -60, and the following check relies on that overlap.
    overlapping->data().charSpacing = -60; // each stem overlaps the next
    ASSERT_TRUE(updates(*overlapping));
    // Merged into one outline: filled even-odd it has no holes where the glyphs overlap.
    gfx::Path alternate = overlapping->sourcePath();
    alternate.setFillMode(gfx::FillMode::Alternate);
    const QPainterPath filled = alternate.toPainterPath();
    const QRectF b = overlapping->sourceBounds();
    int holes = 0;
    // Ten samples lie at the middle of each tenth of the width, along the vertical centre. If the
    // overlapping glyphs were kept as separate figures, the even-odd fill would leave holes where
    // they overlap, so zero misses means they were merged.
    for (double x = b.left() + b.width() / 20; x < b.right(); x += b.width() / 10)
        holes += !filled.contains(QPointF(x, b.center().y()));
    EXPECT_EQ(holes, 0);
}

TEST(Limits, ShapeFilesBeyondTheLimitsAreRefused)
{
    // Points are laid out 300 to a row. When everyPointAFigure is set, every flag byte is 0, as it
    // otherwise is only for the first point; the figures case relies on this to make each point
    // its own figure.
    auto shapeBytes = [](int points, bool everyPointAFigure) {
        QByteArray bytes = int32(44) + int32(1) + int32(points + 4) + QByteArray(32, '\0');
        for (int i = 0; i < points; ++i) {
            const float xy[2] = {float(i % 300), float(i / 300)};
            bytes.append(reinterpret_cast<const char*>(xy), sizeof xy);
        }
        for (int i = 0; i < points; ++i)
            bytes.append(char(everyPointAFigure || i == 0 ? 0 : 1));
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"too many points", shapeBytes(limits::kMaxShapePoints + 1, false), "points"},
        {"too many figures", shapeBytes(limits::kMaxShapeFigures + 1, true), "figures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ShapeFile> parsed = parseShapeFile(c.bytes);
        EXPECT_FALSE(parsed);
        EXPECT_TRUE(parsed.reason().contains(QLatin1String(c.reason)))
            << parsed.reason().toStdString();
    }
    // A file with exactly limits::kMaxShapePoints points is accepted, so the limit is an inclusive
    // maximum.
    EXPECT_TRUE(parseShapeFile(shapeBytes(limits::kMaxShapePoints, false)));
}

TEST(Limits, OutlinesTooMuchWorkToRasterizeAreRefusedBeforeTheyDraw)
{
    // Every edge from the top to the bottom: a zigzag whose edges all cross one another, and a
    // comb whose teeth cross nothing but span many rows each on a tall bitmap.
    auto zigzag = [](int points) {
        // Because 7919 and 3000 share no factor, (i × 7919) % 3000 visits every x once in
        // scattered order. Each edge then jumps between y 0 and y 100 across much of the width, so
        // the edges cross one another.
        gfx::Path path;
        for (int i = 0; i < points; ++i)
            path.addPoint(QPointF((i * 7919) % points, i % 2 ? 0 : 100),
                          i ? gfx::Line : gfx::Start);
        path.closeFigure();
        return path;
    };
    auto comb = [](int teeth) {
        // Each of the comb's teeth has two vertical edges over the full height. At a height of
        // 50000 they span too many rows, while 300 draws.
        gfx::Path path;
        path.addPoint({0, 0}, gfx::Start);
        for (int i = 0; i < teeth; ++i) {
            path.addPoint({2.0 * i, 100}, gfx::Line);
            path.addPoint({2.0 * i + 1, 100}, gfx::Line);
            path.addPoint({2.0 * i + 1, 0}, gfx::Line);
            path.addPoint({2.0 * i + 2, 0}, gfx::Line);
        }
        path.closeFigure();
        return path;
    };
    const struct {
        const char* name;
        gfx::Path outline;
        float height;
        const char* reason; // nullptr: drawn
    } cases[] = {
        {"self-crossing", zigzag(3000), 100, "cross"},
        {"tall comb", comb(100), 50000, "rows"},
        {"the comb at a usual height", comb(100), 300, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = testRoot() + QStringLiteral("/limits/") + QLatin1String(c.name) +
                             QStringLiteral(".shp");
        QDir().mkpath(testRoot() + QStringLiteral("/limits"));
        ASSERT_TRUE(writeShapeFile(file, c.outline));
        auto shape = std::make_unique<VectorObject>();
        shape->data().isShape = 1;
        shape->data().textMode = std::int32_t(TextMode::Simple);
        ASSERT_TRUE(shape->data().text.setText(file));
        shape->data().warp.setP(1, c.height);
        QImage thumbnail = gfx::createBitmap(256, 256);
        // The thumbnail is drawn at 4h × h from the same file, so each refusal is checked on both
        // the object update and the thumbnail path with the same key word.
        const Outcome drawn =
            drawShapeThumbnail(thumbnail, file, QPointF(128, 128), QSizeF(4 * c.height, c.height));
        if (c.reason) {
            EXPECT_TRUE(failsWith(*shape, c.reason));
            EXPECT_FALSE(drawn);
            EXPECT_TRUE(drawn.reason().contains(QLatin1String(c.reason)))
                << drawn.reason().toStdString();
        } else {
            EXPECT_TRUE(updates(*shape));
            EXPECT_TRUE(drawn) << drawn.reason().toStdString();
        }
    }
}

TEST(Limits, TheBudgetRefusesWhatDoesNotFitAndFailedObjectsHoldNothing)
{
    // The budget is 12 MB. A 500 × 500 picture at 4 bytes a pixel is 1 MB, so it fits.
    const BudgetScope scope(12 << 20);
    gfx::BitmapBudget& budget = testPipeline().bitmapBudget();
    ASSERT_EQ(budget.used(), 0);

    // 1 MB of picture: fits, and gives back its claim when its caches go.
    auto fits = picture(QStringLiteral("fits.png"), pngBytes(500, 500, Qt::green));
    ASSERT_TRUE(updates(*fits));
    EXPECT_GT(budget.used(), 0);
    // Releasing the caches must return every claimed byte to the budget.
    fits->releaseCaches();
    EXPECT_EQ(budget.used(), 0);

    const struct {
        const char* name;
        std::function<std::unique_ptr<LogoObject>()> make;
    } cases[] = {
        {"a picture too large to draw",
         [] { return picture(QStringLiteral("large.png"), pngBytes(1200, 1200, Qt::green)); }},
        {"a small picture scaled far up",
         [] {
             // Scaled by 2000, a 2 × 2 picture becomes 4000 × 4000 × 4 bytes = 64 MB, more than
             // the 12 MB budget.
             auto image = picture(QStringLiteral("tiny.png"), pngBytes(2, 2, Qt::green));
             image->properties().scaleX = image->properties().scaleY = 2000.0f;
             return image;
         }},
        {"a big shadow",
         [] {
             auto image = picture(QStringLiteral("shadowed.png"), pngBytes(300, 300, Qt::green));
             image->properties().shadow.on = 1;
             image->properties().shadow.blurRadius = 2000.0f;
             return std::unique_ptr<LogoObject>(std::move(image));
         }},
    };
    // Each refusal must leave the budget at 0 and the object without a source bitmap. Images must
    // also be left without a decoded picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = c.make();
        EXPECT_TRUE(failsWith(*object, "not enough memory"));
        EXPECT_TRUE(object->cache().source.isNull());
        EXPECT_EQ(budget.used(), 0);
        // Only image objects hold a decoded picture, so the picture check is limited to them.
        if (object->kind() == ObjectKind::Image) {
            EXPECT_TRUE(static_cast<ImageObject&>(*object).picture().isNull());
        }
    }
}

TEST(Limits, GroupsGrowingAtEveryLevelFailBeforeAnyLevelDraws)
{
    auto innermost = picture(QStringLiteral("leaf.png"), pngBytes(50, 50, Qt::red));
    ImageObject* leaf = innermost.get();
    std::unique_ptr<LogoObject> node = std::move(innermost);
    // Sixty groups, each scaling by 2 and rotating by 45°, grow the bounds by 2^60 and more. The
    // update must fail on the composite size, worked out before any level draws.
    for (int level = 0; level < 60; ++level) {
        auto group = std::make_unique<GroupObject>();
        group->properties().scaleX = group->properties().scaleY = 2.0f;
        group->properties().rotation = 45.0f;
        group->children().append(std::move(node));
        node = std::move(group);
    }
    EXPECT_TRUE(failsWith(*node, "composite"));
    // Found from the geometry alone: the picture at the bottom was never decoded.
    EXPECT_TRUE(leaf->picture().isNull());
    EXPECT_EQ(testPipeline().bitmapBudget().used(), 0);
}

TEST(Limits, AWholeDocumentKeepsItsCachesWithinTheBudget)
{
    // The budget is 40 MB. Six pictures at about 20 MB each come to some 120 MB, so the render
    // only succeeds if it lets go of caches as it goes.
    const BudgetScope scope(40 << 20);
    Document document;
    document.canvas.settings = defaultCanvasSettings();
    document.canvas.settings.width = 300;
    document.canvas.settings.height = 300;
    // Each 1000 x 1000 picture holds about 20 MB while it is drawn: together they could not all
    // keep their caches.
    for (int i = 0; i < 6; ++i) {
        auto image = picture(QStringLiteral("doc%1.png").arg(i), pngBytes(1000, 1000, Qt::blue));
        image->properties().scaleX = image->properties().scaleY = 0.2f;
        image->properties().centreX = image->properties().centreY = 150;
        document.objects.append(std::move(image));
    }
    QImage target = gfx::createBitmap(300, 300);
    QPainter painter(&target);
    const auto failures = renderObjects(testPipeline(), painter, document.objects,
                                        gfx::Interpolation::HighQualityBicubic);
    EXPECT_TRUE(failures.empty()) << failures.front().reason.toStdString();
    EXPECT_LE(testPipeline().bitmapBudget().used(), 40 << 20);
    // At scale 0.2 each 1000 × 1000 picture covers 200 × 200 around (150, 150), so the middle
    // pixel must be opaque blue.
    EXPECT_EQ(pixelAt(target, 150, 150), 0xFF0000FFu);
}

TEST(Limits, TheObjectsOfOneRenderShareABoundOfWork)
{
    // Each 500 x 500 picture makes about half a million pixels of work (decoded and drawn): a
    // bound of two million lets the first few through and refuses the rest with the reason.
    ObjectList objects;
    for (int i = 0; i < 8; ++i)
        objects.append(picture(QStringLiteral("work%1.png").arg(i), pngBytes(500, 500, Qt::red)));
    int drawn = 0, refused = 0;
    {
        // The bound holds only while limit is in scope. Eight pictures at about half a million
        // pixels each make some four million against a bound of two million.
        const RenderPipeline::WorkLimit limit(testPipeline(), 2'000'000);
        for (const auto& object : objects) {
            const Outcome updated = testPipeline().update(*object);
            drawn += updated.ok();
            refused += updated.reason().contains(QLatin1String("more work"));
        }
    }
    EXPECT_GE(drawn, 2);
    // Each object either draws or is refused for work, with no other kind of failure.
    EXPECT_EQ(drawn + refused, 8);
    EXPECT_GE(refused, 4);
    // Without the bound, the same objects draw.
    for (const auto& object : objects)
        EXPECT_TRUE(updates(*object));
}

TEST(Limits, TextOutlinesAreChargedToTheRenderBeforeTheyAreUnited)
{
    // Two hundred letters make some 30,000 outline points: several million pixels of work.
    auto longText = text(QString(200, u'g'), TextMode::Simple);
    auto word = text(QStringLiteral("Logo"), TextMode::Simple);
    {
        // Under a bound of one million, the long text is refused before its outlines are united,
        // so its source path stays empty, while "Logo" still fits.
        const RenderPipeline::WorkLimit limit(testPipeline(), 1'000'000);
        EXPECT_TRUE(failsWith(*longText, "more work"));
        EXPECT_TRUE(longText->sourcePath().isEmpty());
        EXPECT_TRUE(updates(*word));
    }
    // Once the bound is out of scope, the same long text updates.
    EXPECT_TRUE(updates(*longText));
}

TEST(Limits, APictureDueByADeadlineLeavesOutWhatIsNotBegunByThen)
{
    Document document;
    document.canvas.settings.width = 60;
    document.canvas.settings.height = 40;
    document.objects.append(text(QStringLiteral("a"), TextMode::Simple));
    document.objects.append(text(QStringLiteral("b"), TextMode::Simple));
    // QDeadlineTimer(0) has already expired, so neither object is begun: both are listed as
    // failures and the first is left without a display bitmap. The picture still comes back at
    // canvas size.
    const Result<ExportPicture> late =
        makeExportPictureOnce(testPipeline(), document, false, 100.0f, QDeadlineTimer(0));
    ASSERT_TRUE(late);
    ASSERT_EQ(late->failures.size(), 2u);
    EXPECT_TRUE(late->failures[1].reason.contains(QLatin1String("time")));
    EXPECT_TRUE(document.objects.at(0)->cache().display.isNull());
    EXPECT_EQ(late->picture.size(), QSize(60, 40));
    const Result<ExportPicture> inTime =
        makeExportPictureOnce(testPipeline(), document, false, 100.0f, QDeadlineTimer(60000));
    ASSERT_TRUE(inTime);
    EXPECT_TRUE(inTime->failures.empty());
}

TEST(Limits, ASmallPictureOfACanvasTooLargeToHoldIsDrawnStraightAtItsSize)
{
    Document document;
    CanvasSetup setup = defaultCanvasSetup();
    // 16000 × 16000 × 4 bytes is about 1 GB.
    setup.width = setup.height = 16000; // 1 GB as one picture, beyond any render's budget
    setup.background = std::int32_t(CanvasBackground::Colour);
    setup.colour = colourRefFromArgb(0xFF2040C0u);
    document.canvas.settings = canvasFromSetup(setup);
    auto letter = text(QStringLiteral("H"), TextMode::Simple);
    letter->data().warp.setP(1, 3000.0f);
    letter->properties().centreX = letter->properties().centreY = 8000;
    document.objects.append(std::move(letter));

    // At 100 percent the whole canvas cannot be held, so the export fails.
    EXPECT_FALSE(
        makeExportPictureOnce(testPipeline(), document, false, 100.0f, QDeadlineTimer::Forever));
    // At 1.6 percent the canvas is drawn straight at 16000 × 0.016 = 256 pixels a side, and every
    // object must draw without failure.
    const Result<ExportPicture> thumbnail =
        makeExportPictureOnce(testPipeline(), document, false, 1.6f, QDeadlineTimer::Forever);
    ASSERT_TRUE(thumbnail) << thumbnail.reason().toStdString();
    for (const DrawFailure& failure : thumbnail->failures)
        ADD_FAILURE() << failure.reason.toStdString();
    const QImage& picture = thumbnail->picture;
    ASSERT_EQ(picture.size(), QSize(256, 256));
    // The background fills the whole picture and the letter stands in its middle.
    EXPECT_EQ(picture.pixel(2, 2), 0xFF2040C0u);
    EXPECT_EQ(picture.pixel(253, 253), 0xFF2040C0u);
    // Counts pixels that differ from the background in the middle 64 × 64 square, where the letter
    // centred at (8000, 8000) lands after scaling.
    int letterPixels = 0;
    for (int y = 96; y < 160; ++y)
        for (int x = 96; x < 160; ++x)
            letterPixels += picture.pixel(x, y) != 0xFF2040C0u;
    EXPECT_GT(letterPixels, 300);
}
