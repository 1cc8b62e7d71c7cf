#pragma once

#include "UIWindowButton.h"

namespace ui {

enum class Orientation { Vertical, Horizontal };

// The moving part of a scroll bar: a thumb over a track. Dragging the thumb reports each new
// position (identifier, lParam = position); pressing the track pages, repeating while held.
class UIWindowSlider : public UIControl {
public:
    static constexpr std::uint32_t kPageTimer = 100;

    UIWindowSlider(int controlId, Orientation orientation);

    void setRange(int total, int page);
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int position() const { return m_position; }
    [[nodiscard]] int maximumPosition() const { return std::max(0, m_total - m_page); }
    // Clamped; no report.
    void setPosition(int position);
    // The thumb along the track: start and length in pixels.
    [[nodiscard]] std::pair<int, int> thumb() const;

protected:
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonUp(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    [[nodiscard]] int along(QPoint point) const;
    [[nodiscard]] int trackLength() const;
    void moveTo(int position);
    void pageTowards(int at);

    Orientation m_orientation;
    int m_total = 0;
    int m_page = 0;
    int m_position = 0;
    bool m_dragging = false;
    bool m_paging = false;
    int m_grab = 0;
    int m_pageTarget = 0;
    int m_look = 1; // 1 normal, 2 mouse over, 3 pressed
};

// A slider between two arrow buttons.
class UIWindowScrollBar : public UIControl {
public:
    static constexpr int kSliderId = 1000;
    static constexpr int kBackId = 1001;
    static constexpr int kForwardId = 1002;

    UIWindowScrollBar(int controlId, Orientation orientation, int lineCount = 1);
    ~UIWindowScrollBar() override;

    void setRange(int total, int page) { m_slider->setRange(total, page); }
    [[nodiscard]] int position() const { return m_slider->position(); }
    void setPosition(int position) { m_slider->setPosition(position); }
    [[nodiscard]] bool needed() const { return m_slider->total() > m_slider->page(); }
    [[nodiscard]] UIWindowSlider& slider() { return *m_slider; }
    [[nodiscard]] UIWindowSpin& backArrow() { return *m_back; }
    [[nodiscard]] UIWindowSpin& forwardArrow() { return *m_forward; }

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;

private:
    Orientation m_orientation;
    int m_lineCount;
    std::unique_ptr<UIWindowSlider> m_slider;
    std::unique_ptr<UIWindowSpin> m_back;
    std::unique_ptr<UIWindowSpin> m_forward;
};

// A content window with a vertical scroll bar on the right and a horizontal one at the bottom,
// each shown only while the content does not fit.
class UIWindowScrollShell : public UIControl {
public:
    static constexpr int kVerticalId = 0xFF01; // clear of the ids contents report with
    static constexpr int kHorizontalId = 0xFF02;
    // Pixels an arrow click scrolls; a wheel notch scrolls three of them.
    static constexpr int kWheelStep = 16;

    explicit UIWindowScrollShell(int controlId, const char* className = "UIWindowScrollShell");
    ~UIWindowScrollShell() override;

    // The content is owned by the caller (or a derived class) and created by it as our child.
    void setContent(UIWindow* content);
    [[nodiscard]] UIWindow* content() const { return m_content; }
    // Content extent and the visible part in pixels, per axis; lays out again.
    void setExtent(QSize total);
    [[nodiscard]] QSize extent() const { return m_extent; }
    // Ranges the content sets itself, in its own units: per axis the total and the part
    // visible at once. Both bars are then always shown, so the content's size never depends
    // on its ranges.
    void setRanges(QSize total, QSize page);
    [[nodiscard]] QPoint scrollPosition() const;
    void setScrollPosition(QPoint position);
    // The area the content gets.
    [[nodiscard]] QRect contentRect() const;
    [[nodiscard]] UIWindowScrollBar& verticalBar() { return *m_vertical; }
    [[nodiscard]] UIWindowScrollBar& horizontalBar() { return *m_horizontal; }
    void layout();

protected:
    UIResult onCreate(const UIMessage& m) override;
    UIResult onSize(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    // Three arrow steps a notch while the content does not fit; otherwise the window below
    // (a scrolled page) takes the wheel.
    UIResult onMouseWheel(const UIMessage& m) override;
    // A scroll bar moved; the content's view starts at the given position.
    virtual void scrolled(QPoint position);

private:
    [[nodiscard]] std::pair<bool, bool> barsNeeded() const;

    UIWindow* m_content = nullptr;
    QSize m_extent;
    bool m_explicitRanges = false;
    QSize m_rangeTotal;
    QSize m_rangePage;
    std::unique_ptr<UIWindowScrollBar> m_vertical;
    std::unique_ptr<UIWindowScrollBar> m_horizontal;
};

} // namespace ui
