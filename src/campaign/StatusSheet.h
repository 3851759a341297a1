// The campaign status as a sheet: a title, a row per district (its key, name, the share of each
// form and "сдали N из M") followed by its institutions, the region's row and a legend. The .xlsx
// export writes it; printing goes through the page set-up of the query tab.
#pragma once

#include "campaign/CampaignStatus.h"

namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet

namespace campaign {

// Rows of the sheet before the first district: the title, the region's tally and the headings.
inline constexpr int kStatusHeadingRow = 3;
inline constexpr int kStatusFirstDataRow = 4;

void fillStatusSheet(sheet::Sheet& sheet, const CampaignStatus& status);
// Writes the status to an .xlsx workbook; throws sheet::SheetError when the file cannot be written.
void writeStatusWorkbook(const CampaignStatus& status, const QString& path);

} // namespace campaign
