// The sub-tab "ЛПУ": institutions added from lpu.dbf (in "In" under the program folder), passport
// fields copied from the quarterly directory, and the editor of institution types.
#pragma once

#include "admin/widgets/AdminContext.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace admin {

class InstitutionPage : public QWidget
{
    Q_OBJECT
public:
    // chooseInstitution opens "Выбор ЛПУ" (the key chosen, nothing when cancelled).
    InstitutionPage(const AdminContext& context, std::function<std::optional<int>()> chooseInstitution,
                    QWidget* parent = nullptr);

    void addFromFile();
    void copyPassports();
    void openTypes();

private:
    AdminContext m_context;
    std::function<std::optional<int>()> m_choose;
};

} // namespace admin
