/*
 * Checks that exporting at a scale other than 100 % draws the document afresh at that size. A 300
 * % export reduced by box averaging must match the 100 % export closely, yet differ from the 100 %
 * picture smoothly enlarged. Scenes come from SceneBuilders, with filters added through addFilter
 * and floats. difference measures the mean channel error and the share of badly wrong pixels.
 * Further tests cover the sharpness of text edges at 300 %, the document and pipeline state after
 * a scaled export, and relief grey at any scale.
 */
#include "SceneBuilders.h"

#include "document/GroupObject.h"
#include "document/ImageObject.h"
#include "document/VectorObject.h"
#include "render/ExportPicture.h"
#include "render/Filters.h"
#include "render/RenderScale.h"
#include "render/ShapeFile.h"
#include "support/TestEngine.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <cmath>
#include <functional>

namespace {

void addFilter(LogoObject& object, FilterType type, const QByteArray& parameters = {})
{
    FilterItem* record = object.changeFilters().findOrAdd(type);
    ASSERT_TRUE(record);
    // At most parameterSize bytes are copied; an empty or short array leaves the rest of the
    // record's parameters as they were.
    std::memcpy(record->parameters(), parameters.constData(),
                std::min<qsizetype>(parameters.size(), record->parameterSize()));
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray bytes;
    for (float v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return bytes;
}

// The picture reduced by a whole factor, each pixel the mean of its cell.
QImage reduced(const QImage& picture, int factor)
{
    // Integer division drops any last rows or columns that do not fill a whole cell.
    QImage out = gfx::createBitmap(picture.width() / factor, picture.height() / factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sums[4] = {0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const std::uint32_t p = pixelAt(picture, x * factor + i, y * factor + j);
                    for (int c = 0; c < 4; ++c)
                        sums[c] += channel(p, 8 * c);
                }
            std::uint32_t pixel = 0;
            // Adding half the cell area before dividing rounds to nearest: with factor 3 a channel
            // sum of 1300 gives (1300 + 4) / 9 = 144.
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t((sums[c] + factor * factor / 2) / (factor * factor))
                         << (8 * c);
            gfx::pixels(out)[qsizetype(y) * out.width() + x] = pixel;
        }
    return out;
}

struct Difference {
    double mean = 0;     // levels per channel
    double farShare = 0; // of pixels with a channel more than 48 levels off
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    qint64 total = 0, far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const std::uint32_t p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            int worst = 0;
            // Only channels 0 to 2 (blue, green and red) are compared; alpha is ignored.
            for (int c = 0; c < 3; ++c) {
                const int delta = std::abs(channel(p, 8 * c) - channel(q, 8 * c));
                total += delta;
                worst = std::max(worst, delta);
            }
            // A pixel counts as far when its worst channel is more than 48 levels off, however
            // close the other channels are.
            far += worst > 48;
        }
    const double pixels = double(a.width()) * a.height();
    // The mean is taken over every colour channel of every pixel, 3 * width * height values, using
    // a's size for both pictures.
    d.mean = double(total) / (3 * pixels);
    d.farShare = double(far) / pixels;
    return d;
}

QImage exported(Document& document, float percent)
{
    const Result<ExportPicture> made = makeExportPicture(testPipeline(), document, true, percent);
    EXPECT_TRUE(made);
    if (!made)
        return {};
    // The message, and so front(), is built only when the expectation fails, which is when
    // failures is not empty.
    EXPECT_TRUE(made->failures.empty()) << made->failures.front().reason.toStdString();
    return made->picture;
}

} // namespace

