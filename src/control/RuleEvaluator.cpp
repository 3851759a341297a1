/*
 * Evaluates one rule side to a value and, when references yield several rows or columns, a list of
 * values kept as text such as "9;6;". evaluate cuts out the first bracketed group (or takes the
 * whole text) and computes its terms strictly left to right. It writes the group's value back as a
 * quoted constant until no operator or comma is left. A term is a quoted constant or a reference
 * form,table,row,column. A row expression is expanded by zamenaPoslNew and read row by row, and
 * errors travel as EvalFailure or EvalOverflow until evaluate turns them into the side's status.
 */
#include "control/RuleEvaluator.h"

#include "common/NumberFormat.h"
#include "ui/Prompter.h"

namespace control {
namespace {

bool containsAny(const QString& text, QLatin1StringView chars)
{
    for (QChar c : chars) {
        if (text.contains(c))
            return true;
    }
    return false;
}

// "a;b;" gives a and b, "a" gives a, and empty text gives nothing; only a trailing empty item is
// dropped.
QStringList splitList(const QString& list)
{
    if (list.isEmpty())
        return {};
    QStringList items = list.split(';');
    if (items.last().isEmpty())
        items.removeLast();
    return items;
}

// Every item is followed by ';', so a list of one value is "7;" and no items give empty text.
QString joinList(const QStringList& items)
{
    QString out;
    for (const QString& item : items)
        out += item + ';';
    return out;
}

// what names the part in the genitive: "формы", "таблицы", "строки", "графы".
int toNumberOrFail(const QString& part, const char* what, const QString& reference)
{
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok)
        throw EvalFailure(QStringLiteral("в ссылке «%1» номер %2 «%3» не число: ссылка пишется числами "
                                         "через запятую (форма,таблица,строка,графа)")
                              .arg(reference, QString::fromUtf8(what), part));
    return n;
}

// An empty result means the checked arithmetic overflowed; it is thrown so that evaluate fails the
// side.
FixedPoint fitting(std::optional<FixedPoint> value)
{
    if (!value)
        throw EvalOverflow();
    return *value;
}

FixedPoint applySingle(QChar op, FixedPoint c, FixedPoint v)
{
    switch (op.unicode()) {
    case '+': return fitting(FixedPoint::checkedAdd(c, v));
    case '-': return fitting(FixedPoint::checkedSubtract(c, v));
    case '*': return fitting(FixedPoint::checkedMultiply(c, v));
    // Division, and any other operator, gives zero unless the divisor is above zero: 10/0 and
    // 10/-2 both give 0.
    default: return v.raw() > 0 ? FixedPoint::divide(c, v) : FixedPoint();
    }
}

} // namespace

// One item of an expanded row expression: "+12", "-3", ".7".
struct RuleEvaluator::ExpandedRow
{
    QChar op;
    int nstr;
};

// One cell reference form,table,row,column taken apart.
struct RuleEvaluator::Reference
{
    // text is the whole reference, used in messages; rowPart and colPart are the row and column
    // parts as written.
    QString text;
    int forma = 0;
    int tabl = 0;
    QString rowPart;
    QString colPart;
    bool rowIsExpression = false;
    bool colIsList = false;
};

namespace {

QString rowExpansionProblem(const QString& strEnd)
{
    return QStringLiteral("строки раскрылись в «%1», а не в номера строк со знаками: проверьте запись "
                          "строк в ссылке (например 1+2-3, 2:9 или S1)")
        .arg(strEnd);
}

// Reads an expansion such as ".1+2-4" into (".",1), ("+",2), ("-",4); anything but an operator
// followed by digits fails, and empty text gives no rows.
QList<RuleEvaluator::ExpandedRow> parseExpansion(const QString& strEnd)
{
    QList<RuleEvaluator::ExpandedRow> rows;
    int pos = 0;
    const int n = static_cast<int>(strEnd.size());
    while (pos < n) {
        const QChar op = strEnd[pos++];
        if (op != '+' && op != '-' && op != '.')
            throw EvalFailure(rowExpansionProblem(strEnd));
        const int start = pos;
        while (pos < n && strEnd[pos].isDigit())
            ++pos;
        bool ok = false;
        const int nstr = QStringView(strEnd).mid(start, pos - start).toInt(&ok);
        if (!ok)
            throw EvalFailure(rowExpansionProblem(strEnd));
        rows.append({op, nstr});
    }
    return rows;
}

} // namespace

