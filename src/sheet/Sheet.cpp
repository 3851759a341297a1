// Sheet: cell storage (a vector of rows, each a vector of cells), formats, sizes and merged blocks.
// Formula values are computed when read and cached until any value of the sheet changes.
#include "sheet/Sheet.h"

#include "sheet/CellAddress.h"
#include "sheet/Formula.h"
#include "sheet/NumberFormat.h"
#include "sheet/TextMeasurer.h"
#include "sheet/Workbook.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sheet {

// Each formula cell owns one slot through a shared pointer, so copying a cell shares its slot. The
// cache is valid only while generation equals the sheet's m_valueGeneration. busy is set during
// evaluation to catch cycles, and the mutable members let const reads fill the cache.
struct Sheet::FormulaSlot
{
    explicit FormulaSlot(const QString& text) : formula(text) {}
    Formula formula;
    mutable CellValue cache;
    mutable quint64 generation = 0;
    mutable bool busy = false;
};

Sheet::Sheet(Workbook* book, const QString& name) : m_book(book), m_name(name) {}

Sheet::~Sheet() = default;

// --- change tracking ---

void Sheet::valueChanged()
{
    // Moving the generation on marks every cached formula result stale at once; each one is
    // computed again on its next read.
    ++m_valueGeneration;
    if (m_book)
        m_book->noteChange(false);
}

void Sheet::formatChanged()
{
    if (m_book)
        m_book->noteChange(false);
}

void Sheet::layoutChanged()
{
    // Only layout changes bump m_layoutVersion; value and format changes leave it alone.
    ++m_layoutVersion;
    if (m_book)
        m_book->noteChange(true);
}

// --- cells ---

const Sheet::Cell* Sheet::cellAt(int row, int col) const
{
    // Rows and columns are 1-based. A cell past the stored rows, or past its row's stored length,
    // gives null even inside the sheet's extent. The pointer lives only until the next call that
    // resizes m_rows or that row, such as touch.
    if (row < 1 || col < 1 || row > int(m_rows.size()))
        return nullptr;
    const auto& r = m_rows[size_t(row - 1)];
    if (col > int(r.size()))
        return nullptr;
    return &r[size_t(col - 1)];
}

// This creates storage up to (row, col) and returns the cell. Indices below 1 are raised to 1, and
// the extent grows, with a layout change, only when the cell lies past it. Cells created here take
// the sheet's default format.
Sheet::Cell& Sheet::touch(int row, int col)
{
    row = std::max(row, 1);
    col = std::max(col, 1);
    if (row > m_maxRow || col > m_maxCol) {
        m_maxRow = std::max(m_maxRow, row);
        m_maxCol = std::max(m_maxCol, col);
        layoutChanged();
    }
    if (row > int(m_rows.size()))
        m_rows.resize(size_t(row));
    auto& r = m_rows[size_t(row - 1)];
    if (col > int(r.size())) {
        // A row is usually filled left to right up to the sheet's width: one allocation, not one
        // per growth step.
        if (col < m_maxCol && r.capacity() < size_t(m_maxCol) && m_maxCol <= 1024)
            r.reserve(size_t(m_maxCol));
        Cell blank;
        blank.format = m_defaultFormat;
        r.resize(size_t(col), blank);
    }
    return r[size_t(col - 1)];
}

bool Sheet::hasCell(int row, int col) const
{
    return cellAt(row, col) != nullptr;
}

// Empty text makes the cell Empty but keeps its storage and format, so lastUsedRow still counts it
// when its format index is not 0.
void Sheet::setText(int row, int col, const QString& text)
{
    Cell& c = touch(row, col);
    c.formula.reset();
    c.kind = text.isEmpty() ? CellValue::Kind::Empty : CellValue::Kind::Text;
    c.text = text;
    c.number = 0;
    valueChanged();
}

void Sheet::setNumber(int row, int col, double value)
{
    Cell& c = touch(row, col);
    c.formula.reset();
    c.kind = CellValue::Kind::Number;
    c.number = value;
    c.text.clear();
    valueChanged();
}

