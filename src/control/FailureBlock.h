// One reported failure as the control sheet shows it: three rows written from row line + 1 on (the
// k-th failure of a run at rows 4k - 2 to 4k), the first on a silver background:
//   1. "ОШИБКА ПО УСЛОВИЮ: " + left + " " + sign + " " + right (staff-to-visits runs: "Сравнение "
//      and both sides shortened to their first 8 and last 2 characters);
//   2. the failure description (the rule text with the sign of what was found);
//   3. "Лев. {стр.R, гр.C = V}     Прав. {...}  Разница {D}" (inter-year runs name the years).
// Rows longer than 90 characters are wrapped: 30 high with blanks put in at positions 50 and 100, or,
// beyond 200 characters, 60 high with blanks at 100, 200, 300, 400 and 500.
#pragma once

#include "control/ControlKind.h"
#include "control/RuleChecker.h"

#include <QLocale>
#include <QString>

#include <array>

namespace control {

class ControlSheetModel;

struct SheetRow
{
    QString text;
    int height = 15;
};

class FailureBlock
{
public:
    // measuredLength is the length that decides the wrapping (for the first row the text after its
    // prefix); blanks go into the full text.
    static SheetRow wrap(const QString& text, int measuredLength);

    static std::array<SheetRow, 3> rows(const ControlRule& rule, const PairResult& pair, ControlKind kind,
                                        const QLocale& locale = QLocale());

    // Writes the block at rows line + 1 to line + 3; the first row gets the silver background.
    static void write(ControlSheetModel& sheet, int line, const ControlRule& rule, const PairResult& pair,
                      ControlKind kind, const QLocale& locale = QLocale());

    // A side text for the staff-to-visits heading: first 8 characters, "...", last 2.
    static QString shortened(const QString& side);
};

} // namespace control
