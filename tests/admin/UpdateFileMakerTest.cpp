// Update files written from one database and applied to another: the per-year update of two forms
// and the complete copy, compared row by row; and the messages of an incomplete request.
#include "admin/UpdateFileMaker.h"
#include "admin/AnnualUpdateKinds.h"
#include "common/TextCodec.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace {

// Runs sql in its own read transaction with the named parameters bound. Each row becomes its
// trimmed field texts joined with '|', so results from two databases compare as plain string
// lists.
QStringList rows(db::Database& database, const QString& sql,
                 const QList<QPair<QString, db::Value>>& parameters = {})
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, sql);
    for (const auto& [name, value] : parameters)
        st.set(name, value);
    st.execute();
    QStringList out;
    while (st.next()) {
        QStringList fields;
        for (int i = 0; i < st.fieldCount(); ++i)
            fields << st.value(i).toString().trimmed();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// Blank texts travel as NULL, so texts are compared with NULL and '' alike.
const QString rowsSql = QStringLiteral("select s.id_tabl, s.nstr, s.rang, coalesce(s.stroka, ''), "
                                       "coalesce(s.stroka1, ''), coalesce(s.str_color, ''), "
                                       "coalesce(s.format, '') from stroki s where s.id_tabl in (select "
                                       "t.id_tabl from tables t where t.forma in (30, 12) "
                                       "and t.yeary = :y) order by 1, 2");
// Columns of the two forms' tables for year :y, keyed by id_tabl and ncol. Blank and NULL texts
// are made alike, as for rows.
const QString columnsSql = QStringLiteral("select g.id_tabl, g.ncol, coalesce(g.grafa, ''), "
                                          "coalesce(g.format_col, ''), coalesce(g.format, '') from grafs g "
                                          "where g.id_tabl in (select t.id_tabl from tables t where t.forma "
                                          "in (30, 12) and t.yeary = :y) order by 1, 2");
// Rules of year :y whose left side starts with form 30 or 12 and whose KOD lies in [1000000000,
// 2000000000). For example, KOD 1030030001 with left side '30,1000,1,1' is included.
const QString rulesSql = QStringLiteral(
    "select yeary, kod, leftusl, usl, rightusl, coalesce(text, ''), tip from uslov where yeary = :y "
    "and (leftusl starting with '30,' or leftusl starting with '12,') and kod < 2000000000 and kod >= "
    "1000000000 "
    "order by yeary, kod");

class UpdateFileMakerTest : public ::testing::Test
{
protected:
    // Queues one Ok per expected file and applies the folder in a new transaction on into. It
    // requires exactly `files` results, all Applied; on failure it prints the file name and its
    // error.
    void apply(db::Database& into, const QString& folder, int files)
    {
        db::Transaction main(into);
        for (int i = 0; i < files; ++i)
            prompter.answer(ui::Answer::Ok);
        admin::UpdateFileApplier applier(into, main, prompter, progress, admin::annualUpdateKinds());
        const auto results = applier.applyFolder(folder, admin::annualFolderMessages());
        ASSERT_EQ(results.size(), files);
        for (const auto& r : results)
            EXPECT_EQ(r.outcome, admin::UpdateFileResult::Outcome::Applied)
                << r.fileName.toStdString() << ": " << r.error.toStdString();
    }

    // Latest year, no later than the one before the demo's current year, in which the source has a
    // form 30 entry with tabl 0. The per-year test uses this year so that a layout exists to
    // export.
    int layoutYear()
    {
        db::Transaction tr(source.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select max(yeary) from tables where forma = 30 and tabl = 0 and yeary <= :y");
        st.set("y", dbtest::ReportDatabaseFixture::demoCurrentYear() - 1);
        return st.scalar().toInt();
    }

    // The source holds demo data and the target only the schema, so any row found in the target
    // came from the written files.
    dbtest::ReportDatabaseFixture source{dbtest::ReportDatabaseFixture::Content::Demo};
    dbtest::ReportDatabaseFixture target{dbtest::ReportDatabaseFixture::Content::Schema};
    testsupport::TempDir dir;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
};

TEST_F(UpdateFileMakerTest, PerYearUpdateOfTwoFormsAppliedToAnEmptyCatalogueGivesTheSameRows)
{
    const int year = layoutYear();
    ASSERT_GT(year, 0);
    admin::UpdateRequest request;
    request.year = year;
    // No trailing comma here. The formList check at the end shows that trailing commas and blanks
    // are dropped anyway.
    request.forms = "30,12"; // no trailing comma
    request.rows = request.columns = request.tables = true;
    const QString out = dir.filePath("Out");
    admin::UpdateFileMaker maker(source.database(), prompter, progress);
    ASSERT_TRUE(maker.make(request, out)) << prompter.messages().join("\n").toStdString();
    // Four files are written: rules first, tables last.
    EXPECT_EQ(maker.writtenFiles(), (QStringList{"uslov.dbf", "stroki.dbf", "grafs.dbf", "tables.dbf"}));
    // The message names the folder written to.
    EXPECT_EQ(prompter.messages().value(0),
              "Файл \"uslov.dbf\" сохранён в папке \"" + QDir::toNativeSeparators(out) + "\"");

    prompter.clear();
    // Four Ok answers, one per written file; all four must apply.
    apply(target.database(), out, 4);

    const QList<QPair<QString, db::Value>> y{{"y", year}};
    const QString tablesSql =
        "select id_tabl, yeary, forma, tabl, name, coalesce(name_short, '') from tables where "
        "yeary = :y order by id_tabl";
    EXPECT_EQ(rows(target.database(), tablesSql, y), rows(source.database(), tablesSql, y));
    const QStringList sourceRows = rows(source.database(), rowsSql, y);
    EXPECT_FALSE(sourceRows.isEmpty());
    EXPECT_EQ(rows(target.database(), rowsSql, y), sourceRows);
    EXPECT_EQ(rows(target.database(), columnsSql, y), rows(source.database(), columnsSql, y));
    const QStringList sourceRules = rows(source.database(), rulesSql, y);
    EXPECT_FALSE(sourceRules.isEmpty());
    EXPECT_EQ(rows(target.database(), rulesSql, y), sourceRules);
}

TEST_F(UpdateFileMakerTest, CompleteCopyReadsBackAndAppliesWithRanksAndLastYears)
{
    const QString folder = dir.filePath("Выгрузка");
    admin::UpdateFileMaker maker(source.database(), prompter, progress);
    ASSERT_TRUE(maker.dumpAll(folder));
    EXPECT_EQ(prompter.messages(), QStringList{"Условия, строки, графы и таблицы выгружены в каталог: " +
                                               QDir::toNativeSeparators(folder)});

    // The files read with the dBase reader: field lists and record counts.
    const dbase::DbfTable columns(QDir(folder).filePath("grafs.dbf"));
    QStringList names;
    for (const auto& f : columns.fields())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"ID_TABL", "NCOL", "RANG", "GRAFA", "FORMAT_COL", "FORMAT"}));
    // The record count equals the source's whole grafs row count: the complete copy is not limited
    // to one year.
    EXPECT_EQ(columns.recordCount(),
              rows(source.database(), "select count(*) from grafs").value(0).toLongLong());
    const dbase::DbfTable tables(QDir(folder).filePath("tables.dbf"));
    EXPECT_TRUE(tables.hasField("MAX_Y"));
    EXPECT_EQ(tables.languageDriver(), 0x26);

    prompter.clear();
    // The copy must carry rang and max_yeary, which the per-year comparison does not check.
    apply(target.database(), folder, 4);
    const QString gr = "select id_tabl, ncol, rang from grafs order by 1, 2";
    EXPECT_EQ(rows(target.database(), gr), rows(source.database(), gr));
    const QString tb = "select id_tabl, yeary, forma, tabl, name, max_yeary from tables order by 1";
    EXPECT_EQ(rows(target.database(), tb), rows(source.database(), tb));
}

