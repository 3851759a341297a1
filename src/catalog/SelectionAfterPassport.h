// What saving an institution's passport refreshes: the workstation may now belong to another
// institution, so the annual bar and the quarterly selectors are filled again for it, and the query
// tab's institution list is emptied for its own selection to fill again.
#pragma once

#include <QString>

namespace catalog {

class KvartalSelection;
class YearSelection;

class SelectionAfterPassport
{
public:
    // The passport of lpu was saved: the annual bar on that institution (no district, mode "Год"),
    // then, when given, the quarterly selectors on the district the annual bar now shows (no
    // institution, mode "Квартал"), both as a change of year.
    static void refresh(YearSelection& year, KvartalSelection* kvartal, const QString& lpu);
    // Every end of a passport save, stored or not: the lists under "Показатели" lose their
    // institutions.
    static void clearQueryInstitutions(YearSelection& year);
};

} // namespace catalog
