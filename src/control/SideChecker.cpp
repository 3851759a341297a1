/*
 * Checks one side of a control rule before it is run: first its syntax as the evaluator reads it,
 * then, when a catalogue is attached, that every table, row and column it names exists. parse
 * drops the first "End" and blanks, lifts each non-nested bracket group out and leaves a
 * placeholder character in its place, checks each group and then the side around them, and gathers
 * the cell references in that order. syntaxProblem supplies the decimal separator for constants,
 * references parses without one, and catalogueProblem walks those references. problem runs the
 * syntax check before the catalogue check; messages are in Russian for the rule's author.
 */
#include "control/SideChecker.h"

#include "common/FixedPoint.h"
#include "common/NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace control {
namespace {

// Stands for a bracket group once the group itself has been checked.
constexpr QChar kGroup(0xE000);

bool isOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

// The side as the evaluator reads it: the first "End" dropped, blanks removed.
QString normalized(const QString& side)
{
    QString text = side;
    const qsizetype end = text.indexOf(QLatin1String("End"));
    if (end >= 0)
        text.remove(end, 3);
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The text as the person wrote it, for messages.
QString shown(QString text)
{
    text.replace(kGroup, QStringLiteral("(...)"));
    return text;
}

// The whole text must match, not a part of it.
bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)))
        .match(text)
        .hasMatch();
}

// At most nine digits, so every number fits in an int.
const char* const kNumber = R"(\d{1,9})";
// Row items are a number or a pair joined by "S" or ":", chained by "+", "-" or "."; one leading
// sign or dot is allowed. "1S5+7.9:12" matches; "5++6" does not.
const char* const kRowExpression = R"([+.\-]?\d{1,9}([S:]\d{1,9})?([+.\-]\d{1,9}([S:]\d{1,9})?)*)";
// At least two numbers joined by dots; ":" is not allowed here, so "1:3" is rejected.
const char* const kColumnList = R"(\d{1,9}(\.\d{1,9})+)";

std::optional<QString> referenceProblem(const QString& ref)
{
    const qsizetype c1 = ref.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : ref.indexOf(QLatin1Char(','), c1 + 1);
    const qsizetype c3 = c2 < 0 ? -1 : ref.indexOf(QLatin1Char(','), c2 + 1);
    // Fewer than three commas: neither a reference nor a quoted constant.
    if (c3 < 0)
        return QStringLiteral("«%1» не ссылка на ячейку и не константа: ссылка — это форма, таблица, "
                              "строка и графа через запятую, константа — число в кавычках")
            .arg(shown(ref));
    const QString form = ref.left(c1);
    const QString table = ref.mid(c1 + 1, c2 - c1 - 1);
    const QString row = ref.mid(c2 + 1, c3 - c2 - 1);
    // Everything after the third comma is the column part, so "30,1,5,3,4" leaves "3,4" there and
    // fails the number check.
    const QString column = ref.mid(c3 + 1);
    if (!matches(form, kNumber))
        return QStringLiteral("номер формы «%1» не число (%2)").arg(shown(form), shown(ref));
    if (!matches(table, kNumber))
        return QStringLiteral("номер таблицы «%1» не число (%2)").arg(shown(table), shown(ref));
    const bool singleRow = matches(row, kNumber);
    if (!singleRow && !matches(row, kRowExpression))
        return QStringLiteral("строка «%1» не номер и не выражение строк (%2)").arg(shown(row), shown(ref));
    if (column.contains(QLatin1Char('.')) || column.contains(QLatin1Char(':'))) {
        if (!matches(column, kColumnList))
            return QStringLiteral("графы «%1» не список номеров граф через точку; список граф стоит "
                                  "последним в части условия или в скобке (%2)")
                .arg(shown(column), shown(ref));
        // A column list with a single row is rejected because the evaluator gives such a reference
        // the value 0.
        if (singleRow)
            return QStringLiteral("список граф читается только с выражением строк, с одной строкой "
                                  "его значение всегда 0 (%1)")
                .arg(shown(ref));
    } else if (!matches(column, kNumber)) {
        return QStringLiteral("номер графы «%1» не число (%2)").arg(shown(column), shown(ref));
    }
    return std::nullopt;
}

