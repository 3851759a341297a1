// The window "Состав свода" (object name TSwodContent): the member institutions that make up one
// consolidated figure, with their values, "Excel", "Открыть МУ" and "Закрыть". The caller reads the
// contributors and builds the caption; the window only shows them.
//
// Annual sheet (modal; "Открыть МУ" asks the caller to open the same table for the chosen member):
//
//     consolidation::SwodContentWindow w(caption, contributors, platform,
//                                        consolidation::SwodContentWindow::Kind::Annual, parent);
//     QObject::connect(&w, &consolidation::SwodContentWindow::openInstitutionRequested, ...);
//     w.exec();
//
// Quarterly grid (not modal: kept above the other windows, "Открыть МУ" disabled, freed when closed):
//
//     consolidation::SwodContentWindow::showQuarterly(caption, contributors, platform, parent);
//
// contributors: consolidation::Contributor {key, name, value} (ConsolidationContent.h); the label
// shows "Всего ЛПУ: " and their number; columns "ЛПУ" (400 wide) and "Значение", the key hidden;
// a click on a column title sorts by it, ascending and descending in turn.
#pragma once

#include "consolidation/ConsolidationContent.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace common {
class Platform;
}

namespace consolidation {

class SwodContentWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Annual, Quarterly };

    SwodContentWindow(const QString& caption, const QList<Contributor>& contributors,
                      common::Platform& platform, Kind kind, QWidget* parent = nullptr);

    // Shows the quarterly variant without blocking; the window deletes itself when closed.
    static SwodContentWindow* showQuarterly(const QString& caption, const QList<Contributor>& contributors,
                                            common::Platform& platform, QWidget* parent = nullptr);

    // The contributors in the order shown (after sorting).
    QList<Contributor> shownRows() const;
    QTableView* view() const { return m_view; }
    // "Excel": writes the list to a new workbook and opens it; the file's path (empty on failure).
    QString exportToExcel();
    // The folder exported workbooks go to (default: office::defaultOutputFolder()).
    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }

signals:
    // "Открыть МУ" on a chosen contributor (annual window only); the window closes afterwards.
    void openInstitutionRequested(int key, const QString& name);

private:
    void sortBy(int column);
    void openChosen();

    common::Platform& m_platform;
    Kind m_kind;
    QStandardItemModel* m_model;
    QTableView* m_view;
    QLabel* m_count;
    QPushButton* m_excel;
    QPushButton* m_open;
    QPushButton* m_close;
    QString m_outputFolder;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::DescendingOrder;
};

} // namespace consolidation