// setNumber creates the cell, so the touch below only finds it. Only numbers with more than 15
// significant digits, at most 18 decimals and at most 40 digits keep their decimal text. decimal,
// text and entry read a Number cell with non-empty text back through DecimalNumber::read.
void Sheet::setDecimal(int row, int col, const DecimalNumber& value)
{
    setNumber(row, col, value.toDouble());
    // 15 digits come back from the double as they were (DecimalNumber::fromDouble); more are kept.
    if (value.significantDigits() > 15 && value.decimals() <= 18 && value.significantDigits() <= 40)
        touch(row, col).text = value.toString();
}

void Sheet::setFormula(int row, int col, const QString& formula)
{
    Cell& c = touch(row, col);
    c.formula = std::make_shared<FormulaSlot>(formula);
    // Positions are only ever appended here; formulaFaults checks each one again, since the cell
    // may have changed in the meantime.
    if (c.formula->formula.tooDeep())
        m_deepFormulas.emplace_back(row, col);
    c.kind = CellValue::Kind::Empty;
    c.text.clear();
    c.number = 0;
    valueChanged();
}

void Sheet::setEntry(int row, int col, const QString& text)
{
    // A lone "=" is not a formula and is stored as text unless it reads as a number. An exact
    // decimal is tried before the locale-aware parse, which is the last try before plain text.
    if (text.startsWith(u'=') && text.size() > 1) {
        setFormula(row, col, text);
        return;
    }
    if (const auto exact = DecimalNumber::read(text)) {
        setDecimal(row, col, *exact);
        return;
    }
    double v;
    if (parseNumber(text, v))
        setNumber(row, col, v);
    else
        setText(row, col, text);
}

std::optional<DecimalNumber> Sheet::decimal(int row, int col) const
{
    // A missing cell, an Empty value and blank text all read as a default DecimalNumber; errors
    // and text that is not a number give nothing.
    const Cell* c = cellAt(row, col);
    if (!c)
        return DecimalNumber();
    if (!c->formula && c->kind == CellValue::Kind::Number && !c->text.isEmpty())
        return DecimalNumber::read(c->text);
    const CellValue v = computedValue(*c);
    switch (v.kind) {
    case CellValue::Kind::Empty: return DecimalNumber();
    case CellValue::Kind::Number: return DecimalNumber::fromDouble(v.number);
    case CellValue::Kind::Text:
        if (v.text.trimmed().isEmpty())
            return DecimalNumber();
        if (const auto exact = DecimalNumber::read(v.text))
            return exact;
        if (double number = 0; parseNumber(v.text, number))
            return DecimalNumber::fromDouble(number);
        return std::nullopt;
    case CellValue::Kind::Error: return std::nullopt;
    }
    return std::nullopt;
}

CellValue Sheet::computedValue(const Cell& cell) const
{
    if (!cell.formula) {
        switch (cell.kind) {
        case CellValue::Kind::Number: return CellValue::fromNumber(cell.number);
        case CellValue::Kind::Text: return CellValue::fromText(cell.text);
        default: return {};
        }
    }
    const FormulaSlot& slot = *cell.formula;
    // A cache stamped with the current generation is returned without evaluating.
    if (slot.generation == m_valueGeneration)
        return slot.cache;
    // A slot read again while it is still computing is part of a cycle: with A1 = B1 and B1 = A1,
    // reading A1 makes B1 read A1 and get this error. The error goes back to the reader and is not
    // cached in this slot.
    if (slot.busy)
        return CellValue::error(kErrorRef); // circular reference
    // Formulas are computed recursively through the cells they read; a chain deeper than this
    // gives an error value instead of running out of stack.
    static thread_local int depth = 0;
    // The counter is per thread and counts every nested computedValue call on it, whatever the
    // sheet.
    if (depth >= kMaxFormulaDepth)
        return CellValue::error(kErrorRef);
    ++depth;
    slot.busy = true;
    CellValue v = slot.formula.evaluate([this](int r, int c) { return value(r, c); });
    slot.busy = false;
    --depth;
    // The result, errors included, is cached under the current generation, so it holds until the
    // next valueChanged.
    slot.cache = v;
    slot.generation = m_valueGeneration;
    return v;
}

CellValue Sheet::value(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? computedValue(*c) : CellValue{};
}

