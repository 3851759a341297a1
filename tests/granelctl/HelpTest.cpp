// Every granelctl command answers --help with its usage and exit code 0, in Russian, whatever else
// is on its command line.
#include "CommandRun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using granelctltest::CommandRun;
using granelctltest::granelctl;

TEST(GranelctlHelp, EveryCommandAnswersHelpWithItsUsage)
{
    const QStringList commands = {"init-db", "eval",    "check-rule",      "unload",     "load",
                                  "control", "query",   "demo-files",      "user-files", "recalc",
                                  "form47",  "medstat", "form47-workbook", "document",   "update-files",
                                  "status",
                                  "history"};
    const QRegularExpression cyrillic("[А-Яа-яЁё]");
    for (const QString& command : commands) {
        // Alone, after a subcommand, and after options that would otherwise be refused.
        for (const QStringList& rest :
             {QStringList{"--help"}, QStringList{"--year", "x", "--help"}, QStringList{"export", "--help"}}) {
            const QStringList args = QStringList{command} + rest;
            SCOPED_TRACE(args.join(' ').toStdString());
            const CommandRun r = granelctl(args);
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(QRegularExpression("^Использование: granelctl " +
                                                          QRegularExpression::escape(command) + "[ \n]")))
                << r.out.toStdString();
            // The description under the usage line is Russian.
            EXPECT_TRUE(r.out.section('\n', 1).contains(cyrillic)) << r.out.toStdString();
        }
    }
    const CommandRun all = granelctl({"--help"});
    EXPECT_EQ(all.code, 0);
    EXPECT_TRUE(all.out.startsWith("Использование: granelctl КОМАНДА")) << all.out.toStdString();
    for (const QString& command : commands)
        EXPECT_TRUE(
            all.out.contains(QRegularExpression("\n  " + QRegularExpression::escape(command) + "[ \n]")))
            << command.toStdString();
}

// What a person reads of a refused command line is Russian too (the usage's option syntax aside).
TEST(GranelctlHelp, RefusalsAreInRussian)
{
    const QList<QStringList> cases = {
        {"document", "--year", "x"},
        {"document", "--database", "a.fdb", "--year", "2024", "--lpu", "1"},
        {"control", "--database", "a.fdb"},
        {"recalc", "--what"},
        {"query", "--year", "x"},
        {"no-such-command"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CommandRun r = granelctl(args);
        EXPECT_EQ(r.code, 2) << r.out.toStdString();
        // The platform's own notes (a display-less Qt's) aside.
        QString text = r.err;
        text.remove(QRegularExpression("^QStandardPaths:[^\n]*\n", QRegularExpression::MultilineOption));
        const QString first = text.section('\n', 0, 0);
        EXPECT_TRUE(first.contains(QRegularExpression("[А-Яа-яЁё]"))) << r.err.toStdString();
        EXPECT_FALSE(first.contains(QRegularExpression("\\b(needs|needed|unknown|unexpected|usage)\\b")))
            << r.err.toStdString();
    }
}

} // namespace
