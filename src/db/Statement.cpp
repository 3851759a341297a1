/*
 * Prepares, runs and reads SQL statements through the Firebird client interfaces. setSql parses
 * ":name" parameters into one value slot per occurrence. ensurePrepared prepares the parsed text
 * on the database's current connection and caches the output layout and a field-name index.
 * execute then lets buildInput turn the values into an input message, writing BLOB contents first.
 * A select opens a cursor that next() fetches into m_outputBuffer and readRow decodes into m_row;
 * any other statement with output gives its one row at once. closeQuietly and dropPrepared give
 * the handles back, and the statement stays registered with the connection while it is prepared.
 */
#include "db/Statement.h"

#include "db/Connection.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include "db/Wire.h"

#include <ibase.h>

#include <cstring>

namespace db {

using namespace detail;

namespace {

// Character set ids used in message metadata: OCTETS marks bytes that are passed and read as
// binary, never decoded as text.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
// Size of each piece read from or written to a BLOB; readBlob keeps a stack buffer of this size.
constexpr unsigned kBlobSegment = 32 * 1024;
// Longest text parameter buildInput accepts; a longer value throws before any message is built.
constexpr qsizetype kMaxVarchar = 32765;

// CHAR and VARCHAR: for these, text parameters keep the column's own character set and length.
bool isTextType(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Reads a whole BLOB by segments and stops at the first result that is neither OK nor SEGMENT. If
// a call throws, the blob is released before the exception goes on; on success close() ends the
// blob.
QByteArray readBlob(const ClientLibrary& client, Firebird::IAttachment* attachment,
                    Firebird::ITransaction* transaction, ISC_QUAD id)
{
    Status status(client);
    Firebird::IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
    QByteArray data;
    char chunk[kBlobSegment];
    try {
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&status, sizeof chunk, chunk, &length);
            // SEGMENT means the chunk held only part of a longer segment, so the bytes are kept
            // and reading goes on.
            if (result == Firebird::IStatus::RESULT_OK || result == Firebird::IStatus::RESULT_SEGMENT)
                data.append(chunk, qsizetype(length));
            else
                break;
        }
        blob->close(&status);
    } catch (...) {
        blob->release();
        throw;
    }
    return data;
}

// Creates a BLOB in the given transaction and returns the id that createBlob filled in. Example:
// 70000 bytes go as 32768, 32768 and 4464; empty data creates an empty blob with no putSegment
// call.
ISC_QUAD writeBlob(const ClientLibrary& client, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, const QByteArray& data)
{
    Status status(client);
    ISC_QUAD id{};
    Firebird::IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
    try {
        for (qsizetype pos = 0; pos < data.size(); pos += kBlobSegment) {
            const auto length = unsigned(std::min<qsizetype>(kBlobSegment, data.size() - pos));
            blob->putSegment(&status, length, data.constData() + pos);
        }
        blob->close(&status);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

// How one parameter travels in the message we send: the server converts it to its own type.
struct Slot
{
    // type carries no nullable bit (buildInput masks it off and sets it again when it builds
    // metadata); scale is negative for decimals.
    unsigned type, subType, length, charSet;
    int scale;
};

// Writes one non-null value into its place of the input message, as its slot says.
void writeValue(const ClientLibrary& client, Firebird::IAttachment* attachment, Firebird::ITransaction* tra,
                const Slot& s, const Value& v, const QByteArray& text, unsigned char* data)
{
    switch (s.type) {
    case SQL_BLOB: {
        // The contents go into a blob within the statement's transaction; only its id is put in
        // the message.
        const ISC_QUAD id = writeBlob(client, attachment, tra, text);
        std::memcpy(data, &id, sizeof id);
        break;
    }
    case SQL_INT64: {
        // A Decimal sends its units, and the slot's scale tells the server where the point is:
        // 12.34 as 1234 with scale -2.
        const qint64 n = v.type() == Value::Type::Decimal ? v.toDecimal().units() : v.toInt64();
        std::memcpy(data, &n, sizeof n);
        break;
    }
    case SQL_DOUBLE: {
        const double d = v.toDouble();
        std::memcpy(data, &d, sizeof d);
        break;
    }
    case SQL_VARYING: {
        // VARYING layout: a 2-byte length, then the bytes. buildInput keeps texts at or below
        // kMaxVarchar, so the length fits in quint16.
        const auto length = quint16(text.size());
        std::memcpy(data, &length, sizeof length);
        std::memcpy(data + sizeof length, text.constData(), length);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate d = v.toDate();
        const ISC_DATE date =
            client.util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
        std::memcpy(data, &date, sizeof date);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime t = v.toTime();
        // The engine counts time in ten-thousandths of a second, so 250 ms goes as 2500.
        const ISC_TIME time = client.util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()),
                                                        unsigned(t.second()), unsigned(t.msec()) * 10);
        std::memcpy(data, &time, sizeof time);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = client.util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                      unsigned(dt.date().day()));
        ts.timestamp_time =
            client.util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                      unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
        std::memcpy(data, &ts, sizeof ts);
        break;
    }
    default: break;
    }
}

} // namespace

