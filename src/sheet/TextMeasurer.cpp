// Text measuring on a 96 dpi image so that results do not depend on the screen.
#include "sheet/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <cmath>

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

int TextMeasurer::lineCount(const QString& text, const QFont& font, double boxWidth)
{
    if (text.isEmpty())
        return 1;
    if (!text.contains(u'\n') && !text.contains(u'\r') &&
        QFontMetricsF(font, device96()).horizontalAdvance(text) <= boxWidth)
        return 1; // the usual case: it fits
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
