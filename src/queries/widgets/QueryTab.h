// The tab "Система запросов, Показатели": modes, lists, layouts, the query sheet F1Book1 with its
// tools, "Новая"/"Добавить" headers, "Выполнить запрос", the fixed query sheets and appendix 5.
#pragma once

#include "queries/Appendix5.h"
#include "queries/QueryHeader.h"
#include "queries/QueryTypes.h"
#include "sheet/SheetTypes.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace catalog {
class KvartalSelection;
class SelectionProcedures;
class YearSelection;
} // namespace catalog
namespace db {
class Database;
}
namespace sheet {
class SheetView;
class Workbook;
} // namespace sheet
namespace ui {
class Prompter;
}

namespace queries {

struct QueryTabContext
{
    db::Database* database = nullptr;
    std::function<void()> commit; // commitShared
    ui::Prompter* prompter = nullptr;
    QString programDir;
    QString reportsFolder;
    QString machineKey;
    catalog::YearSelection* yearSelection = nullptr;
    catalog::KvartalSelection* kvartalSelection = nullptr;
    catalog::SelectionProcedures* procedures = nullptr;
    std::function<int()> annualYear; // the annual tab's year (appendix 5's first showing)
    // The births-and-deaths source of appendix 5 (nullptr: appendix 5 reports it cannot connect).
    std::function<BirthDeathSource*()> birthDeath;
    std::function<bool(const QString&)> openFile;
};

class QueryTab : public QWidget
{
public:
    explicit QueryTab(const QueryTabContext& context, QWidget* parent = nullptr);
    ~QueryTab() override;

    sheet::Workbook& book() { return *m_book; }
    QueryMode mode() const { return m_mode; }
    QueryLayout layout() const;
    const HeaderState& headerState() const { return m_state; }

    // The operations behind the buttons (also for tests).
    void setMode(QueryMode mode);       // RadioGroup2
    void setLayout(QueryLayout layout); // RadioGroup1
    void fillAnnualLists();             // SpeedButton5
    void fillQuarterlyLists();          // SpeedButton21
    void writeHeader(bool append);      // Button7 / Button13
    void runQuery();                    // SpeedButton4 "Выполнить запрос"
    void selectGroups();                // Button12
    void loadFixedSheet();              // SpeedButton22
    void runAppendix5();                // "5 приложение"
    void showSectionIndicators();       // mouse-up on the section list
    void printSheet();                  // SpeedButton12: print settings, page set-up, print dialog
    void widenColumnsList(bool wide);   // SpeedButton27 / SpeedButton28

    QListWidget* list(int number) const; // CheckListBox1..4
    void tickAll(QListWidget* list, bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class YearSink;
    class KvartalSink;
    class RunProgress;

    void buildControls();
    QWidget* buildModeRow();
    QWidget* buildListsPanel();
    QWidget* buildLayoutBox();
    QWidget* buildToolBar();
    void enableModeControls();
    void refreshInstitutions();
    HeaderRequest headerRequest(bool append, bool* ok);
    void indicatorTicked(int row);
    void showProfiles(const QStringList& items);
    void copySelection(bool notice);
    void pasteClipboard();
    void editSelection(const std::function<void(sheet::CellRange)>& edit);

    QueryTabContext m_context;
    sheet::Workbook* m_book = nullptr;
    sheet::SheetView* m_view = nullptr;
    std::unique_ptr<YearSink> m_yearSink;
    std::unique_ptr<KvartalSink> m_kvartalSink;
    QueryMode m_mode = QueryMode::None;
    bool m_otherModeChosen = false;
    bool m_running = false;
    bool m_cancel = false;
    HeaderState m_state;
    std::optional<Appendix5Parameters> m_appendix5;

    QButtonGroup* m_modes = nullptr;
    QButtonGroup* m_layouts = nullptr;
    QLineEdit* m_year = nullptr;
    QComboBox* m_form = nullptr;
    QLineEdit* m_tabl = nullptr;
    QToolButton* m_fillAnnual = nullptr;
    QComboBox* m_kvart = nullptr;
    QLineEdit* m_yearKv = nullptr;
    QComboBox* m_kvartTabl = nullptr;
    QToolButton* m_fillQuarterly = nullptr;
    QComboBox* m_zapros = nullptr;
    QToolButton* m_openZapros = nullptr;
    QListWidget* m_lists[4] = {};
    QList<QCheckBox*> m_groups;
    QFrame* m_profilePanel = nullptr;
    QWidget* m_listsPanel = nullptr;
    QWidget* m_listBoxes[3] = {}; // the rows, columns and institutions lists with their buttons
    QWidget* m_layoutBox = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_stop = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLineEdit* m_memo = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace queries
