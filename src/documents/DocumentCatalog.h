// What a report document reads from the database: the form number of a short name, the tables of a
// form in a layout year, their rows, columns and figures, and the institution's details. Annual
// documents read tables, stroki, grafs and data_obl; quarterly ones their _kvartal twins.
// Every value travels as a parameter; each call runs in the transaction given at construction.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace db {
class Database;
class Statement;
class Transaction;
} // namespace db

namespace documents {

struct CatalogTable
{
    int idTabl = 0;
    int tabl = 0;
    QString name;
};

struct CatalogRow
{
    int nstr = 0;
    int rang = 0;
    QString stroka;
};

struct CatalogColumn
{
    int ncol = 0;
    int rang = 0;
    QString grafa;
    QString formatCol;
    QString format;
};

// One stored row of figures: DATA_1 .. DATA_25 (nothing for NULL).
struct FigureRow
{
    int nstr = 0;
    std::array<std::optional<double>, 25> data{};
    // DATA_k, k from 1; nothing outside 1..25.
    std::optional<double> value(int k) const
    {
        return k >= 1 && k <= 25 ? data[size_t(k - 1)] : std::nullopt;
    }
};

// Figures of one table in the order read (by nstr), with a look-up by row number.
struct TableFigures
{
    std::vector<FigureRow> rows;
    const FigureRow* find(int nstr) const;
    const FigureRow* first() const { return rows.empty() ? nullptr : &rows.front(); }
};

// The institution's details typed into documents.
struct InstitutionDetails
{
    int idLpu = 0;
    QString name;
    QString oms;
    QString indexPunkt;
    QString punkt;
    QString fioGlavVr;
    QString fioStat;
    QString telefonGlavVr;
    QString telefonStat;
};

enum class ReportKind { Annual, Quarterly };

class DocumentCatalog
{
public:
    // Statements are prepared once and kept for the catalogue's life (one transaction); the tables
    // of a form and each table's rows and columns are read once in that life too.
    explicit DocumentCatalog(db::Transaction& transaction, ReportKind kind = ReportKind::Annual);
    ~DocumentCatalog();
    DocumentCatalog(const DocumentCatalog&) = delete;
    DocumentCatalog& operator=(const DocumentCatalog&) = delete;

    // forma of the form whose short name is given (tabl 0 record first); nothing when unknown.
    std::optional<int> formaOf(const QString& formShort);
    // The greatest catalogue year of the form not after year; 0 when there is none.
    int layoutYear(const QString& formShort, int year);
    // tableIdInLayoutYear: id_tabl of table tabl of form forma in force in layout year y (the last one
    // found), 0 when there is none.
    // Formerly CreateIDPrint.
    int tableIdInLayoutYear(int y, int forma, int tabl);
    // Tables of the form in force in layout year y with tabl > 0, by table number.
    QList<CatalogTable> formTables(int forma, int y);
    // Quarterly: the tables holding figures of the institution in the year, by key.
    QList<CatalogTable> quarterlyTablesWithFigures(int year, int idLpu);

    // Rows by rank when the first rank is non-zero (quarterly: always by rank), else by number.
    QList<CatalogRow> rows(int idTabl, bool rankBelowOneMeansUnordered = false);
    // Columns by rank (quarterly: by number). A split (S > 0) restricts them to block 1 (ncol
    // 0..S) or block 2 (ncol 0 and above S).
    QList<CatalogColumn> columns(int idTabl, int split = 0, int block = 0);
    // The split column S: ncol of the last column (by rank) whose title holds "->"; 0 when none.
    int splitColumn(int idTabl);
    // The smallest and largest non-zero ncol; nothing when the table has no data column.
    std::optional<std::pair<int, int>> dataColumnRange(int idTabl);
    // Figures of the institution in the year (and quarterly period).
    TableFigures figures(int year, int idLpu, int idTabl, int kvartal = 0);
    // Details from lpu; nothing when the key is not there.
    std::optional<InstitutionDetails> institution(int idLpu);

private:
    QString table(const char* annualName) const;
    db::Statement& statement(const QString& sql);

    QList<CatalogTable> readFormTables(int forma, int y);
    QList<CatalogRow> readRows(int idTabl, bool rankBelowOneMeansUnordered);
    QList<CatalogColumn> readColumns(int idTabl, int split, int block);
    int readSplitColumn(int idTabl);
    std::optional<std::pair<int, int>> readDataColumnRange(int idTabl);

    db::Transaction& m_tr;
    ReportKind m_kind;
    std::map<QString, std::unique_ptr<db::Statement>> m_statements;
    std::map<std::pair<int, int>, QList<CatalogTable>> m_formTables;
    std::map<std::pair<int, bool>, QList<CatalogRow>> m_rows;
    std::map<std::tuple<int, int, int>, QList<CatalogColumn>> m_columns;
    std::map<int, int> m_splits;
    std::map<int, std::optional<std::pair<int, int>>> m_ranges;
};

} // namespace documents