TEST_F(UpdateFileMakerTest, InstitutionsAndDemographyGoRoundWithEveryColumnAndChangedNamesListed)
{
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 2;
    const QString lpuSql =
        "select id_lpu, name_lpu, coalesce(name_lpu_short, ''), coalesce(swod, ''), "
        "coalesce(form, ''), coalesce(open_close, ''), coalesce(punkt, ''), "
        "coalesce(index_punkt, 0), coalesce(fio_glavvr, ''), coalesce(telefon_glavvr, ''), "
        "coalesce(fio_stat, ''), coalesce(telefon_stat, ''), coalesce(e_mail, ''), "
        "coalesce(oms, 0) from lpu order by id_lpu";
    const QString demographySql = "select * from demograf where yeary = :y order by id_lpu";
    const QList<QPair<QString, db::Value>> y{{"y", year}};
    {
        db::Transaction tr(source.database());
        // Sets index_punkt and e_mail on one institution, so both columns carry non-blank values
        // through the round trip.
        db::Statement(tr, "update lpu set index_punkt = 640000 + id_lpu, e_mail = 'x@y' where id_lpu = 4801")
            .execute();
        tr.commit();
    }
    // The year must have demograf rows with do_goda above zero, so that column's values are
    // carried too.
    ASSERT_FALSE(rows(source.database(), "select do_goda from demograf where yeary = :y and do_goda > 0", y)
                     .isEmpty());

    admin::UpdateRequest request;
    request.year = year;
    // With inForm off and institutions and demography set, only lpu.dbf and demograf.dbf are
    // written.
    request.inForm = false;
    request.institutions = request.demography = true;
    const QString out = dir.filePath("Out");
    admin::UpdateFileMaker maker(source.database(), prompter, progress);
    maker.setFolderDescription("папке \"Out\" рабочей директории"); // as the window writes
    ASSERT_TRUE(maker.make(request, out)) << prompter.messages().join("\n").toStdString();
    EXPECT_EQ(maker.writtenFiles(), (QStringList{"lpu.dbf", "demograf.dbf"}));

    // Code page 866 has no « »: the names are written with " and listed in the file's message.
    const QString typed = "ГБУЗ «Тальская областная клиническая больница»";
    const QString written = "ГБУЗ \"Тальская областная клиническая больница\"";
    const QByteArray file = testsupport::readFile(QDir(out).filePath("lpu.dbf"));
    // The file holds the CP866 bytes of the name with straight quotes. It does not hold the name
    // followed by a replacement "?".
    EXPECT_TRUE(file.contains(codec::toCp866(written)));
    EXPECT_FALSE(file.contains(codec::toCp866("Тальская областная клиническая больница?")));
    const QStringList messages = prompter.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Файл \"lpu.dbf\" сохранён в папке \"Out\" рабочей директории\n\n"
                                       "В кодировке файлов обновления (866) нет некоторых знаков"))
        << messages[0].toStdString();
    const int guillemetNames =
        rows(source.database(), "select count(*) from lpu where name_lpu like '%«%'").value(0).toInt();
    EXPECT_GT(guillemetNames, 0);
    // One changed-text line per source name containing «, and every line starts with the file and
    // a record number.
    EXPECT_EQ(maker.changedTexts().filter(", NAME_LPU: ").size(), guillemetNames);
    for (const QString& line : maker.changedTexts())
        EXPECT_TRUE(line.startsWith("lpu.dbf, запись №")) << line.toStdString();
    // The line for institution 4801 gives the record, its ID_LPU, the field, the typed text and
    // then the written text.
    EXPECT_TRUE(messages[0].contains(QRegularExpression(
        "\nlpu\\.dbf, запись №\\d+ \\(ID_LPU 4801\\), NAME_LPU: " + QRegularExpression::escape(typed) +
        " → " + QRegularExpression::escape(written) + "\n")))
        << messages[0].toStdString();
    EXPECT_EQ(messages[1], "Файл \"demograf.dbf\" сохранён в папке \"Out\" рабочей директории");

    prompter.clear();
    apply(target.database(), out, 2);
    QStringList expected;
    // Expected target rows are the source rows with « and » turned into ", the same replacement
    // the maker made.
    for (QString row : rows(source.database(), lpuSql))
        expected << row.replace(QChar(u'«'), QChar(u'"')).replace(QChar(u'»'), QChar(u'"'));
    EXPECT_EQ(rows(target.database(), lpuSql), expected);
    const QStringList demography = rows(source.database(), demographySql, y);
    EXPECT_FALSE(demography.isEmpty());
    EXPECT_EQ(rows(target.database(), demographySql, y), demography);
}