QString Sheet::text(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    if (!c)
        return {};
    // Long decimals kept as text are shown from their exact digits under the cell's number format,
    // not from the rounded double.
    if (!c->formula && c->kind == CellValue::Kind::Number && !c->text.isEmpty())
        if (const auto exact = DecimalNumber::read(c->text))
            return formatNumber(*exact, m_formats.at(c->format).numberFormat);
    CellValue v = computedValue(*c);
    switch (v.kind) {
    case CellValue::Kind::Number: return formatNumber(v.number, m_formats.at(c->format).numberFormat);
    case CellValue::Kind::Text:
    case CellValue::Kind::Error: return v.text;
    default: return {};
    }
}

QString Sheet::formula(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c && c->formula ? c->formula->formula.text() : QString();
}

QStringList Sheet::formulaFaults() const
{
    QStringList faults;
    // The same position can be recorded twice, so contains keeps one copy of each message.
    for (const auto& [row, col] : m_deepFormulas) {
        const Cell* c = cellAt(row, col);
        if (!c || !c->formula || !c->formula->formula.tooDeep())
            continue;
        // The message names the sheet, the cell and Formula::kMaxNesting.
        const QString fault = QStringLiteral("Лист «%1», ячейка %2: формула вложена глубже %3 уровней")
                                  .arg(m_name, cellName(row, col))
                                  .arg(Formula::kMaxNesting);
        if (!faults.contains(fault))
            faults += fault;
    }
    return faults;
}

bool Sheet::hasFormula(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c && c->formula;
}

QString Sheet::entry(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    if (!c)
        return {};
    // The result is what could be typed back into setEntry. A formula comes with its "=", and a
    // long decimal gives its stored digits with '.' turned into the user's decimal point. Any
    // other number is written in the general format.
    if (c->formula)
        return u'=' + c->formula->formula.text();
    if (c->kind == CellValue::Kind::Number) {
        if (!c->text.isEmpty())
            return QString(c->text).replace(u'.', QLocale().decimalPoint());
        return formatNumber(c->number, QString());
    }
    return c->text;
}

bool Sheet::isEmpty(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return !c || (!c->formula && c->kind == CellValue::Kind::Empty);
}

// --- extent ---

void Sheet::setMaxRow(int rows)
{
    rows = std::max(rows, 1);
    m_maxRow = rows;
    m_activeRow = std::min(m_activeRow, rows);
    // Shrinking drops stored rows past the new extent and pulls in the active row. Values may be
    // lost, so both kinds of change are reported.
    if (int(m_rows.size()) > rows)
        m_rows.resize(size_t(rows));
    valueChanged();
    layoutChanged();
}

void Sheet::setMaxCol(int cols)
{
    cols = std::max(cols, 1);
    m_maxCol = cols;
    m_activeCol = std::min(m_activeCol, cols);
    for (auto& r : m_rows)
        if (int(r.size()) > cols)
            r.resize(size_t(cols));
    valueChanged();
    layoutChanged();
}

void Sheet::setFixedRows(int rows)
{
    m_fixedRows = std::max(rows, 0);
    layoutChanged();
}

void Sheet::setFixedCols(int cols)
{
    m_fixedCols = std::max(cols, 0);
    layoutChanged();
}

int Sheet::lastUsedRow() const
{
    // The scan runs from the bottom. A cell counts as used when it holds a formula or a value, or
    // when its format index is not 0, so a blank formatted cell counts.
    for (int r = int(m_rows.size()); r >= 1; --r)
        for (const Cell& c : m_rows[size_t(r - 1)])
            if (c.formula || c.kind != CellValue::Kind::Empty || c.format != 0)
                return r;
    return 0;
}

int Sheet::lastUsedCol() const
{
    int last = 0;
    for (const auto& r : m_rows)
        for (int c = int(r.size()); c > last; --c) {
            const Cell& cell = r[size_t(c - 1)];
            if (cell.formula || cell.kind != CellValue::Kind::Empty || cell.format != 0) {
                last = c;
                break;
            }
        }
    return last;
}

void Sheet::setShowRowHeading(bool on)
{
    m_showRowHeading = on;
    layoutChanged();
}

void Sheet::setShowColHeading(bool on)
{
    m_showColHeading = on;
    layoutChanged();
}

void Sheet::setShowGridLines(bool on)
{
    m_showGridLines = on;
    formatChanged();
}

void Sheet::setProtectionEnabled(bool on)
{
    m_protection = on;
    formatChanged();
}

