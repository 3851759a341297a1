// The export of a result set into a workbook: built on the sheet component, saved as .xlsx.
#include "office/DataSetExport.h"

#include "common/Platform.h"
#include "db/Statement.h"
#include "sheet/SheetError.h"
#include "sheet/SheetTypes.h"
#include "sheet/Workbook.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace office {

namespace {

// The sheet layout is fixed: the title in row 1, captions in row 2 and records from row 3. Column
// 1 holds a running number, so record field i lands in column i + 2. The width limits are in
// characters.
constexpr int kTitleRow = 1;
constexpr int kCaptionRow = 2;
constexpr int kFirstDataRow = 3;
constexpr double kMaxFittedWidth = 80; // characters
constexpr double kMinFittedWidth = 4;

// Only these numeric types become number cells. Bools, strings, dates and anything else are
// written as text.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return value.toString();
}

// Column 1 of the caption row always gets "№", and the other captions start at firstColumn. At
// most max(fieldCount, 1) captions are written, and an empty caption leaves its cell blank.
void writeCaptions(sheet::Sheet& s, const QStringList& captions, int fieldCount, int firstColumn)
{
    s.setText(kCaptionRow, 1, QStringLiteral("№"));
    const int count = std::min<int>(int(captions.size()), std::max(fieldCount, 1));
    for (int i = 0; i < count; ++i)
        if (!captions[i].isEmpty())
            s.setText(kCaptionRow, firstColumn + i, captions[i]);
}

void writeRecords(sheet::Sheet& s, const DataSetTable& table)
{
    int row = kFirstDataRow;
    for (const QVariantList& record : table.rows) {
        // The running number is row - 2, so the first record in row 3 gets 1.
        s.setNumber(row, 1, row - kCaptionRow);
        for (int i = 0; i < int(record.size()); ++i) {
            const QVariant& v = record[i];
            // A null value leaves its cell empty rather than writing empty text.
            if (v.isNull())
                continue;
            if (isNumber(v))
                s.setNumber(row, i + 2, v.toDouble());
            else
                s.setText(row, i + 2, textOf(v));
        }
        ++row;
    }
}

// Widths of the block's columns: given ones, else the longest text of the column from row 2 on.
void setWidths(sheet::Sheet& s, int lastRow, int lastCol, const QList<double>& given)
{
    // Given width 0 applies to column 1. A missing, zero or negative width means the column is
    // fitted to its longest text plus 2, kept within 4..80. A longest text of 10 gives 12
    // characters, stored as 12 × 256 = 3072 units. The measuring starts at the caption row, so the
    // title does not widen column 1.
    for (int col = 1; col <= lastCol; ++col) {
        double chars = col <= given.size() ? given[col - 1] : 0;
        if (chars <= 0) {
            int longest = 0;
            for (int row = kCaptionRow; row <= lastRow; ++row)
                longest = std::max<int>(longest, int(s.text(row, col).size()));
            chars = std::clamp(longest + 2.0, kMinFittedWidth, kMaxFittedWidth);
        }
        s.setColumnWidth(col, int(chars * 256));
    }
}

// Characters not allowed in file names, and control characters, become spaces. simplified then
// collapses runs of spaces, so "Sales: Q1/Q2" becomes "Sales Q1 Q2". The result is cut to 100
// characters.
QString readableStem(const QString& text)
{
    QString stem;
    for (QChar c : text) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            stem += u' ';
        else
            stem += c;
    }
    stem = stem.simplified();
    if (stem.size() > 100)
        stem = stem.left(100).trimmed();
    // A stem that is empty or starts with a dot gets the default word prefixed, so ".x" becomes
    // "Выгрузка.x".
    if (stem.isEmpty() || stem.startsWith(u'.'))
        stem.prepend(QStringLiteral("Выгрузка"));
    return stem;
}

} // namespace

