// The check of a rule side typed by a person, before it is stored or run. Stored rules are
// evaluated as they are (a side without any reference simply counts as 0); a typed side is refused
// instead, with the reason in Russian, when it
//   - is neither a cell reference, a quoted constant nor an expression of them joined by
//     "+", "-", "*", "/" (with bracket groups);
//   - has a bracket that is not closed, a ")" without its "(", a bracket inside a bracket, an empty
//     group, or a side or group that begins with "-" or ends with an operator;
//   - has a reference whose form, table, row or column part is not a number (a row may be a row
//     expression, a column a list of columns joined by ".", only beside a row expression);
//   - names a form and table, a row or a column that the catalogue of the year does not have.
// The syntax follows the evaluator: the first "End" is dropped, blanks are ignored, a reference
// runs to the first operator after its third comma, a column list to the end of its group.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace control {

// The rows (nstr) and data columns (ncol) of one table of a catalogue year.
struct CatalogueTable
{
    QList<int> rows;
    QList<int> columns;
};

// The catalogue a typed side is checked against: one report (annual or quarterly) and one year.
class TableCatalogue
{
public:
    virtual ~TableCatalogue() = default;
    // The version of table tabl of form forma in force in the year; nothing when there is none.
    virtual std::optional<CatalogueTable> table(int forma, int tabl) = 0;
    // The year named in messages.
    virtual int year() const = 0;
};

class SideChecker
{
public:
    // Without a catalogue only the syntax is checked.
    explicit SideChecker(TableCatalogue* catalogue = nullptr) : m_catalogue(catalogue) {}

    // Why the side cannot be read as a rule side (in Russian); nothing when it can. Constants are
    // written with decimalSeparator (by default the locale's, as the evaluator reads them).
    static std::optional<QString> syntaxProblem(const QString& side, QChar decimalSeparator = QChar());
    // The first form, table, row or column the side names that the catalogue lacks, as
    // "В каталоге 2024 года нет таблицы 9999 формы 30 (30,9999,1,4)"; the side's syntax must be sound.
    std::optional<QString> catalogueProblem(const QString& side) const;
    // syntaxProblem, then catalogueProblem (when there is a catalogue).
    std::optional<QString> problem(const QString& side, QChar decimalSeparator = QChar()) const;

    // The cell references of a side whose syntax is sound, as written.
    static QList<QString> references(const QString& side);

private:
    TableCatalogue* m_catalogue;
};

} // namespace control
