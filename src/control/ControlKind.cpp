/*
 * Maps the control dialog's radio index to a ControlKind and holds the radio captions in enum
 * order. It also builds the row-0 header of the control sheet from a kind plus the form, table,
 * institution and year. checksRules separates the kinds that run rule checks from the two report
 * kinds.
 */
#include "control/ControlKind.h"

namespace control {

std::optional<ControlKind> controlKindFromIndex(int index)
{
    // Indexes outside 0 to ControlKindCount-1 give nothing rather than an out-of-range enum value.
    if (index < 0 || index >= ControlKindCount)
        return std::nullopt;
    return static_cast<ControlKind>(index);
}

const QStringList& controlKindCaptions()
{
    // Built once on the first call. The entry at position i is the caption of the kind with value
    // i, so this list must change together with the enum.
    static const QStringList captions = {
        QStringLiteral("Внутриформенный контроль"),
        QStringLiteral("Внутриформенный контроль по выбранной таблице"),
        QStringLiteral("Межформенный контроль (по всем формам)"),
        QStringLiteral("Межгодовой контроль (по всем формам)"),
        QStringLiteral("Наличие форм/таблиц (для всех учреждений)"),
        QStringLiteral("Внутриформенный контроль (по всем формам)"),
        QStringLiteral("Отчет по датам последнего изменения форм"),
        QStringLiteral("Межформенный контроль"),
        QStringLiteral("Штаты-посещения"),
    };
    return captions;
}

QString controlHeader(ControlKind kind, const HeaderFields& f)
{
    // tail starts with a space and lpuTail does not, so the inter-form and inter-year headers join
    // the arrow directly, as in "МЕЖФОРМ.КОНТРОЛЬ-> ЛПУ: ...".
    const QString tail = QStringLiteral(" -> ЛПУ: ") + f.institution + QStringLiteral("   ОТЧЕТНЫЙ ГОД: ") +
                         QString::number(f.year);
    const QString lpuTail = QStringLiteral("-> ЛПУ: ") + f.institution + QStringLiteral("   ОТЧЕТНЫЙ ГОД: ") +
                            QString::number(f.year);
    switch (kind) {
    case ControlKind::InForm: return QStringLiteral("ВНУТРИФОРМ.КОНТРОЛЬ по форме: ") + f.form + tail;
    case ControlKind::InFormTable:
        // With form "12" and table text "2000" this gives "ВНУТРИФОРМ.КОНТРОЛЬ по форме: 12(т2000)
        // -> ЛПУ: ", followed by the institution and the year.
        return QStringLiteral("ВНУТРИФОРМ.КОНТРОЛЬ по форме: ") + f.form + QStringLiteral("(т") + f.table +
               QStringLiteral(")") + tail;
    case ControlKind::InterForm: return QStringLiteral("МЕЖФОРМ.КОНТРОЛЬ") + lpuTail;
    case ControlKind::InterYear: return QStringLiteral("МЕЖГОДОВОЙ КОНТРОЛЬ") + lpuTail;
    case ControlKind::Presence:
        return QStringLiteral("КОНТРОЛЬ НАЛИЧИЯ ФОРМ/ТАБЛИЦ  Отчётный год: ") + QString::number(f.year);
    case ControlKind::InFormAllForms: return QStringLiteral("ВНУТРИФОРМ.КОНТРОЛЬ по всем формам") + tail;
    case ControlKind::LastUpdate:
        return QStringLiteral("ОТЧЕТ ПО ДАТАМ ПОСЛЕДНЕГО ИЗМЕНЕНИЯ ФОРМ Отчётный год: ") +
               QString::number(f.year);
    case ControlKind::InterFormOfForm: return QStringLiteral("МЕЖФОРМ.КОНТРОЛЬ по форме: ") + f.form + tail;
    case ControlKind::StaffVisits:
        return QStringLiteral("ШТАТЫ-ПОСЕЩЕНИЯ по форме: ф.30(т.1100-2100)") + tail;
    }
    return {};
}

QString quarterlyHeader(const QString& institution, int year, const QString& periodText)
{
    return QStringLiteral("ЛПУ: ") + institution + QStringLiteral("   ОТЧЕТНЫЙ ГОД: ") +
           QString::number(year) + QStringLiteral(" КВАРТАЛ: ") + periodText;
}

bool checksRules(ControlKind kind)
{
    // Presence and LastUpdate are reports, which ControlRunner::run handles before any rule
    // checking.
    return kind != ControlKind::Presence && kind != ControlKind::LastUpdate;
}

} // namespace control
