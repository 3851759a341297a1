/*
 * Maps an access group number to the caption suffix and to the switches of the main window's
 * actions that the group may use. Every switch starts at its default from AccessRights, and each
 * case turns off only what that group lacks. Group 4 keeps loading from disk and approving forms.
 * Group 3 and any unknown number gain the users tab; an unknown number also keeps every action and
 * gets an empty suffix.
 */
#include "shell/AccessRights.h"

namespace shell {

AccessRights accessRightsFor(int group)
{
    AccessRights r;
    switch (group) {
    case 1:
        r.captionSuffix = QStringLiteral("Только чтение");
        r.save = r.deleteTable = r.loadFromDisk = r.recalculateConsolidations = r.annualUpdate = false;
        break;
    case 2:
        r.captionSuffix = QStringLiteral("Внесения изменения");
        r.approveForms = false;
        break;
    case 3:
        r.captionSuffix = QStringLiteral("Полный доступ");
        r.usersTab = true;
        break;
    case 4:
        r.captionSuffix = QStringLiteral("Прием 62-ой формы");
        r.save = r.deleteTable = r.recalculateConsolidations = r.annualUpdate = false;
        break;
    default:
        r.usersTab = true;
        break;
    }
    return r;
}

const QStringList& accessGroupItems()
{
    static const QStringList items{QStringLiteral("Только чтение"), QStringLiteral("Внесение изменений"),
                                   QStringLiteral("Полный доступ"),
                                   QStringLiteral("Редактирование 62-ой формы")};
    // Built once on first call and returned by reference, so every caller shares the same list.
    return items;
}

} // namespace shell
