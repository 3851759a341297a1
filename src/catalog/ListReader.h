// Splitting the list strings the selection procedures return: colon lists (":A:B:C:") and the
// annual table list ("A;B;C;").
#pragma once

#include <QStringList>

namespace catalog {

class ListReader
{
public:
    // Drops the first character, then takes every text up to the next ":" (the rest after the
    // last ":" is dropped). ":A:B:" gives A and B; "" and ":" give nothing.
    static QStringList colonList(const QString& text);
    // Every item ends with ";". "A;B;" gives A and B; a tail without ";" is dropped.
    static QStringList semicolonList(const QString& text);
};

} // namespace catalog
