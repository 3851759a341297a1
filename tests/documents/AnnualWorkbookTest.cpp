// Whole annual workbooks built from a small catalogue: the title page, tables of every kind, split
// tables, the signature, the print setup, the saved file read back, and the failures.
#include "documents/AnnualWorkbook.h"

#include "PdfConversion.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace documents;

// Values bind by position, the first to the first placeholder.
void exec(db::Transaction& tr, const QString& sql, const QList<db::Value>& values = {})
{
    db::Statement st(tr, sql);
    for (int i = 0; i < values.size(); ++i)
        st.set(i, values[i]);
    st.execute();
}

// Form 900 of 2015: table 1 a grid split after column 4, table 2 a one-row sentence; institution
// 1001 "ЦРБ (№2)" with figures of 2016.
void fillCatalogue(db::Database& database)
{
    // The whole catalogue goes in through one transaction, committed at the end.
    db::Transaction tr(database);
    const QString tables =
        QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) "
                       "values (?, ?, ?, ?, ?, ?)");
    // Table 0 carries the form's name. Table 2 has a null name.
    exec(tr, tables, {90000, 2015, 900, 0, QStringLiteral("Сведения"), QStringLiteral("ф.900")});
    exec(tr, tables, {90001, 2015, 900, 1, QStringLiteral("Кадры"), QStringLiteral("ф.900")});
    exec(tr, tables, {90002, 2015, 900, 2, QString(), QStringLiteral("ф.900")});
    const QString grafs = QStringLiteral("insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) "
                                         "values (?, ?, ?, ?, ?, ?)");
    // Column 0 holds the row headings, and rang orders the columns. The trailing "->" on "Занятые"
    // marks the split after column 4: it is not printed, and column 5 starts the second block.
    exec(tr, grafs, {90001, 0, 0, QStringLiteral("Должности"), db::Value(), QString()});
    exec(tr, grafs, {90001, 3, 1, QStringLiteral("Штатные"), db::Value(), QStringLiteral("0")});
    exec(tr, grafs, {90001, 4, 2, QStringLiteral("Занятые ->"), db::Value(), QString()});
    exec(tr, grafs, {90001, 5, 3, QStringLiteral("Физ. лица"), db::Value(), QStringLiteral("0")});
    exec(tr, grafs, {90002, 1, 1, QStringLiteral("Коек"), db::Value(), QStringLiteral("0")});
    exec(tr, grafs, {90002, 2, 2, QStringLiteral("Умерло"), db::Value(), QStringLiteral("0")});
    const QString stroki =
        QStringLiteral("insert into stroki (id_tabl, nstr, rang, stroka) values (?, ?, ?, ?)");
    // rang orders the rows, so "Всего" (rang 1) prints above "Врачи" (rang 2) even though its nstr
    // is 2.
    exec(tr, stroki, {90001, 1, 2, QStringLiteral("Врачи")});
    exec(tr, stroki, {90001, 2, 1, QStringLiteral("Всего")});
    exec(tr, stroki, {90002, 1, 1, QStringLiteral("Всего")});
    exec(tr, QStringLiteral("insert into lpu (id_lpu, name_lpu) values (1001, 'ЦРБ (№2)')"));
    const QString data = QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2, "
                                        "data_3) values (2016, 1001, ?, ?, ?, ?, ?)");
    // DATA_1 to DATA_3 fill columns 3 to 5. For "Врачи", 12.7 under format "0" prints as 13, 3.25
    // with no format prints as 3,25, and 7 goes to the second block.
    exec(tr, data, {90001, 1, 12.7, 3.25, 7});
    exec(tr, data, {90001, 2, 20, 0, 9});
    // DATA_3 is null here, and table 2 has no column 5 anyway.
    exec(tr, data, {90002, 1, 40, 2, db::Value()});
    tr.commit();
}

