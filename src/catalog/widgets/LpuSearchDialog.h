// The institution search window "Выбор ЛПУ": the institutions and consolidations in use, filtered
// as the person types, the match drawn in bold; Enter, a double click or "Выбрать" chooses.
#pragma once

#include "catalog/LpuDirectory.h"

#include <QDialog>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QStatusBar;
class QTableView;
class QTimer;

namespace catalog {

class LpuSearchDialog : public QDialog
{
public:
    // Rows are given (tests) or read from the directory.
    LpuSearchDialog(const QList<LpuRow>& rows, LpuDirectory* directory, QWidget* parent = nullptr);

    // The current row after OK.
    int idLpu() const;
    QString nameLpu() const;

    QLineEdit* searchField() const { return m_search; }
    QTableView* list() const { return m_list; }
    QStatusBar* statusLine() const { return m_status; }
    // Shown rows while a filter is in force.
    int shownCount() const;

    static QString prompt() { return QStringLiteral("Введите название учреждения для поиска"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFilter(const QString& text);
    void showConsolidations();
    QString currentSwod() const;

    LpuDirectory* m_directory;
    QLineEdit* m_search;
    QTableView* m_list;
    QStatusBar* m_status;
    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_proxy;
    // Runs 300 ms from the window's creation and from every click on a cell; a click while it runs
    // chooses the row.
    QTimer* m_clickTimer;
};

} // namespace catalog
