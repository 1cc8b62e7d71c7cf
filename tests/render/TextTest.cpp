/*
 * Checks rebuildGeometry and warpPath for each TextMode, on real glyphs and on two 200 x 50
 * sources. wideShape gives a shape file, and rectangleSource a rectangle path with each side split
 * into 64 segments. Warp parameters are set by index. The tests read back the parameters the warp
 * fills in, the warped bounds and points, and the number of closed figures. Later tests cover font
 * fallback across scripts, and render every mode with fill, outline and shadow against golden
 * pictures.
 */
#include "Golden.h"
#include "RenderTestSupport.h"

#include "document/Document.h"
#include "document/VectorObject.h"
#include "render/Background.h"
#include "render/HitTest.h"
#include "render/RenderPipeline.h"
#include "render/ShapeFile.h"
#include "render/VectorGeometry.h"
#include "support/TestEngine.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTextLayout>

#include <cmath>

namespace {

std::unique_ptr<VectorObject> wideShape(TextMode mode)
{
    auto object = std::make_unique<VectorObject>();
    object->data().isShape = 1;
    object->data().textMode = std::int32_t(mode);
    // Its own file name keeps this 200 x 50 outline apart from the 100 x 50 rect file used by
    // SceneBuilders.
    EXPECT_TRUE(object->data().text.setText(rectangleShapeFile(QStringLiteral("wide"), 200, 50)));
    return object;
}

// A 200 x 50 rectangle as the source outline, its edges split finely so warps show on them.
std::unique_ptr<VectorObject> rectangleSource(TextMode mode)
{
    auto object = std::make_unique<VectorObject>();
    object->data().textMode = std::int32_t(mode);
    gfx::Path path;
    const QPointF corners[4] = {{0, 0}, {200, 0}, {200, 50}, {0, 50}};
    path.addPoint(corners[0], gfx::Start);
    // Starting at (0, 0), each side adds 64 evenly spaced points ending at the next corner, 257
    // points in all, so warps bend the edges and not only move the corners.
    for (int side = 0; side < 4; ++side)
        for (int k = 1; k <= 64; ++k)
            path.addPoint(corners[side] + (corners[(side + 1) % 4] - corners[side]) * (k / 64.0),
                          gfx::Line);
    path.closeFigure();
    // Source path and bounds are set directly, so warpPath runs without any text layout.
    object->sourcePath() = path;
    object->sourceBounds() = QRectF(0, 0, 200, 50);
    return object;
}

std::unique_ptr<VectorObject> text(const QString& words, TextMode mode)
{
    auto object = std::make_unique<VectorObject>();
    EXPECT_TRUE(object->setText(words));
    object->data().textMode = std::int32_t(mode);
    return object;
}

bool geometry(VectorObject& object)
{
    return rebuildGeometry(object, true, true, true).ok();
}

int closedFigures(const gfx::Path& path)
{
    int count = 0;
    // Each figure ends on a point carrying CloseFlag, so this counts closed figures; open strokes
    // add nothing.
    for (std::uint8_t type : path.types())
        if (type & gfx::CloseFlag)
            ++count;
    return count;
}

} // namespace

TEST(Text, SimpleAspectRuleBothWays)
{
    auto byHeight = wideShape(TextMode::Simple);
    byHeight->data().warp.setP(1, 100.0f);
    ASSERT_TRUE(geometry(*byHeight));
    // Only the height is given; the 200 x 50 shape is 4 : 1, so the width becomes 100 * 4 = 400.
    EXPECT_FLOAT_EQ(byHeight->data().warp.p(0), 400.0f);
    EXPECT_NEAR(byHeight->warpedBounds().width(), 400.0, 1e-3);

    auto byWidth = wideShape(TextMode::Simple);
    byWidth->data().warp.setP(0, 100.0f);
    ASSERT_TRUE(geometry(*byWidth));
    // Only the width is given, so the height becomes 100 / 4 = 25.
    EXPECT_FLOAT_EQ(byWidth->data().warp.p(1), 25.0f);
}

