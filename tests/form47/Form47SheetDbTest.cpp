// The form-47 tab's operations on the demo region: the conditions sheet (open, save, both years /
// current year only), the computation run's questions and messages, and the load of conditions
// from uslov_formir47.dbf.
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfWriter.h"
#include "form47/ConditionsLoad.h"
#include "form47/Form47Sheet.h"
#include "form47/Form47Swod.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Content = dbtest::ReportDatabaseFixture::Content;
using form47::Form47Sheet;

struct Form47Tab : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{Content::Demo};
    // The sheet is handed this transaction, while exec and conditions open their own, so exec's
    // committed changes are in place before the sheet opens anything.
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    sheet::Workbook book;
    // Members are built in declaration order, so sheet47 must stay below every object it takes by
    // reference.
    Form47Sheet sheet47{shared, session, prompter, progress, book};
    // One year before the demo's current year, so the sheet has a previous year whose rules it can
    // show beside the edited year's.
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;

    Form47Tab()
    {
        session.fio = QStringLiteral("Соколова Ирина Павловна");
        // Group 3 is refused a table another user holds, while group 1 takes no lock, as
        // LockedByAnotherUserShowsNothing checks.
        session.accessGroup = 3;
    }
    // Cells are addressed from 1: (1, 1) is the top-left heading cell.
    sheet::Sheet& s() { return book.sheet(1); }
    // Runs one statement in its own write transaction and commits it, so the change is visible to
    // the sheet, the computation or the load that the test starts afterwards.
    void exec(const QString& sql, const QMap<QString, db::Value>& params = {})
    {
        db::Transaction tr(fx.database(), db::Transaction::writeParameters());
        db::Statement st(tr, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.set(it.key(), it.value());
        st.execute();
        tr.commit();
    }
    // kod, uplpu and usl1 of the conditions of (year, variant, table) by row number.
    QMap<int, QStringList> conditions(int y, int variant, int tabl)
    {
        // Rows are keyed by upstr; each list holds kod, then uplpu, usl1 and usl2 trimmed, so
        // index 1 is the institution formula and index 3 the rule of data column 2, as the save
        // tests read them.
        QMap<int, QStringList> out;
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(
            tr, QStringLiteral("select upstr, kod, uplpu, usl1, usl2 from uslov_formir47 where upyear = :y "
                               "and upswod = :v and uptabl = :t"));
        st.set(QStringLiteral("y"), y);
        st.set(QStringLiteral("v"), variant);
        st.set(QStringLiteral("t"), tabl);
        st.execute();
        while (st.next())
            out.insert(st.value(0).toInt(),
                       {st.value(1).toString(), st.value(2).toString().trimmed(),
                        st.value(3).toString().trimmed(), st.value(4).toString().trimmed()});
        return out;
    }
};

} // namespace

TEST_F(Form47Tab, OpenShowsBothYearsConditions)
{
    ASSERT_TRUE(sheet47.openConditions({year, 48, 1}));
    const int H = sheet47.headingRows();
    // The three fixed columns are followed by three sheet columns per data column (previous year,
    // current year and a zero-width one), so two data columns end at 3 + 3 * 2 = 9.
    EXPECT_EQ(sheet47.lastColumn(), 3 + 3 * 2);
    // The year row H + 2 is the last fixed row; data starts at H + 3.
    EXPECT_EQ(s().fixedRows(), H + 2);
    EXPECT_EQ(s().fixedCols(), 2);
    EXPECT_EQ(s().text(1, 1), QStringLiteral("Медицинские организации"));
    // Column 4 is data column 1's previous year, 5 its current year and 6 its hidden column with
    // no heading.
    EXPECT_EQ(s().text(H + 2, 4), QString::number(year - 1));
    EXPECT_EQ(s().text(H + 2, 5), QString::number(year));
    EXPECT_EQ(s().text(H + 2, 6), QString());
    EXPECT_EQ(s().columnWidth(6), 0);
    const int row1 = H + 3;
    // The table has four rows, so the last data row is H + 2 + 4.
    EXPECT_EQ(sheet47.lastDataRow(), H + 2 + 4);
    EXPECT_EQ(s().text(row1, 1), QStringLiteral("Больницы - всего"));
    EXPECT_EQ(s().text(row1, 2), QStringLiteral("1"));
    EXPECT_EQ(s().text(row1, 3),
              QStringLiteral("%(3-3)150100+150200+150300+210100+220100+230100+240100%(4-4)9%"));
    EXPECT_EQ(s().text(row1, Form47Sheet::prevColumn(2)), QStringLiteral("30,3100,1,6"));
    EXPECT_EQ(s().text(row1, Form47Sheet::currColumn(2)), QStringLiteral("30,3100,1,6"));
    EXPECT_EQ(s().text(row1 + 3, Form47Sheet::currColumn(2)), QString()); // row 4 has no rule there
}