// For these forms and tables sumRowsOfColumn reads the named column even when the first column is
// 1; RowRangeWarning skips them too.
bool RuleEvaluator::keepsColumnsWhenFirstIsOne(int forma, int tabl)
{
    return (forma == 62 || forma == 621) && (tabl == 4101 || (tabl >= 4111 && tabl <= 4115));
}

// Only the exact texts "year" and "kvartal" are known.
std::optional<ReportMode> reportModeFromText(const QString& mode)
{
    if (mode == QLatin1String("year"))
        return ReportMode::Year;
    if (mode == QLatin1String("kvartal"))
        return ReportMode::Kvartal;
    return std::nullopt;
}

QStringList SideResult::listItems() const
{
    return splitList(list);
}

RuleEvaluator::RuleEvaluator(FigureSource& source, ui::Prompter& prompter, const QLocale& locale)
    : m_source(source), m_prompter(prompter), m_locale(locale), m_separator(numfmt::decimalSeparator(locale))
{
}

QChar RuleEvaluator::separator() const
{
    return m_separator;
}

void RuleEvaluator::reportServerError(SideResult& result)
{
    // Flags the side and reports the rule code given to setRuleCode; the side is not marked failed
    // here, and callers stop reading after it.
    result.serverError = true;
    m_prompter.message(QStringLiteral("Ошибка в условии: ") + m_kod, {}, ui::MessageKind::Error);
}

std::optional<QString> RuleEvaluator::fSkobki(QString& expression)
{
    // The first "(" and the first ")" after it bound the group; both brackets and the text between
    // them are replaced by Placeholder, which evaluate later fills with the group's value.
    const int open = static_cast<int>(expression.indexOf('('));
    if (open < 0)
        return std::nullopt;
    const int close = static_cast<int>(expression.indexOf(')', open + 1));
    if (close < 0)
        throw EvalFailure(QStringLiteral("скобка не закрыта в «%1»: добавьте «)»").arg(expression));
    const QString group = expression.mid(open + 1, close - open - 1);
    expression.replace(open, close - open + 1, QLatin1String(Placeholder));
    return group;
}

int RuleEvaluator::fZnak(const QString& text)
{
    const int n = static_cast<int>(text.size());
    // A quoted constant runs to its closing quote, or to the end of the text when it is unclosed.
    if (text.startsWith('"')) {
        const int close = static_cast<int>(text.indexOf('"', 1));
        return close < 0 ? n : close + 1;
    }
    int from = 0;
    int commas = 0;
    for (int i = 0; i < n; ++i) {
        // Operators before the third comma belong to the row expression: in
        // "62,4101,1+2,3+62,4101,5,3" the first term ends before the "+" after column 3.
        if (text[i] == ',' && ++commas == 3) {
            from = i + 1;
            break;
        }
    }
    for (int i = from; i < n; ++i) {
        const QChar c = text[i];
        // A "." in the column part marks a column list, which takes the rest of the text.
        if (c == '.')
            return n;
        if (c == '+' || c == '-' || c == '*' || c == '/')
            return i;
    }
    return n;
}

SideResult RuleEvaluator::evaluateReference(const QString& reference, const EvalScope& scope)
{
    const Reference ref = parseReference(reference);
    if (!ref.rowIsExpression)
        return readSingleRow(ref, scope);
    SideResult r;
    QList<ExpandedRow> rows;
    // On a failed expansion the side keeps the row part as written for its label, and keeps the
    // default value.
    if (!expandRows(ref, scope, r, rows))
        return r;
    if (ref.colIsList)
        combineColumnList(ref, scope, rows, r);
    else
        sumRowsOfColumn(ref, scope, rows, r);
    return r;
}

