// The population figures of table demograf as the window "Демография" works with them: the years
// present, one year's rows, storing a corrected row, the dBase file of every year and the points of
// a district's population chart.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace db {
class Transaction;
}
namespace ui {
class Prompter;
}

namespace demography {

// The columns of a demography row in the order the window shows them.
enum Column {
    IdLpu,
    NameRaion,
    Naselenie,
    Gorod,
    Selo,
    Vzrosl,
    Deti,
    Podrost,
    PodrostM,
    Rabvsego,
    Rabjen,
    Rabmuj,
    Fertiln,
    Yeary,
    DoGoda,
    ColumnCount
};

// Field names of the query ("ID_LPU" ...), grid titles ("" for the hidden ones, with "\n" where a
// title breaks) and the captions of the workbook export.
const QStringList& fieldNames();
const QStringList& gridTitles();
const QStringList& exportCaptions();
bool isNumberColumn(int column);

struct DemographyRow
{
    QList<QVariant> values; // ColumnCount values; a null QVariant is a null figure
    int year() const { return values.value(Yeary).toInt(); }
    int idLpu() const { return values.value(IdLpu).toInt(); }
};

class DemographyStore
{
public:
    // The smallest and the greatest year of demograf; nothing when it is empty.
    static std::optional<std::pair<int, int>> yearRange(db::Transaction& transaction);
    // The rows of one year in key order.
    static QList<DemographyRow> readYear(db::Transaction& transaction, int year);
    // Stores a changed row (matched by its year and key); the caller commits. Throws db::Error.
    static void update(db::Transaction& transaction, const DemographyRow& row);
    // Writes demograf.dbf into folder (created when missing), every year in year and key order.
    // Returns the number of records. Throws db::Error or dbase::Error.
    static int writeDbf(db::Transaction& transaction, const QString& path);
    // Population by year of one district: one point (year, population) per distinct pair.
    static QList<QPointF> chartPoints(db::Transaction& transaction, int idLpu);
};

// "Выгрузить в *.DBF": demograf.dbf in the folder "Out" under programDir, then the message naming
// it. Returns the file's path, empty when nothing was written (the failure shown).
QString unloadDemography(db::Transaction& transaction, const QString& programDir, ui::Prompter& prompter);

// A typed figure: a whole number of the columns' type (INTEGER, blanks allowed around it) or empty
// for null; nothing when the text is not such a number.
std::optional<QVariant> parseFigure(const QString& text);
// What the person is told when parseFigure refuses a text typed into a column of a row, naming the
// district and the column.
QString figureRefusal(const DemographyRow& row, int column, const QString& text);

} // namespace demography