TEST_F(Form47Tab, TableWithoutNamesColumnAndRowWithoutCondition)
{
    // Removes the names column (ncol 0) from the newest catalog version of table 1 not later than
    // year, so cell (1, 1) has no heading.
    exec(QStringLiteral(
             "delete from grafs where ncol = 0 and id_tabl = (select max(id_tabl) from tables where "
             "yeary <= :y and forma = 47 and tabl = 1)"),
         {{QStringLiteral("y"), year}});
    // Removes only the edited year's condition for row 3; the year before keeps its own.
    exec(QStringLiteral(
             "delete from uslov_formir47 where upyear = :y and upswod = 47 and uptabl = 1 and upstr = 3"),
         {{QStringLiteral("y"), year}});
    ASSERT_TRUE(sheet47.openConditions({year, 47, 1}));
    // The column count stays 9: the sheet keeps its three fixed columns and only the names heading
    // is gone.
    EXPECT_EQ(sheet47.lastColumn(), 9);
    EXPECT_EQ(s().text(1, 1), QString());
    // Row 3 is H + 2 + 3.
    const int row3 = sheet47.headingRows() + 5;
    EXPECT_EQ(s().text(row3, 3), QString());
    EXPECT_EQ(s().text(row3, Form47Sheet::currColumn(1)), QString());
    EXPECT_EQ(s().text(row3, Form47Sheet::prevColumn(1)),
              QStringLiteral("кол-во")); // the year before has one

    // Saving writes the row as a condition with an empty formula and empty rules; the others are
    // numbered after the highest kod of the year's other tables (table 2: 5 and 6), in row order.
    s().setText(row3 - 2, Form47Sheet::currColumn(2), QStringLiteral("30,3100,2,4"));
    ASSERT_TRUE(sheet47.saveConditions());
    const QMap<int, QStringList> saved = conditions(year, 47, 1);
    ASSERT_EQ(saved.size(), 4);
    // Worked numbering: the year's other tables reach kod 6, so rows 1 to 4 receive 7, 8, 9 and
    // 10, the emptied row 3 included.
    EXPECT_EQ(saved[1][0], QStringLiteral("7"));
    EXPECT_EQ(saved[2][0], QStringLiteral("8"));
    EXPECT_EQ(saved[3], QStringList({QStringLiteral("9"), QString(), QString(), QString()}));
    EXPECT_EQ(saved[4][0], QStringLiteral("10"));
    EXPECT_EQ(saved[1][3], QStringLiteral("30,3100,2,4"));
    // The previous year's rules are never written.
    EXPECT_EQ(conditions(year - 1, 47, 1)[1][3], QStringLiteral("30,3100,1,6"));
}

