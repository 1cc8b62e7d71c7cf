// libFuzzer target for the project file reader. The same entry point is replayed over the
// corpus by the ordinary tests, so every file here keeps being checked without a fuzzer.

#include "document/ProjectFile.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// The reader writes embedded files into the user's Temp folder and looks up library files in
// the program folder: keep both inside a scratch folder unless the caller chose them.
void prepareFolders()
{
    if (qEnvironmentVariableIsEmpty("EMBLEMIST_HOME")) {
        const QString root = QDir::tempPath() + QStringLiteral("/emblemist-fuzz");
        qputenv("EMBLEMIST_HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("EMBLEMIST_PROGRAM_FOLDER", QFile::encodeName(root + QStringLiteral("/program")));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (prepareFolders(), true);
    (void)prepared;
    Document document;
    const ProjectResult result = loadProjectBytes(
        document, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& path : result.temporaryFiles)
        QFile::remove(path);
    return 0;
}
