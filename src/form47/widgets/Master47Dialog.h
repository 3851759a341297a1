// The wizard window "Мастер составления ф.47": explains the institution-list formula of a form-47
// condition and lists the institutions of the region with their keys to pick from.
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;

namespace form47 {

class Master47Dialog : public QDialog
{
public:
    explicit Master47Dialog(QWidget* parent = nullptr);

    // Fills the check list (items "key" + 20 blanks + short name).
    void setInstitutions(const QStringList& items);
    QListWidget* institutionList() const { return m_list; }
    // 0: one list for every column (step 2 enabled), 1: split by columns (step 1 enabled).
    void chooseAlgorithm(int index);
    bool columnStepEnabled() const;
    bool listStepEnabled() const;

    // The texts of the window that explain the formula.
    static QStringList ruleTexts();

private:
    QButtonGroup* m_algorithm;
    QGroupBox* m_step1;
    QGroupBox* m_step2;
    QLineEdit* m_firstColumn;
    QLineEdit* m_lastColumn;
    QListWidget* m_list;
    QPlainTextEdit* m_names;
    QPlainTextEdit* m_keys;
};

} // namespace form47
