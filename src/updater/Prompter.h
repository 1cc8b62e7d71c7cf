#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// What the updater's windows ask of the user and the desktop, on the window thread: message
// boxes captioned with the updater's name, and the browser.
namespace updater {

class Prompter {
public:
    virtual ~Prompter() = default;
    [[nodiscard]] virtual bool askYesNo(QWidget* owner, const QString& text) = 0;
    virtual void inform(QWidget* owner, const QString& text) = 0;
    virtual void openAddress(const QUrl& address) = 0;
};

class DesktopPrompter : public Prompter {
public:
    bool askYesNo(QWidget* owner, const QString& text) override;
    void inform(QWidget* owner, const QString& text) override;
    void openAddress(const QUrl& address) override;
};

} // namespace updater
