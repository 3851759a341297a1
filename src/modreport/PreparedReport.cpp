// The pages a report has prepared; their file form is a small XML document.
#include "modreport/PreparedReport.h"

#include "modreport/MemoLayout.h"
#include "modreport/ReportError.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace modreport {

namespace {

// Numbers are written with up to 12 significant digits in shortest form, so 210 is written as
// "210" and not "210.000000".
QString num(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

// The cursor is reset along with the pages, so a cleared report saves as lastPageCursor 0.
void PreparedReport::clear()
{
    m_pages.clear();
    m_lastPageCursor = 0;
}

// Each memo goes through a layout, so HTML memos give their visible text without tags. Memo texts
// are joined by newlines, and the page index must be valid.
QString PreparedReport::pageText(int page) const
{
    QStringList lines;
    for (const PreparedMemo& memo : m_pages.at(page).memos) {
        const MemoLayout layout(memo.style, memo.text, MemoLayout::mmToPx(memo.rect.width()));
        lines << layout.plainText();
    }
    return lines.join(QLatin1Char('\n'));
}

// Returns the first page at or after from whose text contains the search text, ignoring case. A
// negative from starts at page 0. An empty search text or no match gives -1; passing the last hit
// plus one finds the next one.
int PreparedReport::find(const QString& what, int from) const
{
    if (what.isEmpty())
        return -1;
    for (int page = qMax(0, from); page < pageCount(); ++page) {
        if (pageText(page).contains(what, Qt::CaseInsensitive))
            return page;
    }
    return -1;
}

// Only the paper of each page changes; memo rectangles and margins stay where they were.
void PreparedReport::setPaper(double widthMm, double heightMm, bool landscape)
{
    for (PreparedPage& page : m_pages) {
        page.width = widthMm;
        page.height = heightMm;
        page.landscape = landscape;
    }
}

// Writes a "preparedReport" root holding page elements, which hold memo elements. Compound values
// are space-separated attributes whose order must match fromXml. Enums are written as integers,
// colours as #AARRGGBB, an invalid fill as "none", and the memo text as element content.
QByteArray PreparedReport::toXml() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("preparedReport"));
    xml.writeAttribute(QStringLiteral("lastPageCursor"), num(m_lastPageCursor));
    for (const PreparedPage& page : m_pages) {
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("width"), num(page.width));
        xml.writeAttribute(QStringLiteral("height"), num(page.height));
        xml.writeAttribute(QStringLiteral("landscape"),
                           page.landscape ? QStringLiteral("1") : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("margins"),
                           QStringLiteral("%1 %2 %3 %4")
                               .arg(num(page.leftMargin), num(page.topMargin), num(page.rightMargin),
                                    num(page.bottomMargin)));
        for (const PreparedMemo& memo : page.memos) {
            const MemoStyle& s = memo.style;
            xml.writeStartElement(QStringLiteral("memo"));
            xml.writeAttribute(QStringLiteral("rect"),
                               QStringLiteral("%1 %2 %3 %4")
                                   .arg(num(memo.rect.x()), num(memo.rect.y()), num(memo.rect.width()),
                                        num(memo.rect.height())));
            xml.writeAttribute(QStringLiteral("font"), s.fontName);
            xml.writeAttribute(QStringLiteral("fontStyle"), QStringLiteral("%1 %2 %3 %4 %5")
                                                                .arg(s.fontSizePx)
                                                                .arg(int(s.bold))
                                                                .arg(int(s.italic))
                                                                .arg(int(s.underline))
                                                                .arg(s.textColor.name(QColor::HexArgb)));
            xml.writeAttribute(QStringLiteral("layout"), QStringLiteral("%1 %2 %3 %4 %5 %6")
                                                             .arg(int(s.hAlign))
                                                             .arg(int(s.vAlign))
                                                             .arg(int(s.wordWrap))
                                                             .arg(int(s.html))
                                                             .arg(num(s.gapXPx), num(s.gapYPx)));
            xml.writeAttribute(
                QStringLiteral("frame"),
                QStringLiteral("%1 %2 %3 %4")
                    .arg(s.frame)
                    .arg(num(s.frameWidthPx))
                    .arg(s.frameColor.name(QColor::HexArgb))
                    .arg(s.fillColor.isValid() ? s.fillColor.name(QColor::HexArgb) : QStringLiteral("none")));
            xml.writeCharacters(memo.text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Every format problem throws the same error, naming source. Unknown elements are skipped at both
// levels, while a missing root or malformed XML fails.
PreparedReport PreparedReport::fromXml(const QByteArray& data, const QString& source)
{
    QXmlStreamReader xml(data);
    const auto bad = [&]() {
        return ReportError(QStringLiteral("Файл %1 не является подготовленным отчётом").arg(source));
    };
    // Empty parts are skipped, so extra spaces are accepted, but the count must match exactly and
    // every part must parse as a number.
    const auto numbers = [&](const QString& text, int count) {
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != count)
            throw bad();
        QList<double> values;
        for (const QString& part : parts) {
            bool ok = false;
            values << part.toDouble(&ok);
            if (!ok)
                throw bad();
        }
        return values;
    };
    PreparedReport report;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("preparedReport"))
        throw bad();
    // A missing or non-numeric cursor, width or height reads as 0 without an error.
    report.m_lastPageCursor = xml.attributes().value(QLatin1String("lastPageCursor")).toDouble();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("page")) {
            xml.skipCurrentElement();
            continue;
        }
        PreparedPage page;
        const auto a = xml.attributes();
        page.width = a.value(QLatin1String("width")).toDouble();
        page.height = a.value(QLatin1String("height")).toDouble();
        page.landscape = a.value(QLatin1String("landscape")) == QLatin1String("1");
        const auto margins = numbers(a.value(QLatin1String("margins")).toString(), 4);
        page.leftMargin = margins[0];
        page.topMargin = margins[1];
        page.rightMargin = margins[2];
        page.bottomMargin = margins[3];
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("memo")) {
                xml.skipCurrentElement();
                continue;
            }
            PreparedMemo memo;
            const auto m = xml.attributes();
            const auto rect = numbers(m.value(QLatin1String("rect")).toString(), 4);
            memo.rect = QRectF(rect[0], rect[1], rect[2], rect[3]);
            MemoStyle& s = memo.style;
            s.fontName = m.value(QLatin1String("font")).toString();
            // These lists are split without skipping empty parts, so the values must be separated
            // by exactly one space each.
            const QStringList fontStyle =
                m.value(QLatin1String("fontStyle")).toString().split(QLatin1Char(' '));
            const QStringList layout = m.value(QLatin1String("layout")).toString().split(QLatin1Char(' '));
            const QStringList frame = m.value(QLatin1String("frame")).toString().split(QLatin1Char(' '));
            if (fontStyle.size() != 5 || layout.size() != 6 || frame.size() != 4)
                throw bad();
            s.fontSizePx = fontStyle[0].toInt();
            s.bold = fontStyle[1] == QLatin1String("1");
            s.italic = fontStyle[2] == QLatin1String("1");
            s.underline = fontStyle[3] == QLatin1String("1");
            s.textColor = QColor::fromString(fontStyle[4]);
            // Alignments are clamped into the enum range: a stored 7 gives Justify and -1 gives
            // Left.
            s.hAlign = static_cast<HAlign>(qBound(0, layout[0].toInt(), 3));
            s.vAlign = static_cast<VAlign>(qBound(0, layout[1].toInt(), 2));
            s.wordWrap = layout[2] == QLatin1String("1");
            s.html = layout[3] == QLatin1String("1");
            s.gapXPx = layout[4].toDouble();
            s.gapYPx = layout[5].toDouble();
            // The frame is masked to the four side bits, so 31 reads as FrameAll.
            s.frame = frame[0].toUInt() & FrameAll;
            s.frameWidthPx = frame[1].toDouble();
            s.frameColor = QColor::fromString(frame[2]);
            s.fillColor = frame[3] == QLatin1String("none") ? QColor() : QColor::fromString(frame[3]);
            // Reading the text also consumes the memo's end tag, so the inner loop goes on with
            // the next sibling.
            memo.text = xml.readElementText();
            page.memos.append(memo);
        }
        report.m_pages.append(page);
    }
    // Read errors also end the loops, so this check after them turns truncated or malformed XML
    // into a failure.
    if (xml.hasError())
        throw bad();
    return report;
}

// The data goes to a temporary file that replaces the target only on commit, so a failed save
// leaves an existing file as it was.
void PreparedReport::saveToFile(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toXml()) < 0 || !file.commit())
        throw ReportError(
            QStringLiteral("Не удалось записать отчёт в файл %1: %2").arg(path, file.errorString()));
}

// The report is replaced only after the whole file has parsed, so an unreadable or invalid file
// leaves the current pages untouched.
void PreparedReport::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    *this = fromXml(file.readAll(), path);
}

} // namespace modreport