RuleEvaluator::Reference RuleEvaluator::parseReference(const QString& reference)
{
    const int c1 = static_cast<int>(reference.indexOf(','));
    const int c2 = c1 < 0 ? -1 : static_cast<int>(reference.indexOf(',', c1 + 1));
    const int c3 = c2 < 0 ? -1 : static_cast<int>(reference.indexOf(',', c2 + 1));
    // Fewer than three commas is not a reference; the column part is everything after the third
    // comma.
    if (c3 < 0)
        throw EvalFailure(QStringLiteral("«%1» не ссылка на ячейку: ссылка — это форма,таблица,строка,графа "
                                         "через запятую")
                              .arg(reference));
    Reference ref;
    ref.text = reference;
    ref.forma = toNumberOrFail(reference.left(c1), "формы", reference);
    ref.tabl = toNumberOrFail(reference.mid(c1 + 1, c2 - c1 - 1), "таблицы", reference);
    ref.rowPart = reference.mid(c2 + 1, c3 - c2 - 1);
    ref.colPart = reference.mid(c3 + 1);
    ref.rowIsExpression = containsAny(ref.rowPart, QLatin1StringView("S+-.:"));
    ref.colIsList = ref.colPart.contains('.') || ref.colPart.contains(':');
    return ref;
}

bool RuleEvaluator::readRow(const Reference& ref, const EvalScope& scope, int nstr, SideResult& r,
                            FigureRow& row)
{
    try {
        row = m_source.readDataKvartal(scope.year, scope.kvartal(), scope.idLpu, ref.forma, ref.tabl, nstr);
        return true;
    } catch (const FigureSourceError&) {
        // Value and list are zeroed; callers stop at the first row that cannot be read.
        reportServerError(r);
        r.value = FixedPoint();
        r.list.clear();
        return false;
    }
}

SideResult RuleEvaluator::readSingleRow(const Reference& ref, const EvalScope& scope)
{
    SideResult r;
    const int nstr = toNumberOrFail(ref.rowPart, "строки", ref.text);
    // The row label "N." and the column label are set before reading, so they show even when the
    // read fails.
    r.rows = QString::number(nstr) + '.';
    if (ref.colIsList)
        return r; // a column list is honoured only with a row expression
    const int ncol = toNumberOrFail(ref.colPart, "графы", ref.text);
    r.cols = QString::number(ncol);
    FigureRow row;
    if (!readRow(ref, scope, nstr, r, row))
        return r;
    // No first column leaves the value at zero; otherwise the column is counted from it, so with
    // first column 3, column 5 is field 3. A missing field also gives zero.
    if (row.mincol) {
        if (const auto cell = row.field(ncol - *row.mincol + 1))
            r.value = FixedPoint::fromDoubleOrZero(*cell);
    }
    return r;
}

bool RuleEvaluator::expandRows(const Reference& ref, const EvalScope& scope, SideResult& r,
                               QList<ExpandedRow>& rows)
{
    // An S range without ":" keeps its label as written, "1S3."; other expressions are labelled
    // with their expansion, ".1.2+4" becoming "1.2+4.", which RuleChecker splits into one label
    // per group.
    const bool labelAsWritten = ref.rowPart.contains('S') && !ref.rowPart.contains(':');
    r.rows = ref.rowPart + '.';
    QString strEnd;
    try {
        strEnd = m_source.zamenaPoslNew(scope.year, scope.kvartal(), ref.forma, ref.tabl, ref.rowPart);
    } catch (const FigureSourceError&) {
        reportServerError(r);
        return false;
    }
    if (!labelAsWritten)
        r.rows = strEnd + '.';
    if (r.rows.startsWith('.'))
        r.rows.remove(0, 1);
    rows = parseExpansion(strEnd);
    return true;
}

