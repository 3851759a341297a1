// The window "Загрузка форм": stores the description document of a form for a year.
#pragma once

#include <QDialog>

class QLineEdit;

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace admin {

class FormDescriptionDialog : public QDialog
{
    Q_OBJECT
public:
    FormDescriptionDialog(db::Database& database, ui::Prompter& prompter, QWidget* parent = nullptr);

    void setValues(const QString& form, const QString& year, const QString& path);
    // "Загрузить": true when stored (the window then closes).
    bool load();

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
    QLineEdit* m_form;
    QLineEdit* m_year;
    QLineEdit* m_path;
};

} // namespace admin
