// Paints prepared pages on any paint device (screen, printer, PDF).
#pragma once

#include "modreport/PreparedReport.h"

class QPainter;

namespace modreport {

class PageRenderer
{
public:
    // Paints the page with its top left corner at the painter's origin; dotsPerMm is the device's
    // resolution in dots per millimetre.
    static void paint(QPainter& painter, const PreparedPage& page, double dotsPerMm);
};

} // namespace modreport
