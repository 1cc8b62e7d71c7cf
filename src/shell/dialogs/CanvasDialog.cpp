/*
 * Edits a canvas setup (size, resolution, unit, paper preset, background and grid) plus the rulers
 * and info-bar flags, and in new-logo mode the file name and folder. The dialog works on its own
 * copy in m_setup, whose width and height are kept in m_setup.unit. convert re-expresses the typed
 * sizes in the checked unit and clamps them whenever a size field or the resolution loses focus,
 * whenever a unit is picked, and once more at OK. m_settingFields marks text set by the code, so
 * only typing switches the preset to custom. runCanvasDialog copies the results back only when OK
 * is accepted.
 */
#include "CanvasDialog.h"

#include "shell/ShellHelpers.h"

#include "platform/Folders.h"
#include "platform/PathUtil.h"
#include "platform/StringTable.h"
#include "uikit/UIComboBox.h"
#include "uikit/UIStatic.h"
#include "uikit/UITheme.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace shell {

using namespace ui;

namespace {

// Radio ids in CanvasUnit order, so a unit's int value indexes this table and checkedUnit searches
// it back.
constexpr int kUnitButtons[4] = {CanvasDialog::Pixels, CanvasDialog::Inches,
                                 CanvasDialog::Centimetres, CanvasDialog::Millimetres};

// Any value outside the four units falls back to the Pixels button.
int unitButton(CanvasUnit unit)
{
    const int index = int(unit);
    return index >= 0 && index < 4 ? kUnitButtons[index] : CanvasDialog::Pixels;
}

QString stringText(int id)
{
    return StringTable::instance().text(id);
}

} // namespace

// Each unit has its own bounds, and convert clamps to the bounds of the unit being switched to. A
// value outside the enum gets the pixel bounds.
SizeLimits sizeLimits(CanvasUnit unit)
{
    switch (unit) {
    case CanvasUnit::Pixels:
        return {1.0, 30000.0};
    case CanvasUnit::Inches:
        return {0.014, 84.0};
    case CanvasUnit::Centimetres:
        return {0.01, 212.0};
    case CanvasUnit::Millimetres:
        return {0.36, 2117.0};
    }
    return {1.0, 30000.0};
}

double convertSize(double v, CanvasUnit from, CanvasUnit to, double r)
{
    using U = CanvasUnit;
    if (from == to)
        return v;
    switch (from) {
    case U::Pixels:
        return to == U::Inches ? v / r : to == U::Centimetres ? v / r * 2.54 : v / r * 25.4;
    case U::Inches:
        return to == U::Pixels ? v * r : to == U::Centimetres ? v * 2.54 : v * 25.4;
    case U::Centimetres:
        return to == U::Pixels ? v / 2.54 * r : to == U::Inches ? v / 2.54 : v * 10.0;
    case U::Millimetres:
        return to == U::Pixels ? v / 25.4 * r : to == U::Inches ? v / 25.4 : v / 10.0;
    }
    return v;
}

// Pixels are shown as whole numbers and the other units with two decimals: 50.8 mm shows as 50.80.
QString formatSize(double value, CanvasUnit unit)
{
    return QString::number(value, 'f', unit == CanvasUnit::Pixels ? 0 : 2);
}

