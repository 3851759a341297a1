// One subcommand of granelctl: its name, a one-line summary and the function that runs it.
// Each subcommand lives in its own file and registers itself in Commands.cpp.
#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace granelctl {

// Exit codes shared by the subcommands.
enum ExitCode { Ok = 0, Failure = 1, UsageOrRefused = 2, RuleFailures = 3 };

struct Command
{
    QString name;
    QString usage; // e.g. "init-db PATH [--demo | --synthetic N]"
    QString summary;
    std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)> run;
};

// Every subcommand, in the order the help lists them.
const QList<Command>& commands();

// The subcommands (one file each).
int runInitDb(const QStringList& args, QTextStream& out, QTextStream& err);
int runEval(const QStringList& args, QTextStream& out, QTextStream& err);
int runCheckRule(const QStringList& args, QTextStream& out, QTextStream& err);
int runUnload(const QStringList& args, QTextStream& out, QTextStream& err);
int runLoad(const QStringList& args, QTextStream& out, QTextStream& err);
int runControl(const QStringList& args, QTextStream& out, QTextStream& err);
int runDocument(const QStringList& args, QTextStream& out, QTextStream& err);
int runQuery(const QStringList& args, QTextStream& out, QTextStream& err);
int runDemoFiles(const QStringList& args, QTextStream& out, QTextStream& err);
int runUserFiles(const QStringList& args, QTextStream& out, QTextStream& err);
int runInitBirthDeath(const QStringList& args, QTextStream& out, QTextStream& err);
int runRecalc(const QStringList& args, QTextStream& out, QTextStream& err);

int runForm47(const QStringList& args, QTextStream& out, QTextStream& err);
int runMedstat(const QStringList& args, QTextStream& out, QTextStream& err);
int runForm47Workbook(const QStringList& args, QTextStream& out, QTextStream& err);
int runUpdateFiles(const QStringList& args, QTextStream& out, QTextStream& err);
int runStatus(const QStringList& args, QTextStream& out, QTextStream& err);
int runHistory(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace granelctl
