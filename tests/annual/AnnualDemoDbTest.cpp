// The demo region shows the annual sheet's own cases: the ratio comparison of the form "12" and
// the indicators of tables 3100 and 2510 of the form "30", with red rows where the figures jumped.
#include "annual/AnnualTable.h"
#include "annual/TablePrintHeading.h"
#include "database/ReportDatabaseFixture.h"

#include "common/Platform.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using annual::AnnualTable;

const QLocale ru(QLocale::Russian, QLocale::Russia);
constexpr int Crb = 220100; // Березовская ЦРБ keeps the forms "12" and "30"
constexpr int OtherCrb = 220200;

class AnnualDemoTest : public ::testing::Test
{
protected:
    AnnualDemoTest()
    {
        session.fio = "Соколова Ирина Павловна";
        session.accessGroup = 3;
        table.setLocale(ru);
    }
    bool open(const QString& form, const QString& tabl)
    {
        return table.openTable({year, form, tabl, Crb, year - 3, false});
    }
    sheet::Sheet& sheet() { return book.currentSheet(); }
    int rowOf(int nstr)
    {
        for (int row = table.firstDataRow(); row <= table.lastDataRow(); ++row)
            if (sheet().text(row, 3).trimmed() == QString::number(nstr))
                return row;
        return 0;
    }
    // Whether the comparison of data column k in row nstr paints the three cells red.
    bool red(int nstr, int k)
    {
        return sheet().format(rowOf(nstr), AnnualTable::currColumn(k)).font.color == sheet::kRed;
    }
    QString comparison(int nstr, int k) { return sheet().text(rowOf(nstr), AnnualTable::compColumn(k)); }
    // Every stored figure of an institution, one text per row, to compare before and after.
    QStringList figuresOf(int idLpu)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select yeary, id_tabl, nstr, data_1, data_2, data_3, data_4, update_time from "
                             "data_obl where id_lpu = :l order by yeary, id_tabl, nstr");
        st.set("l", idLpu);
        st.execute();
        QStringList rows;
        while (st.next()) {
            QStringList fields;
            for (int i = 0; i < 8; ++i)
                fields << st.value(i).toString();
            rows << fields.join(u'|');
        }
        return rows;
    }
    double stored(int idLpu, int y, int idTabl, int nstr)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select data_1 from data_obl where id_lpu = :l and yeary = :y and id_tabl = :t "
                             "and nstr = :n");
        st.set("l", idLpu);
        st.set("y", y);
        st.set("t", idTabl);
        st.set("n", nstr);
        return st.scalar().toDouble();
    }
    // What granel's selection bar writes into the session when the person picks something else.
    void barMovesTo(int idLpu, int y, const QString& form)
    {
        session.idLpu = idLpu;
        session.yeary = y;
        session.form = form;
        session.layoutYear = y - 3;
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    db::Transaction shared{fx.database()};
    shell::Session session;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    common::FixedPlatform platform;
    sheet::Workbook book;
    AnnualTable table{fx.database(), shared, session, prompter, progress, platform, book};
};

TEST_F(AnnualDemoTest, FormTwelveComparesByRatio)
{
    ASSERT_TRUE(open("12", "1000"));
    EXPECT_EQ(table.view().notes.value(1), "*Красным обозначены строки, где частное текущ.и пред.год > 1,5;");
    EXPECT_TRUE(red(3, 1));
    EXPECT_EQ(comparison(3, 1), "1,68");
    EXPECT_TRUE(red(5, 2));
    EXPECT_EQ(comparison(5, 2), "-1,9");
    EXPECT_FALSE(red(2, 1));
    EXPECT_TRUE(comparison(2, 1).isEmpty());
}

TEST_F(AnnualDemoTest, FormThirtyBedAndExaminationIndicators)
{
    ASSERT_TRUE(open("30", "3100"));
    EXPECT_EQ(table.dataColumns(), 12);
    const int first = AnnualTable::compColumn(12) + 1;
    EXPECT_EQ(sheet().text(1, first), "Показатели");
    EXPECT_EQ(sheet().maxCol(), first + 5);
    // Admissions (column 5, its figure 3) of the paediatric beds doubled.
    EXPECT_TRUE(red(4, 3));
    EXPECT_FALSE(red(2, 3));
    // Bed days per average bed of the reporting year: D12 / D4 (74162 / 227), not the "0" of an
    // unreadable value.
    EXPECT_EQ(sheet().text(rowOf(1), first + 1), "326,7");

    ASSERT_TRUE(open("30", "2510"));
    const int percent = AnnualTable::compColumn(4) + 1;
    EXPECT_EQ(sheet().text(2, percent), "Процент осмотренных");
    EXPECT_EQ(sheet().text(rowOf(3), percent), "81,9");     // 100 * 10710 / 13070, cut
    EXPECT_EQ(sheet().text(rowOf(3), percent + 1), "35,9"); // 100 * 4830 / 13450
    // The examined adults (column 4, its figure 2) fell to less than half.
    EXPECT_TRUE(red(3, 2));
    EXPECT_FALSE(red(1, 2));
}

