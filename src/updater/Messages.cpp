/*
 * Looks texts up by number in a table that is built once, on the first call, from the compiled-in
 * resource.
 */
#include "Messages.h"

#include <platform/StringTable.h>

#include <QFile>

namespace updater {

QString message(int number)
{
    static const StringTable table = [] {
        QFile file(QStringLiteral(":/patchet/patchet.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The updater's message resource is missing from this build");
        return StringTable::fromText(QString::fromUtf8(file.readAll()));
    }();
    return table.text(number);
}

} // namespace updater
