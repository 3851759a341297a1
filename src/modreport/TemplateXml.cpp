// Reading and writing report templates in the engine's XML format.
#include "modreport/TemplateXml.h"

#include "modreport/ReportError.h"

#include <QFile>
#include <QPageSize>
#include <QSaveFile>
#include <QSizeF>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace modreport {

namespace {

// Reads a template in one forward pass with QXmlStreamReader. Each element method reads its own
// attributes, then its child elements up to its end tag, and skips unknown children. Any bad value
// ends the parse with a ReportError.
class Reader
{
public:
    // The source only names the template in error messages.
    Reader(const QByteArray& xml, const QString& source) : m_xml(xml), m_source(source) {}

    ReportTemplate run()
    {
        ReportTemplate report;
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("корневой элемент должен быть <report>"));
        // readNextStartElement returns false at the end tag of the current element, which ends
        // each level's loop. A later script element overwrites an earlier one.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("script")) {
                report.scriptLanguage = m_xml.attributes().value(QLatin1String("language")).toString();
                report.script = m_xml.readElementText();
            } else if (m_xml.name() == QLatin1String("page")) {
                report.pages.append(page());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A malformed document also ends the loops early, so the stream's own error is checked
        // only afterwards.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return report;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // The line number is the reader's current position, where the offending element or
        // attribute was met.
        throw ReportError(QStringLiteral("Ошибка в шаблоне отчёта %1 (строка %2): %3")
                              .arg(m_source)
                              .arg(m_xml.lineNumber())
                              .arg(what));
    }

    QString attr(const char* name, const QString& fallback = {}) const
    {
        const auto attributes = m_xml.attributes();
        const QLatin1String key(name);
        // Only an absent attribute gives the fallback; one that is present but empty returns the
        // empty string.
        return attributes.hasAttribute(key) ? attributes.value(key).toString() : fallback;
    }

