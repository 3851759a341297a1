// A server procedure called by name with named inputs. An executed procedure gives its outputs as
// one row read by output name; a selectable one is opened and read row by row.
//
//     db::Procedure reg(tr, "reg");          // inputs read from the database's metadata
//     reg.set("yeary", 2024);
//     ...
//     reg.execute();
//     int mode = reg.value("flag").toInt();
//
// Inputs that are not set are NULL. A name unknown to the procedure throws db::Error.
#pragma once

#include "db/Statement.h"

#include <QStringList>

namespace db {

class Procedure
{
public:
    // Looks the procedure and its input parameters up in the database (throws when absent).
    Procedure(Transaction& transaction, const QString& name);
    // Trusts the caller: the procedure takes exactly these inputs, in this order.
    Procedure(Transaction& transaction, const QString& name, const QStringList& inputNames);

    QString name() const { return m_name; }
    const QStringList& inputNames() const { return m_inputs; }

    void set(const QString& input, const Value& value);
    // By position among the inputs (0-based), for a call repeated row by row without name look-ups.
    void set(int index, const Value& value);
    void setNull(const QString& input) { set(input, Value()); }
    void clearParameters() { m_values = QList<Value>(m_inputs.size()); }

    // EXECUTE PROCEDURE; the outputs are readable at once with value().
    void execute();
    // SELECT * FROM the procedure; read the rows with next() and value().
    void open();
    bool next() { return m_statement.next(); }
    void close() { m_statement.close(); }
    Value value(const QString& output) const { return m_statement.value(output); }
    Statement& statement() { return m_statement; }

    // The input parameter names of a procedure in declaration order (throws when the procedure does
    // not exist). Unquoted names are looked up upper-cased, as the server stores them.
    static QStringList inputParameters(Transaction& transaction, const QString& name,
                                       QString* storedName = nullptr);

private:
    QString argumentList() const;
    int indexOf(const QString& input) const;

    QString m_name; // as it goes into the SQL text
    QStringList m_inputs;
    Statement m_statement;
    QList<Value> m_values;
    enum class Mode { None, Execute, Select } m_mode = Mode::None;
};

} // namespace db
