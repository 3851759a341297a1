// .xlsx reading: the zip container through libzip, the XML parts through pugixml.
#include "sheet/XlsxFileReader.h"

#include "sheet/CellAddress.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <zip.h>

namespace sheet {

namespace {

// Opens the .xlsx container read-only for the span of a read and hands out its parts by their path
// inside the archive; copying is deleted so the archive is discarded once.
class ZipArchive
{
public:
    explicit ZipArchive(const QString& path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            throw SheetError(QStringLiteral("Файл %1 повреждён или не является книгой .xlsx").arg(path));
    }
    ~ZipArchive()
    {
        // zip_discard closes the archive without writing anything back to the file.
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Parts are looked up by their exact UTF-8 name; flags 0 means no case folding.
    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // Reads a whole part into memory; a part that is missing, has no known size, is larger than
    // 512 MiB, cannot be opened or reads shorter than its recorded size throws a SheetError naming
    // the part.
    QByteArray read(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw SheetError(QStringLiteral("В книге нет части %1").arg(name));
        // Checked before allocating, so a size field in the archive cannot ask for an unbounded
        // buffer.
        if (st.size > 512ull * 1024 * 1024)
            throw SheetError(QStringLiteral("Часть %1 книги слишком велика").arg(name));
        zip_file_t* f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw SheetError(QStringLiteral("Не удалось прочитать часть %1 книги").arg(name));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0 || zip_uint64_t(got) != st.size)
            throw SheetError(QStringLiteral("Часть %1 книги повреждена").arg(name));
        return data;
    }

private:
    zip_t* m_zip = nullptr;
};

// Parses a part or throws with pugixml's description; parse_ws_pcdata keeps whitespace-only text,
// so "<t> </t>" stays " " instead of becoming empty.
void parse(pugi::xml_document& doc, const QByteArray& data, const QString& part)
{
    const auto result =
        doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result)
        throw SheetError(QStringLiteral("Часть %1 книги повреждена: %2")
                             .arg(part, QString::fromUtf8(result.description())));
}

QString str(const pugi::xml_attribute& a)
{
    return QString::fromUtf8(a.value());
}

QString str(const pugi::xml_node& n)
{
    // A null node gives an empty string here, which lets callers pass the result of child()
    // without checking it.
    return QString::fromUtf8(n.child_value());
}

// Element name without its namespace prefix.
bool is(const pugi::xml_node& n, const char* local)
{
    // Only what follows the first colon is compared, so "x:row" and "row" both match "row".
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

// Returns the first child with that local name, or a null node; pugixml treats a null node as
// empty, so callers can chain child() and children() without checks.
pugi::xml_node child(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c : n.children())
        if (is(c, local))
            return c;
    return {};
}

// The limits of the format: a workbook that goes past them is refused, not cut. Sizes (points,
// characters) are only kept finite and far from what integer conversions cannot hold: other programs
// write a little more than the largest size one of them allows.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
constexpr int kMaxSheets = 4096;

// Every refusal uses one message form naming the damaged part.
[[noreturn]] void refuse(const QString& part, const QString& what)
{
    throw SheetError(QStringLiteral("Часть %1 книги повреждена: %2").arg(part, what));
}

// Builds an element="value" description for messages, with the value cut to 40 characters so a
// huge attribute cannot flood the message.
QString attributeText(const pugi::xml_node& n, const char* attr)
{
    return QStringLiteral("%1 %2=\"%3\"")
        .arg(QString::fromUtf8(n.name()), QString::fromUtf8(attr),
             QString::fromUtf8(n.attribute(attr).value()).left(40));
}

// A whole number of an attribute within [low, high]; fallback when the attribute is absent. Anything
// else (not a number, out of range) refuses the workbook.
int integer(const pugi::xml_node& n, const char* attr, int low, int high, int fallback, const QString& part)
{
    // The fallback is returned as is even when it lies outside [low, high]; readColumns relies on
    // this, taking a missing min as 0 and then skipping the entry.
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        return fallback;
    bool ok = false;
    // Surrounding spaces are trimmed and the value is read as 64-bit, so " 42 " gives 42 and a
    // value beyond int range fails the range test before the cast.
    const qlonglong v = QByteArray(a.value()).trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        refuse(part, QStringLiteral("%1 вне пределов %2…%3").arg(attributeText(n, attr)).arg(low).arg(high));
    return int(v);
}

// The same for a number with a fraction (sizes, margins).
double decimal(const pugi::xml_node& n, const char* attr, double low, double high, double fallback,
               const QString& part)
{
    const pugi::xml_attribute a = n.attribute(attr);
    if (!a)
        return fallback;
    bool ok = false;
    const double v = QByteArray(a.value()).trimmed().toDouble(&ok);
    // NaN would pass both comparisons, so non-finite values are refused first.
    if (!ok || !std::isfinite(v) || v < low || v > high)
        refuse(part, QStringLiteral("%1 вне пределов %2…%3").arg(attributeText(n, attr)).arg(low).arg(high));
    return v;
}

// A cell or range reference inside the format's grid.
CellRange reference(const pugi::xml_node& n, const char* attr, const QString& part)
{
    // A null range from parseRangeName, or one reaching past the last row or column of the format,
    // refuses the workbook.
    const CellRange range = parseRangeName(str(n.attribute(attr)));
    if (range.isNull() || range.lastRow > kMaxRows || range.lastCol > kMaxCols)
        refuse(part, QStringLiteral("%1: ссылка вне листа (не больше %2 строк и %3 столбцов)")
                         .arg(attributeText(n, attr))
                         .arg(kMaxRows)
                         .arg(kMaxCols));
    return range;
}

// Standard indexed palette entries (first 64), as 0xRRGGBB.
const unsigned kIndexed[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                             0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                             0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                             0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                             0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                             0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                             0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                             0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

Rgb fromRrggbb(unsigned v)
{
    // Reorders 0xRRGGBB into the byte order Rgb takes, with red in the low byte: 0x112233 becomes
    // 0x332211.
    return Rgb(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// A colour element; fallback when it has none that we understand (theme colours).
Rgb colorOf(const pugi::xml_node& n, Rgb fallback)
{
    if (!n)
        return fallback;
    // An rgb attribute is tried first, then indexed, then theme; an element carrying several uses
    // the first one present.
    if (auto rgb = n.attribute("rgb")) {
        bool ok = false;
        // Only the last six hex digits are used, so an ARGB value "FF112233" gives 0x112233 and
        // drops the alpha; text that is not hex gives the fallback.
        const unsigned v = str(rgb).right(6).toUInt(&ok, 16);
        return ok ? fromRrggbb(v) : fallback;
    }
    if (auto idx = n.attribute("indexed")) {
        const unsigned i = idx.as_uint();
        // An index of 64 or more lies past the table and gives the fallback.
        if (i < sizeof(kIndexed) / sizeof(kIndexed[0]))
            return fromRrggbb(kIndexed[i]);
        return fallback;
    }
    if (auto theme = n.attribute("theme")) {
        // Office themes: 0 light (window), 1 dark (text); others approximate.
        switch (theme.as_uint()) {
        case 0: return kWhite;
        case 1: return kBlack;
        default: return fallback;
        }
    }
    return fallback;
}

// Maps the file's border style names onto fewer kinds: "double" counts as Thick, and any name not
// listed, such as "thin" or an unknown one, becomes Thin.
BorderStyle borderStyle(const QString& s)
{
    if (s.isEmpty() || s == u"none")
        return BorderStyle::None;
    if (s == u"medium" || s == u"mediumDashed" || s == u"mediumDashDot" || s == u"mediumDashDotDot")
        return BorderStyle::Medium;
    if (s == u"thick" || s == u"double")
        return BorderStyle::Thick;
    if (s == u"dashed" || s == u"dashDot" || s == u"dashDotDot")
        return BorderStyle::Dashed;
    if (s == u"dotted" || s == u"hair")
        return BorderStyle::Dotted;
    return BorderStyle::Thin;
}

// The code is the position in the list, so "solid" is 1 and "gray125" is 17; an unknown or empty
// name gives 0, which readStyles treats as no fill.
int patternCode(const QString& s)
{
    static const char* names[] = {"none",          "solid",          "mediumGray",   "darkGray",
                                  "lightGray",     "darkHorizontal", "darkVertical", "darkDown",
                                  "darkUp",        "darkGrid",       "darkTrellis",  "lightHorizontal",
                                  "lightVertical", "lightDown",      "lightUp",      "lightGrid",
                                  "lightTrellis",  "gray125",        "gray0625"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
        if (s == QLatin1String(names[i]))
            return i;
    return 0;
}

QString builtinNumberFormat(int id)
{
    // Only the listed built-in ids have a format here; any other id, 0 included, gives an empty
    // string, the same result as a cleared "General".
    switch (id) {
    case 0: return {};
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 14: return QStringLiteral("dd.mm.yyyy");
    default: return {};
    }
}

// Holds the cell formats in file order, so a cell's "s" attribute indexes xfs directly; readStyles
// always leaves at least entry 0.
struct Styles
{
    std::vector<CellFormat> xfs;
};

// Fonts, fills and borders are read into lists first, then each cellXfs entry picks from them by
// id; an id past the end of its list leaves that part of the format at its default.
Styles readStyles(const ZipArchive& zip)
{
    Styles styles;
    if (!zip.has(QStringLiteral("xl/styles.xml"))) {
        // Without a styles part, a single default format stands in as index 0.
        styles.xfs.push_back(CellFormat{});
        return styles;
    }
    pugi::xml_document doc;
    parse(doc, zip.read(QStringLiteral("xl/styles.xml")), QStringLiteral("xl/styles.xml"));
    const pugi::xml_node root = doc.document_element();
    QHash<int, QString> numFmts;
    // Custom formats are keyed by id; a later duplicate id replaces an earlier one.
    for (pugi::xml_node n : child(root, "numFmts").children())
        numFmts.insert(n.attribute("numFmtId").as_int(), str(n.attribute("formatCode")));
    std::vector<FontSpec> fonts;
    for (pugi::xml_node f : child(root, "fonts").children()) {
        FontSpec font;
        for (pugi::xml_node p : f.children()) {
            // A flag element without "val" means on, so "<b/>" sets bold and "<b val="0"/>" clears
            // it; underline is set by any value other than "none", an absent one included; sz must
            // lie within 0 to 1000.
            if (is(p, "name"))
                font.name = str(p.attribute("val"));
            else if (is(p, "sz"))
                font.size = decimal(p, "val", 0, 1000, 0, QStringLiteral("xl/styles.xml"));
            else if (is(p, "b"))
                font.bold = !p.attribute("val") || p.attribute("val").as_bool();
            else if (is(p, "i"))
                font.italic = !p.attribute("val") || p.attribute("val").as_bool();
            else if (is(p, "u"))
                font.underline = str(p.attribute("val")) != u"none";
            else if (is(p, "strike"))
                font.strikeout = !p.attribute("val") || p.attribute("val").as_bool();
            else if (is(p, "outline"))
                font.outline = !p.attribute("val") || p.attribute("val").as_bool();
            else if (is(p, "shadow"))
                font.shadow = !p.attribute("val") || p.attribute("val").as_bool();
            else if (is(p, "color"))
                font.color = colorOf(p, kBlack);
        }
        fonts.push_back(font);
    }
    // One fill's pattern and colours; pattern 0 stands for no fill.
    struct Fill
    {
        int pattern = 0;
        Rgb fg = kWhite, bg = kWhite;
    };
    std::vector<Fill> fills;
    for (pugi::xml_node f : child(root, "fills").children()) {
        Fill fill;
        if (pugi::xml_node p = child(f, "patternFill")) {
            fill.pattern = patternCode(str(p.attribute("patternType")));
            fill.fg = colorOf(child(p, "fgColor"), kWhite);
            fill.bg = colorOf(child(p, "bgColor"), kWhite);
        }
        fills.push_back(fill);
    }
    struct Borders
    {
        Border left, right, top, bottom;
    };
    std::vector<Borders> borders;
    for (pugi::xml_node b : child(root, "borders").children()) {
        Borders bs;
        // Reads one side: a missing side element leaves a default Border, while a present one
        // without a style attribute gets None.
        auto side = [&](const char* name) {
            Border border;
            if (pugi::xml_node s = child(b, name)) {
                border.style = borderStyle(str(s.attribute("style")));
                border.color = colorOf(child(s, "color"), kBlack);
            }
            return border;
        };
        bs.left = side("left");
        bs.right = side("right");
        bs.top = side("top");
        bs.bottom = side("bottom");
        borders.push_back(bs);
    }
    // Each xf becomes one CellFormat at the same index, keeping the order by which cell "s"
    // attributes count.
    for (pugi::xml_node xf : child(root, "cellXfs").children()) {
        CellFormat f;
        const size_t fontId = xf.attribute("fontId").as_uint();
        if (fontId < fonts.size())
            f.font = fonts[fontId];
        const size_t fillId = xf.attribute("fillId").as_uint();
        // A fill with pattern 0 is not copied, so the format keeps its default pattern and
        // colours.
        if (fillId < fills.size() && fills[fillId].pattern > 0) {
            f.pattern = fills[fillId].pattern;
            f.patternFg = fills[fillId].fg;
            f.patternBg = fills[fillId].bg;
        }
        const size_t borderId = xf.attribute("borderId").as_uint();
        if (borderId < borders.size()) {
            f.left = borders[borderId].left;
            f.right = borders[borderId].right;
            f.top = borders[borderId].top;
            f.bottom = borders[borderId].bottom;
        }
        const int numFmtId = xf.attribute("numFmtId").as_int();
        // A custom format with the id wins over the built-in one; "General" in any letter case is
        // cleared, so id 0 and a custom "GENERAL" both end empty.
        f.numberFormat = numFmts.contains(numFmtId) ? numFmts.value(numFmtId) : builtinNumberFormat(numFmtId);
        if (f.numberFormat.compare(u"General", Qt::CaseInsensitive) == 0)
            f.numberFormat.clear();
        if (pugi::xml_node a = child(xf, "alignment")) {
            // An unknown or missing horizontal value gives General and "centerContinuous" counts
            // as center; vertical defaults to Bottom.
            const QString h = str(a.attribute("horizontal"));
            f.hAlign = h == u"left"                                 ? HAlign::Left
                       : h == u"center" || h == u"centerContinuous" ? HAlign::Center
                       : h == u"right"                              ? HAlign::Right
                                                                    : HAlign::General;
            const QString v = str(a.attribute("vertical"));
            f.vAlign = v == u"top" ? VAlign::Top : v == u"center" ? VAlign::Center : VAlign::Bottom;
            f.wrap = a.attribute("wrapText").as_bool();
        }
        if (pugi::xml_node p = child(xf, "protection")) {
            // locked and hidden change only when their attribute is present; otherwise the
            // CellFormat defaults remain.
            if (p.attribute("locked"))
                f.locked = p.attribute("locked").as_bool();
            if (p.attribute("hidden"))
                f.hidden = p.attribute("hidden").as_bool();
        }
        styles.xfs.push_back(f);
    }
    // A styles part with no cellXfs still yields the one default entry.
    if (styles.xfs.empty())
        styles.xfs.push_back(CellFormat{});
    return styles;
}

// Returns the shared strings in file order, since a cell of type "s" stores an index into this
// list.
QStringList readSharedStrings(const ZipArchive& zip)
{
    QStringList strings;
    if (!zip.has(QStringLiteral("xl/sharedStrings.xml")))
        return strings;
    pugi::xml_document doc;
    parse(doc, zip.read(QStringLiteral("xl/sharedStrings.xml")), QStringLiteral("xl/sharedStrings.xml"));
    for (pugi::xml_node si : doc.document_element().children()) {
        if (!is(si, "si"))
            continue;
        QString text;
        // A plain item has one t; a rich item has runs r, each with its own t, joined without
        // separators; other children of the item are ignored.
        if (pugi::xml_node t = child(si, "t"))
            text = str(t);
        else
            for (pugi::xml_node r : si.children())
                if (is(r, "r"))
                    text += str(child(r, "t"));
        strings << text;
    }
    return strings;
}

// Resolves a relationship target against the folder of the base part: with base "xl/workbook.xml",
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../x.xml" gives "x.xml" and
// "/xl/a.xml" gives "xl/a.xml".
QString resolvePath(const QString& base, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QStringList parts = base.split(u'/');
    parts.removeLast();
    for (const QString& p : target.split(u'/')) {
        if (p == u"..") {
            // A ".." above the archive root is dropped rather than failing.
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".") {
            parts << p;
        }
    }
    return parts.join(u'/');
}

// Sizes in files: heights in points; widths in characters including the cell padding of 5 pixels
// of a 7-pixel digit (the convention of the format), which our widths do not include.
int widthUnits(double fileWidth)
{
    // From one character up, the 5 pixels of padding are taken off: 8.43 gives (59.01 - 5) / 7 =
    // 7.716 characters, stored as 1975 units of 1/256 character; narrower widths scale by 7/12, so
    // 0.5 gives 75 units, and negative results clamp to 0.
    const double chars = fileWidth >= 1 ? (fileWidth * 7 - 5) / 7 : fileWidth * 7 / 12;
    return int(std::lround(std::max(0.0, chars) * 256));
}
int heightTwips(double points)
{
    // Twentieths of a point: 15 points gives 300.
    return int(std::lround(points * 20));
}

// Default row height, grid lines, headings and frozen panes.
void readSheetView(Sheet& s, const pugi::xml_node& root, const QString& part)
{
    // The default row height must lie within 0 to 10000 points.
    if (pugi::xml_node fmt = child(root, "sheetFormatPr"))
        if (fmt.attribute("defaultRowHeight"))
            s.setRowHeights(1, 0, heightTwips(decimal(fmt, "defaultRowHeight", 0, 10000, 0, part)), true);
    if (pugi::xml_node views = child(root, "sheetViews"))
        if (pugi::xml_node view = child(views, "sheetView")) {
            if (view.attribute("showGridLines"))
                s.setShowGridLines(view.attribute("showGridLines").as_bool());
            // The one attribute sets both the row and the column headings.
            if (view.attribute("showRowColHeaders")) {
                s.setShowRowHeading(view.attribute("showRowColHeaders").as_bool());
                s.setShowColHeading(view.attribute("showRowColHeaders").as_bool());
            }
            // Only frozen panes are kept; xSplit counts frozen columns and ySplit rows, with any
            // fraction truncated.
            if (pugi::xml_node pane = child(view, "pane")) {
                const QString state = str(pane.attribute("state"));
                if (state == u"frozen" || state == u"frozenSplit") {
                    s.setFixedCols(int(decimal(pane, "xSplit", 0, kMaxCols, 0, part)));
                    s.setFixedRows(int(decimal(pane, "ySplit", 0, kMaxRows, 0, part)));
                }
            }
        }
}

// Column widths, hidden columns and the format of the whole sheet.
void readColumns(Sheet& s, const pugi::xml_node& root, const Styles& styles, const QString& part)
{
    const int styleCount = int(styles.xfs.size());
    for (pugi::xml_node col : child(root, "cols").children()) {
        if (!is(col, "col"))
            continue;
        // A missing min or max gives 0 through the fallback, and the entry is skipped at the next
        // check; values above kMaxCols refuse the workbook.
        const int first = integer(col, "min", 1, kMaxCols, 0, part);
        const int last = integer(col, "max", 1, kMaxCols, 0, part);
        if (first < 1 || last < first)
            continue;
        const bool hidden = col.attribute("hidden").as_bool();
        // A hidden column gets width 0 whatever its width says; a visible column without a width
        // keeps its current width.
        if (col.attribute("width") || hidden)
            s.setColumnWidths(first, last, hidden ? 0 : widthUnits(decimal(col, "width", 0, 1000, 0, part)));
        // The style must be a valid xfs index; it becomes the whole sheet's format only when the
        // entry spans every column from 1 to kMaxCols, and other column styles are not kept.
        const size_t st = size_t(integer(col, "style", 0, styleCount - 1, 0, part));
        if (st > 0 && first == 1 && last >= kMaxCols)
            s.setFormat(s.wholeSheet(), styles.xfs[st]);
    }
}

// The value of one cell at (cr, cc): a formula, a shared or inline string, a truth value, an error
// text or a number.
void readCellValue(Sheet& s, const pugi::xml_node& c, int cr, int cc, const QStringList& strings,
                   const QString& part)
{
    const QString type = str(c.attribute("t"));
    const pugi::xml_node f = child(c, "f");
    const pugi::xml_node v = child(c, "v");
    // A non-empty formula wins, so the cached value in v is not read for formula cells.
    if (f && !str(f).isEmpty()) {
        s.setFormula(cr, cc, str(f));
        return;
    }
    if (type == u"s") {
        if (!v)
            return;
        bool ok = false;
        // The index must be a whole number inside the shared string list: "7" with five strings
        // refuses the workbook.
        const int i = str(v).trimmed().toInt(&ok);
        if (!ok || i < 0 || i >= strings.size())
            refuse(part, QStringLiteral("ячейка %1 ссылается на строку %2, а строк в книге %3")
                             .arg(cellName(cr, cc), str(v).left(40))
                             .arg(strings.size()));
        s.setText(cr, cc, strings[i]);
    } else if (type == u"inlineStr") {
        QString text;
        // Inline text is a direct t, or else the t of every child of the is element, joined.
        if (pugi::xml_node is_ = child(c, "is")) {
            if (pugi::xml_node t = child(is_, "t"))
                text = str(t);
            else
                for (pugi::xml_node rr : is_.children())
                    text += str(child(rr, "t"));
        }
        s.setText(cr, cc, text);
    } else if (type == u"str" || type == u"e") {
        if (v)
            s.setText(cr, cc, str(v));
    } else if (type == u"b") {
        // Truth values are stored as the numbers 1 and 0; text that is not a number gives 0.
        if (v)
            s.setNumber(cr, cc, str(v).toInt());
    } else if (v) {
        bool ok = false;
        const double d = str(v).toDouble(&ok);
        if (ok && !std::isfinite(d))
            refuse(part, QStringLiteral("ячейка %1 содержит \"%2\" вместо числа")
                             .arg(cellName(cr, cc), str(v).left(40)));
        if (ok)
            s.setNumber(cr, cc, d);
        else
            s.setText(cr, cc, str(v));
    }
}

// Row heights, hidden rows and the cells with their formats and values.
void readRows(Sheet& s, const pugi::xml_node& root, const Styles& styles, const QStringList& strings,
              const QString& part)
{
    const int styleCount = int(styles.xfs.size());
    int previousRow = 0;
    for (pugi::xml_node row : child(root, "sheetData").children()) {
        if (!is(row, "row"))
            continue;
        // A row without a number follows the one before it.
        const int r = integer(row, "r", 1, kMaxRows, std::min(previousRow + 1, kMaxRows), part);
        // The fallback is capped at kMaxRows, so an unnumbered row after the last row reuses that
        // row.
        previousRow = r;
        // Hidden rows get height 0; "ht" counts only with customHeight, so a height written
        // without it leaves the row unchanged.
        if (row.attribute("hidden").as_bool())
            s.setRowHeight(r, 0);
        else if (row.attribute("ht") && row.attribute("customHeight").as_bool())
            s.setRowHeight(r, heightTwips(decimal(row, "ht", 0, 10000, 0, part)));
        int nextCol = 1;
        for (pugi::xml_node c : row.children()) {
            if (!is(c, "c"))
                continue;
            // A cell without "r" takes the column after the previous cell, starting at 1, so B3
            // followed by two unnumbered cells fills C3 and D3; a cell with "r" takes its row from
            // that reference.
            int cr = r, cc = nextCol;
            if (c.attribute("r")) {
                if (!parseCellName(str(c.attribute("r")), cr, cc) || cr > kMaxRows || cc > kMaxCols)
                    refuse(part, QStringLiteral("%1: не ячейка листа").arg(attributeText(c, "r")));
            } else if (cc > kMaxCols) {
                refuse(part, QStringLiteral("в строке %1 больше %2 ячеек").arg(r).arg(kMaxCols));
            }
            nextCol = cc + 1;
            // Style 0 is not applied, so such cells keep whatever format they already have.
            const size_t st = size_t(integer(c, "s", 0, styleCount - 1, 0, part));
            if (st > 0)
                s.setFormat(CellRange::cell(cr, cc), styles.xfs[st]);
            readCellValue(s, c, cr, cc, strings, part);
        }
    }
}

// Margins, page setup, fitting, printed grid lines, header and footer.
void readPrintSettings(Sheet& s, const pugi::xml_node& root, const QString& part)
{
    // Starts from the sheet's current settings, so absent elements and attributes keep their
    // values.
    PrintSettings p = s.printSettings();
    if (pugi::xml_node m = child(root, "pageMargins")) {
        // Inches; a page is never as large as 100.
        p.leftMargin = decimal(m, "left", 0, 100, p.leftMargin, part);
        p.rightMargin = decimal(m, "right", 0, 100, p.rightMargin, part);
        p.topMargin = decimal(m, "top", 0, 100, p.topMargin, part);
        p.bottomMargin = decimal(m, "bottom", 0, 100, p.bottomMargin, part);
        p.headerMargin = decimal(m, "header", 0, 100, p.headerMargin, part);
        p.footerMargin = decimal(m, "footer", 0, 100, p.footerMargin, part);
    }
    if (pugi::xml_node ps = child(root, "pageSetup")) {
        // Landscape holds only for "landscape"; a missing fitToWidth or fitToHeight gives 1, not
        // the current value.
        p.landscape = str(ps.attribute("orientation")) == u"landscape";
        p.paper = integer(ps, "paperSize", 0, 32767, p.paper, part);
        p.scale = integer(ps, "scale", 10, 400, p.scale, part);
        p.fitWide = integer(ps, "fitToWidth", 0, 32767, 1, part);
        p.fitTall = integer(ps, "fitToHeight", 0, 32767, 1, part);
    }
    if (pugi::xml_node spr = child(root, "sheetPr"))
        if (pugi::xml_node psp = child(spr, "pageSetUpPr"))
            p.fitToPages = psp.attribute("fitToPage").as_bool();
    // When printOptions exists without gridLines, printed grid lines are turned off.
    if (pugi::xml_node po = child(root, "printOptions"))
        p.gridLines = po.attribute("gridLines").as_bool();
    if (pugi::xml_node hf = child(root, "headerFooter")) {
        // A text with only a centre section is kept without its section code.
        auto plain = [](QString t) {
            // "&CPage &P" becomes "Page &P"; "&LA&CB" or a text with a second "&C" stays as
            // written.
            if (t.startsWith(u"&C") && !t.contains(u"&L") && !t.contains(u"&R") && t.indexOf(u"&C", 2) < 0)
                t.remove(0, 2);
            return t;
        };
        p.header = plain(str(child(hf, "oddHeader")));
        p.footer = plain(str(child(hf, "oddFooter")));
    }
    s.setPrintSettings(p);
}

// Column formats are read before rows, so a cell's own style is applied after a whole-sheet style;
// merges, protection and print settings follow.
void readSheet(Sheet& s, const ZipArchive& zip, const QString& part, const Styles& styles,
               const QStringList& strings)
{
    pugi::xml_document doc;
    parse(doc, zip.read(part), part);
    const pugi::xml_node root = doc.document_element();
    // The root must be a worksheet element under any prefix; any other part refuses the workbook.
    if (!is(root, "worksheet"))
        throw SheetError(QStringLiteral("Часть %1 не является листом").arg(part));
    readSheetView(s, root, part);
    readColumns(s, root, styles, part);
    readRows(s, root, styles, strings, part);
    for (pugi::xml_node m : child(root, "mergeCells").children())
        if (is(m, "mergeCell"))
            s.merge(reference(m, "ref", part));
    if (pugi::xml_node prot = child(root, "sheetProtection"))
        s.setProtectionEnabled(!prot.attribute("sheet") || prot.attribute("sheet").as_bool());
    readPrintSettings(s, root, part);
}

} // namespace

// Reads workbook.xml and its relationships, then the styles and shared strings all sheets use,
// sizes the book, reads each sheet, and last applies defined names that belong to one sheet.
void XlsxFileReader::read(Workbook& book, const QString& path)
{
    ZipArchive zip(path);
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        throw SheetError(QStringLiteral("Файл %1 не является книгой .xlsx").arg(path));
    pugi::xml_document wbDoc;
    parse(wbDoc, zip.read(QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"));
    QHash<QString, QString> targets; // relationship id -> part
    if (zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        pugi::xml_document rels;
        parse(rels, zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")),
              QStringLiteral("xl/_rels/workbook.xml.rels"));
        // Without the rels part the map stays empty and every sheet falls back to a numbered part
        // name.
        for (pugi::xml_node r : rels.document_element().children())
            targets.insert(str(r.attribute("Id")),
                           resolvePath(QStringLiteral("xl/workbook.xml"), str(r.attribute("Target"))));
    }
    const Styles styles = readStyles(zip);
    const QStringList strings = readSharedStrings(zip);
    const pugi::xml_node wbRoot = wbDoc.document_element();
    // The workbook's default font is the font of the first cell style.
    if (!styles.xfs.empty() && !styles.xfs[0].font.name.isEmpty())
        book.setDefaultFont(styles.xfs[0].font.name, styles.xfs[0].font.size);
    struct SheetEntry
    {
        QString name, part;
    };
    std::vector<SheetEntry> entries;
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (pugi::xml_node sh : child(wbRoot, "sheets").children()) {
        if (!is(sh, "sheet"))
            continue;
        if (entries.size() >= size_t(kMaxSheets))
            refuse(workbookPart, QStringLiteral("листов больше %1").arg(kMaxSheets));
        QString rid;
        // The relationship id is any attribute ending in ":id", whatever prefix the file uses; the
        // last match wins.
        for (pugi::xml_attribute a : sh.attributes())
            if (QByteArray(a.name()).endsWith(":id"))
                rid = str(a);
        QString part = targets.value(rid);
        if (part.isEmpty())
            part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(entries.size() + 1);
        entries.push_back({str(sh.attribute("name")), part});
    }
    if (entries.empty())
        throw SheetError(QStringLiteral("В книге %1 нет листов").arg(path));
    // activeTab is zero-based, so "2" selects sheet 3; the clamp at the end keeps it within the
    // sheets that exist.
    int active = 1;
    if (pugi::xml_node views = child(wbRoot, "bookViews"))
        if (pugi::xml_node v = child(views, "workbookView"))
            active = integer(v, "activeTab", 0, kMaxSheets - 1, 0, workbookPart) + 1;
    // Sheet 1 is reused and the rest are inserted from position 2, one per entry.
    book.insertSheets(2, int(entries.size()) - 1);
    for (int i = 1; i <= book.numSheets(); ++i) // free every name before the real ones are set
        book.setSheetName(i, QStringLiteral("~%1~").arg(i));
    for (int i = 0; i < int(entries.size()); ++i) {
        Sheet& s = book.sheet(i + 1);
        // An entry without a name keeps its placeholder.
        if (!entries[size_t(i)].name.isEmpty())
            book.setSheetName(i + 1, entries[size_t(i)].name);
        // A sheet whose part is missing from the archive stays empty instead of refusing the
        // workbook.
        if (zip.has(entries[size_t(i)].part))
            readSheet(s, zip, entries[size_t(i)].part, styles, strings);
    }
    // Print areas and titles are defined names of the workbook.
    for (pugi::xml_node dn : child(wbRoot, "definedNames").children()) {
        const QString name = str(dn.attribute("name"));
        if (!is(dn, "definedName") || !dn.attribute("localSheetId"))
            continue;
        // localSheetId is zero-based; an index past the last sheet is skipped.
        const int index = integer(dn, "localSheetId", 0, kMaxSheets - 1, 0, workbookPart) + 1;
        if (index > book.numSheets())
            continue;
        Sheet& s = book.sheet(index);
        PrintSettings p = s.printSettings();
        // Each comma-separated piece drops everything up to its last "!" and all "$" signs, so
        // "Sheet1!$A$1:$D$20" gives "A1:D20"; a later piece of the same kind overwrites an earlier
        // one.
        for (QString ref : str(dn).split(u',')) {
            const qsizetype bang = ref.lastIndexOf(u'!');
            if (bang >= 0)
                ref = ref.mid(bang + 1);
            ref.remove(u'$');
            if (name == u"_xlnm.Print_Area") {
                p.printArea = parseRangeName(ref);
            } else if (name == u"_xlnm.Print_Titles") {
                // Pieces without exactly one colon are skipped; "1:3" sets title rows 1 to 3, and
                // column letters such as "A:B" set title columns through columnNumber.
                const QStringList ends = ref.split(u':');
                if (ends.size() != 2)
                    continue;
                bool okA = false, okB = false;
                const int a = ends[0].toInt(&okA), b = ends[1].toInt(&okB);
                // A reversed or out-of-sheet row pair, such as "3:1", refuses the workbook.
                if (okA && okB && (a < 1 || b < a || b > kMaxRows))
                    refuse(workbookPart, QStringLiteral("строки заголовка %1 вне листа").arg(ref.left(40)));
                if (okA && okB) {
                    p.titleFirstRow = a;
                    p.titleLastRow = b;
                } else if (columnNumber(ends[0]) && columnNumber(ends[1])) {
                    p.titleFirstCol = columnNumber(ends[0]);
                    p.titleLastCol = columnNumber(ends[1]);
                }
            }
        }
        s.setPrintSettings(p);
    }
    book.setCurrentSheet(std::clamp(active, 1, book.numSheets()));
    // Every sheet starts with its active cell at row 1, column 1.
    for (int i = 1; i <= book.numSheets(); ++i)
        book.sheet(i).setActiveCell(1, 1);
}

} // namespace sheet
