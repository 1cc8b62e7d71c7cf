// libFuzzer target for the initialization-file reader (settings, themes, schedules), replayed
// over its corpus by the tests.

#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::IniFile file = platform::IniFile::fromText(
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)file.value(QStringLiteral("Settings"), QStringLiteral("wndX1"));
    file.setValue(QStringLiteral("Settings"), QStringLiteral("PaletteID"), QStringLiteral("3"));
    file.removeKey(QStringLiteral("settings"), QStringLiteral("wndx1"));
    (void)platform::parseDecimal(file.toText());
    return 0;
}
