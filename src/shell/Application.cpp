#include "ProgramInfo.h"

#include "uikit/UITheme.h"

#include <QApplication>

namespace shell {

int runDesigner(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::theme().load(1);
    ui::theme().release();
    return 0;
}

} // namespace shell