// The text is parsed here, but it is not prepared until first use.
Statement::Statement(Transaction& transaction, const QString& sql) : m_transaction(&transaction)
{
    setSql(sql);
}

// The cursor is closed before the prepared statement it belongs to is freed.
Statement::~Statement()
{
    closeQuietly();
    dropPrepared();
}

void Statement::setSql(const QString& sql)
{
    // A new text makes the cursor and the prepared handles stale, so both go first.
    closeQuietly();
    dropPrepared();
    m_sql = sql;
    m_parsed = NamedParameters::parse(sql);
    // One value per parameter occurrence, all NULL: a name that appears twice has two slots, and
    // set(name) fills both.
    m_values = QList<Value>(m_parsed.names.size());
    m_hasRow = false;
    m_singletonPending = false;
    m_rowsAffected = 0;
}

// setSql(QString()) resets every state with an empty parse, so no names and no values exist. Every
// server parameter is then sent as NULL, and set(index) rejects every index.
void Statement::setRawSql(const QString& sql)
{
    setSql(QString());
    m_sql = sql;
    m_parsed.sql = sql;
}

// Only the cursor is tied to the old transaction; the prepared statement is kept unless
// ensurePrepared later finds another connection.
void Statement::setTransaction(Transaction& transaction)
{
    closeQuietly();
    m_transaction = &transaction;
}

// Throws when the database has no connection or the connection has no attachment.
const Connection& Statement::connection() const
{
    const auto& connection = m_transaction->database().connection();
    if (!connection || !connection->attachment)
        throw Error(QStringLiteral("Not connected to a database"));
    return *connection;
}

void Statement::prepare()
{
    ensurePrepared();
}

// Reuses the prepared handle only when it was prepared on this same Connection object. After a
// reconnect the pointer differs, so the old handles are dropped and the text is prepared again.
void Statement::ensurePrepared()
{
    const auto& current = m_transaction->database().connection();
    if (m_statement && m_preparedOn == current)
        return;
    dropPrepared();
    if (m_sql.trimmed().isEmpty())
        throw Error(QStringLiteral("The statement has no SQL text"));
    const Connection& conn = connection();
    Firebird::ITransaction* tra = m_transaction->handle();
    // The parsed text is sent, not m_sql; setRawSql makes the two the same.
    const QByteArray text = toWire(m_parsed.sql);
    guarded(*conn.client, [&] {
        Status status(*conn.client);
        // Prepared in SQL dialect 3, with the metadata fetched together with the prepare.
        m_statement = conn.attachment->prepare(&status, tra, unsigned(text.size()), text.constData(), 3,
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_type = m_statement->getType(&status);
        m_inputMeta = m_statement->getInputMetadata(&status);
        m_outputMeta = m_statement->getOutputMetadata(&status);
        // Aliases are indexed first, so an alias wins over a column name. For "select a.id as
        // code, b.code ..." the name CODE gives 0, and the first of duplicate aliases wins.
        m_fieldNames.clear();
        m_fieldIndex.clear();
        const unsigned count = m_outputMeta->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            const QString alias = fromWire(m_outputMeta->getAlias(&status, i));
            const QString field = fromWire(m_outputMeta->getField(&status, i));
            // A field's shown name is its alias, or its column name when it has no alias.
            m_fieldNames << (alias.isEmpty() ? field : alias);
            if (!alias.isEmpty() && !m_fieldIndex.contains(alias.toUpper()))
                m_fieldIndex.insert(alias.toUpper(), int(i));
        }
        // Original column names answer too, after every alias.
        for (unsigned i = 0; i < count; ++i) {
            const QString field = fromWire(m_outputMeta->getField(&status, i)).toUpper();
            if (!field.isEmpty() && !m_fieldIndex.contains(field))
                m_fieldIndex.insert(field, int(i));
        }
        // The low bit of each type is the nullable flag; it is masked off so that readRow's switch
        // sees plain types.
        m_outputFields.clear();
        m_outputFields.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            m_outputFields.push_back(
                {m_outputMeta->getType(&status, i) & ~1u, unsigned(m_outputMeta->getSubType(&status, i)),
                 m_outputMeta->getLength(&status, i), m_outputMeta->getCharSet(&status, i),
                 m_outputMeta->getOffset(&status, i), m_outputMeta->getNullOffset(&status, i),
                 m_outputMeta->getScale(&status, i)});
        // quint64 words keep the message 8-byte aligned; length / 8 + 1 always rounds up, so 20
        // bytes take 3 words and 24 bytes take 4.
        m_outputBuffer.assign(m_outputMeta->getMessageLength(&status) / 8 + 1, 0);
    });
    // The connection's statement set lists this statement until dropPrepared erases it.
    m_preparedOn = current;
    m_preparedOn->statements.insert(this);
}

