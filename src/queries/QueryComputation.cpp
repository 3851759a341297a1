// The computation of the query sheet.
#include "queries/QueryComputation.h"

#include "control/RuleEvaluator.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QRegularExpression>

#include <vector>

namespace queries {

namespace {

// The first row that is computed; rows above it hold the headers that cellAt reads.
constexpr int kFirstRow = 9;

// Only trailing white space is cut here. preparedExpression later removes every space anyway.
QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// A whole number, 0 for an empty text, nothing for anything else.
std::optional<int> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok)
        return n;
    const double d = t.toDouble(&ok);
    // A whole value written as a decimal, such as "12.0", is accepted as 12; "12.5" is rejected.
    if (ok && d == double(qint64(d)))
        return int(d);
    return std::nullopt;
}

} // namespace

QueryComputation::QueryComputation(const PopulationTable& population, const QHash<int, QString>& swod,
                                   control::FigureSource& figures, const QLocale& locale)
    : m_population(population), m_swod(swod), m_figures(figures), m_locale(locale)
{
}

// Maps each key to its membership text; a key listed twice keeps the text read last.
QHash<int, QString> QueryComputation::readMemberships(db::Transaction& transaction)
{
    QHash<int, QString> out;
    db::Statement st(transaction, QStringLiteral("select id_lpu, swod from lpu"));
    st.execute();
    while (st.next())
        out.insert(st.value(QStringLiteral("ID_LPU")).toInt(), st.value(QStringLiteral("SWOD")).toString());
    return out;
}

// The extent is what the sheet holds, however far: a header of 1,600 institutions has 1,600 rows
// to compute, and a row or column left out would look like a figure of nothing.
int QueryComputation::lastColumn(const sheet::Sheet& sheet)
{
    // Scans row 1 from the last used column down to column 3. It returns 0 when all are empty, so
    // the column loop of computeSheet does not run.
    for (int col = sheet.lastUsedCol(); col >= 3; --col)
        if (!sheet.isEmpty(1, col))
            return col;
    return 0;
}

// A row counts when column 7 or column 2 has text; rows below 8 are never returned.
int QueryComputation::lastRow(const sheet::Sheet& sheet)
{
    for (int row = sheet.lastUsedRow(); row >= 8; --row)
        if (!sheet.isEmpty(row, 7) || !sheet.isEmpty(row, 2))
            return row;
    return 0;
}

// In InstitutionsDown, the expression (row 7), period (row 4) and year (row 3) belong to the
// column, and the key (column 2) belongs to the row. In the other layout, the expression (column
// 2), period (column 5) and year (column 6) belong to the row, and the key (row 1) belongs to the
// column.
QueryCell QueryComputation::cellAt(const sheet::Sheet& s, QueryLayout layout, int row, int col)
{
    QueryCell c;
    if (layout == QueryLayout::InstitutionsDown) {
        c.expression = trimmedRight(s.text(7, col));
        c.keyText = s.text(row, 2);
        c.periodText = s.text(4, col);
        c.yearText = s.text(3, col);
    } else {
        c.expression = trimmedRight(s.text(row, 2));
        c.keyText = s.text(1, col);
        c.periodText = s.text(row, 5);
        c.yearText = s.text(row, 6);
    }
    return c;
}

// Checks run in order: key, then year, then period, so why gets the first failure. An empty period
// reads as 0 and marks an annual cell. A quarterly cell uses the previous year's population; for
// example, year 2020 with period 3 takes 2019.
std::optional<QString> QueryComputation::preparedExpression(const QueryCell& cell, QueryLayout layout,
                                                            QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const auto key = wholeNumber(cell.keyText);
    if (!key)
        return fail(QStringLiteral("код учреждения не число"));
    const auto year = wholeNumber(cell.yearText);
    if (!year || *year <= 0)
        return fail(QStringLiteral("год не число"));
    const auto period = wholeNumber(cell.periodText);
    if (!period)
        return fail(QStringLiteral("период не число"));
    const bool quarterly = !cell.periodText.trimmed().isEmpty();
    const int demographyYear = quarterly ? *year - 1 : *year;

    // Keys from -9 to 99 are their own area. Other keys are looked up once from m_swod through
    // areaKey and kept in m_areas for the rest of the sheet.
    int area = *key;
    if (*key >= 100 || *key <= -10) {
        const auto known = m_areas.constFind(*key);
        if (known != m_areas.constEnd()) {
            area = *known;
        } else {
            const auto it = m_swod.constFind(*key);
            if (it == m_swod.constEnd())
                return fail(QStringLiteral("учреждения %1 нет в справочнике ЛПУ").arg(*key));
            area = areaKey(*key, *it);
            m_areas.insert(*key, area);
        }
    }
    QString text = cell.expression;
    if (hasPopulationPhrase(text)) {
        const PopulationRow* population =
            m_population.locate(demographyYear, area, *key, layout == QueryLayout::InstitutionsDown);
        const PopulationRow* working = m_population.locate(demographyYear, area, *key, false);
        const auto replaced = replacePopulationPhrases(text, population, working);
        if (!replaced)
            return fail(QStringLiteral("нет численности населения территории %1 за %2 год")
                            .arg(area)
                            .arg(demographyYear));
        text = *replaced;
    }
    if (text.contains(QLatin1String("period"))) {
        const auto days = periodDays(*period);
        if (!days)
            return fail(QStringLiteral("для периода %1 не известно число дней").arg(*period));
        // Every occurrence is replaced; an annual cell, with period 0, gets "365".
        text.replace(QLatin1String("period"), *days);
    }
    // Spaces are removed only after the phrases are replaced, because the phrases themselves
    // contain spaces.
    text.remove(QLatin1Char(' '));
    return text;
}

