// Page layout of one sheet: what is printed and how. Margins are in inches.
// Header and footer texts may hold &P (page number), &N (page count), &D (date), &T (time) and the
// section codes &L, &C, &R (text before any section code is centred).
#pragma once

#include "sheet/SheetTypes.h"

#include <QString>

namespace sheet {

struct PrintSettings
{
    bool gridLines = false;
    bool rowColHeadings = false;
    QString header;
    QString footer;
    double leftMargin = 0.75;
    double rightMargin = 0.75;
    double topMargin = 1.0;
    double bottomMargin = 1.0;
    double headerMargin = 0.5;
    double footerMargin = 0.5;
    CellRange printArea;                     // null: every used cell
    int titleFirstRow = 0, titleLastRow = 0; // rows repeated on top of every page (0: none)
    int titleFirstCol = 0, titleLastCol = 0; // columns repeated on the left of every page
    bool landscape = false;
    int scale = 100;         // percent, used when fitToPages is off
    bool fitToPages = false; // shrink so that the print fits fitWide x fitTall pages
    int fitWide = 1;         // 0: no limit across
    int fitTall = 1;         // 0: no limit down
    bool colorPrinting = true;
    int paper = 9; // 9: A4 (the only size the page layout computes with)
    bool operator==(const PrintSettings&) const = default;
};

} // namespace sheet