class AnnualWorkbookTest : public ::testing::Test
{
protected:
    AnnualWorkbookTest() { fillCatalogue(fx.database()); }

    // A fixed date keeps the file name stable ("от5_3_2017"). The figures come from 2016, while
    // the layout comes from the catalogue of 2015.
    AnnualDocumentRequest request(bool blank = false) const
    {
        AnnualDocumentRequest r;
        r.blank = blank;
        r.formShort = QStringLiteral("ф.900");
        r.notify = false;
        r.institution = QStringLiteral("ЦРБ (№2)");
        r.year = 2016;
        r.idLpu = 1001;
        r.layoutYear = 2015;
        r.today = QDate(2017, 3, 5);
        return r;
    }
    // Each call makes a new builder, but all calls in a test share one workbook, prompter and set
    // of folders. Answers queued on the prompter are used up by later builds.
    WorkbookResult build(const AnnualDocumentRequest& r)
    {
        AnnualWorkbook builder(fx.database(), prompter, progress, folders);
        return builder.buildAnnualWorkbook(book, r);
    }

    dbtest::ReportDatabaseFixture fx;
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    // The documents go straight into the temporary folder, and title workbooks are looked for in
    // its "titles" subfolder.
    DocumentFolders folders{out.path(), out.filePath(QStringLiteral("titles")), {}};
    sheet::Workbook book;
};

TEST_F(AnnualWorkbookTest, FormSheetWithSplitTableSentenceSignatureAndPrintSetup)
{
    const WorkbookResult r = build(request());
    ASSERT_TRUE(r.built);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'|').toStdString();
    // The name joins form, "f", year, institution (parentheses dropped: "ЦРБ (№2)" becomes "ЦРБ
    // №2") and the request's day_month_year.
    const QString expected = out.filePath(QStringLiteral("900f2016_ЦРБ №2_от5_3_2017.xlsx"));
    EXPECT_EQ(r.savedPath, expected);

    sheet::Workbook saved;
    saved.read(expected);
    // No title workbook: no empty title page, and the file opens on the form sheet.
    ASSERT_EQ(saved.numSheets(), 1);
    EXPECT_EQ(saved.sheetName(1), QStringLiteral("форма_900"));
    EXPECT_EQ(saved.currentSheetIndex(), 1);
    // Sheet indices, and the row and column numbers below, start at 1.
    const sheet::Sheet& s = saved.sheet(1);
    // Table 1, block 1: columns 3 and 4, rows by rank.
    EXPECT_EQ(s.text(1, 1), QStringLiteral("(1)"));
    EXPECT_EQ(s.text(2, 4), QStringLiteral("Штатные"));
    EXPECT_EQ(s.text(2, 5), QStringLiteral("Занятые")); // the split marker is not printed
    EXPECT_TRUE(s.isEmpty(2, 6));
    EXPECT_EQ(s.text(4, 1), QStringLiteral("Всего"));
    EXPECT_EQ(s.text(4, 4), QStringLiteral("20"));
    // A zero figure prints as " - ".
    EXPECT_EQ(s.text(4, 5), QStringLiteral(" - "));
    EXPECT_EQ(s.text(5, 1), QStringLiteral("Врачи"));
    EXPECT_EQ(s.text(5, 4), QStringLiteral("13"));
    EXPECT_EQ(s.text(5, 5), QStringLiteral("3,25")); // the decimal comma whatever the locale
    // Block 2 one row further down, its title and headings repeated, values from DATA_3.
    EXPECT_EQ(s.text(8, 1), QStringLiteral("(1)"));
    EXPECT_EQ(s.text(9, 4), QStringLiteral("Физ. лица"));
    EXPECT_EQ(s.text(11, 4), QStringLiteral("9"));
    EXPECT_EQ(s.text(12, 4), QStringLiteral("7"));
    // Table 2: a sentence of its first stored row.
    EXPECT_EQ(s.text(14, 1), QStringLiteral("(2)"));
    EXPECT_EQ(s.text(14, 2), QStringLiteral("  "));
    // Each column becomes "heading ncol- (value); ", taken from the first stored row only.
    EXPECT_EQ(s.text(15, 1), QStringLiteral("Коек 1- (40); Умерло 2- (2); "));
    // Signature.
    EXPECT_TRUE(s.text(19, 1).startsWith(QStringLiteral("Руководитель")));
    EXPECT_EQ(s.text(22, 1), QStringLiteral("Лицо, ответственное за"));
    // Print setup.
    const sheet::PrintSettings& p = s.printSettings();
    EXPECT_TRUE(p.landscape);
    EXPECT_TRUE(p.fitToPages);
    EXPECT_EQ(p.fitWide, 1);
    // One page wide with up to 500 pages tall lets the form run down as many pages as it needs.
    EXPECT_EQ(p.fitTall, 500);
    EXPECT_DOUBLE_EQ(p.leftMargin, 0.5);
    EXPECT_DOUBLE_EQ(p.headerMargin, 0.25);
    EXPECT_FALSE(p.gridLines);
    const QString stem = out.filePath(QStringLiteral("900f2016_ЦРБ №2_от5_3_2017"));
    // The header ends with the report year and the saved path without its extension.
    EXPECT_TRUE(p.header.endsWith(QStringLiteral("ОТЧЕТНЫЙ ГОД:2016  ") + stem)) << p.header.toStdString();
    // &D, &T, &P and &N are the spreadsheet's codes for print date, time, page number and page
    // count.
    EXPECT_TRUE(p.footer.endsWith(stem + QStringLiteral("  /Печать:&D &T/ Стр.&P из &N")));
    EXPECT_FALSE(s.showGridLines());
}

