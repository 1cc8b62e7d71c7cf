#pragma once

#include "UIColour.h"

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace ui {

// Text formats of drawText (the values the program's callers pass).
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;

enum class BackgroundMode { Transparent, Opaque };

// A font described the way the program's callers describe one: negative height = character
// height in pixels, positive = cell height; weight 100..900 (400 regular, 700 bold).
struct FontSpec {
    QString face;
    int height = -11;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
QFont makeFont(const FontSpec& spec);

// The drawing context a paint operation receives: a thin layer over a painter that speaks in
// the rectangles and colours of the program's drawing code. Edges given as (left, top, right,
// bottom) exclude right and bottom; a QRect is a position and a size. Every operation does
// nothing without a painter.
class UIPaintDC {
public:
    UIPaintDC() = default;
    explicit UIPaintDC(QPainter* painter);
    UIPaintDC(const UIPaintDC&) = delete;
    UIPaintDC& operator=(const UIPaintDC&) = delete;

    [[nodiscard]] bool isValid() const { return m_painter != nullptr; }
    [[nodiscard]] QPainter* painter() const { return m_painter; }

    void drawText(const QString& text, const QRect& rect, unsigned format);
    void drawText(const FontSpec& font, const QString& text, const QRect& rect, unsigned format,
                  ColourRef colour);
    void drawText(const FontSpec& font, int x, int y, const QString& text, ColourRef colour);
    // length 0 draws the whole text.
    void textOut(int x, int y, const QString& text, int length = 0);
    void frameRect(int left, int top, int right, int bottom, ColourRef colour);
    void fillRect(int left, int top, int right, int bottom, ColourRef colour);
    void fillRect(const QRect& rect, const QColor& colour);
    // Line colour kNoColour draws no outline.
    void roundRect(const QRect& rect, int cornerWidth, int cornerHeight, ColourRef fill,
                   ColourRef line, int lineWidth);
    // A one-pixel line; the end point is not drawn.
    void line(int x1, int y1, int x2, int y2, ColourRef colour);

    void selectFont(const QFont& font);
    [[nodiscard]] QFont font() const;
    void setTextColour(ColourRef colour) { m_textColour = colour; }
    void setBackgroundColour(ColourRef colour) { m_backgroundColour = colour; }
    void setBackgroundMode(BackgroundMode mode) { m_backgroundMode = mode; }

private:
    void drawTextIn(const QString& text, const QRect& rect, unsigned format);

    QPainter* m_painter = nullptr;
    ColourRef m_textColour = rgb(0, 0, 0);
    ColourRef m_backgroundColour = rgb(255, 255, 255);
    BackgroundMode m_backgroundMode = BackgroundMode::Opaque;
};

// Stepped gradient: bands of solid colour rising one step per band from first to second.
enum class GradientDirection { TopToBottom = 1, BottomToTop = 2, LeftToRight = 3, RightToLeft = 4 };
void drawSteppedGradient(UIPaintDC& dc, const QRect& rect, ColourRef first, ColourRef second,
                         GradientDirection direction);
// The number of bands the gradient uses.
[[nodiscard]] int steppedGradientSteps(ColourRef first, ColourRef second,
                                       GradientDirection direction);

} // namespace ui
