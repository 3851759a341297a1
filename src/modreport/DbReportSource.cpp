// The monthly report's reading from the report database.
#include "modreport/DbReportSource.h"

#include "modreport/ReportError.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace modreport {

namespace {

// Copies a result set; exact decimals reach the report as floating point.
DataSet readAll(db::Statement& statement)
{
    // Field names come from the statement as it reports them; DataSet matches them ignoring case.
    QStringList fields;
    for (int i = 0; i < statement.fieldCount(); ++i)
        fields << statement.fieldName(i);
    DataSet data(fields);
    while (statement.next()) {
        QList<QVariant> row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const db::Value value = statement.value(i);
            // Exact decimals become doubles; every other type goes through toVariant.
            if (value.type() == db::Value::Type::Decimal)
                row << QVariant(value.toDouble());
            else
                row << value.toVariant();
        }
        // The row already has one value per field, so appendRow neither pads nor truncates it.
        data.appendRow(row);
    }
    return data;
}

} // namespace

const QStringList& DbReportSource::parameterNames()
{
    // Every step query must declare all four of these; runStep checks this before binding any of
    // them.
    static const QStringList names{QStringLiteral("id_list"), QStringLiteral("y"), QStringLiteral("f"),
                                   QStringLiteral("m")};
    return names;
}

DbReportSource::DbReportSource(db::Database& database) : m_database(database) {}

DbReportSource::~DbReportSource() = default;

void DbReportSource::rollback() noexcept
{
    // Does nothing before a transaction has been created; the object is kept so that transaction()
    // can start it again.
    if (m_transaction)
        m_transaction->rollbackQuietly();
}

db::Transaction& DbReportSource::transaction()
{
    // When the database is not connected and a connection error is recorded, that message is
    // thrown as db::Error, which the callers' handlers turn into ReportError.
    if (!m_database.isConnected() && !m_connectionError.isEmpty())
        throw db::Error(m_connectionError);
    // Created once and kept for the source's lifetime, read-only, read committed and nowait, so
    // every read of the source shares it.
    if (!m_transaction) {
        m_transaction = std::make_unique<db::Transaction>(
            m_database, QStringList{QStringLiteral("read"), QStringLiteral("read_committed"),
                                    QStringLiteral("rec_version"), QStringLiteral("nowait")});
    }
    // Restarts the transaction after a rollback or commit has ended it.
    if (!m_transaction->isActive())
        m_transaction->start();
    return *m_transaction;
}

QList<Institution> DbReportSource::institutions()
try {
    db::Statement statement(transaction(),
                            QStringLiteral("select l.id_lpu, l.name_lpu from lpu l  join lpu_type lt on "
                                           "lt.id_lpu=l.id_lpu  where lt.id_lpu_type=14 order by l.id_lpu"));
    statement.execute();
    QList<Institution> list;
    while (statement.next())
        list.append(Institution{statement.value(QStringLiteral("id_lpu")).toInt(),
                                statement.value(QStringLiteral("name_lpu")).toString()});
    return list;
} catch (const db::Error& error) {
    throw ReportError(error.message());
}

QList<ReportStep> DbReportSource::steps()
try {
    // Steps come in rang order; each carries its query text and its template file name.
    db::Statement statement(transaction(), QStringLiteral("select * from s_query sq order by sq.rang"));
    statement.execute();
    QList<ReportStep> list;
    while (statement.next())
        list.append(ReportStep{statement.value(QStringLiteral("rang")).toInt(),
                               statement.value(QStringLiteral("query_str")).toString(),
                               statement.value(QStringLiteral("rep_file_name")).toString()});
    return list;
} catch (const db::Error& error) {
    throw ReportError(error.message());
}

DataSet DbReportSource::runStep(const QString& queryText, const StepParameters& parameters)
{
    try {
        db::Statement statement(transaction(), queryText);
        for (const QString& name : parameterNames()) {
            // A query lacking any of the four parameters fails with a ReportError naming the
            // dataset, before any value is bound.
            if (!statement.hasParameter(name))
                throw ReportError(QStringLiteral("Parameter \"%1\" does not exist in %2")
                                      .arg(name, QString::fromLatin1(dataSetName)));
        }
        // All four are bound, since the check above guarantees each exists.
        statement.set(QStringLiteral("id_list"), parameters.idList);
        statement.set(QStringLiteral("y"), parameters.y);
        statement.set(QStringLiteral("f"), parameters.f);
        statement.set(QStringLiteral("m"), parameters.m);
        statement.execute();
        return readAll(statement);
    } catch (const db::Error& error) {
        throw ReportError(error.message());
    }
}

QString DbReportSource::fixedSumsQuery()
{
    // The institution and table go in through arg as %1 and %2; the year and the s_type conditions
    // are written into the text.
    return QStringLiteral(
               "select d.yeary, sum(d.data_4) as sum1, sum(d.data_5) as sum2, sum(d.data_6) as sum3,"
               " sum(d.data_7) as sum4, sum(d.data_8) as sum5, sum(d.data_9) as sum6,"
               " sum(d.data_10) as sum7, sum(d.data_11) as sum8"
               " from data_obl d"
               " join lpu l on l.id_lpu=d.id_lpu"
               " join s_data sd1 on sd1.code=d.data_3"
               " join s_data sd2 on sd2.code=d.data_2"
               " join s_data sd3 on sd3.code=d.data_1"
               " where d.yeary=2011 and d.id_lpu=%1 and d.id_tabl=%2"
               " and sd1.s_type=2 and sd2.s_type=1 and sd3.s_type=5"
               " group by d.yeary")
        .arg(fixedInstitution)
        .arg(fixedTable);
}

DataSet DbReportSource::fixedSums()
{
    // Any db::Error from the transaction or the query is rethrown as ReportError, as in runStep.
    try {
        db::Statement statement(transaction(), fixedSumsQuery());
        statement.execute();
        return readAll(statement);
    } catch (const db::Error& error) {
        throw ReportError(error.message());
    }
}

} // namespace modreport