TEST_F(Form47Tab, SaveRefusesRulesThatCannotBeComputed)
{
    ASSERT_TRUE(sheet47.openConditions({year, 47, 1}));
    const QMap<int, QStringList> before = conditions(year, 47, 1);
    const int row1 = sheet47.headingRows() + 3;
    // Four edits, one per row: an unclosed bracket, a reference to a table the catalog lacks, an
    // institution formula without its closing %, and a valid rule.
    s().setText(row1, Form47Sheet::currColumn(1), QStringLiteral("abc("));
    s().setText(row1 + 1, Form47Sheet::currColumn(2), QStringLiteral("30,9999,1,4+\"5\""));
    s().setText(row1 + 2, 3, QStringLiteral("%(3-3)9"));
    s().setText(row1 + 3, Form47Sheet::currColumn(2), QStringLiteral("кол-во(суб)")); // sound
    EXPECT_FALSE(sheet47.saveConditions());
    // The refused save shows one message: a heading line and one line per faulty row in row order,
    // with the valid row 4 left out.
    ASSERT_EQ(prompter.messages().size(), 1);
    const QStringList lines = prompter.messages()[0].split('\n');
    ASSERT_EQ(lines.size(), 4) << prompter.messages()[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Условия не сохранены: их нельзя рассчитать."));
    // Data column 1 is reported as graph 3 and data column 2 as graph 4.
    EXPECT_EQ(lines[1], QStringLiteral("строка 1, графа 3: правило «abc(»: не закрыта скобка «(»"));
    EXPECT_EQ(lines[2],
              QStringLiteral("строка 2, графа 4: правило «30,9999,1,4+\"5\"»: В каталоге %1 года нет "
                             "таблицы 9999 формы 30 (30,9999,1,4)")
                  .arg(year));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("строка 3, список учреждений: ")))
        << lines[3].toStdString();
    // Comparing whole maps shows the refused save wrote nothing, not even the valid row 4.
    EXPECT_EQ(conditions(year, 47, 1), before);

    // Corrected, the sheet is saved.
    s().setText(row1, Form47Sheet::currColumn(1), QStringLiteral("кол-во"));
    s().setText(row1 + 1, Form47Sheet::currColumn(2), QStringLiteral("30,3100,2,4+\"5\""));
    s().setText(row1 + 2, 3, QStringLiteral("%(3-3)9%"));
    EXPECT_TRUE(sheet47.saveConditions()) << prompter.messages().join('\n').toStdString();
    EXPECT_EQ(conditions(year, 47, 1)[2][3], QStringLiteral("30,3100,2,4+\"5\""));
}

TEST_F(Form47Tab, SaveWritesUnderWhatTheSheetWasOpenedWith)
{
    ASSERT_TRUE(sheet47.openConditions({year, 47, 2}));
    // Table 1's conditions are captured to show that the save touches only the key the sheet was
    // opened with.
    const QMap<int, QStringList> otherTable = conditions(year, 47, 1);
    // Data row 1, column 3: the institution formula, stored as uplpu.
    s().setText(sheet47.headingRows() + 3, 3, QStringLiteral("9+150100"));
    ASSERT_TRUE(sheet47.saveConditions());
    EXPECT_EQ(conditions(year, 47, 2)[1][1], QStringLiteral("9+150100"));
    EXPECT_EQ(conditions(year, 47, 1), otherTable);
    EXPECT_EQ(*sheet47.openKey(), (form47::SheetKey{year, 47, 2}));
}

