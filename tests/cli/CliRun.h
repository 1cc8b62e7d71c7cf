#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <functional>

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs emblemist-cli to its end; -1 as the exit code when it crashed or hung.
inline CliRun runCli(const QStringList& arguments, const std::function<void()>& inChild = {})
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(EMBLEMIST_CLI), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}