// Where the reference starting at pos ends: at the first operator after its third comma (the row
// part may hold "+" and "-"), or at the end of the group when a "." comes first (a column list);
// a group or a constant ends it too. With fewer than three commas it ends at the first operator.
qsizetype referenceEnd(const QString& g, qsizetype pos)
{
    const qsizetype n = g.size();
    qsizetype from = pos;
    int commas = 0;
    // Commas are counted only up to a group or a quote; row-part operators before the third comma
    // are skipped. In 30,1,5+6,3*"2" the reference ends at "*".
    for (qsizetype i = pos; i < n && g[i] != kGroup && g[i] != QLatin1Char('"'); ++i) {
        if (g[i] == QLatin1Char(',') && ++commas == 3) {
            from = i + 1;
            break;
        }
    }
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = g[i];
        // After a column list the rest of the group up to a group or constant belongs to the
        // reference, so a trailing "+..." lands in the column part and fails there.
        if (c == QLatin1Char('.') && commas == 3) {
            for (qsizetype j = i; j < n; ++j)
                if (g[j] == kGroup || g[j] == QLatin1Char('"'))
                    return j;
            return n;
        }
        if (isOperator(c) || c == kGroup || c == QLatin1Char('"'))
            return i;
    }
    return n;
}

// A constant's number as the evaluator reads it: digits with an optional sign and fraction.
bool isNumber(const QString& number, QChar sep)
{
    // Both the pattern and FixedPoint must accept: with separator "," the text "12,5" passes,
    // while "12.5" and ",5" fail.
    const QString pattern = QStringLiteral(R"(-?\d+(%1\d+)?)").arg(QRegularExpression::escape(QString(sep)));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(number).hasMatch() &&
           FixedPoint::fromText(number, sep).has_value();
}

// The first problem found, and the references found before it, in the order groups first, then the
// side.
struct Parsed
{
    std::optional<QString> problem;
    QStringList references;
};

// One group (or the side with its groups put aside): terms joined by operators. Without a
// separator the constants' numbers are not checked.
void parseGroup(const QString& g, QChar sep, Parsed& out)
{
    // Reached only through "()", because the side as a whole is checked for emptiness first.
    if (g.isEmpty()) {
        out.problem = QStringLiteral("пустые скобки");
        return;
    }
    if (g[0] == QLatin1Char('-')) {
        out.problem = QStringLiteral("часть условия или скобка не может начинаться со знака «-» "
                                     "(отрицательных значений в выражении нет)");
        return;
    }
    const qsizetype n = g.size();
    qsizetype pos = 0;
    // Each pass reads one term and then requires an operator; with no term after an operator, the
    // last character is that operator.
    while (true) {
        if (pos >= n) {
            out.problem = QStringLiteral("после знака действия «%1» ничего нет").arg(g[n - 1]);
            return;
        }
        const QChar c = g[pos];
        // An already checked group counts as one term.
        if (c == kGroup) {
            ++pos;
        } else if (c == QLatin1Char('"')) {
            const qsizetype close = g.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0) {
                out.problem = QStringLiteral("не закрыта кавычка константы «%1»").arg(shown(g.mid(pos)));
                return;
            }
            const QString number = g.mid(pos + 1, close - pos - 1);
            if (!sep.isNull() && !isNumber(number, sep)) {
                out.problem = QStringLiteral("константа «%1» не число (дробная часть отделяется «%2»)")
                                  .arg(shown(number), QString(sep));
                return;
            }
            pos = close + 1;
        } else if (isOperator(c)) {
            out.problem =
                pos == 0 ? QStringLiteral("часть условия или скобка начинается со знака «%1»").arg(c)
                         : QStringLiteral("два знака действия подряд: «%1»").arg(shown(g.mid(pos - 1, 2)));
            return;
        } else {
            const qsizetype end = referenceEnd(g, pos);
            const QString ref = g.mid(pos, end - pos);
            if (auto why = referenceProblem(ref)) {
                out.problem = why;
                return;
            }
            out.references << ref;
            pos = end;
        }
        if (pos >= n)
            return;
        // A term directly followed by a constant, a group or another term is rejected.
        if (!isOperator(g[pos])) {
            out.problem = QStringLiteral("нет знака действия перед «%1»").arg(shown(g.mid(pos)));
            return;
        }
        ++pos;
    }
}

Parsed parse(const QString& side, QChar sep)
{
    Parsed out;
    const QString text = normalized(side);
    if (text.isEmpty()) {
        out.problem = QStringLiteral("часть условия пуста");
        return out;
    }
    // Groups do not nest: each one is checked alone and then stands in its side as one term.
    QString top;
    qsizetype open = -1;
    QStringList groups;
    // Text inside a group is kept only in groups; top gets one placeholder for each group.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(')) {
            // A second "(" before a ")" is nesting, which the evaluator cannot read.
            if (open >= 0) {
                out.problem = QStringLiteral("скобка внутри скобки: вложенные скобки не допускаются");
                return out;
            }
            open = i;
        } else if (c == QLatin1Char(')')) {
            if (open < 0) {
                out.problem = QStringLiteral("закрывающая скобка без открывающей");
                return out;
            }
            groups << text.mid(open + 1, i - open - 1);
            top += kGroup;
            open = -1;
        } else if (open < 0) {
            top += c;
        }
    }
    if (open >= 0) {
        out.problem = QStringLiteral("не закрыта скобка «%1»").arg(text.mid(open));
        return out;
    }
    // Groups are checked before the side, so a problem inside a group is reported first.
    for (const QString& g : groups) {
        parseGroup(g, sep, out);
        if (out.problem)
            return out;
    }
    parseGroup(top, sep, out);
    return out;
}

