/*
 * Runs SQL straight through the Firebird client's object interface, with message buffers laid out
 * by hand. fetch prepares the statement in dialect 3, gets an input message of nullable 64-bit
 * integers from buildInput, notes where each numeric output field sits, then fetches every row
 * into one buffer and adds the values up. Insert prepares once in its constructor, builds its own
 * input layout from the Parameter list and keeps each parameter's offsets in m_slots. setNumber,
 * setText and setNull write into m_buffer, and execute sends that buffer as it stands. Client
 * calls run inside guarded with a Status, and Held releases what the function still holds when it
 * is left.
 */
#include "RawFirebird.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace bench::raw {

using namespace db::detail;

namespace {

// A client object released however the function is left.
template <typename T> struct Held
{
    // Owned reference; a caller sets it to nullptr once the object has been released some other
    // way, so it is not released twice.
    T* p = nullptr;
    ~Held()
    {
        if (p)
            p->release();
    }
};

// Where one numeric field lies in the output message.
struct Field
{
    // type has the nullable bit already cleared, so it compares directly with SQL_SHORT and the
    // other codes.
    unsigned type, offset, nullOffset;
    // Ten to the power of the negated scale: a field at scale -2 gets 100, so a stored 12345 adds
    // 123.45.
    double divisor;
};

// A message of whole numbers for the statement's parameters, in order.
void buildInput(Firebird::IStatement* statement, const std::vector<qint64>& parameters, Status& status,
                Held<Firebird::IMessageMetadata>& metadata, std::vector<quint64>& buffer)
{
    // The statement's own description is used only to count the parameters and to get a builder;
    // the layout actually sent is the one built below.
    Held<Firebird::IMessageMetadata> described{statement->getInputMetadata(&status)};
    Held<Firebird::IMetadataBuilder> builder{described.p->getBuilder(&status)};
    const unsigned count = described.p->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
        // The low bit marks the field nullable, which gives each parameter a null indicator to
        // write.
        builder.p->setType(&status, i, SQL_INT64 | 1u);
        builder.p->setSubType(&status, i, 0);
        builder.p->setLength(&status, i, sizeof(qint64));
        builder.p->setCharSet(&status, i, 0);
        builder.p->setScale(&status, i, 0);
    }
    metadata.p = builder.p->getMetadata(&status);
    // Whole 64-bit words, so every value in the buffer sits on an 8-byte boundary; a message of 20
    // bytes gets 20/8+1 = 3 words, 24 bytes.
    buffer.assign(metadata.p->getMessageLength(&status) / 8 + 1, 0);
    auto* base = reinterpret_cast<unsigned char*>(buffer.data());
    for (unsigned i = 0; i < count; ++i) {
        // Parameters beyond those given are sent as 0, and extra given values are ignored: {2024}
        // for two "?" sends 2024 and 0.
        const qint64 v = i < parameters.size() ? parameters[i] : 0;
        std::memcpy(base + metadata.p->getOffset(&status, i), &v, sizeof v);
        const short notNull = 0;
        // Every parameter is sent as not null.
        std::memcpy(base + metadata.p->getNullOffset(&status, i), &notNull, sizeof notNull);
    }
}

} // namespace

Fetched fetch(db::Transaction& transaction, const QByteArray& sql, const std::vector<qint64>& parameters)
{
    const auto& connection = transaction.database().connection();
    const ClientLibrary& client = *connection->client;
    Firebird::ITransaction* tra = transaction.handle();
    // Everything runs inside guarded, so a failed call shows up as an error thrown from fetch
    // rather than as a bad result.
    return guarded(client, [&] {
        Status status(client);
        Fetched out;
        Held<Firebird::IStatement> statement{
            connection->attachment->prepare(&status, tra, unsigned(sql.size()), sql.constData(), 3,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA)};
        Held<Firebird::IMessageMetadata> inputMeta;
        std::vector<quint64> input;
        buildInput(statement.p, parameters, status, inputMeta, input);

        Held<Firebird::IMessageMetadata> outputMeta{statement.p->getOutputMetadata(&status)};
        std::vector<Field> fields;
        const unsigned count = outputMeta.p->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            // Clearing the low bit drops the nullable flag before the type check.
            const unsigned type = outputMeta.p->getType(&status, i) & ~1u;
            // Text and other types get no Field entry, so they are fetched but never read.
            if (type != SQL_SHORT && type != SQL_LONG && type != SQL_INT64 && type != SQL_DOUBLE)
                continue;
            double divisor = 1;
            for (int s = outputMeta.p->getScale(&status, i); s < 0; ++s)
                divisor *= 10;
            fields.push_back({type, outputMeta.p->getOffset(&status, i),
                              outputMeta.p->getNullOffset(&status, i), divisor});
        }
        // The same whole-word sizing as the input buffer, keeping the 64-bit and double fields
        // aligned.
        std::vector<quint64> buffer(outputMeta.p->getMessageLength(&status) / 8 + 1, 0);
        const auto* base = reinterpret_cast<const unsigned char*>(buffer.data());

        Held<Firebird::IResultSet> cursor{
            statement.p->openCursor(&status, tra, inputMeta.p, input.data(), outputMeta.p, 0)};
        // Each fetch overwrites the same buffer, so the offsets noted in fields stay valid for
        // every row.
        while (cursor.p->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            ++out.rows;
            for (const Field& f : fields) {
                short isNull;
                std::memcpy(&isNull, base + f.nullOffset, sizeof isNull);
                // A nonzero indicator means the value is null and adds nothing to the sum.
                if (isNull)
                    continue;
                const unsigned char* data = base + f.offset;
                switch (f.type) {
                case SQL_SHORT: {
                    qint16 n;
                    std::memcpy(&n, data, sizeof n);
                    out.sum += n / f.divisor;
                    break;
                }
                case SQL_LONG: {
                    qint32 n;
                    std::memcpy(&n, data, sizeof n);
                    out.sum += n / f.divisor;
                    break;
                }
                case SQL_INT64: {
                    qint64 n;
                    std::memcpy(&n, data, sizeof n);
                    out.sum += double(n) / f.divisor;
                    break;
                }
                // Only SQL_DOUBLE can reach here after the filter above, and its scale is not
                // applied.
                default: {
                    double d;
                    std::memcpy(&d, data, sizeof d);
                    out.sum += d;
                    break;
                }
                }
            }
        }
        // The explicit close and free pass through status, so a failure is reported; on an earlier
        // exit the Held destructors only release.
        cursor.p->close(&status);
        cursor.p = nullptr; // close released it
        statement.p->free(&status);
        statement.p = nullptr; // free released it
        return out;
    });
}

