/*
 * Checks that rendering a document band by band into a PictureSink gives the same picture as one
 * whole render. It also checks that a sink's refusal ends the render with its reason, and that an
 * object that cannot be drawn is reported once while the rest is still drawn. Assembled stacks
 * each band below the last and counts them; Refusing fails every band. The scene holds objects
 * that cross band edges: a large rotated rectangle, outlined text with a shadow, a rectangle
 * partly off the canvas, a rotated flipped group and a hidden rectangle.
 */
#include "SceneBuilders.h"

#include "document/GroupObject.h"
#include "render/ExportPicture.h"
#include "render/PictureBands.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>

namespace {

// Puts the bands together again, checking that they come in order and in full.
class Assembled final : public PictureSink {
public:
    // Allocates the full picture once; the bands then fill it from the top.
    Outcome begin(QSize size, int) override
    {
        picture = gfx::createBitmap(size);
        return Outcome::success();
    }
    // Each band must be as wide as the picture and must fit below the rows already placed. next
    // reaches the picture's height only when the bands together cover it.
    Outcome rows(const QImage& band) override
    {
        EXPECT_EQ(band.width(), picture.width());
        EXPECT_LE(next + band.height(), picture.height());
        QPainter(&picture).drawImage(0, next, band);
        next += band.height();
        ++bands;
        return Outcome::success();
    }

    QImage picture;
    int next = 0;
    int bands = 0;
};

class Refusing final : public PictureSink {
public:
    // begin succeeds, so the failure comes with the first band.
    Outcome begin(QSize, int) override { return Outcome::success(); }
    Outcome rows(const QImage&) override { return fail(QStringLiteral("disk full")); }
};

Document scene()
{
    Document d = canvas(320, 240);
    auto big = rectangle(160, 120, 200, 0xFF2050A0u); // crosses every band
    big->setRotation(12.0f);
    d.objects.append(std::move(big));
    auto t = text(QStringLiteral("Band"), 150, 70, 60);
    t->setOutlinePen(true, 0xFFE04010u, 3.0f);
    t->setShadow(ShadowSettings{1, 0x90000000u, 6.0f, 5.0f, 4.5f});
    d.objects.append(std::move(t));
    auto low = rectangle(230, 205, 30, 0xFFE0C020u); // near the bottom edge, off the canvas
    low->setRotation(-30.0f);
    low->setShadow(ShadowSettings{1, 0x80000000u, -4.0f, 8.0f, 3.0f});
    d.objects.append(std::move(low));
    auto group = std::make_unique<GroupObject>();
    group->children().append(rectangle(30, 30, 30, 0xFF208080u));
    group->children().append(text(QStringLiteral("Go"), 60, 40, 30));
    group->setCentre(70, 180);
    group->setRotation(-15.0f);
    group->setFlips(true, false);
    d.objects.append(std::move(group));
    auto hidden = rectangle(160, 120, 60, 0xFFFF0000u);
    hidden->setHidden(true);
    d.objects.append(std::move(hidden));
    return d;
}

// Where the banded picture may differ from the whole one: a painter clipped to a band steps
// along a rotated picture's rows from another starting point, which can move a sample by one
// level in a handful of pixels. Colours under fully transparent pixels do not count.
void expectSamePixels(const QImage& banded, const QImage& whole)
{
    ASSERT_EQ(banded.size(), whole.size());
    qint64 off = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            // Premultiplying sets every channel of a fully transparent pixel to 0, so differing
            // colours under such pixels compare equal.
            const std::uint32_t p = qPremultiply(pixelAt(banded, x, y)),
                                q = qPremultiply(pixelAt(whole, x, y));
            for (int shift = 0; shift < 32; shift += 8) {
                // Each channel may differ by at most one level.
                ASSERT_LE(std::abs(channel(p, shift) - channel(q, shift)), 1)
                    << "at " << x << "," << y;
            }
            off += p != q;
        }
    // At most one pixel in a thousand may differ at all: 76 of the 76,800 in a 320×240 picture.
    EXPECT_LE(off, whole.width() * whole.height() / 1000);
}

} // namespace

TEST(PictureBands, BandsMakeThePictureDrawnWhole)
{
    const struct {
        const char* name;
        float percent;
        bool whitePrefill;
        ExportBackground background;
        int bandRows;
    } cases[] = {
        {"at the canvas size", 100.0f, false, ExportBackground::Canvas, 37},
        {"bands of one row", 100.0f, true, ExportBackground::Canvas, 1},
        {"enlarged, transparent", 150.0f, false, ExportBackground::Transparent, 50},
        {"reduced, on white", 60.0f, true, ExportBackground::Transparent, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = scene();
        const Result<ExportPicture> whole =
            makeExportPicture(testPipeline(), document, c.whitePrefill, c.percent, c.background);
        ASSERT_TRUE(whole);
        ASSERT_TRUE(whole->failures.empty());
        // A second, fresh scene, so nothing the whole render did to its document carries into the
        // banded render.
        Document again = scene();
        Assembled sink;
        const Result<std::vector<DrawFailure>> drawn =
            renderInBands(testPipeline(), again,
                          BandedRender{.whitePrefill = c.whitePrefill,
                                       .percent = c.percent,
                                       .background = c.background,
                                       .after = AfterDraw::ReleaseCaches,
                                       .bandRows = c.bandRows},
                          sink);
        ASSERT_TRUE(drawn) << drawn.reason().toStdString();
        EXPECT_TRUE(drawn->empty());
        EXPECT_EQ(sink.next, whole->picture.height());
        // Bands are bandRows high, with a shorter last one: a 240-row picture in 37-row bands
        // gives (240 + 36)/37 = 7 bands, the last holding 18 rows.
        EXPECT_EQ(sink.bands, (whole->picture.height() + c.bandRows - 1) / c.bandRows);
        expectSamePixels(sink.picture, whole->picture);
    }
}

TEST(PictureBands, ARefusedBandEndsTheRenderWithTheReason)
{
    Document document = scene();
    Refusing sink;
    const Result<std::vector<DrawFailure>> drawn =
        renderInBands(testPipeline(), document, BandedRender{.bandRows = 40}, sink);
    ASSERT_FALSE(drawn);
    // The sink's reason comes back unchanged as the render's reason.
    EXPECT_EQ(drawn.reason(), QStringLiteral("disk full"));
}

TEST(PictureBands, AnObjectThatFailsIsListedOnceAndTheRestIsDrawn)
{
    Document document = scene();
    auto broken = rectangle(160, 120, 100, 0xFF00FF00u);
    broken->setCentre(160, std::nanf("")); // no stage accepts it
    document.objects.append(std::move(broken));
    Assembled sink;
    const Result<std::vector<DrawFailure>> drawn =
        renderInBands(testPipeline(), document, BandedRender{.bandRows = 30}, sink);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->size(), 1u);
    // The single failure names the broken object, which was appended last.
    EXPECT_EQ(drawn->front().index, document.objects.count() - 1);
    // All 240 rows still reach the sink despite the failure.
    EXPECT_EQ(sink.next, 240);
}
