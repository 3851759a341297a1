// The members window: a grid over a bottom panel with "Excel".
#include "consolidation/widgets/MembersWindow.h"

#include "common/ErrorLog.h"
#include "office/DataSetExport.h"
#include "sheet/SheetError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace consolidation {

// Keeps its own copy of the member list for the export. The grid has a key column and a name
// column.
MembersWindow::MembersWindow(const QString& consolidationName, const QList<ListEntry>& members,
                             common::Platform& platform, QWidget* parent)
    : QDialog(parent), m_platform(platform), m_members(members), m_model(new QStandardItemModel(0, 2, this)),
      m_view(new QTableView(this))
{
    setObjectName(QStringLiteral("TSwodMembers"));
    setWindowTitle(membersCaption(consolidationName, int(members.size())));
    resize(500, 500);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("ЛПУ")});
    for (const ListEntry& m : members) {
        auto* key = new QStandardItem;
        // The key is stored as display data, so it stays an int in the model.
        key->setData(m.key, Qt::DisplayRole);
        key->setEditable(false);
        auto* name = new QStandardItem(m.name);
        name->setEditable(false);
        m_model->appendRow({key, name});
    }
    m_view->setModel(m_model);
    // Only the names show in the grid. The export still includes the keys.
    m_view->setColumnHidden(0, true);
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* excel = new QPushButton(QStringLiteral("Excel"), this);
    connect(excel, &QPushButton::clicked, this, [this] { exportToExcel(); });
    auto* panel = new QHBoxLayout;
    panel->addStretch();
    panel->addWidget(excel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(panel);
}

void MembersWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Makes the name column as wide as the view minus 50 pixels, but never narrower than 50.
    m_view->setColumnWidth(1, std::max(50, m_view->width() - 50));
}

// Builds the export from m_members in list order, not from the grid. It returns exportToWorkbook's
// result, or an empty string after a SheetError has been logged and shown.
QString MembersWindow::exportToExcel()
{
    office::DataSetTable table;
    table.fieldNames = {QStringLiteral("id_lpu"), QStringLiteral("name_lpu")};
    for (const ListEntry& m : m_members)
        table.rows.append({QVariant(m.key), QVariant(m.name)});
    office::ExportOptions options;
    // The folder is the one set in m_outputFolder.
    options.folder = m_outputFolder;
    try {
        return office::exportToWorkbook(table, {QStringLiteral("Код"), QStringLiteral("Наименование ЛПУ")},
                                        windowTitle(), &m_platform, options);
    } catch (const sheet::SheetError& e) {
        common::ErrorLog::record(e.message());
        QMessageBox::warning(this, windowTitle(), e.message());
        return {};
    }
}

} // namespace consolidation
