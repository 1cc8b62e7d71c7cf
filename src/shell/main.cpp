// The designer's entry point. --help and --version answer without a display; without one the
// designer cannot open a window and says so, naming the headless tool instead.

#include "ProgramInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {
int runDesigner(int argc, char** argv);
}

namespace {

constexpr const char* kUsage = "Usage: emblemist [FILE]\n"
                               "Opens the logo designer, with the project or template FILE if "
                               "given.\n"
                               "  --grab FILE  write a picture of the window to FILE and end\n"
                               "  --no-splash  start without the start-up picture (also the "
                               "setting ShowSplash=0)\n"
                               "  --help       this text\n"
                               "  --version    the program's version\n"
                               "For scripts and batch work without a display, see emblemist-cli "
                               "--help.\n";

// Any non-empty QT_QPA_PLATFORM counts, whatever platform it names, since Qt then takes its
// platform from it; otherwise an X11 or Wayland display variable must be non-empty.
bool hasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The whole argument list is scanned before the display check, so --help or --version anywhere
    // answers even without a display; the first one found wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", shell::kApplicationTitle, qPrintable(shell::programVersion()));
            return 0;
        }
    }
    // Exit status 1 tells scripts the designer could not start; otherwise all arguments go on to
    // runDesigner unchanged.
    if (!hasDisplay()) {
        std::fputs("emblemist: no display to open a window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); use emblemist-cli for work without one.\n",
                   stderr);
        return 1;
    }
    return shell::runDesigner(argc, argv);
}
