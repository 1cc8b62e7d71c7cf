/*
 * Implements the shared dialog frame: derived dialogs build controls that are created as children,
 * kept alive in m_controls and indexed by identifier in m_byId, and every lookup and helper
 * (control, edit, button, click, setText, checkRadio) goes through that map. Edit fields get an
 * event filter that turns focus loss into a kEditKillFocus command and Escape into Cancel, while
 * Return sends IDOK. run and open both reset the result flags first; opening sends WM_INITDIALOG,
 * which calls build before initialise. onCommand cancels on a plain IDCANCEL itself and passes
 * everything else, IDOK included, to the derived command.
 */
#include "DialogFrame.h"

#include "platform/StringTable.h"
#include "uikit/UIStatic.h"
#include "uikit/UITheme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace shell {

using namespace ui;

namespace {

FontSpec labelFont(bool bold)
{
    // The font size is passed negated, and the weight is 700 for bold and 400 otherwise.
    return FontSpec{theme().fontName(FontSize::Normal), -theme().fontSize(FontSize::Normal),
                    bold ? 700 : 400};
}

ColourRef colourOf(ThemeColour which)
{
    return theme().colourRef(which);
}

} // namespace

DialogFrame::DialogFrame(QString title, QString subtitle, QSize size)
    : m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_size(size)
{
    setWindowText(m_title);
}

// Event filters are removed before the controls are destroyed, so their edits going away send no
// focus-out commands to this dialog.
DialogFrame::~DialogFrame()
{
    // The controls are Qt children of this window; they go first, while it still exists.
    for (auto& [field, id] : m_editOfField)
        field->removeEventFilter(this);
    m_controls.clear();
}

bool DialogFrame::run(UIWindow* owner, int resourceNumber)
{
    m_accepted = false;
    m_ended = false;
    // True only when the loop returned IDOK and accept() also set m_accepted.
    return runModal(owner, resourceNumber) == IDOK && m_accepted;
}

bool DialogFrame::open(UIWindow* owner, int resourceNumber)
{
    // An already open dialog is not opened a second time.
    if (exists())
        return false;
    m_accepted = false;
    m_ended = false;
    if (!create(owner, windowText(), WS_POPUP))
        return false;
    setWindowFlag(Qt::Dialog);
    setGeometry(QRect(QPoint(0, 0), m_size));
    // Building and initialising happen inside this send; the result then reports whether the
    // window still exists afterwards.
    send(WM_INITDIALOG, std::uint32_t(resourceNumber));
    return exists();
}

UIResult DialogFrame::onInitDialog(const UIMessage&)
{
    build();
    initialise();
    return 1;
}

void DialogFrame::place(std::unique_ptr<UIWindow> control, const QRect& where)
{
    // A control that fails to create is dropped here (its unique_ptr goes out of scope) and is
    // never registered.
    if (!control->create(this, QString()))
        return;
    control->moveWindow(where.x(), where.y(), where.width(), where.height());
    // Labels all share kStaticId, so they are kept alive but not indexed; any other repeated id
    // replaces the earlier map entry.
    if (control->controlId() != kStaticId)
        m_byId[control->controlId()] = control.get();
    m_controls.push_back(std::move(control));
}

UIEdit* DialogFrame::addEdit(int id, int maximumLength, const QRect& where)
{
    UIEdit* field = add(std::make_unique<UIEdit>(id, 0, maximumLength), where);
    if (field && field->exists()) {
        QLineEdit& line = field->field().lineEdit();
        line.installEventFilter(this);
        // Keyed by the QLineEdit, since that is the object the event filter sees, mapped back to
        // the control's id.
        m_editOfField[&line] = id;
        // Return in any edit field goes through the same OK command path as the button.
        QObject::connect(&line, &QLineEdit::returnPressed, this,
                         [this] { send(WM_COMMAND, IDOK, 0); });
    }
    return field;
}

UIWindowButton* DialogFrame::addButton(int id, const QString& text, const QRect& where)
{
    return add(std::make_unique<UIWindowButton>(id, ButtonText{text}), where);
}

