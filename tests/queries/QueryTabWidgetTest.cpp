// The query tab on the demo region: the lists of a table filled, a header of form 30 written for
// two institutions in both layouts and "Выполнить запрос" filling it; the indicator lists.
#include "queries/widgets/QueryTab.h"

#include "database/ReportDatabaseFixture.h"
#include "sheet/Workbook.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

using namespace queries;

namespace {

// Each index must name an existing item; list->item returns null past the end.
void tick(QListWidget* list, const QList<int>& rows)
{
    for (int r : rows)
        list->item(r)->setCheckState(Qt::Checked);
}

// Adds an institution the way the tab lists them, checkable and already ticked, so the header
// includes it.
void addInstitution(QListWidget* list, int key, const QString& name)
{
    auto* item = new QListWidgetItem(listitem::institutionItem(key, name), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

// Buttons are found by object name. ASSERT_NE inside this void helper returns only from the
// helper, though the failure is still recorded.
void click(QueryTab& tab, const char* name)
{
    auto* b = tab.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Runs the check on the next modal dialog of the given type, then closes it (accept or reject).
template <typename Dialog> void onNextDialog(std::function<void(Dialog*)> check, bool accept)
{
    QTimer::singleShot(0, [check, accept] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog";
            // Any other modal widget is closed so its loop returns and the test cannot hang.
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        check(d);
        accept ? d->accept() : d->reject();
    });
}

} // namespace

TEST(QueryTab, HeaderOfForm30IsWrittenAndComputedInBothLayouts)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    ui::ScriptedPrompter prompter;
    QueryTabContext c;
    c.database = &fx.database();
    c.prompter = &prompter;
    QueryTab tab(c);
    tab.setMode(QueryMode::AnnualFigures);
    tab.findChild<QLineEdit*>(QStringLiteral("E2Year"))->setText(QString::number(year));
    tab.findChild<QComboBox*>(QStringLiteral("CB2Form"))->setEditText(QStringLiteral("ф.30"));
    tab.findChild<QLineEdit*>(QStringLiteral("E2Tabl"))->setText(QStringLiteral("1000"));
    // Fills list 1 with the table's rows and list 2 with its columns. Each item text is the code,
    // spaces, then the name.
    tab.fillAnnualLists();
    ASSERT_GE(tab.list(1)->count(), 3);
    EXPECT_TRUE(tab.list(1)->item(0)->text().startsWith(QStringLiteral("1          Врачи")));
    EXPECT_EQ(tab.layout(), QueryLayout::InstitutionsDown);
    // Two rows, the third column and two institutions: layout 1 writes two items in columns 3 and
    // 4, and institutions in rows 9 and 10.
    tick(tab.list(1), {0, 1});
    tick(tab.list(2), {2});
    addInstitution(tab.list(3), 220100, QStringLiteral("Березовская ЦРБ"));
    addInstitution(tab.list(3), 22, QStringLiteral("Свод по Березовскому району"));

    tab.writeHeader(false);
    tab.runQuery();
    const sheet::Sheet& s = tab.book().currentSheet();
    EXPECT_EQ(s.text(7, 3), QStringLiteral("30,1000,1,5"));
    EXPECT_EQ(s.text(9, 1), QStringLiteral("Березовская ЦРБ"));
    EXPECT_EQ(s.value(9, 3).kind, sheet::CellValue::Kind::Number);
    // Row 10 is district 22's consolidation.
    EXPECT_GT(s.value(10, 3).number, s.value(9, 3).number); // the district sums its institutions

    // Rewritten in layout 2, institution 22 is second, so it takes column 8, with its key in row 1
    // and the first item's figure in row 9.
    tab.setLayout(QueryLayout::ItemsDown);
    tab.writeHeader(false);
    tab.runQuery();
    const sheet::Sheet& s2 = tab.book().currentSheet();
    EXPECT_EQ(s2.value(1, 8).number, 22);
    EXPECT_EQ(s2.value(9, 8).kind, sheet::CellValue::Kind::Number);
    // A valid header and run leave no message.
    EXPECT_TRUE(prompter.messages().isEmpty());

    // A table that does not exist.
    tab.findChild<QLineEdit*>(QStringLiteral("E2Tabl"))->setText(QStringLiteral("4444"));
    tab.fillAnnualLists();
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("Такой формы или таблицы не существует!")});
}

TEST(QueryTab, IndicatorListsOfBothModes)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int current = dbtest::ReportDatabaseFixture::demoCurrentYear();
    ui::ScriptedPrompter prompter;
    QueryTabContext c;
    c.database = &fx.database();
    c.prompter = &prompter;
    QueryTab tab(c);
    // List 1 holds indicator groups, list 2 the indicators of ticked groups and list 4 the bed
    // profiles.
    tab.setMode(QueryMode::AnnualIndicators);
    tab.findChild<QLineEdit*>(QStringLiteral("E2Year"))->setText(QString::number(current - 1));
    tab.fillAnnualLists();
    ASSERT_EQ(tab.list(1)->count(), 3);
    tab.list(1)->item(1)->setCheckState(Qt::Checked); // "Коечный фонд"
    ASSERT_EQ(tab.list(2)->count(), 3);
    EXPECT_TRUE(tab.list(2)->item(1)->text().startsWith(QStringLiteral("2   Средняя занятость койки")));
    // A profile indicator opens the bed profiles.
    tab.list(2)->item(1)->setCheckState(Qt::Checked);
    // Four profiles appear, and the tab shows one message while opening them.
    EXPECT_EQ(tab.list(4)->count(), 4);
    EXPECT_EQ(prompter.messages().size(), 1);

    // Quarterly: the year steps back to the catalogue of current - 3.
    tab.setMode(QueryMode::QuarterlyIndicators);
    tab.findChild<QLineEdit*>(QStringLiteral("E2YearKv"))->setText(QString::number(current - 1));
    tab.fillQuarterlyLists();
    ASSERT_EQ(tab.list(1)->count(), 1);
    tab.list(1)->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(tab.list(2)->count(), 3);
}

