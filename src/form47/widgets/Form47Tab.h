// The tab "Форма 47": year, variant and table selectors, the tool buttons of the conditions sheet,
// the computation, the load of conditions and the wizard, the gauge and memo, and the sheet panel
// (hidden until a table is opened). The tab reaches the database through a context given when it
// is first shown, so that the program can build it before the connection exists.
#pragma once

#include "form47/Form47Sheet.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace catalog {
class SelectionProcedures;
}
namespace db {
class Database;
class Transaction;
} // namespace db
namespace sheet {
class SheetView;
class Workbook;
} // namespace sheet
namespace shell {
struct Session;
}
namespace ui {
class Prompter;
class WidgetProgress;
} // namespace ui

namespace form47 {

class Form47Sheet;

// What the tab needs from the program.
struct Form47TabContext
{
    db::Database* database = nullptr;
    db::Transaction* shared = nullptr;
    std::function<void()> commit; // commitShared
    shell::Session* session = nullptr;
    ui::Prompter* prompter = nullptr;
    catalog::SelectionProcedures* selection = nullptr; // for the wizard's list; may be null
    QString programDir;
    QString identity;      // "computer;user" of this workstation
    QString machineKey;    // passed to the selection procedure
    QStringList permitted; // workstation identities allowed on the tab (empty: administrators)
    int defaultYear = 0;   // the default reporting year; the year field starts one below it
};

class Form47Tab : public QWidget
{
public:
    using ContextProvider = std::function<Form47TabContext()>;
    explicit Form47Tab(ContextProvider provider, QWidget* parent = nullptr);
    ~Form47Tab() override;

    // The tool button actions by object name (ToolButtonOpen47, ToolButtonSave47, ToolButtonClose47,
    // ToolButtonSwod47, ToolButtonPlus47, ToolButtonMinus47, ToolButtonLoad47, ToolButtonMaster47).
    QAction* action(const QString& objectName) const;
    QLineEdit* yearEdit() const { return m_year; }
    int variant() const;
    void setVariant(int variant);
    // The table numbers of RGTabl47 and the chosen one (0 when none).
    QList<int> tables() const { return m_tableNumbers; }
    int chosenTable() const;
    void chooseTable(int tabl);
    bool sheetShown() const;
    bool contentAvailable() const;
    sheet::Workbook& workbook() { return *m_book; }
    Form47Sheet* conditionsSheet() { return m_sheet.get(); }

    // The operations of the buttons.
    void openClicked();
    void saveClicked();
    void closeClicked();
    void swodClicked();
    void loadClicked();
    void masterClicked();
    // Refills RGTabl47 for the year field's year.
    void refillTables();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ensureContext();
    std::optional<int> yearValue();
    void updateOpenCaption();
    QAction* addTool(const QString& objectName, const QString& hint);

    ContextProvider m_provider;
    std::optional<Form47TabContext> m_context;
    std::unique_ptr<sheet::Workbook> m_book;
    std::unique_ptr<ui::WidgetProgress> m_progress;
    std::unique_ptr<Form47Sheet> m_sheet;

    QWidget* m_content;
    QLabel* m_denied;
    QLineEdit* m_year;
    QButtonGroup* m_variants;
    QGroupBox* m_tableBox;
    QGridLayout* m_tableGrid;
    QButtonGroup* m_tableButtons;
    QList<int> m_tableNumbers;
    int m_tablesYear = 0; // the year m_tableNumbers were read for, 0 for none
    QProgressBar* m_gauge;
    QLineEdit* m_memo;
    QWidget* m_panel;
    QLabel* m_openCaption;
    sheet::SheetView* m_view;
    QList<QAction*> m_actions;
};

} // namespace form47
