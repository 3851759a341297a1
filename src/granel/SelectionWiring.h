// Puts the selection into granel's windows: the annual selection bar into the annual tab, the
// approval panel into the users tab, and fills every list at the first showing of the annual tab.
// Other parts of granel reach the selection through SelectionWiring::find(annualTab).
#pragma once

#include <QObject>

#include <memory>

namespace annual {
class AnnualTab;
}
namespace catalog {
class DbSelectionProcedures;
class FormApproval;
class KvartalSelection;
class LpuDirectory;
class YearSelection;
class YearSelectionBar;
} // namespace catalog
namespace common {
class Platform;
}
namespace shell {
class DataModule;
class UsersTab;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}

class SelectionWiring : public QObject
{
public:
    // Creates the wiring, owned by the annual tab. Call once the user has signed in.
    static SelectionWiring* install(shell::DataModule& dm, shell::Session& session,
                                    common::Platform& platform, ui::Prompter& prompter,
                                    annual::AnnualTab* annualTab, shell::UsersTab* usersTab);
    // The wiring installed on the annual tab, or null.
    static SelectionWiring* find(QObject* annualTab);

    ~SelectionWiring() override;

    catalog::YearSelection& yearSelection() { return *m_year; }
    catalog::KvartalSelection& kvartalSelection() { return *m_kvartal; }
    catalog::FormApproval& formApproval() { return *m_approval; }
    catalog::LpuDirectory& lpuDirectory() { return *m_directory; }
    catalog::YearSelectionBar* yearBar() const { return m_bar; }

    // The first showing of the annual tab (once per run, with a connected database).
    void firstShowing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectionWiring(shell::DataModule& dm, shell::Session& session, common::Platform& platform,
                    ui::Prompter& prompter, annual::AnnualTab* annualTab, shell::UsersTab* usersTab);

    shell::DataModule& m_dm;
    shell::Session& m_session;
    ui::Prompter& m_prompter;
    annual::AnnualTab* m_annualTab;
    QString m_machineKey;
    std::unique_ptr<catalog::DbSelectionProcedures> m_procedures;
    std::unique_ptr<catalog::FormApproval> m_approval;
    std::unique_ptr<catalog::LpuDirectory> m_directory;
    std::unique_ptr<catalog::YearSelection> m_year;
    std::unique_ptr<catalog::KvartalSelection> m_kvartal;
    catalog::YearSelectionBar* m_bar = nullptr;
    bool m_shown = false;
};
