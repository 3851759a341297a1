// Fills the administration tab's sub-tabs (rules, catalogue, update files, institutions,
// monitoring), connects the annual tab's "Обновление для годового", and puts the passport and the
// form-description window on the tab "Паспорт, Настройки".
#pragma once

namespace admin {
class AdminTab;
}
namespace annual {
class AnnualTab;
}
namespace common {
class Platform;
}
namespace shell {
class DataModule;
class SettingsTab;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}
class QWidget;

namespace granel {

void wireAdminTab(admin::AdminTab& tab, shell::DataModule& dm, shell::Session& session,
                  ui::Prompter& prompter, common::Platform& platform, annual::AnnualTab& annualTab,
                  shell::SettingsTab& settingsTab, QWidget* window);

} // namespace granel
