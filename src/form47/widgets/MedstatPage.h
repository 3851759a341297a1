// The administration sub-tab "Выгрузка в медстат / Формирование 47": the Medstat folder with its
// recoding directory and export (group "Выгрузка в Медстат"), and the formation of form 47 from
// the conditions workbook (group "Формирование 47").
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace db {
class Database;
}
namespace ui {
class Prompter;
class WidgetProgress;
} // namespace ui

namespace form47 {

struct MedstatPageContext
{
    db::Database* database = nullptr;
    ui::Prompter* prompter = nullptr;
    QString medstatDir;   // MedstatDir of otchet.ini
    QString rulesPath;    // Rules47Path of otchet.ini, resolved
    QString territory;    // MedstatTerritory of otchet.ini
    QString outputFolder; // where the computed conditions workbook is saved
    std::function<bool(const QString&)> openFile;
};

class MedstatPage : public QWidget
{
public:
    explicit MedstatPage(MedstatPageContext context, QWidget* parent = nullptr);
    ~MedstatPage() override;

    QPushButton* recodeButton() const { return m_recode; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* formButton() const { return m_form; }
    QListWidget* formList() const { return m_forms; }
    QListWidget* form47Tables() const { return m_f47Tables; }
    QLineEdit* folderEdit() const { return m_folder; }
    QLineEdit* workbookEdit() const { return m_workbook; }
    QLabel* exportResult() const { return m_exportResult; }
    // The export's own gauge and status line (forming form 47 has its own in its half).
    QProgressBar* exportGauge() const { return m_exportGauge; }
    QLineEdit* exportMemo() const { return m_exportMemo; }
    QLineEdit* formationMemo() const { return m_memo; }
    QLabel* formationResult() const { return m_formResult; }
    void setYears(int exportYear, int formationYear);

    void recodeClicked();
    void exportClicked();
    void formClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* buildExportBox();
    QGroupBox* buildFormationBox();
    void refillExportLists();
    void refillTables();
    void refillForm47Tables();
    int chosenLpu();
    // The year typed in edit; nothing, after saying so, when it is not a whole number.
    std::optional<int> typedYear(const QLineEdit* edit);
    // The row of form 47 in the export's form list ("ф.47-новая", else the form numbered 47); -1
    // when there is none.
    int form47Item(int year) const;
    void updateExportEnabled();

    MedstatPageContext m_context;
    std::unique_ptr<ui::WidgetProgress> m_progress;       // forming form 47
    std::unique_ptr<ui::WidgetProgress> m_exportProgress; // the export and its recoding list
    QLineEdit* m_folder;
    QLineEdit* m_year;
    QListWidget* m_forms;
    QListWidget* m_tables;
    QCheckBox* m_perTable;
    QButtonGroup* m_swod;
    QListWidget* m_lpus;
    QPushButton* m_recode;
    QPushButton* m_export;
    QLabel* m_exportResult;
    QProgressBar* m_exportGauge;
    QLineEdit* m_exportMemo;
    QLineEdit* m_workbook;
    QLineEdit* m_f47Year;
    QListWidget* m_f47Tables;
    QButtonGroup* m_variant;
    QPushButton* m_form;
    QLabel* m_formResult;
    QProgressBar* m_gauge;
    QLineEdit* m_memo;
};

} // namespace form47
