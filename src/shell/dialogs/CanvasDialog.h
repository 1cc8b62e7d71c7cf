#pragma once

#include "DialogFrame.h"

#include "document/CanvasRecords.h"

namespace ui {
class UIComboBox;
}

namespace shell {

// Dialog 1000 makes a new logo (file name, folder and canvas); dialog 1001 changes the canvas of
// the open one. Both edit a copy of the canvas setup.
enum class CanvasDialogMode { NewLogo, Edit };

// The two view switches the dialog also sets (the program keeps them as CanvasRulers and
// CanvasInfoText).
struct CanvasDisplay {
    bool rulers = true;
    bool infoText = true;
};

// Runs the dialog. On OK the setup and display hold the choices and, for a new logo, projectPath
// the new project's path (folder + name + ".qzl", a file that does not exist yet but can be
// created); true. On Cancel nothing changes; false.
bool runCanvasDialog(ui::UIWindow* owner, CanvasDialogMode mode, QString& projectPath,
                     CanvasSetup& setup, CanvasDisplay& display);

// Sizes a canvas may take, in a unit.
struct SizeLimits {
    double minimum;
    double maximum;
};
[[nodiscard]] SizeLimits sizeLimits(CanvasUnit unit);
inline constexpr double kMinimumResolution = 72.0;
// A size in one unit converted to another at a resolution (dots per inch).
[[nodiscard]] double convertSize(double value, CanvasUnit from, CanvasUnit to, double resolution);
// No decimals for pixels, two otherwise.
[[nodiscard]] QString formatSize(double value, CanvasUnit unit);
// The leading decimal number of a text, like a C conversion: "12.5 mm" gives 12.5, "abc" 0.
[[nodiscard]] double parseDecimal(const QString& text);

// The paper sizes of the preset list, in millimetres; index 7 (custom) has none.
struct PaperPreset {
    int stringId;
    double width;
    double height;
};
inline constexpr int kCustomPreset = 7;
inline constexpr PaperPreset kPaperPresets[8] = {
    {1015, 297.0, 420.0}, {1016, 210.0, 297.0}, {1017, 148.0, 210.0}, {1018, 215.9, 279.4},
    {1019, 279.4, 431.7}, {1028, 215.9, 355.6}, {1029, 184.1, 266.7}, {1030, 0.0, 0.0},
};

class CanvasDialog final : public DialogFrame {
public:
    // Control identifiers.
    enum : int {
        FileName = 1000,
        Folder = 1001,
        BrowseFolder = 1002,
        Preset = 1003,
        Width = 1004,
        Height = 1005,
        Pixels = 1006,
        Centimetres = 1007,
        Inches = 1008,
        Millimetres = 1009,
        White = 1010,
        Transparent = 1011,
        Colour = 1012,
        Picture = 1013,
        ChooseColour = 1014,
        Swatch = 1015,
        PicturePath = 1016,
        BrowsePicture = 1017,
        ShowGrid = 1018,
        GridSize = 1019,
        Snap = 1020,
        Resolution = 1021,
        Tile = 1022,
        Rulers = 1023,
        InfoText = 1026,
    };
    static constexpr int kNewResource = 1000;
    static constexpr int kEditResource = 1001;

    // New mode starts from the defaults whatever `setup` holds.
    CanvasDialog(CanvasDialogMode mode, const CanvasSetup& setup, CanvasDisplay display);

    [[nodiscard]] int resource() const
    {
        return m_mode == CanvasDialogMode::NewLogo ? kNewResource : kEditResource;
    }
    [[nodiscard]] const CanvasSetup& setup() const { return m_setup; }
    [[nodiscard]] CanvasDisplay display() const { return m_display; }
    [[nodiscard]] const QString& projectPath() const { return m_projectPath; }
    [[nodiscard]] ui::UIComboBox* presetList() const;

protected:
    void build() override;
    void initialise() override;
    void command(int id, std::uint32_t code, std::int32_t value) override;
    void paint(ui::UIPaintDC& dc) override;

private:
    void applyEnabling();
    void choosePreset(int index);
    void convert();
    void ok();
    void setField(int id, const QString& text);
    [[nodiscard]] CanvasUnit checkedUnit() const;

    CanvasDialogMode m_mode;
    CanvasSetup m_setup;
    CanvasDisplay m_display;
    QString m_projectPath;
    bool m_settingFields = false; // our own writes are not the user's edits
};

} // namespace shell
