// The result-set export: the workbook read back with the sheet component's own reader, and the
// saved file converted by LibreOffice when it is installed.
#include "office/DataSetExport.h"

#include "common/Platform.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Each of the 3 records holds key 1001 + r as a 64-bit integer, the text "ЛПУ r", and r * 10.5 + i
// for fields from 2 on. Field 3 of record 1 is null. For example, record 2, field 2 is 2 * 10.5 +
// 2 = 23.
office::DataSetTable sampleTable(int fields)
{
    office::DataSetTable table;
    for (int i = 0; i < fields; ++i)
        table.fieldNames << QStringLiteral("F%1").arg(i);
    for (int r = 0; r < 3; ++r) {
        QVariantList record;
        record << QVariant(qint64(1001 + r)) << QVariant(QStringLiteral("ЛПУ %1").arg(r));
        for (int i = 2; i < fields; ++i)
            record << (i == 3 && r == 1 ? QVariant() : QVariant(r * 10.5 + i));
        table.rows << record;
    }
    return table;
}

// Exported runs one export into a temp "out" folder and reads the workbook back. dir is declared
// first, so it is built before the export and destroyed after the workbook.
struct Exported
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    QString path;
    sheet::Workbook book;

    Exported(const office::DataSetTable& table, const QStringList& captions, const QString& title,
             office::ExportOptions options = {})
    {
        // options is a copy, so redirecting the folder here never touches the caller's options.
        options.folder = dir.filePath(QStringLiteral("out"));
        path = office::exportToWorkbook(table, captions, title, &platform, options);
        book.read(path);
    }
};

TEST(DataSetExport, AFileTheDesktopCannotOpenIsNamedInTheError)
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    // With canOpen false, the fake platform refuses to open the file. The export must then throw,
    // even though the file was written.
    platform.canOpen = false;
    office::ExportOptions options;
    options.folder = dir.filePath(QStringLiteral("out"));
    try {
        office::exportToWorkbook(sampleTable(2), {"Код", "Наименование ЛПУ", "Графа 1", "Графа 2"},
                                 "Состав свода", &platform, options);
        FAIL() << "an export nothing could open reported success";
    } catch (const sheet::SheetError& e) {
        ASSERT_EQ(platform.opened.size(), 1);
        EXPECT_TRUE(QFileInfo::exists(platform.opened[0]));
        // The error must name the written file in native separators, so the user can find it by
        // hand.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(platform.opened[0])))
            << e.message().toStdString();
    }
}

TEST(DataSetExport, WritesTitleCaptionsNumbersAndBorderedBlock)
{
    Exported e(sampleTable(4), {"Код", "Наименование ЛПУ", "Графа 1", "Графа 2"},
               "Состав свода 'Свод по г. Тальску' (3 ЛПУ)");
    ASSERT_EQ(e.platform.opened, QStringList{e.path});
    EXPECT_TRUE(e.path.endsWith(".xlsx"));
    EXPECT_TRUE(QFileInfo(e.path).fileName().startsWith("Состав свода 'Свод по г. Тальску' (3 ЛПУ)_"));

    // Row 1 holds the title and row 2 the captions, with a running "№" in column 1. Data starts at
    // row 3, so field i of record r sits at row 3 + r, column i + 2.
    const sheet::Sheet& s = e.book.sheet(1);
    EXPECT_EQ(s.text(1, 1), "Состав свода 'Свод по г. Тальску' (3 ЛПУ)");
    EXPECT_EQ(s.text(2, 1), "№");
    EXPECT_EQ(s.text(2, 2), "Код");
    EXPECT_EQ(s.text(2, 3), "Наименование ЛПУ");
    EXPECT_EQ(s.text(2, 5), "Графа 2");
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(s.value(3 + r, 1).isNumber());
        EXPECT_EQ(s.value(3 + r, 1).number, r + 1);
        EXPECT_TRUE(s.value(3 + r, 2).isNumber()) << "keys are numbers";
        EXPECT_EQ(s.value(3 + r, 2).number, 1001 + r);
        EXPECT_TRUE(s.value(3 + r, 3).isText());
    }
    // Row 5, column 4 is record 2, field 2: 2 * 10.5 + 2 = 23.
    EXPECT_DOUBLE_EQ(s.value(5, 4).number, 23.0);
    EXPECT_TRUE(s.isEmpty(4, 5)) << "a null stays an empty cell";

    // Thin borders on A2 to E5 and nothing outside.
    for (auto [row, col] : {std::pair{2, 1}, {2, 5}, {5, 1}, {5, 5}, {3, 3}}) {
        const sheet::CellFormat& f = s.format(row, col);
        EXPECT_EQ(f.left.style, sheet::BorderStyle::Thin) << row << "," << col;
        EXPECT_EQ(f.bottom.style, sheet::BorderStyle::Thin) << row << "," << col;
        EXPECT_FALSE(f.wrap);
    }
    EXPECT_EQ(s.format(1, 1).bottom.style, sheet::BorderStyle::None);
    EXPECT_EQ(s.format(6, 1).top.style, sheet::BorderStyle::None);
    EXPECT_EQ(s.format(3, 6).left.style, sheet::BorderStyle::None);
    // The name column is wider than the number column.
    EXPECT_GT(s.columnWidth(3), s.columnWidth(1));
}

