// Reading institution code lists and institution-list formulas of form 47.
#include "form47/CodeList.h"

#include <QRegularExpression>

namespace form47 {

namespace {

// Every whitespace character is dropped, not only spaces, so "150100 + 160100" and "150100+160100"
// read alike.
QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

// Splits "+a-b+c" (a leading sign added when missing) into signed parts; an empty part between
// two signs is kept as empty text.
QList<std::pair<int, QString>> signedParts(const QString& text)
{
    QString s = withoutBlanks(text);
    if (s.isEmpty())
        return {};
    // Example: "150100-160100" becomes "+150100-160100" and splits into (+1,"150100") and
    // (-1,"160100"). "1++2" gives an empty middle part, and a trailing sign gives an empty last
    // part.
    if (s.front() != QLatin1Char('+') && s.front() != QLatin1Char('-'))
        s.prepend(QLatin1Char('+'));
    QList<std::pair<int, QString>> parts;
    int i = 0;
    while (i < s.size()) {
        const int sign = s[i] == QLatin1Char('-') ? -1 : 1;
        int j = i + 1;
        // Scans to the next sign; the sign at i belongs to this part.
        while (j < s.size() && s[j] != QLatin1Char('+') && s[j] != QLatin1Char('-'))
            ++j;
        parts.append({sign, s.mid(i + 1, j - i - 1)});
        i = j;
    }
    return parts;
}

std::optional<int> keyOf(const QString& part)
{
    if (part.isEmpty())
        return std::nullopt;
    // Only digits pass, so no sign, blank or decimal point can enter a key. A number too large for
    // int fails toInt and also yields nothing.
    for (const QChar c : part)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int key = part.toInt(&ok);
    return ok ? std::optional<int>(key) : std::nullopt;
}

} // namespace

CodeListParse parseCodeList(const QString& text)
{
    CodeListParse out;
    // One error message per bad part, without the part's text. The good keys keep their order and
    // signs.
    for (const auto& [sign, part] : signedParts(text)) {
        if (const std::optional<int> key = keyOf(part))
            out.keys.append({*key, sign});
        else
            out.errors.append(QStringLiteral("Ошибка в коде МО"));
    }
    return out;
}

KeyList parseKeyListStrict(const QString& text)
{
    KeyList keys;
    for (const auto& [sign, part] : signedParts(text)) {
        const std::optional<int> key = keyOf(part);
        if (!key)
            throw FormulaError(
                QStringLiteral("неверный код учреждения \"%1\" в списке \"%2\"").arg(part, text.trimmed()));
        keys.append({*key, sign});
    }
    return keys;
}

ListFormula ListFormula::parse(const QString& text)
{
    ListFormula formula;
    const QString s = withoutBlanks(text);
    // With no '%' anywhere, the whole text is one strict list for every column; an empty text
    // gives an empty formula.
    if (!s.contains(QLatin1Char('%'))) {
        formula.m_all = parseKeyListStrict(s);
        return formula;
    }
    if (!s.startsWith(QLatin1Char('%')))
        throw FormulaError(QStringLiteral("формула \"%1\" должна начинаться со знака %").arg(text.trimmed()));
    // The size test rejects a lone "%", which both starts and ends with the sign.
    if (!s.endsWith(QLatin1Char('%')) || s.size() < 2)
        throw FormulaError(QStringLiteral("в формуле \"%1\" нет закрывающего знака %").arg(text.trimmed()));
    static const QRegularExpression blockPattern(QStringLiteral("^\\((\\d+)-(\\d+)\\)(.+)$"));
    // Example: "%(1-3)150100%(4-5)160100-170100%" gives blocks (1-3) and (4-5). A "%%" inside
    // makes an empty block, which fails the pattern and throws.
    const QStringList blocks = s.mid(1, s.size() - 2).split(QLatin1Char('%'));
    for (const QString& block : blocks) {
        const QRegularExpressionMatch m = blockPattern.match(block);
        if (!m.hasMatch())
            throw FormulaError(QStringLiteral("блок \"%1\" формулы не начинается с диапазона граф (a-b) "
                                              "или не содержит список учреждений")
                                   .arg(block));
        Block b;
        b.first = m.captured(1).toInt();
        b.last = m.captured(2).toInt();
        if (b.first > b.last)
            throw FormulaError(QStringLiteral("неверный диапазон граф (%1-%2)").arg(b.first).arg(b.last));
        b.keys = parseKeyListStrict(m.captured(3));
        formula.m_blocks.append(b);
    }
    return formula;
}

std::optional<KeyList> ListFormula::keysFor(int ncol) const
{
    if (m_blocks.isEmpty()) {
        if (m_all.isEmpty())
            return std::nullopt;
        return m_all;
    }
    // Blocks are searched in order, so where ranges overlap the earlier block serves the column.
    for (const Block& b : m_blocks)
        if (ncol >= b.first && ncol <= b.last)
            return b.keys;
    return std::nullopt;
}

QList<int> ListFormula::allKeys() const
{
    QList<int> keys;
    // Only keys are collected: signs are ignored and duplicates are kept.
    for (const SignedKey& k : m_all)
        keys.append(k.key);
    for (const Block& b : m_blocks)
        for (const SignedKey& k : b.keys)
            keys.append(k.key);
    return keys;
}

} // namespace form47