// Prepares if needed. Both select kinds give Select, unlisted types give Other, and Unknown is
// never returned here.
Statement::Kind Statement::kind()
{
    ensurePrepared();
    switch (m_type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd: return Kind::Select;
    case isc_info_sql_stmt_insert: return Kind::Insert;
    case isc_info_sql_stmt_update: return Kind::Update;
    case isc_info_sql_stmt_delete: return Kind::Delete;
    case isc_info_sql_stmt_ddl: return Kind::Ddl;
    case isc_info_sql_stmt_exec_procedure: return Kind::ExecProcedure;
    default: return Kind::Other;
    }
}

// Positional "?" entries have empty names and are skipped; repeats are compared without regard to
// case. ":ID, ?, :id" gives only "ID".
QStringList Statement::parameterNames() const
{
    QStringList names;
    for (const QString& name : m_parsed.names) {
        if (name.isEmpty())
            continue;
        bool seen = false;
        for (const QString& n : names)
            seen = seen || n.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            names << name;
    }
    return names;
}

bool Statement::hasParameter(const QString& name) const
{
    return !m_parsed.positionsOf(name).isEmpty();
}

void Statement::set(const QString& name, const Value& value)
{
    const QList<int> positions = m_parsed.positionsOf(name);
    if (positions.isEmpty())
        throw Error(QStringLiteral("The statement has no parameter \"%1\"").arg(name));
    for (int p : positions)
        m_values[p] = value;
}

// The index counts every occurrence, so a name used twice takes two positions.
void Statement::set(int index, const Value& value)
{
    if (index < 0 || index >= m_values.size())
        throw Error(QStringLiteral("The statement has no parameter number %1").arg(index));
    m_values[index] = value;
}

// Every slot is kept but set to NULL.
void Statement::clearParameters()
{
    m_values = QList<Value>(m_parsed.names.size());
}

