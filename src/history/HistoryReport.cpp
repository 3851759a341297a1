/*
 * Lays journal changes out as a nine-column report for the dialog, the text output and the
 * workbook. reportCaptions fixes the column order, and reportRows and reportDataSet must emit
 * their values in that same order: the first as display strings, the second with row and column as
 * integers and figures as doubles. reportText builds on reportRows, and writeReportWorkbook builds
 * on reportDataSet.
 */
#include "history/HistoryReport.h"

#include "office/DataSetExport.h"
#include "sheet/Workbook.h"
#include "sheet/XlsxFileWriter.h"

namespace history {

namespace {

QString whenText(const QDateTime& at)
{
    return at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString whoText(const FigureChange& c)
{
    // Falls back to the engine's user when the program login is empty.
    return c.login.isEmpty() ? c.engineUser : c.login;
}

QVariant figureVariant(const std::optional<db::Decimal>& value)
{
    // A figure not stored becomes a null QVariant, so its cell stays empty instead of showing 0.
    return value ? QVariant(value->toDouble()) : QVariant();
}

} // namespace

QStringList reportCaptions()
{
    // This order defines the columns of reportRows, reportDataSet and the dialog's right-aligned
    // columns 1 to 4.
    return {QStringLiteral("Когда"),        QStringLiteral("Строка"),        QStringLiteral("Графа"),
            QStringLiteral("Было"),         QStringLiteral("Стало"),         QStringLiteral("Действие"),
            QStringLiteral("Пользователь"), QStringLiteral("Рабочее место"), QStringLiteral("Программа")};
}

QList<QStringList> reportRows(const QList<FigureChange>& changes, QChar decimalSeparator)
{
    QList<QStringList> rows;
    for (const FigureChange& c : changes)
        rows.append({whenText(c.changedAt), QString::number(c.nstr), QString::number(c.column),
                     figureText(c.oldValue, decimalSeparator), figureText(c.newValue, decimalSeparator),
                     jobLabel(c.job), whoText(c), c.workstation, c.program});
    return rows;
}

office::DataSetTable reportDataSet(const QList<FigureChange>& changes)
{
    office::DataSetTable table;
    table.fieldNames = reportCaptions();
    for (const FigureChange& c : changes)
        table.rows.append({whenText(c.changedAt), c.nstr, c.column, figureVariant(c.oldValue),
                           figureVariant(c.newValue), jobLabel(c.job), whoText(c), c.workstation, c.program});
    return table;
}

QString reportText(const QList<FigureChange>& changes)
{
    if (changes.isEmpty())
        return QStringLiteral("Изменений нет.\n");
    QString text = reportCaptions().join(QLatin1Char('\t')) + QLatin1Char('\n');
    // Uses '.' so the text output does not depend on the locale.
    for (const QStringList& row : reportRows(changes, QLatin1Char('.')))
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

void writeReportWorkbook(const QList<FigureChange>& changes, const QString& title, const QString& path)
{
    sheet::Workbook book;
    // The captions serve both as the data set's field names and as the separate caption list.
    office::fillDataSetWorkbook(book, reportDataSet(changes), reportCaptions(), title);
    sheet::XlsxFileWriter::write(book, path);
}

} // namespace history
