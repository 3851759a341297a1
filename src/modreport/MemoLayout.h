// Lays out the text of one memo cell for a given width, to measure the height it needs and to
// draw it with its frame and fill. Lengths are in pixels at 96 pixels per inch; the painter's
// transform maps them to the device.
#pragma once

#include "modreport/MemoStyle.h"

#include <QFont>
#include <QRectF>
#include <QTextDocument>

class QPainter;

namespace modreport {

class MemoLayout
{
public:
    MemoLayout(const MemoStyle& style, const QString& text, double widthPx);
    MemoLayout(const MemoLayout&) = delete;
    MemoLayout& operator=(const MemoLayout&) = delete;

    // Height the text needs, gaps included.
    double neededHeightPx() const;
    void draw(QPainter& painter, const QRectF& rectPx) const;
    // The text as the reader sees it (HTML tags removed).
    QString plainText() const { return m_document.toPlainText(); }

    static QFont font(const MemoStyle& style);
    static double mmToPx(double mm) { return mm * 96.0 / 25.4; }
    static double pxToMm(double px) { return px * 25.4 / 96.0; }

private:
    MemoStyle m_style;
    QTextDocument m_document;
};

} // namespace modreport
