/*
 * Wraps a Statement that calls a server procedure, keeping one value per input in declaration
 * order and binding them by position on each call. The input names come from the system tables or
 * from the caller; the SQL text is rebuilt only when switching between execute and select.
 */
#include "db/Procedure.h"

#include "db/Error.h"

namespace db {

namespace {

QString quoted(const QString& name)
{
    // Doubling embedded quotes keeps the stored name exact in SQL, e.g. a"b becomes "a""b".
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QStringList Procedure::inputParameters(Transaction& transaction, const QString& name, QString* storedName)
{
    Statement find(transaction,
                   QStringLiteral("select trim(rdb$procedure_name) from rdb$procedures "
                                  "where rdb$procedure_name = :name and rdb$package_name is null"));
    QString stored;
    // The name as given is tried first and then upper-cased, so "reg" finds a procedure stored as
    // REG.
    for (const QString& candidate : {name, name.toUpper()}) {
        find.set("name", candidate);
        const Value found = find.scalar();
        if (!found.isNull()) {
            stored = found.toString();
            break;
        }
    }
    if (stored.isEmpty())
        throw Error(QStringLiteral("Procedure \"%1\" does not exist").arg(name));
    if (storedName)
        *storedName = stored;

    Statement params(transaction,
                     QStringLiteral("select trim(rdb$parameter_name) as name from rdb$procedure_parameters "
                                    "where rdb$procedure_name = :name and rdb$package_name is null "
                                    "and rdb$parameter_type = 0 order by rdb$parameter_number"));
    params.set("name", stored);
    params.execute();
    QStringList names;
    while (params.next())
        names << params.value("name").toString();
    return names;
}

Procedure::Procedure(Transaction& transaction, const QString& name) : m_statement(transaction)
{
    QString stored;
    m_inputs = inputParameters(transaction, name, &stored);
    // Quoting the stored name makes the SQL match it exactly, whatever case the caller used.
    m_name = quoted(stored);
    m_values = QList<Value>(m_inputs.size());
}

// The name goes into SQL unquoted, so the server applies its own case rules to it.
Procedure::Procedure(Transaction& transaction, const QString& name, const QStringList& inputNames)
    : m_name(name), m_inputs(inputNames), m_statement(transaction), m_values(inputNames.size())
{
}

int Procedure::indexOf(const QString& input) const
{
    for (int i = 0; i < m_inputs.size(); ++i)
        if (m_inputs[i].compare(input, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Procedure::set(const QString& input, const Value& value)
{
    const int index = indexOf(input);
    if (index < 0)
        throw Error(QStringLiteral("Procedure %1 has no input \"%2\"").arg(m_name, input));
    m_values[index] = value;
}

void Procedure::set(int index, const Value& value)
{
    if (index < 0 || index >= m_values.size())
        throw Error(QStringLiteral("Procedure %1 has no input number %2").arg(m_name).arg(index));
    m_values[index] = value;
}

QString Procedure::argumentList() const
{
    if (m_inputs.isEmpty())
        return {};
    QStringList marks;
    for (int i = 0; i < m_inputs.size(); ++i)
        marks << QStringLiteral("?");
    // Three inputs give "(?, ?, ?)"; none gives an empty string, so the SQL ends right after the
    // procedure name.
    return QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
}

void Procedure::execute()
{
    if (m_mode != Mode::Execute) {
        m_statement.setSql(QStringLiteral("execute procedure ") + m_name + argumentList());
        m_mode = Mode::Execute;
    }
    // Every value is bound on each call, so an input not set since clearParameters goes as NULL.
    for (int i = 0; i < m_values.size(); ++i)
        m_statement.set(i, m_values[i]);
    m_statement.execute();
}

void Procedure::open()
{
    if (m_mode != Mode::Select) {
        m_statement.setSql(QStringLiteral("select * from ") + m_name + argumentList());
        m_mode = Mode::Select;
    }
    for (int i = 0; i < m_values.size(); ++i)
        m_statement.set(i, m_values[i]);
    m_statement.execute();
}

} // namespace db
