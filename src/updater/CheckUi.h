#pragma once

#include <QString>
#include <QUrl>

// What the worker asks of the check window. Every call comes from the worker thread; the ones
// that ask or tell the user block until the user answers. Once the window is gone they return
// at once: questions answer No.
namespace updater {

class CheckUi {
public:
    virtual ~CheckUi() = default;

    virtual void log(const QString& text) = 0;
    // The shared progress changed; the bar is redrawn from it.
    virtual void progressChanged() = 0;
    [[nodiscard]] virtual bool askYesNo(const QString& text) = 0;
    virtual void inform(const QString& text) = 0;
    virtual void hideWindow() = 0;
    virtual void showWindow() = 0;
    virtual void openAddress(const QUrl& address) = 0;
    // The worker's last word: the window's cancel command, which closes it now that the status
    // is no longer running.
    virtual void finished() = 0;
};

} // namespace updater
