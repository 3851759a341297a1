// Runs granelctl as a process: exit code, standard output and standard error.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace granelctltest {

struct CommandRun
{
    int code = -1;
    QString out, err;
};

// env: variables set for the run on top of this process's environment (LANG=C, say).
inline CommandRun granelctl(const QStringList& args, const QStringList& env = {})
{
    QProcess p;
    if (!env.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const QString& v : env)
            e.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        p.setProcessEnvironment(e);
    }
    p.start(QStringLiteral(GRANELCTL_PATH), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace granelctltest