// Works in two passes. The first decides each parameter's slot and collects BLOB bytes. The second
// builds message metadata only when the shape changed, then fills the buffer.
void Statement::buildInput(std::vector<quint64>& buffer, Firebird::IMessageMetadata*& metadata)
{
    const Connection& conn = connection();
    const ClientLibrary& client = *conn.client;
    Status status(client);
    const unsigned count = m_inputMeta->getCount(&status);

    // Decide how each value travels; prepare BLOB contents first (they need the transaction).
    QList<Slot> plan;
    // Five numbers per parameter. While they equal m_messageSignature, the metadata built before
    // is reused.
    QList<unsigned> signature;
    QList<QByteArray> bytes(count);
    for (unsigned i = 0; i < count; ++i) {
        // When the server expects more parameters than there are values, the missing ones are
        // NULL.
        const Value& v = i < unsigned(m_values.size()) ? m_values[i] : Value();
        const unsigned type = m_inputMeta->getType(&status, i) & ~1u;
        Slot s{type, unsigned(m_inputMeta->getSubType(&status, i)), m_inputMeta->getLength(&status, i),
               m_inputMeta->getCharSet(&status, i), m_inputMeta->getScale(&status, i)};
        const unsigned textCharSet = isTextType(type) ? s.charSet : kCharsetNone;
        // Room for the column's own length, so that texts of varying length share one message
        // layout; a longer text goes as it is and the server refuses it (no silent truncation).
        auto textLength = [&](const QByteArray& b) {
            // Example: a text of 40000 bytes throws here, naming the parameter by its name or,
            // when it has none, by its number.
            if (b.size() > kMaxVarchar)
                throw Error(QStringLiteral("A text of %1 bytes does not fit parameter %2 (%3 at most)")
                                .arg(b.size())
                                .arg(m_parsed.names.value(int(i), QString::number(i)))
                                .arg(kMaxVarchar));
            // Example: "abc" for a VARCHAR(10) gives max(3, 10, 1) = 10, as does "abcdef", so both
            // share one layout. "42" for an INTEGER gives 64.
            return std::max({unsigned(b.size()), isTextType(type) ? s.length : 64u, 1u});
        };
        // A NULL keeps the server's description; only its null flag is set later.
        if (v.isNull()) {
            // as the server described it
        } else if (type == SQL_BLOB) {
            // The server's BLOB type and subtype stay; only the id travels in the message.
            s.length = sizeof(ISC_QUAD);
            if (v.type() == Value::Type::Bytes)
                bytes[i] = v.toByteArray();
            else
                bytes[i] = toWire(v.toString());
        } else {
            switch (v.type()) {
            case Value::Type::Integer: s = {SQL_INT64, 0, 8, kCharsetNone, 0}; break;
            case Value::Type::Double: s = {SQL_DOUBLE, 0, 8, kCharsetNone, 0}; break;
            // Decimal scale counts digits after the point, while the engine's scale is negative: 2
            // becomes -2.
            case Value::Type::Decimal: s = {SQL_INT64, 0, 8, kCharsetNone, -v.toDecimal().scale()}; break;
            case Value::Type::Text:
                bytes[i] = toWire(v.toString());
                s = {SQL_VARYING, 0, textLength(bytes[i]), textCharSet, 0};
                break;
            case Value::Type::Bytes:
                bytes[i] = v.toByteArray();
                // Bytes for a text column keep that column's character set; otherwise they go as
                // OCTETS, so the server takes them unconverted.
                s = {SQL_VARYING, 0, textLength(bytes[i]), isTextType(type) ? s.charSet : kCharsetOctets, 0};
                break;
            case Value::Type::Date: s = {SQL_TYPE_DATE, 0, 4, kCharsetNone, 0}; break;
            case Value::Type::Time: s = {SQL_TYPE_TIME, 0, 4, kCharsetNone, 0}; break;
            case Value::Type::DateTime: s = {SQL_TIMESTAMP, 0, 8, kCharsetNone, 0}; break;
            case Value::Type::Null: break;
            }
        }
        plan << s;
        signature << s.type << s.subType << s.length << s.charSet << unsigned(s.scale);
    }

    guarded(client, [&] {
        if (!m_messageMeta || signature != m_messageSignature) {
            if (m_messageMeta) {
                m_messageMeta->release();
                m_messageMeta = nullptr;
            }
            Firebird::IMetadataBuilder* builder = m_inputMeta->getBuilder(&status);
            try {
                for (unsigned i = 0; i < count; ++i) {
                    const Slot& s = plan[i];
                    // The nullable bit is set on every parameter so that the null flags written
                    // below are honoured.
                    builder->setType(&status, i, s.type | 1u);
                    builder->setSubType(&status, i, int(s.subType));
                    builder->setLength(&status, i, s.length);
                    builder->setCharSet(&status, i, s.charSet);
                    builder->setScale(&status, i, s.scale);
                }
                // The builder is released on both paths once the metadata is taken from it.
                m_messageMeta = builder->getMetadata(&status);
            } catch (...) {
                builder->release();
                throw;
            }
            builder->release();
            m_messageSignature = signature;
        }
        metadata = m_messageMeta;
        buffer.assign(m_messageMeta->getMessageLength(&status) / 8 + 1, 0);
        auto* base = reinterpret_cast<unsigned char*>(buffer.data());
        Firebird::ITransaction* tra = m_transaction->handle();
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = i < unsigned(m_values.size()) ? m_values[i] : Value();
            // -1 marks NULL and 0 marks a value; a NULL gets nothing written to its data.
            auto* nullFlag = reinterpret_cast<short*>(base + m_messageMeta->getNullOffset(&status, i));
            unsigned char* data = base + m_messageMeta->getOffset(&status, i);
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            writeValue(client, conn.attachment, tra, plan[i], v, bytes[i], data);
        }
    });
}

