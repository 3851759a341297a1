// The members of a consolidation (">>" of the recalculation dialog): a 500 by 500 window captioned
// "Состав свода 'name' (N ЛПУ)" with the institutions' names under "ЛПУ" (the key column hidden)
// and an "Excel" button that exports the list with the titles "Код" and "Наименование ЛПУ".
#pragma once

#include "consolidation/Membership.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

namespace common {
class Platform;
}

namespace consolidation {

class MembersWindow : public QDialog
{
    Q_OBJECT
public:
    MembersWindow(const QString& consolidationName, const QList<ListEntry>& members,
                  common::Platform& platform, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    // "Excel": the file's path, empty when it could not be written.
    QString exportToExcel();
    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    common::Platform& m_platform;
    QList<ListEntry> m_members;
    QStandardItemModel* m_model;
    QTableView* m_view;
    QString m_outputFolder;
};

} // namespace consolidation