TEST_F(UpdateFileMakerTest, RequestsThatCannotBeMadeSaySo)
{
    admin::UpdateFileMaker maker(source.database(), prompter, progress);
    const QString out = dir.filePath("Out");
    struct Case
    {
        int year;
        QString forms;
        QString message;
    };
    // Year 0, forms that are empty or only commas, an unknown form and a non-number each make
    // make() fail. Each leaves exactly one message.
    for (const Case& c : {Case{0, "30", "Не указан отчётный год"}, Case{2020, "", "Не указана(-ы) форма(-ы)"},
                          Case{2020, ",,", "Не указана(-ы) форма(-ы)"},
                          Case{2020, "9999,", "Некорректное значение ГОДА или ФОРМЫ"},
                          Case{2020, "3x", "Некорректное значение ГОДА или ФОРМЫ"}}) {
        prompter.clear();
        admin::UpdateRequest request;
        request.year = c.year;
        request.forms = c.forms;
        EXPECT_FALSE(maker.make(request, out));
        EXPECT_EQ(prompter.messages(), QStringList{c.message}) << c.forms.toStdString();
    }
    // formList trims each entry, splits on commas and drops the empty ones.
    EXPECT_EQ(admin::UpdateFileMaker::formList(" 30, 12,,"), (QStringList{"30", "12"}));
}

} // namespace
