// The document windows: the batch window's choice read from its check lists, the format dialog's
// defaults, and the preview window holding the built workbook.
#include "documents/widgets/DocumentBatchDialog.h"
#include "documents/widgets/DocumentFormatDialog.h"
#include "documents/widgets/DocumentPreviewWindow.h"

#include "sheet/Workbook.h"
#include "sheet/widgets/SheetView.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace documents;

TEST(DocumentWindows, BatchChoiceFromTheTickedItems)
{
    // Each institution line holds a code, padding and a name, and the request should carry the
    // code as idLpu and the name without the padding. A form added twice is listed once.
    DocumentBatchDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Form31"));
    dialog.institutionSink().addInstitution(QStringLiteral("220100                    Березовская ЦРБ"));
    dialog.institutionSink().addInstitution(QStringLiteral("220200                    Озёрная ЦРБ"));
    dialog.formSink().addForm(QStringLiteral("ф.12"));
    dialog.formSink().addForm(QStringLiteral("ф.30"));
    dialog.formSink().addForm(QStringLiteral("ф.12")); // listed once
    ASSERT_EQ(dialog.forms()->count(), 2);
    dialog.institutions()->item(1)->setCheckState(Qt::Checked);
    dialog.forms()->item(0)->setCheckState(Qt::Checked);
    dialog.forms()->item(1)->setCheckState(Qt::Checked);

    BatchRequest seen;
    // setRun replaces the batch work, so runBatch hands this lambda the request built from the
    // ticked items: only the second institution and both forms. xls is on by default.
    dialog.setRun([&](const BatchRequest& request, ui::Progress&) { seen = request; });
    dialog.runBatch();
    EXPECT_EQ(seen.forms, (QStringList{QStringLiteral("ф.12"), QStringLiteral("ф.30")}));
    ASSERT_EQ(seen.institutions.size(), 1);
    EXPECT_EQ(seen.institutions[0].idLpu, 220200);
    EXPECT_EQ(seen.institutions[0].name, QStringLiteral("Озёрная ЦРБ"));
    EXPECT_TRUE(seen.xls);
    EXPECT_FALSE(seen.doc);
}

TEST(DocumentWindows, FormatDialogDefaultsAndPreviewWindow)
{
    DocumentFormatDialog formats;
    EXPECT_TRUE(formats.show());
    // reset takes the xls flag first and the doc flag second.
    formats.reset(false, true);
    EXPECT_FALSE(formats.xls());
    EXPECT_TRUE(formats.doc());

    DocumentPreviewWindow preview(DocumentPreviewWindow::Kind::Quarterly);
    EXPECT_EQ(preview.objectName(), QStringLiteral("FormPrintKv"));
    preview.setSavedPath(QStringLiteral("/out/2016кв6_ЦРБ.xlsx"));
    EXPECT_EQ(preview.savedPath(), QStringLiteral("/out/2016кв6_ЦРБ.xlsx"));
    // The print settings are taken as a local copy, so the changed area has to be set back on the
    // sheet before refresh.
    sheet::PrintSettings p = preview.workbook().sheet(1).printSettings();
    p.printArea = sheet::CellRange(1, 1, 20, 11);
    preview.workbook().sheet(1).setPrintSettings(p);
    preview.refresh();
    EXPECT_EQ(preview.sheetView()->objectName(), QStringLiteral("F1B3"));

    // Page set-up changes the sheet's print settings and keeps the rest of them.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QRadioButton*>(QStringLiteral("Landscape"))->setChecked(true);
        d->accept();
    });
    preview.findChild<QPushButton*>(QStringLiteral("ButtonPageSetup"))->click();
    EXPECT_TRUE(preview.workbook().sheet(1).printSettings().landscape);
    EXPECT_EQ(preview.workbook().sheet(1).printSettings().printArea, sheet::CellRange(1, 1, 20, 11));
}

} // namespace
