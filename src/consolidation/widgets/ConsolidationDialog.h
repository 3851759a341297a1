// The dialog "Пересчёт сводов" (object name TCalculateSwod), opened modally from the annual tab:
// form and consolidation lists, the reporting year, ">>" (the members), "Пересчитать",
// "Пересчитать все формы свода" and "Закрыть". The lists are read when the dialog is shown, in a
// transaction of their own; the all-forms run shows its progress in the tab's gauge and memo.
//
//     consolidation::ConsolidationDialog dialog(database, tabProgress, platform, this);
//     dialog.exec();
#pragma once

#include "consolidation/Membership.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace common {
class Platform;
}
namespace db {
class Database;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace consolidation {

class ConsolidationDialog : public QDialog
{
    Q_OBJECT
public:
    ConsolidationDialog(db::Database& database, ui::Progress& progress, common::Platform& platform,
                        QWidget* parent = nullptr);
    ~ConsolidationDialog() override;

    // Tests answer the questions and read the messages through their own prompter.
    void setPrompter(ui::Prompter* prompter) { m_prompter = prompter; }
    // Reads the form and consolidation lists (done on the first showing).
    void fillLists();

    QComboBox* formBox() const { return m_forms; }
    QComboBox* consolidationBox() const { return m_consolidations; }
    QLineEdit* yearEdit() const { return m_year; }
    QPushButton* membersButton() const { return m_members; }
    QPushButton* recalculateButton() const { return m_recalculate; }
    QPushButton* recalculateAllButton() const { return m_recalculateAll; }
    // The members window opened last by ">>" (null before); it lives until the dialog closes.
    QDialog* lastMembersWindow() const { return m_lastMembers; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ListEntry chosen(QComboBox* box) const;
    QList<ListEntry> allForms() const;
    ui::Prompter& prompter();
    void showMembers();
    void recalculate();
    void recalculateAll();

    db::Database& m_database;
    ui::Progress& m_progress;
    common::Platform& m_platform;
    ui::Prompter* m_prompter = nullptr;
    std::unique_ptr<ui::Prompter> m_ownPrompter;
    QComboBox* m_forms;
    QComboBox* m_consolidations;
    QLineEdit* m_year;
    QPushButton* m_members;
    QPushButton* m_recalculate;
    QPushButton* m_recalculateAll;
    QPushButton* m_close;
    QDialog* m_lastMembers = nullptr;
    bool m_filled = false;
};

} // namespace consolidation