TEST_F(Form47Tab, CurrentYearOnlyThenBothYearsRestoresWidthsAndRecordedHeights)
{
    // Gives graph ncol 3 of table 1 a long heading so that its heading row must grow.
    exec(QStringLiteral(
             "update grafs set grafa = :g where ncol = 3 and id_tabl = (select max(id_tabl) from tables "
             "where yeary <= :y and forma = 47 and tabl = 1)"),
         {{QStringLiteral("g"),
           QStringLiteral("Число медицинских организаций, включая обособленные структурные "
                          "подразделения и филиалы, на конец отчетного года")},
          {QStringLiteral("y"), year}});
    ASSERT_TRUE(sheet47.openConditions({year, 47, 1}));
    ASSERT_EQ(sheet47.headingRows(), 1);
    // The sheet writes the height it gave heading row 1 into cell (1, 3); the test keeps it to
    // compare after both view changes.
    const int recorded = s().text(1, 3).toInt();
    ASSERT_GT(recorded, 255); // the long heading raised its row and the height was written down
    EXPECT_EQ(s().rowHeight(1), recorded);

    // Edited year only: the previous-year columns (4, 7) and the hidden column 6 are zero wide,
    // while the current-year columns (5, 8) keep 3000.
    sheet47.showEditedYearOnly();
    EXPECT_EQ(s().columnWidth(4), 0);
    EXPECT_EQ(s().columnWidth(5), 3000);
    EXPECT_EQ(s().columnWidth(6), 0);
    EXPECT_EQ(s().columnWidth(7), 0);
    EXPECT_EQ(s().columnWidth(8), 3000);
    EXPECT_GT(s().rowHeight(1), recorded); // a third of the width needs more lines
    // Changing the view marks the workbook modified.
    EXPECT_TRUE(book.isModified());

    // Back to both years: the four year columns return to 3000 and the heading row to the recorded
    // height, not the one computed for the narrow view.
    sheet47.showBothYears();
    for (int c : {4, 5, 7, 8})
        EXPECT_EQ(s().columnWidth(c), 3000) << c;
    EXPECT_EQ(s().columnWidth(6), 0);
    EXPECT_EQ(s().columnWidth(9), 0);
    EXPECT_EQ(s().rowHeight(1), recorded);
}

TEST_F(Form47Tab, LockedByAnotherUserShowsNothing)
{
    {
        // Another user registers table 1 of variant 47 through reg in a committed transaction; the
        // test goes on only when reg's flag is 0.
        db::Transaction tr(fx.database());
        db::Statement st(
            tr, QStringLiteral("execute procedure reg(:y, 47, (select max(id_tabl) from tables where "
                               "yeary <= :y and forma = 47 and tabl = 1), 'Петров Сергей Николаевич')"));
        st.set(QStringLiteral("y"), year);
        st.execute();
        ASSERT_TRUE(st.next());
        ASSERT_EQ(st.value(QStringLiteral("flag")).toInt(), 0);
        tr.commit();
    }
    // The open is refused, the prompter names the holder, and no sheet counts as open.
    EXPECT_FALSE(sheet47.openConditions({year, 47, 1}));
    EXPECT_EQ(
        prompter.messages(),
        QStringList({QStringLiteral("Таблица открыта другим пользователем: Петров Сергей Николаевич")}));
    EXPECT_FALSE(sheet47.isOpen());
    session.accessGroup = 1; // viewers take no lock
    // In group 1 the same open succeeds despite the other user's registration.
    EXPECT_TRUE(sheet47.openConditions({year, 47, 1}));
}

