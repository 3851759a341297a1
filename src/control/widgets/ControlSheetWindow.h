// The control sheet window "Контроль формы": a window of its own that stays on top while its check
// box is ticked, the one-column sheet, printing (72 rows a page, with a page-range dialog) and
// saving as a text file; the saved path is shown under "Документ сохранен как:".
#pragma once

#include "control/ControlCorrectionHost.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPrinter;
class QTableView;

namespace control {

class ControlSheetModel;

class ControlSheetWindow : public QWidget, public ControlSheetDisplay
{
public:
    static constexpr int RowsPerPage = 72;

    explicit ControlSheetWindow(ControlSheetModel& sheet, QWidget* parent = nullptr);

    // Saving: builds the file name for the tab in front and writes the file (messages included);
    // the saved path or nothing.
    void setSaver(std::function<std::optional<QString>()> saver) { m_saver = std::move(saver); }
    // The window the sheet opens centred over (else the active window).
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Names the report the window's runs belong to in its caption ("Контроль формы — годовой
    // отчет"), so that the annual and quarterly windows can be told apart.
    void setReportName(const QString& report);

    void showSheet(bool stayOnTop) override;
    void hideSheet() override;

    // Pages of the last run: last used row / 72 + 1.
    int pageCount() const;
    // Pages the sheet takes on printer: rows at their own heights, taller when their text wraps.
    int printedPageCount(QPrinter& printer) const;
    // Prints pages from..to (1-based) of the sheet on printer; each row at its height with its text
    // wrapped, never cut.
    void printPages(QPrinter& printer, int from, int to) const;

    void print();
    void save();
    QTableView* view() const { return m_view; }
    QString savedPath() const;

private:
    struct PrintedRow
    {
        int row;
        double top;
        double height;
    };
    QFont printFont(const QPrinter& printer) const;
    QList<QList<PrintedRow>> layoutPages(QPrinter& printer) const;
    void applyStayOnTop(bool onTop);
    void applyRowHeights(int first, int last);

    ControlSheetModel& m_sheet;
    QTableView* m_view;
    QCheckBox* m_onTop;
    QLabel* m_savedPath;
    std::function<std::optional<QString>()> m_saver;
    QPointer<QWidget> m_owner;
};

} // namespace control
