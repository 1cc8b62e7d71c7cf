/*
 * Implements the prompter with Qt: blocking message boxes captioned with the updater's caption
 * message, and the desktop's handler for addresses.
 */
#include "Prompter.h"

#include "Messages.h"

#include <QDesktopServices>
#include <QMessageBox>

namespace updater {

bool DesktopPrompter::askYesNo(QWidget* owner, const QString& text)
{
    // Any answer but Yes counts as no, including closing the box.
    return QMessageBox::question(owner, message(kCaption), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DesktopPrompter::inform(QWidget* owner, const QString& text)
{
    QMessageBox::information(owner, message(kCaption), text);
}

void DesktopPrompter::openAddress(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

} // namespace updater