// --- formats ---

std::uint32_t Sheet::formatIndex(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? c->format : m_defaultFormat;
}

const CellFormat& Sheet::format(int row, int col) const
{
    return m_formats.at(formatIndex(row, col));
}

void Sheet::modifyFormat(const CellRange& range, const std::function<void(CellFormat&)>& edit)
{
    if (range.isNull())
        return;
    modifyFormats({range}, edit);
}

void Sheet::modifyFormats(const std::vector<CellRange>& ranges, const std::function<void(CellFormat&)>& edit)
{
    // Each distinct old format index is edited and interned once per call; the map and the
    // last-answer pair turn later cells with that index into lookups. Three hundred cells sharing
    // index 5 cost one edit.
    std::unordered_map<std::uint32_t, std::uint32_t> mapped; // old index -> edited index
    // Neighbouring cells mostly share their format: the last answer is kept at hand.
    std::uint32_t lastOld = 0, lastEdited = 0;
    bool haveLast = false;
    auto editIndex = [&](std::uint32_t old) {
        if (haveLast && old == lastOld)
            return lastEdited;
        auto it = mapped.find(old);
        if (it == mapped.end()) {
            CellFormat f = m_formats.at(old);
            edit(f);
            it = mapped.emplace(old, m_formats.intern(f)).first;
        }
        lastOld = old;
        lastEdited = it->second;
        haveLast = true;
        return lastEdited;
    };
    bool any = false;
    for (const CellRange& range : ranges) {
        if (range.isNull())
            continue;
        any = true;
        // A range covering the whole extent edits the default format and every stored cell without
        // creating any, because cells that are not stored take the default through formatIndex.
        // Smaller ranges are clipped to the extent and create their cells through touch.
        const bool whole = range.firstRow <= 1 && range.firstCol <= 1 && range.lastRow >= m_maxRow &&
                           range.lastCol >= m_maxCol;
        if (whole) {
            m_defaultFormat = editIndex(m_defaultFormat);
            for (auto& r : m_rows)
                for (Cell& c : r)
                    c.format = editIndex(c.format);
        } else {
            const int lastRow = std::min(range.lastRow, m_maxRow);
            const int lastCol = std::min(range.lastCol, m_maxCol);
            for (int row = range.firstRow; row <= lastRow; ++row)
                for (int col = range.firstCol; col <= lastCol; ++col) {
                    Cell& c = touch(row, col);
                    c.format = editIndex(c.format);
                }
        }
    }
    if (any)
        formatChanged();
}

void Sheet::setFormat(const CellRange& range, const CellFormat& format)
{
    modifyFormat(range, [&](CellFormat& f) { f = format; });
}

void Sheet::setNumberFormat(const CellRange& range, const QString& numberFormat)
{
    modifyFormat(range, [&](CellFormat& f) { f.numberFormat = numberFormat; });
}

void Sheet::setNumberFormats(const std::vector<CellRange>& ranges, const QString& numberFormat)
{
    modifyFormats(ranges, [&](CellFormat& f) { f.numberFormat = numberFormat; });
}

QString Sheet::numberFormat(int row, int col) const
{
    return format(row, col).numberFormat;
}

void Sheet::setProtection(const CellRange& range, bool locked, bool hidden)
{
    modifyFormat(range, [&](CellFormat& f) {
        f.locked = locked;
        f.hidden = hidden;
    });
}

void Sheet::setAlignment(const CellRange& range, HAlign h, VAlign v, bool wrap)
{
    modifyFormat(range, [&](CellFormat& f) {
        f.hAlign = h;
        f.vAlign = v;
        f.wrap = wrap;
    });
}

void Sheet::setHAlign(const CellRange& range, HAlign h)
{
    modifyFormat(range, [&](CellFormat& f) { f.hAlign = h; });
}

void Sheet::setWrap(const CellRange& range, bool wrap)
{
    modifyFormat(range, [&](CellFormat& f) { f.wrap = wrap; });
}

