// The passport half of the tab "Паспорт, Настройки": the institution chosen by name (or through
// "Выбор ЛПУ"), its address and contacts, saved through Update_lpu with the registration of this
// workstation. The index field takes at most six digits and the OMS field 1 or 2.
#pragma once

#include "admin/InstitutionPassport.h"

#include <QGroupBox>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace ui {
class WidgetProgress;
}

namespace admin {

class PassportPanel : public QGroupBox
{
    Q_OBJECT
public:
    // chooseInstitution opens "Выбор ЛПУ" and gives the chosen name (nothing when cancelled).
    // main is the shared transaction, commit commitShared.
    PassportPanel(db::Transaction& main, ui::Prompter& prompter, std::function<void()> commit,
                  QString machineKey, std::function<std::optional<QString>()> chooseInstitution,
                  QWidget* parent = nullptr);
    ~PassportPanel() override;

    // Fills the name list and shows the passport of name (the workstation's institution).
    void fill(const QString& name);
    // CBLpuPasportChange: shows the passport of the name in the list.
    void showChosen();
    void search();
    bool save();
    PassportFields fields() const;
    QComboBox* nameList() const { return m_names; }

signals:
    // After a passport was stored: the selection lists are refreshed by whoever owns them.
    void saved(const QString& name);
    // After every save, stored or not (the name matched nothing, a field or the database refused).
    void saveEnded();

private:
    QLineEdit* field(const char* name, int maxLength = 0);

    QProgressBar* m_gauge;
    QLineEdit* m_memo;
    std::unique_ptr<ui::WidgetProgress> m_progress;
    std::unique_ptr<InstitutionPassport> m_passport;
    QString m_machineKey;
    std::function<std::optional<QString>()> m_choose;
    QComboBox* m_names;
    QLineEdit *m_index, *m_punkt, *m_fioGlavvr, *m_telGlavvr, *m_fioStat, *m_telStat, *m_email, *m_oms;
};

} // namespace admin
