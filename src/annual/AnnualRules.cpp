/*
 * Pure helpers for the annual table: they lay out column titles, choose cell number formats, cut
 * numbers to a set number of decimals, compare two years' values and compute extra form-30
 * indicators. The last two helpers decide locking and edit rights from the access group, the
 * institution and the form. The only outside state read is shell::Session's record of which
 * institutions hold typed figures.
 */
#include "annual/AnnualRules.h"

#include "common/NumberFormat.h"
#include "shell/Session.h"

#include <cmath>

namespace annual {

namespace {

// "(w,h)" -> w and h, each 1 when missing or unreadable.
TitleLevel sizeOf(const QString& part)
{
    // For example, "(3,2)" gives width 3 and height 2, while "(x)" or "(0,-1)" give 1 and 1.
    TitleLevel level;
    QString inner = part.trimmed();
    inner.remove(u'(').remove(u')');
    const QStringList numbers = inner.split(u',');
    bool ok = false;
    const int w = numbers.value(0).trimmed().toInt(&ok);
    level.width = ok && w > 0 ? w : 1;
    const int h = numbers.value(1).trimmed().toInt(&ok);
    level.height = ok && h > 0 ? h : 1;
    return level;
}

bool isPlainFormat(const QString& f)
{
    return f == QLatin1String("0") || f == QLatin1String("0.0") || f == QLatin1String("0.00");
}

} // namespace

QList<TitleLevel> titleLevels(const QString& grafa, const QString& formatCol)
{
    QStringList texts = grafa.split(QStringLiteral("//"));
    // Trailing empty parts such as the one after "A//B//" are dropped, but one part is always
    // kept, so an empty title still gives one level.
    while (texts.size() > 1 && texts.last().trimmed().isEmpty())
        texts.removeLast();
    QString sizes = formatCol.trimmed();
    // With no sizes, every level is 1 by 1, because parts past the end of sizeParts read as empty
    // strings.
    if (sizes.isEmpty())
        sizes = QStringLiteral("(1,1)//");
    const QStringList sizeParts = sizes.split(QStringLiteral("//"));
    QList<TitleLevel> levels;
    for (int i = 0; i < texts.size(); ++i) {
        TitleLevel level = sizeOf(sizeParts.value(i));
        level.text = texts[i].trimmed();
        levels.append(level);
    }
    return levels;
}

QString cellFormatOf(const QString& rowFormat, const QString& columnFormat)
{
    // If the row format is "0", a plain column format wins, otherwise "0" stays. A row format of
    // "0.0" or "0.00" always wins. Any other row format takes a plain column format, or "All" when
    // the column's format is not plain. For example, row "" with column "0.00" gives "0.00".
    const QString row = rowFormat.trimmed();
    const QString col = columnFormat.trimmed();
    if (row == QLatin1String("0"))
        return isPlainFormat(col) ? col : row;
    if (row == QLatin1String("0.0") || row == QLatin1String("0.00"))
        return row;
    return isPlainFormat(col) ? col : QStringLiteral("All");
}

QString cutText(double value, int decimals, const QLocale& locale)
{
    return cutText(value, decimals, numfmt::decimalSeparator(locale));
}

QString cutText(double value, int decimals, QChar separator)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Negative decimals go through pow, so -1 gives a scale of 0.1 and cuts to tens.
    const double scale = decimals >= 0 && decimals <= 8 ? kPowers[decimals] : std::pow(10.0, decimals);
    // Round away the binary noise first so that 1.5 stays 1.5 and is not cut to 1.4.
    const double scaled = std::round(value * scale * 1e6) / 1e6;
    // trunc cuts toward zero, so negative values are cut upward: -1.27 with 1 decimal becomes
    // -1.2.
    return numfmt::formatGeneral(std::trunc(scaled) / scale, separator);
}

Comparison compareYears(const QString& formText, std::optional<double> p, std::optional<double> c,
                        const QLocale& locale)
{
    return compareYears(formText, p, c, numfmt::decimalSeparator(locale));
}

