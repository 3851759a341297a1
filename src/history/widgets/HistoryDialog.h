// "История значения": the changes of one figure (or of a whole table) read from the journal, newest
// first, in a table the person can read and close.
#pragma once

#include "history/FigureHistory.h"

#include <QDialog>

class QTableWidget;
class QLabel;

namespace db {
class Database;
}

namespace history {

class HistoryDialog : public QDialog
{
    Q_OBJECT
public:
    // `what` names the figure or the table above the list ("Строка 3, графа 2").
    HistoryDialog(const QList<FigureChange>& changes, const QString& what, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

    // Reads the changes the filter selects in a read transaction of its own and shows them; a
    // database error is shown in the window instead of the list.
    static void showFor(db::Database& database, const HistoryFilter& filter, const QString& what,
                        QWidget* parent);

private:
    QTableWidget* m_table;
};

} // namespace history
