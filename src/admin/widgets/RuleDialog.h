// The rule dialog TAddKontrolForm: the two sides and the sign of one rule, for adding
// ("Добавление нового условия контроля") or editing ("Редактирование условия контроля").
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace admin {

class RuleDialog : public QDialog
{
    Q_OBJECT
public:
    // signs: the editor's sign list without "Все"; sign: the edited rule's sign (empty: the first).
    RuleDialog(bool editing, const QStringList& signs, QWidget* parent = nullptr);

    void setRule(const QString& left, const QString& sign, const QString& right);
    QString left() const;
    QString sign() const;
    QString right() const;

private:
    QLineEdit* m_left;
    QComboBox* m_sign;
    QLineEdit* m_right;
};

} // namespace admin
