/*
 * Lets the user pick a CSV table, checks the logo's {{fields}} against its columns, shows up to
 * four filled-in previews and writes one file per row on a worker thread. The constructor copies
 * the logo and collects its fields; build lays out the controls and initialise fills in defaults.
 * loadTable reads a table and refreshes the name-column list, the suggested folder, the field
 * status and the previews. start plans the rows and launches the thread, whose per-row results and
 * final count are posted back through queued calls to rowFinished and runEnded on the dialog's
 * thread. m_stop is shared by Cancel, the destructor and the runner, and running() is true from
 * start until runEnded joins the thread.
 */
#include "BatchDialog.h"

#include "shell/ShellHelpers.h"

#include "export/BatchFields.h"
#include "export/BatchPlan.h"
#include "platform/Folders.h"
#include "platform/PathUtil.h"
#include "platform/StringTable.h"
#include "render/ExportPicture.h"
#include "uikit/UIComboBox.h"
#include "uikit/UIPaintDC.h"
#include "uikit/UITheme.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QThread>

#include <algorithm>

namespace shell {

using namespace ui;

namespace {

// Ids of the dialog's texts in the string table.
enum StringId : int {
    kTitleId = 6300,
    kSubtitleId = 6301,
    kTableSectionId = 6303,
    kDataFileId = 6304,
    kBrowseId = 6305,
    kFieldsSectionId = 6306,
    kNoFieldsId = 6307,
    kFieldFilledId = 6308,
    kFieldMissingId = 6309,
    kPreviewSectionId = 6310,
    kOutputSectionId = 6311,
    kFormatId = 6312,
    kProjectFormatId = 6313,
    kNameById = 6314,
    kRowNumberId = 6315,
    kFolderId = 6316,
    kRunId = 6317,
    kCloseId = 6318,
    kChooseTableId = 6319,
    kRowCountId = 6320,
    kBadRowsId = 6321,
    kProgressId = 6322,
    kSummaryId = 6323,
    kStoppedId = 6324,
    kCannotReadId = 6325,
    kTableFilterId = 6326,
    kFolderTitleId = 6327,
    kReplaceId = 6328,
    kCannotMakeFolderId = 6329,
    kLineReasonId = 6330,
    kMoreReasonsId = 6331,
    kStoppingId = 6332,
    kNoFolderId = 6333,
    kProgressSectionId = 6334,
    kCannotCopyId = 6335,
};

QString tableText(int id)
{
    return StringTable::instance().text(id);
}

// The picture formats of the format list, in its order; the project file comes after them.
constexpr ExportFormat kFormats[BatchDialog::kProjectFormat] = {
    ExportFormat::Jpeg, ExportFormat::Bmp, ExportFormat::Png,
    ExportFormat::Tiff, ExportFormat::Gif, ExportFormat::Pdf,
};
// Display names parallel to kFormats; the project entry is added after them, so list index
// kProjectFormat (6) is the project file.
const char* const kFormatNames[BatchDialog::kProjectFormat] = {"JPEG", "BMP", "PNG",
                                                               "TIFF", "GIF", "PDF"};
// An index into the format list, not an ExportFormat value.
constexpr int kDefaultFormat = 2; // PNG
// Each preview box is 144 by 96 with a 10-pixel gap, so box i starts at kMargin + i * 154.
constexpr int kPreviewWidth = 144;
constexpr int kPreviewHeight = 96;
constexpr int kPreviewGap = 10;
// The closing message lists at most this many failure reasons, then a count of the rest.
constexpr int kShownReasons = 12;

// Null when the control is missing or is not a combo box; every caller checks before use.
UIComboBox* combo(const DialogFrame& dialog, int id)
{
    return dynamic_cast<UIComboBox*>(dialog.control(id));
}

} // namespace

// The job count is idealThreadCount() less one, but at least one: 8 gives 7 jobs, and 1 or 2 give
// 1.
BatchDialog::BatchDialog(const Document& logo, RenderPipeline& previewPipeline,
                         PluginFilterRunner* plugins)
    : DialogFrame(tableText(kTitleId), tableText(kSubtitleId), QSize(640, 610)),
      m_previewPipeline(previewPipeline), m_plugins(plugins),
      m_jobs(std::max(1, QThread::idealThreadCount() - 1)) // a core stays with the designer
{
    m_logo.canvas = logo.canvas;
    // Fails only when memory runs out; the dialog then says so and offers no run.
    m_copied = logo.objects.copyAll(m_logo.objects);
    // The fields come from the copy, so they match what the batch will fill even if the open logo
    // changes meanwhile.
    m_fields = batch::templateFields(m_logo.objects);
}

BatchDialog::~BatchDialog()
{
    // The worker captures this, so it is told to stop and joined before any member it uses is
    // destroyed.
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

// Controls are placed at fixed coordinates, with y growing by each section's height; the preview
// boxes and the progress bar are painted, so only their tops are recorded.
void BatchDialog::build()
{
    const int left = kMargin;
    const int width = 604;
    const int fieldX = left + 100;
    int y = headerHeight() + 12;

    addSection(tableText(kTableSectionId), left, y, width);
    addLabel(kStaticId, tableText(kDataFileId), QRect(left, y + 26, 96, 22));
    addEdit(DataFile, 1024, QRect(fieldX, y + 26, 396, 22));
    addButton(BrowseData, tableText(kBrowseId), QRect(fieldX + 404, y + 24, 100, 26));
    addLabel(RowCount, tableText(kChooseTableId), QRect(fieldX, y + 52, 504, 20));
    y += 82;

    addSection(tableText(kFieldsSectionId), left, y, width);
    addLabel(Fields, QString(), QRect(left, y + 24, width, 54), false, true);
    y += 84;

    addSection(tableText(kPreviewSectionId), left, y, width);
    m_previewTop = y + 26;
    y += 26 + kPreviewHeight + 12;

    addSection(tableText(kOutputSectionId), left, y, width);
    addLabel(kStaticId, tableText(kFormatId), QRect(left, y + 26, 96, 22));
    UIComboBox* formats =
        add(std::make_unique<UIComboBox>(Format, 160), QRect(fieldX, y + 26, 150, 22));
    // Six picture names come first, then the project entry at index 6, matching kFormats and
    // chosenFormat.
    for (const char* name : kFormatNames)
        formats->items().addString(QString::fromLatin1(name));
    formats->items().addString(tableText(kProjectFormatId));
    addLabel(kStaticId, tableText(kNameById), QRect(fieldX + 170, y + 26, 110, 22));
    add(std::make_unique<UIComboBox>(NameColumn, 200), QRect(fieldX + 284, y + 26, 220, 22));
    addLabel(kStaticId, tableText(kFolderId), QRect(left, y + 56, 96, 22));
    addEdit(Folder, 1024, QRect(fieldX, y + 56, 396, 22));
    addButton(BrowseFolder, tableText(kBrowseId), QRect(fieldX + 404, y + 54, 100, 26));
    y += 92;

    addSection(tableText(kProgressSectionId), left, y, width);
    m_progressTop = y + 26;
    addLabel(Status, QString(), QRect(left, y + 46, width, 40), false, true);
    addFooterButtons(tableText(kRunId));
}

// The name-column list holds only the row-number entry until a table is loaded. The folder
// suggestion is remembered so loadTable can tell whether the user has changed it.
void BatchDialog::initialise()
{
    if (UIComboBox* formats = combo(*this, Format))
        formats->setCurrent(kDefaultFormat);
    if (UIComboBox* names = combo(*this, NameColumn)) {
        names->items().addString(tableText(kRowNumberId));
        names->setCurrent(0);
    }
    m_suggestedFolder = platform::exportsFolder();
    setText(Folder, m_suggestedFolder);
    showFields();
    // Without a copied logo the status explains why Run stays disabled; showFields keeps it off.
    if (!m_copied)
        setText(Status, tableText(kCannotCopyId));
}

// A missing combo counts as PNG. The project entry (index 6) or no selection (-1) yields nullopt,
// which start passes on as the output format and to extensionFor.
std::optional<ExportFormat> BatchDialog::chosenFormat() const
{
    const UIComboBox* formats = combo(*this, Format);
    const int index = formats ? formats->current() : kDefaultFormat;
    if (index < 0 || index >= kProjectFormat)
        return std::nullopt;
    return kFormats[index];
}

bool BatchDialog::loadTable(const QString& path)
{
    // The path is recorded before reading, so leaving the field again with the same failing path
    // does not read and complain a second time.
    setText(DataFile, path);
    m_tablePath = path;
    Result<CsvTable> table = readCsvFile(path);
    // Cleared before the check, so a failed read also removes the previous table's previews.
    m_previews.clear();
    if (!table) {
        m_table.reset();
        setText(RowCount, tableText(kChooseTableId));
        showFields();
        update();
        information(this, tableText(kCannotReadId).arg(path, table.reason()));
        return false;
    }
    m_table = std::move(*table);

    // Rows whose record carries a problem are counted for the status line but stay in the table.
    const int bad = int(std::count_if(m_table->records.begin(), m_table->records.end(),
                                      [](const CsvRecord& r) { return !r.problem.isEmpty(); }));
    QString count = tableText(kRowCountId)
                        .arg(m_table->records.size())
                        .arg(m_table->columns.join(QStringLiteral(", ")));
    if (bad > 0)
        count += QLatin1Char(' ') + tableText(kBadRowsId).arg(bad);
    setText(RowCount, count);

    // Files are named by the first field's column, the likeliest to tell the rows apart.
    if (UIComboBox* names = combo(*this, NameColumn)) {
        names->items().clear();
        names->items().addString(tableText(kRowNumberId));
        for (const QString& column : m_table->columns)
            names->items().addString(column);
        // List index 0 is the row number, so column k sits at k + 1. With fields {name, city} and
        // columns id, name, indexOf gives 1 and the list shows entry 2. A first field that is not
        // a column, or no fields at all, selects the row number.
        const qsizetype first =
            m_fields.isEmpty() ? -1 : m_table->columns.indexOf(m_fields.front());
        names->setCurrent(first >= 0 ? int(first) + 1 : 0);
    }
    // A folder of its own per table, unless the user chose one.
    if (text(Folder).trimmed() == m_suggestedFolder) {
        m_suggestedFolder = platform::joinPath(platform::exportsFolder(), platform::baseName(path));
        setText(Folder, m_suggestedFolder);
    }
    showFields();
    makePreviews();
    update();
    return true;
}

// Without a table each field is shown as {{name}}; with one, each is marked filled or missing. Run
// is enabled only with a copied logo, a loaded table, no missing field and no run under way. A
// logo with no fields passes the field test.
void BatchDialog::showFields()
{
    QStringList lines;
    bool missing = false;
    for (const QString& field : m_fields) {
        if (!m_table) {
            lines << QStringLiteral("{{%1}}").arg(field);
        } else if (m_table->columns.contains(field)) {
            lines << tableText(kFieldFilledId).arg(field);
        } else {
            lines << tableText(kFieldMissingId).arg(field);
            missing = true;
        }
    }
    setText(Fields, m_fields.isEmpty() ? tableText(kNoFieldsId) : lines.join(QStringLiteral("; ")));
    enable(IDOK, m_copied && m_table && !missing && !running());
}

// Each previewed row gets its own copy of the objects, since fillFields writes into them. A failed
// copy, fill or drawing leaves that entry as a null image.
void BatchDialog::makePreviews()
{
    m_previews.clear();
    if (!m_table)
        return;
    const CanvasSettings& canvas = m_logo.canvas.settings;
    // The scale percent fits the canvas into one preview box and never exceeds 100: a 1440 by 480
    // canvas gives min(100, 10, 20) = 10. The max(1, …) keeps a zero size out of the divisor.
    const float percent = std::min({100.0f, 100.0f * kPreviewWidth / std::max(1, canvas.width),
                                    100.0f * kPreviewHeight / std::max(1, canvas.height)});
    // Only the row values are needed here, so there is no name column (-1), folder or extension.
    const batch::BatchPlan plan = batch::planRows(*m_table, -1, QString(), QString());
    WaitCursor wait;
    for (std::size_t i = 0; i < plan.rows.size() && i < std::size_t(kPreviewCount); ++i) {
        Document filled;
        filled.canvas = m_logo.canvas;
        QImage picture;
        if (m_logo.objects.copyAll(filled.objects) &&
            batch::fillFields(filled.objects, plan.rows[i].values)) {
            Result<ExportPicture> drawn =
                makeExportPictureOnce(m_previewPipeline, filled, true, percent);
            if (drawn)
                picture = std::move(drawn->picture);
        }
        m_previews.push_back(std::move(picture)); // an empty one shows as an empty frame
    }
}

// Boxes sit side by side: index 2 starts at kMargin + 308.
QRect BatchDialog::previewRect(int index) const
{
    return QRect(kMargin + index * (kPreviewWidth + kPreviewGap), m_previewTop, kPreviewWidth,
                 kPreviewHeight);
}

QRect BatchDialog::progressRect() const
{
    return QRect(kMargin, m_progressTop, 604, 14);
}

void BatchDialog::paint(UIPaintDC& dc)
{
    DialogFrame::paint(dc);
    QPainter& p = *dc.painter();
    const UITheme& t = theme();
    for (std::size_t i = 0; i < m_previews.size(); ++i) {
        const QRect box = previewRect(int(i));
        p.fillRect(box, Qt::white);
        const QImage& picture = m_previews[i];
        if (!picture.isNull()) {
            // The picture is scaled to fit its box, keeping its shape, and centred: a 144 by 48
            // picture is drawn 24 pixels down.
            const QSize size = picture.size().scaled(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(box.topLeft() + QPoint((box.width() - size.width()) / 2,
                                                     (box.height() - size.height()) / 2),
                              size),
                        picture);
        }
        p.setPen(t.colour(ThemeColour::DrawParentLine));
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // Drawn as the browser draws its progress, the one progress bar the theme knows.
    const QRect box = progressRect();
    dc.fillRect(box, t.colour(ThemeColour::IeProgressFill));
    dc.frameRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1,
                 t.colourRef(ThemeColour::IeProgressFrame));
    // There is nothing to fill before the first row completes.
    if (m_rows.empty() || m_done == 0)
        return;
    // qint64 keeps width * done from overflowing. A 604-wide bar with 3 of 8 rows done fills 226
    // pixels. The 1-pixel inset leaves the frame visible, and a bar too narrow for the inset is
    // skipped.
    const int filled = int(qint64(box.width()) * m_done / qint64(m_rows.size()));
    const QRect bar = QRect(box.topLeft(), QSize(filled, box.height())).adjusted(1, 1, -1, -1);
    if (bar.isValid())
        drawSteppedGradient(dc, bar, t.colourRef(ThemeColour::IeProgressGradient1),
                            t.colourRef(ThemeColour::IeProgressGradient2),
                            GradientDirection::BottomToTop);
}

// Turning the inputs back on goes through showFields, so Run follows the same rule as after
// loading a table.
void BatchDialog::enableInputs(bool on)
{
    for (int id : {DataFile, BrowseData, Format, NameColumn, Folder, BrowseFolder})
        enable(id, on);
    if (on)
        showFields();
    else
        enable(IDOK, false);
}

UIResult BatchDialog::onCommand(const UIMessage& m)
{
    // While rows are made, Cancel (and closing the window) stops the batch, not the dialog.
    if (loWord(m.wParam) == IDCANCEL && running()) {
        m_stop.store(true);
        setText(Status, tableText(kStoppingId));
        // Returning here keeps DialogFrame from handling this Cancel.
        return 0;
    }
    return DialogFrame::onCommand(m);
}

void BatchDialog::command(int id, std::uint32_t code, std::int32_t)
{
    switch (id) {
    case BrowseData:
        // The picker opens in the logos folder until a table has been chosen, then in that table's
        // folder.
        if (const std::optional<QString> path =
                openFilePicker(this, tableText(kTableFilterId),
                               m_tablePath.isEmpty() ? platform::logosFolder()
                                                     : QFileInfo(m_tablePath).absolutePath()))
            loadTable(*path);
        return;
    case DataFile:
        // A path typed in is read when the field is left.
        if (code == kEditKillFocus && !text(DataFile).trimmed().isEmpty() &&
            text(DataFile).trimmed() != m_tablePath)
            loadTable(text(DataFile).trimmed());
        return;
    case BrowseFolder:
        if (const std::optional<QString> folder =
                folderPicker(this, tableText(kFolderTitleId), text(Folder).trimmed()))
            setText(Folder, *folder);
        return;
    case IDOK:
        start();
        return;
    default:
        return;
    }
}

void BatchDialog::start()
{
    // Run is disabled in these cases too; Return and the message reach here regardless.
    if (!m_copied || !m_table || running() ||
        !batch::missingColumns(m_fields, m_table->columns).isEmpty()) {
        prompts().beep();
        return;
    }
    const QString folder = text(Folder).trimmed();
    if (folder.isEmpty()) {
        information(this, kNoFolderId);
        return;
    }
    // mkpath succeeds when the folder already exists and creates any missing parents.
    if (!QDir().mkpath(folder)) {
        information(this, tableText(kCannotMakeFolderId).arg(folder));
        return;
    }
    const std::optional<ExportFormat> format = chosenFormat();
    const UIComboBox* names = combo(*this, NameColumn);
    // The list index minus one: the row-number entry (0) becomes -1 and column entry 3 becomes
    // column 2. Without the combo, the value is -1.
    const qsizetype nameColumn = names ? names->current() - 1 : -1;
    batch::BatchPlan plan =
        batch::planRows(*m_table, nameColumn, folder, batch::extensionFor(format));
    // One question covers every file that would be overwritten; any answer but Yes leaves the
    // dialog as it was.
    const auto existing =
        std::count_if(plan.rows.begin(), plan.rows.end(),
                      [](const batch::BatchRow& row) { return QFileInfo::exists(row.path); });
    if (existing > 0 &&
        question(this, tableText(kReplaceId).arg(existing).arg(folder)) != MessageAnswer::Yes)
        return;

    // Skipped records count as failures before any row is written, so the summary covers the whole
    // table.
    m_summary = Summary{};
    for (const CsvRecord* record : plan.skipped) {
        ++m_summary.failed;
        m_summary.reasons << record->problem; // it names its line
    }
    // The thread hands m_rows to the runner, and rowFinished and runEnded use its size. It is
    // replaced only by the next start, which running() blocks.
    m_rows = std::move(plan.rows);
    m_done = 0;
    batch::BatchOutput output;
    output.format = format;
    m_runner = std::make_unique<batch::BatchRunner>(m_logo, output, m_plugins);
    // Reset before the thread starts, so a stop request from an earlier run is not carried over.
    m_stop.store(false);
    enableInputs(false);
    if (UIWindowButton* stop = button(IDCANCEL))
        stop->setText(StringTable::instance().text(1008)); // the footer's Cancel
    setText(Status, tableText(kProgressId).arg(0).arg(m_rows.size()));
    update();

    // The results come back through the event loop, which the dialog drops with itself; the
    // worker is joined before that.
    m_worker = std::thread([this] {
        // The row callback runs off the dialog's thread. It copies the outcome, line and reason
        // into a queued call and keeps no reference to the row.
        const int begun =
            m_runner->run(m_rows, m_jobs, m_stop,
                          [this](const batch::BatchRow& row, const batch::RowResult& result) {
                              const bool written = bool(result.outcome);
                              const QString reason = written ? QString() : result.outcome.reason();
                              QMetaObject::invokeMethod(
                                  this,
                                  [this, written, line = row.line, reason] {
                                      rowFinished(written, line, reason);
                                  },
                                  Qt::QueuedConnection);
                          });
        // Posted after run returns, with the number of rows begun; runEnded then joins the thread.
        QMetaObject::invokeMethod(
            this, [this, begun] { runEnded(begun); }, Qt::QueuedConnection);
    });
}

// Runs on the dialog's thread. Once a stop is asked for, the stopping message stays in place while
// the count and the bar still advance.
void BatchDialog::rowFinished(bool written, int line, const QString& reason)
{
    ++m_done;
    if (written) {
        ++m_summary.written;
    } else {
        ++m_summary.failed;
        m_summary.reasons << tableText(kLineReasonId).arg(line).arg(reason);
    }
    if (!m_stop.load())
        setText(Status, tableText(kProgressId).arg(m_done).arg(m_rows.size()));
    update(progressRect());
}

void BatchDialog::runEnded(int begun)
{
    // The thread posted this call as its last step, so the join returns promptly and running()
    // turns false.
    m_worker.join();
    m_runner.reset();
    // Counts the rows never begun after a stop: 100 rows with 40 begun gives 60, and the stopped
    // text replaces the plain summary.
    m_summary.notBegun = int(m_rows.size()) - begun;
    QString summary = m_summary.notBegun > 0
                          ? tableText(kStoppedId)
                                .arg(m_summary.written)
                                .arg(m_summary.failed)
                                .arg(m_summary.notBegun)
                          : tableText(kSummaryId).arg(m_summary.written).arg(m_summary.failed);
    setText(Status, summary);
    enableInputs(true);
    if (UIWindowButton* close = button(IDCANCEL))
        close->setText(tableText(kCloseId));
    update();
    // The status line gets only the counts. The message adds up to twelve reasons; with 15
    // reasons, for example, it adds a line for the 3 more.
    QStringList reasons = m_summary.reasons.mid(0, kShownReasons);
    if (m_summary.reasons.size() > kShownReasons)
        reasons << tableText(kMoreReasonsId).arg(m_summary.reasons.size() - kShownReasons);
    if (!reasons.isEmpty())
        summary += QStringLiteral("\n\n") + reasons.join(QLatin1Char('\n'));
    information(this, summary);
}

// The result reflects the last run only: true when at least one file was written, whatever else
// failed.
bool runBatchDialog(UIWindow* owner, const Document& document, RenderPipeline& pipeline,
                    PluginFilterRunner* plugins)
{
    BatchDialog dialog(document, pipeline, plugins);
    dialog.run(owner, BatchDialog::kResource);
    return dialog.summary().written > 0;
}

} // namespace shell