// Field names are taken first. Rows are then read from the statement's current position until next
// returns false.
DataSetTable DataSetTable::fromStatement(db::Statement& statement)
{
    DataSetTable table;
    for (int i = 0; i < statement.fieldCount(); ++i)
        table.fieldNames << statement.fieldName(i);
    while (statement.next()) {
        QVariantList record;
        record.reserve(statement.fieldCount());
        for (int i = 0; i < statement.fieldCount(); ++i)
            record << statement.value(i).toVariant();
        table.rows << record;
    }
    return table;
}

DataSetTable DataSetTable::fromModel(const QAbstractItemModel& model)
{
    DataSetTable table;
    for (int c = 0; c < model.columnCount(); ++c)
        table.fieldNames << model.headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList record;
        for (int c = 0; c < model.columnCount(); ++c) {
            const QModelIndex index = model.index(r, c);
            // The edit value is kept when it is numeric so numbers stay number cells. Otherwise
            // the displayed text is used, as it appears in the view.
            const QVariant edit = model.data(index, Qt::EditRole);
            record << (isNumber(edit) ? edit : model.data(index, Qt::DisplayRole));
        }
        table.rows << record;
    }
    return table;
}

void fillDataSetWorkbook(sheet::Workbook& book, const DataSetTable& table, const QStringList& captions,
                         const QString& title, const ExportOptions& options)
{
    // The book is reset first, so each fill starts from an empty first sheet.
    book.reset();
    sheet::Sheet& s = book.sheet(1);
    const int fields = table.fieldCount();
    // The last column covers the number column plus the fields, the caption span, and at least
    // column 2. With 3 fields and 5 captions from column 2, this gives max(4, 6, 2) = 6.
    const int lastCol = std::max({fields + 1, options.firstCaptionColumn + int(captions.size()) - 1, 2});
    // With 10 records the last row is 12; with none it is the caption row. The border then frames
    // rows 2 to lastRow and columns 1 to lastCol.
    const int lastRow = std::max(kCaptionRow, kCaptionRow + int(table.rows.size()));
    s.setText(kTitleRow, 1, title);
    writeCaptions(s, captions, std::max(fields, int(captions.size())), options.firstCaptionColumn);
    writeRecords(s, table);
    const sheet::CellRange block(kCaptionRow, 1, lastRow, lastCol);
    s.setBorder(block, sheet::BorderStyle::Thin, sheet::BorderStyle::Thin, sheet::kBlack);
    s.setWrap(block, false);
    setWidths(s, lastRow, lastCol, options.columnWidths);
    // Filling the sheet counts as a change, so the flag is cleared afterwards.
    book.setModified(false);
}

QString exportToWorkbook(const DataSetTable& table, const QStringList& captions, const QString& title,
                         common::Platform* platform, const ExportOptions& options)
{
    sheet::Workbook book;
    fillDataSetWorkbook(book, table, captions, title, options);
    const QString folder = options.folder.isEmpty() ? defaultOutputFolder() : options.folder;
    QDir().mkpath(folder);
    const QString path = uniqueFilePath(folder, options.fileStem.isEmpty() ? title : options.fileStem,
                                        QStringLiteral(".xlsx"));
    book.write(path);
    // Without a platform the file is only saved. If opening fails, a SheetError is thrown even
    // though the file has already been written, and its path is in the message.
    if (platform && !platform->openWithDesktop(path))
        throw sheet::SheetError(QStringLiteral("Файл сохранен, но открыть его не удалось (нет программы для "
                                               "файлов этого типа, или она не запустилась): ") +
                                QDir::toNativeSeparators(path));
    return path;
}

QString defaultOutputFolder()
{
    // The output folder comes from the environment variable if set, otherwise from the user's
    // documents folder, and failing that from the home folder.
    const QString fromEnvironment = qEnvironmentVariable("GRANEL_OUTPUT_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString uniqueFilePath(const QString& folder, const QString& stem, const QString& extension)
{
    // The base is the cleaned stem plus a timestamp to the second. If that file exists, " (2)", "
    // (3)" and so on go before the extension until an unused name is found.
    const QString base =
        readableStem(stem) + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + extension);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
    return path;
}

} // namespace office