TEST(Text, CircularSweepIsCappedAndTheBottomArcRunsBackwards)
{
    auto top = rectangleSource(TextMode::Circular);
    top->data().warp.setP(0, 10.0f); // far too small a circle for the text
    top->data().warp.setP(1, 50.0f);
    // A radius of 10 is far too small for the text, so the sweep is capped at a full 360 degrees,
    // starting at 90.
    ASSERT_TRUE(warpPath(*top));
    EXPECT_FLOAT_EQ(top->data().warp.p(3), 360.0f);
    EXPECT_FLOAT_EQ(top->data().warp.p(2), 90.0f);

    auto arc = rectangleSource(TextMode::Circular);
    arc->data().warp.setP(0, 200.0f);
    // Band height 40 shrinks the 200 x 50 source by 0.8 to 160 long, the arc length used below.
    arc->data().warp.setP(1, 40.0f);
    ASSERT_TRUE(warpPath(*arc));
    // Arc length 160 on a radius of 200: 45.8 degrees, centred on the top.
    const float sweep = 160.0f / 200.0f / 6.2831855f * 360.0f;
    EXPECT_NEAR(arc->data().warp.p(3), sweep, 1e-3);
    // The arc is centred on 270 degrees, so it starts half a sweep earlier: 270 - 22.9 = 247.1.
    EXPECT_NEAR(arc->data().warp.p(2), 270.0f - sweep / 2, 1e-3);
    QRectF ink = arc->warpedBounds();
    EXPECT_NEAR(ink.center().x(), 0.0, 0.5);
    EXPECT_NEAR(ink.top(), -240.0, 0.5); // radius plus band height, straight up
    // Both ends lie 22.9 degrees either side of straight up, so the lowest ink stays above y =
    // -200 cos(22.9°), about -184.2.
    EXPECT_LT(ink.bottom(), -200.0 * std::cos(sweep / 2 * M_PI / 180) + 0.5);

    // A negative radius puts the band below the centre and runs the sweep backwards, the start
    // becoming 90 + 22.9 = 112.9.
    arc->data().warp.setP(0, -200.0f);
    ASSERT_TRUE(warpPath(*arc));
    EXPECT_NEAR(arc->data().warp.p(3), -sweep, 1e-3);
    EXPECT_NEAR(arc->data().warp.p(2), sweep / 2 + 90.0f, 1e-3);
    ink = arc->warpedBounds();
    EXPECT_NEAR(ink.bottom(), 240.0, 0.5); // now below the centre
    EXPECT_GT(ink.top(), 150.0);

    // A zero radius cannot be warped.
    arc->data().warp.setP(0, 0.0f);
    EXPECT_FALSE(warpPath(*arc));
}

TEST(Text, WavyWithoutAmplitudeIsSimpleAtThatHeight)
{
    auto wavy = text(QStringLiteral("Wave"), TextMode::Wavy);
    wavy->data().warp.setP(1, 60.0f);
    wavy->data().warp.setP(2, 1.0f);
    auto simple = text(QStringLiteral("Wave"), TextMode::Simple);
    simple->data().warp.setP(1, 60.0f);
    ASSERT_TRUE(geometry(*wavy));
    ASSERT_TRUE(geometry(*simple));
    ASSERT_EQ(wavy->warpedPath().count(), simple->warpedPath().count());
    // Every 17th point is compared, a sample spread over the whole path.
    for (int i = 0; i < wavy->warpedPath().count(); i += 17) {
        EXPECT_NEAR(wavy->warpedPath().points()[std::size_t(i)].x(),
                    simple->warpedPath().points()[std::size_t(i)].x(), 1e-3);
        EXPECT_NEAR(wavy->warpedPath().points()[std::size_t(i)].y(),
                    simple->warpedPath().points()[std::size_t(i)].y(), 1e-3);
    }

    // With an amplitude the top edge follows the sine: at a quarter of one wave it is raised by
    // the height times the amplitude.
    auto wave = rectangleSource(TextMode::Wavy);
    wave->data().warp.setP(1, 50.0f);
    wave->data().warp.setP(2, 1.0f);
    // Amplitude 0.2 at height 50 lifts the top to -10 and lowers the bottom to 60, 10 each way.
    wave->data().warp.setP(4, 0.2f);
    ASSERT_TRUE(warpPath(*wave));
    EXPECT_NEAR(wave->warpedBounds().top(), -10.0, 0.5);
    EXPECT_NEAR(wave->warpedBounds().bottom(), 60.0, 0.5);
    // Byte 5 set to 1 waves the sides instead: 0.2 * 50 / 2 = 5 out to the left, while the top
    // stays at 0.
    wave->data().warp.setPByte(5, 1); // vertical: the sides wave by half as much
    ASSERT_TRUE(warpPath(*wave));
    EXPECT_NEAR(wave->warpedBounds().left(), -5.0, 0.5);
    EXPECT_NEAR(wave->warpedBounds().top(), 0.0, 1e-3);
}

