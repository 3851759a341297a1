// Where the rule evaluator reads figures from. Two calls shaped like the server procedures
// read_data_kvartal and zamena_posl_new, so that the evaluator can run against the database
// (DbFigureSource), against figures held in memory (MemoryFigureSource, for tests) or through a
// cache (CachingFigureSource).
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace control {

// One stored row of figures as read_data_kvartal returns it: data[0] ("data_1") holds the value of
// column mincol and each following field the next column. Missing fields and null values are
// nothing.
struct FigureRow
{
    std::optional<int> mincol;
    QList<std::optional<double>> data;

    // The value of field "data_" + index (1-based); nothing when absent or null.
    std::optional<double> field(int index) const
    {
        if (index < 1 || index > data.size())
            return std::nullopt;
        return data[index - 1];
    }
    friend bool operator==(const FigureRow&, const FigureRow&) = default;
};

// The source could not answer (a failed server call); the text says why.
class FigureSourceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class FigureSource
{
public:
    virtual ~FigureSource() = default;

    // read_data_kvartal: the stored row nstr of table tabl of form forma of institution idLpu;
    // kvartal 0 reads the annual figures of year yeary, 1 to 7 the quarterly figures of that
    // period. A row that is not stored comes back with null values. Throws FigureSourceError.
    virtual FigureRow readDataKvartal(int yeary, int kvartal, int idLpu, int forma, int tabl, int nstr) = 0;

    // zamena_posl_new: the row expression strStart rewritten as plain row numbers of that table
    // and year, each preceded by "+", "-" or "." (a "." starts a new group). Throws
    // FigureSourceError.
    virtual QString zamenaPoslNew(int yeary, int kvartal, int forma, int tabl, const QString& strStart) = 0;
};

} // namespace control
