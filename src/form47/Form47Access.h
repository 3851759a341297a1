// Who may use the form-47 tab, and the institution list of the form-47 wizard.
#pragma once

#include <QString>
#include <QStringList>

namespace catalog {
class SelectionProcedures;
}
namespace db {
class Database;
}
namespace common {
class IniFile;
}
namespace ui {
class Progress;
}

namespace form47 {

// The workstation identities allowed on the tab: key Form47Workstations of section Settings in
// otchet.ini, identities "computer;user" separated by ",", compared without regard to case.
QStringList permittedWorkstations(const common::IniFile& otchetIni);

// True when identity ("computer;user") is one of the permitted ones; with no permitted identities
// configured, the administrators' access group (3, full access) may use the tab.
bool mayUseForm47Tab(const QString& identity, const QStringList& permitted, int accessGroup);

// The administration page "Выгрузка в медстат / Формирование 47" belongs to the regional
// statistics office: it is shown only on a workstation registered (registr_lpu) for the office's
// institution key.
constexpr int medstatOfficeRegistration = 3150862;
bool mayUseMedstatPage(db::Database& database, const QString& machineKey);

// The wizard's check list: for every district of the annual selection, the institutions that
// SmenalpuTabl_Year gives for year and form "ф.30" with their short names, each as its key,
// twenty blanks and the short name.
QStringList wizardInstitutions(catalog::SelectionProcedures& procedures, const QString& lpu, int year,
                               const QString& machineKey, ui::Progress& progress);

} // namespace form47
