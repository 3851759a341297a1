// What "Мониторинг" shows: the annual tables open for editing (the locks in registr) and the
// attachments of the report database as the server's monitoring table reports them.
#pragma once

#include "office/DataSetExport.h"

namespace db {
class Database;
}

namespace admin {

class Monitoring
{
public:
    // Holder, year, institution (short name when there is one), "ф.F - T (name)", opening time.
    static office::DataSetTable openTables(db::Database& database);
    static const QStringList& openTableTitles();
    static const QList<int>& openTableWidths();

    // Read over a second connection to databasePath under the given user and password, closed
    // before returning (also when the read fails, which throws db::Error). The password is used for
    // this connection only and kept nowhere.
    static office::DataSetTable connections(const QString& databasePath, const QString& library,
                                            const QString& user, const QString& password);
    static const QStringList& connectionTitles();
    static const QList<int>& connectionWidths();
};

} // namespace admin
