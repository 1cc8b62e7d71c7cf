// emblemist-cli: the document engine without a window, for scripts, batch work and tests.

#include "DocumentJson.h"

#include "document/ProjectFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  emblemist-cli info FILE --json          print the logo in FILE as JSON\n"
    "  emblemist-cli resave IN OUT [--template] load IN and save it as OUT\n";

int usageError(const char* problem)
{
    std::fprintf(stderr, "emblemist-cli: %s\n%s", problem, kUsage);
    return 2;
}

int failure(const QString& file, const QString& what)
{
    std::fprintf(stderr, "emblemist-cli: %s: %s\n", qPrintable(file), qPrintable(what));
    return 1;
}

// The temporary files a load makes belong to this run only.
struct TemporaryFiles {
    QStringList paths;
    ~TemporaryFiles()
    {
        for (const QString& path : paths)
            QFile::remove(path);
    }
};

int info(const QStringList& args)
{
    if (args.size() != 2 || args[1] != QLatin1String("--json"))
        return usageError("info takes a file and --json");
    Document document;
    TemporaryFiles temporary;
    const ProjectResult loaded = loadProject(document, args[0]);
    temporary.paths = loaded.temporaryFiles;
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    const QByteArray json =
        QJsonDocument(documentToJson(document, loaded.version)).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}

int resave(const QStringList& args)
{
    const bool asTemplate = args.size() == 3 && args[2] == QLatin1String("--template");
    if (args.size() != 2 && !asTemplate)
        return usageError("resave takes IN, OUT and optionally --template");
    Document document;
    TemporaryFiles temporary;
    const ProjectResult loaded = loadProject(document, args[0]);
    temporary.paths = loaded.temporaryFiles;
    if (!loaded)
        return failure(args[0], QStringLiteral("cannot load: ") + loaded.error);
    const ProjectResult saved =
        saveProject(document, args[1], asTemplate ? Embedding::Template : Embedding::Project);
    if (!saved)
        return failure(args[1], QStringLiteral("cannot save: ") + saved.error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usageError("no command given");
    const QString command = args.takeFirst();
    if (command == QLatin1String("info"))
        return info(args);
    if (command == QLatin1String("resave"))
        return resave(args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return usageError("unknown command");
}