void Sheet::setBorder(const CellRange& range, BorderStyle outline, BorderStyle inner, Rgb color)
{
    if (range.isNull())
        return;
    // The key is the format index shifted past four flag bits (top 1, bottom 2, left 4, right 8).
    // In a 3 x 3 range the centre cell is class 0 with inner lines on all sides, and the top-left
    // corner is class 5 with outline top and left. A single cell is class 15, outline all round.
    const Border out{outline, color};
    const Border in{inner, color};
    // Eight edge classes: each cell's four sides are either outline or inner. Each format met is
    // edited and interned once per class.
    std::unordered_map<quint64, std::uint32_t> edited; // old index and class -> edited index
    quint64 lastKey = 0;                               // the last answer, kept at hand for the next cell
    std::uint32_t lastEdited = 0;
    bool haveLast = false;
    for (int row = range.firstRow; row <= std::min(range.lastRow, m_maxRow); ++row)
        for (int col = range.firstCol; col <= std::min(range.lastCol, m_maxCol); ++col) {
            Cell& c = touch(row, col);
            const bool top = row == range.firstRow;
            const bool bottom = row == range.lastRow;
            const bool left = col == range.firstCol;
            const bool right = col == range.lastCol;
            const quint64 k = quint64(c.format) << 4 | quint64(top) | quint64(bottom) << 1 |
                              quint64(left) << 2 | quint64(right) << 3;
            if (haveLast && k == lastKey) {
                c.format = lastEdited;
                continue;
            }
            auto it = edited.find(k);
            if (it == edited.end()) {
                CellFormat f = m_formats.at(c.format);
                f.top = top ? out : in;
                f.bottom = bottom ? out : in;
                f.left = left ? out : in;
                f.right = right ? out : in;
                it = edited.emplace(k, m_formats.intern(f)).first;
            }
            c.format = it->second;
            lastKey = k;
            lastEdited = it->second;
            haveLast = true;
        }
    formatChanged();
}

void Sheet::setPattern(const CellRange& range, int pattern, Rgb foreground, Rgb background)
{
    modifyFormat(range, [&](CellFormat& f) {
        f.pattern = pattern;
        f.patternFg = foreground;
        f.patternBg = background;
    });
}

void Sheet::setFont(const CellRange& range, const FontSpec& font)
{
    modifyFormat(range, [&](CellFormat& f) { f.font = font; });
}

void Sheet::setFontColor(const CellRange& range, Rgb color)
{
    modifyFormat(range, [&](CellFormat& f) { f.font.color = color; });
}

void Sheet::setFontColors(const std::vector<CellRange>& ranges, Rgb color)
{
    modifyFormats(ranges, [&](CellFormat& f) { f.font.color = color; });
}

void Sheet::setFontBold(const CellRange& range, bool bold)
{
    modifyFormat(range, [&](CellFormat& f) { f.font.bold = bold; });
}

// --- sizes ---

int Sheet::columnWidth(int col) const
{
    // A negative stored width means unset and falls back to the default, as does any column past
    // the stored vector.
    if (col >= 1 && col <= int(m_colWidths.size()) && m_colWidths[size_t(col - 1)] >= 0)
        return m_colWidths[size_t(col - 1)];
    return m_defaultColWidth;
}

int Sheet::rowHeight(int row) const
{
    if (row >= 1 && row <= int(m_rowHeights.size()) && m_rowHeights[size_t(row - 1)] >= 0)
        return m_rowHeights[size_t(row - 1)];
    return m_defaultRowHeight;
}

bool Sheet::hasCustomRowHeight(int row) const
{
    return row >= 1 && row <= int(m_rowHeights.size()) && m_rowHeights[size_t(row - 1)] >= 0;
}

void Sheet::setColumnWidths(int firstCol, int lastCol, int width, bool setAsDefault)
{
    // A negative width is raised to 0. Growth fills new entries with -1 (unset). With lastCol <
    // firstCol nothing is stored, though setAsDefault still applies.
    width = std::max(width, 0);
    if (setAsDefault)
        m_defaultColWidth = width;
    firstCol = std::max(firstCol, 1);
    if (lastCol >= firstCol) {
        if (lastCol > int(m_colWidths.size()))
            m_colWidths.resize(size_t(lastCol), -1);
        std::fill(m_colWidths.begin() + (firstCol - 1), m_colWidths.begin() + lastCol, width);
    }
    layoutChanged();
}

