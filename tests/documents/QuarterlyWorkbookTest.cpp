// The quarterly document: heading, tables with figures in key order, hidden zero rows, the
// signature, the print setup and the file name; and the batch of annual documents.
#include "documents/QuarterlyWorkbook.h"
#include "documents/DocumentBatch.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace documents;

// Values are bound by position from 0 in list order; the default empty list suits statements that
// carry their values inline.
void exec(db::Transaction& tr, const QString& sql, const QList<db::Value>& values = {})
{
    db::Statement st(tr, sql);
    for (int i = 0; i < values.size(); ++i)
        st.set(i, values[i]);
    st.execute();
}

// Two quarterly tables whose keys run against their numbers; institution 101 has figures of
// period 6 of 2016 in both, one grid row all zeros.
void fillQuarterly(db::Database& database)
{
    db::Transaction tr(database);
    const QString tables = QStringLiteral(
        "insert into tables_kvartal (id_tabl, yeary, forma, tabl, name) values (?, 2015, 1, ?, ?)");
    exec(tr, tables, {7001, 20, QStringLiteral("Посещения")});
    exec(tr, tables, {7002, 10, QStringLiteral("Койки")});
    const QString grafs =
        QStringLiteral("insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format_col, format) "
                       "values (?, ?, ?, ?, null, '0')");
    // ncol 0 is the row label column; the figure columns of 7001 are 3 and 4, and those of 7002
    // are 1 and 2.
    exec(tr, grafs, {7001, 0, 0, QStringLiteral("Показатель")});
    exec(tr, grafs, {7001, 3, 1, QStringLiteral("Всего")});
    exec(tr, grafs, {7001, 4, 2, QStringLiteral("Дети")});
    exec(tr, grafs, {7002, 1, 1, QStringLiteral("Коек")});
    exec(tr, grafs, {7002, 2, 2, QStringLiteral("Умерло")});
    const QString stroki =
        QStringLiteral("insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (?, ?, ?, ?)");
    exec(tr, stroki, {7001, 1, 1, QStringLiteral("Всего")});
    exec(tr, stroki, {7001, 2, 2, QStringLiteral("на дому")});
    exec(tr, stroki, {7002, 1, 1, QStringLiteral("Всего")});
    exec(tr, QStringLiteral("insert into lpu_kvartal (id_lpu, name_lpu) values (101, 'ЦРБ (№2)')"));
    const QString data =
        QStringLiteral("insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, "
                       "data_2) values (2016, ?, 101, ?, ?, ?, ?)");
    exec(tr, data, {6, 7001, 1, 30, 12});
    // Row 2 of key 7001 is all zeros, the row the document should hide.
    exec(tr, data, {6, 7001, 2, 0, 0});
    exec(tr, data, {6, 7002, 1, 15, 0});
    exec(tr, data, {2, 7002, 1, 99, 99});
    tr.commit();
}

// The document of institution 101 for "9 месяцев" of 2016, the period the fixture's figures are of.
QuarterlyDocumentRequest nineMonthsOf2016()
{
    QuarterlyDocumentRequest r;
    r.year = 2016;
    r.period = 6;
    // The trailing space is part of the period's text; the heading reads "за 9 месяцев 2016 года"
    // and the print header "КВ.:9 месяцев".
    r.periodItem = QStringLiteral("9 месяцев ");
    r.institution = QStringLiteral("ЦРБ (№2)");
    return r;
}

TEST(QuarterlyWorkbook, TablesByKeyWithHeadingSignatureAndHiddenZeroRows)
{
    dbtest::ReportDatabaseFixture fx;
    fillQuarterly(fx.database());
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    QuarterlyDocumentRequest r = nineMonthsOf2016();
    // A fixed date makes the file name predictable: "2016кв6_ЦРБ №2_от05_03_16.xlsx" is the year,
    // "кв", the period, the institution without its parentheses, then "от" with the date as
    // day_month_two-digit-year.
    r.today = QDate(2016, 3, 5);
    r.show = true;
    sheet::Workbook book;
    const WorkbookResult result = QuarterlyWorkbook(fx.database(), prompter, progress, {out.path(), {}, {}})
                                      .buildQuarterlyWorkbook(book, r);
    ASSERT_TRUE(result.built);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(result.savedPath, out.filePath(QStringLiteral("2016кв6_ЦРБ №2_от05_03_16.xlsx")));
    EXPECT_TRUE(result.preview);

    sheet::Workbook saved;
    saved.read(result.savedPath);
    ASSERT_EQ(saved.numSheets(), 1);
    const sheet::Sheet& s = saved.sheet(1);
    EXPECT_EQ(s.name(), kQuarterlySheetName);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("Сведения о деятельности лечебного учр. за 9 месяцев 2016 года"));
    EXPECT_TRUE(s.isMerged({1, 1, 1, 9}));
    EXPECT_EQ(s.text(2, 1), QStringLiteral("ЦРБ (№2)"));
    // Key 7001 (table 20) first: title row 4, heading 5, numbers 6, rows 7-8.
    EXPECT_EQ(s.text(4, 1), QStringLiteral("(7001)"));
    // data_1 and data_2 land in columns 4 and 5 of figure row 7.
    EXPECT_EQ(s.text(7, 4), QStringLiteral("30"));
    EXPECT_EQ(s.text(7, 5), QStringLiteral("12"));
    EXPECT_GT(s.rowHeight(7), 0);
    // Row 8 is the all-zero row 2, so its height is 0.
    EXPECT_EQ(s.rowHeight(8), 0);
    // Key 7002: a one-row sentence of period 6 only.
    EXPECT_EQ(s.text(10, 1), QStringLiteral("(7002)"));
    // Key 7002 is printed as a sentence: each column's name, its number, then the figure in
    // parentheses, with a zero shown as " - ".
    EXPECT_EQ(s.text(11, 1), QStringLiteral("Коек 1- (15); Умерло 2- ( - ); "));
    EXPECT_EQ(s.text(18, 1), QStringLiteral("Должностное лицо,"));
    const sheet::PrintSettings& p = s.printSettings();
    EXPECT_EQ(p.header, QStringLiteral("ОТЧЕТНЫЙ ГОД:2016 КВ.:9 месяцевЦРБ (№2)"));
    EXPECT_FALSE(p.landscape);
    EXPECT_EQ(p.fitTall, 500);
    // The preview's print area: to column L (12) and the row counter.
    EXPECT_EQ(book.sheet(1).printSettings().printArea, sheet::CellRange(1, 1, 24, 11));
}