// The open table keeps its institution, year and table while the selection bar moves on: saving,
// the close question and deleting act on the table that is open.
TEST_F(AnnualDemoTest, PrintHeadingNamesTheOpenTableWhateverTheBarShows)
{
    ASSERT_TRUE(open("ф.30", "1000")) << prompter.messages().join(u'\n').toStdString();
    barMovesTo(OtherCrb, year - 1, "ф.12");
    const annual::TablePrintHeading h = annual::printHeadingOf(table.opened(), shared);
    EXPECT_EQ(h.institution, "ГБУЗ \"Березовская центральная районная больница\"");
    EXPECT_EQ(h.form, "ф.30");
    EXPECT_EQ(h.table, "1000");
    EXPECT_EQ(h.year, QString::number(year));
}

TEST_F(AnnualDemoTest, OpenTableIsNotRedirectedByTheSelectionBar)
{
    const QStringList otherBefore = figuresOf(OtherCrb);
    ASSERT_FALSE(otherBefore.isEmpty());
    ASSERT_TRUE(open("ф.30", "1000")) << prompter.messages().join(u'\n').toStdString();
    const int idTabl = table.idTabl();
    const QStringList ownBefore = figuresOf(Crb);
    sheet().setNumber(rowOf(1), AnnualTable::currColumn(1), 777);
    table.keyPressed();

    barMovesTo(OtherCrb, year - 1, "ф.12");
    ASSERT_TRUE(table.saveClicked());
    EXPECT_EQ(figuresOf(OtherCrb), otherBefore);
    EXPECT_EQ(stored(Crb, year, idTabl, 1), 777);
    // Only this year's rows of the open table changed, and each row's time has the stored format.
    const QStringList ownAfter = figuresOf(Crb);
    ASSERT_EQ(ownAfter.size(), ownBefore.size());
    for (int i = 0; i < ownAfter.size(); ++i) {
        const QStringList f = ownAfter[i].split(u'|');
        if (f[0].toInt() == year && f[1].toInt() == idTabl)
            EXPECT_TRUE(QDateTime::fromString(f[7], "dd.MM.yyyy hh:mm:ss").isValid()) << f[7].toStdString();
        else
            EXPECT_EQ(ownAfter[i], ownBefore[i]);
    }

    // Picking a consolidation does not switch the unsaved-figures question off.
    table.keyPressed();
    barMovesTo(20, year, "ф.30");
    prompter.answer(ui::Answer::No);
    EXPECT_FALSE(table.closeTable());
    EXPECT_EQ(prompter.questions().value(0),
              "Данные в таблице не сохранены, закрыть таблицу без сохранения?");
    // The main window's close asks about the program.
    prompter.answer(ui::Answer::No);
    EXPECT_FALSE(table.closeTable(AnnualTable::Closing::Program));
    EXPECT_EQ(prompter.questions().value(1),
              "Данные в таблице не сохранены, закрыть программу без сохранения?");

    // Deleting removes the open table's rows, not the other institution's.
    barMovesTo(OtherCrb, year, "ф.30");
    prompter.answer(ui::Answer::Ok);
    table.deleteTable();
    EXPECT_EQ(figuresOf(OtherCrb), otherBefore);
    EXPECT_EQ(prompter.messages().last(), "Таблица удалена");
    db::Transaction tr(fx.database(), db::Transaction::readParameters());
    db::Statement st(tr, "select count(*) from data_obl where id_lpu = :l and yeary = :y and id_tabl = :t");
    st.set("l", Crb);
    st.set("y", year);
    st.set("t", idTabl);
    EXPECT_EQ(st.scalar().toInt(), 0);
}

} // namespace

// Every heading block is tall enough to show its whole text in the width it is shown with, in the
// two-year view and in the reporting-year view (a long heading of form 30 was clipped).
TEST_F(AnnualDemoTest, HeadingRowsFitTheirTextInBothViews)
{
    ASSERT_TRUE(open("ф.30", "1000"));
    const QFont font = sheet::TextMeasurer::font("Arial Cur", 8);
    const double lineHeight = sheet::TextMeasurer::lineHeightPixels(font);
    auto clipped = [&] {
        QStringList found;
        sheet::Sheet& s = sheet();
        const int titleRows = table.firstDataRow() - 3;
        for (int r = 1; r <= titleRows; ++r)
            for (int c = 5; c <= s.maxCol(); ++c) {
                const sheet::CellRange block = s.mergeAt(r, c);
                if (block.isNull() || block.firstRow != r || block.firstCol != c || s.text(r, c).isEmpty())
                    continue;
                double width = 0, height = 0;
                for (int cc = block.firstCol; cc <= block.lastCol; ++cc)
                    width += s.columnWidthPixels(cc);
                for (int rr = block.firstRow; rr <= block.lastRow; ++rr)
                    height += s.rowHeightPixels(rr);
                if (width <= 0)
                    continue; // a hidden column
                const int lines = sheet::TextMeasurer::lineCount(s.text(r, c), font, width - 4);
                if (height + 0.5 < lines * lineHeight)
                    found << QStringLiteral("%1: %2 lines in %3 px").arg(s.text(r, c)).arg(lines).arg(height);
            }
        return found.join(u'\n').toStdString();
    };
    EXPECT_EQ(clipped(), "");
    table.showReportingYearOnly();
    EXPECT_EQ(clipped(), "");
    table.showBothYears();
    EXPECT_EQ(clipped(), "");
}
