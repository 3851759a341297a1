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

void SelectionStart::fillDefaults(const DefaultYears& years, YearSelection& year, KvartalSelection* kvartal)
{
    const QString god = QStringLiteral("Год");
    const QString yeary = QStringLiteral("yeary");
    year.bar().year = QString::number(years.annual);
    year.resolveInstitutionAndCatalogueYear(defaultRaion(), defaultLpu(), years.annual, defaultForm(), yeary,
                                            god);
    year.approvalBar().year = QString::number(years.annual);
    year.resolveApprovalInstitutionAndCatalogueYear(defaultRaion(), defaultLpu(), years.annual, defaultForm(),
                                                    yeary, god);
    if (kvartal) {
        kvartal->bar().year = QString::number(years.quarterly);
        kvartal->resolveQuarterlyInstitution(KvartalSelection::kvartalNumber(kvartal->bar().period),
                                             defaultRaion(), defaultLpu(), years.quarterly, {}, yeary,
                                             QStringLiteral("Квартал"));
    }
}

} // namespace catalog
