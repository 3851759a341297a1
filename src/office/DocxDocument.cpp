/*
 * Reads a .docx or .dotx package into memory as ordered parts, parses word/document.xml with
 * pugixml, and lets a caller place a cursor at bookmarks and type new runs there before writing
 * the package back. Impl holds the parts, the parsed XML and the cursor, which is a paragraph plus
 * the node after which the next run goes. goTo and the three cell moves set the cursor and
 * typeText advances it. A failed move marks the cursor lost, and every typeText is then counted in
 * dropped until a goTo places it again. The constructor and save both run checkDocxPackage on the
 * parts, and save writes them through readZipParts' counterpart, writeZipParts.
 */
#include "office/DocxDocument.h"

#include "office/DocxPackage.h"

#include <QFile>
#include <QSet>

#include <pugixml.hpp>
#include <zip.h>

#include <sstream>

namespace office {

namespace {

// Compared with archive entry names exactly, case included.
const char* kDocumentPart = "word/document.xml";
// save() rewrites the template content type inside this part.
const char* kContentTypes = "[Content_Types].xml";

// Elements of w:rPr in the order the file format wants them; w:sz and w:szCs go into their place.
const char* const kRunPropertyOrder[] = {"w:rStyle",
                                         "w:rFonts",
                                         "w:b",
                                         "w:bCs",
                                         "w:i",
                                         "w:iCs",
                                         "w:caps",
                                         "w:smallCaps",
                                         "w:strike",
                                         "w:dstrike",
                                         "w:outline",
                                         "w:shadow",
                                         "w:emboss",
                                         "w:imprint",
                                         "w:noProof",
                                         "w:snapToGrid",
                                         "w:vanish",
                                         "w:webHidden",
                                         "w:color",
                                         "w:spacing",
                                         "w:w",
                                         "w:kern",
                                         "w:position",
                                         "w:sz",
                                         "w:szCs",
                                         "w:highlight",
                                         "w:u",
                                         "w:effect",
                                         "w:bdr",
                                         "w:shd",
                                         "w:fitText",
                                         "w:vertAlign",
                                         "w:rtl",
                                         "w:cs",
                                         "w:em",
                                         "w:lang",
                                         "w:eastAsianLayout",
                                         "w:specVanish",
                                         "w:oMath"};

// Index of name in kRunPropertyOrder, e.g. "w:sz" is 23 and "w:szCs" is 24. A name not in the list
// ranks 1000, after every listed one, so typeText puts a new size before such an element too.
int runPropertyRank(const char* name)
{
    int i = 0;
    for (const char* n : kRunPropertyOrder) {
        if (qstrcmp(n, name) == 0)
            return i;
        ++i;
    }
    return 1000;
}

// libzip's message for the archive's last error, decoded as UTF-8.
QString zipReason(zip_t* z)
{
    return QString::fromUtf8(zip_strerror(z));
}

// The texts of all w:t elements below node, joined with nothing between them, so tabs and breaks
// add no characters.
QString nodeText(const pugi::xml_node& node)
{
    QString out;
    for (const pugi::xpath_node& t : node.select_nodes(".//w:t"))
        out += QString::fromUtf8(t.node().text().get());
    return out;
}

} // namespace

ZipParts readZipParts(const QString& path)
{
    int error = 0;
    // zip_open reports a failure only through the error code, so its message is built with a
    // temporary zip_error_t.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString reason = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw DocxError(reason);
    }
    ZipParts parts;
    // A template is a few hundred kilobytes: a part or a package far beyond that is refused before
    // it is unpacked into memory.
    constexpr zip_uint64_t kLargestPart = 64ull << 20;
    constexpr zip_uint64_t kLargestPackage = 256ull << 20;
    // Sums the declared sizes of all entries so far, including the one being checked.
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) {
            const QString reason = zipReason(z);
            zip_discard(z);
            throw DocxError(reason);
        }
        total += st.size;
        // An entry whose size libzip cannot state is refused, because the buffer is sized from it.
        // Example: five parts of 60 MB each pass the 64 MB part limit, but the fifth brings the
        // total to 300 MB, which is over 256, so the message names 256.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kLargestPart || total > kLargestPackage) {
            const QString name = QString::fromUtf8(st.name);
            zip_discard(z);
            throw DocxError(QStringLiteral("часть %1 документа больше %2 МБ после распаковки")
                                .arg(name)
                                .arg(st.size > kLargestPart ? kLargestPart >> 20 : kLargestPackage >> 20));
        }
        QByteArray data;
        data.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        // zip_fread returns -1 on error. A short read is treated the same way, so a part is never
        // kept half-filled.
        const zip_int64_t read = f ? zip_fread(f, data.data(), st.size) : -1;
        if (f)
            zip_fclose(f);
        if (read < 0 || zip_uint64_t(read) != st.size) {
            const QString reason = zipReason(z);
            zip_discard(z);
            throw DocxError(reason);
        }
        // Entries are kept in archive order with UTF-8 names, folder entries included;
        // PackageCheck skips those.
        parts.append({QString::fromUtf8(st.name), data});
    }
    zip_discard(z);
    return parts;
}

