#include "dbase/DbfField.h"

#include "dbase/Error.h"

#include <QList>

namespace dbase {

quint8 languageDriver(CodePage codePage)
{
    return codePage == CodePage::Oem866 ? 0x26 : 0xC9;
}

DbfField DbfField::character(const QString& name, int width)
{
    return {name, FieldType::Character, width, 0, 'C'};
}

DbfField DbfField::numeric(const QString& name, int width, int decimals)
{
    return {name, FieldType::Numeric, width, decimals, 'N'};
}

DbfField DbfField::date(const QString& name)
{
    return {name, FieldType::Date, 8, 0, 'D'};
}

DbfField DbfField::logical(const QString& name)
{
    return {name, FieldType::Logical, 1, 0, 'L'};
}

DbfField DbfField::parse(QStringView description)
{
    const QList<QStringView> parts = description.split(u';');
    bool widthOk = false;
    bool decimalsOk = false;
    const int width = parts.size() == 4 ? parts[2].trimmed().toInt(&widthOk) : 0;
    const int decimals = parts.size() == 4 ? parts[3].trimmed().toInt(&decimalsOk) : 0;
    const QStringView type = parts.size() == 4 ? parts[1].trimmed() : QStringView();
    if (!widthOk || !decimalsOk || type.size() != 1 || parts[0].trimmed().isEmpty())
        throw Error(QStringLiteral("Неверное описание поля \"%1\"").arg(description));
    const QString name = parts[0].trimmed().toString();
    switch (type.front().toUpper().unicode()) {
    case 'C': return character(name, width);
    case 'N': return numeric(name, width, decimals);
    case 'F': return {name, FieldType::Float, width, decimals, 'F'};
    case 'D': return date(name);
    case 'L': return logical(name);
    default: throw Error(QStringLiteral("Неизвестный тип поля в описании \"%1\"").arg(description));
    }
}

} // namespace dbase
