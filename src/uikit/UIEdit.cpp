/*
 * UIEdit draws a 2-pixel frame around a child UIEditField, and that field hosts a frameless
 * QLineEdit that fills it. onCreate creates the field, gives it the font and the length limit, and
 * filters its events. It also forwards each text change as kEditUpdate followed by kEditChange.
 * onSize keeps the field inset inside the frame. Focus changes on the line edit repaint the frame,
 * and enable changes reapply the palette colours.
 */
#include "UIEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace ui {

// The line edit is a Qt child of the field, so it goes with it; it has no frame of its own because
// UIEdit::paint draws one.
UIEditField::UIEditField() : UIWindow(UIEdit::kFieldId), m_line(new QLineEdit(this))
{
    m_line->setFrame(false);
}

bool UIEditField::prepareClass(UIWindowClass& windowClass)
{
    windowClass.name = QStringLiteral("edit");
    return true;
}

UIResult UIEditField::onSize(const UIMessage&)
{
    // The line edit always covers the field's whole client area, so the size UIEdit::onSize gives
    // the field decides its size.
    m_line->setGeometry(clientRect());
    return 0;
}

UIEdit::UIEdit(int controlId, std::uint32_t editStyle, int maximumLength, ColourRef background,
               ColourRef text, FontSpec font)
    : UIControl(controlId, "UIEdit"), m_field(std::make_unique<UIEditField>()),
      m_editStyle(editStyle | WS_CHILD | WS_VISIBLE), m_maximumLength(maximumLength),
      m_background(background), m_textColour(text)
{
    // An empty face takes the theme's Normal font name; the other FontSpec values are kept.
    if (font.face.isEmpty())
        font.face = theme().fontName(FontSize::Normal);
    m_font = makeFont(font);
}

UIEdit::~UIEdit() = default;

UIResult UIEdit::onCreate(const UIMessage&)
{
    // If the field cannot be created, onCreate answers -1 and nothing below runs.
    if (!m_field->create(this, QString(), m_editStyle))
        return -1;
    QLineEdit& line = m_field->lineEdit();
    line.setFont(m_font);
    // A limit of 0 or less still allows one character, for example maximumLength 0 becomes 1.
    line.setMaxLength(std::max(1, m_maximumLength));
    // The filter lets eventFilter see the line edit's focus changes, which the frame drawing
    // depends on.
    line.installEventFilter(this);
    // Both codes carry the field's handle, as the edit's own notifications did.
    QObject::connect(&line, &QLineEdit::textChanged, this, [this] {
        const auto field = std::int32_t(m_field->handle());
        notify(kEditUpdate, field);
        notify(kEditChange, field);
    });
    applyColours();
    return 0;
}

UIResult UIEdit::onSize(const UIMessage&)
{
    // The 2-pixel inset leaves the frame band free: a 100x24 client puts the field at (2,2),
    // 96x20; a client under 4 pixels gives size 0.
    const QRect inner = clientRect().adjusted(2, 2, -2, -2);
    m_field->moveWindow(inner.x(), inner.y(), std::max(0, inner.width()),
                        std::max(0, inner.height()));
    return 0;
}

QString UIEdit::text() const
{
    // Before the field is created there is no line edit text, so the answer is empty.
    return m_field->exists() ? m_field->lineEdit().text() : QString();
}

void UIEdit::setText(const QString& text)
{
    m_field->lineEdit().setText(text);
}

void UIEdit::appendText(const QString& text)
{
    QLineEdit& line = m_field->lineEdit();
    line.setText(line.text() + text);
    // setText has already sent textChanged, so an append notifies like typing; the cursor then
    // goes to the end with nothing selected.
    line.end(false);
}

bool UIEdit::fieldHasFocus() const
{
    return m_field->exists() && m_field->lineEdit().hasFocus();
}

void UIEdit::applyColours()
{
    const UITheme& t = theme();
    const bool enabled = isEnabled();
    // Disabled colours win over the caller's; a colour of kNoColour takes the theme's enabled
    // colour.
    const QColor back = !enabled                    ? t.colour(ThemeColour::EdBkColorDisable)
                        : m_background == kNoColour ? t.colour(ThemeColour::EdBkColor)
                                                    : toQColor(m_background);
    const QColor text = !enabled                    ? t.colour(ThemeColour::EdTxColorDisable)
                        : m_textColour == kNoColour ? t.colour(ThemeColour::EdTxColor)
                                                    : toQColor(m_textColour);
    QPalette palette = m_field->lineEdit().palette();
    // The same colours go into all three groups, so the field keeps its look when the window loses
    // activation or is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Text, text);
    }
    m_field->lineEdit().setPalette(palette);
    // Without auto-fill the Base colour would not paint the widget's background.
    m_field->lineEdit().setAutoFillBackground(true);
}

void UIEdit::paint(UIPaintDC& dc)
{
    const UITheme& t = theme();
    const QRect r = clientRect();
    // This is the same background choice as applyColours, so the band around the field matches it.
    dc.fillRect(r, isEnabled() ? (m_background == kNoColour ? t.colour(ThemeColour::EdBkColor)
                                                            : toQColor(m_background))
                               : t.colour(ThemeColour::EdBkColorDisable));
    QPainter& p = *dc.painter();
    // The focus frame is a 2-pixel pen on a rectangle inset by 1, so the stroke stays inside the
    // client area; otherwise a 1-pixel frame is drawn.
    if (fieldHasFocus()) {
        p.setPen(QPen(t.colour(ThemeColour::EditFocusFrame), 2));
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    } else {
        p.setPen(t.colour(ThemeColour::FormFrame));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

bool UIEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Focus moving into or out of the line edit repaints this control, so paint switches frames.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        refresh();
    return UIControl::eventFilter(watched, event);
}

void UIEdit::changeEvent(QEvent* event)
{
    // applyColours reaches into the line edit, so it only runs once the field exists.
    if (event->type() == QEvent::EnabledChange && m_field->exists())
        applyColours();
    UIControl::changeEvent(event);
}

} // namespace ui
