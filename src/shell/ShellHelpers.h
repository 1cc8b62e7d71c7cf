#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

// The small services every dialog and panel of the shell uses: message boxes captioned with the
// program's title, file, folder and colour pickers, window placement, the wait cursor and a
// few path helpers. Everything that waits for the user goes through one replaceable Prompts
// object, so tests answer instead of a person and never block in a modal loop.
namespace shell {

enum class MessageKind { Information, Question, QuestionWithCancel };
// The numbers of the platform's answers, which callers compare with.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The modal questions and hand-offs of the shell. The default one shows Qt's dialogs.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual MessageAnswer message(QWidget* owner, const QString& text, MessageKind kind) = 0;
    // Qt filter text (see qtFileFilter); nothing when the user cancels.
    virtual std::optional<QString> openFile(QWidget* owner, const QString& filter,
                                            const QString& initialFolder) = 0;
    virtual std::optional<QString> saveFile(QWidget* owner, const QString& filter,
                                            const QString& defaultExtension,
                                            const QString& initialFolder) = 0;
    virtual std::optional<QString> folder(QWidget* owner, const QString& title,
                                          const QString& initialFolder) = 0;
    // A 0x00BBGGRR colour, or nothing when cancelled.
    virtual std::optional<int> colour(QWidget* owner, int initial) = 0;
    // Opens a file with the desktop's default program; false when that fails.
    virtual bool openWithDefaultProgram(const QString& path) = 0;
    // Whether the desktop has a program for web pages, so that opening one shows something.
    virtual bool canOpenWebPages() = 0;
    virtual void beep() = 0;
};

// The process-wide prompts: Qt's dialogs unless a test installed its own.
[[nodiscard]] Prompts& prompts();
// Installs a replacement for its lifetime and puts the previous one back when it goes.
class ScopedPrompts {
public:
    explicit ScopedPrompts(Prompts& replacement);
    ~ScopedPrompts();
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    Prompts* m_previous;
};

// Message boxes, captioned "Emblemist"; string ids load their text from the string table.
MessageAnswer messageBox(QWidget* owner, const QString& text, MessageKind kind);
MessageAnswer messageBox(QWidget* owner, int stringId, MessageKind kind);
void information(QWidget* owner, const QString& text);
void information(QWidget* owner, int stringId);
// Yes or No.
[[nodiscard]] MessageAnswer question(QWidget* owner, const QString& text);
[[nodiscard]] MessageAnswer question(QWidget* owner, int stringId);
// Yes, No or Cancel.
[[nodiscard]] MessageAnswer questionWithCancel(QWidget* owner, const QString& text);
[[nodiscard]] MessageAnswer questionWithCancel(QWidget* owner, int stringId);
// A string-table text with its one "%s" placeholder filled in.
[[nodiscard]] QString formatString(int stringId, const QString& argument);

// The program's filter text ("Emblemist file (*.qzl)|*.qzl||": description and pattern list in
// pairs, separated by the text's own last character) as Qt's ("Emblemist file (*.qzl) (*.qzl)",
// entries joined by ";;").
[[nodiscard]] QString qtFileFilter(const QString& filter);
// The picture pickers' filter: JPEG, Windows bitmap, GIF, PNG and TIFF.
[[nodiscard]] QString pictureFileFilter();
// Pickers over the program's filter text. The save picker appends the default extension to a
// name typed without one.
[[nodiscard]] std::optional<QString> openFilePicker(QWidget* owner, const QString& filter,
                                                    const QString& initialFolder);
[[nodiscard]] std::optional<QString> saveFilePicker(QWidget* owner, const QString& filter,
                                                    const QString& defaultExtension,
                                                    const QString& initialFolder);
// The chosen folder, without a trailing slash; titled with `title`.
[[nodiscard]] std::optional<QString> folderPicker(QWidget* owner, const QString& title,
                                                  const QString& initialFolder);
// The chosen 0x00BBGGRR colour, or -1 when cancelled.
[[nodiscard]] int colourChooser(QWidget* owner, int initial);

// Placement: centred, then clamped so the window stays on the area; never at negative
// coordinates of it.
[[nodiscard]] QPoint centredOn(const QSize& window, const QRect& area);
[[nodiscard]] QPoint centredOver(const QSize& window, const QRect& over, const QRect& desktop);
void centreOnScreen(QWidget* window);
void centreOver(QWidget* window, const QWidget* over);

// The busy cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A folder path ending with exactly one '/'; empty stays empty.
[[nodiscard]] QString withTrailingSlash(const QString& folder);

} // namespace shell
