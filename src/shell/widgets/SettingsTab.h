// The tab "Паспорт, Настройки": the workstation's folders and database path, and the about window;
// the passport of an institution is put above the settings by the program (setPassportPanel).
#pragma once

#include "shell/WorkstationSettings.h"

#include <QWidget>

class QLineEdit;
class QToolBar;
class QGridLayout;

namespace shell {

class SettingsTab : public QWidget
{
public:
    SettingsTab(const QString& nastrPath, const QString& otchetPath, QWidget* parent = nullptr);

    void setSettings(const WorkstationSettings& settings);
    WorkstationSettings settings() const;
    QToolBar* toolBar() const { return m_toolBar; }
    // Puts the passport panel between the tool bar and the settings; the tab takes ownership.
    void setPassportPanel(QWidget* panel);

private:
    QLineEdit* addFolderRow(QGridLayout* grid, int row, const QString& label, const char* name,
                            const char* buttonName, bool grey);
    void save();

    QString m_nastrPath;
    QString m_otchetPath;
    QToolBar* m_toolBar;
    QLineEdit* m_kontr;
    QLineEdit* m_form;
    QLineEdit* m_tit;
    QLineEdit* m_basa;
};

} // namespace shell