TEST_F(Form47Tab, ComputationRunQuestionsAndMessages)
{
    const QString note = QStringLiteral(
        "Внимание! Необходимо минимум два \"прохода\" для пересчета свода! Во втором \"проходе\" "
        "пересчитываются "
        "условия, ссылающиеся на 47 форму, которая расчитывается только при первом \"проходе\"");
    // Form47Swod takes the database itself, not the fixture's shared transaction.
    form47::Form47Swod swod(fx.database(), prompter, progress);
    // Only the two long tables, both declined: nothing is computed, the run still ends well.
    prompter.answer(ui::Answer::Ok).answer(ui::Answer::Cancel).answer(ui::Answer::Cancel);
    EXPECT_TRUE(swod.computeListedTables(year, 47, {300, 1700}));
    EXPECT_EQ(prompter.questions(),
              QStringList({QStringLiteral("Пересчитать свод Обл.-подчинение/Обл.-территория?"),
                           QStringLiteral("Пересчитать табл.300 (из-за большого кол-ва запросов таблица "
                                          "рассчитывается ~9 мин)?"),
                           QStringLiteral("Пересчитать табл.1700 (из-за большого кол-ва запросов таблица "
                                          "рассчитывается ~9 мин)?")}));
    // The two-pass note comes first, and the run still reports success though both tables were
    // declined.
    EXPECT_EQ(prompter.messages(), QStringList({note, QStringLiteral("Операция успешно завершена")}));

    // Cancel at the confirmation: nothing.
    prompter.clear();
    prompter.answer(ui::Answer::Cancel);
    // Cancel at the confirmation returns false, yet the note has already been shown.
    EXPECT_FALSE(swod.computeListedTables(year, 47, {1, 2}));
    EXPECT_EQ(prompter.messages(), QStringList({note}));

    // A table that cannot be computed is reported and the run does not claim success.
    exec(QStringLiteral("update uslov_formir47 set uplpu = '%(1-1)9' where upyear = :y and upswod = 47 and "
                        "uptabl = 2 and upstr = 1"),
         {{QStringLiteral("y"), year}});
    prompter.clear();
    prompter.answer(ui::Answer::Ok);
    EXPECT_FALSE(swod.computeListedTables(year, 47, {1, 2}));
    const QStringList messages = prompter.messages();
    // Three messages: the note, the report for table 2 naming the faulty row, and a summary of
    // unsaved and saved tables.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Таблица 2 не рассчитана")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Таблица 2, строка 1: ")));
    EXPECT_EQ(messages[2], QStringLiteral("Операция завершена с ошибками. Не сохранены таблицы: 2. "
                                          "Сохранены таблицы: 1"));
}

TEST_F(Form47Tab, ComputationRunRefusedByTheDatabaseSaysWhatWasStored)
{
    // The database refuses the figures of table 2; table 1, computed before it, is stored.
    exec(QStringLiteral("delete from data_obl where id_lpu = 47 and id_tabl in (select id_tabl from tables "
                        "where forma = 47)"));
    // The trigger raises a database exception on every insert or update of those figures for table
    // 2.
    exec(QStringLiteral("create trigger test_refuse_table_2 for data_obl active before insert or update "
                        "position 0 as begin if (new.id_lpu = 47 and new.id_tabl in (select id_tabl from "
                        "tables where forma = 47 and tabl = 2)) then exception e_bad_row_expression "
                        "'запись запрещена'; end"));
    form47::Form47Swod swod(fx.database(), prompter, progress);
    prompter.answer(ui::Answer::Ok);
    EXPECT_FALSE(swod.computeListedTables(year, 47, {1, 2}));
    ASSERT_EQ(prompter.messages().size(), 2);
    // The database's reason may run over several lines.
    const QString message = prompter.messages()[1];
    // The message names the refused table, carries the database's reason and ends with the tables
    // that were stored.
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Сбой при проведении рассчета. Изменения таблицы 2 не сохранены.\nТаблица 2: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("запись запрещена"))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\nСохранены таблицы: 1"))) << message.toStdString();
    // Counts stored rows of one form 47 table for institution 47 in the edited year.
    const auto rowsOf = [&](int tabl) {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select count(*) from data_obl d join tables t on t.id_tabl = "
                                            "d.id_tabl where d.id_lpu = 47 and d.yeary = :y and t.forma = 47 "
                                            "and t.tabl = :t"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("t"), tabl);
        return st.scalar().toInt();
    };
    // Table 1, computed first, was stored; table 2 has nothing.
    EXPECT_GT(rowsOf(1), 0);
    EXPECT_EQ(rowsOf(2), 0);

    // Refused at the first table: nothing stored, as the message says.
    prompter.clear();
    prompter.answer(ui::Answer::Ok);
    // Reversed order: table 2 fails first, so the message says nothing was stored and lists table
    // 1 as not computed; table 1's rows from the run above remain, so the counts are not checked
    // again.
    EXPECT_FALSE(swod.computeListedTables(year, 47, {2, 1}));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].startsWith(
        QStringLiteral("Сбой при проведении рассчета. Изменения не сохранены.\nТаблица 2: ")));
    EXPECT_TRUE(prompter.messages()[1].endsWith(QStringLiteral("\nНе рассчитаны: 1")));
}

