// The monthly report program's one window: year, month and form boxes, the institution list with
// its selection buttons, and "Сформировать", which builds the report and shows it in the preview.
#pragma once

#include "modreport/MonthlyReport.h"
#include "modreport/Report.h"

#include <QMainWindow>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace ui {
class Prompter;
}

namespace modreport {

class PreviewWindow;
class ReportSource;

class MonthlyReportWindow : public QMainWindow
{
    Q_OBJECT
public:
    // programDir is the executable's folder; reportFolder the RepPath setting.
    MonthlyReportWindow(ReportSource& source, ui::Prompter& prompter, const QString& programDir,
           const QString& reportFolder, QWidget* parent = nullptr);
    ~MonthlyReportWindow() override;

    // Empties the list and fills it with the institutions, all unticked.
    void loadInstitutions();
    // "Сформировать": runs every report step and shows the preview; false when a step failed.
    bool buildReport();

    QString idList() const;
    Report& report() { return m_report; }
    MonthlyReport& monthlyReport() { return m_monthly; }
    // The preview window, once a report has been shown.
    PreviewWindow* preview() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setAllTicks(int mode); // 0 untick, 1 tick, 2 flip

    ReportSource& m_source;
    ui::Prompter& m_prompter;
    Report m_report;
    MonthlyReport m_monthly;
    PreviewWindow* m_preview = nullptr;

    QSpinBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_form = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace modreport
