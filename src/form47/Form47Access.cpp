// Access to the form-47 tab and the wizard's institution list.
#include "form47/Form47Access.h"

#include "catalog/LpuDirectory.h"
#include "catalog/SelectionProcedures.h"
#include "common/IniFile.h"
#include "ui/Progress.h"

namespace form47 {

// Each comma-separated item is trimmed and lowercased, and blank items are skipped, so an absent
// or empty key gives an empty list.
QStringList permittedWorkstations(const common::IniFile& otchetIni)
{
    QStringList out;
    const QString value =
        otchetIni.value(QStringLiteral("Settings"), QStringLiteral("Form47Workstations"), QString());
    for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            out << item.trimmed().toLower();
    return out;
}

bool mayUseForm47Tab(const QString& identity, const QStringList& permitted, int accessGroup)
{
    // An empty list falls back to the access group; once any identity is configured, the group no
    // longer matters.
    if (permitted.isEmpty())
        return accessGroup == 3;
    const QString me = identity.trimmed().toLower();
    for (const QString& p : permitted)
        if (p.trimmed().toLower() == me)
            return true;
    return false;
}

bool mayUseMedstatPage(db::Database& database, const QString& machineKey)
{
    // Compares the institution registered for this machine key with the office key; any other
    // registration hides the page.
    return catalog::LpuDirectory(database).registeredLpu(machineKey) == medstatOfficeRegistration;
}

QStringList wizardInstitutions(catalog::SelectionProcedures& procedures, const QString& lpu, int year,
                               const QString& machineKey, ui::Progress& progress)
{
    progress.setMemo(QStringLiteral("   Открытие \"Мастера заполнения\""));
    catalog::YearRequest first;
    first.lpu = lpu;
    first.year = year;
    first.formShort = QStringLiteral("ф.30");
    first.change = QStringLiteral("yeary");
    first.machineKey = machineKey;
    // The first call, without a district, only supplies the district list. Each district is then
    // asked with a copy of the same request.
    const QStringList districts = procedures.year(first).raions;
    QStringList items;
    progress.setRange(0, int(districts.size()));
    for (int i = 0; i < districts.size(); ++i) {
        catalog::YearRequest request = first;
        request.raion = districts[i];
        const catalog::YearAnswer answer = procedures.year(request);
        for (int k = 0; k < answer.lpuKeys.size(); ++k) {
            // value() gives an empty name when the name list is shorter than the key list, and
            // such keys are left out, as are keys with blank names.
            const QString shortName = answer.lpuShortNames.value(k).trimmed();
            if (!shortName.isEmpty())
                items << answer.lpuKeys[k].trimmed() + QString(20, QLatin1Char(' ')) + shortName;
        }
        progress.setPosition(i + 1);
    }
    progress.setPosition(0);
    progress.setMemo(QString());
    return items;
}

} // namespace form47