TEST_F(AnnualWorkbookTest, BlankFormHasEmptyValuesAndNoHeaderOrFooter)
{
    const WorkbookResult r = build(request(true));
    ASSERT_TRUE(r.built);
    sheet::Workbook saved;
    saved.read(r.savedPath);
    const sheet::Sheet& s = saved.sheet(1);
    // In the blank form, value cells hold spaces and the sentence holds "_____" in place of each
    // figure.
    EXPECT_EQ(s.text(4, 4), QStringLiteral("   "));
    EXPECT_EQ(s.text(15, 1), QStringLiteral("Коек 1- ( _____ ); Умерло 2- ( _____ ); "));
    EXPECT_TRUE(s.printSettings().header.isEmpty());
    EXPECT_TRUE(s.printSettings().footer.isEmpty());
}

// The blank form and the filled one of the same day are two files; a document that exists is
// replaced only when the person agrees.
TEST_F(AnnualWorkbookTest, ExistingDocumentIsReplacedOnlyWhenThePersonAgrees)
{
    const WorkbookResult filled = build(request());
    const WorkbookResult blank = build(request(true));
    ASSERT_FALSE(filled.savedPath.isEmpty());
    ASSERT_FALSE(blank.savedPath.isEmpty());
    // The blank form gets the suffix "_пустая", so building it on the same day asks nothing about
    // the filled one.
    EXPECT_NE(blank.savedPath, filled.savedPath);
    EXPECT_EQ(QFileInfo(blank.savedPath).fileName(),
              QStringLiteral("900f2016_ЦРБ №2_от5_3_2017_пустая.xlsx"));
    EXPECT_TRUE(prompter.questions().isEmpty());
    sheet::Workbook read;
    read.read(filled.savedPath);
    EXPECT_EQ(read.sheet(1).text(4, 4), QStringLiteral("20"));

    // Overwriting the file with a marker shows whether a later build replaced it.
    testsupport::writeFile(filled.savedPath, "kept");
    prompter.answer(ui::Answer::No);
    // The answer No keeps the marker: no path is returned and keptExisting is set.
    WorkbookResult again = build(request());
    EXPECT_TRUE(again.savedPath.isEmpty());
    EXPECT_TRUE(again.keptExisting);
    EXPECT_EQ(prompter.questions(),
              QStringList{QStringLiteral("Файл %1 уже существует. Заменить его?").arg(filled.savedPath)});
    EXPECT_EQ(testsupport::readFile(filled.savedPath), QByteArray("kept"));

    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    // The answer Yes replaces the marker with a fresh document, after exactly one question.
    again = build(request());
    EXPECT_EQ(again.savedPath, filled.savedPath);
    EXPECT_EQ(prompter.questions().size(), 1);
    read.read(filled.savedPath);
    EXPECT_EQ(read.sheet(1).text(4, 4), QStringLiteral("20"));
}