TEST(QueryTab, SheetToolsCopyAsCellsPageSetupAndColumnsPanel)
{
    ui::ScriptedPrompter prompter;
    QueryTabContext c;
    c.prompter = &prompter;
    // No database is set; the sheet tools work on the sheet alone.
    QueryTab tab(c);
    sheet::Sheet& s = tab.book().currentSheet();
    s.setText(1, 1, QStringLiteral("Березовская ЦРБ"));
    s.setFontBold(sheet::CellRange{1, 1, 1, 1}, true);
    s.setNumber(1, 2, 12.5);
    s.setText(2, 1, QStringLiteral("a<b & c"));
    s.merge(sheet::CellRange{2, 1, 2, 2});
    // A bold name, a number and text with HTML-special characters in a merged two-cell row, all
    // selected as 2 by 2.
    s.setSelection(sheet::CellRange{1, 1, 2, 2});

    // Copy: tab-separated text and an HTML table that spreadsheets paste as cells.
    click(tab, "SB3");
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // The plain text is tab-separated with rows ended by a newline. The merged row still yields
    // its empty second cell, hence the trailing tab.
    EXPECT_EQ(copied->text(), QStringLiteral("Березовская ЦРБ\t12.5\na<b & c\t"));
    ASSERT_TRUE(copied->hasHtml());
    const QString html = copied->html();
    // The HTML keeps bold as font-weight, right-aligns the number, writes the merge as colspan 2
    // and escapes < and &.
    EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"font-weight:bold;"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">Березовская ЦРБ</td>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("text-align:right"))) << html.toStdString(); // the number
    EXPECT_TRUE(html.contains(QStringLiteral("<td colspan=\"2\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(">a&lt;b &amp; c</td></tr></table>"))) << html.toStdString();
    // Pasting it back lands the text at the active cell.
    s.setActiveCell(5, 3);
    // SpeedButton26 pastes from the clipboard at the active cell: the name at (5,3) and the number
    // at (5,4).
    click(tab, "SpeedButton26");
    EXPECT_EQ(s.text(5, 3), QStringLiteral("Березовская ЦРБ"));
    EXPECT_EQ(s.value(5, 4).number, 12.5);

    // Printing shows the page set-up with the layout's settings first; cancelling it prints nothing.
    tab.setLayout(QueryLayout::ItemsDown);
    // Layout 2 defaults shown before printing: landscape, fit 3 pages wide by 50 tall, the footer
    // and a left margin of 1.27. Rejecting the dialog leaves the settings as they were.
    onNextDialog<QDialog>(
        [](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("PageSetupDialog"));
            EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("Landscape"))->isChecked());
            EXPECT_EQ(d->findChild<QSpinBox*>(QStringLiteral("FitWide"))->value(), 3);
            EXPECT_EQ(d->findChild<QSpinBox*>(QStringLiteral("FitTall"))->value(), 50);
            EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("Footer"))->text(), QStringLiteral("Стр.&P"));
            EXPECT_DOUBLE_EQ(d->findChild<QDoubleSpinBox*>(QStringLiteral("LeftMargin"))->value(), 1.27);
        },
        false);
    click(tab, "SpeedButton12");
    EXPECT_EQ(s.printSettings().footer, QStringLiteral("Стр.&P"));

    // Accepted changes stay with the sheet and the print dialog follows; untouched margins keep
    // their exact value.
    onNextDialog<QDialog>(
        [](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("Footer"))->setText(QStringLiteral("Лист &P из &N"));
            // The 2.54 entered here is expected to be stored as 1.0, while the untouched top
            // margin stays exactly 0.5 rather than passing through the dialog's rounding.
            d->findChild<QDoubleSpinBox*>(QStringLiteral("LeftMargin"))->setValue(2.54);
            d->findChild<QRadioButton*>(QStringLiteral("Portrait"))->setChecked(true);
            // The print dialog that follows is rejected, so nothing is printed.
            onNextDialog<QPrintDialog>([](QPrintDialog*) {}, false);
        },
        true);
    click(tab, "SpeedButton12");
    EXPECT_EQ(s.printSettings().footer, QStringLiteral("Лист &P из &N"));
    EXPECT_DOUBLE_EQ(s.printSettings().leftMargin, 1.0);
    EXPECT_EQ(s.printSettings().topMargin, 0.5);
    EXPECT_FALSE(s.printSettings().landscape);

    // The columns list over the whole panel and back.
    tab.show();
    click(tab, "SpeedButton27");
    EXPECT_FALSE(tab.list(1)->isVisible());
    EXPECT_FALSE(tab.list(3)->isVisible());
    EXPECT_TRUE(tab.list(2)->isVisible());
    click(tab, "SpeedButton28");
    EXPECT_TRUE(tab.list(1)->isVisible());
    EXPECT_TRUE(tab.list(3)->isVisible());
    // The sheet over the lists and the layout box, and back.
    auto* run = tab.findChild<QWidget*>(QStringLiteral("SpeedButton4"));
    click(tab, "SpeedButton1");
    EXPECT_FALSE(tab.list(2)->isVisible());
    EXPECT_FALSE(run->isVisible());
    click(tab, "SpeedButton2");
    EXPECT_TRUE(tab.list(2)->isVisible());
    EXPECT_TRUE(run->isVisible());
}
