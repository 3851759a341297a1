// Fuzz harness of the sheet formula parser and evaluator: the input is a formula, put into a cell of
// a small sheet whose other cells hold numbers, texts, an error and formulas reading each other, so
// that evaluation through references is exercised as well as parsing.
#include "FuzzSupport.h"

#include "sheet/Formula.h"
#include "sheet/Workbook.h"

namespace {

sheet::Workbook& book()
{
    static sheet::Workbook* workbook = [] {
        auto* b = new sheet::Workbook;
        sheet::Sheet& s = b->sheet(1);
        s.setNumber(1, 1, 1.5);
        s.setNumber(2, 1, -1e308);
        s.setText(3, 1, QStringLiteral("12,5"));
        s.setText(4, 1, QStringLiteral("текст"));
        s.setFormula(5, 1, QStringLiteral("A1/0"));
        s.setFormula(6, 1, QStringLiteral("SUM(A1:A5)+B1"));
        return b;
    }();
    return *workbook;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const sheet::Formula formula(text);
    (void)formula.normalizedText();
    (void)formula.evaluate([](int row, int col) { return book().sheet(1).value(row, col); });
    sheet::Sheet& s = book().sheet(1);
    s.setFormula(1, 2, text); // B1, read by A6
    (void)s.text(1, 2);
    (void)s.text(6, 1);
    (void)book().formulaFaults();
    return 0;
}