TEST_F(AnnualWorkbookTest, TitlePageFromTheYearsWorkbook)
{
    sheet::Workbook titles;
    // The title workbook has a sheet named "тит" plus the form number. Its file name carries the
    // request's year 2016, not the layout year 2015.
    titles.setSheetName(1, QStringLiteral("тит12"));
    titles.insertSheets(2);
    titles.setSheetName(2, QStringLiteral("тит900"));
    titles.sheet(2).setText(3, 2, QStringLiteral("Наименование отчитывающейся организации"));
    titles.sheet(2).setText(5, 4, QStringLiteral("за 20____ год"));
    QDir().mkpath(folders.titles);
    // The titles folder does not exist until it is made here.
    titles.write(QDir(folders.titles).filePath(QStringLiteral("Титульные листы форм 2016.xlsx")));

    const WorkbookResult r = build(request());
    ASSERT_TRUE(r.built);
    EXPECT_TRUE(prompter.messages().isEmpty());
    sheet::Workbook saved;
    saved.read(r.savedPath);
    ASSERT_EQ(saved.numSheets(), 2);
    EXPECT_EQ(saved.currentSheetIndex(), 1); // opens on the form, the title page behind it
    const sheet::Sheet& t = saved.sheet(2);
    EXPECT_EQ(t.name(), QStringLiteral("тит900"));
    // The organisation label gains ": " and the institution, and "20____" becomes the report year.
    EXPECT_EQ(t.text(3, 2), QStringLiteral("Наименование отчитывающейся организации: ЦРБ (№2)"));
    EXPECT_EQ(t.text(5, 4), QStringLiteral("за 2016 год"));
    EXPECT_TRUE(t.printSettings().fitToPages);
    // The title page is fitted to a single page tall.
    EXPECT_EQ(t.printSettings().fitTall, 1);
}

TEST_F(AnnualWorkbookTest, TitleWorkbookFailures)
{
    QDir().mkpath(folders.titles);
    const QString path = QDir(folders.titles).filePath(QStringLiteral("Титульные листы форм 2016.xlsx"));
    // Without the form's sheet: the build goes on after the message.
    sheet::Workbook other;
    other.setSheetName(1, QStringLiteral("тит12"));
    other.write(path);
    // A title workbook without the form's sheet gives one message, and the form is still built and
    // saved.
    ASSERT_TRUE(build(request()).built);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Ошибка при открытии титульного листа")});

    // Unreadable: a message naming the file, then the empty title page.
    prompter.clear();
    // The first build saved the same document, so this build asks to replace it and takes the
    // queued Yes.
    prompter.answer(ui::Answer::Yes); // the document of the first build is replaced
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a workbook");
    f.close();
    const WorkbookResult r = build(request());
    ASSERT_TRUE(r.built);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains(path));
    // The shared workbook ends with only the form sheet, with no empty page where the unreadable
    // title sheet would be.
    EXPECT_EQ(book.numSheets(), 1); // the title sheet it could not read is no empty page
}

