// Connects the load and unload buttons of the annual tab to the exchange windows, which are
// created on first use and kept. The quarterly tab calls openUnload/openLoad with its own report.
#pragma once

#include "exchange/ExchangeFormat.h"

#include <QObject>
#include <QString>

#include <functional>

namespace annual {
class AnnualTab;
}
namespace common {
class Platform;
}
namespace shell {
class DataModule;
struct Session;
} // namespace shell
namespace ui {
class Prompter;
}
namespace exchange {
class UnloadDialog;
class LoadDialog;
struct ExchangeDialogContext;
} // namespace exchange

class ExchangeWiring : public QObject
{
public:
    ExchangeWiring(shell::DataModule& dm, shell::Session& session, common::Platform& platform,
                   ui::Prompter& prompter, QWidget* window);
    ~ExchangeWiring() override;

    // Connects the annual tab's ToolButtonLoadYear and ToolButtonOutYear; the wiring lives as long
    // as the tab.
    static void connectAnnualTab(annual::AnnualTab* tab, shell::DataModule& dm, shell::Session& session,
                                 common::Platform& platform, ui::Prompter& prompter);

    void openUnload(exchange::Report report);
    void openLoad(exchange::Report report);
    // The institution the quarterly windows start on (the quarterly tab's choice); unset, the
    // annual tab's institution is looked up in lpu_kvartal.
    void setQuarterlyInstitution(std::function<QString()> institution)
    {
        m_quarterlyInstitution = std::move(institution);
    }

private:
    exchange::ExchangeDialogContext context(exchange::Report report) const;

    shell::DataModule& m_dm;
    shell::Session& m_session;
    common::Platform& m_platform;
    ui::Prompter& m_prompter;
    QWidget* m_window;
    exchange::UnloadDialog* m_out = nullptr; // children of the window, created on first use
    exchange::LoadDialog* m_load = nullptr;
    std::function<QString()> m_quarterlyInstitution;
};