// The old cursor and row state are cleared before preparing, so a failing prepare leaves no stale
// row to read.
void Statement::execute()
{
    closeQuietly();
    m_hasRow = false;
    m_singletonPending = false;
    m_rowsAffected = 0;
    ensurePrepared();
    const Connection& conn = connection();
    Firebird::ITransaction* tra = m_transaction->handle();
    std::vector<quint64> input;
    Firebird::IMessageMetadata* inputMeta = nullptr;
    // BLOB parameters are written into the transaction here, before the statement itself runs.
    buildInput(input, inputMeta);
    guarded(*conn.client, [&] {
        Status status(*conn.client);
        const bool hasOutput = m_outputMeta->getCount(&status) > 0;
        // Only selects with output open a cursor, registered with the transaction so that commit
        // and rollback can close it.
        if (hasOutput && (m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd)) {
            m_cursor = m_statement->openCursor(&status, tra, inputMeta, input.data(), m_outputMeta, 0);
            m_transaction->registerCursor(this);
        } else if (hasOutput) {
            // EXECUTE PROCEDURE and RETURNING fill m_outputBuffer at once; the row is decoded now
            // and next() reports it once.
            m_statement->execute(&status, tra, inputMeta, input.data(), m_outputMeta, m_outputBuffer.data());
            m_rowsAffected = qint64(m_statement->getAffectedRecords(&status));
            readRow();
            m_hasRow = true;
            m_singletonPending = true;
        } else {
            m_statement->execute(&status, tra, inputMeta, input.data(), nullptr, nullptr);
            m_rowsAffected = qint64(m_statement->getAffectedRecords(&status));
        }
    });
}

// Without a cursor and without a pending row, this returns false.
bool Statement::next()
{
    if (m_singletonPending) {
        m_singletonPending = false;
        return true;
    }
    m_hasRow = false;
    if (!m_cursor)
        return false;
    const Connection& conn = connection();
    const bool more = guarded(*conn.client, [&] {
        Status status(*conn.client);
        // Only OK means a row was fetched; any other result ends the cursor.
        return m_cursor->fetchNext(&status, m_outputBuffer.data()) == Firebird::IStatus::RESULT_OK;
    });
    if (!more) {
        close();
        return false;
    }
    readRow();
    m_hasRow = true;
    return true;
}

