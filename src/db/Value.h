// One value read from or sent to the database. NULL is a state of its own, distinct from an
// empty text and from 0; the to*() readers give the natural empty value for NULL.
#pragma once

#include "db/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <variant>

namespace db {

class Value
{
public:
    enum class Type { Null, Integer, Double, Decimal, Text, Bytes, Date, Time, DateTime };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(qint64(v)) {}
    Value(unsigned v) : m_data(qint64(v)) {}
    Value(long v) : m_data(qint64(v)) {}
    Value(long long v) : m_data(qint64(v)) {}
    Value(double v) : m_data(v) {}
    Value(const Decimal& v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* utf8) : m_data(QString::fromUtf8(utf8)) {}
    // Bytes go to binary BLOBs and OCTETS columns as they are.
    Value(const QByteArray& v) : m_data(v) {}
    Value(const QDate& v);
    Value(const QTime& v);
    Value(const QDateTime& v);

    // A null QVariant gives NULL; numbers, texts, byte arrays and dates map to their own type.
    static Value fromVariant(const QVariant& v);
    QVariant toVariant() const;

    Type type() const { return Type(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Numbers convert between each other (decimals round half away from zero to integers);
    // texts are parsed ("12,5" and "12.5" both read); NULL and unreadable texts give 0.
    int toInt() const { return int(toInt64()); }
    qint64 toInt64() const;
    double toDouble() const;
    Decimal toDecimal() const;
    // Text as stored (CHAR keeps its trailing blanks); numbers in plain form with '.'; dates ISO.
    QString toString() const;
    QByteArray toByteArray() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;

    friend bool operator==(const Value& a, const Value& b) { return a.m_data == b.m_data; }

private:
    std::variant<std::monostate, qint64, double, Decimal, QString, QByteArray, QDate, QTime, QDateTime>
        m_data;
};

} // namespace db
