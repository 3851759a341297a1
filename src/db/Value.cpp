/*
 * Implements the conversions of Value, whose type is the index of the held std::variant
 * alternative, so the order of Type must match the variant's. Invalid dates and times become NULL
 * on construction, and fromVariant and toVariant bridge to QVariant. The to*() readers convert
 * from whichever alternative is held. Numeric readers parse text and bytes and fall back to zero;
 * date and time readers return a default, invalid value when nothing converts.
 */
#include "db/Value.h"

#include <cmath>

namespace db {

Value::Value(const QDate& v)
{
    // An invalid date, such as QDate(), leaves the value NULL.
    if (v.isValid())
        m_data = v;
}

Value::Value(const QTime& v)
{
    if (v.isValid())
        m_data = v;
}

Value::Value(const QDateTime& v)
{
    if (v.isValid())
        m_data = v;
}

Value Value::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    // Every integer kind, and bool as 0 or 1, becomes a 64-bit integer.
    case QMetaType::ULongLong: return Value(v.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: return Value(v.toDouble());
    case QMetaType::QByteArray: return Value(v.toByteArray());
    case QMetaType::QDate: return Value(v.toDate());
    case QMetaType::QTime: return Value(v.toTime());
    case QMetaType::QDateTime: return Value(v.toDateTime());
    // Any other type is stored as its toString() text, which is empty when QVariant cannot convert
    // it.
    default: return Value(v.toString());
    }
}

QVariant Value::toVariant() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return QVariant(std::get<qint64>(m_data));
    case Type::Double: return QVariant(std::get<double>(m_data));
    // Decimals leave as double, so digits beyond double precision are lost.
    case Type::Decimal: return QVariant(std::get<Decimal>(m_data).toDouble());
    case Type::Text: return QVariant(std::get<QString>(m_data));
    case Type::Bytes: return QVariant(std::get<QByteArray>(m_data));
    case Type::Date: return QVariant(std::get<QDate>(m_data));
    case Type::Time: return QVariant(std::get<QTime>(m_data));
    case Type::DateTime: return QVariant(std::get<QDateTime>(m_data));
    }
    return {};
}

qint64 Value::toInt64() const
{
    switch (type()) {
    case Type::Integer: return std::get<qint64>(m_data);
    // llround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Type::Double: return qint64(std::llround(std::get<double>(m_data)));
    case Type::Decimal: return std::get<Decimal>(m_data).toInt64();
    case Type::Text:
    // Text and bytes go through Decimal parsing, so "12.7" converts as the Decimal 12.7.
    case Type::Bytes: return toDecimal().toInt64();
    default: return 0;
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Integer: return double(std::get<qint64>(m_data));
    case Type::Double: return std::get<double>(m_data);
    case Type::Decimal: return std::get<Decimal>(m_data).toDouble();
    case Type::Text:
    case Type::Bytes: {
        QString t = toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? d : 0.0;
    }
    default: return 0.0;
    }
}

Decimal Value::toDecimal() const
{
    switch (type()) {
    case Type::Integer: return Decimal(std::get<qint64>(m_data), 0);
    case Type::Double: return Decimal::fromDouble(std::get<double>(m_data), 4);
    case Type::Decimal: return std::get<Decimal>(m_data);
    case Type::Text:
    case Type::Bytes: return Decimal::parse(toString()).value_or(Decimal());
    default: return Decimal();
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Null: return {};
    case Type::Integer: return QString::number(std::get<qint64>(m_data));
    // Uses the shortest text that reads back to the same double: 0.1 prints as "0.1".
    case Type::Double: return QString::number(std::get<double>(m_data), 'g', QLocale::FloatingPointShortest);
    case Type::Decimal: return std::get<Decimal>(m_data).toString();
    case Type::Text: return std::get<QString>(m_data);
    // Bytes map one to one onto Latin-1 characters.
    case Type::Bytes: return QString::fromLatin1(std::get<QByteArray>(m_data));
    case Type::Date: return std::get<QDate>(m_data).toString(Qt::ISODate);
    case Type::Time: return std::get<QTime>(m_data).toString(Qt::ISODateWithMs);
    case Type::DateTime: return std::get<QDateTime>(m_data).toString(Qt::ISODateWithMs);
    }
    return {};
}

QByteArray Value::toByteArray() const
{
    if (type() == Type::Bytes)
        return std::get<QByteArray>(m_data);
    if (isNull())
        return {};
    // Other values go out as the UTF-8 of their text, e.g. Integer 42 as "42".
    return toString().toUtf8();
}

QDate Value::toDate() const
{
    if (type() == Type::Date)
        return std::get<QDate>(m_data);
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data).date();
    if (type() == Type::Text)
        return QDate::fromString(std::get<QString>(m_data).trimmed(), Qt::ISODate);
    return {};
}

QTime Value::toTime() const
{
    if (type() == Type::Time)
        return std::get<QTime>(m_data);
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data).time();
    // Text is not parsed into a time.
    return {};
}

QDateTime Value::toDateTime() const
{
    if (type() == Type::DateTime)
        return std::get<QDateTime>(m_data);
    // A date becomes that day at midnight.
    if (type() == Type::Date)
        return QDateTime(std::get<QDate>(m_data), QTime(0, 0));
    if (type() == Type::Text)
        return QDateTime::fromString(std::get<QString>(m_data).trimmed(), Qt::ISODate);
    return {};
}

} // namespace db
