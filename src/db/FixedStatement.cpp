/*
 * Prepares a statement once and lays out its input message from the caller's declared kinds, not
 * from the server's description, then writes values straight into one reusable buffer at that
 * layout's offsets. Integers and decimals travel as 64-bit integers and texts as variable-length
 * strings. Each setter writes its value and clears the slot's NULL flag, and execute sends the
 * buffer as it stands.
 */
#include "db/FixedStatement.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "db/Wire.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace db {

using namespace detail;

FixedStatement::FixedStatement(Transaction& transaction, const QString& sql,
                               const std::vector<FixedParameter>& parameters)
    : m_transaction(transaction), m_connection(transaction.database().connection())
{
    if (!m_connection || !m_connection->attachment)
        throw Error(QStringLiteral("Not connected to a database"));
    const ClientLibrary& client = *m_connection->client;
    Firebird::ITransaction* tra = transaction.handle();
    const QByteArray wire = toWire(sql);
    guarded(client, [&] {
        Status status(client);
        m_statement = m_connection->attachment->prepare(&status, tra, unsigned(wire.size()), wire.constData(),
                                                        3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        // The server's description is used only to check the parameter count and to take a text
        // parameter's character set; the types sent come from parameters.
        Firebird::IMessageMetadata* described = m_statement->getInputMetadata(&status);
        Firebird::IMetadataBuilder* builder = nullptr;
        try {
            const unsigned count = described->getCount(&status);
            if (count != parameters.size())
                throw Error(QStringLiteral("The statement has %1 parameters, %2 were described")
                                .arg(count)
                                .arg(parameters.size()));
            builder = described->getBuilder(&status);
            for (unsigned i = 0; i < count; ++i) {
                const FixedParameter& p = parameters[i];
                // The low bit of a described type marks it nullable; it is masked off before
                // comparing, and set again below so every slot has a NULL flag.
                const unsigned own = described->getType(&status, i) & ~1u;
                const bool ownText = own == SQL_TEXT || own == SQL_VARYING;
                const bool text = p.kind == FixedParameter::Kind::Text;
                builder->setType(&status, i, (text ? SQL_VARYING : SQL_INT64) | 1u);
                builder->setSubType(&status, i, 0);
                // A text declared with length 0 still gets one byte of room, though setText then
                // accepts only an empty text.
                builder->setLength(&status, i, text ? std::max(p.length, 1u) : unsigned(sizeof(qint64)));
                builder->setCharSet(&status, i, text && ownText ? described->getCharSet(&status, i) : 0);
                // The server counts scale negatively: decimal(4) becomes scale -4, so the integer
                // 12345 stands for 1.2345.
                builder->setScale(&status, i, p.kind == FixedParameter::Kind::Decimal ? -p.scale : 0);
            }
            m_metadata = builder->getMetadata(&status);
            for (unsigned i = 0; i < count; ++i)
                m_slots.push_back({parameters[i], m_metadata->getOffset(&status, i),
                                   m_metadata->getNullOffset(&status, i)});
            // Whole 64-bit words keep the buffer aligned for 64-bit values; a 20-byte message gets
            // 20/8+1 = 3 words, 24 bytes.
            m_buffer.assign(m_metadata->getMessageLength(&status) / 8 + 1, 0);
        } catch (...) {
            if (builder)
                builder->release();
            described->release();
            throw;
        }
        builder->release();
        described->release();
    });
    // Every slot starts NULL, so a parameter never set is sent as NULL.
    clearParameters();
}

FixedStatement::~FixedStatement()
{
    if (m_metadata)
        m_metadata->release();
    // A successful free() also releases the statement, so release() alone is called only when the
    // attachment is gone or free() failed.
    if (m_statement) {
        QuietStatus status(*m_connection->client);
        if (m_connection->attachment)
            m_statement->free(status.get());
        if (!m_connection->attachment || status.failed())
            m_statement->release();
    }
}

unsigned char* FixedStatement::data(int index)
{
    // Each setter calls data() first, so markSet and the slot look-ups after it rely on this
    // check.
    if (index < 0 || index >= int(m_slots.size()))
        throw Error(QStringLiteral("The statement has no parameter number %1").arg(index));
    return reinterpret_cast<unsigned char*>(m_buffer.data()) + m_slots[size_t(index)].offset;
}

void FixedStatement::markSet(int index, bool set)
{
    // The NULL indicator is a short: 0 means the slot holds a value, -1 means NULL.
    const short flag = set ? 0 : -1;
    std::memcpy(reinterpret_cast<unsigned char*>(m_buffer.data()) + m_slots[size_t(index)].nullOffset, &flag,
                sizeof flag);
}

void FixedStatement::setInteger(int index, qint64 value)
{
    unsigned char* to = data(index);
    const FixedParameter& p = m_slots[size_t(index)].parameter;
    // An integer goes into a text slot as its decimal digits, subject to the length check, and
    // into a decimal slot rescaled, so 7 into decimal(2) stores 700.
    if (p.kind == FixedParameter::Kind::Text) {
        setText(index, QString::number(value));
        return;
    }
    if (p.kind == FixedParameter::Kind::Decimal) {
        setDecimal(index, Decimal(value, 0));
        return;
    }
    std::memcpy(to, &value, sizeof value);
    markSet(index, true);
}

void FixedStatement::setDecimal(int index, const Decimal& value)
{
    unsigned char* to = data(index);
    const FixedParameter& p = m_slots[size_t(index)].parameter;
    if (p.kind == FixedParameter::Kind::Text) {
        setText(index, value.toString());
        return;
    }
    // An integer slot takes scale 0; e.g. Decimal(12345, 4) into decimal(2) stores 123, that is
    // 1.23.
    const qint64 units = value.rescaled(p.kind == FixedParameter::Kind::Decimal ? p.scale : 0).units();
    std::memcpy(to, &units, sizeof units);
    markSet(index, true);
}

void FixedStatement::setText(int index, const QString& text)
{
    unsigned char* to = data(index);
    const FixedParameter& p = m_slots[size_t(index)].parameter;
    if (p.kind != FixedParameter::Kind::Text)
        throw Error(QStringLiteral("Parameter number %1 is not a text").arg(index));
    const QByteArray bytes = toWire(text);
    // The room is counted in bytes after conversion to the connection's character set, so a
    // character of several bytes uses more of it.
    if (bytes.size() > qsizetype(p.length))
        throw Error(QStringLiteral("A text of %1 bytes does not fit parameter number %2 (%3 at most)")
                        .arg(bytes.size())
                        .arg(index)
                        .arg(p.length));
    // A SQL_VARYING slot holds a 2-byte length followed by the bytes.
    const auto length = quint16(bytes.size());
    std::memcpy(to, &length, sizeof length);
    std::memcpy(to + sizeof length, bytes.constData(), length);
    markSet(index, true);
}

void FixedStatement::setNull(int index)
{
    data(index); // checks the index
    markSet(index, false);
}

void FixedStatement::clearParameters()
{
    for (int i = 0; i < int(m_slots.size()); ++i)
        markSet(i, false);
}

void FixedStatement::execute()
{
    if (!m_connection->attachment)
        throw Error(QStringLiteral("Not connected to a database"));
    const ClientLibrary& client = *m_connection->client;
    Firebird::ITransaction* tra = m_transaction.handle();
    guarded(client, [&] {
        Status status(client);
        m_statement->execute(&status, tra, m_metadata, m_buffer.data(), nullptr, nullptr);
    });
}

} // namespace db
