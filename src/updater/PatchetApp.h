#pragma once

#include <QString>
#include <QStringList>

// The updater program: no argument does nothing, "setup" shows the schedule dialog first, any
// other argument checks for updates at once.
namespace updater {

class Prompter;

// Runs the program on an existing application object; answers the exit code.
int runPatchet(const QStringList& arguments, Prompter& prompter);

} // namespace updater
