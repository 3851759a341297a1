/*
 * Builds the three rows that show one failed rule and writes them into the control sheet. `rows`
 * assembles a heading, a description and a row of figures, and passes each through `wrap`. `write`
 * copies the result to the three rows below the given line.
 */
#include "control/FailureBlock.h"

#include "control/ControlSheetModel.h"

namespace control {
namespace {

// Puts a blank before the 1-based position pos; positions past the end are left alone.
void insertBlank(QString& text, int pos)
{
    // The position is 1-based, so the blank goes in at index pos - 1. Blanks are put in one after
    // another, so later positions count the blanks already added. In a 120-character text, the
    // blank at 50 shifts everything after it, and the blank at 100 then lands before what was
    // character 99.
    if (pos >= 1 && pos <= text.size())
        text.insert(pos - 1, QLatin1Char(' '));
}

} // namespace

SheetRow FailureBlock::wrap(const QString& text, int measuredLength)
{
    // Every row starts at the sheet's standard height and keeps it when the measured length is 90
    // or less.
    SheetRow row{text, ControlSheetModel::RowHeight};
    // The measured length decides the wrapping, not the text length. For example, a 95-character
    // body under the heading prefix still gets height 30.
    if (measuredLength > 200) {
        row.height = 60;
        for (int pos : {100, 200, 300, 400, 500})
            insertBlank(row.text, pos);
    } else if (measuredLength > 90) {
        row.height = 30;
        for (int pos : {50, 100})
            insertBlank(row.text, pos);
    }
    return row;
}

QString FailureBlock::shortened(const QString& side)
{
    // For example, "abcdefghijkl" gives "abcdefgh...kl".
    return side.left(8) + QStringLiteral("...") + side.right(2);
}

std::array<SheetRow, 3> FailureBlock::rows(const ControlRule& rule, const PairResult& pair, ControlKind kind,
                                           const QLocale& locale)
{
    std::array<SheetRow, 3> out;
    if (kind == ControlKind::StaffVisits) {
        const QString body = QStringLiteral("Сравнение ") + shortened(rule.left) + QLatin1Char(' ') +
                             rule.sign + QLatin1Char(' ') + shortened(rule.right);
        out[0] = wrap(body, static_cast<int>(body.size()));
    } else {
        const QString prefix = QStringLiteral("ОШИБКА ПО УСЛОВИЮ: ");
        const QString body = rule.left + QLatin1Char(' ') + rule.sign + QLatin1Char(' ') + rule.right;
        // Only the body is measured, so the prefix never pushes a heading into a taller wrap.
        out[0] = wrap(prefix + body, static_cast<int>(body.size()));
    }

    // When the sign text is not recognised, the raw rule text is shown unchanged.
    const auto sign = comparisonSignFromText(rule.sign);
    const QString description = sign ? RuleChecker::failureDescription(rule.text, *sign) : rule.text;
    out[1] = wrap(description, static_cast<int>(description.size()));

    const bool interYear = kind == ControlKind::InterYear;
    const QString third =
        (interYear ? QStringLiteral("Лев.-отчетный год {стр.") : QStringLiteral("Лев. {стр.")) +
        pair.leftRow + QStringLiteral(", гр.") + pair.leftCol + QStringLiteral(" = ") +
        pair.left.toString(locale) + QStringLiteral("}  ") +
        (interYear ? QStringLiteral("   Прав.-предыдущий год {стр.") : QStringLiteral("   Прав. {стр.")) +
        pair.rightRow + QStringLiteral(", гр.") + pair.rightCol + QStringLiteral(" = ") +
        pair.right.toString(locale) + QStringLiteral("}  ") + QStringLiteral("Разница {") +
        pair.comparison.difference.toString(locale) + QStringLiteral("}");
    out[2] = wrap(third, static_cast<int>(third.size()));
    return out;
}

void FailureBlock::write(ControlSheetModel& sheet, int line, const ControlRule& rule, const PairResult& pair,
                         ControlKind kind, const QLocale& locale)
{
    const auto block = rows(rule, pair, kind, locale);
    for (int i = 0; i < 3; ++i) {
        sheet.setText(line + 1 + i, block[i].text);
        sheet.setHeight(line + 1 + i, block[i].height);
    }
    // Only the heading row, line + 1, is coloured.
    sheet.setBackground(line + 1, colourFromNumber(SilverColour));
}

} // namespace control
