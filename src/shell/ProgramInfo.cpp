/*
 * Returns the version text as a QString, taken from the EMBLEMIST_VERSION build definition.
 */
#include "ProgramInfo.h"

namespace shell {

QString programVersion()
{
    return QStringLiteral(EMBLEMIST_VERSION);
}

} // namespace shell
