// The value of a cell as computed: empty, a number, a text or an error value ("#DIV/0!" and so on).
#pragma once

#include <QString>

namespace sheet {

inline const QString kErrorName = QStringLiteral("#NAME?");   // a formula that cannot be read
inline const QString kErrorValue = QStringLiteral("#VALUE!"); // text where a number is needed
inline const QString kErrorDiv0 = QStringLiteral("#DIV/0!");  // division by zero
inline const QString kErrorRef = QStringLiteral("#REF!");     // a circular or impossible reference

struct CellValue
{
    enum class Kind { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // the text, or the error name

    static CellValue fromNumber(double v) { return {Kind::Number, v, {}}; }
    static CellValue fromText(const QString& t) { return {Kind::Text, 0, t}; }
    static CellValue error(const QString& e) { return {Kind::Error, 0, e}; }
    bool isEmpty() const { return kind == Kind::Empty; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isText() const { return kind == Kind::Text; }
    bool isError() const { return kind == Kind::Error; }
};

} // namespace sheet
