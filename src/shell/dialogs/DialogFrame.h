#pragma once

#include "uikit/UIDialog.h"
#include "uikit/UIEdit.h"
#include "uikit/UIWindowButton.h"

#include <map>
#include <memory>
#include <vector>

namespace shell {

// Notification code a dialog receives when one of its edit fields loses the focus.
inline constexpr std::uint32_t kEditKillFocus = 0x200;
// Identifier of labels and other controls nobody addresses.
inline constexpr int kStaticId = 0xFFFF;

using RadioButton = ui::UIWindowRadio;

// The look and plumbing the program's modal dialogs share: a title band, the skin's body
// colour, section headings, and OK/Cancel in a footer. Controls are added by identifier and
// found again by it; the edit fields report losing the focus (kEditKillFocus), Return presses
// OK and Escape Cancel. A dialog can run modally or, for tests and the gallery, be opened
// without a loop and driven through its messages.
class DialogFrame : public ui::UIDialog {
public:
    DialogFrame(QString title, QString subtitle, QSize size);
    ~DialogFrame() override;

    // Modal: true when the dialog ended with OK.
    bool run(ui::UIWindow* owner, int resourceNumber);
    // Creates and initialises the dialog without running a loop; false when it cannot be made.
    bool open(ui::UIWindow* owner, int resourceNumber);
    // Whether the dialog ended with OK (its window is then gone).
    [[nodiscard]] bool accepted() const { return m_accepted; }

    [[nodiscard]] ui::UIWindow* control(int id) const;
    [[nodiscard]] ui::UIEdit* edit(int id) const;
    [[nodiscard]] ui::UIWindowButton* button(int id) const;
    // A click as the control would report it: checks a radio or flips a check box first.
    void click(int id);
    [[nodiscard]] bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    void enable(int id, bool on);
    // Text of an edit field or label.
    void setText(int id, const QString& text);
    [[nodiscard]] QString text(int id) const;

protected:
    // Builds the controls; called from onInitDialog before the derived initialisation.
    virtual void build() = 0;
    virtual void initialise() {}
    // A notification from a control; IDOK and IDCANCEL arrive here too.
    virtual void command(int id, std::uint32_t code, std::int32_t value) = 0;
    void accept();
    void cancel();

    template <typename T> T* add(std::unique_ptr<T> control, const QRect& where)
    {
        T* raw = control.get();
        place(std::move(control), where);
        return raw;
    }
    ui::UIEdit* addEdit(int id, int maximumLength, const QRect& where);
    ui::UIWindowButton* addButton(int id, const QString& text, const QRect& where);
    ui::UIWindowButton* addCheckBox(int id, const QString& text, const QRect& where);
    RadioButton* addRadio(int id, const QString& text, const QRect& where);
    ui::UIWindow* addLabel(int id, const QString& text, const QRect& where, bool bold = false,
                           bool wrap = false);
    // A bold heading with a rule after it, painted by the dialog.
    void addSection(const QString& title, int x, int y, int width);
    // OK, and Cancel unless left out, at the right of the footer; OK's text may differ.
    enum class FooterCancel { Shown, Left };
    void addFooterButtons(const QString& okText, FooterCancel cancel = FooterCancel::Shown);
    // Checks `id` and unchecks the rest of first..last.
    void checkRadio(int first, int last, int id);
    // The checked button of first..last, or 0.
    [[nodiscard]] int checkedRadio(int first, int last) const;

    [[nodiscard]] int headerHeight() const { return kHeaderHeight; }
    [[nodiscard]] int footerTop() const { return m_size.height() - kFooterHeight; }

    [[nodiscard]] QSize templateSize() const override { return m_size; }
    ui::UIResult onInitDialog(const ui::UIMessage& m) override;
    ui::UIResult onCommand(const ui::UIMessage& m) override;
    void paint(ui::UIPaintDC& dc) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    static constexpr int kHeaderHeight = 58;
    static constexpr int kFooterHeight = 52;
    static constexpr int kMargin = 18;

private:
    void place(std::unique_ptr<ui::UIWindow> control, const QRect& where);

    QString m_title;
    QString m_subtitle;
    QSize m_size;
    bool m_accepted = false;
    bool m_ended = false; // its windows going away report nothing more
    std::vector<std::unique_ptr<ui::UIWindow>> m_controls;
    std::map<int, ui::UIWindow*> m_byId;
    std::map<QObject*, int> m_editOfField;
    struct Section {
        QString title;
        QRect where;
    };
    std::vector<Section> m_sections;
};

} // namespace shell
