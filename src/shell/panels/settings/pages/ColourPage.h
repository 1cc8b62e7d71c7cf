#pragma once

#include "shell/panels/settings/SectionList.h"
#include "shell/panels/settings/SettingsPage.h"

#include <memory>

namespace shell::settings {

// Page 1001: a list of four sections (colour adjustments, solid colour, gradient, picture fill)
// and the controls of the chosen one.
class ColourPage final : public SettingsPage {
public:
    // The sections by the page selector's numbers.
    enum Section { Gradient = 1, SolidColour = 2, PictureFill = 3, Adjustments = 4 };
    enum Control {
        Contrast = 2002,
        Brightness = 2003,
        Saturation = 2004,
        Hue = 2005,
        TintRed = 2008,
        TintGreen = 2009,
        TintBlue = 2010,
        GradientStart = 2011,
        GradientEnd = 2012,
        EndAlpha = 2013,
        StartAlpha = 2014,
        Angle = 2015,
        Cycles = 2016,
        Radial = 2021,
        Linear = 2022,
        GammaCorrection = 2023,
        SolidColourButton = 2024,
        SolidAlpha = 2025,
        GradientMode = 1896,
        SolidMode = 1898,
        PictureMode = 1900,
        Browse = 1888,
        Tile = 2028,
        FillSaturation = 2030,
        FillBrightness = 2031,
        FillContrast = 2032,
        ResetAdjustments = 1907,
        ResetSolid = 1908,
        ResetGradient = 1909,
        ResetFill = 1910,
    };

    ColourPage();
    ~ColourPage() override;

    void refresh(int kind) override;
    [[nodiscard]] int section() const { return m_section; }
    void chooseSection(int section);

protected:
    ui::UIResult onCreate(const ui::UIMessage& m) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void updateResets() override;
    void buttonClicked(int id) override;

private:
    // The picture picker; the chosen file becomes the fill in one step, a cancel sends nothing.
    void browsePicture();

    SectionList m_sections;
    int m_kind = 0;
    int m_section = Adjustments;
};

} // namespace shell::settings
