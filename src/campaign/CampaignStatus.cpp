/*
 * Derives the counts and texts the status views show from a CampaignStatus, and narrows or
 * reorders one. Cell states feed the per-institution form counts, those feed the district tallies,
 * and the region tally sums the district tallies; a form tally instead reads one column across
 * every institution. filtered builds a new status and leaves its input alone, while
 * sortInstitutions reorders in place; both keep each institution's cells aligned with the form
 * columns, since every tally indexes cells by column.
 */
#include "campaign/CampaignStatus.h"

#include <QLocale>

#include <algorithm>

namespace campaign {

int InstitutionStatus::requiredForms() const
{
    // A cell counts unless its state is NotRequired, so an institution whose cells are all
    // NotRequired has zero here and drops out of every tally.
    return int(std::count_if(cells.cbegin(), cells.cend(), [](const StatusCell& c) { return c.required(); }));
}

int InstitutionStatus::submittedForms() const
{
    // hasFigures covers every state from FiguresPresent up, so a form whose control failed still
    // counts as submitted.
    return int(std::count_if(cells.cbegin(), cells.cend(),
                             [](const StatusCell& c) { return c.required() && c.hasFigures(); }));
}

int CampaignStatus::institutionCount() const
{
    int n = 0;
    for (const DistrictStatus& d : districts)
        n += int(d.institutions.size());
    return n;
}

// Counts institutions, not forms: one with 3 required forms and 2 with figures adds 1 to required
// and nothing to submitted. district must be a valid index into districts.
Tally CampaignStatus::districtTally(int district) const
{
    Tally t;
    for (const InstitutionStatus& i : districts.at(district).institutions) {
        if (!i.required())
            continue;
        ++t.required;
        if (i.submitted())
            ++t.submitted;
    }
    return t;
}

// Sums only the districts present, so after filtered it counts the kept institutions alone.
Tally CampaignStatus::regionTally() const
{
    Tally t;
    for (int d = 0; d < districts.size(); ++d) {
        const Tally dt = districtTally(d);
        t.submitted += dt.submitted;
        t.required += dt.required;
    }
    return t;
}

// column must be valid for every institution's cells. Example: 5 institutions, 4 with the form
// required and 3 of those with figures, gives 3 of 4.
Tally CampaignStatus::formTally(int column) const
{
    Tally t;
    for (const DistrictStatus& d : districts)
        for (const InstitutionStatus& i : d.institutions) {
            const StatusCell& c = i.cells.at(column);
            if (!c.required())
                continue;
            ++t.required;
            if (c.hasFigures())
                ++t.submitted;
        }
    return t;
}

int CampaignStatus::columnOf(int forma) const
{
    for (int c = 0; c < forms.size(); ++c)
        if (forms[c].forma == forma)
            return c;
    return -1;
}

QString tallyText(const Tally& tally)
{
    return QStringLiteral("сдали %1 из %2").arg(tally.submitted).arg(tally.required);
}

QString totalCaption(const CampaignStatus& status)
{
    return status.narrowed ? QStringLiteral("Итого по отбору") : QStringLiteral("По области");
}

// The share is formatted in the default QLocale; 3 of 8 gives 37.5 with that locale's decimal
// sign.
QString shareText(const Tally& tally)
{
    if (tally.required == 0)
        return QStringLiteral("0 из 0");
    const double share = tally.required > 0 ? 100.0 * tally.submitted / tally.required : 0.0;
    return QStringLiteral("%1 из %2 (%3%)")
        .arg(tally.submitted)
        .arg(tally.required)
        .arg(QLocale().toString(share, 'f', 1));
}

CampaignStatus filtered(const CampaignStatus& status, const StatusFilter& filter)
{
    CampaignStatus out;
    out.year = status.year;
    out.period = status.period;
    // A status that was already narrowed stays narrowed even under an empty filter, so
    // totalCaption keeps saying the totals are not the region's.
    out.narrowed = status.narrowed || filter.missingOnly || filter.forma || filter.district;
    int only = -1;
    if (filter.forma) {
        only = status.columnOf(*filter.forma);
        // An unknown form yields a status with no form columns and no districts.
        if (only < 0)
            return out;
        out.forms = {status.forms.at(only)};
    } else {
        out.forms = status.forms;
    }
    for (const DistrictStatus& d : status.districts) {
        if (filter.district && d.consolidationKey != *filter.district)
            continue;
        DistrictStatus kept{d.name, d.consolidationKey, {}};
        for (const InstitutionStatus& i : d.institutions) {
            InstitutionStatus row = i;
            // Cells are cut to the one column before required() is asked, so required() then means
            // "must fill this form" and cells stay aligned with out.forms.
            if (only >= 0)
                row.cells = {i.cells.at(only)};
            if (only >= 0 && !row.required())
                continue;
            // Keeps institutions that must fill something and lack figures for a required form;
            // under a form filter that is the chosen form alone.
            if (filter.missingOnly && (!row.required() || row.submitted()))
                continue;
            kept.institutions.append(row);
        }
        if (!kept.institutions.isEmpty())
            out.districts.append(kept);
    }
    return out;
}

void sortInstitutions(CampaignStatus& status, SortOrder order)
{
    for (DistrictStatus& d : status.districts) {
        auto& list = d.institutions;
        switch (order) {
        // stable_sort keeps the incoming order among equal keys or equal names.
        case SortOrder::ByKey:
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.idLpu < b.idLpu; });
            break;
        case SortOrder::ByName:
            std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                return QString::localeAwareCompare(a.name, b.name) < 0;
            });
            break;
        case SortOrder::ByMissingFirst:
            std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
                // Missing forms come first, ties by key: 4 required with 1 submitted (3 missing)
                // precedes 2 required with none (2 missing).
                const int ma = a.requiredForms() - a.submittedForms();
                const int mb = b.requiredForms() - b.submittedForms();
                return ma != mb ? ma > mb : a.idLpu < b.idLpu;
            });
            break;
        }
    }
}

} // namespace campaign