UIWindowButton* DialogFrame::addCheckBox(int id, const QString& text, const QRect& where)
{
    return add(std::make_unique<UIWindowCheckBox>(
                   id, ButtonText{text}, colourOf(ThemeColour::ButtonText),
                   colourOf(ThemeColour::ButtonTextDisable), labelFont(false)),
               where);
}

RadioButton* DialogFrame::addRadio(int id, const QString& text, const QRect& where)
{
    return add(std::make_unique<RadioButton>(id, text), where);
}

UIWindow* DialogFrame::addLabel(int id, const QString& text, const QRect& where, bool bold,
                                bool wrap)
{
    const unsigned format = wrap ? DT_LEFT | DT_TOP | DT_WORDBREAK
                                 : DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    return add(std::make_unique<UIStatic>(id, text, colourOf(ThemeColour::ButtonText),
                                          colourOf(ThemeColour::ButtonTextDisable), labelFont(bold),
                                          format),
               where);
}

void DialogFrame::addSection(const QString& title, int x, int y, int width)
{
    m_sections.push_back({title, QRect(x, y, width, 18)});
}

void DialogFrame::addFooterButtons(const QString& okText, FooterCancel cancel)
{
    const int width = 96;
    const int y = footerTop() + (kFooterHeight - metric::pushButtonHeight) / 2;
    // With a 500 px wide dialog: lastX = 500 - 18 - 96 = 386 for the rightmost button, and OK then
    // sits at 386 - 10 - 96 = 280.
    const int lastX = m_size.width() - kMargin - width;
    // With Cancel left out, OK takes the rightmost slot.
    if (cancel == FooterCancel::Left) {
        addButton(IDOK, okText, QRect(lastX, y, width, metric::pushButtonHeight));
        return;
    }
    addButton(IDOK, okText, QRect(lastX - 10 - width, y, width, metric::pushButtonHeight));
    addButton(IDCANCEL, StringTable::instance().text(1008),
              QRect(lastX, y, width, metric::pushButtonHeight));
}

