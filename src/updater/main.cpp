// patchet: checks the update server, and keeps the update schedule.

#include "PatchetApp.h"
#include "Prompter.h"

#include <uikit/UITheme.h>

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    ui::theme().load(1);
    updater::DesktopPrompter prompter;
    const int code = updater::runPatchet(arguments, prompter);
    ui::theme().release();
    return code;
}
