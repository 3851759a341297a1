// An SQL statement on a transaction: prepared once, executed many times, with ":name" parameters
// set by name and result fields read by name (without regard to case). A select opens a cursor
// read with next(); EXECUTE PROCEDURE and "... RETURNING" give their one row at once.
//
//     db::Statement st(tr, "select name_lpu from lpu where id_lpu = :id");
//     st.set("id", 1001);
//     st.execute();
//     while (st.next())
//         names << st.value("NAME_LPU").toString();
//
// Texts travel in WIN1251 both ways (SQL text included); a QByteArray goes to a binary BLOB or an
// OCTETS column as it is. Exact decimals travel as db::Decimal (64-bit units and a scale).
#pragma once

#include "db/NamedParameters.h"
#include "db/Value.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace db {

class Transaction;
namespace detail {
struct Connection;
}

class Statement
{
public:
    enum class Kind { Unknown, Select, Insert, Update, Delete, Ddl, ExecProcedure, Other };

    explicit Statement(Transaction& transaction, const QString& sql = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Replaces the SQL text; parameters are cleared and the text is prepared again on next use.
    void setSql(const QString& sql);
    // Replaces the SQL text and sends it exactly as given: no ":name" parameters are looked for.
    // For PSQL (procedure bodies, EXECUTE BLOCK) whose ":variables" belong to the server.
    void setRawSql(const QString& sql);
    QString sql() const { return m_sql; }
    // Runs later executions on another transaction of the same database.
    void setTransaction(Transaction& transaction);
    Transaction& transaction() const { return *m_transaction; }

    // Prepares now (execute() prepares on first use anyway); throws db::Error on a bad text.
    void prepare();
    bool isPrepared() const { return m_statement != nullptr; }
    Kind kind();

    // Parameter names in order of first appearance.
    QStringList parameterNames() const;
    bool hasParameter(const QString& name) const;
    // Sets every occurrence of the named parameter; throws db::Error when there is none.
    // Values stay set across executions until changed or cleared; unset parameters are NULL.
    void set(const QString& name, const Value& value);
    void setNull(const QString& name) { set(name, Value()); }
    // By position (0-based) among all parameters, named or "?".
    void set(int index, const Value& value);
    void clearParameters();

    // Runs the statement. A select leaves an open cursor positioned before its first row.
    void execute();
    // Next row of the cursor; false at the end (and the cursor is closed). For a statement that
    // returned its one row at once, true once.
    bool next();
    // Closes an open cursor (also done by commit and rollback of the transaction).
    void close();
    bool isOpen() const { return m_cursor != nullptr; }
    // Rows inserted, updated or deleted by the last execution.
    qint64 rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fieldNames.size()); }
    QString fieldName(int index) const { return m_fieldNames.value(index); }
    // Index of the field by alias or name, without regard to case; -1 when absent.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // Value of the current row; throws db::Error for an unknown field or when no row is current.
    Value value(const QString& name) const;
    Value value(int index) const;
    Value operator[](const QString& name) const { return value(name); }

    // Convenience: execute, and return the first field of the first row (NULL when no row).
    Value scalar();

    // Internal, called by Transaction and Database.
    void closeQuietly() noexcept;
    void releaseHandles() noexcept;

private:
    struct InputLayout;
    void ensurePrepared();
    const detail::Connection& connection() const;
    void buildInput(std::vector<quint64>& buffer, Firebird::IMessageMetadata*& metadata);
    void readRow();
    void dropPrepared() noexcept;

    Transaction* m_transaction;
    QString m_sql;
    NamedParameters m_parsed;
    QList<Value> m_values;

    std::shared_ptr<detail::Connection> m_preparedOn;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_inputMeta = nullptr;   // what the server expects
    Firebird::IMessageMetadata* m_outputMeta = nullptr;  // what the server gives
    Firebird::IMessageMetadata* m_messageMeta = nullptr; // what we last sent
    QList<unsigned> m_messageSignature;
    unsigned m_type = 0;
    Firebird::IResultSet* m_cursor = nullptr;
    bool m_singletonPending = false;
    bool m_hasRow = false;
    qint64 m_rowsAffected = 0;

    // Where and how each output field lies in the message, taken from the metadata once at prepare.
    struct OutputField
    {
        unsigned type, subType, length, charSet, offset, nullOffset;
        int scale;
    };
    std::vector<OutputField> m_outputFields;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex; // upper-case alias -> first index
    std::vector<quint64> m_outputBuffer;
    QList<Value> m_row;
};

} // namespace db
