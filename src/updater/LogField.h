#pragma once

#include <uikit/UIWindow.h>

class QPlainTextEdit;

namespace updater {

// The check window's read-only, multi-line log.
class LogField : public ui::UIWindow {
public:
    explicit LogField(int controlId);

    // Line breaks come as "\r\n", as the messages are written.
    void append(const QString& text);
    [[nodiscard]] QString text() const;

protected:
    bool prepareClass(ui::UIWindowClass& windowClass) override;
    ui::UIResult onSize(const ui::UIMessage& m) override;

private:
    QPlainTextEdit* m_edit; // owned as a Qt child
};

} // namespace updater
