/*
 * Wraps a read-only plain-text editor that fills the control's client area and is resized with it;
 * text is only appended at the end.
 */
#include "LogField.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace updater {

LogField::LogField(int controlId) : UIWindow(controlId), m_edit(new QPlainTextEdit(this))
{
    m_edit->setReadOnly(true);
}

bool LogField::prepareClass(ui::UIWindowClass& windowClass)
{
    windowClass.name = QStringLiteral("edit");
    return true;
}

ui::UIResult LogField::onSize(const ui::UIMessage&)
{
    m_edit->setGeometry(clientRect());
    return 0;
}

void LogField::append(const QString& text)
{
    QString plain = text;
    // The editor keeps its own line breaks, so "\r\n" becomes "\n" to avoid doubled breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_edit->moveCursor(QTextCursor::End);
    m_edit->insertPlainText(plain);
    // Scrolls to the bottom so that the newest line stays in view.
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
}

QString LogField::text() const
{
    return m_edit->toPlainText();
}

} // namespace updater
