// Writes the index of a font folder that lets programs start without parsing every font file.

#include "render/PrivateFonts.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: font-index FONT-FOLDER\n", stderr);
        return 2;
    }
    if (!PrivateFonts::writeIndex(args[0])) {
        std::fprintf(stderr, "font-index: cannot write the index of %s\n", qPrintable(args[0]));
        return 1;
    }
    return 0;
}
