/*
 * Turns campaign status cells and tallies into the Russian words, tooltip details and colours that
 * the window, the export and the command line show. It also builds the tab-separated lines of the
 * textual status. cellText gives a cell's short text and cellDetail its longer tooltip parts,
 * while stateName and stateColour give the legend entry and colour of a state. statusLines walks
 * every district, institution and form of a CampaignStatus, then appends the district, region and
 * form tallies.
 */
#include "campaign/StatusText.h"

namespace campaign {

namespace {

// Texts shown to the person use a fixed notation, whatever the locale.
QString timeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

QString changeText(const StatusCell& cell)
{
    // A valid changedAt is formatted; otherwise the stored changedAtText is used as it is, which
    // may be empty, and both callers test for that.
    return cell.changedAt.isValid() ? timeText(cell.changedAt) : cell.changedAtText;
}

} // namespace

QString stateName(CellState state)
{
    switch (state) {
    case CellState::NotRequired: return QStringLiteral("форма не заполняется");
    case CellState::NoFigures: return QStringLiteral("нет данных");
    case CellState::FiguresPresent:
        return QStringLiteral("данные есть, контроль после изменения не проводился");
    case CellState::ControlFailed: return QStringLiteral("контроль выявил ошибки");
    case CellState::ControlPassed: return QStringLiteral("контроль пройден");
    case CellState::Approved: return QStringLiteral("форма утверждена");
    }
    // Reached only when the state matches none of the cases above; the caller then gets an empty
    // string.
    return {};
}

QString cellText(const StatusCell& cell)
{
    switch (cell.state) {
    // A cell the institution need not fill shows no text, though the window still colours it.
    case CellState::NotRequired: return {};
    case CellState::NoFigures: return QStringLiteral("нет данных");
    case CellState::FiguresPresent: {
        const QString when = changeText(cell);
        // Without a change time the cell reads just "данные"; with one, the formatted time follows
        // after a space.
        return when.isEmpty() ? QStringLiteral("данные") : QStringLiteral("данные ") + when;
    }
    // The number of control failures is shown, e.g. 2 failures give "ошибок: 2".
    case CellState::ControlFailed: return QStringLiteral("ошибок: %1").arg(cell.failures);
    case CellState::ControlPassed: return QStringLiteral("контроль пройден");
    case CellState::Approved: return QStringLiteral("утверждена");
    }
    return {};
}

QString cellDetail(const StatusCell& cell)
{
    QStringList parts;
    const QString changed = changeText(cell);
    // The change time is listed only when hasFigures() holds, so a cell without figures gets no
    // "изменены" part even if a change text is stored.
    if (cell.hasFigures() && !changed.isEmpty())
        parts << QStringLiteral("изменены %1").arg(changed);
    // The failure count is written even when it is zero, as "контроль <time>: ошибок 0".
    if (cell.checkedAt.isValid())
        parts << QStringLiteral("контроль %1: ошибок %2").arg(timeText(cell.checkedAt)).arg(cell.failures);
    if (!cell.openedBy.isEmpty())
        parts << QStringLiteral("открыта: %1").arg(cell.openedBy);
    // No parts gives an empty string.
    return parts.join(QStringLiteral("; "));
}

QColor stateColour(CellState state)
{
    switch (state) {
    case CellState::NotRequired: return QColor(0xEE, 0xEE, 0xEE);
    case CellState::NoFigures: return QColor(0xF4, 0xA6, 0xA6);
    case CellState::FiguresPresent: return QColor(0xFF, 0xEB, 0x9C);
    case CellState::ControlFailed: return QColor(0xF8, 0xC0, 0x7E);
    case CellState::ControlPassed: return QColor(0xC6, 0xE9, 0xB4);
    case CellState::Approved: return QColor(0x7C, 0xC4, 0x7C);
    }
    // White for a state none of the cases above match.
    return Qt::white;
}

QList<CellState> legendStates()
{
    // NotRequired comes last, after the states of forms that must be filled.
    return {CellState::NoFigures,     CellState::FiguresPresent, CellState::ControlFailed,
            CellState::ControlPassed, CellState::Approved,       CellState::NotRequired};
}

QString periodName(int period)
{
    static const QStringList names = {QStringLiteral("I квартал"),   QStringLiteral("II квартал"),
                                      QStringLiteral("III квартал"), QStringLiteral("IV квартал"),
                                      QStringLiteral("I полугодие"), QStringLiteral("9 месяцев"),
                                      QStringLiteral("12 месяцев")};
    // Periods 1 to 7 map to names[period - 1], e.g. 5 gives "I полугодие"; zero, negative or
    // larger values give an empty string.
    return period >= 1 && period <= names.size() ? names[period - 1] : QString();
}

QString statusCaption(int year, int period)
{
    // A positive period inserts its name (period 2 gives "II квартал"); zero or negative gives the
    // annual caption.
    if (period > 0)
        return QStringLiteral("Сдача отчетов за %1 %2 года").arg(periodName(period)).arg(year);
    return QStringLiteral("Сдача отчетов за %1 год").arg(year);
}

QStringList statusLines(const CampaignStatus& status)
{
    QStringList out;
    out << statusCaption(status.year, status.period);
    out << QStringLiteral("район\tкод\tучреждение\tформа\tсостояние\tподробности");
    for (const DistrictStatus& d : status.districts)
        for (const InstitutionStatus& i : d.institutions)
            for (int c = 0; c < status.forms.size(); ++c) {
                // Cells are indexed in step with status.forms, so cell c belongs to form c.
                const StatusCell& cell = i.cells.at(c);
                // A form the institution need not fill produces no line.
                if (!cell.required())
                    continue;
                out << QStringList{d.name,         QString::number(i.idLpu), i.name, status.forms[c].name,
                                   cellText(cell), cellDetail(cell)}
                           .join(QLatin1Char('\t'));
            }
    // After the detail lines come one tally line per district, then the region's line, then one
    // share line per form.
    for (int d = 0; d < status.districts.size(); ++d)
        out << QStringLiteral("итого\t%1\t%2")
                   .arg(status.districts[d].name, tallyText(status.districtTally(d)));
    out << QStringLiteral("итого\t%1\t%2")
               .arg(status.narrowed ? QStringLiteral("отбор") : QStringLiteral("область"),
                    tallyText(status.regionTally()));
    for (int c = 0; c < status.forms.size(); ++c)
        out << QStringLiteral("форма\t%1\t%2").arg(status.forms[c].name, shareText(status.formTally(c)));
    return out;
}

} // namespace campaign