// For example, "\"5\"" becomes "\"0\"+\"5\"" and evaluates to 5, while "abc" fails with a reason.
std::optional<FixedPoint> QueryComputation::compute(const QueryCell& cell, QueryLayout layout, QString* why)
{
    auto text = preparedExpression(cell, layout, why);
    if (!text)
        return std::nullopt;
    // The rule language reads a side without any operator or comma as 0: here that would show a
    // text that names no figure ("abc") as a figure of nothing. A lone constant keeps its value.
    static const QRegularExpression operatorOrComma(QStringLiteral("[,+*/-]"));
    static const QRegularExpression constant(QStringLiteral("^\"[^\"]*\"$"));
    if (!text->contains(operatorOrComma)) {
        if (!constant.match(*text).hasMatch()) {
            if (why)
                *why = QStringLiteral("выражение «%1» не называет ни одной ячейки").arg(*text);
            return std::nullopt;
        }
        text->prepend(QStringLiteral("\"0\"+"));
    }
    const bool quarterly = !cell.periodText.trimmed().isEmpty();
    control::EvalScope scope;
    // These hold values here because preparedExpression returns a text only after the key, year
    // and period have all parsed.
    scope.idLpu = *wholeNumber(cell.keyText);
    scope.year = *wholeNumber(cell.yearText);
    scope.mode = quarterly ? control::ReportMode::Kvartal : control::ReportMode::Year;
    scope.period = quarterly ? *wholeNumber(cell.periodText) : 0;
    // Messages the evaluator would show are collected instead. They become the reason when the
    // result has no failure text of its own.
    ui::UnattendedPrompter quiet;
    try {
        control::RuleEvaluator evaluator(m_figures, quiet, m_locale);
        const control::SideResult r = evaluator.evaluate(*text, scope);
        if (r.status != control::SideStatus::Evaluated || r.serverError) {
            if (why)
                *why = r.failure.isEmpty() ? quiet.messages().join(QLatin1Char(' ')) : r.failure;
            return std::nullopt;
        }
        return r.value;
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// Formula faults are gathered before the layout check, so layout None still reports them. Cells
// with an empty expression are skipped and not counted. Each failed cell gets the text "Err".
// Cancelling, checked before every cell, returns at once; the cells already written stay in the
// sheet.
ComputationSummary QueryComputation::computeSheet(sheet::Sheet& sheet, QueryLayout layout,
                                                  ui::Progress& progress)
{
    ComputationSummary summary;
    summary.faults = sheet.formulaFaults();
    if (layout == QueryLayout::None)
        return summary;
    const int lastCol = lastColumn(sheet);
    const int last = lastRow(sheet);
    const int firstCol = layout == QueryLayout::InstitutionsDown ? 3 : 7;
    // The header texts of every column and row, read once: in layout 1 the expression, period
    // and year belong to a column and the key to a row; in layout 2 the other way round.
    std::vector<QueryCell> columns(size_t(std::max(0, lastCol + 1)));
    std::vector<QueryCell> rows(size_t(std::max(0, last + 1)));
    for (int col = firstCol; col <= lastCol; ++col)
        columns[size_t(col)] = cellAt(sheet, layout, kFirstRow, col);
    for (int row = kFirstRow; row <= last; ++row)
        rows[size_t(row)] = cellAt(sheet, layout, row, firstCol);
    progress.setRange(kFirstRow, std::max(kFirstRow, last));
    for (int row = kFirstRow; row <= last; ++row) {
        for (int col = firstCol; col <= lastCol; ++col) {
            if (progress.cancelled()) {
                summary.cancelled = true;
                return summary;
            }
            const QueryCell& across = columns[size_t(col)];
            const QueryCell& down = rows[size_t(row)];
            const QueryCell cell =
                layout == QueryLayout::InstitutionsDown
                    ? QueryCell{across.expression, down.keyText, across.periodText, across.yearText}
                    : QueryCell{down.expression, across.keyText, down.periodText, down.yearText};
            if (cell.expression.isEmpty())
                continue;
            const auto value = compute(cell, layout);
            if (value) {
                sheet.setNumber(row, col, value->toDouble());
                ++summary.computed;
            } else {
                sheet.setText(row, col, QStringLiteral("Err"));
                ++summary.failed;
            }
        }
        // Progress advances once per row, so a wide sheet moves slowly but is still cancelled cell
        // by cell.
        progress.setPosition(row);
    }
    return summary;
}

} // namespace queries
