#pragma once

#include "UIColour.h"
#include "UIControl.h"
#include "UIDialog.h"

#include <optional>

namespace ui {

// The pixel of the screen at a global point, through a grab of the screen under it; none where
// the platform will not show the screen (Wayland lets no client read other windows' pixels).
[[nodiscard]] std::optional<ColourRef> sampleScreenPixel(QPoint global);

// The eyedropper's small window: it shows the colour under the pointer while the pointer moves
// anywhere on the screen, takes that colour on a left press and gives up on any key. The sample
// is process-wide: kNoColour whenever no eyedropper runs or the last one was cancelled.
class UIColorSampler : public UIDialog {
public:
    static constexpr int kResource = 2001;
    static constexpr std::uint32_t kStartTimer = 1000;
    static constexpr std::uint32_t kPollTimer = 1001;

    UIColorSampler();
    ~UIColorSampler() override;

    // Where the window appears (screen coordinates).
    static void setPlace(const QRect& place);
    [[nodiscard]] static QRect place();
    [[nodiscard]] static ColourRef sample();
    // The sample of the last run, leaving kNoColour behind.
    [[nodiscard]] static ColourRef takeSample();

    [[nodiscard]] bool sampling() const { return m_sampling; }
    // The eyedropper cursor: a pipette with its tip at (8, 23), pointing down to the left.
    [[nodiscard]] static QCursor eyedropperCursor();

protected:
    [[nodiscard]] QSize templateSize() const override { return {122, 73}; }
    UIResult onInitDialog(const UIMessage& m) override;
    UIResult onAfterCreate(const UIMessage& m) override;
    UIResult onTimer(const UIMessage& m) override;
    UIResult onCommand(const UIMessage& m) override;
    UIResult onMouseMove(const UIMessage& m) override;
    UIResult onLButtonDown(const UIMessage& m) override;
    UIResult onNcLButtonDown(const UIMessage& m) override;
    UIResult onKeyDown(const UIMessage& m) override;
    UIResult onSysKeyDown(const UIMessage& m) override;
    void paint(UIPaintDC& dc) override;

private:
    void startSampling();
    void takeAt(QPoint global);
    void finish(bool cancelled);

    bool m_sampling = false;
    bool m_taken = false;
    bool m_haveSample = false; // a pixel of the screen was read at least once
};

} // namespace ui
