/*
 * Builds the taken-over lock message, inserting the former holder's name with arg().
 */
#include "catalog/TakenOverLock.h"

namespace catalog {

QString takenOverLockMessage(const QString& formerHolder)
{
    return QStringLiteral("Таблицу держал открытой пользователь: %1, но его программа завершилась, "
                          "не закрыв таблицу. Таблица открыта для Вас.")
        .arg(formerHolder);
}

} // namespace catalog