// The archive is built at path + ".part". The file at path is removed only after zip_close has
// written the whole new file, so any failure before that leaves an existing file untouched.
void writeZipParts(const ZipParts& parts, const QString& path)
{
    const QString temp = path + QStringLiteral(".part");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        throw DocxError(QStringLiteral("не удалось создать файл %1").arg(path));
    for (const auto& [name, data] : parts) {
        // With freep 0, libzip reads these bytes only when zip_close writes the archive, so parts
        // must stay alive until then; the reference held for this whole call keeps them alive.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src ||
            zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only on success, so a refused source is freed
            // here.
            if (src)
                zip_source_free(src);
            const QString reason = zipReason(z);
            zip_discard(z);
            QFile::remove(temp);
            throw DocxError(reason);
        }
    }
    // zip_close does the actual writing. When it fails the archive stays open, so it is discarded.
    if (zip_close(z) != 0) {
        const QString reason = zipReason(z);
        zip_discard(z);
        QFile::remove(temp);
        throw DocxError(reason);
    }
    // QFile::rename does not replace an existing file, so the old one is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw DocxError(QStringLiteral("не удалось записать файл %1").arg(path));
    }
}

struct DocxDocument::Impl
{
    ZipParts parts;
    pugi::xml_document doc;
    // The cursor: a paragraph and the node the next text goes after (null: the paragraph's start).
    pugi::xml_node paragraph;
    pugi::xml_node after;
    // Starts lost, so text typed before the first successful goTo is dropped.
    bool lost = true;
    // Counts typeText calls ignored while lost. Nothing resets it.
    int dropped = 0;

    // Nearest w:tc ancestor of the cursor's paragraph, null outside a table. In a nested table the
    // inner cell is found.
    pugi::xml_node cell() const
    {
        for (pugi::xml_node n = paragraph.parent(); n; n = n.parent())
            if (qstrcmp(n.name(), "w:tc") == 0)
                return n;
        return {};
    }
    // The nodes are cleared along with the flag, so no later call writes at a stale position.
    void lose()
    {
        lost = true;
        paragraph = {};
        after = {};
    }
    // The cell's first paragraph, or a new empty one when the cell has none. A null `after` makes
    // typeText insert after w:pPr.
    void atCellStart(pugi::xml_node tc)
    {
        pugi::xml_node p = tc.child("w:p");
        if (!p)
            p = tc.append_child("w:p");
        paragraph = p;
        after = {};
        lost = false;
    }
    // Searches backwards for the last paragraph, skipping trailing non-paragraph children such as
    // a nested table, and places the cursor after its last child. An empty paragraph has no last
    // child, so the cursor lands at its start.
    void atCellEnd(pugi::xml_node tc)
    {
        pugi::xml_node p;
        for (pugi::xml_node n = tc.last_child(); n; n = n.previous_sibling())
            if (qstrcmp(n.name(), "w:p") == 0) {
                p = n;
                break;
            }
        if (!p)
            p = tc.append_child("w:p");
        paragraph = p;
        after = p.last_child();
        lost = false;
    }
    // The nearest earlier run with w:rPr, walking back from `after` past bookmarks and other
    // nodes; otherwise the paragraph mark's w:rPr, which may be null. Because `after` is the last
    // typed run, a second text inherits the first one's properties, including a size it set.
    pugi::xml_node runPropertiesSource() const
    {
        for (pugi::xml_node n = after; n; n = n.previous_sibling())
            if (qstrcmp(n.name(), "w:r") == 0 && n.child("w:rPr"))
                return n.child("w:rPr");
        return paragraph.child("w:pPr").child("w:rPr");
    }
};