namespace {

// Adds a temporary program folder; the load looks for In/USLOV_FORMIR47.DBF beneath it.
struct ConditionsFile : Form47Tab
{
    QTemporaryDir programDir;
    QString inDir() const { return QDir(programDir.path()).filePath(QStringLiteral("In")); }

    // Records: kod, year, table, row, variant, formula, rule 1.
    struct Record
    {
        int kod, year, tabl, nstr, variant;
        QString uplpu, usl1;
    };
    // Writes the records to In/USLOV_FORMIR47.DBF, creating the folder first; UPFORM is always 47,
    // and ruleWidth widens USL1 so a rule longer than the default 254 characters reaches the load.
    void write(const QList<Record>& records, int ruleWidth = 254)
    {
        QDir().mkpath(inDir());
        QList<dbase::DbfField> fields = {dbase::DbfField::numeric(QStringLiteral("KOD"), 10),
                                         dbase::DbfField::numeric(QStringLiteral("UPYEAR"), 4),
                                         dbase::DbfField::numeric(QStringLiteral("UPFORM"), 4),
                                         dbase::DbfField::numeric(QStringLiteral("UPTABL"), 6),
                                         dbase::DbfField::numeric(QStringLiteral("UPSTR"), 6),
                                         dbase::DbfField::numeric(QStringLiteral("UPSWOD"), 4),
                                         dbase::DbfField::character(QStringLiteral("UPLPU"), 254),
                                         dbase::DbfField::character(QStringLiteral("USL1"), ruleWidth)};
        dbase::DbfWriter w(QDir(inDir()).filePath(QStringLiteral("USLOV_FORMIR47.DBF")), fields);
        for (const Record& r : records) {
            w.setInteger("KOD", r.kod);
            w.setInteger("UPYEAR", r.year);
            w.setInteger("UPFORM", 47);
            w.setInteger("UPTABL", r.tabl);
            w.setInteger("UPSTR", r.nstr);
            w.setInteger("UPSWOD", r.variant);
            w.setText("UPLPU", r.uplpu);
            w.setText("USL1", r.usl1);
            w.appendRecord();
        }
        w.close();
    }
};

} // namespace