UIWindow* DialogFrame::control(int id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

UIEdit* DialogFrame::edit(int id) const
{
    return dynamic_cast<UIEdit*>(control(id));
}

UIWindowButton* DialogFrame::button(int id) const
{
    return dynamic_cast<UIWindowButton*>(control(id));
}

void DialogFrame::click(int id)
{
    UIWindowButton* target = button(id);
    if (!target || !target->isWindowEnabled())
        return;
    std::int32_t value = 0;
    // A radio that is already checked sends nothing. Otherwise it is checked and reports 1,
    // without unchecking its group here. A toggle flips and reports its new state, and any other
    // button reports 0.
    if (dynamic_cast<RadioButton*>(target)) {
        if (target->checked())
            return;
        target->setChecked(true);
        value = 1;
    } else if (target->kind() == ButtonKind::Toggle) {
        target->setChecked(!target->checked());
        value = target->checked() ? 1 : 0;
    }
    send(WM_COMMAND, std::uint32_t(id), value);
}

bool DialogFrame::isChecked(int id) const
{
    const UIWindowButton* target = button(id);
    return target && target->checked();
}

void DialogFrame::setChecked(int id, bool checked)
{
    if (UIWindowButton* target = button(id))
        target->setChecked(checked);
}

void DialogFrame::enable(int id, bool on)
{
    if (UIWindow* target = control(id))
        on ? target->enableWindow() : target->disableWindow();
}

void DialogFrame::setText(int id, const QString& text)
{
    if (UIEdit* field = edit(id))
        field->setText(text);
    else if (auto* label = dynamic_cast<UIStatic*>(control(id)))
        label->setText(text);
}

QString DialogFrame::text(int id) const
{
    if (const UIEdit* field = edit(id))
        return field->text();
    if (const auto* label = dynamic_cast<const UIStatic*>(control(id)))
        return label->text();
    return {};
}

void DialogFrame::checkRadio(int first, int last, int id)
{
    // Each id in the range is visited; ids with no button are skipped by setChecked.
    for (int i = first; i <= last; ++i)
        setChecked(i, i == id);
}

int DialogFrame::checkedRadio(int first, int last) const
{
    for (int i = first; i <= last; ++i)
        if (isChecked(i))
            return i;
    // 0 when no button in the range is checked or none exists.
    return 0;
}

void DialogFrame::accept()
{
    m_accepted = true;
    // m_ended is set before endDialog so that edits losing the focus while the window closes are
    // no longer reported by eventFilter.
    m_ended = true;
    endDialog(IDOK);
}

void DialogFrame::cancel()
{
    m_accepted = false;
    m_ended = true;
    endDialog(IDCANCEL);
}

UIResult DialogFrame::onCommand(const UIMessage& m)
{
    // The id is the low word and the notification code the high word; click and Return send a bare
    // id, so their code is 0.
    const int id = loWord(m.wParam);
    const std::uint32_t code = hiWord(m.wParam);
    // Only a plain IDCANCEL is handled here. IDOK reaches the derived command, which decides
    // whether to call accept.
    if (id == IDCANCEL && code == 0)
        cancel();
    else
        command(id, code, m.lParam);
    return 0;
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_editOfField.find(watched);
    // Once the dialog has ended, filtered events pass straight through unreported.
    if (found != m_editOfField.end() && !m_ended) {
        if (event->type() == QEvent::FocusOut)
            send(WM_COMMAND, makeWParam(std::uint32_t(found->second), kEditKillFocus), 0);
        else if (event->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            send(WM_COMMAND, IDCANCEL, 0);
            // Returning true consumes Escape so the line edit does not also handle it.
            return true;
        }
    }
    return UIDialog::eventFilter(watched, event);
}

void DialogFrame::paint(UIPaintDC& dc)
{
    const UITheme& t = theme();
    const QRect r = clientRect();
    dc.fillRect(r, t.colour(ThemeColour::DrawParentBack));
    // Title band.
    const QRect band(0, 0, r.width(), kHeaderHeight);
    dc.fillRect(band, t.colour(ThemeColour::PanelSelectedBack));
    dc.fillRect(QRect(0, kHeaderHeight - 1, r.width(), 1), t.colour(ThemeColour::DrawParentLine));
    // A 4 px accent strip at the left of the title band, stopping above the band's bottom rule.
    dc.fillRect(QRect(0, 0, 4, kHeaderHeight - 1), t.colour(ThemeColour::EditFocusFrame));
    dc.drawText(FontSpec{t.fontName(FontSize::Large), -t.fontSize(FontSize::Large), 700}, m_title,
                QRect(kMargin, 9, r.width() - 2 * kMargin, 22),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                colourOf(ThemeColour::WindowTextTitleColor));
    dc.drawText(labelFont(false), m_subtitle, QRect(kMargin, 31, r.width() - 2 * kMargin, 18),
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                colourOf(ThemeColour::PanelText));
    // Footer.
    dc.fillRect(QRect(0, footerTop(), r.width(), kFooterHeight),
                t.colour(ThemeColour::IeStatusFill));
    dc.fillRect(QRect(0, footerTop(), r.width(), 1), t.colour(ThemeColour::DrawParentLine));
    // Sections: heading, then a rule to the right edge of the section.
    QPainter& p = *dc.painter();
    for (const Section& section : m_sections) {
        const QFont font = makeFont(labelFont(true));
        // Measured with the same bold font used to draw the heading, so the rule starts 8 px after
        // the text.
        const int textWidth = QFontMetrics(font).horizontalAdvance(section.title);
        dc.drawText(labelFont(true), section.title, section.where,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE, colourOf(ThemeColour::PanelTextSelected));
        // Example: a section at x 18 with width 200 and a title 60 px wide gives lineX 86; right()
        // is 217, so the rule is 131 px wide.
        const int lineX = section.where.left() + textWidth + 8;
        // When the heading fills its section, no rule is drawn.
        if (lineX < section.where.right())
            p.fillRect(QRect(lineX, section.where.center().y(), section.where.right() - lineX, 1),
                       t.colour(ThemeColour::ColorUp));
    }
}

} // namespace shell
