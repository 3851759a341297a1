// The look of a memo cell, shared by template memos and the memos of prepared pages: font (size
// in pixels at 96 pixels per inch), alignment, word wrap, HTML rendering, frame and fill.
#pragma once

#include <QColor>
#include <QString>

namespace modreport {

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

// Frame sides, combinable.
enum FrameSide : unsigned {
    FrameNone = 0,
    FrameLeft = 1,
    FrameRight = 2,
    FrameTop = 4,
    FrameBottom = 8,
    FrameAll = 15
};

struct MemoStyle
{
    QString fontName = QStringLiteral("Arial");
    int fontSizePx = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textColor = Qt::black;

    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool html = false;

    unsigned frame = FrameNone;
    double frameWidthPx = 1.0;
    QColor frameColor = Qt::black;
    QColor fillColor; // invalid: transparent

    double gapXPx = 2.0;
    double gapYPx = 1.0;

    bool operator==(const MemoStyle&) const = default;
};

} // namespace modreport