void RuleEvaluator::sumRowsOfColumn(const Reference& ref, const EvalScope& scope,
                                    const QList<ExpandedRow>& rows, SideResult& r)
{
    const int ncol = toNumberOrFail(ref.colPart, "графы", ref.text);
    r.cols = QString::number(ncol);
    const bool generalRule = keepsColumnsWhenFirstIsOne(ref.forma, ref.tabl);
    const QChar sep = separator();
    FixedPoint sum;
    QStringList list;
    for (int i = 0; i < rows.size(); ++i) {
        FigureRow row;
        if (!readRow(ref, scope, rows[i].nstr, r, row))
            return;
        FixedPoint cell;
        if (row.mincol) {
            // With first column 1, except in the kept tables, field 1 is read whatever column the
            // reference names; see RowRangeWarning.
            const int field = (*row.mincol == 1 && !generalRule) ? 1 : ncol - *row.mincol + 1;
            if (const auto v = row.field(field))
                cell = FixedPoint::fromDoubleOrZero(*v);
        }
        switch (rows[i].op.unicode()) {
        case '+': sum = fitting(FixedPoint::checkedAdd(sum, cell)); break;
        case '-': sum = fitting(FixedPoint::checkedSubtract(sum, cell)); break;
        default: sum = cell; break; // "." starts a new sum
        }
        // Each group's sum is listed when the group ends: ".1+2.3" over cells 4, 5, 6 lists 9 and
        // 6 and leaves the value 6, the last group's sum.
        if (i + 1 == rows.size() || rows[i + 1].op == '.')
            list.append(sum.toString(sep));
    }
    r.value = sum;
    r.list = joinList(list);
}

void RuleEvaluator::combineColumnList(const Reference& ref, const EvalScope& scope,
                                      const QList<ExpandedRow>& rows, SideResult& r)
{
    // One value per listed column, rows combined element by element.
    QStringList colItems = (ref.colPart + '.').split('.');
    // The added "." makes split end with an empty item, removed here, so "3.4" gives columns 3 and
    // 4.
    colItems.removeLast();
    QList<int> columns;
    for (const QString& item : colItems)
        columns.append(toNumberOrFail(item, "графы", ref.text));
    for (int c : columns)
        r.cols += QString::number(c) + ';';
    // The sums per column are kept as doubles and formatted at the end.
    QList<double> acc;
    FixedPoint last;
    for (int i = 0; i < rows.size(); ++i) {
        FigureRow row;
        if (!readRow(ref, scope, rows[i].nstr, r, row))
            return;
        QList<double> values;
        for (int c : columns) {
            double x = 0;
            if (row.mincol) {
                if (const auto v = row.field(c - *row.mincol + 1))
                    x = *v;
            }
            values.append(x);
            // The value ends as the last cell read, the last column of the last row, not a sum:
            // columns 3.4 over rows ".1-2" holding (10,20) and (1,2) list 9 and 18 with the value
            // 2.
            last = FixedPoint::fromDoubleOrZero(x);
        }
        // The first row's values start the sums as read, whatever its operator.
        if (i == 0) {
            acc = values;
            continue;
        }
        for (int j = 0; j < acc.size(); ++j) {
            switch (rows[i].op.unicode()) {
            case '+': acc[j] += values[j]; break;
            case '-': acc[j] -= values[j]; break;
            case '*': acc[j] *= values[j]; break;
            case '/': acc[j] = values[j] > 0 ? acc[j] / values[j] : 0; break;
            default: break; // a "." group has no meaning across a column list: the row is left out
            }
        }
    }
    QStringList list;
    for (double x : acc)
        list.append(numfmt::formatGeneral(x, separator()));
    r.list = joinList(list);
    r.value = last;
}