void Sheet::setRowHeights(int firstRow, int lastRow, int height, bool setAsDefault)
{
    height = std::max(height, 0);
    if (setAsDefault)
        m_defaultRowHeight = height;
    firstRow = std::max(firstRow, 1);
    if (lastRow >= firstRow) {
        if (lastRow > int(m_rowHeights.size()))
            m_rowHeights.resize(size_t(lastRow), -1);
        std::fill(m_rowHeights.begin() + (firstRow - 1), m_rowHeights.begin() + lastRow, height);
    }
    layoutChanged();
}

void Sheet::setColumnWidth(int col, int width)
{
    setColumnWidths(col, col, width);
}

void Sheet::setRowHeight(int row, int height)
{
    setRowHeights(row, row, height);
}

double Sheet::widthUnitsToPixels(int width) const
{
    // Widths are in 1/256 of a character width: the default of 2304 is 9 characters, which is 63
    // pixels at the 7-pixel fallback used without a workbook.
    const double cw = m_book ? m_book->characterWidthPixels() : 7.0;
    return width / 256.0 * cw;
}

double Sheet::columnWidthPixels(int col) const
{
    return widthUnitsToPixels(columnWidth(col));
}

double Sheet::rowHeightPixels(int row) const
{
    return twipsToPixels(rowHeight(row));
}

void Sheet::fitRowHeights(int firstRow, int lastRow, bool shrink)
{
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, std::max(m_maxRow, int(m_rows.size())));
    const QString defName = m_book ? m_book->defaultFontName() : QStringLiteral("Arial");
    const double defSize = m_book ? m_book->defaultFontSize() : 10;
    struct Measure
    {
        QFont font;
        double lineHeight;
    };
    // Fonts and line heights repeat across cells that share a format, so they are measured once
    // per format index during this call.
    std::unordered_map<std::uint32_t, Measure> fonts; // per format index, for this call
    auto measureOf = [&](std::uint32_t index) -> const Measure& {
        auto it = fonts.find(index);
        if (it != fonts.end())
            return it->second;
        const FontSpec& f = m_formats.at(index).font;
        QFont font = TextMeasurer::font(f.name.isEmpty() ? defName : f.name, f.size > 0 ? f.size : defSize,
                                        f.bold, f.italic);
        const double lh = TextMeasurer::lineHeightPixels(font);
        return fonts.emplace(index, Measure{font, lh}).first->second;
    };
    for (int row = firstRow; row <= std::min(lastRow, int(m_rows.size())); ++row) {
        int needed = 0;
        const auto& cells = m_rows[size_t(row - 1)];
        for (int col = 1; col <= int(cells.size()); ++col) {
            const Cell& cell = cells[size_t(col - 1)];
            if (!cell.formula && cell.kind == CellValue::Kind::Empty)
                continue;
            const CellRange m = mergeAt(row, col);
            // Cells inside a merge other than its top-left, and any merge spanning more than one
            // row, are left out. A one-row merge is measured at its first cell across all its
            // columns.
            if (!m.isNull() && (m.rowCount() > 1 || m.firstRow != row || m.firstCol != col))
                continue;
            const CellFormat& f = m_formats.at(cell.format);
            const Measure& measure = measureOf(cell.format);
            int lines = 1;
            // Only literal text wraps or breaks at '\n'; numbers and formula results count as one
            // line.
            if (!cell.formula && cell.kind == CellValue::Kind::Text) { // numbers never wrap
                const QString shown = text(row, col);
                if (f.wrap) {
                    double width = 0;
                    if (m.isNull())
                        width = columnWidthPixels(col);
                    else
                        for (int c = m.firstCol; c <= m.lastCol; ++c)
                            width += columnWidthPixels(c);
                    // Wrapped text gets the column width, or the merged columns' total, less 4
                    // pixels.
                    lines = TextMeasurer::lineCount(shown, measure.font, width - 4);
                } else {
                    lines = int(shown.count(u'\n')) + 1;
                }
            }
            // The line height in pixels is times 15 (twips per pixel at 96 per inch), plus 30
            // twips: one 16-pixel line needs 16 * 15 + 30 = 270 twips.
            const int twips = int(std::ceil(measure.lineHeight * lines * 15 + 30));
            needed = std::max(needed, twips);
        }
        if (needed == 0)
            continue;
        const int current = rowHeight(row);
        // Rows only grow unless shrink is set, and shrinking never goes below the default height.
        // Rows with no measured cell keep their height.
        if (needed > current || (shrink && needed < current))
            setRowHeight(row, std::max(needed, shrink ? m_defaultRowHeight : 0));
    }
}