TEST(Text, ConcaveSideOneKeepsAStraightBottom)
{
    auto concave = rectangleSource(TextMode::Concave);
    auto& warp = concave->data().warp;
    warp.setP(1, 50.0f);
    warp.setP(2, -0.5f);
    // With side 1 and depth -0.5 only the top edge bends, down by 0.5 * 50 = 25 at its middle, and
    // the bottom stays at 50.
    warp.setPInt(3, 1);
    ASSERT_TRUE(warpPath(*concave));
    // The width is filled in from the 4 : 1 source at height 50, giving 200.
    EXPECT_FLOAT_EQ(warp.p(0), 200.0f);
    double top = 1e9, bottom = -1e9;
    for (const QPointF& p : concave->warpedPath().points()) {
        bottom = std::max(bottom, p.y());
        top = std::min(top, p.y());
    }
    EXPECT_NEAR(bottom, 50.0, 1e-3);
    EXPECT_NEAR(top, 0.0, 1e-3); // the top bends down, inwards, from its corners
    // The middle of the top edge has come down by the depth times the height.
    double middle = 1e9;
    // Points within 2 units of x = 100 stand for the middle of the edge, and the smallest y among
    // them is the top there.
    for (const QPointF& p : concave->warpedPath().points())
        if (std::fabs(p.x() - 100.0) < 2.0)
            middle = std::min(middle, p.y());
    EXPECT_NEAR(middle, 25.0, 0.5);
    auto both = rectangleSource(TextMode::Concave);
    both->data().warp.setP(1, 50.0f);
    both->data().warp.setP(2, 0.5f); // positive depth bends outwards on both edges
    ASSERT_TRUE(warpPath(*both));
    // With a positive depth both edges move out by 12.5, a quarter of the height, giving -12.5 and
    // 62.5.
    EXPECT_NEAR(both->warpedBounds().top(), -12.5, 0.5);
    EXPECT_NEAR(both->warpedBounds().bottom(), 62.5, 0.5);
}

TEST(Text, ProjectiveInkStaysInsideItsCorners)
{
    auto quad = text(QStringLiteral("Lean"), TextMode::Projective);
    // Corner i is (x_i, y_i): (0, 0), (300, 40), (260, 140) and (20, 100), the polygon tested
    // below.
    const float corners[8] = {0, 300, 260, 20, 0, 40, 140, 100}; // x0..x3, y0..y3
    for (int i = 0; i < 8; ++i)
        quad->data().warp.setP(i, corners[i]);
    ASSERT_TRUE(geometry(*quad));
    // The quadrilateral, grown a hair about its centre so points on its edges count as inside.
    QPolygonF shape({QPointF(0, 0), QPointF(300, 40), QPointF(260, 140), QPointF(20, 100)});
    const QPointF centre = shape.boundingRect().center();
    // Growing the polygon by 0.1 % about its bounding-box centre keeps points lying exactly on an
    // edge from failing containsPoint through rounding.
    for (QPointF& corner : shape)
        corner = centre + (corner - centre) * 1.001;
    for (const QPointF& p : quad->warpedPath().points())
        ASSERT_TRUE(shape.containsPoint(p, Qt::OddEvenFill)) << p.x() << "," << p.y();
}

