// Every granelctl command that takes a form reads it the same way: by number or short name; a form
// the catalogue does not know, or the short name of two forms, is refused (exit 2) naming it before
// anything is done. medstat export counts a run that exported nothing of the forms asked for as a
// failure.
#include "CommandRun.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/MedstatDemoFiles.h"
#include "support/TempDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using dbtest::ReportDatabaseFixture;
using granelctltest::CommandRun;
using granelctltest::granelctl;

// Each test gets a fresh demo database and an empty temporary folder; every command below sends
// its output into that folder, so expectNothingDone can check it.
struct CommandForms : ::testing::Test
{
    ReportDatabaseFixture fx{ReportDatabaseFixture::Content::Demo};
    testsupport::TempDir dir;
    // The year before the demo's current one, as text for the command lines.
    QString year = QString::number(ReportDatabaseFixture::demoCurrentYear() - 1);

    // The command line of each command that takes a form, with the form given as text.
    QList<QStringList> commandsNaming(const QString& form)
    {
        const QStringList db = {"--database", fx.path()};
        const QString out = dir.path();
        // medstat export gets "12," before the form, so a refusal must also come for the second
        // item of a list; every other command takes the form alone. load reads from the same,
        // still empty, folder.
        return {
            QStringList{"recalc"} + db + QStringList{"--year", year, "--consolidation", "21", "--form", form},
            QStringList{"medstat", "export"} + db +
                QStringList{"--folder", out, "--year", year, "--lpu", "9", "--forms", "12," + form},
            QStringList{"medstat", "recode"} + db +
                QStringList{"--folder", out, "--year", year, "--forms", form},
            QStringList{"unload"} + db +
                QStringList{"--lpu", "210100", "--year", year, "--form", form, "--to", out},
            QStringList{"load"} + db +
                QStringList{"--lpu", "210100", "--year", year, "--form", form, "--from", out},
            QStringList{"control"} + db +
                QStringList{"--lpu", "210100", "--year", year, "--kind", "0", "--form", form},
            QStringList{"document"} + db +
                QStringList{"--lpu", "210100", "--year", year, "--form", form, "--out", out},
            QStringList{"query"} + db +
                QStringList{"--year", year, "--form", form, "--table", "1000", "--rows", "1", "--cols", "3",
                            "--lpu", "210100", "--out", QDir(out).filePath("q.xlsx")},
            QStringList{"update-files", "make"} + db +
                QStringList{"--year", year, "--forms", form, "--out", out},
        };
    }

    // Nothing was written: no recalculated figures, no files.
    void expectNothingDone()
    {
        // Checks only the folder, which must hold no files or subfolders; the database is not
        // checked here.
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    }
};

TEST_F(CommandForms, AFormTheCatalogueDoesNotKnowIsRefusedNamingIt)
{
    // The fixture lets go of the database before granelctl, a separate process, opens the same
    // file.
    fx.detach();
    // Every command must refuse "999" with exit code 2 and name it in standard error.
    for (const QStringList& args : commandsNaming("999")) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CommandRun r = granelctl(args);
        EXPECT_EQ(r.code, 2) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("формы \"999\" нет в каталоге")) << r.err.toStdString();
        // Output containing "строк", the row count a run prints, would mean the command went
        // ahead.
        EXPECT_FALSE(r.out.contains("строк")) << r.out.toStdString();
    }
    expectNothingDone();
}

TEST_F(CommandForms, AShortNameOfTwoFormsIsRefusedNamingBoth)
{
    {
        db::Transaction tr(fx.database());
        // Adds form 930 to the catalogue with the same short name as form 30, committed before any
        // granelctl run reads it.
        db::Statement(tr, "insert into tables (id_tabl, yeary, forma, tabl, name, name_short) "
                          "values (993000, 2000, 930, 0, 'Другая форма', 'ф.30')")
            .execute();
        tr.commit();
    }
    fx.detach();
    for (const QStringList& args : commandsNaming("ф.30")) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CommandRun r = granelctl(args);
        EXPECT_EQ(r.code, 2) << r.out.toStdString() << r.err.toStdString();
        // The refusal lists both forms, each with its number and short name.
        EXPECT_TRUE(r.err.contains("\"ф.30\" — краткое имя нескольких форм: 30 (ф.30), 930 (ф.30)"))
            << r.err.toStdString();
    }
    expectNothingDone();
}