// A sentence table prints only its first row: a second row with figures is named in a warning when
// the document is built for the screen, and in the result either way.
TEST(QuarterlyWorkbook, SentenceLeavingRowsOutIsReported)
{
    // Adds a second row with a figure (4) to the sentence table 7002. Only the first row of a
    // sentence table is printed, so this row must be reported.
    dbtest::ReportDatabaseFixture fx;
    fillQuarterly(fx.database());
    {
        db::Transaction tr(fx.database());
        exec(tr,
             QStringLiteral("insert into stroki_kvartal (id_tabl, nstr, rang, stroka) values (7002, 2, 2, "
                            "'из них детских')"));
        exec(tr, QStringLiteral("insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr, data_1, "
                                "data_2) values (2016, 6, 101, 7002, 2, 4, 0)"));
        tr.commit();
    }
    testsupport::TempDir out;
    ui::NullProgress progress;
    QuarterlyDocumentRequest r = nineMonthsOf2016();
    // The first build, for the screen, writes the file. The second, not for the screen, finds that
    // file and gets Yes to the question about replacing it.
    for (const bool show : {true, false}) {
        ui::ScriptedPrompter prompter;
        if (!show)
            prompter.answer(ui::Answer::Yes); // the document of the first build is replaced
        r.show = show;
        sheet::Workbook book;
        const WorkbookResult result =
            QuarterlyWorkbook(fx.database(), prompter, progress, {out.path(), {}, {}})
                .buildQuarterlyWorkbook(book, r);
        ASSERT_TRUE(result.built);
        // The table is named by its number 10, not its key 7002.
        EXPECT_EQ(result.leftOut, QStringList{QStringLiteral(
                                      "т.10 (не показано строк с данными: 1)")}); // its number, not its key
        // The warning is shown only when show is true; the result's leftOut list is filled either
        // way.
        EXPECT_EQ(prompter.messages(), show ? QStringList{leftOutMessage(result.leftOut)} : QStringList{});
    }
}

TEST(QuarterlyWorkbook, InstitutionWithoutFiguresGetsHeadingAndSignatureOnly)
{
    dbtest::ReportDatabaseFixture fx;
    fillQuarterly(fx.database());
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    QuarterlyDocumentRequest r;
    // No figures exist for 2017, so only the heading and signature are written. The empty
    // periodItem makes the heading use "1-ый квартал" for period 1.
    r.year = 2017;
    r.period = 1;
    r.institution = QStringLiteral("ЦРБ (№2)");
    r.blank = true;
    sheet::Workbook book;
    const WorkbookResult result = QuarterlyWorkbook(fx.database(), prompter, progress, {out.path(), {}, {}})
                                      .buildQuarterlyWorkbook(book, r);
    ASSERT_TRUE(result.built);
    EXPECT_TRUE(result.savedPath.endsWith(QStringLiteral("_пустая.xlsx"))) << result.savedPath.toStdString();
    const sheet::Sheet& s = book.sheet(1);
    EXPECT_EQ(s.text(1, 1),
              QStringLiteral("Сведения о деятельности лечебного учр. за 1-ый квартал 2017 года"));
    // With no tables the signature moves up to row 6.
    EXPECT_TRUE(s.text(6, 1).startsWith(QStringLiteral("Руководитель")));
    EXPECT_TRUE(s.printSettings().header.isEmpty());
    EXPECT_TRUE(s.printSettings().footer.isEmpty());
}