// --- merges ---

void Sheet::merge(const CellRange& range)
{
    if (range.isNull())
        return;
    // Merges overlapping the range are removed first, so a one-cell range just unmerges whatever
    // covers it.
    for (const CellRange& m : m_merges.overlapping(range))
        m_merges.remove(m);
    if (range.rowCount() > 1 || range.colCount() > 1)
        m_merges.add(range);
    layoutChanged();
}

void Sheet::unmerge(const CellRange& range)
{
    const std::vector<CellRange> overlapped = m_merges.overlapping(range);
    for (const CellRange& m : overlapped)
        m_merges.remove(m);
    // Only a merge that was actually removed counts as a layout change.
    if (!overlapped.empty())
        layoutChanged();
}

CellRange Sheet::mergeAt(int row, int col) const
{
    return m_merges.at(row, col);
}

bool Sheet::isMerged(const CellRange& range) const
{
    return !range.isNull() && mergeAt(range.firstRow, range.firstCol) == range;
}

// --- selection ---

void Sheet::setSelection(const CellRange& range)
{
    m_selection.clear();
    if (!range.isNull())
        m_selection.push_back(range);
    if (m_book)
        m_book->noteChange(false, false);
}

void Sheet::addSelection(const CellRange& range)
{
    if (!range.isNull())
        m_selection.push_back(range);
    if (m_book)
        m_book->noteChange(false, false);
}

CellRange Sheet::selection(int index) const
{
    if (index < 0 || index >= int(m_selection.size()))
        return {};
    return m_selection[size_t(index)];
}

void Sheet::forEachSelected(const std::function<void(const CellRange&)>& action)
{
    const auto ranges = m_selection; // the action may change the selection
    for (const CellRange& r : ranges)
        action(r);
}

void Sheet::setActiveCell(int row, int col, bool select)
{
    // The active cell is clamped to the extent; with select it also becomes the only selected
    // range.
    m_activeRow = std::clamp(row, 1, m_maxRow);
    m_activeCol = std::clamp(col, 1, m_maxCol);
    if (select)
        setSelection(CellRange::cell(m_activeRow, m_activeCol));
    else if (m_book)
        m_book->noteChange(false, false);
}

// --- clearing and moving ---

void Sheet::clearRange(const CellRange& range, ClearKind kind)
{
    if (range.isNull())
        return;
    const bool whole =
        range.firstRow <= 1 && range.firstCol <= 1 && range.lastRow >= m_maxRow && range.lastCol >= m_maxCol;
    // Clearing formats on the whole sheet resets the default to 0 before the loop, so cleared
    // cells take format 0. Only stored cells are visited, and All on the whole sheet drops the
    // storage too. A clear of formats only still reports a value change.
    if (whole && kind != ClearKind::Values)
        m_defaultFormat = 0;
    for (int row = range.firstRow; row <= std::min(range.lastRow, int(m_rows.size())); ++row) {
        auto& cells = m_rows[size_t(row - 1)];
        for (int col = range.firstCol; col <= std::min(range.lastCol, int(cells.size())); ++col) {
            Cell& c = cells[size_t(col - 1)];
            if (kind != ClearKind::Formats) {
                c.formula.reset();
                c.kind = CellValue::Kind::Empty;
                c.text.clear();
                c.number = 0;
            }
            if (kind != ClearKind::Values)
                c.format = m_defaultFormat;
        }
    }
    if (whole && kind == ClearKind::All)
        m_rows.clear();
    valueChanged();
}

void Sheet::clear()
{
    // This resets cells, formats, sizes, merges, selection, active cell, fixed rows and columns
    // and protection; the extent, the name and the print settings stay.
    m_rows.clear();
    m_formats = FormatTable();
    m_defaultFormat = 0;
    m_colWidths.clear();
    m_rowHeights.clear();
    m_defaultColWidth = 2304;
    m_defaultRowHeight = 255;
    m_merges.clear();
    m_selection.clear();
    m_activeRow = m_activeCol = 1;
    m_fixedRows = m_fixedCols = 0;
    m_protection = false;
    valueChanged();
    layoutChanged();
}

