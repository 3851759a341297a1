// The editor of institution types "Гурппы ЛПУ": groups, the types of a group, the institutions of a
// type; groups and types added by name, institutions added through "Выбор ЛПУ" and removed.
#pragma once

#include "admin/InstitutionTypes.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QStandardItemModel;
class QTableView;

namespace admin {

class InstitutionTypesDialog : public QDialog
{
    Q_OBJECT
public:
    // chooseInstitution opens "Выбор ЛПУ" and gives the chosen key (nothing when cancelled).
    InstitutionTypesDialog(db::Database& database, ui::Prompter& prompter,
                           std::function<std::optional<int>()> chooseInstitution, QWidget* parent = nullptr);

    QComboBox* groupList() const { return m_groups; }
    QComboBox* typeList() const { return m_types; }
    int memberCount() const;

    void addGroup();
    void addType();
    void addInstitution();
    void removeInstitution();

private:
    void fillGroups();
    void fillTypes();
    void fillMembers();
    std::optional<int> currentType() const;
    void guarded(const std::function<void()>& work);

    InstitutionTypes m_types_;
    ui::Prompter& m_prompter;
    std::function<std::optional<int>()> m_choose;
    QComboBox* m_groups;
    QComboBox* m_types;
    QTableView* m_list;
    QStandardItemModel* m_model;
};

} // namespace admin
