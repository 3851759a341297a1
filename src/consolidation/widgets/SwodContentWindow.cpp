// "Состав свода": a table of contributors over a bottom row of buttons.
#include "consolidation/widgets/SwodContentWindow.h"

#include "common/ErrorLog.h"
#include "office/DataSetExport.h"
#include "sheet/SheetError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace consolidation {

namespace {

// Column indexes into the model, in the order the constructor appends each row's items: key, name,
// value.
enum Column { KeyColumn, NameColumn, ValueColumn };

} // namespace

// Builds a three-column model from the contributors in their given order and shows it in a
// row-selecting grid over a count label and the buttons. For Kind::Quarterly it also makes the
// window non-modal, kept on top and deleted when closed, with "Открыть МУ" disabled.
SwodContentWindow::SwodContentWindow(const QString& caption, const QList<Contributor>& contributors,
                                     common::Platform& platform, Kind kind, QWidget* parent)
    : QDialog(parent), m_platform(platform), m_kind(kind), m_model(new QStandardItemModel(0, 3, this)),
      m_view(new QTableView(this)), m_count(new QLabel(this)),
      m_excel(new QPushButton(QStringLiteral("Excel"), this)),
      m_open(new QPushButton(QStringLiteral("Открыть МУ"), this)),
      m_close(new QPushButton(QStringLiteral("Закрыть"), this))
{
    setObjectName(QStringLiteral("TSwodContent"));
    setWindowTitle(caption);
    resize(620, 420);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Код"), QStringLiteral("ЛПУ"), QStringLiteral("Значение")});
    for (const Contributor& c : contributors) {
        auto* key = new QStandardItem;
        key->setData(c.key, Qt::DisplayRole);
        auto* value = new QStandardItem;
        value->setData(c.value, Qt::DisplayRole);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow({key, new QStandardItem(c.name), value});
    }
    // Every cell is made read-only once all rows are in, so the grid can only be viewed.
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            m_model->item(r, c)->setEditable(false);
    m_view->setObjectName(QStringLiteral("DBGrid1"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    // The key stays in the model for openChosen, shownRows and the export, but it is not shown.
    m_view->setColumnHidden(KeyColumn, true);
    m_view->setColumnWidth(NameColumn, 400);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionsClickable(true);
    // Header clicks go to sortBy, which keeps the column and the ascending or descending toggle
    // itself.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &SwodContentWindow::sortBy);
    // The first row starts selected, so "Открыть МУ" has a current row without a click. An empty
    // list leaves no row selected, and openChosen then does nothing.
    if (m_model->rowCount() > 0)
        m_view->selectRow(0);
    m_count->setObjectName(QStringLiteral("Label1"));
    m_count->setText(QStringLiteral("Всего ЛПУ: %1").arg(m_model->rowCount()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addStretch();
    buttons->addWidget(m_excel);
    buttons->addWidget(m_open);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    connect(m_excel, &QPushButton::clicked, this, [this] { exportToExcel(); });
    connect(m_open, &QPushButton::clicked, this, &SwodContentWindow::openChosen);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // Only the quarterly window changes these settings; the annual one keeps QDialog's defaults.
    if (m_kind == Kind::Quarterly) {
        m_open->setEnabled(false);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setAttribute(Qt::WA_DeleteOnClose, true);
        setModal(false);
    }
}

// The window has no owner other than parent. WA_DeleteOnClose, set in the constructor, frees it on
// close, so the returned pointer must not be used after the window closes.
SwodContentWindow* SwodContentWindow::showQuarterly(const QString& caption,
                                                    const QList<Contributor>& contributors,
                                                    common::Platform& platform, QWidget* parent)
{
    auto* window = new SwodContentWindow(caption, contributors, platform, Kind::Quarterly, parent);
    window->show();
    return window;
}

// Reads the rows back from the model in its current row order, so after sortBy the list follows
// the sort shown.
QList<Contributor> SwodContentWindow::shownRows() const
{
    QList<Contributor> rows;
    for (int r = 0; r < m_model->rowCount(); ++r)
        rows.append({m_model->item(r, KeyColumn)->data(Qt::DisplayRole).toInt(),
                     m_model->item(r, NameColumn)->text(),
                     m_model->item(r, ValueColumn)->data(Qt::DisplayRole).toDouble()});
    return rows;
}

// The order flips only when the same column is clicked again while ascending; any other click
// sorts ascending. Because m_sortColumn starts at -1, the first click on "ЛПУ" sorts ascending, a
// second descending and a third ascending again.
void SwodContentWindow::sortBy(int column)
{
    m_order =
        (column == m_sortColumn && m_order == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    m_model->sort(column, m_order);
}

// Exports shownRows, so the workbook follows the sorted order on screen. The name and value widths
// passed are the view's current pixel widths divided by 6.
QString SwodContentWindow::exportToExcel()
{
    office::DataSetTable table;
    table.fieldNames = {QStringLiteral("id_lpu"), QStringLiteral("name_lpu"), QStringLiteral("data")};
    for (const Contributor& c : shownRows())
        table.rows.append({QVariant(c.key), QVariant(c.name), QVariant(c.value)});
    office::ExportOptions options;
    options.folder = m_outputFolder;
    options.firstCaptionColumn = 3;
    options.columnWidths = {0, 0, m_view->columnWidth(NameColumn) / 6.0,
                            m_view->columnWidth(ValueColumn) / 6.0};
    // A SheetError is logged and shown to the user, and the empty string tells the caller nothing
    // was written. Other exceptions pass through.
    try {
        return office::exportToWorkbook(table, {QStringLiteral("ЛПУ"), QStringLiteral("Значение")},
                                        windowTitle(), &m_platform, options);
    } catch (const sheet::SheetError& e) {
        common::ErrorLog::record(e.message());
        QMessageBox::warning(this, windowTitle(), e.message());
        return {};
    }
}

void SwodContentWindow::openChosen()
{
    // With no current row, which happens when the list is empty, no request is sent.
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    // Key and name are read before close(), which for a window with WA_DeleteOnClose also
    // schedules its deletion.
    const int key = m_model->item(current.row(), KeyColumn)->data(Qt::DisplayRole).toInt();
    const QString name = m_model->item(current.row(), NameColumn)->text();
    close();
    emit openInstitutionRequested(key, name);
}

} // namespace consolidation
