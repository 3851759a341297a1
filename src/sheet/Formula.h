// Sheet formulas: parsing and evaluation.
//
// Grammar (case-insensitive, blanks ignored, an optional leading "="):
//   expr   := term (("+" | "-") term)*
//   term   := unary (("*" | "/") unary)*
//   unary  := ("-" | "+") unary | primary
//   primary:= number | cell | function "(" args ")" | "(" expr ")"
//   args   := arg (("," | ";") arg)*      arg := cell ":" cell | expr
//   cell   := A1 notation with optional "$" (columns "A".."Z", "AA".. up to 4 letters)
//   function := SUM | MIN | MAX | AVERAGE
// Numbers use "." as decimal point. Empty cells count as 0; a text that reads as a number (with "."
// or ",") counts as that number; other texts give #VALUE! in arithmetic and are skipped by SUM.
// A formula that cannot be parsed evaluates to #NAME?, and so does one that nests brackets, signs and
// functions deeper than kMaxNesting (a workbook comes from outside: its nesting must not exhaust the
// stack). Sums and products of any length are not nesting.
#pragma once

#include "sheet/CellValue.h"
#include "sheet/SheetTypes.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace sheet {

class Formula
{
public:
    using CellLookup = std::function<CellValue(int row, int col)>;
    static constexpr int kMaxNesting = 100;

    // Parses the text; never throws. isValid() tells whether it could be read.
    explicit Formula(const QString& text);
    ~Formula();
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    bool isValid() const { return m_root != nullptr; }
    // Not valid because it nests deeper than kMaxNesting.
    bool tooDeep() const { return m_tooDeep; }
    // The formula as given, without a leading "=".
    const QString& text() const { return m_text; }
    // The formula in upper case with no blanks, as written to workbook files (without "=").
    QString normalizedText() const;
    CellValue evaluate(const CellLookup& lookup) const;
    // Every range referenced (single cells as one-cell ranges).
    const std::vector<CellRange>& references() const { return m_refs; }

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
    std::vector<CellRange> m_refs;
    bool m_tooDeep = false;
};

} // namespace sheet
