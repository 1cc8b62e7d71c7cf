/*
 * Implements the shell's shared prompts, filter conversion, window placement and path helpers.
 * Every helper that waits for the user calls prompts(), which returns the object g_prompts points
 * to: QtPrompts by default, or whatever the innermost live ScopedPrompts installed. The free
 * functions turn the program's own conventions into Qt's before handing over: string ids become
 * text, '|'-separated filters become ";;"-joined ones, trailing slashes are trimmed and colours
 * are masked to 24 bits. The placement helpers are pure arithmetic on sizes and rectangles, and
 * centreOnScreen and centreOver apply them to live widgets.
 */
#include "ShellHelpers.h"

#include "ProgramInfo.h"

#include "platform/StringTable.h"
#include "uikit/UIFocusReturn.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace shell {

namespace {

// Built once during static initialisation and used as the caption of every box and file picker
// below.
const QString kTitle = QString::fromLatin1(kApplicationTitle);

// The default Prompts, showing Qt's modal dialogs; each dialog method holds a ui::UIFocusReturn
// for as long as its dialog runs.
class QtPrompts final : public Prompts {
public:
    MessageAnswer message(QWidget* owner, const QString& text, MessageKind kind) override
    {
        const ui::UIFocusReturn focus;
        QMessageBox box(owner);
        box.setWindowTitle(kTitle);
        // The string table breaks lines the platform's way.
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The kind picks both the icon and the button set: Ok alone, Yes and No, or Yes, No and
        // Cancel.
        switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageKind::QuestionWithCancel:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        // Any result other than the three buttons, such as the box being closed without one,
        // counts as No for a plain question, since it has no Cancel, and as Cancel otherwise.
        default:
            return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Cancel;
        }
    }

