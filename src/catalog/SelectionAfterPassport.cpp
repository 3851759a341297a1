/*
 * Re-runs the annual and quarterly resolution as a change of year after a passport save, and
 * empties the institutions of the query lists.
 */
#include "catalog/SelectionAfterPassport.h"

#include "catalog/KvartalSelection.h"
#include "catalog/YearSelection.h"

namespace catalog {

void SelectionAfterPassport::refresh(YearSelection& year, KvartalSelection* kvartal, const QString& lpu)
{
    const QString yeary = QStringLiteral("yeary");
    // The annual call comes first, because the quarterly call then takes the district that the
    // annual bar shows after it.
    year.resolveInstitutionAndCatalogueYear(QString(), lpu, year.bar().yearValue(), year.formText(), yeary,
                                            QStringLiteral("Год"));
    // Without a quarterly selection, only the annual bar is refreshed.
    if (!kvartal)
        return;
    const KvartalBar& bar = kvartal->bar();
    kvartal->resolveQuarterlyInstitution(KvartalSelection::kvartalNumber(bar.period), year.raionText(),
                                         QString(), bar.year.trimmed().toInt(), bar.table.trimmed(), yeary,
                                         QStringLiteral("Квартал"));
}

void SelectionAfterPassport::clearQueryInstitutions(YearSelection& year)
{
    year.clearInstitutionLists(QStringLiteral("Показатели"));
}

} // namespace catalog
