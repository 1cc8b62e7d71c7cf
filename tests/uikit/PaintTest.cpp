/*
 * Tests drawing through UIPaintDC and UIWindow by grabbing windows into images and reading single
 * pixels. SolidWindow counts paint calls and fills its 4x4 square and its one-pixel dot only when
 * their colours are valid, so a test can switch either off. Parent fills its whole client area so
 * a child in background mode has known pixels behind it. The stepped-gradient tests check the band
 * count from steppedGradientSteps and the bands drawSteppedGradient paints onto a white image.
 */
#include <uikit/UIPaintDC.h>
#include <uikit/UIWindow.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace ui;

namespace {

class SolidWindow : public UIWindow {
public:
    // An invalid QColor turns the square off; the background-mode test does this to leave the
    // pixels behind the child visible.
    QColor colour = Qt::red;
    QColor dot;
    int paints = 0;

protected:
    void paint(UIPaintDC& dc) override
    {
        ++paints;
        if (colour.isValid())
            dc.fillRect(QRect(0, 0, 4, 4), colour);
        if (dot.isValid())
            dc.fillRect(QRect(0, 0, 1, 1), dot);
    }
};

class Parent : public UIWindow {
public:
    QColor colour = Qt::red;

protected:
    void paint(UIPaintDC& dc) override { dc.fillRect(clientRect(), colour); }
};

// Converts to one 32-bit format so that pixel() can be compared directly with qRgb values.
QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(PaintTest, DoubleBufferedWindowErasesWithItsClassBackground)
{
    // The class background set in prepareClass is what double buffering erases with wherever paint
    // draws nothing.
    struct Window : UIWindow {
        bool prepareClass(UIWindowClass& c) override
        {
            c.background = QColor(1, 2, 3);
            return true;
        }
        void paint(UIPaintDC& dc) override { dc.fillRect(0, 0, 2, 2, rgb(200, 0, 0)); }
    } window;
    ASSERT_TRUE(window.create(nullptr, QString(), WS_POPUP));
    window.moveWindow(0, 0, 8, 8);
    const QImage image = grabbed(window);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(1, 2, 3)) << "fillRect excludes right and bottom";
    EXPECT_EQ(image.pixel(7, 7), qRgb(1, 2, 3));
    window.destroyWindow();
}

TEST(PaintTest, BackgroundModeShowsTheParentsPixelsButNotItsOwn)
{
    Parent parent;
    ASSERT_TRUE(parent.create(nullptr, QString(), WS_POPUP));
    parent.moveWindow(0, 0, 40, 40);
    parent.showWindow();
    SolidWindow child;
    child.colour = QColor();
    child.dot = Qt::blue;
    // The child draws only its blue dot, so every other pixel shows what background mode put
    // behind it.
    child.setBackgroundMode(true);
    ASSERT_TRUE(child.create(&parent, QString(), WS_CHILD | WS_VISIBLE));
    child.moveWindow(10, 10, 8, 8);

    QImage image = grabbed(child);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0)) << "the parent's red shows through";
    ASSERT_FALSE(child.capturedBackground().isNull());
    EXPECT_EQ(child.capturedBackground().toImage().pixel(0, 0), qRgb(255, 0, 0))
        << "the capture holds the parent alone, never the control's own drawing";

    // Without capturing, the old picture is reused even though the parent changed.
    parent.colour = Qt::green;
    // With capture off, the grab reuses the red picture taken before the parent turned green;
    // turning it back on takes a new capture on the next erase.
    child.setCaptureOnErase(false);
    image = grabbed(child);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    child.setCaptureOnErase(true);
    image = grabbed(child);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 255, 0));

    child.destroyWindow();
    parent.destroyWindow();
}

TEST(PaintTest, BeginPaintFalseSkipsPainting)
{
    struct Window : SolidWindow {
        bool beginPaint() override { return false; }
    } window;
    ASSERT_TRUE(window.create(nullptr, QString(), WS_POPUP));
    window.moveWindow(0, 0, 8, 8);
    // grab renders the window, so any paint call would show in the counter.
    window.grab();
    EXPECT_EQ(window.paints, 0);
    window.destroyWindow();
}