    std::optional<QString> openFile(QWidget* owner, const QString& filter,
                                    const QString& initialFolder) override
    {
        const ui::UIFocusReturn focus;
        QFileDialog dialog(owner, kTitle, initialFolder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile lets only a file that already exists be accepted; the first selected path
        // is returned, and nothing when the dialog is cancelled or selects nothing.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> saveFile(QWidget* owner, const QString& filter,
                                    const QString& defaultExtension,
                                    const QString& initialFolder) override
    {
        const ui::UIFocusReturn focus;
        QFileDialog dialog(owner, kTitle, initialFolder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        // A name typed without an extension gets this one appended.
        dialog.setDefaultSuffix(defaultExtension);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> folder(QWidget* owner, const QString& title,
                                  const QString& initialFolder) override
    {
        const ui::UIFocusReturn focus;
        QFileDialog dialog(owner, title, initialFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Centred on the screen the dialog is on, or on the primary screen when it has none.
        centreOnScreen(&dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<int> colour(QWidget* owner, int initial) override
    {
        const ui::UIFocusReturn focus;
        // Every call starts with sixteen white custom colours.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        // The int is 0x00BBGGRR, so red is in the low byte: 0x00336699 gives red 0x99, green 0x66
        // and blue 0x33.
        const QColor start(initial & 0xFF, initial >> 8 & 0xFF, initial >> 16 & 0xFF);
        const QColor chosen = QColorDialog::getColor(start, owner, kTitle);
        if (!chosen.isValid())
            return std::nullopt;
        // Packs the choice back the same way, so red 0x99, green 0x66 and blue 0x33 become
        // 0x00336699 again.
        return chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
    }

    bool openWithDefaultProgram(const QString& path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool canOpenWebPages() override
    {
        // xdg-open reports success as soon as it starts, found a browser or not. It tries the
        // program registered for HTML, then $BROWSER, then the usual browsers; so do we.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return false;
        if (!qEnvironmentVariableIsEmpty("BROWSER"))
            return true;
        // Asks for the program registered for HTML, waiting at most three seconds; a non-zero exit
        // or empty output falls through to the browser names below.
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                 QStringLiteral("text/html")});
        if (query.waitForFinished(3000) && query.exitCode() == 0 &&
            !query.readAllStandardOutput().trimmed().isEmpty())
            return true;
        for (const char* browser :
             {"x-www-browser", "firefox", "chromium", "google-chrome", "epiphany", "konqueror"})
            if (!QStandardPaths::findExecutable(QLatin1String(browser)).isEmpty())
                return true;
        return false;
    }

    void beep() override { QApplication::beep(); }
};

QtPrompts g_qtPrompts;
// Points at the Qt implementation until a ScopedPrompts swaps it.
Prompts* g_prompts = &g_qtPrompts;

} // namespace

Prompts& prompts()
{
    return *g_prompts;
}

// Scopes must end in the reverse order of their creation, because each one restores exactly the
// pointer it saw when it was made.
ScopedPrompts::ScopedPrompts(Prompts& replacement) : m_previous(g_prompts)
{
    g_prompts = &replacement;
}

ScopedPrompts::~ScopedPrompts()
{
    g_prompts = m_previous;
}

MessageAnswer messageBox(QWidget* owner, const QString& text, MessageKind kind)
{
    return prompts().message(owner, text, kind);
}

MessageAnswer messageBox(QWidget* owner, int stringId, MessageKind kind)
{
    // Loaded the way a fixed 255-character buffer would hold it.
    QString text;
    StringTable::instance().load(stringId, text, 256);
    return messageBox(owner, text, kind);
}

void information(QWidget* owner, const QString& text)
{
    messageBox(owner, text, MessageKind::Information);
}

void information(QWidget* owner, int stringId)
{
    messageBox(owner, stringId, MessageKind::Information);
}

MessageAnswer question(QWidget* owner, const QString& text)
{
    return messageBox(owner, text, MessageKind::Question);
}

MessageAnswer question(QWidget* owner, int stringId)
{
    return messageBox(owner, stringId, MessageKind::Question);
}

MessageAnswer questionWithCancel(QWidget* owner, const QString& text)
{
    return messageBox(owner, text, MessageKind::QuestionWithCancel);
}

MessageAnswer questionWithCancel(QWidget* owner, int stringId)
{
    return messageBox(owner, stringId, MessageKind::QuestionWithCancel);
}

// Only the first "%s" is replaced; text without one comes back unchanged, and a "%s" inside the
// argument is left as it is.
QString formatString(int stringId, const QString& argument)
{
    QString text = StringTable::instance().text(stringId);
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, argument);
    return text;
}

// In the program's '|' form; the pickers pass it through qtFileFilter.
QString pictureFileFilter()
{
    return QStringLiteral(
        "All graphics formats (*.*)|*.jpg;*.jp;*.jpeg;*.bmp;*.gif;*.png;*.tiff;*.tif|"
        "JPEG images (*.jpg,*.jp,*.jpeg)|*.jpg;*.jp;*.jpeg|Windows bitmap (*.bmp)|*.bmp|"
        "GIF images (*.gif)|*.gif|Portable networks graphics (*.png)|*.png|"
        "TIFF images (*.tiff,*.tif)|*.tiff;*.tif||");
}

// For example, the pair "GIF images (*.gif)" and "*.gif" becomes "GIF images (*.gif) (*.gif)", and
// "*.jpg;*.jp;*.jpeg" becomes "(*.jpg *.jp *.jpeg)"; the entries are joined by ";;".
QString qtFileFilter(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    const QChar separator = filter.back();
    const QStringList parts = filter.split(separator);
    QStringList entries;
    // Steps through description and pattern pairs; a trailing description without a pattern list
    // fails i + 1 < size and is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break; // the doubled separator ends the list
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        entries << parts[i] + QStringLiteral(" (") + patterns.trimmed() + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<QString> openFilePicker(QWidget* owner, const QString& filter,
                                      const QString& initialFolder)
{
    return prompts().openFile(owner, qtFileFilter(filter), initialFolder);
}

std::optional<QString> saveFilePicker(QWidget* owner, const QString& filter,
                                      const QString& defaultExtension, const QString& initialFolder)
{
    return prompts().saveFile(owner, qtFileFilter(filter), defaultExtension, initialFolder);
}

std::optional<QString> folderPicker(QWidget* owner, const QString& title,
                                    const QString& initialFolder)
{
    QString start = initialFolder;
    // The root keeps its slash.
    while (start.size() > 1 && start.endsWith(u'/'))
        start.chop(1);
    std::optional<QString> chosen = prompts().folder(owner, title, start);
    if (chosen) {
        while (chosen->size() > 1 && chosen->endsWith(u'/'))
            chosen->chop(1);
    }
    return chosen;
}

int colourChooser(QWidget* owner, int initial)
{
    // Masking on both sides keeps only the three colour bytes, so a valid result is never negative
    // and -1 can only mean a cancel.
    const std::optional<int> chosen = prompts().colour(owner, initial & 0xFFFFFF);
    return chosen ? *chosen & 0xFFFFFF : -1;
}

QPoint centredOn(const QSize& window, const QRect& area)
{
    // For a 300 by 200 window on a (0, 0, 1920, 1080) area this gives x 810 and y 440, which the
    // clamping below leaves alone.
    int x = area.left() + (area.width() - window.width()) / 2;
    int y = area.top() + (area.height() - window.height()) / 2;
    // When the window is wider than the area, the max wins and its left edge sits on the area's
    // left: 1200 wide on 1000 gives min(-100, -200) = -200, then max(0, -200) = 0.
    x = std::max(area.left(), std::min(x, area.left() + area.width() - window.width()));
    y = std::max(area.top(), std::min(y, area.top() + area.height() - window.height()));
    return {x, y};
}

QPoint centredOver(const QSize& window, const QRect& over, const QRect& desktop)
{
    const QRect target(over.left() + (over.width() - window.width()) / 2,
                       over.top() + (over.height() - window.height()) / 2, window.width(),
                       window.height());
    // Only pulled left or up here, so the right and bottom edges stay on the desktop when they
    // can; the max below then keeps the window off the desktop's left and top edges and off
    // negative coordinates.
    int x = std::min(target.left(), desktop.left() + desktop.width() - window.width());
    int y = std::min(target.top(), desktop.top() + desktop.height() - window.height());
    return {std::max({x, desktop.left(), 0}), std::max({y, desktop.top(), 0})};
}

namespace {

// Uses the full geometry of the window's screen, then the primary screen, and a fixed 1024 by 768
// area when there is no screen at all.
QRect screenArea(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void centreOnScreen(QWidget* window)
{
    if (window)
        window->move(centredOn(window->frameGeometry().size(), screenArea(window)));
}

void centreOver(QWidget* window, const QWidget* over)
{
    if (!window)
        return;
    if (!over) {
        centreOnScreen(window);
        return;
    }
    window->move(
        centredOver(window->frameGeometry().size(), over->frameGeometry(), screenArea(over)));
}

WaitCursor::WaitCursor()
{
    // Qt keeps override cursors on a stack, so nested WaitCursors each push one and pop one, and
    // the cursor returns only when the outermost one ends.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

// For example, "/a//" gives "/a/" and "/" stays "/": the chop loop stops at one character, and the
// single '/' left is kept as it is.
QString withTrailingSlash(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result.endsWith(u'/') ? result : result + u'/';
}

} // namespace shell
