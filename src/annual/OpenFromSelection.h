// What the open button of the annual tab does with the selection bar's choice: refuses without an
// institution, asks the selection for the institution key and the catalogue year in force, opens
// the chosen table (openTable) and shows only the reporting year (showReportingYearOnly). The
// error-correction mode of control opens its table the same way after it has chosen the form and table in the
// bar.
#pragma once

namespace catalog {
class FormApproval;
class YearSelection;
} // namespace catalog
namespace ui {
class Prompter;
}

namespace annual {

class AnnualTable;

// True when a table was opened. approval may be null (the form then counts as not approved).
// Database errors escape as db::Error.
bool openFromSelection(AnnualTable& table, catalog::YearSelection& selection, catalog::FormApproval* approval,
                       ui::Prompter& prompter);

} // namespace annual
