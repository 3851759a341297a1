// The annual table: construction, showing one or both years, the sheet formulas, the sum of the
// selection and the form description. Opening, comparing years and saving have files of their own.
#include "annual/AnnualTable.h"
#include "annual/AnnualTableParts.h"

#include "annual/AnnualRules.h"
#include "common/DateText.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Sheet.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"
#include "shell/Session.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace annual {

using namespace tableparts;

// Only stores the references; every referenced object must outlive the table.
AnnualTable::AnnualTable(db::Database& database, db::Transaction& shared, shell::Session& session,
                         ui::Prompter& prompter, ui::Progress& progress, common::Platform& platform,
                         sheet::Workbook& book)
    : m_database(database), m_shared(shared), m_session(session), m_prompter(prompter), m_progress(progress),
      m_platform(platform), m_book(book)
{
}

AnnualTable::~AnnualTable() = default;

sheet::Sheet& AnnualTable::sheet()
{
    return m_book.currentSheet();
}

// A callback given through setCommitShared takes precedence over committing and restarting the
// shared transaction.
void AnnualTable::commitShared()
{
    if (m_commitShared)
        m_commitShared();
    else
        m_shared.commitAndRestart();
}

// Number cells are returned as they are; text cells that are not blank are read with m_locale, so
// "1,5" counts only under a locale with a comma separator; empty or blank cells give nothing.
std::optional<double> AnnualTable::cellNumber(int row, int col) const
{
    const sheet::CellValue v = m_book.currentSheet().value(row, col);
    if (v.isNumber())
        return v.number;
    if (v.isText() && !v.text.trimmed().isEmpty())
        return numfmt::readNumber(v.text, m_locale);
    return std::nullopt;
}

// Protection is switched off before clearing, and the whole sheet is then marked again. Every
// layout count and the hidden set go back to zero, so no fact of the previous table survives.
void AnnualTable::clearSheet()
{
    m_figures.clear();
    sheet::Sheet& s = sheet();
    s.setProtectionEnabled(false);
    s.clear();
    s.setProtection(s.wholeSheet(), true, false);
    s.setActiveCell(1, 1);
    m_book.setDefaultFont(kFontName, kFontSize);
    m_grid = {};
    m_hidden.clear();
    m_firstDataRow = m_lastDataRow = 0;
    m_titleRows = 0;
    m_dataColumns = 0;
}

// Protection is only ever switched on here; AsLeft keeps the sheet as it is. Save and delete
// follow one switch, and Unchanged leaves the view's optional untouched, so the tab keeps that
// button's state.
void AnnualTable::applyRights(const OpenRequest& request, int mode)
{
    const EditRights rights =
        editRights(m_session.accessGroup, m_opened.idLpu, mode, request.form.trimmed(), request.formApproved);
    if (rights.protection == EditRights::Protection::On)
        sheet().setProtectionEnabled(true);
    auto apply = [](EditRights::Switch sw, std::optional<bool>& target) {
        if (sw != EditRights::Switch::Unchanged)
            target = sw == EditRights::Switch::Enabled;
    };
    apply(rights.saveDelete, m_view.saveEnabled);
    apply(rights.saveDelete, m_view.deleteEnabled);
    apply(rights.load, m_view.loadEnabled);
}