TEST(Text, OtherModesFailAndTheFontRecordIsRewritten)
{
    // Modes 0, 7 and -1 each make rebuildGeometry fail.
    for (int mode : {0, 7, -1}) {
        auto odd = text(QStringLiteral("x"), TextMode(mode));
        EXPECT_FALSE(geometry(*odd)) << mode;
    }
    auto rotated = text(QStringLiteral("Ab"), TextMode::Simple);
    rotated->data().warp.setP(1, 40.0f);
    rotated->data().charRotation = 12.37f;
    ASSERT_TRUE(geometry(*rotated));
    // After building, the font record holds height -2048, width 0 and the rotation in tenths of a
    // degree: 12.37 gives 123.7, stored as 123.
    EXPECT_EQ(field(rotated->data().font.height), -2048);
    EXPECT_EQ(field(rotated->data().font.width), 0);
    EXPECT_EQ(field(rotated->data().font.orientation), 123);
    EXPECT_EQ(rotated->data().font.faceName.text(), QStringLiteral("Arial"));
}

TEST(Text, OverlappingGlyphsMergeIntoOneOutline)
{
    auto apart = text(QStringLiteral("ll"), TextMode::Simple);
    apart->data().warp.setP(1, 100.0f);
    ASSERT_TRUE(geometry(*apart));
    EXPECT_EQ(closedFigures(apart->sourcePath()), 2);
    auto overlapping = text(QStringLiteral("ll"), TextMode::Simple);
    overlapping->data().warp.setP(1, 100.0f);
    // With the stems overlapping, the two outlines merge into one closed figure, where the spaced
    // pair gave two.
    overlapping->data().charSpacing = -60; // 360 units closer: the stems overlap
    ASSERT_TRUE(geometry(*overlapping));
    EXPECT_EQ(closedFigures(overlapping->sourcePath()), 1);
    // Filled even-odd, a merged outline still covers the overlap: no hole there.
    gfx::Path alternate = overlapping->sourcePath();
    alternate.setFillMode(gfx::FillMode::Alternate);
    const QRectF b = overlapping->sourceBounds();
    // The centre of the bounds lies in the overlap, where two separate stems filled even-odd would
    // leave a hole.
    EXPECT_TRUE(alternate.toPainterPath().contains(QPointF(b.center().x(), b.center().y())));
}

TEST(Text, ScriptsAreShapedWithFallbackFaces)
{
    // Beh three times: joined, one body with three dots; apart, three bodies and three dots.
    auto joined = text(QString::fromUtf8("\u0628\u0628\u0628"), TextMode::Simple);
    joined->data().warp.setP(1, 100.0f);
    auto isolated = text(QString::fromUtf8("\u0628 \u0628 \u0628"), TextMode::Simple);
    isolated->data().warp.setP(1, 100.0f);
    ASSERT_TRUE(geometry(*joined));
    ASSERT_TRUE(geometry(*isolated));
    // Apart there are six figures, three bodies and three dots; joined, the bodies merge into one,
    // giving four.
    EXPECT_EQ(closedFigures(isolated->sourcePath()), 6);
    EXPECT_EQ(closedFigures(joined->sourcePath()), 4);

    // Devanagari conjuncts come out as fewer glyphs than characters, none of them missing.
    QFont font(QStringLiteral("Arial"));
    // Eight characters that form conjuncts, laid out on a single line.
    QTextLayout layout(QString::fromUtf8("\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 index : run.glyphIndexes()) {
            // Glyph index 0 is a font's missing-glyph box, so none may appear.
            EXPECT_NE(index, 0u);
            ++glyphs;
        }
    EXPECT_GT(glyphs, 0);
    // Fewer than 8 glyphs shows that characters were joined into conjuncts.
    EXPECT_LT(glyphs, 8);
    // Hindi letters hang from one joined headline; missing glyphs would be separate boxes.
    auto hindi = text(QString::fromUtf8("\u0928\u092e\u0938\u094d\u0924\u0947"), TextMode::Simple);
    hindi->data().warp.setP(1, 80.0f);
    ASSERT_TRUE(geometry(*hindi));
    // At most three figures: the joined headline keeps the letters in few outlines, where missing
    // glyphs would each add a box.
    EXPECT_LE(closedFigures(hindi->sourcePath()), 3);
    // Thai outlines through a face that has it: six separate letters and marks.
    auto thai = text(QString::fromUtf8("\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35"), TextMode::Simple);
    thai->data().warp.setP(1, 80.0f);
    ASSERT_TRUE(geometry(*thai));
    EXPECT_GE(closedFigures(thai->sourcePath()), 6);
}

TEST(Text, EveryScriptComesOutAsLettersInAFontThatIsMissing)
{
    const struct {
        const char* script;
        const char* word;
    } words[] = {
        {"Tamil", "\u0ba4\u0bae\u0bbf\u0bb4\u0bcd"},
        {"Sinhala", "\u0dc3\u0dd2\u0d82\u0dc4\u0dbd"},
        {"Bengali", "\u09ac\u09be\u0982\u09b2\u09be"},
        {"Thai", "\u0e44\u0e17\u0e22"},
        {"Hebrew", "\u05e2\u05d1\u05e8\u05d9\u05ea"},
        {"Georgian", "\u10e5\u10d0\u10e0\u10d7\u10e3\u10da\u10d8"},
        {"Armenian", "\u0570\u0561\u0575\u0565\u0580\u0565\u0576"},
        {"Ethiopic", "\u12a0\u121b\u122d\u129b"},
        {"one Tamil letter", "\u0b85"},
        {"one Sinhala letter", "\u0da2"},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.script);
        const QString letters = QString::fromUtf8(w.word);
        auto object = text(letters, TextMode::Simple);
        // A face that does not exist forces the fallback for every script.
        ASSERT_TRUE(object->data().font.faceName.setText(QStringLiteral("No Such Face")));
        object->data().warp.setP(1, 80.0f);
        const Outcome built = rebuildGeometry(*object, true, true, true);
        // The reason is streamed only when the build fails.
        ASSERT_TRUE(built) << built.reason().toStdString();
        EXPECT_GE(closedFigures(object->sourcePath()), 1);
        // Letters, not the boxes of missing glyphs: every glyph found in a real face.
        QFont font(QStringLiteral("No Such Face"));
        font.setPixelSize(100);
        QTextLayout layout(letters, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // A head table means a real font file stands behind each run, and the absence of glyph
            // 0 means no missing-glyph boxes.
            EXPECT_FALSE(run.rawFont().fontTable("head").isEmpty());
            EXPECT_FALSE(run.glyphIndexes().contains(0u));
        }
    }
}

