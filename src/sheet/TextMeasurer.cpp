// Text measuring on a 96 dpi image so that results do not depend on the screen.
#include "sheet/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace sheet {

namespace {
const QPaintDevice* device96()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(3780); // 96 dpi
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &image;
}
} // namespace

QString TextMeasurer::substituteFamily(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == u"arial narrow")
        return QStringLiteral("Liberation Sans Narrow");
    if (n == u"arial" || n == u"arial cur" || n == u"arial cyr" || n == u"helvetica")
        return QStringLiteral("Liberation Sans");
    if (n.startsWith(u"times"))
        return QStringLiteral("Liberation Serif");
    if (n.startsWith(u"courier"))
        return QStringLiteral("Liberation Mono");
    if (n == u"tahoma" || n == u"verdana" || n == u"ms sans serif")
        return QStringLiteral("DejaVu Sans");
    return name.trimmed().isEmpty() ? QStringLiteral("Liberation Sans") : name.trimmed();
}

QFont TextMeasurer::font(const QString& name, double pointSize, bool bold, bool italic)
{
    QFont f(substituteFamily(name));
    f.setPointSizeF(pointSize > 0 ? pointSize : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// Lines of a text laid out by the text engine itself: exact, but it shapes the whole text each time.
int laidOutLineCount(const QString& text, const QFont& font, double boxWidth)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(t, font, const_cast<QPaintDevice*>(device96()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, boxWidth));
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

// Advances of the words already measured in one font. Row names of a catalogue share most of their
// words, so a table of hundreds of rows shapes only a few hundred distinct words. Kerning is off and
// hinting is not used (see font()), so a line's width is the sum of its words' and spaces' advances;
// like the text engine, a line also keeps room for the overhang of its last glyph (italics).
class WordWidths
{
public:
    struct Word
    {
        double advance = 0;
        double overhang = 0; // beyond the advance, at the right
    };

    explicit WordWidths(const QFont& font)
        : m_metrics(font, device96()), m_space(m_metrics.horizontalAdvance(u' '))
    {
    }

    double space() const { return m_space; }
    Word of(QStringView word)
    {
        const QString key = word.toString();
        auto it = m_words.constFind(key);
        if (it != m_words.constEnd())
            return *it;
        if (m_words.size() > 20000) // a bound for long sessions over many catalogues
            m_words.clear();
        const Word w{m_metrics.horizontalAdvance(key),
                     key.isEmpty() ? 0.0 : std::max(0.0, -m_metrics.rightBearing(key.back()))};
        return *m_words.insert(key, w);
    }

    static WordWidths& forFont(const QFont& font)
    {
        // Per thread: documents are also built off the window's thread.
        // The same font is asked for row after row: its key is only built when the font changes.
        thread_local QHash<QString, std::shared_ptr<WordWidths>> perFont;
        thread_local QFont lastFont;
        thread_local std::shared_ptr<WordWidths> last;
        if (!last || !(font == lastFont)) {
            std::shared_ptr<WordWidths>& slot = perFont[font.key()];
            if (!slot)
                slot = std::make_shared<WordWidths>(font);
            last = slot;
            lastFont = font;
        }
        return *last;
    }

private:
    QFontMetricsF m_metrics;
    double m_space;
    QHash<QString, Word> m_words;
};

// The line count from word advances when it is certain, 0 when only the text engine can tell. Greedy
// filling at the spaces gives an upper bound (the engine has at least these break opportunities); it
// is the answer when even with every break dropping a space the text cannot fit in one line fewer.
int lineCountFromWords(const QString& text, const QFont& font, double boxWidth)
{
    constexpr double slack = 1.0; // pixels kept clear of either side of the decision
    if (text.startsWith(u' ') || text.endsWith(u' ') || text.contains(QLatin1String("  ")) ||
        text.contains(u'\t') || text.contains(QChar::Nbsp))
        return 0;
    WordWidths& widths = WordWidths::forFont(font);
    const double space = widths.space();
    int lines = 1;
    double line = -1; // advance of the current line, -1 while it is empty
    double total = -space;
    for (QStringView word : QStringView(text).split(u' ')) {
        const WordWidths::Word w = widths.of(word);
        if (w.advance + w.overhang > boxWidth - slack)
            return 0; // broken inside the word
        total += space + w.advance;
        if (line < 0)
            line = w.advance;
        else if (line + space + w.advance + w.overhang <= boxWidth - slack)
            line += space + w.advance;
        else {
            ++lines;
            line = w.advance;
        }
    }
    if (lines == 1)
        return 1;
    const double leastSumOfFewerLines = total - (lines - 2) * space;
    return leastSumOfFewerLines > (lines - 1) * (boxWidth + slack) ? lines : 0;
}

} // namespace

int TextMeasurer::lineCount(const QString& text, const QFont& font, double boxWidth)
{
    if (text.isEmpty())
        return 1;
    if (text.contains(u'\n') || text.contains(u'\r'))
        return laidOutLineCount(text, font, boxWidth);
    if (const int lines = lineCountFromWords(text, font, boxWidth))
        return lines;
    if (QFontMetricsF(font, device96()).horizontalAdvance(text) <= boxWidth)
        return 1;
    return laidOutLineCount(text, font, boxWidth);
}

double TextMeasurer::lineHeightPixels(const QFont& font)
{
    return QFontMetricsF(font, device96()).lineSpacing();
}

double TextMeasurer::textWidthPixels(const QString& text, const QFont& font)
{
    return QFontMetricsF(font, device96()).horizontalAdvance(text);
}

double TextMeasurer::charWidthPixels(const QFont& font)
{
    return QFontMetricsF(font, device96()).horizontalAdvance(u'0');
}

} // namespace sheet