// Reads the table's year and number first; an unknown idTabl places nothing and returns 0. Rules
// come from uslov with tip 911, a kod whose text starts with "1" plus paddedForma, and a left side
// starting with the prefix, taken in kod order.
int AnnualTable::placeSumFormulas(int forma, const QString& paddedForma, int idTabl)
{
    int year = 0;
    int tabl = 0;
    {
        db::Statement st(m_shared, QStringLiteral("select yeary, tabl from tables where id_tabl = :k"));
        st.set(QStringLiteral("k"), idTabl);
        st.execute();
        if (!st.next())
            return 0;
        year = st.value(0).toInt();
        tabl = st.value(1).toInt();
    }
    // For example forma 30 and table 1000 give the prefix "30,1000,".
    const QString prefix = QString::number(forma) + u',' + QString::number(tabl) + u',';
    QList<QPair<QString, QString>> rules;
    {
        db::Statement st(m_shared,
                         QStringLiteral("select leftusl, rightusl from uslov where yeary = :y and tip = 911 "
                                        "and cast(kod as varchar(20)) starting with :p and leftusl "
                                        "starting with :l order by kod"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("p"), QStringLiteral("1") + paddedForma);
        st.set(QStringLiteral("l"), prefix);
        st.execute();
        while (st.next())
            rules.append({st.value(0).toString(), st.value(1).toString()});
    }
    if (rules.isEmpty())
        return 0; // a table without formula rules keeps its protection as it was
    sheet::Sheet& s = sheet();
    // The whole sheet is unprotected before the rules are placed, then protection is switched back
    // on.
    s.setProtection(s.wholeSheet(), false, false);
    int placed = 0;
    for (const auto& [left, right] : rules)
        placed += placeFormulaRule(s, m_grid, prefix, left, right);
    s.setProtectionEnabled(true);
    s.setActiveCell(1, 1);
    return placed;
}

// Twips per row the block needs to show its whole text in the width its columns now have on screen:
// the fixed measuring box above is wider than one visible data column, so long headings came out
// a line or two short and were clipped.
static int shownTextHeight(const sheet::Sheet& s, const sheet::CellRange& block, const QString& text,
                           const QFont& font)
{
    // The widths of the block's columns are added up; 4 pixels are kept as a margin, so a block 4
    // pixels wide or narrower gets 0. Pixels times 15 gives twips, spread over the block's rows: 3
    // lines of 16 px in a 2-row block give (48 + 2) * 15 / 2 = 375.
    double width = 0;
    for (int c = block.firstCol; c <= block.lastCol; ++c)
        width += s.columnWidthPixels(c);
    if (width <= 4)
        return 0;
    const int lines = sheet::TextMeasurer::lineCount(text, font, width - 4);
    const double pixels = lines * sheet::TextMeasurer::lineHeightPixels(font) + 2;
    return int(std::ceil(pixels * 15 / block.rowCount()));
}

// Each data column k owns three sheet columns from 5 on: previous, reporting, comparison. Only the
// reporting one stays visible, and even that is hidden when its column number in row H + 1 is in
// m_hidden. With 2 data columns, dataEnd is 10; columns from 11 on stay visible only when row H +
// 2 holds the reporting year.
void AnnualTable::showReportingYearOnly()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    m_book.setDefaultFont(kFontName, kFontSize);
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    const int dataEnd = 4 + 3 * m_dataColumns;
    for (int k = 1; k <= m_dataColumns; ++k) {
        s.setColumnWidth(prevColumn(k), 0);
        s.setColumnWidth(compColumn(k), 0);
        const int ncol = s.value(H + 1, currColumn(k)).number;
        s.setColumnWidth(currColumn(k), m_hidden.contains(ncol) ? 0 : kDataWidth);
    }
    const QString year = QString::number(m_opened.year);
    for (int c = dataEnd + 1; c <= s.maxCol() && H > 0; ++c)
        s.setColumnWidth(c, s.text(H + 2, c).trimmed() == year ? kDataWidth : 0);
    // Title rows fitted to the narrower view.
    const QFont font = sheet::TextMeasurer::font(kFontName, kFontSize);
    // Only the top-left cell of a merged block is measured. A block wider than 2 columns is taken
    // as a third of its width, since only one of each three columns remains: 6 columns measure as
    // 2.
    for (int r = 1; r <= H; ++r) {
        for (int c = 4; c <= s.maxCol(); ++c) {
            sheet::CellRange block = s.mergeAt(r, c);
            if (!block.isNull() && (block.firstRow != r || block.firstCol != c))
                continue;
            const QString text = s.text(r, c);
            if (text.isEmpty())
                continue;
            if (block.isNull())
                block = sheet::CellRange::cell(r, c);
            int width = block.colCount();
            if (width > 2)
                width /= 3;
            width = std::max(width, 1);
            const int lines = sheet::TextMeasurer::lineCount(text, font, 12 * kPixelFactor * width);
            // One line asks for 220 twips; more lines ask for 210 each, shared over the rows, and
            // for at least what shownTextHeight measures. With 3 lines in one row that is 630.
            // Below 210 a row is set to 220; otherwise it only ever grows.
            const int value = std::max(lines <= 1 ? 220 : lines * 210 / block.rowCount(),
                                       shownTextHeight(s, block, text, font));
            for (int rr = r; rr < r + block.rowCount(); ++rr) {
                if (value < 210)
                    s.setRowHeight(rr, 220);
                else if (s.rowHeight(rr) < value)
                    s.setRowHeight(rr, value);
            }
        }
    }
    m_book.setModified(true);
}