TEST(PaintTest, DrawingContextWithoutPainterDoesNothing)
{
    // A default-built context has no painter, and every drawing call on it must return without
    // effect.
    UIPaintDC dc;
    EXPECT_FALSE(dc.isValid());
    dc.fillRect(0, 0, 10, 10, rgb(1, 2, 3));
    dc.drawText(QStringLiteral("x"), QRect(0, 0, 10, 10), DT_LEFT);
    dc.line(0, 0, 5, 5, 0);
    drawSteppedGradient(dc, QRect(0, 0, 10, 10), 0, rgb(9, 9, 9), GradientDirection::TopToBottom);
}

TEST(PaintTest, FrameRectAndLineStayInsideTheirEnds)
{
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        UIPaintDC dc(&painter);
        // The frame covers only the outline pixels 0 to 3 of the 4x4 rectangle and leaves its
        // inside untouched; the line covers x 0 to 4.
        dc.frameRect(0, 0, 4, 4, rgb(255, 0, 0));
        dc.line(0, 5, 5, 5, rgb(0, 0, 255));
    }
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)) << "the end point is not drawn";
}

TEST(SteppedGradientTest, StepsCountTheLargestRise)
{
    struct Case {
        ColourRef first;
        ColourRef second;
        GradientDirection direction;
        int steps;
    };
    // The count is the largest rise of any channel plus one, and falls do not count: red 0 to 3
    // gives 4, while red 200 down to 100 with green 0 to 2 gives 3. BottomToTop uses one fewer but
    // never below 1, as the equal colours show.
    const Case cases[] = {
        {rgb(10, 10, 10), rgb(10, 10, 10), GradientDirection::TopToBottom, 1},
        {rgb(0, 0, 0), rgb(3, 1, 0), GradientDirection::TopToBottom, 4},
        {rgb(0, 0, 0), rgb(3, 1, 0), GradientDirection::BottomToTop, 3},
        {rgb(0, 0, 0), rgb(3, 1, 0), GradientDirection::LeftToRight, 4},
        {rgb(200, 0, 0), rgb(100, 2, 0), GradientDirection::TopToBottom, 3},
        {rgb(5, 5, 5), rgb(5, 5, 5), GradientDirection::BottomToTop, 1},
        {rgb(0, 0, 0), rgb(255, 255, 255), GradientDirection::TopToBottom, 256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedGradientSteps(c.first, c.second, c.direction), c.steps);
}

namespace {

// Fills the whole of a white image with one gradient, so each pixel's red channel shows which band
// it fell in.
QImage gradient(int width, int height, ColourRef first, ColourRef second,
                GradientDirection direction)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    UIPaintDC dc(&painter);
    drawSteppedGradient(dc, QRect(0, 0, width, height), first, second, direction);
    return image;
}

} // namespace

TEST(SteppedGradientTest, BandsRiseFromTheStartingEdgeAndFillToTheFarOne)
{
    // Four colours 0..3 over 8 rows: two rows each, the last band in the second colour.
    const QImage down = gradient(2, 8, rgb(0, 0, 0), rgb(3, 3, 3), GradientDirection::TopToBottom);
    const int expected[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(qRed(down.pixel(1, y)), expected[y]) << "row " << y;

    // RightToLeft gives the same bands mirrored, with the first colour starting at column 7.
    const QImage right = gradient(8, 1, rgb(0, 0, 0), rgb(3, 3, 3), GradientDirection::RightToLeft);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(qRed(right.pixel(7 - x, 0)), expected[x]) << "column " << x;
}

TEST(SteppedGradientTest, ChannelsAboveTheSecondColourDropToItAfterTheFirstBand)
{
    const QImage image =
        gradient(1, 4, rgb(100, 0, 0), rgb(50, 1, 0), GradientDirection::TopToBottom);
    // Only green rises, by 1, giving 2 bands over 4 rows; the falling red stays 100 in the first
    // band and drops straight to 50 in the second.
    EXPECT_EQ(image.pixel(0, 0), qRgb(100, 0, 0));
    EXPECT_EQ(image.pixel(0, 3), qRgb(50, 1, 0));
}

TEST(SteppedGradientTest, BottomToTopUsesOneBandLess)
{
    // Three bands over 6 rows from the bottom: 0, 1, 2; the far edge ends the fill.
    const QImage image = gradient(1, 6, rgb(0, 0, 0), rgb(3, 3, 3), GradientDirection::BottomToTop);
    const int expected[6] = {2, 2, 1, 1, 0, 0};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(qRed(image.pixel(0, y)), expected[y]) << "row " << y;
}
