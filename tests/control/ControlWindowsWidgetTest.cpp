// The control dialog and the control sheet window: the nine kinds, stay-on-top, page count, printed
// pages and the saved path.
#include "control/ControlSheetModel.h"
#include "control/widgets/ControlRunDialog.h"
#include "control/widgets/ControlSheetWindow.h"
#include "support/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPrinter>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace control;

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
    dialog.findChild<QCheckBox*>("CheckBoxCorrection")->setChecked(true);
    EXPECT_TRUE(dialog.useCorrectionMode());
}

TEST(ControlWindowsTest, SheetWindowPrintsAndSaves)
{
    ControlSheetModel sheet;
    ControlSheetWindow window(sheet);
    EXPECT_EQ(window.windowTitle(), "Контроль формы");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window.findChild<QCheckBox*>("CheckBoxOnTop")->setChecked(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    sheet.setLastUsedRow(71);
    EXPECT_EQ(window.pageCount(), 1);
    sheet.setLastUsedRow(150);
    EXPECT_EQ(window.pageCount(), 3);

    sheet.setText(2, "ОШИБКА ПО УСЛОВИЮ: 30,1000,1,1 = 30,1000,2,1");
    sheet.setHeight(3, 30);
    EXPECT_EQ(window.view()->rowHeight(3), 30);

    testsupport::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    window.printPages(printer, 1, 2);
    EXPECT_GT(QFileInfo(dir.filePath("sheet.pdf")).size(), 0);

    EXPECT_EQ(window.savedPath(), "*");
    window.setSaver([&]() -> std::optional<QString> { return dir.filePath("ERROR_x.txt"); });
    window.save();
    EXPECT_EQ(window.savedPath(), QDir::toNativeSeparators(dir.filePath("ERROR_x.txt")));
}
