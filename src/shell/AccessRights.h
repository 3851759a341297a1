// What each access group of polzovat may do in the main window.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

struct AccessRights
{
    QString captionSuffix;
    bool save = true;
    bool deleteTable = true;
    bool loadFromDisk = true;
    bool recalculateConsolidations = true;
    bool annualUpdate = true;
    bool approveForms = true; // the check box "Утверждение формы"
    bool usersTab = false;
};

// Group 1 "Только чтение", 2 "Внесения изменения", 3 "Полный доступ", 4 "Прием 62-ой формы";
// any other value disables nothing and adds an empty suffix.
AccessRights accessRightsFor(int group);

// The items of the "Уровень доступа" radio groups; item i is group i + 1.
const QStringList& accessGroupItems();

} // namespace shell