// Decodes m_outputBuffer with the layout taken at prepare. BLOB fields are read in full within the
// statement's transaction as the row is read.
void Statement::readRow()
{
    const Connection& conn = connection();
    const ClientLibrary& client = *conn.client;
    const auto count = qsizetype(m_outputFields.size());
    const auto* base = reinterpret_cast<const unsigned char*>(m_outputBuffer.data());
    if (m_row.size() != count)
        m_row = QList<Value>(count);
    Value* row = m_row.data(); // detached once here, not per value
    guarded(client, [&] {
        for (qsizetype i = 0; i < count; ++i) {
            const OutputField& field = m_outputFields[size_t(i)];
            // A nonzero null indicator means NULL, whatever the data bytes hold.
            if (*reinterpret_cast<const short*>(base + field.nullOffset)) {
                row[i] = Value();
                continue;
            }
            const unsigned char* data = base + field.offset;
            const int scale = field.scale;
            // Integers with a negative scale become Decimal: a NUMERIC stored as 1234 with scale
            // -2 reads as Decimal(1234, 2), that is 12.34.
            auto integer = [&](qint64 n) { return scale < 0 ? Value(Decimal(n, -scale)) : Value(n); };
            Value v;
            switch (field.type) {
            case SQL_SHORT: {
                qint16 n;
                std::memcpy(&n, data, sizeof n);
                v = integer(n);
                break;
            }
            case SQL_LONG: {
                qint32 n;
                std::memcpy(&n, data, sizeof n);
                v = integer(n);
                break;
            }
            case SQL_INT64: {
                qint64 n;
                std::memcpy(&n, data, sizeof n);
                v = integer(n);
                break;
            }
            case SQL_FLOAT: {
                float f;
                std::memcpy(&f, data, sizeof f);
                v = Value(double(f));
                break;
            }
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, data, sizeof d);
                v = Value(d);
                break;
            }
            case SQL_BOOLEAN: v = Value(int(*data != 0)); break;
            case SQL_TEXT:
            case SQL_VARYING: {
                QByteArray b;
                if (field.type == SQL_TEXT) {
                    // CHAR keeps its full declared length, padding included.
                    b = QByteArray(reinterpret_cast<const char*>(data), field.length);
                } else {
                    quint16 length;
                    std::memcpy(&length, data, sizeof length);
                    b = QByteArray(reinterpret_cast<const char*>(data + sizeof length), length);
                }
                // OCTETS texts stay bytes; every other character set is decoded with fromWire.
                if (field.charSet == kCharsetOctets)
                    v = Value(b);
                else
                    v = Value(fromWire(b));
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE date;
                std::memcpy(&date, data, sizeof date);
                unsigned y, m, d;
                client.util()->decodeDate(date, &y, &m, &d);
                v = Value(QDate(int(y), int(m), int(d)));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME time;
                std::memcpy(&time, data, sizeof time);
                unsigned h, m, s, f;
                client.util()->decodeTime(time, &h, &m, &s, &f);
                // Ten-thousandths back to milliseconds: 2500 gives 250.
                v = Value(QTime(int(h), int(m), int(s), int(f / 10)));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof ts);
                unsigned y, mo, d, h, mi, s, f;
                client.util()->decodeDate(ts.timestamp_date, &y, &mo, &d);
                client.util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
                v = Value(
                    QDateTime(QDate(int(y), int(mo), int(d)), QTime(int(h), int(mi), int(s), int(f / 10))));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                const QByteArray b = readBlob(client, conn.attachment, m_transaction->handle(), id);
                // Subtype 1 is a text BLOB, decoded unless its character set is OCTETS.
                const bool text = field.subType == 1 && field.charSet != kCharsetOctets;
                v = text ? Value(fromWire(b)) : Value(b);
                break;
            }
            // Types not listed above stop the row with an error that names the field.
            default:
                throw Error(QStringLiteral("Field \"%1\" has a type this program cannot read (%2)")
                                .arg(m_fieldNames.value(int(i)))
                                .arg(field.type));
            }
            row[i] = std::move(v);
        }
    });
}

void Statement::close()
{
    closeQuietly();
}

// The cursor is unregistered first. When close() fails, the cursor is released instead; either way
// the pointer is cleared without throwing.
void Statement::closeQuietly() noexcept
{
    if (!m_cursor)
        return;
    m_transaction->unregisterCursor(this);
    if (m_preparedOn) {
        QuietStatus status(*m_preparedOn->client);
        m_cursor->close(status.get());
        if (status.failed())
            m_cursor->release();
    }
    m_cursor = nullptr;
}

// Names are trimmed and upper-cased, matching how m_fieldIndex stores them.
int Statement::fieldIndex(const QString& name) const
{
    return m_fieldIndex.value(name.trimmed().toUpper(), -1);
}

Value Statement::value(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("The result has no field \"%1\"").arg(name));
    return value(index);
}

// The index is checked against the fields before any row is needed, so an unknown field is
// reported even with no current row.
Value Statement::value(int index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw Error(QStringLiteral("The result has no field number %1").arg(index));
    if (!m_hasRow)
        throw Error(QStringLiteral("No current row to read \"%1\" from").arg(m_fieldNames[index]));
    return m_row.value(index);
}

// The cursor is closed even when more rows remain; NULL comes back when there is no row or no
// field.
Value Statement::scalar()
{
    execute();
    Value v;
    if (next() && fieldCount() > 0)
        v = value(0);
    close();
    return v;
}

void Statement::releaseHandles() noexcept
{
    closeQuietly();
    dropPrepared();
}

// Metadata goes first, then the statement, which is freed with the client of the connection it was
// prepared on; when free fails, it is released. The signature is cleared so the next buildInput
// builds new metadata.
void Statement::dropPrepared() noexcept
{
    if (m_messageMeta)
        m_messageMeta->release();
    if (m_inputMeta)
        m_inputMeta->release();
    if (m_outputMeta)
        m_outputMeta->release();
    m_messageMeta = m_inputMeta = m_outputMeta = nullptr;
    m_messageSignature.clear();
    if (m_statement) {
        QuietStatus status(*m_preparedOn->client);
        m_statement->free(status.get());
        if (status.failed())
            m_statement->release();
        m_statement = nullptr;
    }
    if (m_preparedOn) {
        m_preparedOn->statements.erase(this);
        m_preparedOn.reset();
    }
}

} // namespace db