Comparison compareYears(const QString& formText, std::optional<double> p, std::optional<double> c,
                        QChar separator)
{
    Comparison out;
    // If either year's value is missing, the result is unmarked with empty text.
    if (!p || !c)
        return out;
    // For form "12", the result is marked only when one value is at least 1.5 times the other. For
    // example, p 10 and c 16 give the ratio 1.6, and p 16 and c 10 give "-" plus 1.6. Below that
    // ratio the text stays empty and teal stays off.
    if (formText == QLatin1String("12")) {
        if (*p > 0 && *c / *p >= 1.5) {
            out.red = true;
            out.text = cutText(*c / *p, 2, separator);
        } else if (*c > 0 && *p / *c >= 1.5) {
            out.red = true;
            out.text = u'-' + cutText(*p / *c, 2, separator);
        }
        return out;
    }
    out.teal = true;
    // For other forms the text is the difference with one decimal. For example, p 4 and c 7 give
    // 3, unmarked, since 7 < 8 and 4 < 14.
    out.text = cutText(*c - *p, 1, separator);
    // Two zeros are no change; any other pair at double or half (or from or to zero) is marked.
    out.red = !(*p == 0 && *c == 0) && (*c >= 2 * *p || *p >= 2 * *c);
    return out;
}

QList<ExtraIndicator> extraIndicators(const QString& formText, const QString& tableText)
{
    // Only form "30" has extra indicators: three for table "3100" and one for table "2510".
    if (formText != QLatin1String("30"))
        return {};
    if (tableText == QLatin1String("3100"))
        return {{QStringLiteral("Ср.число дней работы койки в году")},
                {QStringLiteral("Время простоя койки")},
                {QStringLiteral("Ср.длит. пребывания б-го в стац.")}};
    if (tableText == QLatin1String("2510"))
        return {{QStringLiteral("Процент осмотренных")}};
    return {};
}

QString extraIndicatorValue(const QString& tableText, int index,
                            const std::function<std::optional<double>(int)>& d, const QLocale& locale)
{
    const QString zero = QStringLiteral("0");
    // Checks that every listed column has a value. Any missing value, or a zero divisor, makes the
    // indicator "0".
    auto all = [&](std::initializer_list<int> ks) {
        for (int k : ks)
            if (!d(k))
                return false;
        return true;
    };
    if (tableText == QLatin1String("2510")) {
        if (!all({3, 4}) || *d(3) == 0)
            return zero;
        // Percentage of column 4 over column 3, for example 100 * 45 / 50 = 90.
        return cutText(100 * *d(4) / *d(3), 1, locale);
    }
    switch (index) {
    case 0:
        if (!all({4, 12}) || *d(4) == 0)
            return zero;
        // For example, d(12) = 3000 and d(4) = 10 give 300.
        return cutText(*d(12) / *d(4), 2, locale);
    case 1:
    case 2: {
        if (!all({4, 5, 9, 11, 12}))
            return zero;
        const double patients = *d(5) + *d(9) + *d(11);
        if (patients == 0)
            return zero;
        // Both indicators divide by the sum of columns 5, 9 and 11. Index 1 uses twice (365 times
        // column 4, less column 12), and index 2 uses twice column 12.
        const double v = index == 1 ? 2 * (365 * *d(4) - *d(12)) / patients : 2 * *d(12) / patients;
        return cutText(v, 2, locale);
    }
    default: return zero;
    }
}

bool lockApplies(int idLpu, int accessGroup, const QString& formText)
{
    // Groups 2 and 3 are locked only for an institution whose typed figures the session holds.
    // Group 4 is locked for any form whose text contains "62".
    if (shell::Session::holdsTypedFigures(idLpu) && (accessGroup == 2 || accessGroup == 3))
        return true;
    return accessGroup == 4 && formText.contains(QLatin1String("62"));
}

EditRights editRights(int accessGroup, int idLpu, int mode, const QString& formText, bool approved)
{
    using P = EditRights::Protection;
    using S = EditRights::Switch;
    const bool groupTwoThree = accessGroup == 2 || accessGroup == 3;
    // A read-only user never loads figures from disk, whatever table is open.
    if (accessGroup == 1)
        return {P::On, S::Disabled, S::Disabled};
    // The cases are tried in order, and the first match decides. When the session holds no typed
    // figures for the institution, or a group 2 or 3 user is in mode 1 or 3, protection is on with
    // only the second switch enabled.
    if (!shell::Session::holdsTypedFigures(idLpu) || (groupTwoThree && (mode == 1 || mode == 3)))
        return {P::On, S::Disabled, S::Enabled};
    if (accessGroup == 4) {
        // For group 4 only this exact form text can be edited, and an approved table keeps it
        // read-only.
        if (formText != QStringLiteral("ф.62-экон.ГОДОВАЯ"))
            return {P::On, S::Disabled, S::Disabled};
        if (approved)
            return {P::On, S::Disabled, S::Enabled};
        return {P::AsLeft, S::Enabled, S::Enabled};
    }
    if (approved)
        return {P::On, S::Disabled, S::Disabled};
    // For the remaining groups with typed figures and no approval, protection and both switches
    // keep their current state.
    return {P::AsLeft, S::Unchanged, S::Unchanged};
}

} // namespace annual
