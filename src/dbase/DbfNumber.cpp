/*
 * Converts between numbers and the fixed-width, right-aligned text of dBase numeric fields.
 * Formatting first tries to round the value scaled by 10^decimals as an integer and write its
 * digits backwards (placeScaled). When a tie is too close to call, it rounds the decimal digits of
 * the value's shortest exact text instead (place). Parsing trims padding, turns a decimal comma
 * into a point and checks each character. It then divides a short mantissa by a power of ten, or
 * falls back to std::from_chars. Both format overloads accept 0 to 18 decimals, which keeps every
 * power-of-ten lookup inside its table.
 */
#include "dbase/DbfNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace dbase::number {
namespace {

// Every entry up to 1e22 is exactly representable as a double, so dividing by one is a single
// correctly rounded operation; format indexes it up to 18 and parse up to 15.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 10^0 to 10^18, all of which fit in a quint64.
constexpr quint64 IntPowersOfTen[] = {1ULL,
                                      10ULL,
                                      100ULL,
                                      1000ULL,
                                      10000ULL,
                                      100000ULL,
                                      1000000ULL,
                                      10000000ULL,
                                      100000000ULL,
                                      1000000000ULL,
                                      10000000000ULL,
                                      100000000000ULL,
                                      1000000000000ULL,
                                      10000000000000ULL,
                                      100000000000000ULL,
                                      1000000000000000ULL,
                                      10000000000000000ULL,
                                      100000000000000000ULL,
                                      1000000000000000000ULL};

// Writes magnitude / 10^decimals with its sign, right-aligned in width bytes.
bool placeScaled(bool negative, quint64 magnitude, int width, int decimals, char* out)
{
    // A quint64 has at most 20 digits, and at most 18 decimals are asked for, so digits, point and
    // sign stay well inside 48 bytes.
    char text[48];
    char* end = text + sizeof text;
    char* p = end;
    // Digits are written from the right. Magnitude 5 with 2 decimals writes "05", then the point,
    // then the integer digit "0", giving "0.05".
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    // A do-while, so an integer part of zero still writes one '0'.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--p = '-';
    const qsizetype length = end - p;
    // Too long for the field: returns false before anything is written, so out keeps its old
    // bytes.
    if (length > width)
        return false;
    std::memset(out, ' ', size_t(width - length));
    std::memcpy(out + width - length, p, size_t(length));
    return true;
}

// digits holds the decimal digits of the magnitude; point how many of them precede the point.
bool place(bool negative, std::string& digits, qsizetype point, int width, int decimals, char* out)
{
    // Round to the wanted count of decimals, half away from zero.
    const qsizetype keep = point + decimals;
    // Trace: digits "2675", point 1, decimals 2 gives keep 3. The dropped digit '5' rounds up, so
    // "267" becomes "268", which reads as 2.68.
    if (keep < qsizetype(digits.size())) {
        const bool up = keep >= 0 && digits[size_t(keep)] >= '5';
        digits.resize(size_t(std::max<qsizetype>(keep, 0)));
        if (up) {
            qsizetype i = qsizetype(digits.size()) - 1;
            // The carry turns trailing 9s into 0s. For 9.99 at 1 decimal, "99" becomes "00", and
            // with no digit left to increment a '1' is inserted, so the point moves right and the
            // result is "10.0".
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Integer part and fraction as text.
    std::string text;
    if (point > 0) {
        text.append(digits, 0, size_t(std::min<qsizetype>(point, qsizetype(digits.size()))));
        text.append(size_t(std::max<qsizetype>(0, point - qsizetype(digits.size()))), '0');
        // Drop leading zeros of the integer part, keep one.
        const size_t nz = text.find_first_not_of('0');
        // When the integer part is all zeros, all but the last one are erased, which leaves "0".
        text.erase(0, nz == std::string::npos ? text.size() - 1 : nz);
    } else {
        text = "0";
    }
    if (decimals > 0) {
        std::string fraction;
        if (point < 0)
            fraction.append(size_t(std::min<qsizetype>(-point, decimals)), '0');
        const qsizetype from = std::max<qsizetype>(point, 0);
        if (from < qsizetype(digits.size()))
            fraction.append(digits, size_t(from));
        // Pads the fraction with zeros, or cuts it, to exactly decimals digits.
        fraction.resize(size_t(decimals), '0');
        text += '.';
        text += fraction;
    }
    // No minus sign when every digit is zero, so -0.001 at 2 decimals prints "0.00" rather than
    // "-0.00".
    if (negative && text.find_first_not_of("0.") != std::string::npos)
        text.insert(text.begin(), '-');
    if (qsizetype(text.size()) > width)
        return false;
    std::memset(out, ' ', size_t(width) - text.size());
    std::memcpy(out + width - qsizetype(text.size()), text.data(), text.size());
    return true;
}

} // namespace

bool format(double value, int width, int decimals, char* out)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 18)
        return false;
    // Fast path: the scaled value is far enough from a tie that binary error cannot change the
    // rounding, so rounding it directly agrees with rounding the shortest decimal form.
    const double scaled = std::fabs(value) * PowersOfTen[decimals];
    // Below 4e15 (under 2^53) the integer part of scaled is exact, and so is its conversion to
    // quint64.
    if (scaled < 4e15) {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        // 2.675 at 2 decimals scales to 267.49999999999997. That is within the tolerance (about
        // 1e-9) of a tie, so it takes the slow path, whose text "2.675" rounds to 2.68. 3.14159
        // scales to 314.159, far from a tie, and gives 314, that is "3.14".
        if (std::fabs(fraction - 0.5) > scaled * 1e-15 + 1e-9) {
            // magnitude != 0 in the next call keeps a value that rounds to zero from getting a
            // minus sign.
            const quint64 magnitude = quint64(whole) + (fraction > 0.5 ? 1 : 0);
            return placeScaled(value < 0 && magnitude != 0, magnitude, width, decimals, out);
        }
    }
    char buffer[400];
    // Shortest fixed-notation text that reads back as the same double.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (result.ec != std::errc())
        return false;
    std::string digits;
    // point stays -1 until a '.' is seen; text without a point has all its digits in front of it.
    qsizetype point = -1;
    for (const char* p = buffer; p != result.ptr; ++p) {
        if (*p == '.')
            point = qsizetype(digits.size());
        else
            digits += *p;
    }
    if (point < 0)
        point = qsizetype(digits.size());
    // When the text does not fit the field, place also returns false without writing.
    return place(std::signbit(value), digits, point, width, decimals, out);
}