void Sheet::insertCells(const CellRange& range, bool shiftDown)
{
    if (range.isNull())
        return;
    if (shiftDown) {
        const int n = range.rowCount();
        const int last = std::max(int(m_rows.size()), range.firstRow);
        // Each column is walked from the bottom up, so a cell is moved away before the one above
        // lands on its place; rows firstRow..firstRow + n - 1 are then emptied. Inserting rows
        // 2..3 in a column of 5 stored rows moves row 5 to 7, 4 to 6, 3 to 5 and 2 to 4.
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            for (int row = last; row >= range.firstRow; --row) {
                const Cell* src = cellAt(row, col);
                if (src || cellAt(row + n, col)) {
                    // The cell is copied into a local first, because touch may resize the rows and
                    // leave src dangling.
                    Cell moved = src ? *src : Cell{};
                    touch(row + n, col) = moved;
                }
                if (row < range.firstRow + n && cellAt(row, col))
                    touch(row, col) = Cell{};
            }
    } else {
        // Shifting right inserts n blank cells in each stored row that reaches firstCol, while
        // shorter rows need nothing. A row that grows past m_maxCol widens the sheet.
        const int n = range.colCount();
        for (int row = range.firstRow; row <= std::min(range.lastRow, int(m_rows.size())); ++row) {
            auto& cells = m_rows[size_t(row - 1)];
            if (int(cells.size()) < range.firstCol)
                continue;
            cells.insert(cells.begin() + (range.firstCol - 1), size_t(n), Cell{});
            if (int(cells.size()) > m_maxCol) {
                m_maxCol = int(cells.size());
                layoutChanged();
            }
        }
    }
    valueChanged();
}

void Sheet::deleteCells(const CellRange& range, bool shiftUp)
{
    if (range.isNull())
        return;
    if (shiftUp) {
        const int n = range.rowCount();
        const int last = int(m_rows.size());
        // This walks down from firstRow, pulling each cell up from n rows below. Where nothing
        // lies below, a stored cell is emptied, so the bottom n rows come out blank.
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            for (int row = range.firstRow; row <= last; ++row) {
                const Cell* src = cellAt(row + n, col);
                if (src)
                    touch(row, col) = *src;
                else if (cellAt(row, col))
                    touch(row, col) = Cell{};
            }
    } else {
        for (int row = range.firstRow; row <= std::min(range.lastRow, int(m_rows.size())); ++row) {
            auto& cells = m_rows[size_t(row - 1)];
            if (int(cells.size()) < range.firstCol)
                continue;
            // Shifting left erases the range's columns from each stored row, and the cells to the
            // right move left by the number erased.
            auto from = cells.begin() + (range.firstCol - 1);
            auto to = cells.begin() + std::min(int(cells.size()), range.lastCol);
            cells.erase(from, to);
        }
    }
    valueChanged();
}

QString Sheet::copyText(const CellRange& range) const
{
    QStringList lines;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        QStringList cells;
        // Tabs and newlines in a cell become spaces, so pasteText splits the text back into the
        // same grid.
        for (int col = range.firstCol; col <= range.lastCol; ++col)
            cells << text(row, col).replace(u'\t', u' ').replace(u'\n', u' ');
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void Sheet::pasteText(int row, int col, const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One trailing newline, as clipboard text often has, is dropped; otherwise the split would
    // write an empty entry into the row below the paste.
    if (t.endsWith(u'\n'))
        t.chop(1);
    const QStringList lines = t.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'\t');
        // Each piece goes through setEntry, so formulas, numbers and text are told apart as when
        // typed.
        for (int j = 0; j < cells.size(); ++j)
            setEntry(row + i, col + j, cells[j]);
    }
}

void Sheet::setPrintSettings(const PrintSettings& settings)
{
    m_print = settings;
    formatChanged();
}

void Sheet::forEachCell(const std::function<void(int, int)>& visit) const
{
    // Only stored cells are visited, blanks included, row by row with 1-based indices.
    for (int r = 0; r < int(m_rows.size()); ++r)
        for (int c = 0; c < int(m_rows[size_t(r)].size()); ++c)
            visit(r + 1, c + 1);
}

} // namespace sheet
