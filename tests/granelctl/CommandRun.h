// Runs granelctl as a process: exit code, standard output and standard error.
#pragma once

#include <QProcess>
#include <QStringList>

namespace granelctltest {

struct CommandRun
{
    int code = -1;
    QString out, err;
};

inline CommandRun granelctl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(GRANELCTL_PATH), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace granelctltest
