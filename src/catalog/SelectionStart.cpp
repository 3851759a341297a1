#include "catalog/SelectionStart.h"

#include "catalog/KvartalSelection.h"
#include "catalog/YearSelection.h"

namespace catalog {

DefaultYears SelectionStart::defaultYears(const QDate& today)
{
    if (!today.isValid())
        return {};
    return {today.year() - 1, today.year(), true};
}

void SelectionStart::fillDefaults(const DefaultYears& years, YearSelection& year, KvartalSelection* kvartal,
                                  bool registered)
{
    const QString god = QStringLiteral("Год");
    const QString yeary = QStringLiteral("yeary");
    // Asked for no district and institution, the selection procedures choose the ones this
    // workstation is registered for; asking for the defaults would override them and warn.
    const QString raion = registered ? QString() : defaultRaion();
    const QString lpu = registered ? QString() : defaultLpu();
    year.bar().year = QString::number(years.annual);
    year.resolveInstitutionAndCatalogueYear(raion, lpu, years.annual, defaultForm(), yeary, god);
    year.approvalBar().year = QString::number(years.annual);
    year.resolveApprovalInstitutionAndCatalogueYear(raion, lpu, years.annual, defaultForm(), yeary, god);
    if (kvartal) {
        kvartal->bar().year = QString::number(years.quarterly);
        kvartal->resolveQuarterlyInstitution(KvartalSelection::kvartalNumber(kvartal->bar().period), raion,
                                             lpu, years.quarterly, {}, yeary, QStringLiteral("Квартал"));
    }
}

} // namespace catalog