    double number(const char* name, double fallback) const
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("атрибут %1 не число: %2").arg(QLatin1String(name), text));
        return value;
    }

    bool flag(const char* name, bool fallback) const
    {
        // Case and surrounding spaces are ignored, so " Yes " is true. Anything outside the six
        // accepted words throws.
        const QString text = attr(name).trimmed().toLower();
        if (text.isEmpty())
            return fallback;
        if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
            return false;
        fail(QStringLiteral("атрибут %1 должен быть true или false: %2").arg(QLatin1String(name), text));
    }

    QColor color(const char* name, const QColor& fallback) const
    {
        const QString text = attr(name);
        if (text.isEmpty())
            return fallback;
        // Accepts what QColor::fromString does, such as "#ff0000" or a named colour. An invalid
        // result throws instead of falling back.
        QColor value = QColor::fromString(text);
        if (!value.isValid())
            fail(QStringLiteral("атрибут %1 не цвет: %2").arg(QLatin1String(name), text));
        return value;
    }

    TemplatePage page()
    {
        TemplatePage p;
        p.name = attr("name");
        // Any other orientation, a missing one included, means portrait.
        p.landscape = attr("orientation").compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
        const QString paper = attr("paper", QStringLiteral("A4"));
        QPageSize::PageSizeId id = QPageSize::A4;
        // Paper names are case-insensitive, A4 is also the default when absent, and an unknown
        // name throws.
        if (paper.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
            id = QPageSize::A3;
        else if (paper.compare(QLatin1String("A5"), Qt::CaseInsensitive) == 0)
            id = QPageSize::A5;
        else if (paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
            id = QPageSize::Letter;
        else if (paper.compare(QLatin1String("A4"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("неизвестный формат бумаги: %1").arg(paper));
        const QSizeF size = QPageSize(id).size(QPageSize::Millimeter);
        // The default width and height follow the orientation: A4, 210 by 297 mm, gives width 297
        // and height 210 in landscape. Explicit width and height attributes override both, and the
        // paper name itself is not kept.
        const double shortSide = qMin(size.width(), size.height());
        const double longSide = qMax(size.width(), size.height());
        p.width = number("width", p.landscape ? longSide : shortSide);
        p.height = number("height", p.landscape ? shortSide : longSide);
        p.leftMargin = number("leftMargin", 10);
        p.rightMargin = number("rightMargin", 10);
        p.topMargin = number("topMargin", 10);
        p.bottomMargin = number("bottomMargin", 10);
        p.printOnPreviousPage = flag("printOnPreviousPage", false);
        // Bands are kept in document order, which the builder's grouping of headers, data and
        // footers depends on.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("band"))
                p.bands.append(band());
            else
                m_xml.skipCurrentElement();
        }
        return p;
    }

    TemplateBand band()
    {
        TemplateBand b;
        // The type is required, since a missing one reads as empty and fails below. Matching
        // ignores case, so "MasterData" and "masterdata" both work.
        const QString type = attr("type");
        static const QList<std::pair<QString, BandType>> types = {
            {QStringLiteral("title"), BandType::Title},
            {QStringLiteral("pageHeader"), BandType::PageHeader},
            {QStringLiteral("header"), BandType::Header},
            {QStringLiteral("masterData"), BandType::MasterData},
            {QStringLiteral("detailData"), BandType::DetailData},
            {QStringLiteral("footer"), BandType::Footer}};
        bool known = false;
        for (const auto& [text, value] : types) {
            if (type.compare(text, Qt::CaseInsensitive) == 0) {
                b.type = value;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("неизвестный тип бэнда: %1").arg(type));
        b.name = attr("name");
        b.height = number("height", 0);
        b.stretch = flag("stretch", false);
        b.dataSet = attr("dataset");
        b.printIfDetailEmpty = flag("printIfDetailEmpty", false);
        b.reprintOnNewPage = flag("reprintOnNewPage", false);
        b.masterField = attr("masterField");
        b.detailField = attr("detailField");
        // Data bands must name their dataset, so prepare never looks up an empty name for them.
        if ((b.type == BandType::MasterData || b.type == BandType::DetailData) && b.dataSet.isEmpty())
            fail(QStringLiteral("у бэнда данных %1 не указан набор данных").arg(b.name));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("memo"))
                b.memos.append(memo());
            else
                m_xml.skipCurrentElement();
        }
        return b;
    }

    unsigned frame() const
    {
        // Sides are a comma-separated list combined bitwise, so "left, top" gives
        // FrameLeft|FrameTop. Empty parts are skipped, "none" adds nothing, and a missing
        // attribute gives FrameNone.
        unsigned sides = FrameNone;
        for (const QString& part : attr("frame").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString side = part.trimmed().toLower();
            if (side == QLatin1String("all"))
                sides |= FrameAll;
            else if (side == QLatin1String("left"))
                sides |= FrameLeft;
            else if (side == QLatin1String("right"))
                sides |= FrameRight;
            else if (side == QLatin1String("top"))
                sides |= FrameTop;
            else if (side == QLatin1String("bottom"))
                sides |= FrameBottom;
            else if (side != QLatin1String("none"))
                fail(QStringLiteral("неизвестная сторона рамки: %1").arg(side));
        }
        return sides;
    }

    TemplateMemo memo()
    {
        TemplateMemo m;
        m.name = attr("name");
        m.left = number("left", 0);
        m.top = number("top", 0);
        m.width = number("width", 0);
        m.height = number("height", 0);
        MemoStyle& s = m.style;
        s.frame = frame();
        // These fallbacks (frame width 1, black frame, gaps 2 and 1) match the values the writer
        // leaves out, so a written memo reads back unchanged.
        s.frameWidthPx = number("frameWidth", 1);
        s.frameColor = color("frameColor", Qt::black);
        // The fallback is an invalid colour, meaning no fill; the writer emits fill only when the
        // colour is valid.
        s.fillColor = color("fill", QColor());
        // Unlike flags, an unknown alignment word silently falls back to left. vAlign and stretch
        // below do the same with top and none.
        const QString h = attr("hAlign", QStringLiteral("left")).toLower();
        s.hAlign = h == QLatin1String("center")    ? HAlign::Center
                   : h == QLatin1String("right")   ? HAlign::Right
                   : h == QLatin1String("justify") ? HAlign::Justify
                                                   : HAlign::Left;
        const QString v = attr("vAlign", QStringLiteral("top")).toLower();
        s.vAlign = v == QLatin1String("center")   ? VAlign::Center
                   : v == QLatin1String("bottom") ? VAlign::Bottom
                                                  : VAlign::Top;
        s.wordWrap = flag("wordWrap", true);
        s.html = flag("html", false);
        s.gapXPx = number("gapX", 2);
        s.gapYPx = number("gapY", 1);
        const QString stretch = attr("stretch", QStringLiteral("none")).toLower();
        // Only "actual" and "max", in any case, select stretching.
        m.stretch = stretch == QLatin1String("actual") ? StretchMode::ActualHeight
                    : stretch == QLatin1String("max")  ? StretchMode::MaxHeight
                                                       : StretchMode::None;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("font")) {
                // Name and size fall back to the style's current values. Bold, italic, underline
                // and colour reset on every font element, so with several font elements the last
                // one decides them.
                s.fontName = attr("name", s.fontName);
                // The size is parsed as a double and truncated, so 10.7 becomes 10.
                s.fontSizePx = static_cast<int>(number("size", s.fontSizePx));
                s.bold = flag("bold", false);
                s.italic = flag("italic", false);
                s.underline = flag("underline", false);
                s.textColor = color("color", Qt::black);
                // Consumes the font element's end tag, so the loop continues with its next
                // sibling.
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("format")) {
                // The kind defaults to numeric with a "%g" format string. The decimal separator
                // stays empty when absent.
                const QString kind = attr("kind", QStringLiteral("numeric"));
                if (kind.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0)
                    m.format = DisplayFormat::numeric(attr("string", QStringLiteral("%g")),
                                                      attr("decimalSeparator"));
                else if (kind.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
                    m.format = DisplayFormat::text(attr("decimalSeparator"));
                else
                    fail(QStringLiteral("неизвестный вид формата: %1").arg(kind));
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("text")) {
                // readElementText consumes through the end tag, so no skip is needed here.
                m.text = m_xml.readElementText();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return m;
    }

    QXmlStreamReader m_xml;
    QString m_source;
};

QString num(double value)
{
    // Ten significant digits keep millimetre values short and exact for ordinary sizes: 12.5 gives
    // "12.5" and 297 gives "297".
    return QString::number(value, 'g', 10);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString bandTypeText(BandType type)
{
    switch (type) {
    case BandType::Title: return QStringLiteral("title");
    case BandType::PageHeader: return QStringLiteral("pageHeader");
    case BandType::Header: return QStringLiteral("header");
    case BandType::MasterData: return QStringLiteral("masterData");
    case BandType::DetailData: return QStringLiteral("detailData");
    case BandType::Footer: return QStringLiteral("footer");
    }
    return {};
}

QString frameText(unsigned frame)
{
    // "all" is written as one word. Other sets list their sides in a fixed order, so left and top
    // give "left,top", and no side gives "none"; frame() reads each form back to the same bits.
    if (frame == FrameAll)
        return QStringLiteral("all");
    QStringList sides;
    if (frame & FrameLeft)
        sides << QStringLiteral("left");
    if (frame & FrameRight)
        sides << QStringLiteral("right");
    if (frame & FrameTop)
        sides << QStringLiteral("top");
    if (frame & FrameBottom)
        sides << QStringLiteral("bottom");
    return sides.isEmpty() ? QStringLiteral("none") : sides.join(QLatin1Char(','));
}

} // namespace

ReportTemplate TemplateXml::parse(const QByteArray& xml, const QString& source)
{
    // The source is passed only so that error messages can name it.
    return Reader(xml, source).run();
}

ReportTemplate TemplateXml::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Не удалось открыть шаблон отчёта %1: %2").arg(path, file.errorString()));
    // The path serves as the source, so parse errors name the file.
    return parse(file.readAll(), path);
}

QByteArray TemplateXml::write(const ReportTemplate& report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    // The version attribute is written, but the reader does not check it.
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    // The script element is always written, even when empty, so reading keeps the stored language
    // rather than the default.
    xml.writeStartElement(QStringLiteral("script"));
    xml.writeAttribute(QStringLiteral("language"), report.scriptLanguage);
    xml.writeCharacters(report.script);
    xml.writeEndElement();
    for (const TemplatePage& p : report.pages) {
        xml.writeStartElement(QStringLiteral("page"));
        // No paper attribute is written; explicit width and height carry the size, so reading does
        // not depend on the paper defaults.
        xml.writeAttribute(QStringLiteral("name"), p.name);
        xml.writeAttribute(QStringLiteral("orientation"),
                           p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        xml.writeAttribute(QStringLiteral("width"), num(p.width));
        xml.writeAttribute(QStringLiteral("height"), num(p.height));
        xml.writeAttribute(QStringLiteral("leftMargin"), num(p.leftMargin));
        xml.writeAttribute(QStringLiteral("rightMargin"), num(p.rightMargin));
        xml.writeAttribute(QStringLiteral("topMargin"), num(p.topMargin));
        xml.writeAttribute(QStringLiteral("bottomMargin"), num(p.bottomMargin));
        xml.writeAttribute(QStringLiteral("printOnPreviousPage"), boolText(p.printOnPreviousPage));
        for (const TemplateBand& b : p.bands) {
            xml.writeStartElement(QStringLiteral("band"));
            xml.writeAttribute(QStringLiteral("type"), bandTypeText(b.type));
            xml.writeAttribute(QStringLiteral("name"), b.name);
            xml.writeAttribute(QStringLiteral("height"), num(b.height));
            xml.writeAttribute(QStringLiteral("stretch"), boolText(b.stretch));
            // The dataset and the type-specific attributes are written only for bands that use
            // them.
            if (!b.dataSet.isEmpty())
                xml.writeAttribute(QStringLiteral("dataset"), b.dataSet);
            if (b.type == BandType::MasterData)
                xml.writeAttribute(QStringLiteral("printIfDetailEmpty"), boolText(b.printIfDetailEmpty));
            if (b.type == BandType::Header)
                xml.writeAttribute(QStringLiteral("reprintOnNewPage"), boolText(b.reprintOnNewPage));
            if (b.type == BandType::DetailData) {
                xml.writeAttribute(QStringLiteral("masterField"), b.masterField);
                xml.writeAttribute(QStringLiteral("detailField"), b.detailField);
            }
            for (const TemplateMemo& m : b.memos) {
                const MemoStyle& s = m.style;
                xml.writeStartElement(QStringLiteral("memo"));
                xml.writeAttribute(QStringLiteral("name"), m.name);
                xml.writeAttribute(QStringLiteral("left"), num(m.left));
                xml.writeAttribute(QStringLiteral("top"), num(m.top));
                xml.writeAttribute(QStringLiteral("width"), num(m.width));
                xml.writeAttribute(QStringLiteral("height"), num(m.height));
                xml.writeAttribute(QStringLiteral("frame"), frameText(s.frame));
                // Attributes equal to the reader's fallback are left out, and reading fills them
                // back in.
                if (s.frameWidthPx != 1)
                    xml.writeAttribute(QStringLiteral("frameWidth"), num(s.frameWidthPx));
                // name() gives the "#rrggbb" form, which QColor::fromString reads back.
                if (s.frameColor != QColor(Qt::black))
                    xml.writeAttribute(QStringLiteral("frameColor"), s.frameColor.name());
                if (s.fillColor.isValid())
                    xml.writeAttribute(QStringLiteral("fill"), s.fillColor.name());
                // The arrays are indexed by enum value, so their order must follow the order in
                // which HAlign, VAlign and StretchMode are declared.
                static const char* hNames[] = {"left", "center", "right", "justify"};
                static const char* vNames[] = {"top", "center", "bottom"};
                xml.writeAttribute(QStringLiteral("hAlign"),
                                   QLatin1String(hNames[static_cast<int>(s.hAlign)]));
                xml.writeAttribute(QStringLiteral("vAlign"),
                                   QLatin1String(vNames[static_cast<int>(s.vAlign)]));
                xml.writeAttribute(QStringLiteral("wordWrap"), boolText(s.wordWrap));
                xml.writeAttribute(QStringLiteral("html"), boolText(s.html));
                if (s.gapXPx != 2)
                    xml.writeAttribute(QStringLiteral("gapX"), num(s.gapXPx));
                if (s.gapYPx != 1)
                    xml.writeAttribute(QStringLiteral("gapY"), num(s.gapYPx));
                static const char* stretchNames[] = {"none", "actual", "max"};
                xml.writeAttribute(QStringLiteral("stretch"),
                                   QLatin1String(stretchNames[static_cast<int>(m.stretch)]));
                // Attributes written after writeEmptyElement belong to that empty element. Bold,
                // italic and underline appear only when true, because the reader resets them to
                // false.
                xml.writeEmptyElement(QStringLiteral("font"));
                xml.writeAttribute(QStringLiteral("name"), s.fontName);
                xml.writeAttribute(QStringLiteral("size"), QString::number(s.fontSizePx));
                if (s.bold)
                    xml.writeAttribute(QStringLiteral("bold"), boolText(true));
                if (s.italic)
                    xml.writeAttribute(QStringLiteral("italic"), boolText(true));
                if (s.underline)
                    xml.writeAttribute(QStringLiteral("underline"), boolText(true));
                if (s.textColor != QColor(Qt::black))
                    xml.writeAttribute(QStringLiteral("color"), s.textColor.name());
                // Numeric formats are always written. A text format is written only when it
                // carries a separator; otherwise the memo reads back with its default format.
                if (m.format.kind() == DisplayFormat::Kind::Numeric) {
                    xml.writeEmptyElement(QStringLiteral("format"));
                    xml.writeAttribute(QStringLiteral("kind"), QStringLiteral("numeric"));
                    xml.writeAttribute(QStringLiteral("string"), m.format.formatString());
                    if (!m.format.decimalSeparator().isEmpty())
                        xml.writeAttribute(QStringLiteral("decimalSeparator"), m.format.decimalSeparator());
                } else if (!m.format.decimalSeparator().isEmpty()) {
                    xml.writeEmptyElement(QStringLiteral("format"));
                    xml.writeAttribute(QStringLiteral("kind"), QStringLiteral("text"));
                    xml.writeAttribute(QStringLiteral("decimalSeparator"), m.format.decimalSeparator());
                }
                // The text element is always written, even empty, and the writer escapes
                // brackets-free markup characters in it.
                xml.writeTextElement(QStringLiteral("text"), m.text);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

void TemplateXml::writeFile(const ReportTemplate& report, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing template untouched.
    QSaveFile file(path);
    // The checks short-circuit in order, and the message uses the file's error string from
    // whichever step failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(write(report)) < 0 || !file.commit())
        throw ReportError(
            QStringLiteral("Не удалось записать шаблон отчёта %1: %2").arg(path, file.errorString()));
}

} // namespace modreport
