// A statement run many times with parameters of fixed types, for loops that send row after row:
// the input message is laid out once from the declared types, and every value is written straight
// into it by position (no look-up by name, no db::Value, no new layout per execution). Parameters
// are "?" marks, in order; each stays set until changed and starts NULL.
//
//     db::FixedStatement st(tr, "execute procedure update_data(?, ?, ?)",
//                           {FixedParameter::integer(), FixedParameter::text(40),
//                           FixedParameter::decimal(4)});
//     st.setInteger(0, 2024);
//     st.setText(1, QStringLiteral("01.02.2025 10:00"));
//     st.setDecimal(2, db::Decimal(12345, 4));
//     st.execute();
//
// The server converts each value to the parameter's own type, as it does for db::Statement; a text
// longer than its declared room is refused before anything is sent.
#pragma once

#include "db/Decimal.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
} // namespace Firebird

namespace db {

class Transaction;
namespace detail {
struct Connection;
}

struct FixedParameter
{
    enum class Kind { Integer, Decimal, Text } kind = Kind::Integer;
    int scale = 0;       // digits after the point of a decimal
    unsigned length = 0; // bytes of room of a text

    static FixedParameter integer() { return {Kind::Integer, 0, 0}; }
    static FixedParameter decimal(int scale) { return {Kind::Decimal, scale, 0}; }
    static FixedParameter text(unsigned length) { return {Kind::Text, 0, length}; }
};

class FixedStatement
{
public:
    // Prepares sql at once (throws db::Error on a bad text or when the marks and the parameters
    // given differ in number).
    FixedStatement(Transaction& transaction, const QString& sql,
                   const std::vector<FixedParameter>& parameters);
    ~FixedStatement();
    FixedStatement(const FixedStatement&) = delete;
    FixedStatement& operator=(const FixedStatement&) = delete;

    int parameterCount() const { return int(m_slots.size()); }

    void setInteger(int index, qint64 value);
    // Rescaled to the parameter's scale (rounding half away from zero).
    void setDecimal(int index, const Decimal& value);
    // In the connection's character set; throws db::Error when longer than the parameter's room.
    void setText(int index, const QString& text);
    void setNull(int index);
    void clearParameters();

    // Runs the statement with the values set; throws db::Error.
    void execute();

private:
    struct Slot
    {
        FixedParameter parameter;
        unsigned offset, nullOffset;
    };
    unsigned char* data(int index);
    void markSet(int index, bool set);

    Transaction& m_transaction;
    std::shared_ptr<detail::Connection> m_connection;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_metadata = nullptr;
    std::vector<Slot> m_slots;
    std::vector<quint64> m_buffer;
};

} // namespace db
