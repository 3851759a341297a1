// The stored figures of one table of an institution for a year, read straight from data_obl: the
// rows and values the procedure read_data gives (which stays in the database for other programs),
// without the procedure's row-by-row copying. Fields past the 25 the table stores read as null, as
// the procedure returns them.
//
//     annual::StoredFigureReader reader(transaction, fields);
//     const annual::StoredFigures now = reader.read(year, idLpu, idTabl);
#pragma once

#include "db/Decimal.h"
#include "db/Statement.h"

#include <QList>
#include <QMap>

#include <optional>

namespace db {
class Transaction;
}

namespace annual {

// nstr -> DATA_1 .. DATA_fields, as stored (null where nothing is stored).
using StoredFigures = QMap<int, QList<std::optional<db::Decimal>>>;

class StoredFigureReader
{
public:
    // Reads DATA_1 .. DATA_fields of each row; the statement is prepared once for every read.
    StoredFigureReader(db::Transaction& transaction, int fields);

    // The rows of the table key idTabl, ordered by row number; none for key 0 or no fields.
    StoredFigures read(int year, int idLpu, int idTabl);

private:
    int m_fields;
    db::Statement m_select;
};

} // namespace annual
