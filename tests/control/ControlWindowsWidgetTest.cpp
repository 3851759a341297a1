// The control dialog and the control sheet window: the nine kinds, stay-on-top, page count, printed
// pages and the saved path.
#include "control/ControlSheetModel.h"
#include "control/widgets/ControlRunDialog.h"
#include "control/widgets/ControlSheetWindow.h"
#include "support/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>

#include <gtest/gtest.h>

using namespace control;

// With no button touched, kind() reports InForm; the indexes below assume findChildren lists the
// nine radio buttons in the order of the kinds, so index 3 maps to InterYear and index 8 to the
// last kind.
TEST(ControlWindowsTest, DialogOffersNineKindsFirstChosen)
{
    ControlRunDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Проведение контроля");
    const auto radios = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 9);
    EXPECT_EQ(radios[8]->text(), "Штаты-посещения");
    EXPECT_EQ(dialog.kind(), ControlKind::InForm);
    radios[3]->setChecked(true);
    EXPECT_EQ(dialog.kind(), ControlKind::InterYear);
    EXPECT_FALSE(dialog.useCorrectionMode());
    // The box is found by its object name; renaming it in the dialog makes findChild return null
    // and the test crash instead of fail.
    dialog.findChild<QCheckBox*>("CheckBoxCorrection")->setChecked(true);
    EXPECT_TRUE(dialog.useCorrectionMode());
}

TEST(ControlWindowsTest, SheetWindowPrintsAndSaves)
{
    ControlSheetModel sheet;
    ControlSheetWindow window(sheet);
    EXPECT_EQ(window.windowTitle(), "Контроль формы");
    // The window opens on top, and clearing the CheckBoxOnTop box must drop the hint from
    // windowFlags at once, with no further call.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window.findChild<QCheckBox*>("CheckBoxOnTop")->setChecked(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    sheet.setLastUsedRow(71);
    // These two points fix the page size: a change that moves 71 used rows onto a second page, or
    // puts 150 rows on fewer than three pages, fails here.
    EXPECT_EQ(window.pageCount(), 1);
    sheet.setLastUsedRow(150);
    EXPECT_EQ(window.pageCount(), 3);

    sheet.setText(2, "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,1 = 30,1000,2,1");
    sheet.setHeight(3, 30);
    // Only the row given a height changes; row 2 gets text but no height and stays at the model's
    // RowHeight.
    EXPECT_EQ(window.view()->rowHeight(3), 30);
    EXPECT_EQ(window.view()->rowHeight(2), ControlSheetModel::RowHeight);
    // A header longer than the column grows its row instead of being cut at the column's end.
    sheet.setText(0, "МЕЖФОРМ.КОНТРОЛЬ по форме: ф.62-экон.ГОДОВАЯ -> ЛПУ: ГБУЗ \"Березовская центральная "
                     "районная больница\"   ОТЧЕТНЫЙ ГОД: 2025");
    EXPECT_GE(window.view()->rowHeight(0), 2 * ControlSheetModel::RowHeight);

    window.setReportName("квартальный отчет");
    EXPECT_EQ(window.windowTitle(), "Контроль формы — квартальный отчет");

    testsupport::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    window.printPages(printer, 1, 2);
    EXPECT_GT(QFileInfo(dir.filePath("sheet.pdf")).size(), 0);

    // Before any save the path reads "*"; the saver callback then supplies the path, so save()
    // needs no user input, and the stored path comes back with native separators.
    EXPECT_EQ(window.savedPath(), "*");
    window.setSaver([&]() -> std::optional<QString> { return dir.filePath("ERROR_x.txt"); });
    window.save();
    EXPECT_EQ(window.savedPath(), QDir::toNativeSeparators(dir.filePath("ERROR_x.txt")));
}

TEST(ControlWindowsTest, PrintedRowsKeepTheirWholeText)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ControlSheetModel sheet;
    ControlSheetWindow window(sheet);
    // A failure block whose rows wrap (30 and 60 high), as a control run writes it.
    QString longRule = "ОШИБКА ПО УСЛОВИЮ: ";
    // Twelve terms plus a closing pair make a rule long enough to wrap; its last word sits at the
    // very end, so a row cut short on paper loses it and the check below fails.
    for (int i = 1; i <= 12; ++i)
        longRule += QString("30,1000,%1,3+").arg(i);
    longRule += "30,1000,99,3 = 30,1000,100,3 конецстроки";
    const QString description = "т.1000: сумма строк с первой по двенадцатую не равна итогу по учреждению, "
                                "проверьте графу 3 каждой строки и итоговую строку таблицы последнее";
    sheet.setText(0, "ВНУТРИФОРМ.КОНТРОЛЬ по форме: ф.30");
    sheet.setText(2, longRule);
    sheet.setHeight(2, 60);
    sheet.setText(3, description);
    sheet.setHeight(3, 30);
    sheet.setText(4, "Лев. {стр.1, гр.3 = 5}     Прав. {стр.2, гр.3 = 7}  Разница {-2}");
    sheet.setLastUsedRow(4);

    testsupport::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    // printedPageCount asks for the pages this printer needs, so the range covers the whole output
    // however the wrapped rows fall.
    window.printPages(printer, 1, window.printedPageCount(printer));
    QProcess text;
    text.start("pdftotext", {dir.filePath("sheet.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Whitespace is removed on both sides because pdftotext breaks wrapped rows into lines and
    // spaces them its own way; only the order of the remaining characters is compared.
    printed.remove(QRegularExpression("\\s"));
    for (const QString& row : {longRule, description, sheet.text(4)}) {
        QString expected = row;
        expected.remove(QRegularExpression("\\s"));
        EXPECT_TRUE(printed.contains(expected)) << row.toStdString() << "\n---\n" << printed.toStdString();
    }
}