// Reads only the leading number and ignores what follows: "12.5 mm" gives 12.5 and "abc" gives 0.
// A result that is not finite also gives 0.
double parseDecimal(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    const double value = match.captured(0).trimmed().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// A new logo ignores the given setup and starts from defaultCanvasSetup(); its window is taller to
// hold the File section.
CanvasDialog::CanvasDialog(CanvasDialogMode mode, const CanvasSetup& setup, CanvasDisplay display)
    : DialogFrame(
          mode == CanvasDialogMode::NewLogo ? QStringLiteral("New logo") : stringText(2005),
          mode == CanvasDialogMode::NewLogo
              ? QStringLiteral("Name the logo, choose where it is saved and set up its canvas.")
              : QStringLiteral("Size, resolution, background and grid of the canvas."),
          QSize(560, mode == CanvasDialogMode::NewLogo ? 500 : 408)),
      m_mode(mode), m_setup(mode == CanvasDialogMode::NewLogo ? defaultCanvasSetup() : setup),
      m_display(display)
{
}

UIComboBox* CanvasDialog::presetList() const
{
    return dynamic_cast<UIComboBox*>(control(Preset));
}

// The new-logo File section adds 94 pixels and moves every later section down. The background
// radios keep the order White, Transparent, Colour, Picture, because initialise and ok turn an
// index 0-3 into White + index and back.
void CanvasDialog::build()
{
    const int left = kMargin;
    const int fieldX = left + 74;
    int y = headerHeight() + 12;
    if (m_mode == CanvasDialogMode::NewLogo) {
        addSection(QStringLiteral("File"), left, y, 524);
        addLabel(kStaticId, QStringLiteral("Name"), QRect(left, y + 26, 70, 22));
        addEdit(FileName, 50, QRect(fieldX, y + 26, 220, 22));
        addLabel(kStaticId, QStringLiteral(".qzl"), QRect(fieldX + 226, y + 26, 40, 22));
        addLabel(kStaticId, QStringLiteral("Folder"), QRect(left, y + 56, 70, 22));
        addEdit(Folder, 215, QRect(fieldX, y + 56, 350, 22));
        addButton(BrowseFolder, QStringLiteral("Browse..."), QRect(452, y + 54, 90, 26));
        y += 94;
    }

    // Canvas size, left column.
    addSection(QStringLiteral("Canvas size"), left, y, 250);
    auto presets = std::make_unique<UIComboBox>(Preset, 200, kComboShrinkToRows);
    UIComboBox* list = add(std::move(presets), QRect(fieldX, y + 26, 176, 22));
    for (const PaperPreset& preset : kPaperPresets)
        list->items().addString(stringText(preset.stringId));
    addLabel(kStaticId, QStringLiteral("Preset"), QRect(left, y + 26, 70, 22));
    addLabel(kStaticId, QStringLiteral("Width"), QRect(left, y + 56, 70, 22));
    addEdit(Width, 30, QRect(fieldX, y + 56, 100, 22));
    addLabel(kStaticId, QStringLiteral("Height"), QRect(left, y + 84, 70, 22));
    addEdit(Height, 30, QRect(fieldX, y + 84, 100, 22));
    addLabel(kStaticId, QStringLiteral("Resolution"), QRect(left, y + 112, 72, 22));
    addEdit(Resolution, 3, QRect(fieldX, y + 112, 60, 22));
    addLabel(kStaticId, QStringLiteral("dots per inch"), QRect(fieldX + 66, y + 112, 100, 22));
    addLabel(kStaticId, QStringLiteral("Unit"), QRect(left, y + 142, 70, 20));
    addRadio(Pixels, QStringLiteral("Pixels"), QRect(fieldX, y + 142, 80, 20));
    addRadio(Inches, QStringLiteral("Inches"), QRect(fieldX + 86, y + 142, 90, 20));
    addRadio(Centimetres, QStringLiteral("Centimetres"), QRect(fieldX, y + 164, 84, 20));
    addRadio(Millimetres, QStringLiteral("Millimetres"), QRect(fieldX + 86, y + 164, 90, 20));

    // Background, right column.
    const int right = 292;
    addSection(QStringLiteral("Background"), right, y, 250);
    addRadio(White, QStringLiteral("White"), QRect(right, y + 28, 120, 20));
    addRadio(Transparent, QStringLiteral("Transparent"), QRect(right, y + 52, 120, 20));
    addRadio(Colour, QStringLiteral("Colour"), QRect(right, y + 78, 90, 20));
    addButton(ChooseColour, QStringLiteral("Colour..."), QRect(right + 96, y + 75, 90, 26));
    add(std::make_unique<UIStatic>(Swatch, QString(), rgb(0, 0, 0), rgb(0, 0, 0)),
        QRect(right + 194, y + 76, 56, 24));
    addRadio(Picture, QStringLiteral("Picture"), QRect(right, y + 106, 120, 20));
    addEdit(PicturePath, 259, QRect(right + 18, y + 130, 150, 22));
    addButton(BrowsePicture, QStringLiteral("Browse..."), QRect(right + 174, y + 128, 76, 26));
    addCheckBox(Tile, QStringLiteral("Tile the picture"), QRect(right + 18, y + 158, 200, 20));
    y += 198;

    addSection(QStringLiteral("Grid and view"), left, y, 524);
    addCheckBox(ShowGrid, QStringLiteral("Show the grid"), QRect(left, y + 28, 120, 20));
    addLabel(kStaticId, QStringLiteral("Grid size"), QRect(left + 132, y + 27, 60, 22));
    addEdit(GridSize, 3, QRect(left + 196, y + 27, 50, 22));
    addCheckBox(Snap, QStringLiteral("Snap to the grid"), QRect(right, y + 28, 200, 20));
    addCheckBox(Rulers, QStringLiteral("Show the rulers"), QRect(left, y + 56, 200, 20));
    addCheckBox(InfoText, QStringLiteral("Show the info bar"), QRect(right, y + 56, 200, 20));
    addFooterButtons(stringText(1007));
}

// The flag brackets setText, so a Width or Height change notification raised while the code writes
// the field does not mark the preset custom.
void CanvasDialog::setField(int id, const QString& value)
{
    m_settingFields = true;
    setText(id, value);
    m_settingFields = false;
}

// Snap shows as checked only when the grid is also on. Out-of-range preset and background values
// are clamped into their lists.
void CanvasDialog::initialise()
{
    if (m_mode == CanvasDialogMode::NewLogo) {
        setField(FileName, QString());
        setField(Folder, platform::logosFolder());
    }
    const auto unit = static_cast<CanvasUnit>(m_setup.unit);
    setField(Width, formatSize(m_setup.width, unit));
    setField(Height, formatSize(m_setup.height, unit));
    setField(Resolution, QString::number(m_setup.resolution, 'f', 0));
    if (UIComboBox* list = presetList())
        list->setCurrent(std::clamp(int(m_setup.preset), 0, kCustomPreset));
    setField(GridSize, QString::number(m_setup.gridSpacing));
    checkRadio(Pixels, Millimetres, unitButton(unit));
    checkRadio(White, Picture, White + std::clamp(int(m_setup.background), 0, 3));
    setField(PicturePath, m_setup.picturePath.text());
    setChecked(Tile, m_setup.tile != 0);
    setChecked(ShowGrid, m_setup.gridVisible != 0);
    setChecked(Snap, m_setup.gridVisible != 0 && m_setup.snap != 0);
    setChecked(Rulers, m_display.rulers);
    setChecked(InfoText, m_display.infoText);
    applyEnabling();
    // The dialog paints the swatch itself, in the control's place.
    if (UIWindow* swatch = control(Swatch))
        swatch->hideWindow();
    if (m_mode == CanvasDialogMode::NewLogo)
        if (UIEdit* name = edit(FileName))
            name->field().lineEdit().setFocus();
}

// Recomputes the enabled states from the background radios and the grid box. The swatch area is
// repainted 2 pixels wider so that its frame changes colour with it.
void CanvasDialog::applyEnabling()
{
    const int background = checkedRadio(White, Picture);
    enable(ChooseColour, background == Colour);
    enable(Swatch, background == Colour);
    for (int id : {PicturePath, BrowsePicture, Tile})
        enable(id, background == Picture);
    const bool grid = isChecked(ShowGrid);
    enable(GridSize, grid);
    enable(Snap, grid);
    if (UIWindow* swatch = control(Swatch))
        invalidate(swatch->geometry().adjusted(-2, -2, 2, 2));
}

// With no unit radio checked, the stored unit stands.
CanvasUnit CanvasDialog::checkedUnit() const
{
    const int checked = checkedRadio(Pixels, Millimetres);
    for (int i = 0; i < 4; ++i)
        if (kUnitButtons[i] == checked)
            return static_cast<CanvasUnit>(i);
    return static_cast<CanvasUnit>(m_setup.unit);
}

// A paper preset writes its size in millimetres through setField, so the preset stays selected. It
// also sets m_setup.unit to millimetres, so the next convert starts from there. Choosing Custom
// only puts the unit radio back to the stored unit and leaves the sizes alone.
void CanvasDialog::choosePreset(int index)
{
    if (index < 0 || index > kCustomPreset)
        return;
    m_setup.preset = index;
    if (UIComboBox* list = presetList())
        list->setCurrent(index);
    if (index == kCustomPreset) {
        checkRadio(Pixels, Millimetres, unitButton(static_cast<CanvasUnit>(m_setup.unit)));
        return;
    }
    const PaperPreset& paper = kPaperPresets[index];
    setField(Width, formatSize(paper.width, CanvasUnit::Millimetres));
    setField(Height, formatSize(paper.height, CanvasUnit::Millimetres));
    m_setup.width = paper.width;
    m_setup.height = paper.height;
    m_setup.unit = std::int32_t(CanvasUnit::Millimetres);
    checkRadio(Pixels, Millimetres, Millimetres);
}

// Reads the fields as values in m_setup.unit, the unit they were last shown in, and converts them
// to the checked unit. For example, 210 mm switched to inches at 300 dpi gives 8.2677, shown as
// 8.27, while m_setup keeps the unrounded value.
void CanvasDialog::convert()
{
    const double width = parseDecimal(text(Width));
    const double height = parseDecimal(text(Height));
    double resolution = parseDecimal(text(Resolution));
    // The resolution is raised to its minimum before use, so every conversion divides by at least
    // kMinimumResolution.
    if (resolution < kMinimumResolution) {
        resolution = kMinimumResolution;
        setField(Resolution, QString::number(resolution, 'f', 0));
    }
    const auto from = static_cast<CanvasUnit>(m_setup.unit);
    const CanvasUnit to = checkedUnit();
    // Clamped also when nothing was converted: a typed size outside the limits never survives
    // leaving its field.
    const SizeLimits limits = sizeLimits(to);
    const double newWidth =
        std::clamp(convertSize(width, from, to, resolution), limits.minimum, limits.maximum);
    const double newHeight =
        std::clamp(convertSize(height, from, to, resolution), limits.minimum, limits.maximum);
    // Fields are rewritten only when the value changed, and through setField, so the preset is not
    // reset to custom.
    if (newWidth != width)
        setField(Width, formatSize(newWidth, to));
    if (newHeight != height)
        setField(Height, formatSize(newHeight, to));
    m_setup.width = newWidth;
    m_setup.height = newHeight;
    m_setup.unit = std::int32_t(to);
}

void CanvasDialog::command(int id, std::uint32_t code, std::int32_t value)
{
    switch (id) {
    case White:
    case Transparent:
    case Colour:
    case Picture:
        checkRadio(White, Picture, id);
        applyEnabling();
        return;
    case ChooseColour: {
        const int chosen = colourChooser(this, int(m_setup.colour));
        // Any answer other than -1 is taken as the new colour, and applyEnabling repaints the
        // swatch.
        if (chosen != -1) {
            m_setup.colour = ColourRef(chosen);
            applyEnabling();
        }
        return;
    }
    case BrowsePicture:
        if (const std::optional<QString> path =
                openFilePicker(this, pictureFileFilter(), platform::picturesFolder()))
            setField(PicturePath, *path);
        return;
    case ShowGrid:
        applyEnabling();
        return;
    case BrowseFolder:
        if (const std::optional<QString> folder =
                folderPicker(this, stringText(7003), platform::logosFolder()))
            setField(Folder, withTrailingSlash(*folder));
        return;
    case Preset:
        // Code 0 is taken as a selection, with `value` as the chosen index.
        if (code == 0)
            choosePreset(value);
        return;
    case Width:
    case Height:
        // Typing in a size field makes the preset custom; leaving the field converts and clamps
        // what was typed.
        if (code == ui::kEditChange && !m_settingFields && m_setup.preset != kCustomPreset) {
            m_setup.preset = kCustomPreset;
            if (UIComboBox* list = presetList())
                list->setCurrent(kCustomPreset);
        } else if (code == kEditKillFocus) {
            convert();
        }
        return;
    case Pixels:
    case Inches:
    case Centimetres:
    case Millimetres:
        checkRadio(Pixels, Millimetres, id);
        convert();
        return;
    case Resolution:
        if (code == kEditKillFocus) {
            // A new resolution switches the unit to pixels and converts at that resolution. The
            // physical size is kept and the pixel count changes: 100 mm at 300 dpi becomes 1181
            // px.
            checkRadio(Pixels, Millimetres, Pixels);
            convert();
        }
        return;
    case ui::IDOK:
        ok();
        return;
    default:
        return;
    }
}

// The new-logo checks run in order (name, folder, no existing file, a writable folder), and each
// failure shows its message and keeps the dialog open.
void CanvasDialog::ok()
{
    // The limits apply to what is typed even when the field never lost the focus.
    convert();
    QString path;
    if (m_mode == CanvasDialogMode::NewLogo) {
        const QString name = text(FileName).trimmed();
        const QString folder = text(Folder).trimmed();
        if (name.isEmpty()) {
            information(this, 1737);
            return;
        }
        if (folder.isEmpty()) {
            information(this, 1738);
            return;
        }
        // The extension is added unless it is already typed, in any case: "Badge" becomes
        // Badge.qzl, and "Badge.QZL" stays as it is.
        const bool hasExtension = name.endsWith(QStringLiteral(".qzl"), Qt::CaseInsensitive);
        path = platform::joinPath(folder, hasExtension ? name : name + QStringLiteral(".qzl"));
        if (QFileInfo::exists(path)) {
            information(this, 1734);
            return;
        }
        // The one file-system access: a folder that cannot be written is reported now, not at
        // the first save. Created exclusively, so an existing file is never touched.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            information(this, formatString(1735, path));
            return;
        }
        probe.close();
        probe.remove();
    }
    const int background = checkedRadio(White, Picture);
    if (background == Picture && text(PicturePath).isEmpty()) {
        information(this, 1739);
        return;
    }
    if (m_mode == CanvasDialogMode::NewLogo)
        m_projectPath = path;
    // The settings are read back from the controls, so the stored sizes are the fields' current
    // texts, rounded as convert displayed them.
    if (UIComboBox* list = presetList())
        m_setup.preset = std::max(0, list->current());
    m_setup.width = parseDecimal(text(Width));
    m_setup.height = parseDecimal(text(Height));
    // Truncated to a whole number and raised to the minimum: "299.7" gives 299.
    m_setup.resolution = std::max(kMinimumResolution, double(int(parseDecimal(text(Resolution)))));
    m_setup.unit = std::int32_t(checkedUnit());
    // The stored index is relative to White; a result of 0 from checkedRadio counts as White.
    m_setup.background = std::int32_t(background ? background - White : 0);
    m_setup.picturePath.setTextTruncated(text(PicturePath));
    m_setup.tile = isChecked(Tile) ? 1 : 0;
    m_setup.gridVisible = isChecked(ShowGrid) ? 1 : 0;
    m_setup.snap = m_setup.gridVisible && isChecked(Snap) ? 1 : 0;
    // A grid needs a positive step.
    m_setup.gridSpacing = std::clamp(int(parseDecimal(text(GridSize))), 1, 999);
    m_display.rulers = isChecked(Rulers);
    m_display.infoText = isChecked(InfoText);
    accept();
}

// The box shows the chosen colour only while the Colour radio is checked; otherwise it is white
// with the form frame.
void CanvasDialog::paint(UIPaintDC& dc)
{
    DialogFrame::paint(dc);
    const UIWindow* swatch = control(Swatch);
    if (!swatch)
        return;
    const QRect r = swatch->geometry();
    const bool colour = checkedRadio(White, Picture) == Colour;
    dc.fillRect(r.adjusted(1, 1, -1, -1),
                colour ? toQColor(ui::ColourRef(m_setup.colour)) : QColor(Qt::white));
    dc.frameRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1,
                 theme().colourRef(colour ? ThemeColour::ColorDn : ThemeColour::FormFrame));
}

// The caller's setup and display change only when the dialog is accepted, and the path changes
// only in new-logo mode.
bool runCanvasDialog(UIWindow* owner, CanvasDialogMode mode, QString& projectPath,
                     CanvasSetup& setup, CanvasDisplay& display)
{
    CanvasDialog dialog(mode, setup, display);
    if (!dialog.run(owner, dialog.resource()))
        return false;
    setup = dialog.setup();
    display = dialog.display();
    if (mode == CanvasDialogMode::NewLogo)
        projectPath = dialog.projectPath();
    return true;
}

} // namespace shell
