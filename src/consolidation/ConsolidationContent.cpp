// Contributors of a consolidated figure read from data_obl and lpu.
#include "consolidation/ConsolidationContent.h"

#include "consolidation/Membership.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"

namespace consolidation {

std::optional<AnnualFigure> annualFigureAt(const sheet::Sheet& sheet, const AnnualSheetContext& context,
                                           int row, int col)
{
    // Only keys 1 to 999 qualify, together with a known table id; institutions' tables yield
    // nothing.
    if (context.key >= 1000 || context.key <= 0 || context.idTabl <= 0)
        return std::nullopt;
    if (row < context.firstDataRow || row > context.lastDataRow || col < 5)
        return std::nullopt;
    // The year row must be at least 2 because the catalogue column number is read from the row
    // above it.
    const int yearRow = sheet.fixedRows();
    const QString year = QString::number(context.year);
    if (yearRow < 2 || sheet.text(yearRow, col).trimmed() != year)
        return std::nullopt;
    const auto nstr = sheet.value(row, 3);
    if (!nstr.isNumber())
        return std::nullopt;
    // Example: if reporting-year columns sit at sheet columns 5, 7 and 8 (column 6 another year),
    // a click on 8 gives k = 3, that is data_3.
    int k = 0;
    for (int c = 5; c <= col; ++c)
        if (sheet.text(yearRow, c).trimmed() == year)
            ++k;
    // data_1 to data_25 are the only fields, so k is bounded before it reaches the query.
    if (k < 1 || k > 25)
        return std::nullopt;
    AnnualFigure figure;
    figure.year = context.year;
    figure.idTabl = context.idTabl;
    figure.nstr = int(nstr.number);
    figure.field = k;
    figure.column = int(sheet.value(yearRow - 1, col).number);
    figure.idSwod = context.key;
    figure.form = context.form;
    figure.table = context.table;
    return figure;
}

QString contentCaption(const AnnualFigure& figure)
{
    QString table = figure.table.trimmed();
    // Only one leading "+" is removed.
    if (table.startsWith(u'+'))
        table.remove(0, 1);
    return QStringLiteral("Состав свода:  год - [%1]; [%2]; таблица - [%3]; строка - [%4]; графа - [%5]")
        .arg(figure.year)
        .arg(figure.form, table)
        .arg(figure.nstr)
        .arg(figure.column);
}

QList<Contributor> readAnnualContributors(db::Transaction& tr, const AnnualFigure& figure)
{
    QList<Contributor> rows;
    if (figure.field < 1 || figure.field > 25)
        return rows;
    // The field name is built from a checked number, never from typed text.
    const QString field = QStringLiteral("data_%1").arg(figure.field);
    // openInYearCondition refers to :y, which is set below to the figure's year, so only members
    // open in that year count. The "> 0" test drops zero and negative figures.
    db::Statement st(tr,
                     QStringLiteral("select l.id_lpu, l.name_lpu, d.%1 from data_obl d "
                                    "join lpu l on l.id_lpu=d.id_lpu "
                                    "where d.yeary=:y and d.id_tabl=:t and d.nstr=:nstr and l.id_lpu>1000 "
                                    "and l.swod containing :token and d.%1>0 and ")
                             .arg(field) +
                         openInYearCondition());
    st.set(QStringLiteral("y"), figure.year);
    st.set(QStringLiteral("t"), figure.idTabl);
    st.set(QStringLiteral("nstr"), figure.nstr);
    // The token wraps the key in colons so it matches the consolidation as a whole entry inside
    // the member's swod text.
    st.set(QStringLiteral("token"), swodToken(figure.idSwod));
    st.execute();
    while (st.next())
        rows.append({st.value(0).toInt(), st.value(1).toString().trimmed(), st.value(2).toDouble()});
    return rows;
}

} // namespace consolidation