TEST(Text, EveryModeRendersWithFillOutlineAndShadow)
{
    const struct {
        TextMode mode;
        std::vector<float> warp;
        const char* golden;
    } modes[] = {
        {TextMode::Simple, {0, 60}, "text-simple"},
        {TextMode::Projective, {0, 180, 170, 10, 0, 30, 80, 60}, "text-projective"},
        {TextMode::Circular, {70, 30}, "text-circular"},
        {TextMode::Elliptical, {90, 50, 25, 25, 200, 140}, "text-elliptical"},
        {TextMode::Wavy, {0, 50, 1, 0, 0.3f}, "text-wavy"},
        {TextMode::Concave, {0, 60, -0.5f}, "text-concave"},
    };
    for (const auto& m : modes) {
        Document document;
        document.canvas.settings.width = 240;
        document.canvas.settings.height = 200;
        auto word = text(QStringLiteral("Logo"), m.mode);
        // Parameters are set by index in list order; those past the end of the list are not
        // touched.
        for (std::size_t i = 0; i < m.warp.size(); ++i)
            word->data().warp.setP(int(i), m.warp[i]);
        auto& p = word->properties();
        p.centreX = 120;
        p.centreY = 100;
        p.fill.type = std::int32_t(FillType::Linear);
        p.fill.colour1 = 0xFF6A1B9Au;
        p.fill.colour2 = 0xFFEC407Au;
        p.fill.angle = 90;
        p.shadow.on = 1;
        p.shadow.colour = 0x60000000u;
        p.shadow.offsetX = 4;
        p.shadow.offsetY = 4;
        p.shadow.blurRadius = 3;
        word->data().outlineOn = 1;
        word->data().outlineColour = 0xFF311B92u;
        word->data().outlineWidth = 1.5f;
        document.objects.append(std::move(word));
        std::vector<DrawFailure> failures;
        // At 100 % the picture is the 240 x 200 canvas, compared with the stored golden under the
        // mode's name.
        const QImage picture = exportPicture(document, false, 100.0f, &failures);
        // front() is read only when the assertion fails, which is when failures is not empty.
        ASSERT_TRUE(failures.empty()) << m.golden << ": " << failures.front().reason.toStdString();
        compareWithGolden(picture, m.golden);
    }
}