TEST_F(AnnualWorkbookTest, UnwritableFolderReportsAndStillOffersThePreview)
{
    // A nested folder that does not exist makes saving fail. Since show is set, the built workbook
    // is still offered for preview.
    folders.output = out.filePath(QStringLiteral("missing/deeper"));
    AnnualDocumentRequest r = request();
    r.show = true;
    const WorkbookResult result = build(r);
    EXPECT_TRUE(result.built);
    EXPECT_TRUE(result.savedPath.isEmpty());
    EXPECT_TRUE(result.preview);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(
        prompter.messages()[0].startsWith(QStringLiteral("Не удалось провести автосохранение файла.")));
    // The preview: an empty sheet in front of the form sheet, which prints its area.
    EXPECT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetName(2), QStringLiteral("форма_900"));
    EXPECT_EQ(book.sheet(2).printSettings().printArea.lastCol, 11);
}

TEST_F(AnnualWorkbookTest, NotifyShowsThePathWhenNotPreviewed)
{
    AnnualDocumentRequest r = request();
    r.notify = true;
    const WorkbookResult result = build(r);
    // With notify set and no preview, the only message names the saved path.
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Документ сохранён как: ") + result.savedPath});
}

// Table 2 is a sentence of its first stored row: a second row with figures is missing from the
// document, which keeps its layout and warns the person building it (not the batch, which asks
// nobody).
TEST_F(AnnualWorkbookTest, SentenceLeavingRowsOutIsReported)
{
    {
        db::Transaction tr(fx.database());
        // A second stored row with figures in table 2 cannot appear in its one-line sentence.
        exec(tr,
             QStringLiteral("insert into stroki (id_tabl, nstr, rang, stroka) values (90002, 2, 2, 'Село')"));
        exec(tr, QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, data_1, data_2) "
                                "values (2016, 1001, 90002, 2, 7, 0)"));
        tr.commit();
    }
    AnnualDocumentRequest r = request();
    r.notify = true;
    const WorkbookResult result = build(r);
    ASSERT_TRUE(result.built);
    EXPECT_EQ(book.sheet(1).text(15, 1), QStringLiteral("Коек 1- (40); Умерло 2- (2); "));
    EXPECT_EQ(result.leftOut,
              QStringList{QStringLiteral("форма 900, таблица 2 (не показано строк с данными: 1)")});
    // With notify set, the leftover warning comes first, then the saved path.
    EXPECT_EQ(prompter.messages(),
              (QStringList{QStringLiteral("Эти таблицы печатаются одной строкой, и в документ вошла только "
                                          "первая строка их данных:\nформа 900, таблица 2 (не показано "
                                          "строк с данными: 1)"),
                           QStringLiteral("Документ сохранён как: ") + result.savedPath}));

    prompter.clear();
    prompter.answer(ui::Answer::Yes); // the document of the first build is replaced
    r.notify = false;
    // Without notify, the leftover rows are still returned in leftOut, but nothing is shown.
    // allAnswersUsed confirms the replace question took the queued Yes.
    EXPECT_EQ(build(r).leftOut.size(), 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(AnnualWorkbookTest, UnknownFormStopsWithoutSaving)
{
    AnnualDocumentRequest r = request();
    // An unknown form stops the build with one message and saves no file into the output folder.
    r.formShort = QStringLiteral("нет такой");
    const WorkbookResult result = build(r);
    EXPECT_FALSE(result.built);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Некорректное значение формы/таблицы")});
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(AnnualWorkbookTest, LibreOfficeOpensTheWorkbook)
{
    const WorkbookResult r = build(request());
    ASSERT_TRUE(r.built);
    const testsupport::PdfConversion pdf = testsupport::convertToPdf(r.savedPath, out.path());
    // A nonempty skipReason from the conversion skips this test instead of failing it.
    if (!pdf.skipReason.isEmpty())
        GTEST_SKIP() << pdf.skipReason.toStdString();
    EXPECT_FALSE(pdf.pdf.isEmpty()) << pdf.error.toStdString();
}

} // namespace
