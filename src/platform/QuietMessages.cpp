/*
 * Replaces Qt's message output with one that prints critical and fatal messages to standard error,
 * and every message when EMBLEMIST_DEBUG is not empty.
 */
#include "QuietMessages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace platform {

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg ||
        !qEnvironmentVariableIsEmpty("EMBLEMIST_DEBUG"))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void installQuietMessageHandler()
{
    qInstallMessageHandler(quietMessages);
}

} // namespace platform
