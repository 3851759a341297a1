// Sheet tabs kept in step with a workbook.
#include "sheet/widgets/WorkbookTabBar.h"

#include "sheet/Workbook.h"

namespace sheet {

WorkbookTabBar::WorkbookTabBar(Workbook* book, QWidget* parent) : QTabBar(parent), m_book(book)
{
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    // Every layout change of the workbook rebuilds the tabs, so inserted, deleted and renamed
    // sheets show up.
    connect(m_book, &Workbook::layoutChanged, this, &WorkbookTabBar::refresh);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // The guard ignores the currentChanged signals that refresh itself causes, and the -1 sent
        // when the bar empties. Tab index 0 is sheet 1.
        if (!m_refreshing && index >= 0)
            m_book->setCurrentSheet(index + 1);
    });
    refresh();
}

void WorkbookTabBar::refresh()
{
    m_refreshing = true;
    const int n = m_book->numSheets();
    // Surplus tabs are removed from the end. Then tab i-1 is added or renamed to match sheet i,
    // and unchanged texts are left alone. Example: 3 tabs with 2 sheets loses the last tab.
    while (count() > n)
        removeTab(count() - 1);
    for (int i = 1; i <= n; ++i) {
        if (i > count())
            addTab(m_book->sheetName(i));
        else if (tabText(i - 1) != m_book->sheetName(i))
            setTabText(i - 1, m_book->sheetName(i));
    }
    setCurrentIndex(m_book->currentSheetIndex() - 1);
    m_refreshing = false;
}

} // namespace sheet
