// Look-ups on the institution directory for the selection: the rows of the search window, the
// consolidations an institution belongs to, the district under which an institution is listed,
// and this workstation's registered institution.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
}

namespace catalog {

struct LpuRow
{
    int id = 0;
    QString name;
    QString swod;
};

class LpuDirectory
{
public:
    explicit LpuDirectory(db::Database& database) : m_database(database) {}

    // Institutions and consolidations in use, for "Выбор ЛПУ".
    QList<LpuRow> actualList();
    // Names of the consolidations of a membership text (":12:40:").
    QStringList consolidationNames(const QString& swod);
    // The first district or group entry under which the selection lists the institution.
    QString raionOf(int idLpu);
    // reg_idlpu of the workstation with that machine key.
    std::optional<int> registeredLpu(const QString& machineKey);

private:
    db::Database& m_database;
};

} // namespace catalog
