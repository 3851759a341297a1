// .xlsx writing through libxlsxwriter.
#include "sheet/XlsxFileWriter.h"

#include "sheet/Formula.h"
#include "sheet/NumberFormat.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unordered_map>
#include <vector>
#include <xlsxwriter.h>

namespace sheet {

namespace {

// Header and footer texts without a section code are centred; the file format wants that said.
QByteArray headerFooterText(const QString& text)
{
    // A text with no &L, &C or &R section code gets "&C" put in front, and the result is cut to
    // 255 characters before the trailing ampersands are checked.
    static const QRegularExpression section(QStringLiteral("&[LCRlcr]"));
    QString t = (text.contains(section) ? text : QStringLiteral("&C") + text).left(255);
    // A cut through a code ("&P", "&&") leaves a lone "&" at the end, which readers refuse.
    qsizetype amps = 0;
    // Counts the ampersands at the very end: "abc&&&" gives 3, an odd count, so one is chopped to
    // leave "abc&&"; "abc&&" gives 2 and is kept as it is.
    while (amps < t.size() && t[t.size() - 1 - amps] == QLatin1Char('&'))
        ++amps;
    if (amps % 2 == 1)
        t.chop(1);
    return t.toUtf8();
}

lxw_color_t lxwColor(Rgb rgb)
{
    // Reverses the order of the three low bytes and drops anything above them, e.g. 0x123456
    // becomes 0x563412 and 0x0000FF becomes 0xFF0000.
    return lxw_color_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// Maps each BorderStyle to the libxlsxwriter constant of the same name; a value outside the switch
// falls through to no border.
uint8_t lxwBorder(BorderStyle s)
{
    switch (s) {
    case BorderStyle::None: return LXW_BORDER_NONE;
    case BorderStyle::Thin: return LXW_BORDER_THIN;
    case BorderStyle::Medium: return LXW_BORDER_MEDIUM;
    case BorderStyle::Thick: return LXW_BORDER_THICK;
    case BorderStyle::Dashed: return LXW_BORDER_DASHED;
    case BorderStyle::Dotted: return LXW_BORDER_DOTTED;
    }
    return LXW_BORDER_NONE;
}

// Turns a workbook's sheets into libxlsxwriter calls, creating each distinct cell format once per
// sheet and reusing it for every cell that shares the index.
class Writer
{
public:
    Writer(const Workbook& book, lxw_workbook* wb) : m_book(book), m_wb(wb) {}

    // Returns the libxlsxwriter format for the sheet's format index, building it on first use; a
    // null slot in the per-sheet vector means "not built yet".
    lxw_format* format(const Sheet& s, std::uint32_t index)
    {
        // The sheet's formats by index; the last sheet's table is kept at hand, as cells come
        // sheet by sheet.
        if (&s != m_cachedSheet) {
            m_cachedSheet = &s;
            // operator[] creates an empty vector the first time a sheet is seen; the pointer stays
            // valid because unordered_map does not move its elements on rehash.
            m_sheetCache = &m_cache[&s];
        }
        auto& cache = *m_sheetCache;
        if (index < cache.size() && cache[index])
            return cache[index];
        const CellFormat& f = s.formats().at(index);
        lxw_format* x = workbook_add_format(m_wb);
        // An empty font name or a size of zero or less falls back to the workbook defaults, the
        // same ones written into the file's default format.
        const QByteArray fontName = (f.font.name.isEmpty() ? m_book.defaultFontName() : f.font.name).toUtf8();
        format_set_font_name(x, fontName.constData());
        format_set_font_size(x, f.font.size > 0 ? f.font.size : m_book.defaultFontSize());
        if (f.font.bold)
            format_set_bold(x);
        if (f.font.italic)
            format_set_italic(x);
        if (f.font.underline)
            format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.font.strikeout)
            format_set_font_strikeout(x);
        if (f.font.outline)
            format_set_font_outline(x);
        if (f.font.shadow)
            format_set_font_shadow(x);
        // Only a non-black font colour is written, so black text keeps the format's default
        // colour.
        if (f.font.color != kBlack)
            format_set_font_color(x, lxwColor(f.font.color));
        if (f.pattern > 0) {
            // Any pattern number above 18 is written as 18; zero or below writes no fill at all.
            format_set_pattern(x, uint8_t(std::min(f.pattern, 18)));
            if (f.pattern == 1) {
                // The writer swaps the two colours of a solid fill (its "background" is the colour
                // the cell shows), so hand them over that way round.
                format_set_bg_color(x, lxwColor(f.patternFg));
                format_set_fg_color(x, lxwColor(f.patternBg));
            } else {
                format_set_fg_color(x, lxwColor(f.patternFg));
                format_set_bg_color(x, lxwColor(f.patternBg));
            }
        }
        // Pairs each border side with its setter, so only sides whose style is not None get a
        // style.
        const std::pair<const Border*, void (*)(lxw_format*, uint8_t)> sides[] = {
            {&f.left, format_set_left},
            {&f.right, format_set_right},
            {&f.top, format_set_top},
            {&f.bottom, format_set_bottom}};
        for (const auto& [b, set] : sides)
            if (b->style != BorderStyle::None)
                set(x, lxwBorder(b->style));
        // A colour is set only on sides that have a style, so the colour of an absent border is
        // never written.
        if (f.left.style != BorderStyle::None)
            format_set_left_color(x, lxwColor(f.left.color));
        if (f.right.style != BorderStyle::None)
            format_set_right_color(x, lxwColor(f.right.color));
        if (f.top.style != BorderStyle::None)
            format_set_top_color(x, lxwColor(f.top.color));
        if (f.bottom.style != BorderStyle::None)
            format_set_bottom_color(x, lxwColor(f.bottom.color));
        // General leaves the horizontal alignment unset, and Bottom below sets nothing vertically
        // either.
        switch (f.hAlign) {
        case HAlign::Left: format_set_align(x, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(x, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(x, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        switch (f.vAlign) {
        case VAlign::Top: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Center: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Bottom: break;
        }
        if (f.wrap)
            format_set_text_wrap(x);
        // The number format string is passed only when it is not the general one, so general cells
        // keep the writer's default.
        if (!isGeneralNumberFormat(f.numberFormat)) {
            const QByteArray nf = f.numberFormat.toUtf8();
            format_set_num_format(x, nf.constData());
        }
        // Cells are locked unless told otherwise, so only the unlocked and hidden cases need a
        // call.
        if (!f.locked)
            format_set_unlocked(x);
        if (f.hidden)
            format_set_hidden(x);
        // Growing fills the new slots with nullptr, so indices skipped on the way are built later
        // when they are asked for.
        if (index >= cache.size())
            cache.resize(size_t(index) + 1, nullptr);
        cache[index] = x;
        return x;
    }

    // Writes one sheet in this order: row and column sizes, merges, cell contents, panes,
    // protection, selection, then print settings.
    void writeSheet(const Sheet& s, lxw_worksheet* ws)
    {
        // Default sizes, then columns (also carrying the sheet's default format).
        worksheet_set_default_row(ws, s.defaultRowHeight() / 20.0, 0);
        // Index 0 means the sheet has no default format; any other index gets a format that is put
        // on the columns.
        lxw_format* colFormat = s.defaultFormatIndex() ? format(s, s.defaultFormatIndex()) : nullptr;
        const int lastCol = std::max(s.lastUsedCol(), 1);
        // With a default format every column up to maxCol carries it; without one only the used
        // columns (at least one) are looked at.
        const int colLimit = colFormat ? s.maxCol() : lastCol;
        for (int c = 1; c <= std::min(colLimit, 16384); ++c) {
            const int w = s.columnWidth(c);
            // A column is left out only when it carries no format and its width is both the sheet
            // default and 2304; with any other default, every column in range is written.
            if (w == s.defaultColumnWidth() && !colFormat && w == 2304)
                continue;
            lxw_row_col_options opt{};
            // A width under half a pixel is stored as 0 wide, which some readers show at the default
            // width: such a column is marked hidden as well (12 pixels a character).
            opt.hidden = w * 24 < 256 ? 1 : 0;
            worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                     w == 0 ? LXW_DEF_COL_WIDTH : w / 256.0, colFormat, &opt);
        }
        for (int r = 1; r <= std::min(s.maxRow(), 1048576); ++r) {
            // Only rows with a custom height are written; the rest follow the default row height
            // set above.
            if (!s.hasCustomRowHeight(r))
                continue;
            const int h = s.rowHeight(r);
            lxw_row_col_options opt{};
            // A zero height is written as a hidden row at the default height rather than as a
            // zero-height row; any other height is twips/20 points.
            opt.hidden = h == 0 ? 1 : 0;
            worksheet_set_row_opt(ws, lxw_row_t(r - 1), h == 0 ? LXW_DEF_ROW_HEIGHT : h / 20.0, nullptr,
                                  &opt);
        }
        // Merged blocks first; their cells are then written over with their own values and formats.
        for (const CellRange& m : s.merges())
            worksheet_merge_range(ws, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstCol - 1),
                                  lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastCol - 1), "",
                                  format(s, s.formatIndex(m.firstRow, m.firstCol)));
        // Sheet rows and columns count from 1, libxlsxwriter from 0, so each is shifted down by
        // one.
        s.forEachCell([&](int row, int col) {
            const auto r = lxw_row_t(row - 1);
            const auto c = lxw_col_t(col - 1);
            const std::uint32_t fi = s.formatIndex(row, col);
            lxw_format* fmt = fi ? format(s, fi) : nullptr;
            if (s.hasFormula(row, col)) {
                Formula f(s.formula(row, col));
                const CellValue v = s.value(row, col);
                // A formula that parses is written with its normalized text and the value the
                // sheet last computed as the cached result, numeric or text.
                if (f.isValid()) {
                    const QByteArray text = (u'=' + f.normalizedText()).toUtf8();
                    if (v.isNumber())
                        worksheet_write_formula_num(ws, r, c, text.constData(), fmt, v.number);
                    else
                        worksheet_write_formula_str(ws, r, c, text.constData(), fmt,
                                                    v.text.toUtf8().constData());
                } else {
                    // A formula that does not parse is written as plain text with its leading "=",
                    // so its text is still in the file.
                    worksheet_write_string(ws, r, c, (u'=' + s.formula(row, col)).toUtf8().constData(), fmt);
                }
                return;
            }
            const CellValue v = s.value(row, col);
            if (v.isNumber())
                worksheet_write_number(ws, r, c, v.number, fmt);
            else if (v.isText())
                worksheet_write_string(ws, r, c, v.text.toUtf8().constData(), fmt);
            else if (fmt || s.mergeAt(row, col).isNull() == false)
                worksheet_write_blank(ws, r, c, fmt);
        });
        if (s.fixedRows() > 0 || s.fixedCols() > 0)
            worksheet_freeze_panes(ws, lxw_row_t(s.fixedRows()), lxw_col_t(s.fixedCols()));
        if (s.protectionEnabled())
            worksheet_protect(ws, nullptr, nullptr);
        // The selection is only the active cell, and only when it lies inside the sheet.
        if (s.activeRow() >= 1 && s.activeCol() >= 1)
            worksheet_set_selection(ws, lxw_row_t(s.activeRow() - 1), lxw_col_t(s.activeCol() - 1),
                                    lxw_row_t(s.activeRow() - 1), lxw_col_t(s.activeCol() - 1));
        writePrint(s, ws);
    }

    // Writes orientation, paper, margins, header and footer, print area, print titles, fit or
    // scale, gridlines and headings.
    void writePrint(const Sheet& s, lxw_worksheet* ws)
    {
        const PrintSettings& p = s.printSettings();
        if (p.landscape)
            worksheet_set_landscape(ws);
        else
            worksheet_set_portrait(ws);
        worksheet_set_paper(ws, uint8_t(p.paper));
        worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
        lxw_header_footer_options hopt{};
        // A header or footer margin of zero or less is written as 0.3 instead.
        hopt.margin = p.headerMargin > 0 ? p.headerMargin : 0.3;
        if (!p.header.isEmpty())
            worksheet_set_header_opt(ws, headerFooterText(p.header).constData(), &hopt);
        lxw_header_footer_options fopt{};
        fopt.margin = p.footerMargin > 0 ? p.footerMargin : 0.3;
        if (!p.footer.isEmpty())
            worksheet_set_footer_opt(ws, headerFooterText(p.footer).constData(), &fopt);
        if (!p.printArea.isNull())
            worksheet_print_area(ws, lxw_row_t(p.printArea.firstRow - 1), lxw_col_t(p.printArea.firstCol - 1),
                                 lxw_row_t(p.printArea.lastRow - 1), lxw_col_t(p.printArea.lastCol - 1));
        if (p.titleFirstRow > 0)
            worksheet_repeat_rows(ws, lxw_row_t(p.titleFirstRow - 1),
                                  lxw_row_t(std::max(p.titleLastRow, p.titleFirstRow) - 1));
        if (p.titleFirstCol > 0)
            worksheet_repeat_columns(ws, lxw_col_t(p.titleFirstCol - 1),
                                     lxw_col_t(std::max(p.titleLastCol, p.titleFirstCol) - 1));
        // Fit-to-pages wins over the scale; a scale is written only when it is 10 to 400 and not
        // 100.
        if (p.fitToPages)
            worksheet_fit_to_pages(ws, uint16_t(p.fitWide), uint16_t(p.fitTall));
        else if (p.scale != 100 && p.scale >= 10 && p.scale <= 400)
            worksheet_set_print_scale(ws, uint16_t(p.scale));
        // The screen and print gridline flags are folded into one of the four libxlsxwriter
        // gridline settings.
        uint8_t grid = 0;
        if (s.showGridLines() && p.gridLines)
            grid = LXW_SHOW_ALL_GRIDLINES;
        else if (s.showGridLines())
            grid = LXW_SHOW_SCREEN_GRIDLINES;
        else if (p.gridLines)
            grid = LXW_SHOW_PRINT_GRIDLINES;
        else
            grid = LXW_HIDE_ALL_GRIDLINES;
        worksheet_gridlines(ws, grid);
        if (p.rowColHeadings)
            worksheet_print_row_col_headers(ws);
    }

private:
    const Workbook& m_book;
    lxw_workbook* m_wb;
    std::unordered_map<const Sheet*, std::vector<lxw_format*>> m_cache;
    const Sheet* m_cachedSheet = nullptr;
    std::vector<lxw_format*>* m_sheetCache = nullptr;
};

} // namespace

// Builds the whole file under path + ".part" and puts it in place of path only after libxlsxwriter
// has written it without error.
void XlsxFileWriter::write(const Workbook& book, const QString& path)
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw SheetError(QStringLiteral("Папка для файла %1 не существует").arg(path));
    const QString temp = info.absoluteFilePath() + QStringLiteral(".part");
    // Any ".part" file left from an earlier failed save is removed before the new one is started.
    QFile::remove(temp);
    // encodeName gives the path in the local file system's encoding, which is what libxlsxwriter's
    // C file calls take.
    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    if (!wb)
        throw SheetError(QStringLiteral("Не удалось создать файл %1").arg(path));
    // The first cell format of a workbook is its default ("Normal") look: give it our default font
    // so that other programs and our reader see the same default.
    if (lxw_format* normal = STAILQ_FIRST(wb->formats)) {
        const QByteArray fontName = book.defaultFontName().toUtf8();
        format_set_font_name(normal, fontName.constData());
        format_set_font_size(normal, book.defaultFontSize());
    }
    Writer writer(book, wb);
    // Sheets are numbered from 1, as currentSheetIndex is when the active sheet is picked below.
    for (int i = 1; i <= book.numSheets(); ++i) {
        const Sheet& s = book.sheet(i);
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name().toUtf8().constData());
        // A null worksheet means libxlsxwriter refused the name; the workbook is closed before the
        // partial file is deleted.
        if (!ws) {
            workbook_close(wb);
            QFile::remove(temp);
            throw SheetError(QStringLiteral("Недопустимое имя листа \"%1\"").arg(s.name()));
        }
        writer.writeSheet(s, ws);
        if (i == book.currentSheetIndex())
            worksheet_activate(ws);
    }
    // workbook_close writes the file and frees the workbook whether it succeeds or not, so wb is
    // not used after this line.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(temp);
        throw SheetError(QStringLiteral("Не удалось записать файл %1: %2")
                             .arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
    // QFile::rename does not replace an existing file, so the old file is removed first; it is
    // only removed once the new one is complete.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw SheetError(QStringLiteral("Не удалось записать файл %1").arg(path));
    }
}

} // namespace sheet
