// Evaluation of one form-47 cell rule over an institution list.
#include "form47/CellRule.h"

#include "control/RuleEvaluator.h"
#include "control/SideChecker.h"

#include <QLocale>

namespace form47 {

namespace {

// Marks a counting rule. Wherever this text appears in a rule, expressionOf gives an empty
// expression and evaluate counts institutions instead of summing figures.
const QString kCount = QStringLiteral("кол-во");

// Ties one category to its set in Categories. word is searched as a plain substring of the whole
// rule to decide membership and counting, while bracketed is the text stripped from the expression
// before it is evaluated.
struct Marker
{
    const char* word;
    const char* bracketed;
    // Pointer to member, applied to m_categories with .* so that one table drives all four
    // categories.
    QSet<int> Categories::*set;
};

const Marker kMarkers[] = {
    {"суб", "(суб)", &Categories::subject},
    {"фед", "(фед)", &Categories::federal},
    {"мун", "(мун)", &Categories::municipal},
    {"село", "(село)", &Categories::rural},
};

// Takes the first "$list$" out of rule; nothing when the rule has no pair of dollar signs.
std::optional<QString> takeDollarList(QString& rule)
{
    // Example: for "$150100+160100$ F" open is 0 and close is 14, so "150100+160100" is returned
    // and the rule keeps " F". A lone "$" leaves the rule untouched.
    const int open = rule.indexOf(QLatin1Char('$'));
    if (open < 0)
        return std::nullopt;
    const int close = rule.indexOf(QLatin1Char('$'), open + 1);
    if (close < 0)
        return std::nullopt;
    const QString list = rule.mid(open + 1, close - open - 1);
    rule.remove(open, close - open + 1);
    return list;
}

// Takes the first quoted constant (with the character before it) out of rule.
FixedPoint takeConstant(QString& rule)
{
    const int open = rule.indexOf(QLatin1Char('"'));
    if (open < 0)
        return {};
    const int close = rule.indexOf(QLatin1Char('"'), open + 1);
    // Without a closing quote, everything after the opening quote is read as the constant and
    // removed from the rule.
    const int end = close < 0 ? rule.size() : close + 1;
    const QString text = rule.mid(open + 1, (close < 0 ? rule.size() : close) - open - 1).trimmed();
    // Comma is tried first, then dot. Text that neither reads falls back to a zero FixedPoint, so
    // a malformed constant adds nothing instead of failing.
    std::optional<FixedPoint> value = FixedPoint::fromText(text, QLatin1Char(','));
    if (!value)
        value = FixedPoint::fromText(text, QLatin1Char('.'));
    const FixedPoint constant = value.value_or(FixedPoint());
    // The character before the quote is removed whatever it is. For A+"3", open is 2 and start is
    // 1, so +"3" goes, A is left and the constant is 3. For -"12,5" the result is -12.5.
    const bool minus = open > 0 && rule[open - 1] == QLatin1Char('-');
    const int start = open > 0 ? open - 1 : open;
    rule.remove(start, end - start);
    return minus ? -constant : constant;
}

} // namespace

// The Russian locale makes the evaluator read decimal commas, which problem() also assumes when it
// passes ',' to the checker.
CellRule::CellRule(control::FigureSource& source, ui::Prompter& prompter)
    : m_evaluator(std::make_unique<control::RuleEvaluator>(source, prompter, QLocale(QLocale::Russian)))
{
}

CellRule::~CellRule() = default;

void CellRule::setRuleCode(const QString& code)
{
    m_evaluator->setRuleCode(code);
}

FixedPoint checkedSum(FixedPoint a, FixedPoint b, int sign)
{
    // A negative sign selects checked subtraction; zero or any positive sign adds.
    const std::optional<FixedPoint> sum =
        sign < 0 ? FixedPoint::checkedSubtract(a, b) : FixedPoint::checkedAdd(a, b);
    if (!sum)
        throw FormulaError(QStringLiteral("Переполнение при вычислении"));
    return *sum;
}

FixedPoint storable(FixedPoint v)
{
    // The bound is in raw units with four decimals: raw 999999999999999999 is 99999999999999.9999,
    // and the same bound is checked on both sides of zero.
    constexpr std::int64_t kLargest = 999'999'999'999'999'999; // 99999999999999.9999
    if (v.raw() > kLargest || v.raw() < -kLargest)
        throw FormulaError(
            QStringLiteral("число %1 не помещается в базу данных").arg(v.toString(QLatin1Char('.'))));
    return v;
}

QString CellRule::expressionOf(const QString& ruleText)
{
    QString rule = ruleText.trimmed();
    // Both removals run before the count test. So a rule holding only a list and a constant gives
    // an empty expression, as a counting rule does, and problem() accepts it without a check.
    takeDollarList(rule);
    takeConstant(rule);
    if (rule.contains(kCount))
        return {};
    // Only the bracketed markers are removed; a bare category word stays in the expression.
    for (const Marker& m : kMarkers)
        rule.remove(QString::fromUtf8(m.bracketed));
    return rule.trimmed();
}

std::optional<QString> CellRule::problem(const QString& rule, const control::SideChecker& checker)
{
    const QString expression = expressionOf(rule);
    if (expression.isEmpty())
        return std::nullopt;
    // The cells are evaluated in the Russian notation (see the constructor).
    if (auto why = checker.problem(expression, QLatin1Char(',')))
        return QStringLiteral("правило «%1»: %2").arg(rule.trimmed(), *why);
    return std::nullopt;
}

FixedPoint CellRule::evaluate(const QString& ruleText, const KeyList& list, int year, QStringList* listErrors)
{
    // Each distinct rule text is checked once per CellRule. The cached answer, a refusal included,
    // is reused for every row and list the rule is evaluated with.
    auto known = m_problems.constFind(ruleText);
    if (known == m_problems.constEnd())
        known =
            m_problems.insert(ruleText, problem(ruleText, m_checker ? *m_checker : control::SideChecker()));
    if (*known)
        throw FormulaError(**known);
    QString rule = ruleText.trimmed();
    KeyList keys = list;
    // A rule's own list replaces the passed list entirely. Its unreadable parts are appended to
    // listErrors and dropped, not thrown.
    if (const std::optional<QString> own = takeDollarList(rule)) {
        const CodeListParse parsed = parseCodeList(*own);
        if (listErrors)
            *listErrors << parsed.errors;
        keys = parsed.keys;
    }
    FixedPoint result = takeConstant(rule);
    // A rule that is only a constant, with or without a list, returns before any key is checked.
    if (rule.trimmed().isEmpty())
        return storable(result);
    // Keys are checked only when a set was given; an empty m_known turns the check off.
    for (const SignedKey& k : keys)
        if (!m_known.isEmpty() && !m_known.contains(k.key))
            throw FormulaError(QStringLiteral("неизвестный код учреждения %1").arg(k.key));

    // Example: constant 2 in a rule with "кол-во (фед)" and three added federal keys gives 5.
    if (rule.contains(kCount))
        return storable(checkedSum(result, FixedPoint::fromInt(countInCategory(rule, keys))));

    // The marker-free expression is what gets evaluated, but category membership below is tested
    // against rule, which still holds the markers.
    QString expression = rule;
    for (const Marker& m : kMarkers)
        expression.remove(QString::fromUtf8(m.bracketed));
    for (const SignedKey& k : keys) {
        if (!inCategories(rule, k))
            continue;
        // The key's sign decides add or subtract. Each step is checked for overflow, while the
        // limit for a stored figure is checked only on the final total.
        result = checkedSum(result, valueFor(expression, k.key, year), k.sign);
    }
    return storable(result);
}

FixedPoint CellRule::valueFor(const QString& expression, int key, int year)
{
    // Each key is evaluated as that institution's annual figure for the year.
    control::EvalScope scope;
    scope.idLpu = key;
    scope.mode = control::ReportMode::Year;
    scope.year = year;
    const control::SideResult r = m_evaluator->evaluate(expression, scope);
    // Both an evaluator failure and unreadable server data become FormulaError, so evaluate
    // reports them per cell.
    if (r.status != control::SideStatus::Evaluated)
        throw FormulaError(
            QStringLiteral("правило \"%1\" не вычисляется%2")
                .arg(expression, r.failure.isEmpty() ? QString() : QStringLiteral(": ") + r.failure));
    if (r.serverError)
        throw FormulaError(QStringLiteral("не удалось прочитать данные правила \"%1\" учреждения %2")
                               .arg(expression)
                               .arg(key));
    return r.value;
}

bool CellRule::inCategories(const QString& rule, const SignedKey& key) const
{
    // A key must belong to every category whose word appears in the rule. A subtracted key fails
    // as soon as any word appears, and with no word at all every key passes.
    for (const Marker& m : kMarkers) {
        if (!rule.contains(QString::fromUtf8(m.word)))
            continue;
        if (key.sign < 0 || !(m_categories.*(m.set)).contains(key.key))
            return false;
    }
    return true;
}

int CellRule::countInCategory(const QString& rule, const KeyList& list) const
{
    const QSet<int>* category = nullptr;
    // There is no break, so when several words appear the last one in table order (суб, фед, мун,
    // село) decides.
    for (const Marker& m : kMarkers)
        if (rule.contains(QString::fromUtf8(m.word)))
            category = &(m_categories.*(m.set));
    if (!rule.contains(QLatin1Char('('))) // no category named: every listed key counts
        return int(list.size());
    // With a "(" but no recognised word, category stays null and the count is 0. Only added keys
    // are counted here, whereas the count without "(" includes subtracted keys too.
    int count = 0;
    if (category)
        for (const SignedKey& k : list)
            if (k.sign > 0 && category->contains(k.key))
                ++count;
    return count;
}

} // namespace form47