// Covers the refusals of empty selections, one call per form and institution, the closing message
// with the tables that left rows out, stopping on an exception, the truncation of a long closing
// message and the parsing of a list item.
TEST(DocumentBatch, FormsTimesInstitutionsAndStopOnFirstError)
{
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    DocumentBatch batch(prompter, progress);
    // An empty form list or institution list makes no document (0) and adds one message each.
    EXPECT_EQ(batch.run({{}, {{1001, QStringLiteral("А")}}, true, false}, {}), 0);
    EXPECT_EQ(batch.run({{QStringLiteral("ф.12")}, {}, true, false}, {}), 0);
    EXPECT_EQ(prompter.messages(),
              (QStringList{QStringLiteral("Не выбрана форма"), QStringLiteral("Не выбрано ЛПУ")}));

    prompter.clear();
    QStringList made;
    const BatchRequest request{
        {QStringLiteral("ф.12"), QStringLiteral("ф.30")},
        {{1001, QStringLiteral("А")}, {1002, QStringLiteral("Б")}, {1003, QStringLiteral("В")}},
        true,
        true};
    // Two forms and three institutions give six calls. With both flags of the request true, each
    // call gets the formats ":xls::doc:".
    EXPECT_EQ(batch.run(request,
                        [&](const QString& form, const BatchInstitution& lpu, const QString& formats,
                            QStringList& leftOut) {
                            made << form + u'/' + QString::number(lpu.idLpu) + u'/' + formats;
                            if (lpu.idLpu == 1002 && form == QStringLiteral("ф.30"))
                                leftOut << QStringLiteral(
                                    "форма 30, таблица 1000 (не показано строк с данными: 2)");
                            return true;
                        }),
              6);
    // The first call is for ф.12 and institution 1001, the last for ф.30 and institution 1003.
    EXPECT_EQ(made.first(), QStringLiteral("ф.12/1001/:xls::doc:"));
    EXPECT_EQ(made.last(), QStringLiteral("ф.30/1003/:xls::doc:"));
    // The closing message names the sentence tables that left rows out, with their institution.
    EXPECT_EQ(
        prompter.messages(),
        QStringList{QStringLiteral("Формы находятся в папке, указанной в НАСТРОЙКАХ программы.\n\n") +
                    leftOutMessage({QStringLiteral("1002 Б: форма 30, таблица 1000 (не показано строк с "
                                                   "данными: 2)")})});

    prompter.clear();
    int calls = 0;
    // The exception from the second call stops the batch. The count returned is 1, the one
    // document made, and the closing message lists no left-out tables.
    EXPECT_EQ(batch.run(request,
                        [&](const QString&, const BatchInstitution&, const QString&, QStringList&) -> bool {
                            if (++calls == 2)
                                throw std::runtime_error("database gone");
                            return true;
                        }),
              1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Формы находятся в папке, указанной в НАСТРОЙКАХ программы.")});
    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many << QStringLiteral("%1 ЛПУ: форма 30, таблица 1000 (не показано строк с данными: 1)").arg(i);
    // Thirty entries: the message lists the first 25 (indexes 0-24) and ends with "… и ещё 5" for
    // the rest.
    const QString closing = DocumentBatch::closingMessage(many);
    EXPECT_TRUE(closing.contains(many[24]));
    EXPECT_FALSE(closing.contains(many[25]));
    EXPECT_TRUE(closing.endsWith(QStringLiteral("… и ещё 5")));

    // An item is the institution id, a run of spaces, then the name.
    const auto item = DocumentBatch::parseItem(QStringLiteral("220100                    Березовская ЦРБ"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->idLpu, 220100);
    EXPECT_EQ(item->name, QStringLiteral("Березовская ЦРБ"));
}

TEST(DocumentBatch, AnnualDocumentsOfTheDemoWrittenPerFormAndInstitution)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    QList<BatchInstitution> institutions; // three that report figures of the year
    {
        db::Transaction tr(fx.database());
        // The query takes the first three institutions with ids above 1000 that have figures in
        // data_obl for the year, ordered by id.
        db::Statement st(
            tr, QStringLiteral("select first 3 l.id_lpu, l.name_lpu from lpu l where l.id_lpu > 1000 "
                               "and exists (select 1 from data_obl d where d.id_lpu = l.id_lpu and "
                               "d.yeary = :y) order by l.id_lpu"));
        st.set(QStringLiteral("y"), year);
        st.execute();
        while (st.next())
            institutions.append({st.value(0).toInt(), st.value(1).toString().trimmed()});
    }
    ASSERT_EQ(institutions.size(), 3);
    DocumentBatch batch(prompter, progress);
    const int made = batch.run({{QStringLiteral("ф.12"), QStringLiteral("ф.30")}, institutions, true, false},
                               annualBatchDocument(fx.database(), prompter, {out.path(), {}, {}}, year));
    // Two forms for three institutions give six workbooks in the output folder.
    EXPECT_EQ(made, 6);
    EXPECT_EQ(QDir(out.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), 6);
    // The demo's tables number their figure columns from 3: all are grids, so the closing message
    // names no table that leaves rows out.
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Формы находятся в папке, указанной в НАСТРОЙКАХ программы.")});
}

} // namespace
