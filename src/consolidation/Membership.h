// Membership of consolidations: an institution belongs to consolidation K when its swod text holds
// ":" + K + ":". The members of a year are those whose open_close says they were open in that year:
// the recalculation of a past year sums the institutions that reported then, not those open today.
// The lists the recalculation dialog and the members window read.
#pragma once

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

namespace consolidation {

// One entry of a list: a form (number and name) or an institution or consolidation (key and name).
struct ListEntry
{
    int key = 0;
    QString name;
    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// ":K:", the text a member's swod holds.
QString swodToken(int key);
bool isMemberOf(const QString& swod, int key);
// Consolidations whose figures are typed like an institution's and never recalculated.
bool isHandKept(int key);

// The report forms of sp_get_form_list, in its order.
QList<ListEntry> readForms(db::Transaction& tr);
// The consolidations (keys below 1000) by key.
QList<ListEntry> readConsolidations(db::Transaction& tr);
// The institutions open in the year whose swod names the consolidation (the ">>" list).
QList<ListEntry> readMembers(db::Transaction& tr, int consolidationKey, int year);
// The SQL condition "institution l was open in year :y" (the alias l and the parameter y fixed).
QString openInYearCondition();
// Caption of the members window: "Состав свода 'name' (N ЛПУ)".
QString membersCaption(const QString& consolidationName, int count);
// The first district of an institution (sp_get_raion_for_lpu_list); empty when none.
QString districtOf(db::Transaction& tr, int lpuKey);

} // namespace consolidation
