/*
 * Builds the two tables of the monitoring window, each with a title list and a width list kept in
 * the same order as its select columns. openTables reads the REGISTR rows whose type_block is 0
 * through the caller's connection, joined to the institution and table they name. connections
 * attaches a separate database object with the given user, password and client library, reads the
 * server's attachment list and disconnects it before returning the rows.
 */
#include "admin/Monitoring.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace admin {

office::DataSetTable Monitoring::openTables(db::Database& database)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    // The institution column prefers the short name and falls back to the full one when it is
    // null; the fourth column builds "ф.FORMA - TABL (NAME)" from trimmed TABLES fields.
    db::Statement st(
        tr, QStringLiteral("select R.NAME, R.YEARY, coalesce(l.name_lpu_short, L.NAME_LPU), "
                           "'ф.' || trim(T.FORMA) || ' - ' || trim(T.TABL) || ' (' || trim(T.NAME) || ')', "
                           "R.DATE_OPEN from REGISTR R join LPU L on L.ID_LPU = R.ID_LPU "
                           "join TABLES T on T.ID_TABL = R.ID_TABL where R.type_block = 0"));
    st.execute();
    return office::DataSetTable::fromStatement(st);
}

const QStringList& Monitoring::openTableTitles()
{
    static const QStringList titles{QStringLiteral("Пользователь"), QStringLiteral("Год"),
                                    QStringLiteral("ЛПУ"), QStringLiteral("Форма - Таблица"),
                                    QStringLiteral("Время открытия")};
    return titles;
}

const QList<int>& Monitoring::openTableWidths()
{
    // One width per column of openTables, in the order of openTableTitles and of the select list.
    static const QList<int> widths{200, 35, 250, 200, 90};
    return widths;
}

office::DataSetTable Monitoring::connections(const QString& databasePath, const QString& library,
                                             const QString& user, const QString& password)
{
    db::ConnectOptions options;
    options.user = user;
    options.password = password;
    options.library = library;
    db::Database second;
    second.attach(databasePath, options);
    office::DataSetTable table;
    {
        // The inner block ends the statement and transaction before disconnect(), so nothing is
        // still open on the second connection when it closes.
        db::Transaction tr(second, db::Transaction::readParameters());
        // The timestamp is assembled as year/month/day hour:minute, with lpad giving two digits to
        // each part after the year, e.g. month 3 becomes 03.
        db::Statement st(
            tr, QStringLiteral(
                    "select MON$ATTACHMENT_NAME, trim(MON$USER) || ':' || trim(coalesce(MON$ROLE, '')), "
                    "MON$REMOTE_PROTOCOL, MON$REMOTE_ADDRESS, extract(year from MON$TIMESTAMP) || '/' || "
                    "lpad(extract(month from MON$TIMESTAMP), 2, '0') || '/' || "
                    "lpad(extract(day from MON$TIMESTAMP), 2, '0') || ' ' || "
                    "lpad(extract(hour from MON$TIMESTAMP), 2, '0') || ':' || "
                    "lpad(extract(minute from MON$TIMESTAMP), 2, '0'), "
                    "MON$REMOTE_PROCESS from mon$attachments"));
        st.execute();
        table = office::DataSetTable::fromStatement(st);
    }
    second.disconnect();
    return table;
}

const QStringList& Monitoring::connectionTitles()
{
    static const QStringList titles{QStringLiteral("БД"),
                                    QStringLiteral("Пользователь:Роль"),
                                    QStringLiteral("Протокол"),
                                    QStringLiteral("Адрес пользователя"),
                                    QStringLiteral("Время открытия"),
                                    QStringLiteral("Удалённый процесс")};
    return titles;
}

const QList<int>& Monitoring::connectionWidths()
{
    static const QList<int> widths{300, 110, 60, 110, 90, 100};
    return widths;
}

} // namespace admin
