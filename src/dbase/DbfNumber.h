// Numbers in dBase numeric fields: right-aligned ASCII text with a fixed count of decimals.
#pragma once

#include <QtGlobal>

#include <optional>

namespace dbase::number {

// Writes value into the width bytes at out, right-aligned with exactly decimals digits after the
// point, rounded half away from zero on the value's shortest decimal form (so 2.675 gives 2.68).
// Returns false, leaving out untouched, when the text does not fit or value is not finite.
bool format(double value, int width, int decimals, char* out);
bool format(qint64 value, int width, int decimals, char* out);

enum class ParseResult { Value, Blank, Invalid };

// Reads a numeric field: blanks are Blank; "." or "," as the decimal point; anything else that is
// not a number (for example the "*****" of an overflowed field) is Invalid.
ParseResult parse(const char* bytes, qsizetype size, double& value);

} // namespace dbase::number