bool format(qint64 value, int width, int decimals, char* out)
{
    if (decimals < 0 || decimals > 18)
        return false;
    const bool negative = value < 0;
    // Magnitude as unsigned so that the smallest qint64 is handled too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    // The bound keeps magnitude * 10^decimals below 10^18. For example, 123 at 2 decimals becomes
    // 12300 and prints "123.00". Larger values go through place, where the fraction is
    // zero-filled.
    if (magnitude < IntPowersOfTen[18 - decimals])
        return placeScaled(negative, magnitude * IntPowersOfTen[decimals], width, decimals, out);
    std::string digits = std::to_string(magnitude);
    const qsizetype point = qsizetype(digits.size());
    return place(negative, digits, point, width, decimals, out);
}

ParseResult parse(const char* bytes, qsizetype size, double& value)
{
    qsizetype begin = 0;
    qsizetype end = size;
    // Trims spaces and NUL bytes at both ends; a field made only of them is Blank.
    while (begin < end && (bytes[begin] == ' ' || bytes[begin] == '\0'))
        ++begin;
    while (end > begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0'))
        --end;
    if (begin == end)
        return ParseResult::Blank;
    char text[64];
    qsizetype n = 0;
    // A leading '+' is skipped here because std::from_chars does not accept one.
    if (bytes[begin] == '+')
        ++begin;
    // Rejects a lone "+" and text too long for the 64-byte buffer.
    if (end - begin >= qsizetype(sizeof text) || begin == end)
        return ParseResult::Invalid;
    for (qsizetype i = begin; i < end; ++i) {
        const char c = bytes[i];
        // A decimal comma is stored as a point, so "12,50" is parsed as "12.50".
        if (c == ',') {
            text[n++] = '.';
        } else if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E') {
            text[n++] = c;
        } else {
            return ParseResult::Invalid;
        }
    }
    // Fast path: up to 15 digits with an optional point divide exactly, as from_chars would.
    {
        quint64 mantissa = 0;
        int digits = 0;
        int after = -1;
        bool plain = true;
        const bool negative = text[0] == '-';
        for (qsizetype i = negative ? 1 : 0; i < n && plain; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                mantissa = mantissa * 10 + quint64(text[i] - '0');
                ++digits;
                if (after >= 0)
                    ++after;
            } else if (text[i] == '.' && after < 0) {
                after = 0;
            } else {
                plain = false;
            }
        }
        // With at most 15 digits, the mantissa is below 2^53 and exact, so one division gives the
        // correctly rounded result; "-" or "." alone have no digits and fall through.
        if (plain && digits > 0 && digits <= 15) {
            const double magnitude = double(mantissa) / PowersOfTen[after < 0 ? 0 : after];
            value = negative ? -magnitude : magnitude;
            return ParseResult::Value;
        }
    }
    const auto result = std::from_chars(text, text + n, value);
    // Requiring that the whole text was consumed rejects input such as "1-2", from which
    // from_chars would read only the 1.
    if (result.ec != std::errc() || result.ptr != text + n)
        return ParseResult::Invalid;
    return ParseResult::Value;
}

} // namespace dbase::number