// The row numbers a row part names: each item is a row, or a pair a S b (both must exist), or a
// range a : b (some row must lie in it).
struct RowItem
{
    int first = 0;
    int last = 0;
    bool range = false; // a:b
};

// Signs and dots are skipped by the pattern: "5+6.7S9" gives items 5, 6 and the pair 7 S 9.
QList<RowItem> rowItems(const QString& row)
{
    static const QRegularExpression item(QStringLiteral(R"((\d+)(?:([S:])(\d+))?)"));
    QList<RowItem> items;
    for (auto it = item.globalMatch(row); it.hasNext();) {
        const auto m = it.next();
        RowItem r;
        r.first = m.captured(1).toInt();
        r.last = m.captured(3).isEmpty() ? r.first : m.captured(3).toInt();
        r.range = m.captured(2) == QLatin1String(":");
        items << r;
    }
    return items;
}

} // namespace

std::optional<QString> SideChecker::syntaxProblem(const QString& side, QChar decimalSeparator)
{
    // A null separator means the program's decimal separator from numfmt.
    const QChar sep = decimalSeparator.isNull() ? numfmt::decimalSeparator() : decimalSeparator;
    return parse(side, sep).problem;
}

// Any syntax problem yields no references at all; a side whose only fault is a constant's number
// still yields them.
QList<QString> SideChecker::references(const QString& side)
{
    // Constants are not looked at (no separator).
    const Parsed p = parse(side, QChar());
    return p.problem ? QList<QString>() : p.references;
}

std::optional<QString> SideChecker::catalogueProblem(const QString& side) const
{
    // Without a catalogue no existence check is made.
    if (!m_catalogue)
        return std::nullopt;
    for (const QString& ref : references(side)) {
        // These references passed referenceProblem, so there are at least three commas and the
        // first two parts are numbers.
        const QStringList parts = ref.split(QLatin1Char(','));
        const int forma = parts[0].toInt();
        const int tabl = parts[1].toInt();
        const std::optional<CatalogueTable> t = m_catalogue->table(forma, tabl);
        if (!t)
            return QStringLiteral("В каталоге %1 года нет таблицы %2 формы %3 (%4)")
                .arg(m_catalogue->year())
                .arg(tabl)
                .arg(forma)
                .arg(ref);
        for (const RowItem& r : rowItems(parts[2])) {
            // A range needs only one catalogue row inside it; for example 9:12 passes if row 10
            // exists.
            if (r.range) {
                const bool any = std::any_of(t->rows.cbegin(), t->rows.cend(),
                                             [&r](int nstr) { return nstr >= r.first && nstr <= r.last; });
                if (!any)
                    return QStringLiteral("В таблице %1 формы %2 нет строк от %3 до %4 (%5)")
                        .arg(tabl)
                        .arg(forma)
                        .arg(r.first)
                        .arg(r.last)
                        .arg(ref);
                continue;
            }
            // A single row gives first equal to last and is tested once in effect; a pair "a S b"
            // needs both rows.
            for (int nstr : {r.first, r.last})
                if (!t->rows.contains(nstr))
                    return QStringLiteral("В таблице %1 формы %2 нет строки %3 (%4)")
                        .arg(tabl)
                        .arg(forma)
                        .arg(nstr)
                        .arg(ref);
        }
        // Everything after the third comma is the column part.
        const QString columnPart = parts.mid(3).join(QLatin1Char(','));
        // Each dot-separated column, or the single column, must be in the table's catalogue
        // columns.
        for (const QString& c : columnPart.split(QLatin1Char('.')))
            if (!t->columns.contains(c.toInt()))
                return QStringLiteral("В таблице %1 формы %2 нет графы %3 (%4)")
                    .arg(tabl)
                    .arg(forma)
                    .arg(c)
                    .arg(ref);
    }
    return std::nullopt;
}

std::optional<QString> SideChecker::problem(const QString& side, QChar decimalSeparator) const
{
    // The catalogue is consulted only for a side whose syntax is sound.
    if (auto why = syntaxProblem(side, decimalSeparator))
        return why;
    return catalogueProblem(side);
}

} // namespace control
