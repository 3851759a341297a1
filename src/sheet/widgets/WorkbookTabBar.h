// Sheet tabs under a sheet view: one tab per sheet of a workbook, named like the sheet; choosing a
// tab makes that sheet current, and the tabs follow sheets inserted, deleted or renamed.
#pragma once

#include <QTabBar>

namespace sheet {

class Workbook;

class WorkbookTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit WorkbookTabBar(Workbook* book, QWidget* parent = nullptr);
    void refresh(); // rebuilds the tabs from the workbook

private:
    Workbook* m_book;
    bool m_refreshing = false;
};

} // namespace sheet