// A value list with one value applied to each of its items ("list op value").
void RuleEvaluator::applyToEachItem(QChar op, QStringList& items, FixedPoint value, QChar sep)
{
    // Despite its name, divisor is the right operand of every operator.
    const double divisor = value.toDouble();
    for (QString& item : items) {
        double a = 0;
        if (const auto x = numfmt::toNumber(item, sep))
            a = numfmt::roundHalfEven(*x, 4);
        else
            m_prompter.message(QStringLiteral("except"), {}, ui::MessageKind::Error);
        double out = 0;
        switch (op.unicode()) {
        case '+': out = a + divisor; break;
        case '-': out = a - divisor; break;
        case '*': out = a * divisor; break;
        // Division by a value not above zero gives 0.
        default: out = value.raw() > 0 ? a / divisor : 0; break;
        }
        item = numfmt::formatGeneral(out, sep);
    }
}

// Two value lists combined item by item ("list op list"); the value of the last item is returned.
FixedPoint RuleEvaluator::combineItems(QChar op, QStringList& items, const QStringList& other, QChar sep)
{
    // A longer second list is allowed; its extra items are ignored.
    if (other.size() < items.size())
        throw EvalFailure(QStringLiteral("список значений короче списка перед ним: в действии над "
                                         "списками должно быть поровну строк (или граф)"));
    FixedPoint last;
    for (int i = 0; i < items.size(); ++i) {
        FixedPoint a;
        if (const auto x = FixedPoint::fromText(items[i], sep))
            a = *x;
        else
            m_prompter.message(QStringLiteral("except"), {}, ui::MessageKind::Error);
        // An unreadable item of the second list fails the side, while one of the first list is
        // announced and taken as 0; an overflow throws through applySingle.
        const auto b = FixedPoint::fromText(other[i], sep);
        if (!b)
            throw EvalFailure(QStringLiteral("значение списка «%1» не число").arg(other[i]));
        last = applySingle(op, a, *b);
        items[i] = last.toString(sep);
    }
    return last;
}

