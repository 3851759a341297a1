// Workbook: the list of sheets, default font, Modified flag and change notification.
#include "sheet/Workbook.h"

#include "sheet/SheetError.h"
#include "sheet/TextMeasurer.h"
#include "sheet/XlsFileReader.h"
#include "sheet/XlsxFileReader.h"
#include "sheet/XlsxFileWriter.h"

#include <QFile>

namespace sheet {

Workbook::Workbook(QObject* parent) : QObject(parent)
{
    // The constructor, reset and takeContentFrom each leave at least one sheet, and deleteSheets
    // never removes the last one.
    m_sheets.push_back(std::make_unique<Sheet>(this, QStringLiteral("Лист1")));
}

Workbook::~Workbook() = default;

Sheet& Workbook::sheet(int index)
{
    // An out-of-range index throws; the const overload reuses this check through const_cast.
    if (index < 1 || index > numSheets())
        throw SheetError(QStringLiteral("Нет листа с номером %1").arg(index));
    return *m_sheets[size_t(index - 1)];
}

QStringList Workbook::formulaFaults() const
{
    QStringList faults;
    for (int i = 1; i <= numSheets(); ++i)
        faults += sheet(i).formulaFaults();
    return faults;
}

const Sheet& Workbook::sheet(int index) const
{
    return const_cast<Workbook*>(this)->sheet(index);
}

void Workbook::setCurrentSheet(int index)
{
    if (index < 1 || index > numSheets())
        return;
    m_current = index;
    noteChange(true);
}

QString Workbook::freeSheetName(int* from) const
{
    // *from is left on the number returned, and insertSheets' ++n steps over it. Sheets made in
    // that loop are not in m_sheets yet, so only that stepping keeps their names apart: with Лист1
    // and Лист3 present, two new sheets get Лист2 and Лист4.
    for (;; ++*from) {
        const QString name = QStringLiteral("Лист%1").arg(*from);
        if (!sheetIndex(name))
            return name;
    }
}

void Workbook::insertSheets(int index, int count)
{
    // An index below 1 prepends and one past the end appends.
    index = std::clamp(index, 1, numSheets() + 1);
    // The new sheets are named first (numbers rising from the first free one) and inserted together.
    std::vector<std::unique_ptr<Sheet>> added;
    for (int i = 0, n = 1; i < count; ++i, ++n)
        added.push_back(std::make_unique<Sheet>(this, freeSheetName(&n)));
    m_sheets.insert(m_sheets.begin() + (index - 1), std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    namesChanged();
    // With count 0 nothing is inserted and the current sheet stays.
    if (count > 0)
        m_current = index;
    m_modified = true;
    noteChange(true);
}

void Workbook::deleteSheets(int index, int count)
{
    // Erasing at the same index removes consecutive sheets, because later ones shift down. The
    // loop stops early when one sheet is left or index has run past the end.
    for (int i = 0; i < count && numSheets() > 1 && index >= 1 && index <= numSheets(); ++i)
        m_sheets.erase(m_sheets.begin() + (index - 1));
    namesChanged();
    // The current number is only clamped, so it may now name a different sheet.
    m_current = std::clamp(m_current, 1, numSheets());
    m_modified = true;
    noteChange(true);
}

void Workbook::setSheetName(int index, const QString& name)
{
    Sheet& s = sheet(index);
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() > 31)
        throw SheetError(QStringLiteral("Имя листа должно иметь от 1 до 31 символа: \"%1\"").arg(name));
    for (QChar c : QStringLiteral("[]:*?/\\"))
        if (n.contains(c))
            throw SheetError(QStringLiteral("Недопустимый символ в имени листа: \"%1\"").arg(name));
    const int other = sheetIndex(n);
    // A sheet may take its own name in another case, since the match found is itself.
    if (other && other != index)
        throw SheetError(QStringLiteral("Лист с именем \"%1\" уже есть").arg(n));
    // The sheetIndex call above has already rebuilt m_names if it was stale, so patching it here
    // keeps it in step.
    m_names.remove(s.name().toCaseFolded());
    s.setNameInternal(n);
    m_names.insert(n.toCaseFolded(), index);
    m_modified = true;
    noteChange(true);
}

int Workbook::sheetIndex(const QString& name) const
{
    // Rebuilt lazily after namesChanged. Lookups trim and case-fold, so " лист1 " finds "Лист1".
    if (!m_namesKnown) {
        m_names.clear();
        for (int i = 0; i < numSheets(); ++i)
            m_names.insert(m_sheets[size_t(i)]->name().toCaseFolded(), i + 1);
        m_namesKnown = true;
    }
    return m_names.value(name.trimmed().toCaseFolded(), 0);
}

void Workbook::setDefaultFont(const QString& name, double size)
{
    m_fontName = name;
    m_fontSize = size > 0 ? size : 10;
    // Column pixel widths depend on the character width, so the cached width is dropped and each
    // sheet's m_layoutVersion moves on.
    m_charWidth = 0;
    for (auto& s : m_sheets)
        ++s->m_layoutVersion;
    noteChange(true);
}

double Workbook::characterWidthPixels() const
{
    if (m_charWidth <= 0)
        m_charWidth = TextMeasurer::charWidthPixels(TextMeasurer::font(m_fontName, m_fontSize));
    return m_charWidth;
}

void Workbook::reset()
{
    m_sheets.clear();
    m_sheets.push_back(std::make_unique<Sheet>(this, QStringLiteral("Лист1")));
    namesChanged();
    m_current = 1;
    m_modified = false;
    noteChange(true);
}

void Workbook::beginUpdate()
{
    ++m_updateDepth;
}

void Workbook::endUpdate()
{
    // Only the outermost endUpdate emits, and an unmatched one is ignored. layoutChanged goes
    // first, and a layout change also emits changed.
    if (m_updateDepth > 0 && --m_updateDepth == 0) {
        const bool layout = m_pendingLayout;
        const bool change = m_pendingChange;
        m_pendingLayout = m_pendingChange = false;
        if (layout)
            emit layoutChanged();
        if (change || layout)
            emit changed();
    }
}

void Workbook::noteChange(bool layout, bool modifies)
{
    if (modifies)
        m_modified = true;
    if (m_updateDepth > 0) {
        m_pendingChange = true;
        m_pendingLayout = m_pendingLayout || layout;
        return;
    }
    if (layout)
        emit layoutChanged();
    emit changed();
}

void Workbook::takeContentFrom(Workbook& other)
{
    m_sheets = std::move(other.m_sheets);
    for (auto& s : m_sheets) {
        // Each moved sheet is pointed back at this workbook.
        s->m_book = this;
        ++s->m_layoutVersion;
    }
    other.m_sheets.clear();
    // other gets a fresh Лист1 so it still holds one sheet.
    other.m_sheets.push_back(std::make_unique<Sheet>(&other, QStringLiteral("Лист1")));
    namesChanged();
    other.namesChanged();
    m_current = std::clamp(other.m_current, 1, numSheets());
    other.m_current = 1;
    m_fontName = other.m_fontName;
    m_fontSize = other.m_fontSize;
    m_charWidth = 0;
    noteChange(true);
}

void Workbook::write(const QString& path) const
{
    XlsxFileWriter::write(*this, path);
}

void Workbook::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("Не удалось открыть файл %1").arg(path));
    // The first bytes pick the reader: the ZIP signature means .xlsx and the compound-file
    // signature means .xls.
    const QByteArray magic = file.read(8);
    file.close();
    // Readers fill a separate workbook, so one that throws leaves this workbook as it was.
    Workbook loaded;
    if (magic.startsWith("PK\x03\x04"))
        XlsxFileReader::read(loaded, path);
    else if (magic.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        XlsFileReader::read(loaded, path);
    else
        throw SheetError(QStringLiteral("Файл %1 не является книгой электронной таблицы").arg(path));
    takeContentFrom(loaded);
    // takeContentFrom's noteChange sets Modified, but a freshly read book counts as unmodified.
    m_modified = false;
}

} // namespace sheet
