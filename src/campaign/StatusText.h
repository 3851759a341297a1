// The words and colours of the campaign status: what a cell says, its legend, its colour, the
// caption of a year or period, and the lines `granelctl status` prints.
#pragma once

#include "campaign/CampaignStatus.h"

#include <QColor>
#include <QStringList>

namespace campaign {

// Legend entry of a state: "нет данных", "данные есть, контроль не проводился", …
QString stateName(CellState state);
// What a cell shows: "нет данных", "данные 12.12.2026 10:15", "ошибок: 2", "контроль пройден", "утверждена".
QString cellText(const StatusCell& cell);
// The details a cell's tooltip shows: change time, last control run, who has a table open.
QString cellDetail(const StatusCell& cell);
QColor stateColour(CellState state);
// The states in legend order.
QList<CellState> legendStates();

// "I квартал", …, "12 месяцев" for periods 1 to 7.
QString periodName(int period);
// "Сдача отчетов за 2025 год" or "Сдача отчетов за I квартал 2025 года".
QString statusCaption(int year, int period);

// What `granelctl status` prints: a header line, one line per institution and form it must fill
// ("район<TAB>код<TAB>учреждение<TAB>форма<TAB>состояние<TAB>подробности"), then the tallies of each
// district, of the region ("область"; "отбор" when a filter narrowed the status) and of each form.
QStringList statusLines(const CampaignStatus& status);

} // namespace campaign