void AnnualTable::showBothYears()
{
    sheet::Workbook::UpdateBlocker blocker(m_book);
    sheet::Sheet& s = sheet();
    const int H = m_titleRows;
    if (s.maxCol() >= 5)
        s.setColumnWidths(5, s.maxCol(), kDataWidth);
    for (int k = 1; k <= m_dataColumns; ++k) {
        const int ncol = s.value(H + 1, currColumn(k)).number;
        if (m_hidden.contains(ncol))
            s.setColumnWidths(prevColumn(k), compColumn(k), 0);
    }
    for (int r = 1; r <= H; ++r) {
        // Column 3 of a title row holds its stored height; without a positive number there the row
        // gets 220.
        const std::optional<double> stored = cellNumber(r, 3);
        s.setRowHeight(r, stored && *stored > 0 ? int(*stored) : 220);
    }
    m_book.setModified(true);
}

double AnnualTable::sumSelection()
{
    const sheet::Sheet& s = sheet();
    double sum = 0;
    // With no table open the sheet may still hold the last one's figures: nothing is summed.
    for (int i = 0; m_opened.idTabl != 0; ++i) {
        const sheet::CellRange range = s.selection(i);
        if (range.rowCount() == 0)
            break;
        for (int r = range.firstRow; r <= range.lastRow; ++r)
            for (int c = range.firstCol; c <= range.lastCol; ++c)
                if (const std::optional<double> v = cellNumber(r, c))
                    sum += *v;
    }
    // The label is shown even when nothing was summed, then as "СУММА = 0".
    m_view.sumText = QStringLiteral("СУММА = ") + numfmt::formatGeneral(sum, m_locale);
    m_view.sumVisible = true;
    return sum;
}

void AnnualTable::formDescription(const QString& form, int year)
{
    // Runs in its own read transaction, not the shared one. A form name missing from tables gives
    // forma 0.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement forms(tr, QStringLiteral("select forma from tables where name_short = :f"));
    forms.set(QStringLiteral("f"), form.trimmed());
    const int forma = forms.scalar().toInt();
    db::Statement st(tr,
                     QStringLiteral("select form_description from s_form_description s where s.n_form = :f "
                                    "and s.form_year = :y"));
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("y"), year);
    st.execute();
    if (!st.next()) {
        m_prompter.message(QStringLiteral("Для этой формы в выбранном году нет комментариев по заполнению."),
                           QStringLiteral("Отуствтвует описание формы"));
        return;
    }
    const QByteArray bytes = st.value(0).toByteArray();
    st.close();
    // A stored document in the newer zipped format keeps the extension its program expects.
    const QString extension = bytes.startsWith("PK") ? QStringLiteral(".docx") : QStringLiteral(".doc");
    const QString path =
        QDir(m_platform.tempDir()).filePath(QStringLiteral("form_%1_%2").arg(forma).arg(year) + extension);
    QFile file(path);
    // A failed open or a short write shows a warning, and nothing is opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        m_prompter.message(QStringLiteral("Не удалось записать файл ") + QDir::toNativeSeparators(path),
                           kMessageCaption, ui::MessageKind::Warning);
        return;
    }
    file.close();
    m_platform.openWithDesktop(path);
}

void AnnualTable::keyPressed()
{
    // In any mode but Editable a key press leaves the unsaved flag alone.
    if (m_opened.mode == shell::TableMode::Editable)
        m_session.unsaved = true;
}

} // namespace annual
