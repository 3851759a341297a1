/*
 * Turns the selection bar's texts into an open request and opens it. An empty institution or an
 * unreadable year stops with false before anything is opened, and only a successful open reduces
 * the sheet to the reporting year.
 */
#include "annual/OpenFromSelection.h"

#include "annual/AnnualTable.h"
#include "catalog/FormApproval.h"
#include "catalog/TypedYear.h"
#include "catalog/YearSelection.h"
#include "ui/Prompter.h"

namespace annual {

bool openFromSelection(AnnualTable& table, catalog::YearSelection& selection, catalog::FormApproval* approval,
                       ui::Prompter& prompter)
{
    if (selection.lpuText().trimmed().isEmpty()) {
        prompter.message(QStringLiteral("Не указано учреждение/свод"));
        return false;
    }
    const std::optional<int> year = catalog::readTypedYear(selection.yearText(), prompter);
    if (!year)
        return false;
    OpenRequest request;
    request.year = *year;
    request.form = selection.formText();
    request.table = selection.tablText();
    // The institution key and the catalogue year in force for the chosen texts.
    selection.resolveInstitutionAndCatalogueYear(
        selection.raionText(), selection.lpuText(), request.year, request.form.trimmed(),
        QStringLiteral("form"), QStringLiteral("idlpu_year"), &request.idLpu, &request.layoutYear);
    request.formApproved =
        approval && approval->isApproved(request.year, selection.lpuText(), request.form.trimmed());
    // The refresh callback keeps a raw pointer, so the selection must stay alive as long as the
    // table may call it. Each call re-runs the form choice with the form text current at that
    // moment.
    catalog::YearSelection* sel = &selection;
    table.setRefreshLists([sel] { sel->onFormChosen(sel->formText()); });
    if (!table.openTable(request))
        return false;
    table.showReportingYearOnly();
    return true;
}

} // namespace annual
