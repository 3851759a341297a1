/*
 * Carries out the annual table's side of a control run's correction mode. It finds and opens a
 * failing rule's table through the year selection bar and the supplied open callback, then reads
 * and paints cells of the sheet the workbook shows. Each painted cell is recorded with its format
 * from before the first paint, and clearColours uses that record to restore them. The record is
 * also cleared at the start of every openTable.
 */
#include "annual/AnnualCorrection.h"

#include "annual/AnnualTable.h"
#include "catalog/YearSelection.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/SheetTypes.h"
#include "sheet/Workbook.h"
#include "ui/Prompter.h"

#include <algorithm>
#include <utility>

namespace annual {

AnnualCorrection::AnnualCorrection(db::Transaction& shared, catalog::YearSelection& selection,
                                   sheet::Workbook& book, ui::Prompter& prompter, TableAccess table,
                                   OpenSelected open)
    : m_shared(shared), m_selection(selection), m_book(book), m_prompter(prompter), m_table(std::move(table)),
      m_open(std::move(open))
{
}

bool AnnualCorrection::tableOpen() const
{
    // The table is reached through a callback that may be empty or may return null. A table counts
    // as open only when its sheet is visible, it has a table id and it has a non-empty data range
    // starting after row 0.
    const AnnualTable* t = m_table ? m_table() : nullptr;
    return t && t->view().sheetVisible && t->idTabl() > 0 && t->lastDataRow() >= t->firstDataRow() &&
           t->firstDataRow() > 0;
}

QString AnnualCorrection::tableEntry(const QStringList& entries, int tabl)
{
    const QString number = QString::number(tabl);
    QString found;
    // The match is a substring test, and the last matching entry wins. For entries "1000" and
    // "2100" and number 100, both contain "100", so "2100" is returned.
    for (const QString& entry : entries)
        if (entry.contains(number))
            found = entry;
    return found;
}

QString AnnualCorrection::formShortName(int forma) const
{
    // Takes the form-level row (tabl = 0) of the newest catalogue year not after the chosen year,
    // breaking ties by the highest id.
    db::Statement st(m_shared,
                     QStringLiteral("select first 1 name_short from tables where forma = :f and tabl = 0 "
                                    "and yeary <= :y order by yeary desc, id_tabl desc"));
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("y"), m_selection.bar().yearValue());
    return st.scalar().toString().trimmed();
}

bool AnnualCorrection::openTable(const control::CorrectionTarget& target)
{
    // Old paint is restored while its table is still the one shown, before the selection can
    // switch tables.
    clearColours();
    try {
        if (target.forma > 0) {
            const QString form = formShortName(target.forma);
            // The form is switched only when the lookup found a name that differs from the bar's
            // form, and only to a bar entry whose trimmed text equals that name. Otherwise the
            // current form stays.
            if (!form.isEmpty() && form != m_selection.formText().trimmed()) {
                for (const QString& entry : m_selection.bar().forms)
                    if (entry.trimmed() == form) {
                        m_selection.onFormChosen(entry);
                        break;
                    }
            }
        }
        const QString entry = tableEntry(m_selection.bar().tables, target.tabl);
        if (entry.isEmpty())
            return false;
        // Remember the entry and refresh the lists: the bar then shows the remembered entry.
        m_selection.onTableChosen(entry);
        // Choosing the same form again refreshes the bar's lists so that they show the remembered
        // table entry.
        m_selection.onFormChosen(m_selection.formText());
        if (!m_open || !m_open())
            return false;
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        return false;
    }
    // Even when the open callback reports success, the result still depends on the table being
    // laid out.
    return tableOpen();
}

void AnnualCorrection::reduceToReportingPeriod()
{
    if (AnnualTable* t = m_table ? m_table() : nullptr; t && tableOpen())
        t->showReportingYearOnly();
}

QList<int> AnnualCorrection::tableRowNumbers() const
{
    // Returns one value per data row, in order, so index i belongs to firstDataRow() + i. Column 3
    // holds the row number, and a cell that is not a number gives 0.
    QList<int> rows;
    if (!tableOpen())
        return rows;
    const AnnualTable* t = m_table();
    const sheet::Sheet& s = m_book.currentSheet();
    for (int row = t->firstDataRow(); row <= t->lastDataRow(); ++row) {
        bool ok = false;
        const int n = s.text(row, 3).trimmed().toInt(&ok);
        rows.append(ok ? n : 0);
    }
    return rows;
}

void AnnualCorrection::colourCells(const control::CellColouring& cells)
{
    if (!tableOpen())
        return;
    const AnnualTable* t = m_table();
    sheet::Sheet& s = m_book.currentSheet();
    // The blocker groups all the paints into one update of the workbook.
    sheet::Workbook::UpdateBlocker blocker(m_book);
    const sheet::Rgb colour = sheet::fromQColor(cells.colour);
    const auto paint = [&](int row, int col) {
        auto it = std::find_if(m_painted.begin(), m_painted.end(),
                               [&](const PaintedCell& p) { return p.row == row && p.col == col; });
        // A cell painted a second time keeps the format recorded at its first paint and only takes
        // the new colour. That way clearColours always goes back to the table's own format and not
        // to an earlier correction colour.
        if (it == m_painted.end())
            m_painted.append({row, col, s.format(row, col), colour});
        else
            it->colour = colour;
        s.setPattern({row, col, row, col}, 1, colour, sheet::kWhite);
    };

    // The column's reporting-year sub-column, found by its number above the year row.
    const int numberRow = t->titleRows() + 1;
    int column = 0;
    // With an empty or unmatched column label, column stays 0, and only the row-number cells of
    // matching rows are painted.
    const QString label = cells.column.trimmed();
    for (int k = 1; k <= t->dataColumns() && !label.isEmpty(); ++k)
        if (s.text(numberRow, AnnualTable::currColumn(k)).trimmed() == label) {
            column = AnnualTable::currColumn(k);
            break;
        }
    if (column > 0)
        paint(numberRow, column);

    for (int row = t->firstDataRow(); row <= t->lastDataRow(); ++row) {
        bool ok = false;
        const int n = s.text(row, 3).trimmed().toInt(&ok);
        // Rows whose number cell is not a number, or whose number is not among the rule's rows,
        // are skipped.
        if (!ok || !cells.rowNumbers.contains(n))
            continue;
        paint(row, 3);
        if (column > 0)
            paint(row, column);
    }
}

void AnnualCorrection::clearColours()
{
    // The record is emptied first, so it is dropped even when nothing can be restored because no
    // table is open.
    const QList<PaintedCell> painted = std::exchange(m_painted, {});
    if (painted.isEmpty() || !tableOpen())
        return;
    sheet::Sheet& s = m_book.currentSheet();
    const bool modified = m_book.isModified();
    {
        sheet::Workbook::UpdateBlocker blocker(m_book);
        for (const PaintedCell& p : painted)
            if (s.format(p.row, p.col).patternFg == p.colour)
                s.setFormat({p.row, p.col, p.row, p.col}, p.before);
    }
    // Restoring formats is not a user edit, so the workbook's modified flag is put back to what it
    // was before.
    m_book.setModified(modified);
}

QString AnnualCorrection::tableSelectorText() const
{
    return m_selection.tablText();
}

bool AnnualCorrection::save()
{
    AnnualTable* t = m_table ? m_table() : nullptr;
    if (!t || !tableOpen())
        return false;
    try {
        // Database errors while saving are shown to the user and counted as a failed save.
        return t->saveClicked();
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        return false;
    }
}

} // namespace annual
