/*
 * Builds the export dialog, keeps its controls in step with the chosen format, depth and size, and
 * turns OK into an ExportRequest that exportWithMessages hands to the exporter. build lays out
 * every control once, with the quality controls, the depth buttons and the format note sharing one
 * row. initialise resets them to defaultExportRequest, and showFormat decides which of the
 * shared-row controls are visible. command routes each control's notification to the matching
 * update, and ok checks the fields before copying them into m_request, which request() returns.
 * The size list is a combo box subclass that also takes typed percents, the wheel and paging keys.
 */
#include "ExportDialog.h"

#include "shell/ShellHelpers.h"

#include "export/Export.h"
#include "platform/Folders.h"
#include "platform/PathUtil.h"
#include "platform/StringTable.h"
#include "uikit/UIComboBox.h"
#include "uikit/UIKeys.h"
#include "uikit/UIWindowScaleBar.h"

#include "document/Document.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cmath>

namespace shell {

using namespace ui;

namespace {

// Counts every format number; the two Latin-1 tables below have two entries fewer, for the two
// formats whose text comes from the string table.
constexpr int kFormats = 10;
const char* const kFormatNames[kFormats - 2] = {"JPEG", "BMP", "PNG", "TIFF",
                                                "GIF",  "WMF", "EMF", "PDF"};
// What the other formats need said, since they have no options.
const char* const kFormatNotes[kFormats - 2] = {
    "",
    "",
    "PNG keeps the transparent parts of the logo transparent.",
    "TIFF keeps every colour exactly, in a larger file.",
    "GIF stores at most 256 colours; best for flat, simple logos.",
    "",
    "",
    "PDF puts the logo on one page the size of the canvas.",
};

// The vector formats' names and notes, from the string table: SVG, then the vector PDF.
constexpr int kSvgName = 6400;
constexpr int kSvgNote = 6401;
constexpr int kVectorPdfName = 6402;
constexpr int kVectorPdfNote = 6403;

// Svg and VectorPdf take their names from the string table; any other format number indexes
// kFormatNames directly, so it must lie below kFormats - 2.
QString formatName(int format)
{
    if (format == int(ExportFormat::Svg))
        return StringTable::instance().text(kSvgName);
    if (format == int(ExportFormat::VectorPdf))
        return StringTable::instance().text(kVectorPdfName);
    return QString::fromLatin1(kFormatNames[format]);
}

// Same split as formatName: an empty note string here leaves the note label blank.
QString formatNote(int format)
{
    if (format == int(ExportFormat::Svg))
        return StringTable::instance().text(kSvgNote);
    if (format == int(ExportFormat::VectorPdf))
        return StringTable::instance().text(kVectorPdfNote);
    return QString::fromLatin1(kFormatNotes[format]);
}

// Decides both whether build shows a format's radio button and whether ok accepts it; WMF and EMF
// still get buttons, which build hides.
bool offered(int format)
{
    return format != int(ExportFormat::Wmf) && format != int(ExportFormat::Emf);
}

constexpr int kTransparentId = 6108;
constexpr int kWheelStep = 120; // one notch

// The size list, whose entries run a percent apart: besides dropping down, it takes a typed
// percent (digits typed in quick succession; a value outside the list goes to its nearer end;
// a pause or any other character starts a new value) and steps with the wheel and the arrow keys,
// ten at a time with Page Up and Page Down.
class SizeList final : public UIComboBox {
public:
    // Takes focus so that onKeyDown and onChar receive the keys the list handles itself.
    explicit SizeList(int id) : UIComboBox(id, 220, kComboShrinkToRows) { setTakesFocus(true); }

protected:
    // With the list dropped down the combo box scrolls as usual; closed, wheel deltas add up in
    // m_wheel so fine-grained wheels step only on whole notches, with the remainder carried over.
    // Two deltas of 60 give no step and then one step up; -240 gives two steps down the list, to a
    // larger percent.
    UIResult onMouseWheel(const UIMessage& m) override
    {
        if (listOpen())
            return UIComboBox::onMouseWheel(m);
        m_wheel += std::int16_t(hiWord(m.wParam));
        const int steps = m_wheel / kWheelStep;
        m_wheel %= kWheelStep;
        choose(current() - steps); // up goes up the list, as the arrow key does
        return 0;
    }
    // Every key moves through choose, which clamps to the list, so Page Up at 15% (index 5) lands
    // on 10% at index 0 rather than going nowhere; other keys go to the combo box.
    UIResult onKeyDown(const UIMessage& m) override
    {
        const int last = items().count() - 1;
        switch (m.wParam) {
        case VK_UP:
            choose(current() - 1);
            return 0;
        case VK_DOWN:
            choose(current() + 1);
            return 0;
        case VK_PRIOR:
            choose(current() - 10);
            return 0;
        case VK_NEXT:
            choose(current() + 10);
            return 0;
        case VK_HOME:
            choose(0);
            return 0;
        case VK_END:
            choose(last);
            return 0;
        default:
            return UIComboBox::onKeyDown(m);
        }
    }
    // A gap longer than kTypingPause, or no earlier keystroke, starts the value afresh. Each digit
    // chooses at once, so typing 4, 0, 0 goes to 10% (4 clamped up), then 40% at index 30, then
    // 300% (400 clamped down, index 290). The six-digit cap keeps toInt within int range.
    UIResult onChar(const UIMessage& m) override
    {
        const QChar c(char16_t(m.wParam));
        if (!m_typing.isValid() || m_typing.elapsed() > ExportDialog::kTypingPause)
            m_typed.clear();
        m_typing.start();
        // Backspace removes the last digit and, like any digit, restarts the pause timer; emptying
        // the value chooses nothing.
        if (c == u'\b') {
            m_typed.chop(1);
        } else if (c.isDigit()) {
            if (m_typed.size() < 6)
                m_typed += c;
        } else {
            m_typed.clear(); // anything else starts a new value
            return UIComboBox::onChar(m);
        }
        if (!m_typed.isEmpty())
            choose(std::clamp(m_typed.toInt(), ExportDialog::kFirstPercent,
                              ExportDialog::kLastPercent) -
                   ExportDialog::kFirstPercent);
        return 0;
    }

private:
    // Clamps to the list's ends and notifies only on an actual change, so repeated presses at an
    // end send nothing.
    void choose(int index)
    {
        index = std::clamp(index, 0, items().count() - 1);
        if (index == current())
            return;
        setCurrent(index);
        notify(0, index);
    }