// Order matters: existence, unpacking, the main part's presence, the package check, and only then
// parsing. parse_ws_pcdata keeps whitespace-only texts such as a w:t holding one space, and
// parse_declaration keeps the XML declaration for save.
DocxDocument::DocxDocument(const QString& path) : d(std::make_unique<Impl>())
{
    if (!QFile::exists(path))
        throw DocxError(QStringLiteral("файл не найден"));
    d->parts = readZipParts(path);
    const auto it = std::find_if(d->parts.begin(), d->parts.end(),
                                 [](const auto& p) { return p.first == QLatin1String(kDocumentPart); });
    if (it == d->parts.end())
        throw DocxError(
            QStringLiteral("в файле нет текста документа (%1)").arg(QLatin1String(kDocumentPart)));
    checkDocxPackage(d->parts);
    const pugi::xml_parse_result r =
        d->doc.load_buffer(it->second.constData(), size_t(it->second.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration);
    if (!r)
        throw DocxError(
            QStringLiteral("текст документа не читается: %1").arg(QString::fromUtf8(r.description())));
    if (!d->doc.child("w:document").child("w:body"))
        throw DocxError(QStringLiteral("в тексте документа нет тела w:body"));
}

DocxDocument::~DocxDocument() = default;

QStringList DocxDocument::bookmarks() const
{
    QStringList names;
    QSet<QString> seen;
    // XPath yields document order. The set only filters repeats, so each name keeps the position
    // of its first occurrence, and empty names are skipped.
    for (const pugi::xpath_node& n : d->doc.select_nodes("//w:bookmarkStart")) {
        const QString name = QString::fromUtf8(n.node().attribute("w:name").value());
        if (name.isEmpty() || name.startsWith(QLatin1Char('_')) || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

bool DocxDocument::goTo(const QString& name)
{
    // Names compared as bookmarks() reads them, so that a name that is not valid UTF-8 is found too.
    pugi::xml_node mark;
    // The first bookmark with this name in document order wins.
    for (const pugi::xpath_node& n : d->doc.select_nodes("//w:bookmarkStart"))
        if (name == QString::fromUtf8(n.node().attribute("w:name").value())) {
            mark = n.node();
            break;
        }
    if (!mark)
        return false;
    const pugi::xml_node parent = mark.parent();
    const char* kind = parent.name();
    // Inside a paragraph, text goes right after the bookmark start.
    if (qstrcmp(kind, "w:p") == 0) {
        d->paragraph = parent;
        d->after = mark;
        d->lost = false;
        return true;
    }
    if (qstrcmp(kind, "w:tc") == 0) {
        d->atCellStart(parent);
        return true;
    }
    // A bookmark at row level names its cell by w:colFirst, counted in w:tc elements rather than
    // grid columns: 2 selects the third cell, and a missing attribute selects the first. A
    // negative or too large index loses the cursor, yet goTo still returns true because the
    // bookmark exists.
    if (qstrcmp(kind, "w:tr") == 0) {
        int column = mark.attribute("w:colFirst").as_int(0);
        for (pugi::xml_node tc = parent.child("w:tc"); tc; tc = tc.next_sibling("w:tc"))
            if (column-- == 0) {
                d->atCellStart(tc);
                return true;
            }
        d->lose();
        return true;
    }
    // Between paragraphs: the start of the paragraph that follows.
    for (pugi::xml_node n = mark.next_sibling(); n; n = n.next_sibling()) {
        // Either a following paragraph or the first paragraph inside a following element, such as
        // a table's first cell.
        pugi::xml_node p = qstrcmp(n.name(), "w:p") == 0 ? n : n.select_node(".//w:p").node();
        if (p) {
            d->paragraph = p;
            d->after = {};
            d->lost = false;
            return true;
        }
    }
    // No paragraph follows the mark: the bookmark exists, but typing is dropped.
    d->lose();
    return true;
}

void DocxDocument::typeText(const QString& text, double fontSize)
{
    if (d->lost) {
        ++d->dropped;
        return;
    }
    pugi::xml_node run;
    // w:pPr must stay the paragraph's first child, so at the paragraph start the run goes after
    // it.
    if (d->after)
        run = d->paragraph.insert_child_after("w:r", d->after);
    else if (pugi::xml_node pPr = d->paragraph.child("w:pPr"))
        run = d->paragraph.insert_child_after("w:r", pPr);
    else
        run = d->paragraph.prepend_child("w:r");
    pugi::xml_node source = d->runPropertiesSource();
    pugi::xml_node props;
    // w:rPr is created only when there are properties to copy or a size to set.
    if (source || fontSize > 0)
        props = run.append_child("w:rPr");
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling()) {
        const char* n = c.name();
        // Change-tracking elements of the source are not copied, so the typed run carries no
        // revision marks.
        if (qstrcmp(n, "w:ins") == 0 || qstrcmp(n, "w:del") == 0 || qstrcmp(n, "w:rPrChange") == 0 ||
            qstrcmp(n, "w:moveFrom") == 0 || qstrcmp(n, "w:moveTo") == 0)
            continue;
        // A given size replaces both old size elements instead of adding duplicates.
        if (fontSize > 0 && (qstrcmp(n, "w:sz") == 0 || qstrcmp(n, "w:szCs") == 0))
            continue;
        props.append_copy(c);
    }
    if (fontSize > 0) {
        // Sizes are in half-points: 10.5 becomes 21, and 11 becomes 22.
        const QByteArray half = QByteArray::number(qRound(fontSize * 2));
        // Each size element goes before the first child ranked after it, keeping the schema order.
        // Example: with copied [w:rFonts, w:b, w:color, w:lang], w:sz lands before w:lang, and
        // w:szCs then goes between w:sz and w:lang.
        for (const char* name : {"w:sz", "w:szCs"}) {
            const int rank = runPropertyRank(name);
            pugi::xml_node before;
            for (pugi::xml_node c = props.first_child(); c; c = c.next_sibling())
                if (runPropertyRank(c.name()) > rank) {
                    before = c;
                    break;
                }
            pugi::xml_node sz = before ? props.insert_child_before(name, before) : props.append_child(name);
            sz.append_attribute("w:val") = half.constData();
        }
    }
    pugi::xml_node t = run.append_child("w:t");
    // Keeps leading and trailing spaces. The text becomes one w:t, so a newline in it stays a
    // character and is not turned into a break.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(text.toUtf8().constData());
    // The cursor moves past the new run, so the next text follows it.
    d->after = run;
}

// Fails when lost or outside a table. It tries the next cell of the row, then the first cell of
// the next w:tr; after the last row's last cell, or at a row without cells, the cursor is lost.
bool DocxDocument::nextCell()
{
    const pugi::xml_node tc = d->lost ? pugi::xml_node() : d->cell();
    pugi::xml_node next = tc ? tc.next_sibling("w:tc") : pugi::xml_node();
    if (tc && !next)
        if (pugi::xml_node row = tc.parent().next_sibling("w:tr"))
            next = row.child("w:tc");
    if (!next) {
        d->lose();
        return false;
    }
    d->atCellStart(next);
    return true;
}

bool DocxDocument::previousCell()
{
    const pugi::xml_node tc = d->lost ? pugi::xml_node() : d->cell();
    // From a row's first cell, the loop keeps the last w:tc of the row above. atCellEnd then puts
    // the cursor after that cell's text.
    pugi::xml_node prev = tc ? tc.previous_sibling("w:tc") : pugi::xml_node();
    if (tc && !prev)
        if (pugi::xml_node row = tc.parent().previous_sibling("w:tr"))
            for (pugi::xml_node c = row.child("w:tc"); c; c = c.next_sibling("w:tc"))
                prev = c;
    if (!prev) {
        d->lose();
        return false;
    }
    d->atCellEnd(prev);
    return true;
}

bool DocxDocument::moveDown()
{
    const pugi::xml_node tc = d->lost ? pugi::xml_node() : d->cell();
    const pugi::xml_node row = tc ? tc.parent().next_sibling("w:tr") : pugi::xml_node();
    if (!row) {
        d->lose();
        return false;
    }
    // A missing, zero or negative gridSpan counts as one grid column.
    auto span = [](pugi::xml_node c) {
        return std::max(1, c.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
    };
    // The grid column of the current cell is the sum of the spans before it.
    int column = 0;
    for (pugi::xml_node c = tc.previous_sibling("w:tc"); c; c = c.previous_sibling("w:tc"))
        column += span(c);
    pugi::xml_node target;
    int start = 0;
    // Picks the first cell whose span covers that column. Example: in a row with spans [2,1] the
    // second cell is at column 2; in a next row with spans [1,1,1] the loop stops at the third
    // cell. When the next row is shorter, the loop ends on its last cell, so only a row with no
    // cells fails.
    for (pugi::xml_node c = row.child("w:tc"); c; c = c.next_sibling("w:tc")) {
        target = c;
        if (column < start + span(c))
            break;
        start += span(c);
    }
    if (!target) {
        d->lose();
        return false;
    }
    d->atCellStart(target);
    return true;
}

bool DocxDocument::cursorLost() const
{
    return d->lost;
}

int DocxDocument::droppedTexts() const
{
    return d->dropped;
}

void DocxDocument::save(const QString& path) const
{
    // Works on a copy of the parts, so the loaded template stays as read and the document can be
    // saved again.
    ZipParts parts = d->parts;
    for (auto& [name, data] : parts) {
        if (name == QLatin1String(kDocumentPart)) {
            std::ostringstream out;
            // format_raw adds no indentation, so no whitespace appears between or inside runs.
            d->doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
            data = QByteArray::fromStdString(out.str());
        } else if (name == QLatin1String(kContentTypes)) {
            // A plain byte replacement in the content-type list turns the template main part's
            // type into the document type.
            data.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
        }
    }
    checkDocxPackage(parts); // what typing did must still be a document word processors open
    writeZipParts(parts, path);
}

QList<QStringList> DocxDocument::tableTexts(int table) const
{
    QList<QStringList> rows;
    // "//w:tbl" counts tables anywhere in document order, nested ones included, so an outer table
    // comes before the tables inside it. An index out of range gives an empty list.
    const pugi::xpath_node_set tables = d->doc.select_nodes("//w:tbl");
    if (table < 0 || size_t(table) >= tables.size())
        return rows;
    for (pugi::xml_node tr = tables[size_t(table)].node().child("w:tr"); tr; tr = tr.next_sibling("w:tr")) {
        QStringList cells;
        for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc"))
            cells << nodeText(tc);
        rows << cells;
    }
    return rows;
}

QString DocxDocument::plainText() const
{
    QStringList paragraphs;
    // Every paragraph under the body, those in table cells included, gives one line, possibly
    // empty.
    for (const pugi::xpath_node& p : d->doc.select_nodes("//w:body//w:p"))
        paragraphs << nodeText(p.node());
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace office
