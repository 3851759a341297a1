// Comparing the two years of an open annual table: the previous year's figures of renumbered rows,
// the differences or ratios and the extra indicators of the bed tables.
#include "annual/AnnualTable.h"
#include "annual/AnnualTableParts.h"

#include "annual/AnnualRules.h"
#include "common/NumberFormat.h"
#include "control/PrefetchingFigureSource.h"
#include "control/RuleEvaluator.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "ui/Prompter.h"

#include <QMap>

#include <algorithm>

namespace annual {

using namespace tableparts;

// Fills the previous-year cells of rows that are renumbered between the years. The mappings of the
// reporting year are read in id order, so for the same cell a later mapping overwrites an earlier
// one. Each mapping is a pair of expressions. The current-year side, evaluated for the reporting
// year, names the target columns. The previous-year side, evaluated for the year before, gives the
// value or values that writeMappedValues puts there. It runs after fillRows, whose previous-year
// figures it overwrites, and before compareYears, which then compares against the mapped figures.
void AnnualTable::fillMappedPreviousYear(Opening& o)
{
    QList<QPair<QString, QString>> mappings;
    {
        // The block closes the statement before the evaluator starts reading through the same
        // transaction.
        db::Statement st(m_shared, QStringLiteral("select stroka_curr, stroka_prev from stroki_prev where "
                                                  "year_curr = :y order by id"));
        st.set(QStringLiteral("y"), m_opened.year);
        st.execute();
        while (st.next())
            mappings.append({st.value(0).toString(), st.value(1).toString()});
    }
    // With no mappings, the previous-year columns keep the figures fillRows read by row number.
    if (mappings.isEmpty())
        return;
    // For example, forma 12 and tabl 3 give the prefix "12,3,". Row 5 then matches mappings
    // containing "12,3,5," or the wildcard "12,3,x,".
    const QString prefix = QString::number(o.forma) + u',' + QString::number(o.tabl) + u',';
    control::PrefetchingFigureSource source(m_shared);
    control::RuleEvaluator evaluator(source, m_prompter, m_locale);
    for (const Row& r : o.rows) {
        const QString byNumber = prefix + QString::number(r.nstr) + u',';
        const QString anyRow = prefix + QStringLiteral("x,");
        for (const auto& [curr, prev] : mappings) {
            if (!curr.contains(byNumber, Qt::CaseInsensitive) && !curr.contains(anyRow, Qt::CaseInsensitive))
                continue;
            QString currExpr = curr;
            QString prevExpr = prev;
            // Every 'x' in both expressions becomes the row number. This is how a wildcard mapping
            // applies to each row of the table.
            currExpr.replace(u'x', QString::number(r.nstr));
            prevExpr.replace(u'x', QString::number(r.nstr));
            const control::SideResult target =
                evaluator.evaluate(currExpr, {m_opened.idLpu, control::ReportMode::Year, m_opened.year, 0});
            const control::SideResult value = evaluator.evaluate(
                prevExpr, {m_opened.idLpu, control::ReportMode::Year, m_opened.year - 1, 0});
            // rowOf was filled by fillRows for every catalogue row, so each r.nstr here has its
            // sheet row.
            writeMappedValues(o, m_grid.rowOf.value(r.nstr), target, value);
        }
    }
}

// Writes the previous-year side of one mapping into the row's previous-year cells. The target's
// cols text is split on ';' and each part that parses as an integer is a column number; for
// example, " 3; 5" gives [3, 5]. Each column number is turned into a 1-based data column index k.
// A column number not among the table's columns is skipped. The value written is the i-th list
// item when the previous side yields a list. Otherwise it is the side's single value for every
// designated column.
void AnnualTable::writeMappedValues(const Opening& o, int row, const control::SideResult& target,
                                    const control::SideResult& value)
{
    sheet::Sheet& s = sheet();
    QList<int> designated;
    for (const QString& part : target.cols.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (ok)
            designated.append(c);
    }
    const QStringList items = value.listItems();
    for (int i = 0; i < designated.size(); ++i) {
        int k = 0;
        // If the same column number appeared twice, the last match would win; k stays 0 when there
        // is no match.
        for (int j = 0; j < o.columns.size(); ++j)
            if (o.columns[j].ncol == designated[i])
                k = j + 1;
        if (k == 0)
            continue;
        double v = value.value.toDouble();
        if (!items.isEmpty())
            v = numfmt::readNumber(items.value(i), m_locale).value_or(0);
        s.setNumber(row, prevColumn(k), v);
    }
}

// Fills each data column's comparison cell from that row's previous-year and current-year numbers.
// The text and the two colour flags come from the free function annual::compareYears, given the
// form text and the locale's decimal separator. Teal cells are gathered into vertical runs per
// column. Red marks one row's span from the previous-year column to the comparison column. Both
// colours are applied after all texts are written. The notes under the sheet explain the colours,
// and the red threshold depends on the form.
void AnnualTable::compareYears(const Opening& o)
{
    sheet::Sheet& s = sheet();
    // The colours are set after the texts, one pass per colour, teal before red as cell by cell; the
    // teal comparison cells of one column in following rows make one range.
    std::vector<sheet::CellRange> teal, red;
    // A zero entry means no open run. Data rows start at m_titleRows + 3, so row 0 never starts a
    // run.
    std::vector<int> tealFrom(size_t(std::max(m_dataColumns, 0)), 0); // per column: first row of the run
    // Ends column k's open teal run at lastRow. For example, teal in rows 10, 11 and 12 followed
    // by a plain row 13 gives closeTeal(k, 12), which pushes the range from row 10 to row 12 in
    // compColumn(k).
    auto closeTeal = [&](int k, int lastRow) {
        int& from = tealFrom[size_t(k - 1)];
        if (from > 0)
            teal.push_back({from, compColumn(k), lastRow, compColumn(k)});
        from = 0;
    };
    const QChar separator = numfmt::decimalSeparator(m_locale);
    for (int row = m_firstDataRow; row <= m_lastDataRow; ++row) {
        for (int k = 1; k <= m_dataColumns; ++k) {
            const Comparison cmp = annual::compareYears(o.formText, cellNumber(row, prevColumn(k)),
                                                        cellNumber(row, currColumn(k)), separator);
            if (!cmp.text.isEmpty())
                s.setText(row, compColumn(k), cmp.text);
            if (!cmp.teal)
                closeTeal(k, row - 1);
            else if (tealFrom[size_t(k - 1)] == 0)
                tealFrom[size_t(k - 1)] = row;
            if (cmp.red)
                red.push_back({row, prevColumn(k), row, compColumn(k)});
        }
    }
    // Runs still open at the last data row end there.
    for (int k = 1; k <= m_dataColumns; ++k)
        closeTeal(k, m_lastDataRow);
    s.setFontColors(teal, sheet::kTeal);
    s.setFontColors(red, sheet::kRed);
    if (o.formText == QLatin1String("12"))
        m_view.notes = {QStringLiteral("*Зелёным - разность текущ.и пред.годов"),
                        QStringLiteral("*Красным обозначены строки, где частное текущ.и пред.год > 1,5;")};
    else
        m_view.notes = {QStringLiteral("*Зелёным - разность текущ.и пред.годов"),
                        QStringLiteral("*Красным обозначены строки, где частное текущ.и пред.год > 2;")};
}

// Adds two columns per extra indicator after the data columns: the previous year at pc and the
// reporting year at pc + 1. Row 1 over these columns carries kIndicators, and saveTable stops
// collecting reporting-year columns at that header. For example, two data columns give dataEnd 10
// and first 11. Two indicators then use columns 11–12 and 13–14, which matches maxCol 14 from
// layOutTitles. Each indicator's text in each data row comes from extraIndicatorValue, which reads
// the cells it needs by column number.
void AnnualTable::addExtraIndicators(const Opening& o)
{
    if (o.extras.isEmpty())
        return;
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    const int first = o.dataEnd + 1;
    s.merge({1, first, 1, o.maxCol});
    s.setText(1, first, kIndicators);
    // Maps a catalogue column number to its 1-based data column index, so the indicator rules can
    // address columns by number.
    QMap<int, int> kOf; // column number -> data column index
    for (int k = 1; k <= m_dataColumns; ++k)
        kOf.insert(o.columns[k - 1].ncol, k);
    for (int i = 0; i < o.extras.size(); ++i) {
        const int pc = first + 2 * i;
        // The title spans rows 2 to H when there are at least two title rows. Otherwise it takes
        // row H + 1, which is row 2 when H is 1. Either way row 1 stays free for the kIndicators
        // header.
        const int titleRow = H >= 2 ? 2 : H + 1;
        const int titleLast = H >= 2 ? H : H + 1;
        s.merge({titleRow, pc, titleLast, pc + 1});
        s.setText(titleRow, pc, o.extras[i].title);
        s.setText(H + 2, pc, QString::number(m_opened.year - 1));
        s.setText(H + 2, pc + 1, QString::number(m_opened.year));
        for (int row = m_firstDataRow; row <= m_lastDataRow; ++row) {
            for (int y = 0; y < 2; ++y) {
                // Gives the indicator the number in the requested column for this row and year: y
                // 0 reads the previous-year cell and y 1 the reporting-year cell. A column number
                // the table lacks gives nullopt.
                auto d = [&](int ncol) -> std::optional<double> {
                    const int k = kOf.value(ncol);
                    if (k == 0)
                        return std::nullopt;
                    return cellNumber(row, y == 0 ? prevColumn(k) : currColumn(k));
                };
                s.setText(row, pc + y, extraIndicatorValue(o.tableText, i, d, m_locale));
            }
        }
    }
    const sheet::CellRange block(1, first, m_lastDataRow, o.maxCol);
    s.setPattern({1, first, H + 2, o.maxCol}, 1, sheet::kSilver, sheet::kWhite);
    s.setProtection(block, true, false);
}

} // namespace annual
