/*
 * Lays a CampaignStatus out on one sheet: caption and region tally on top, a shaded heading row,
 * then for each district a shaded summary row followed by one row per institution with every form
 * cell coloured by its state, a totals row, and a colour legend two rows further down. Columns run
 * key, name, one per form, then a total. writeStatusWorkbook wraps this into a one-sheet workbook
 * written to a file.
 */
#include "campaign/StatusSheet.h"

#include "campaign/StatusText.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

namespace campaign {

namespace {

constexpr int kKeyCol = 1;
constexpr int kNameCol = 2;
constexpr int kFirstFormCol = 3;

void fill(sheet::Sheet& s, const sheet::CellRange& range, const QColor& colour)
{
    s.setPattern(range, 1, sheet::fromQColor(colour), sheet::kWhite);
}

} // namespace

void fillStatusSheet(sheet::Sheet& s, const CampaignStatus& status)
{
    const int forms = int(status.forms.size());
    // The total column follows the form columns; with 4 forms it is column 7.
    const int totalCol = kFirstFormCol + forms;
    s.setText(1, 1, statusCaption(status.year, status.period));
    s.setFontBold({1, 1, 1, 1}, true);
    s.setText(2, 1, totalCaption(status) + QStringLiteral(": ") + tallyText(status.regionTally()));

    const int h = kStatusHeadingRow;
    s.setText(h, kKeyCol, QStringLiteral("Код"));
    s.setText(h, kNameCol, QStringLiteral("Район, учреждение"));
    for (int c = 0; c < forms; ++c)
        s.setText(h, kFirstFormCol + c, status.forms[c].name);
    s.setText(h, totalCol, QStringLiteral("Сдано форм"));
    s.setFontBold({h, 1, h, totalCol}, true);
    fill(s, {h, 1, h, totalCol}, QColor(0xD9, 0xD9, 0xD9));

    int row = kStatusFirstDataRow;
    for (int d = 0; d < status.districts.size(); ++d) {
        const DistrictStatus& district = status.districts[d];
        // The no-district group, key 0, shows no key.
        if (district.consolidationKey > 0)
            s.setNumber(row, kKeyCol, district.consolidationKey);
        s.setText(row, kNameCol, district.name);
        // District cells count forms within the district alone, unlike formTally's region-wide
        // count; a form nobody in the district must fill leaves its cell blank.
        for (int c = 0; c < forms; ++c) {
            Tally t;
            for (const InstitutionStatus& i : district.institutions) {
                const StatusCell& cell = i.cells.at(c);
                t.required += cell.required() ? 1 : 0;
                t.submitted += cell.required() && cell.hasFigures() ? 1 : 0;
            }
            if (t.required > 0)
                s.setText(row, kFirstFormCol + c,
                          QStringLiteral("%1 из %2").arg(t.submitted).arg(t.required));
        }
        // Here the total counts institutions that sent every form, so "2 из 3" means institutions,
        // while the per-form cells count forms.
        s.setText(row, totalCol, tallyText(status.districtTally(d)));
        s.setFontBold({row, 1, row, totalCol}, true);
        fill(s, {row, 1, row, totalCol}, QColor(0xE8, 0xEE, 0xF7));
        ++row;
        for (const InstitutionStatus& i : district.institutions) {
            s.setNumber(row, kKeyCol, i.idLpu);
            s.setText(row, kNameCol, i.name);
            for (int c = 0; c < forms; ++c) {
                const StatusCell& cell = i.cells.at(c);
                s.setText(row, kFirstFormCol + c, cellText(cell));
                fill(s, {row, kFirstFormCol + c, row, kFirstFormCol + c}, stateColour(cell.state));
            }
            // An institution that must fill nothing gets no total.
            if (i.required())
                s.setText(row, totalCol,
                          QStringLiteral("%1 из %2").arg(i.submittedForms()).arg(i.requiredForms()));
            ++row;
        }
    }
    // Per-form shares across the whole status; the caption follows narrowed.
    s.setText(row, kNameCol, totalCaption(status));
    for (int c = 0; c < forms; ++c)
        s.setText(row, kFirstFormCol + c, shareText(status.formTally(c)));
    s.setText(row, totalCol, tallyText(status.regionTally()));
    s.setFontBold({row, 1, row, totalCol}, true);
    const int lastRow = row;
    // Thin borders frame heading through totals; the legend stays outside them.
    s.setBorder({h, 1, lastRow, totalCol}, sheet::BorderStyle::Thin, sheet::BorderStyle::Thin,
                sheet::kDarkGreyBorder);

    row += 2;
    s.setText(row++, kNameCol, QStringLiteral("Обозначения:"));
    // Each legend row colours its key cell and names the state beside it.
    for (CellState state : legendStates()) {
        fill(s, {row, kKeyCol, row, kKeyCol}, stateColour(state));
        s.setText(row++, kNameCol, stateName(state));
    }

    // Widths are given as character counts times 256.
    s.setColumnWidth(kKeyCol, 8 * 256);
    s.setColumnWidth(kNameCol, 48 * 256);
    for (int c = 0; c < forms; ++c)
        s.setColumnWidth(kFirstFormCol + c, 20 * 256);
    s.setColumnWidth(totalCol, 16 * 256);
    s.setFixedRows(h);
    s.setFixedCols(kNameCol);
    sheet::PrintSettings& p = s.printSettings();
    // Landscape once there are more than 3 form columns; fitted one page wide, with the heading
    // row as print title.
    p.landscape = forms > 3;
    p.fitToPages = true;
    p.fitWide = 1;
    p.fitTall = 0;
    p.titleFirstRow = h;
    p.titleLastRow = h;
    p.gridLines = false;
}

void writeStatusWorkbook(const CampaignStatus& status, const QString& path)
{
    sheet::Workbook book;
    book.setSheetName(1, QStringLiteral("Сдача отчетов"));
    fillStatusSheet(book.currentSheet(), status);
    book.write(path);
}

} // namespace campaign