// The demo's catalogue calls form 130 "30": "30" still means form 30, and the command says so.
TEST_F(CommandForms, RecalcTakesANumberOrAShortName)
{
    fx.detach();
    // The number, the short name and its upper-case spelling all select form 30.
    for (const QString form : {"30", "ф.30", "Ф.30"}) {
        const CommandRun r = granelctl(
            {"recalc", "--database", fx.path(), "--year", year, "--consolidation", "21", "--form", form});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The output is one tab-separated line: the number, the short name and a row count of at
        // least 1 with no leading zero.
        EXPECT_TRUE(QRegularExpression("^30\\tф\\.30\\tстрок: [1-9]\\d*\\n$").match(r.out).hasMatch())
            << form.toStdString() << ": " << r.out.toStdString();
        // Only the bare "30" gets the note that form 130 is also called "30"; the short names
        // raise no note.
        EXPECT_EQ(r.err.contains("\"30\" понята как форма 30 (ф.30); это также краткое имя формы 130 (30)"),
                  form == "30")
            << r.err.toStdString();
    }
    // The number 130 selects form 130, whose short name "30" comes second on its output line.
    const CommandRun other = granelctl(
        {"recalc", "--database", fx.path(), "--year", year, "--consolidation", "21", "--form", "130"});
    EXPECT_EQ(other.code, 0) << other.err.toStdString();
    EXPECT_TRUE(other.out.startsWith("130\t30\t")) << other.out.toStdString();
}

TEST_F(CommandForms, MedstatExportTakesTheFormsAsTheHelpShowsThemAndFailsWhenNothingIsExported)
{
    fx.detach();
    // Writes the demo Medstat files for the year into a folder under the temporary one; recode
    // must succeed on them before export.
    const QString folder = QDir(dir.path()).filePath(form47::MedstatDemoFiles::folderName());
    form47::MedstatDemoFiles::writeFolder(folder, year.toInt());
    const QStringList db = {"--database", fx.path(), "--folder", folder, "--year", year};
    CommandRun r = granelctl(QStringList{"medstat", "recode"} + db);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    // Exports consolidation 9 over the demo territory; each run adds its own --forms.
    const QStringList exportRegion =
        QStringList{"medstat", "export"} + db +
        QStringList{"--lpu", "9", "--territory", form47::MedstatDemoFiles::territory()};
    QList<int> written;
    // The form by number, by short name, and named both ways in one list.
    for (const QString forms : {"30", "ф.30", "30,ф.30"}) {
        r = granelctl(exportRegion + QStringList{"--forms", forms});
        EXPECT_EQ(r.code, 0) << forms.toStdString() << ": " << r.err.toStdString();
        // The first line of output reports how many rows were written.
        const QRegularExpressionMatch m = QRegularExpression("^записано строк: (\\d+)\\n").match(r.out);
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        written << m.captured(1).toInt();
    }
    EXPECT_GT(written[0], 0);
    EXPECT_EQ(written[1], written[0]);
    // "30,ф.30" names form 30 twice and writes the same count as naming it once.
    EXPECT_EQ(written[2], written[0]) << "a form named twice is exported once";

    // A form the Medstat folder has no rows for: nothing exported, which is a failure.
    r = granelctl(exportRegion + QStringList{"--forms", "ф.12-Д-1 ГОДовая"});
    // The argument is not refused (that would be exit 2): the run ends with 1 because nothing was
    // exported, and the error repeats the form as typed.
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("по запрошенным формам ничего не выгружено (ф.12-Д-1 ГОДовая)"))
        << r.err.toStdString();
}

} // namespace
