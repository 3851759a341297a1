// Paints a block of a sheet's cells with QPainter: fills, grid lines, texts in their fonts,
// alignment, wrapping and number formats, merged blocks and borders. Used by the view and by
// printing. Coordinates are sheet pixels (96 dpi; see SheetTypes.h); a painter on a device of
// another resolution is expected to carry the scaling in its transform.
#pragma once

#include "sheet/SheetTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>

class QPainter;

namespace sheet {

class Sheet;

class SheetRenderer
{
public:
    struct Options
    {
        bool gridLines = true;
        QColor gridColor = QColor(0xD0, 0xD0, 0xD0);
    };

    // Paints rows/cols of area with the top-left corner of cell (area.firstRow, area.firstCol) at
    // origin. Merged blocks that start outside the area but reach into it are painted too (the
    // painter's clip decides what shows).
    void paint(QPainter& painter, const Sheet& sheet, const CellRange& area, QPointF origin,
               const Options& options);
    // The font of a format index on the given sheet, adjusted so that it has the size it would have
    // at 96 dpi on the painter's device.
    QFont fontFor(const Sheet& sheet, std::uint32_t formatIndex, double deviceDpi);
    // Horizontal offset from the left of column `from` to the left of column `to` (negative when to
    // lies before from); rows likewise.
    static double offsetX(const Sheet& sheet, int from, int to);
    // What a number cell shows in a width of the given pixels: its text when it fits, otherwise "#"
    // signs filling the width, as spreadsheets do, so that a clipped number is never read as
    // another one (a clipped 150200 would show as "50200").
    static QString shownNumber(const QString& text, const QFontMetricsF& metrics, double width);
    static double offsetY(const Sheet& sheet, int from, int to);

private:
    QHash<quint64, QFont> m_fonts;
    QString m_fontName;
    double m_fontSize = 0;
    const Sheet* m_fontSheet = nullptr;
};

} // namespace sheet