// Prepares once and builds a layout from parameters: beyond the list a parameter is an integer at
// scale 0, and every parameter starts out null.
Insert::Insert(db::Transaction& transaction, const QByteArray& sql, const std::vector<Parameter>& parameters)
    : m_transaction(transaction)
{
    const auto& connection = transaction.database().connection();
    const ClientLibrary& client = *connection->client;
    guarded(client, [&] {
        Status status(client);
        m_statement = connection->attachment->prepare(&status, transaction.handle(), unsigned(sql.size()),
                                                      sql.constData(), 3, 0);
        Held<Firebird::IMessageMetadata> described{m_statement->getInputMetadata(&status)};
        Held<Firebird::IMetadataBuilder> builder{described.p->getBuilder(&status)};
        const unsigned count = described.p->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            const Parameter p = i < parameters.size() ? parameters[i] : Parameter{};
            // A text parameter is a nullable VARYING of up to 254 bytes; any other is a nullable
            // 64-bit integer.
            builder.p->setType(&status, i, (p.text ? SQL_VARYING : SQL_INT64) | 1u);
            builder.p->setSubType(&status, i, 0);
            builder.p->setLength(&status, i, p.text ? 254 : sizeof(qint64));
            builder.p->setCharSet(&status, i, 0);
            // The scale is negated: Parameter{4} gives -4, so setNumber(i, 12345) stands for
            // 1.2345.
            builder.p->setScale(&status, i, p.text ? 0 : -p.scale);
        }
        m_metadata = builder.p->getMetadata(&status);
        for (unsigned i = 0; i < count; ++i)
            m_slots.push_back({m_metadata->getOffset(&status, i), m_metadata->getNullOffset(&status, i)});
        m_buffer.assign(m_metadata->getMessageLength(&status) / 8 + 1, 0);
    });
    // Runs after guarded returns, so m_slots is complete; a parameter never set later goes as
    // NULL.
    for (unsigned i = 0; i < m_slots.size(); ++i)
        setNull(i);
}

// On success free also releases the statement; only when free fails is the reference released
// directly.
Insert::~Insert()
{
    if (m_metadata)
        m_metadata->release();
    if (m_statement) {
        QuietStatus status(*m_transaction.database().connection()->client);
        m_statement->free(status.get());
        if (status.failed())
            m_statement->release();
    }
}

// index must be below the parameter count, as m_slots is indexed without a check; the value is the
// integer's units at the parameter's scale.
void Insert::setNumber(unsigned index, qint64 units)
{
    auto* base = reinterpret_cast<unsigned char*>(m_buffer.data());
    std::memcpy(base + m_slots[index].offset, &units, sizeof units);
    const short notNull = 0;
    std::memcpy(base + m_slots[index].nullOffset, &notNull, sizeof notNull);
}

void Insert::setText(unsigned index, const QByteArray& text)
{
    auto* base = reinterpret_cast<unsigned char*>(m_buffer.data());
    // Text longer than 254 bytes is cut to its first 254; the length goes first as a 16-bit
    // prefix, then the bytes.
    const auto length = quint16(std::min<qsizetype>(text.size(), 254));
    std::memcpy(base + m_slots[index].offset, &length, sizeof length);
    std::memcpy(base + m_slots[index].offset + sizeof length, text.constData(), length);
    const short notNull = 0;
    std::memcpy(base + m_slots[index].nullOffset, &notNull, sizeof notNull);
}

void Insert::setNull(unsigned index)
{
    const short null = -1;
    // An indicator of -1 marks the parameter null; any value already in its data slot stays but is
    // not sent.
    std::memcpy(reinterpret_cast<unsigned char*>(m_buffer.data()) + m_slots[index].nullOffset, &null,
                sizeof null);
}

void Insert::execute()
{
    const ClientLibrary& client = *m_transaction.database().connection()->client;
    guarded(client, [&] {
        Status status(client);
        // No output message is passed, and the buffer is left as it is, so one changed field per
        // row is enough between calls.
        m_statement->execute(&status, m_transaction.handle(), m_metadata, m_buffer.data(), nullptr, nullptr);
    });
}

} // namespace bench::raw
