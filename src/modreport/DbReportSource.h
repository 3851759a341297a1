// The monthly report's reading from the report database: one read-only, read-committed
// transaction that is started when needed and never committed. When the program could not connect,
// every reading fails with the connection's own error, so that the window says why it is empty and
// each run says the same.
#pragma once

#include "modreport/ReportSource.h"

#include <QString>

#include <memory>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace modreport {

class DbReportSource final : public ReportSource
{
public:
    // Name given to the stored select's dataset in the message about a missing parameter.
    static constexpr const char* dataSetName = "pFIBDataSet1";
    // Parameters every stored select must declare.
    static const QStringList& parameterNames();
    // Identifiers of the fixed yearly sums (the demo's first institution and January table).
    static constexpr int fixedInstitution = 4801;
    static constexpr int fixedTable = 482001;

    explicit DbReportSource(db::Database& database);
    ~DbReportSource() override;

    QList<Institution> institutions() override;
    QList<ReportStep> steps() override;
    DataSet runStep(const QString& queryText, const StepParameters& parameters) override;
    DataSet fixedSums() override;

    static QString fixedSumsQuery();

    // The error of the failed connection, reported by every reading while not connected.
    void setConnectionError(const QString& error) { m_connectionError = error; }
    // After an error nobody handled: the transaction is rolled back and starts again when needed.
    void rollback() noexcept;

private:
    db::Transaction& transaction();

    db::Database& m_database;
    std::unique_ptr<db::Transaction> m_transaction;
    QString m_connectionError;
};

} // namespace modreport