SideResult RuleEvaluator::evaluate(const QString& expression, const EvalScope& scope)
{
    SideResult result;
    QString expr = expression;
    // Only the first "End" is removed, and before the blanks are.
    const int end = static_cast<int>(expr.indexOf(QLatin1String("End")));
    if (end >= 0)
        expr.remove(end, 3);
    expr.removeIf([](QChar c) { return c.isSpace(); });

    const QChar sep = separator();
    QString sideList;
    QString lastListTerm;
    try {
        // Text with none of these characters, empty text included, leaves the value at zero.
        while (containsAny(expr, QLatin1StringView(",+-*/"))) {
            QString group;
            if (auto g = fSkobki(expr)) {
                group = *g;
            } else {
                group = expr;
                expr.clear();
            }
            // Each group starts from zero; a previous group's value reaches it only through its
            // placeholder.
            result.value = FixedPoint();
            // A group written with a leading minus is refused: the side is marked Negative and
            // returned with no value and no list.
            if (group.startsWith('-')) {
                m_prompter.message(QStringLiteral("Отрицательное значение в выражении!"), {},
                                   ui::MessageKind::Warning);
                result.status = SideStatus::Negative;
                result.value = FixedPoint();
                result.list.clear();
                return result;
            }
            // The added "+" gives the first term an operator, so the term is added to c, which
            // starts at zero.
            group.prepend('+');
            FixedPoint c;
            bool haveList = false;
            QStringList acc;
            while (containsAny(group, QLatin1StringView(",+-*/S"))) {
                const QChar op = group[0];
                if (op != '+' && op != '-' && op != '*' && op != '/')
                    throw EvalFailure(QStringLiteral("нет знака действия перед «%1»: части выражения "
                                                     "соединяются знаками + - * /")
                                          .arg(group));
                const QString rest = group.mid(1);
                const int len = fZnak(rest);
                FixedPoint v;
                QStringList termList;
                if (rest.startsWith('"')) {
                    // For an unclosed quote fZnak returns the whole rest, so the last character is
                    // not a quote and the check fails.
                    if (len < 2 || rest[len - 1] != '"')
                        throw EvalFailure(QStringLiteral("не закрыта кавычка константы «%1»: константа "
                                                         "пишется в кавычках, например \"100\"")
                                              .arg(rest));
                    const auto k = FixedPoint::fromText(rest.mid(1, len - 2), sep);
                    if (!k)
                        throw EvalFailure(QStringLiteral("константа «%1» не число: в кавычках пишется "
                                                         "число, дробная часть отделяется «%2»")
                                              .arg(rest.left(len), QString(sep)));
                    v = *k;
                } else {
                    const SideResult term = evaluateReference(rest.left(len), scope);
                    // Each reference overwrites the labels, so the side shows those of its last
                    // reference.
                    result.rows = term.rows;
                    result.cols = term.cols;
                    result.serverError = result.serverError || term.serverError;
                    const QStringList items = term.listItems();
                    if (items.size() == 1) {
                        // A list of one value is a single value.
                        v = FixedPoint::fromText(items[0], sep).value_or(term.value);
                    } else {
                        v = term.value;
                        if (items.size() > 1) {
                            termList = items;
                            lastListTerm = term.list;
                        }
                    }
                }

                // There are four cases: value op value; list op value, item by item; list op list;
                // and a first list, which becomes the accumulated list with its own value in place
                // of the value so far.
                if (!haveList && termList.isEmpty()) {
                    result.value = applySingle(op, c, v);
                } else if (haveList && termList.isEmpty()) {
                    applyToEachItem(op, acc, v, sep);
                    sideList = joinList(acc);
                } else if (haveList) {
                    result.value = combineItems(op, acc, termList, sep);
                    sideList = joinList(acc);
                } else {
                    acc = termList;
                    haveList = true;
                    result.value = v;
                }
                group = rest.mid(len);
                c = result.value;
            }
            if (!expr.isEmpty()) {
                // The group's value replaces its placeholder in quotes, written with the locale
                // separator that the constant branch reads back.
                const int at = static_cast<int>(expr.indexOf(QLatin1String(Placeholder)));
                if (at >= 0)
                    expr.replace(at, static_cast<int>(qstrlen(Placeholder)),
                                 '"' + result.value.toString(sep) + '"');
            }
        }
    } catch (const EvalOverflow&) {
        // Never a wrapped or saturated value: the side fails and says why.
        result.status = SideStatus::Failed;
        result.overflow = true;
        result.failure = QString::fromUtf8(OverflowMessage);
        result.value = FixedPoint();
        result.list.clear();
        // The message names the rule only when a rule code was set.
        m_prompter.message(QString::fromUtf8(OverflowMessage) +
                               (m_kod.isEmpty() ? QString() : QStringLiteral(": ") + m_kod),
                           {}, ui::MessageKind::Error);
        return result;
    } catch (const EvalFailure& e) {
        result.status = SideStatus::Failed;
        result.failure = QString::fromStdString(e.what());
        // A plain failure keeps the list combined so far.
        result.list = sideList;
        return result;
    }
    // With no list arithmetic, the side's list is that of its last list term.
    result.list = sideList.isEmpty() ? lastListTerm : sideList;
    return result;
}

bool RuleEvaluator::evaluateSide(int idLpu, const QString& mode, const QString& expression, int year,
                                 int period, FixedPoint& value, QString& list, QString& rows, QString& cols)
{
    // Outputs are reset first, so an unknown mode returns false with empty results and nothing
    // evaluated.
    value = FixedPoint();
    list.clear();
    rows.clear();
    cols.clear();
    const auto reportMode = reportModeFromText(mode);
    if (!reportMode)
        return false;
    const SideResult r = evaluate(expression, EvalScope{idLpu, *reportMode, year, period});
    value = r.value;
    list = r.list;
    rows = r.rows;
    cols = r.cols;
    // True only for a fully evaluated side; the value and labels are filled either way.
    return r.status == SideStatus::Evaluated;
}

} // namespace control