TEST(DataSetExport, HandlesMoreFieldsThanSingleLetterColumns)
{
    Exported e(sampleTable(30), {}, "Широкая выборка");
    const sheet::Sheet& s = e.book.sheet(1);
    // With 30 fields plus "№", the sheet needs 31 columns, past Z. Column 31 is record 0, field
    // 29: 0 * 10.5 + 29 = 29.
    EXPECT_DOUBLE_EQ(s.value(3, 31).number, 29.0); // column AE
    // The border ends at the last used column and must not spill into column 32.
    EXPECT_EQ(s.format(4, 31).right.style, sheet::BorderStyle::Thin);
    EXPECT_EQ(s.format(4, 32).left.style, sheet::BorderStyle::None);
}

TEST(DataSetExport, CaptionsFromColumnCAndGivenWidths)
{
    office::ExportOptions options;
    // Captions start at column C, so B keeps no caption. The third width entry is checked against
    // column 3 after dividing the read-back width by 256.
    options.firstCaptionColumn = 3;
    options.columnWidths = {0, 0, 400 / 6.0, 100 / 6.0};
    Exported e(sampleTable(3), {"ЛПУ", "Значение"}, "Состав свода:  год - [2024]", options);
    const sheet::Sheet& s = e.book.sheet(1);
    EXPECT_TRUE(s.isEmpty(2, 2));
    EXPECT_EQ(s.text(2, 3), "ЛПУ");
    EXPECT_EQ(s.text(2, 4), "Значение");
    EXPECT_NEAR(s.columnWidth(3) / 256.0, 400 / 6.0, 0.5);
}

TEST(DataSetExport, EmptyResultAndModelSource)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Код", "Наименование"});
    // A model with no rows still gives field names from its header labels, and the export writes
    // captions but no data rows.
    office::DataSetTable empty = office::DataSetTable::fromModel(model);
    EXPECT_EQ(empty.fieldNames, (QStringList{"Код", "Наименование"}));
    Exported e(empty, empty.fieldNames, "Пусто");
    EXPECT_EQ(e.book.sheet(1).text(2, 3), "Наименование");
    EXPECT_TRUE(e.book.sheet(1).isEmpty(3, 1));

    model.appendRow({new QStandardItem("1001"), new QStandardItem("Больница")});
    // The EditRole value 1001 is checked as an integer after conversion, so the table takes cell
    // values from the model.
    model.setData(model.index(0, 0), 1001, Qt::EditRole);
    const office::DataSetTable one = office::DataSetTable::fromModel(model);
    ASSERT_EQ(one.rows.size(), 1);
    EXPECT_EQ(one.rows[0][0].toInt(), 1001);
    EXPECT_EQ(one.rows[0][1].toString(), "Больница");
}

TEST(DataSetExport, UniqueReadableFileNames)
{
    testsupport::TempDir dir;
    // Characters not allowed in file names must be removed so that "a b c_" starts the name. No
    // '/' may survive.
    const QString first = office::uniqueFilePath(dir.path(), "a/b:c*?\"<>|", ".xlsx");
    EXPECT_FALSE(QFileInfo(first).fileName().contains(u'/'));
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("a b c_"));
    testsupport::writeFile(first, "x");
    // When the first name already exists, the next call must pick another path, ending in " (2)"
    // before the extension.
    const QString second = office::uniqueFilePath(dir.path(), "a/b:c*?\"<>|", ".xlsx");
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(" (2).xlsx"));
}

TEST(DataSetExport, LibreOfficeOpensTheWorkbook)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed: the conversion check needs LibreOffice";
    Exported e(sampleTable(4), {"Код", "Наименование ЛПУ", "Графа 1", "Графа 2"}, "Проверка");
    const QString outDir = e.dir.filePath("pdf");
    QProcess p;
    // A headless conversion to PDF, given up to two minutes, checks that LibreOffice can open the
    // workbook. The output takes the workbook's base name.
    p.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", outDir, e.path});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_TRUE(QFileInfo::exists(QDir(outDir).filePath(QFileInfo(e.path).completeBaseName() + ".pdf")));
}

} // namespace
