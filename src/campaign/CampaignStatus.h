// The state of a reporting campaign: per district and institution open in the year, the state of
// each form it must fill (no figures, figures present, control failed, control passed, approved),
// with the tallies "сдали N из M" per district, for the region and per form, and the filters and
// sorting the window "Сдача отчетов" and `granelctl status` offer.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace campaign {

// Ordered: a state further down is further along the way to approval.
enum class CellState {
    NotRequired,    // the form is not on the institution's list
    NoFigures,      // nothing stored for any table of the form
    FiguresPresent, // figures stored, no control run since they last changed
    ControlFailed,  // the last control run since the last change listed failures
    ControlPassed,  // the last control run since the last change listed none
    Approved,       // the form is approved for the institution and year
};

struct StatusCell
{
    CellState state = CellState::NotRequired;
    QDateTime changedAt;   // the last change of the figures (server time), when recorded
    QString changedAtText; // the change time the saving program wrote, when no server time is kept
    int failures = 0;      // failures of the last control run
    QDateTime checkedAt;   // when that run started; invalid when there is none
    QString openedBy;      // who has a table of the form open now (the lock holder)

    bool hasFigures() const { return state >= CellState::FiguresPresent; }
    bool required() const { return state != CellState::NotRequired; }
};

struct FormColumn
{
    int forma = 0;
    QString name; // short name, e.g. "ф.30"
};

struct InstitutionStatus
{
    int idLpu = 0;
    QString name;
    QList<StatusCell> cells; // one per form column of the status

    int requiredForms() const;
    int submittedForms() const; // required forms with figures
    bool required() const { return requiredForms() > 0; }
    bool submitted() const { return required() && submittedForms() == requiredForms(); }
};

struct DistrictStatus
{
    QString name;
    int consolidationKey = 0; // 0: institutions of no district
    QList<InstitutionStatus> institutions;
};

struct Tally
{
    int submitted = 0;
    int required = 0;
    friend bool operator==(const Tally&, const Tally&) = default;
};

struct CampaignStatus
{
    int year = 0;
    int period = 0;        // quarterly period 1 to 7; 0 for the annual report
    bool narrowed = false; // a filter left out institutions or forms: the totals are not the region's
    QList<FormColumn> forms;
    QList<DistrictStatus> districts;

    bool quarterly() const { return period > 0; }
    int institutionCount() const;
    // Institutions that sent every form they must fill, of those that must fill any.
    Tally districtTally(int district) const;
    Tally regionTally() const;
    // Institutions with figures of the form, of those that must fill it.
    Tally formTally(int column) const;
    int columnOf(int forma) const; // -1 when the form is not a column
};

// "сдали N из M".
QString tallyText(const Tally& tally);
// What the totals of the status are: "По области", or "Итого по отбору" once narrowed by a filter.
QString totalCaption(const CampaignStatus& status);
// "N из M (P%)", the share with one decimal in the locale's notation; "0 из 0" when nobody fills the form.
QString shareText(const Tally& tally);

struct StatusFilter
{
    bool missingOnly = false;    // institutions with at least one form without figures
    std::optional<int> forma;    // one form: its column only, and the institutions that must fill it
    std::optional<int> district; // one district, by its consolidation key
};

enum class SortOrder { ByKey, ByName, ByMissingFirst };

// The status narrowed by the filter; districts left without institutions are dropped.
CampaignStatus filtered(const CampaignStatus& status, const StatusFilter& filter);
// Institutions ordered within each district (districts keep their own order).
void sortInstitutions(CampaignStatus& status, SortOrder order);

} // namespace campaign
