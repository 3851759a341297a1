// The main window: the tabs of every subsystem, the status bar, the side panel, and the start and
// end of a working session (sign-in, access rights, releasing table locks).
#pragma once

#include "shell/AccessRights.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QTabWidget;

namespace common {
class Platform;
}
namespace ui {
class Prompter;
}

namespace shell {

class PasswordEntry;
class DataModule;
struct Session;

class MainWindow : public QMainWindow
{
public:
    MainWindow(DataModule& dm, Session& session, common::Platform& platform, ui::Prompter& prompter);

    // Adds a top-level tab; the first added is the annual tab TS1.
    void addPage(QWidget* page, const QString& caption);
    QTabWidget* pages() const { return m_pages; }
    QLabel* statusPanel(int index) const { return index == 0 ? m_userPanel : m_databasePanel; }

    // Caption, colours, current tab, blank memo and gauge, no open table.
    // Formerly FormCreate.
    void setUpWindow();
    // Sign-in and access rights; false when the program must end. The pages are hidden until the
    // user has signed in.
    // Formerly FormShow.
    bool startSession(PasswordEntry& passwordEntry);
    void applyAccessRights(const AccessRights& rights);
    // Shows text in a status-bar panel, widened to the text plus 15 pixels.
    void setStatusPanel(int index, const QString& text);

    // Lets other parts ask before the window closes (the unsaved-table question lives there).
    std::function<bool()> canClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window never grows past the screen it is on, whatever its contents ask for.
    void showEvent(QShowEvent* event) override;

private:
    // Formerly FormClose.
    void releaseUserLocks();

    DataModule& m_dm;
    Session& m_session;
    common::Platform& m_platform;
    ui::Prompter& m_prompter;
    QTabWidget* m_pages;
    QLabel* m_userPanel;
    QLabel* m_databasePanel;
    QString m_baseCaption;
};

// The window colour of the program: 14079659 as a Windows RGB value (red 171, green 214, blue 214).
QColor programColour();

} // namespace shell