TEST_F(ConditionsFile, MissingFolderAndFilesAreReported)
{
    form47::ConditionsLoad load(shared, prompter, progress);
    // First run: there is no In folder, so it is created and the run fails.
    EXPECT_FALSE(load.run(programDir.path()));
    EXPECT_TRUE(QDir(inDir()).exists());
    // Second run: the folder exists but is empty.
    EXPECT_FALSE(load.run(programDir.path()));
    QFile other(QDir(inDir()).filePath(QStringLiteral("lpu.dbf")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // Third run: a file is present, but not the conditions file.
    EXPECT_FALSE(load.run(programDir.path()));
    EXPECT_EQ(
        prompter.messages(),
        QStringList({QStringLiteral("Папка \"In\" создана в текущей директории. Поместите в неё файл для "
                                    "обновления. Повторите операцию."),
                     QStringLiteral("Не найдены файлы для обновления. Поместите файлы в папку <In> текущей "
                                    "директории."),
                     QStringLiteral("Не найден файл </IN/USLOV_FORMIR47.dbf>")}));
}

TEST_F(ConditionsFile, FirstRecordsYearIsReplacedAndEveryRecordAdded)
{
    const QString longRule = QStringLiteral("30,3100,1,4+").repeated(25); // 300 characters
    // Record 1 is of the edited year, record 2 has a 300-character rule in a 400-wide field,
    // record 3 is of year - 5 and variant 48.
    write({{1, year, 1, 1, 47, QStringLiteral("150100"), QStringLiteral("кол-во")},
           {2, year, 1, 2, 47, QStringLiteral("220100"), longRule},
           {3, year - 5, 2, 1, 48, QStringLiteral("9"), QStringLiteral("62,1000,2,1")}},
          400);
    const auto previousYear = conditions(year - 1, 47, 1);
    // Ok answers the load's confirmation question.
    prompter.answer(ui::Answer::Ok);
    form47::ConditionsLoad load(shared, prompter, progress);
    EXPECT_TRUE(load.run(programDir.path()));
    // Record 2 is refused with a message naming its kod, yet the run succeeds and reports the
    // update.
    EXPECT_EQ(
        prompter.messages(),
        QStringList({QStringLiteral("Не добавлено/обновлено условие kod=2! Возможно длина условия превысила "
                                    "255 символов. Измените условие самостоятельно!"),
                     QStringLiteral("Условия формирования успешно обновлены")}));
    // The whole year of the first record is replaced (table 2 and variant 48 included)...
    EXPECT_EQ(conditions(year, 47, 1).keys(), QList<int>{1});
    EXPECT_TRUE(conditions(year, 48, 2).isEmpty());
    // ... other years keep theirs, and records of another year are added.
    EXPECT_EQ(conditions(year - 1, 47, 1), previousYear);
    EXPECT_EQ(conditions(year - 5, 48, 2)[1][1], QStringLiteral("9"));
}

TEST_F(ConditionsFile, ANumberBeyondItsIntegerColumnRefusesItsRecordByName)
{
    write({{1, year, 1, 1, 47, QStringLiteral("150100"), QStringLiteral("кол-во")},
           {7777777, year, 1, 2, 47, QStringLiteral("220100"), QStringLiteral("кол-во")}});
    const QString path = QDir(inDir()).filePath(QStringLiteral("USLOV_FORMIR47.DBF"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The writer right-aligns 7777777 in the ten-wide KOD field; replacing those ten bytes in
    // place sets a value above the 32-bit integer range while keeping every record's layout.
    bytes.replace(QByteArray("   7777777"), QByteArray("9999999999")); // KOD N;10;0 beyond INTEGER
    file.seek(0);
    file.write(bytes);
    file.close();
    prompter.answer(ui::Answer::Ok);
    form47::ConditionsLoad load(shared, prompter, progress);
    // The bad record is refused by file, record number and field, the run still succeeds, and only
    // record 1 is stored.
    EXPECT_TRUE(load.run(programDir.path()));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0],
              QStringLiteral("Не добавлено/обновлено условие kod=9999999999! Файл \"") +
                  QDir::toNativeSeparators(path) +
                  QStringLiteral("\", запись №2, поле KOD: 9999999999 вне допустимых пределов"));
    EXPECT_EQ(conditions(year, 47, 1).keys(), QList<int>{1});
}

TEST_F(ConditionsFile, CancelAndDamagedFileChangeNothing)
{
    write({{1, year, 1, 1, 47, QStringLiteral("150100"), QStringLiteral("кол-во")}});
    form47::ConditionsLoad load(shared, prompter, progress);
    // Cancel at the confirmation: false, and the year's four rows are still there.
    prompter.answer(ui::Answer::Cancel);
    EXPECT_FALSE(load.run(programDir.path()));
    EXPECT_EQ(conditions(year, 47, 1).size(), 4);

    QFile file(QDir(inDir()).filePath(QStringLiteral("USLOV_FORMIR47.DBF")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(40); // cut inside the field descriptors
    file.close();
    // After Ok the cut file cannot be opened, and again nothing changes.
    prompter.answer(ui::Answer::Ok);
    EXPECT_FALSE(load.run(programDir.path()));
    EXPECT_EQ(prompter.messages().last(),
              QStringLiteral("Ошибка при открытии файла <IN\\USLOV_FORMIR47.dbf>. "
                             "Условия формирования 47 формы не обновлены."));
    EXPECT_EQ(conditions(year, 47, 1).size(), 4);
}
