// The help tab "Справка": an annual box (lpu) and a quarterly box (lpu_kvartal), each with its
// consolidation and institution lists, the choices, "Показать", a label and a memo of lines. The
// annual box also has the year and the two population choices.
//
//     auto* tab = new consolidation::HelpTab(database);   // lists are read on the first showing
//     tabs->addTab(tab, "Справка");
#pragma once

#include "consolidation/HelpReport.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace consolidation {

class HelpTab : public QWidget
{
    Q_OBJECT
public:
    explicit HelpTab(db::Database& database, QWidget* parent = nullptr);
    ~HelpTab() override;

    void setPrompter(ui::Prompter* prompter) { m_prompter = prompter; }
    void fillLists();

    // One box's controls, for the tab and for tests.
    struct Box
    {
        HelpBox kind = HelpBox::Annual;
        QComboBox* consolidations = nullptr;
        QComboBox* institutions = nullptr;
        QLineEdit* year = nullptr; // annual box only
        QButtonGroup* choices = nullptr;
        QLabel* label = nullptr;
        QPlainTextEdit* memo = nullptr;
    };
    const Box& box(HelpBox kind) const { return kind == HelpBox::Annual ? m_annual : m_quarterly; }
    // "Показать" of a box.
    void showChoice(HelpBox kind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBox(Box& box, const QString& title);
    ui::Prompter& prompter();

    db::Database& m_database;
    ui::Prompter* m_prompter = nullptr;
    std::unique_ptr<ui::Prompter> m_ownPrompter;
    Box m_annual;
    Box m_quarterly;
    bool m_filled = false;
};

} // namespace consolidation
