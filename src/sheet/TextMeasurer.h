// Text measuring for row heights: the fonts a sheet names mapped to installed fonts, and the number
// of lines a text needs when wrapped in a box of a given width.
//
// Font mapping (the names used by report layouts -> metric-compatible free fonts of Debian's
// fonts-liberation, so that line breaks match the widths the layouts were designed with):
//   "Arial", "Arial Cur", "Arial Cyr", "Helvetica"            -> "Liberation Sans"
//   "Arial Narrow"                                            -> "Liberation Sans Narrow"
//   "Times New Roman", "Times New Roman Cyr", "Times"         -> "Liberation Serif"
//   "Courier New", "Courier New Cur", "Courier New Cyr", "Courier" -> "Liberation Mono"
//   "Tahoma", "Verdana", "MS Sans Serif"                      -> "DejaVu Sans" (no metric twin is
//       packaged; DejaVu Sans is slightly wider, so measured texts err on the side of more lines)
// Any other name is used as given. Measuring is done at 96 dpi whatever the screen, so results are
// the same on every machine and in tests.
#pragma once

#include <QFont>
#include <QString>

namespace sheet {

class TextMeasurer
{
public:
    static QString substituteFamily(const QString& name);
    // A font of the mapped family; size in points.
    static QFont font(const QString& name, double pointSize, bool bold = false, bool italic = false);
    // Lines the text takes when word-wrapped in a box boxWidth pixels wide (line breaks in the text
    // count too); 1 for an empty text. Words wider than the box are broken.
    static int lineCount(const QString& text, const QFont& font, double boxWidth);
    static double lineHeightPixels(const QFont& font);
    static double textWidthPixels(const QString& text, const QFont& font);
    static double charWidthPixels(const QFont& font); // advance of "0"
};

} // namespace sheet