TEST(RenderScale, ThreeTimesTheSizeReducedLooksLikeTheCanvasSize)
{
    const struct {
        const char* name;
        std::function<void(Document&)> build;
        // Edges fall up to a third of a pixel apart; warps and swirls bend them further.
        double farShare = 0.03;
    } cases[] = {
        {"text with outline and shadow",
         [](Document& d) {
             auto t = text(QStringLiteral("Ag"), 80, 50, 60);
             t->setOutlinePen(true, 0xFFE04010u, 3.0f);
             ShadowSettings shadow{1, 0x90000000u, 5.0f, 4.0f, 4.5f};
             t->setShadow(shadow);
             d.objects.append(std::move(t));
         }},
        {"blurred and rotated shape",
         [](Document& d) {
             auto r = rectangle(80, 50, 40, 0xFF1060C0u);
             r->setRotation(25.0f);
             addFilter(*r, FilterType::Blur, floats({3.0f}));
             d.objects.append(std::move(r));
         }},
        {"sharpened, relief and smoothed shapes",
         [](Document& d) {
             auto a = rectangle(40, 30, 30, 0xFF30A040u);
             addFilter(*a, FilterType::Sharpen8);
             auto b = rectangle(110, 60, 30, 0xFFC03030u);
             addFilter(*b, FilterType::DiagonalRelief);
             auto c = rectangle(60, 75, 20, 0xFF3030C0u);
             addFilter(*c, FilterType::Smooth);
             d.objects.append(std::move(a));
             d.objects.append(std::move(b));
             d.objects.append(std::move(c));
         }},
        {"wave, swirl and unsharp mask",
         [](Document& d) {
             auto a = text(QStringLiteral("W"), 50, 50, 60);
             addFilter(*a, FilterType::Wave, floats({3.0f}));
             auto b = rectangle(120, 50, 40, 0xFF806020u);
             addFilter(*b, FilterType::Swirl);
             addFilter(*b, FilterType::UnsharpMask, floats({2.0f, 1.0f}));
             d.objects.append(std::move(a));
             d.objects.append(std::move(b));
         },
         0.05},
        {"group of a shape and a text, flipped",
         [](Document& d) {
             auto group = std::make_unique<GroupObject>();
             group->children().append(rectangle(40, 30, 30, 0xFF208080u));
             group->children().append(text(QStringLiteral("Go"), 60, 40, 30));
             group->setCentre(80, 50);
             group->setRotation(-15.0f);
             group->setFlips(true, false);
             ShadowSettings shadow{1, 0x80000000u, 4.0f, 4.0f, 3.0f};
             group->setShadow(shadow);
             d.objects.append(std::move(group));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = canvas(160, 100);
        c.build(document);
        const QImage one = exported(document, 100.0f);
        // The 160 x 100 canvas must come out exactly 480 x 300, so reduced(three, 3) lines up
        // pixel for pixel with one.
        const QImage three = exported(document, 300.0f);
        ASSERT_EQ(three.size(), QSize(480, 300));
        const Difference d = difference(reduced(three, 3), one);
        // Allowed: under 4 levels on average, and under 3 % of pixels far off, or 5 % for the wave
        // and swirl case.
        EXPECT_LT(d.mean, 4.0);
        EXPECT_LT(d.farShare, c.farShare);
        // The drawing at 300 % is drawn anew, not the canvas-sized picture enlarged.
        QImage enlarged = gfx::createBitmap(480, 300);
        {
            QPainter painter(&enlarged);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // SmoothPixmapTransform filters the enlargement, so this is the closest a plain resize
            // of the 100 % picture can come.
            painter.drawImage(enlarged.rect(), one);
        }
        // A mean above 0.2 levels shows that the 300 % picture holds detail that enlarging the
        // small one cannot produce.
        EXPECT_GT(difference(three, enlarged).mean, 0.2);
    }
}

TEST(RenderScale, ATextAtThreeTimesHasEdgesOfOneOrTwoPixels)
{
    Document document = canvas(120, 80);
    document.objects.append(text(QStringLiteral("IH"), 60, 40, 60));
    const QImage three = exported(document, 300.0f);
    ASSERT_FALSE(three.isNull());
    // Along a row through the letters every step from paper to ink is crossed within two
    // pixels; an enlarged canvas-sized picture takes four or more.
    const int y = three.height() * 3 / 10; // above the crossbar of the H
    // The canvas is 80 high, so at 300 % the sampled row is 240 * 3 / 10 = 72.
    auto ink = [&](int x) {
        // The red channel runs from 0xF0 on the background to 0x20 in the text colour, so ink is 0
        // on paper and 1 on full ink; 0x88 gives (0xF0 - 0x88) / 0xD0 = 0.5.
        return (0xF0 - channel(pixelAt(three, x, y), 16)) / double(0xF0 - 0x20);
    };
    int crossings = 0;
    for (int x = 0, run = 0; x < three.width(); ++x) {
        // run counts consecutive partly inked pixels (between 10 % and 90 %) and resets on any
        // paper or full-ink pixel.
        run = ink(x) > 0.1 && ink(x) < 0.9 ? run + 1 : 0;
        EXPECT_LE(run, 2) << "at " << x;
        // A crossing is a change across the 0.5 level between two neighbouring pixels.
        crossings += x > 0 && (ink(x) >= 0.5) != (ink(x - 1) >= 0.5);
    }
    EXPECT_EQ(crossings, 6); // both sides of the I and of both stems of the H
}

TEST(RenderScale, ScalingKeepsTheDocumentAndItsCaches)
{
    Document document = canvas(160, 100);
    document.objects.append(rectangle(80, 50, 40, 0xFF1060C0u));
    const QImage one = exported(document, 100.0f);
    // cacheKey identifies this display image; a cache rebuilt by the next export would carry
    // another key.
    const QImage cached = document.objects.at(0)->cache().display;
    ASSERT_FALSE(cached.isNull());
    (void)exported(document, 250.0f);
    // The 250 % export must leave the object's cache, its centre and the pipeline's scale as they
    // were before it.
    EXPECT_EQ(document.objects.at(0)->cache().display.cacheKey(), cached.cacheKey());
    EXPECT_FLOAT_EQ(document.objects.at(0)->properties().centreX, 80.0f);
    // A second 100 % export must match the first pixel for pixel.
    EXPECT_EQ(allPixels(exported(document, 100.0f)), allPixels(one));
    EXPECT_DOUBLE_EQ(testPipeline().scale(), 1.0);
}

TEST(RenderScale, ReliefBelowOneKeepsItsGrey)
{
    // A flat area stays the relief's grey at any scale; its edges weaken as a reduction would.
    QImage flat = gfx::createBitmap(12, 12);
    flat.fill(0xFF808080u);
    for (double scale : {0.5, 1.0, 3.0}) {
        // A fresh copy for each scale, since convolve changes the bitmap in place.
        QImage bitmap = flat.copy();
        convolve(bitmap, int(FilterType::HorizontalRelief), scale);
        // The same grey results at 0.5 as at 1 and 3, with alpha kept at 0xFF.
        EXPECT_EQ(pixelAt(bitmap, 6, 6), 0xFF7F7F7Fu) << scale;
    }
}