    // Wheel delta not yet amounting to a notch; it keeps the sign of the movement, so -180 leaves
    // -60.
    int m_wheel = 0;
    // The digits typed so far; together with m_typing, the time of the last keystroke, it decides
    // whether a new digit extends the value.
    QString m_typed;
    QElapsedTimer m_typing;
};

} // namespace

// Fields not set here keep ExportRequest's own defaults.
ExportRequest defaultExportRequest()
{
    ExportRequest request;
    request.format = ExportFormat::Jpeg;
    request.quality = 100;
    request.bitDepth = 24;
    request.sizePercent = 100;
    request.openAfterExport = false;
    return request;
}

// Uses string 1032 when the project has no path, otherwise the project's base name; either way the
// extension is .jpg, matching the default JPEG format, and showFormat later swaps it for the
// chosen format's.
QString defaultExportName(const QString& projectPath)
{
    const QString base = projectPath.isEmpty() ? StringTable::instance().text(1032)
                                               : platform::baseName(projectPath);
    return base + QStringLiteral(".jpg");
}

ExportDialog::ExportDialog(const QString& projectPath, QSize canvasSize)
    : DialogFrame(StringTable::instance().text(2004),
                  QStringLiteral("Save the logo as a picture or a PDF document."), QSize(540, 494)),
      m_projectPath(projectPath), m_canvasSize(canvasSize), m_request(defaultExportRequest())
{
}

void ExportDialog::build()
{
    const int left = kMargin;
    const int fieldX = left + 74;
    int y = headerHeight() + 12;
    addSection(QStringLiteral("Format"), left, y, 504);
    // Five to a row: the pictures, then the documents and vectors.
    int shown = 0;
    // Every format gets a radio button, so button ids stay FirstFormat + format, but only offered
    // ones advance shown; a hidden button sits in the slot the next one then takes.
    for (int format = 0; format < kFormats; ++format) {
        const QRect where(left + (shown % 5) * 100, y + 26 + (shown / 5) * 24, 96, 20);
        RadioButton* radio = addRadio(FirstFormat + format, formatName(format), where);
        if (offered(format))
            ++shown;
        else if (radio)
            radio->hideWindow();
    }
    // Grows by one 24-pixel row for each further five buttons shown: with eight shown, (8 - 1) / 5
    // = 1, so y advances 84.
    y += 60 + 24 * ((shown - 1) / 5);

    addSection(QStringLiteral("Options"), left, y, 504);
    // The quality controls, the depth buttons and the format note all start on this row;
    // showFormat shows only the set for the chosen format.
    addLabel(QualityLabel, QStringLiteral("Quality"), QRect(left, y + 26, 70, 22));
    add(std::make_unique<UIWindowScaleBar>(Quality, 0, 100),
        QRect(fieldX, y + 27, 330, metric::scaleBarHeight));
    addLabel(QualityValue, QString(), QRect(fieldX + 340, y + 26, 40, 22), true);
    addLabel(QualityNote,
             QStringLiteral("Higher quality keeps more detail and makes a larger file."),
             QRect(fieldX, y + 50, 420, 20));
    addRadio(Depth16, QStringLiteral("16 bits"), QRect(left, y + 28, 90, 20));
    addRadio(Depth24, QStringLiteral("24 bits"), QRect(left + 100, y + 28, 90, 20));
    addRadio(Depth32, QStringLiteral("32 bits, with transparency"),
             QRect(left + 200, y + 28, 240, 20));
    addLabel(FormatNote, QString(), QRect(left, y + 26, 500, 22));
    addCheckBox(TransparentBackground, StringTable::instance().text(kTransparentId),
                QRect(left, y + 52, 400, 20));
    y += 82;

    addSection(QStringLiteral("Size"), left, y, 504);
    addLabel(kStaticId, QStringLiteral("Size"), QRect(left, y + 26, 70, 22));
    UIComboBox* list = add(std::make_unique<SizeList>(Size), QRect(fieldX, y + 26, 90, 22));
    // One entry per percent, so an entry's index is its percent minus kFirstPercent: 291 entries,
    // with 100% at index 90.
    for (int percent = kFirstPercent; percent <= kLastPercent; ++percent)
        list->items().addString(QString::asprintf("%d%c", percent, '%'));
    addLabel(PictureSize, QString(), QRect(fieldX + 100, y + 26, 300, 22));
    y += 62;

    addSection(QStringLiteral("Save to"), left, y, 504);
    addLabel(kStaticId, QStringLiteral("File name"), QRect(left, y + 26, 70, 22));
    addEdit(FileName, 260, QRect(fieldX, y + 26, 250, 22));
    addLabel(kStaticId, QStringLiteral("Folder"), QRect(left, y + 56, 70, 22));
    addEdit(Folder, 215, QRect(fieldX, y + 56, 330, 22));
    addButton(BrowseFolder, QStringLiteral("Browse..."), QRect(fieldX + 338, y + 54, 92, 26));
    addCheckBox(OpenAfter, QStringLiteral("Open the picture when it has been exported"),
                QRect(left, y + 90, 400, 20));
    addFooterButtons(StringTable::instance().text(1004));
}

void ExportDialog::initialise()
{
    m_request = defaultExportRequest();
    checkRadio(FirstFormat, LastFormat, FirstFormat + int(m_request.format));
    if (auto* quality = dynamic_cast<UIWindowScaleBar*>(control(Quality)))
        quality->setValue(m_request.quality);
    setText(QualityValue, QString::number(m_request.quality));
    checkRadio(Depth16, Depth32, Depth24);
    if (auto* list = dynamic_cast<UIComboBox*>(control(Size))) {
        // The first entry starting with 100 is 100% at index 90, since 10% starts with 10 only.
        for (int i = 0; i < list->items().count(); ++i)
            if (list->items().string(i).startsWith(QStringLiteral("100"))) {
                list->setCurrent(i);
                break;
            }
    }
    setText(FileName, defaultExportName(m_projectPath));
    setText(Folder, platform::exportsFolder());
    // Runs after the file name is set so the name's extension follows the format; it also sets the
    // transparency box's visibility and enabled state.
    showFormat(int(m_request.format));
    showPictureSize();
}

int ExportDialog::sizePercent() const
{
    const auto* list = dynamic_cast<const UIComboBox*>(control(Size));
    // Falls back to index 90, which is 100%, when the list is absent or has no selection;
    // otherwise index 15 gives 25%.
    return (list && list->current() >= 0 ? list->current() : 90) + kFirstPercent;
}

void ExportDialog::showFormat(int format)
{
    const bool jpeg = format == int(ExportFormat::Jpeg);
    const bool bmp = format == int(ExportFormat::Bmp);
    for (int id : {QualityLabel, Quality, QualityValue, QualityNote})
        if (UIWindow* c = control(id))
            jpeg ? c->showWindow() : c->hideWindow();
    for (int id : {Depth16, Depth24, Depth32})
        if (UIWindow* c = control(id))
            bmp ? c->showWindow() : c->hideWindow();
    // JPEG's quality note has the row; PDF pages are opaque.
    if (UIWindow* c = control(TransparentBackground))
        jpeg || format == int(ExportFormat::Pdf) ? c->hideWindow() : c->showWindow();
    // The box can be visible yet disabled: visibility follows the format alone, enabling follows
    // format and depth together.
    offerTransparency();
    if (UIWindow* note = control(FormatNote)) {
        setText(FormatNote, formatNote(format));
        // Hidden for JPEG and BMP because their own controls take its row.
        jpeg || bmp ? note->hideWindow() : note->showWindow();
    }
    const QString name = text(FileName);
    // An empty name stays empty so that ok can report it; otherwise only its extension changes, to
    // the format's entry in kExportExtensions.
    if (!name.isEmpty())
        setText(FileName,
                platform::replaceExtension(name, QString::fromLatin1(kExportExtensions[format])));
}

void ExportDialog::offerTransparency()
{
    ExportRequest asked;
    // Reads the checked buttons directly rather than m_request, whose depth ok fills only at the
    // end; for depth, only whether 32 bits is checked matters here.
    asked.format = static_cast<ExportFormat>(checkedRadio(FirstFormat, LastFormat) - FirstFormat);
    asked.bitDepth = checkedRadio(Depth16, Depth32) == Depth32 ? 32 : 24;
    enable(TransparentBackground, holdsAlpha(asked));
}

void ExportDialog::showPictureSize()
{
    const int percent = sizePercent();
    // Rounds half up and never goes below one pixel: an 800 x 600 canvas at 25% shows 200 x 150,
    // and a 3-pixel side at 10% gives 0.3 + 0.5, floored to 0, raised to 1.
    const auto scaled = [percent](int side) {
        return std::max(1, int(std::floor(side * (percent / 100.0f) + 0.5)));
    };
    setText(PictureSize, QStringLiteral("of the canvas: %1 x %2 pixels")
                             .arg(scaled(m_canvasSize.width()))
                             .arg(scaled(m_canvasSize.height())));
}

void ExportDialog::command(int id, std::uint32_t code, std::int32_t value)
{
    // Format buttons are handled before the switch because they form a range of ids; the format is
    // stored at once so m_request follows the checked button.
    if (id >= FirstFormat && id <= LastFormat) {
        checkRadio(FirstFormat, LastFormat, id);
        m_request.format = static_cast<ExportFormat>(id - FirstFormat);
        showFormat(id - FirstFormat);
        return;
    }
    switch (id) {
    case Depth16:
    case Depth24:
    case Depth32:
        checkRadio(Depth16, Depth32, id);
        offerTransparency();
        return;
    case Quality:
        // Only value-change notifications update the number shown beside the bar.
        if (code == kScaleValueChanged)
            setText(QualityValue, QString::number(value));
        return;
    case Size:
        showPictureSize();
        return;
    case BrowseFolder:
        // A cancelled picker leaves the folder field unchanged; a chosen folder is written with a
        // trailing slash.
        if (const std::optional<QString> folder =
                folderPicker(this, StringTable::instance().text(7003), platform::exportsFolder()))
            setText(Folder, withTrailingSlash(*folder));
        return;
    case ui::IDOK:
        ok();
        return;
    default:
        return;
    }
}

void ExportDialog::ok()
{
    const int checked = checkedRadio(FirstFormat, LastFormat);
    // Zero from checkedRadio, or a format that is not offered, is refused with a beep and the
    // dialog stays open.
    if (!checked || !offered(checked - FirstFormat)) {
        prompts().beep();
        return;
    }
    const int format = checked - FirstFormat;
    // The extension is forced to the format's before the checks and written back, so the field
    // shows the name that will be used.
    QString name = text(FileName).trimmed();
    if (!name.isEmpty()) {
        name = platform::replaceExtension(name, QString::fromLatin1(kExportExtensions[format]));
        setText(FileName, name);
    }
    const QString folder = text(Folder).trimmed();
    // Each failed check shows its message and keeps the dialog open; m_request changes only after
    // every check passes.
    if (name.isEmpty()) {
        information(this, 1737);
        return;
    }
    if (folder.isEmpty()) {
        information(this, 1738);
        return;
    }
    const QString path = platform::joinPath(folder, name);
    // An existing file is replaced only when the user answers Yes; any other answer returns to the
    // dialog.
    if (QFileInfo::exists(path) && question(this, formatString(1035, path)) != MessageAnswer::Yes)
        return;
    m_request.format = static_cast<ExportFormat>(format);
    m_request.targetPath = path;
    if (const auto* quality = dynamic_cast<const UIWindowScaleBar*>(control(Quality)))
        m_request.quality = quality->value();
    const int depth = checkedRadio(Depth16, Depth32);
    // Any depth other than 16 or 32, including none checked, gives 24.
    m_request.bitDepth = depth == Depth16 ? 16 : depth == Depth32 ? 32 : 24;
    m_request.sizePercent = sizePercent();
    // A tick counts only if holdsAlpha accepts the final request, so a tick left over from another
    // format or depth is dropped.
    m_request.transparentBackground = isChecked(TransparentBackground) && holdsAlpha(m_request);
    m_request.openAfterExport = isChecked(OpenAfter);
    accept();
}

bool exportWithMessages(UIWindow* owner, RenderPipeline& pipeline, Document& document,
                        const ExportRequest& request)
{
    // The wait cursor lives only inside the lambda, so it is gone before any message box appears.
    ExportResult result = [&] {
        WaitCursor wait;
        return exporting::exportDocument(pipeline, document, request);
    }();
    // Prefers the export's own message; otherwise string 1735 with the path, then the outcome's
    // reason on the next line.
    if (!result) {
        // The export's own message when it has one (the PDF library), else the file's with the
        // reason under it.
        information(owner, result.message.isEmpty()
                               ? formatString(1735, request.targetPath) + QLatin1Char('\n') +
                                     result.outcome.reason()
                               : result.message);
        return false;
    }
    information(owner, formatString(1037, request.targetPath));
    // A failed open is reported on its own and does not change the result: the file was written,
    // so true is still returned.
    if (request.openAfterExport && !prompts().openWithDefaultProgram(request.targetPath))
        information(owner, formatString(1036, request.targetPath));
    return true;
}

bool runExportDialog(UIWindow* owner, Document& document, const QString& projectPath,
                     RenderPipeline& pipeline)
{
    const CanvasSettings& canvas = document.canvas.settings;
    ExportDialog dialog(projectPath, QSize(canvas.width, canvas.height));
    // False when the dialog is cancelled, before anything is exported; the canvas size passed in
    // only feeds the size label.
    if (!dialog.run(owner, ExportDialog::kResource))
        return false;
    return exportWithMessages(owner, pipeline, document, dialog.request());
}

} // namespace shell
