// The sheet "Контроль" of the administration tab: one rule added with an explicit code (its family
// chosen in "ВИД КОНТРОЛЯ"), and the button that opens "Редактирование контроля".
#pragma once

#include "admin/widgets/AdminContext.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QLineEdit;

namespace admin {

class ControlRulePage : public QWidget
{
    Q_OBJECT
public:
    // formText gives the form field of the catalogue sheet (for in-form rules).
    ControlRulePage(const AdminContext& context, std::function<QString()> formText,
                    QWidget* parent = nullptr);

    void addRule();
    void openEditor();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AdminContext m_context;
    std::function<QString()> m_formText;
    QButtonGroup* m_family;
    QLineEdit* m_year;
    QLineEdit* m_left;
    QLineEdit* m_sign;
    QLineEdit* m_right;
    QLineEdit* m_text;
};

} // namespace admin
