// exportToWorkbook: any table of results (a select, a grid's model) written into a new .xlsx
// workbook and shown with the desktop's default application.
//
// The layout of the sheet: A1 the title; row 2 "№" in column A and one caption per field from
// column B on; from row 3 one row per record, its running number in column A and field i in column
// i + 2 (numbers as numbers, everything else as text); thin borders on A2 to the last filled cell,
// no wrapping; columns fitted to their texts unless the caller gives widths. Any number of fields.
//
//     office::DataSetTable table = office::DataSetTable::fromStatement(st); // an executed select
//     office::exportToWorkbook(table, {"Код", "Наименование ЛПУ"}, caption, platform);
//
// A field whose caption is empty keeps an empty title cell (e.g. a hidden key column); pass
// ExportOptions::firstCaptionColumn 3 to start the titles at column C instead of B.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace common {
class Platform;
}
namespace db {
class Statement;
}
namespace sheet {
class Workbook;
}

namespace office {

// The records of a result set in memory. A value that is a number (integer or floating QVariant)
// is written as a number; a null value leaves its cell empty.
struct DataSetTable
{
    QStringList fieldNames;
    QList<QVariantList> rows;

    int fieldCount() const { return int(fieldNames.size()); }
    // Reads every remaining row of an executed select (the statement's cursor ends closed).
    static DataSetTable fromStatement(db::Statement& statement);
    // Every row and column of a model (DisplayRole, or EditRole when that holds a number).
    static DataSetTable fromModel(const QAbstractItemModel& model);
};

struct ExportOptions
{
    // Folder of the new file; empty: defaultOutputFolder(). Created when missing.
    QString folder;
    // The file's name without extension; empty: made from the title. A date and time are added,
    // and a counter when a file of that name exists already.
    QString fileStem;
    // Column of the first caption in row 2 (2 = B: one caption per field).
    int firstCaptionColumn = 2;
    // Widths in characters by sheet column (1 = A); 0 or missing: fitted to the texts.
    QList<double> columnWidths;
};

// Builds the sheet of the export into `book` (its first sheet, replaced).
void fillDataSetWorkbook(sheet::Workbook& book, const DataSetTable& table, const QStringList& captions,
                         const QString& title, const ExportOptions& options = {});

// Writes the workbook to a new file and opens it through `platform` (nullptr: not opened).
// Returns the file's path; throws sheet::SheetError when it cannot be written, or when it was
// written but the desktop could not open it (the message names the file).
// Formerly ExportDataSetToExcel.
QString exportToWorkbook(const DataSetTable& table, const QStringList& captions, const QString& title,
                         common::Platform* platform, const ExportOptions& options = {});

// Where exported workbooks go: $GRANEL_OUTPUT_DIR when set, else the user's documents folder
// (the home folder when there is none).
QString defaultOutputFolder();

// A new file name in `folder`: stem made readable for a file system (no / \ : * ? " < > |, at most
// 100 characters) + "_" + yyyyMMdd_HHmmss + extension, with " (2)", " (3)" ... when taken.
QString uniqueFilePath(const QString& folder, const QString& stem, const QString& extension);

} // namespace office
