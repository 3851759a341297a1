// The demography window.
#include "demography/widgets/DemographyWindow.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "office/DataSetExport.h"
#include "sheet/SheetError.h"
#include "ui/Prompter.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace demography {

// ---- model ----

void DemographyModel::setRows(const QList<DemographyRow>& rows)
{
    // Replacing the rows also forgets every pending edit. Edits that were not saved are dropped
    // when another year is shown.
    beginResetModel();
    m_rows = rows;
    m_edited.clear();
    endResetModel();
}

int DemographyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DemographyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Only the display and edit roles carry data. A column past the row's values gives a null
// QVariant.
QVariant DemographyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = m_rows[index.row()].values.value(index.column());
    // Figures are edited as text: a number editor would drop the keys it cannot take (a letter, a
    // digit past its range) and store what is left without a word.
    if (role == Qt::EditRole && isNumberColumn(index.column()))
        return value.isNull() ? QString() : value.toString();
    return value;
}

// Only horizontal display headers get text, from gridTitles. The columns with empty titles are the
// ones showYear hides.
QVariant DemographyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return gridTitles().value(section);
}

// IdLpu and Yeary stay read-only because DemographyStore::update uses them to find the stored row.
Qt::ItemFlags DemographyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() != IdLpu && index.column() != Yeary)
        f |= Qt::ItemIsEditable;
    return f;
}

// Names are stored as typed, without trimming. Figures go through parseFigure. For example, "abc"
// typed into "Дети" sends figureRefusal's text to refused and returns false, so the view keeps the
// old value. A blank cell stores null.
bool DemographyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QVariant stored;
    if (index.column() == NameRaion) {
        stored = value.toString();
    } else {
        const auto figure = parseFigure(value.toString());
        if (!figure) {
            // The cell keeps its figure and the person is told why.
            if (refused)
                refused(figureRefusal(m_rows[index.row()], index.column(), value.toString()));
            return false;
        }
        stored = *figure;
    }
    m_rows[index.row()].values[index.column()] = stored;
    // m_edited holds row numbers, so editing one row several times leaves one pending save for it.
    m_edited.insert(index.row());
    emit dataChanged(index, index);
    // Both callbacks are optional members; each is called only when set.
    if (edited)
        edited();
    return true;
}

// ---- window ----

DemographyWindow::DemographyWindow(const DemographyContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("DemographyWindow"));
    setWindowTitle(QStringLiteral("Демография"));
    resize(1000, 560);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Год:"), this));
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("SpinEditYear"));
    const int current = m_context.currentYear;
    int low = current, high = current;
    // With a connection, the range of stored years is widened to include the current year. A
    // db::Error while reading leaves only the current year selectable. Without a connection the
    // range is fixed at 1990–2100.
    if (m_context.database && m_context.database->isConnected()) {
        try {
            db::Transaction tr(*m_context.database, db::Transaction::readParameters());
            if (const auto range = DemographyStore::yearRange(tr)) {
                // The current year stays reachable even outside the years present.
                low = std::min(low, range->first);
                high = std::max(high, range->second);
            }
        } catch (const db::Error&) {
        }
    } else {
        low = 1990;
        high = 2100;
    }
    // The range is set before the value; otherwise the current year would be clamped to the spin
    // box's default range.
    m_year->setRange(low, high);
    m_year->setValue(current);
    bar->addWidget(m_year);
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        bar->addWidget(b);
        return b;
    };
    QPushButton* show = button("ButtonShow", QStringLiteral("Показать"));
    m_save = button("ButtonSave", QStringLiteral("Сохранить изменения"));
    m_save->setEnabled(false);
    QPushButton* dbf = button("ButtonDbf", QStringLiteral("Выгрузить в *.DBF"));
    QPushButton* excel = button("ButtonExcel", QStringLiteral("Excel"));
    QPushButton* chart = button("ButtonChart", QStringLiteral("Диаграмма по выбранному району"));
    // This button has no handler and stays hidden.
    QPushButton* move = button("ButtonMove", QStringLiteral("Перенести в другой год"));
    move->hide();
    bar->addStretch(1);
    top->addLayout(bar);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(&m_model);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_grid->horizontalHeader()->setMinimumHeight(44);
    // AnyKeyPressed lets typing on a cell start editing it directly.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    top->addWidget(m_grid, 1);
    // The frozen view takes over the grid's selection model, so it must be built after the grid
    // has its model.
    buildFrozenColumns();

    m_model.edited = [this] { m_save->setEnabled(true); };
    m_model.refused = [this](const QString& text) {
        m_context.prompter->message(text, QString(), ui::MessageKind::Warning);
    };
    connect(show, &QPushButton::clicked, this, [this] { showYear(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveEdited(); });
    connect(dbf, &QPushButton::clicked, this, [this] { unloadDbf(); });
    connect(excel, &QPushButton::clicked, this, [this] { exportWorkbook(); });
    connect(chart, &QPushButton::clicked, this, [this] { showChart(); });
    // Leaving an edited row stores it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // This saves every pending row, not only the one just left, and only when the
                // current row actually changes.
                if (before.isValid() && now.row() != before.row() && !m_model.editedRows().empty())
                    saveEdited();
            });
}

void DemographyWindow::buildFrozenColumns()
{
    // A second view over the same model shows the district column on top of the grid's left edge.
    m_frozen = new QTableView(m_grid);
    m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
    m_frozen->setModel(&m_model);
    // Sharing the selection model keeps the current cell the same in both views. Qt requires the
    // two views to share one model for this.
    m_frozen->setSelectionModel(m_grid->selectionModel());
    // NoFocus keeps the keyboard, and so editing, with the main grid.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setMinimumHeight(44);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // The grid's viewport is placed under the overlay so the frozen columns are drawn on top of
    // it.
    m_grid->viewport()->stackUnder(m_frozen);
    // The scroll bars are synced both ways without looping, because setValue with an unchanged
    // value emits nothing.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, m_grid->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_grid->verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Only widths of IdLpu and NameRaion (sections 0 and 1) are mirrored into the overlay.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (section <= NameRaion) {
                    m_frozen->setColumnWidth(section, size);
                    updateFrozenGeometry();
                }
            });
    m_frozen->show();
}

void DemographyWindow::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    int width = 0;
    // The overlay shows IdLpu and NameRaion, and only those the grid does not hide; after showYear
    // that leaves only NameRaion. Its width is the sum of those columns.
    for (int c = 0; c < ColumnCount; ++c) {
        const bool fixed = c == IdLpu || c == NameRaion;
        m_frozen->setColumnHidden(c, !fixed || m_grid->isColumnHidden(c));
        if (fixed && !m_grid->isColumnHidden(c))
            width += m_grid->columnWidth(c);
    }
    // The overlay sits right of the vertical header and inside the frame. Its height covers the
    // header and the viewport.
    m_frozen->setGeometry(m_grid->verticalHeader()->width() + m_grid->frameWidth(), m_grid->frameWidth(),
                          width, m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
}

void DemographyWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    updateFrozenGeometry();
}

void DemographyWindow::showYear()
{
    if (!m_context.database || !m_context.database->isConnected()) {
        m_context.prompter->message(QStringLiteral("Нет подключения к серверу"));
        return;
    }
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        // Loading a year discards unsaved edits through setRows.
        m_model.setRows(DemographyStore::readYear(tr, m_year->value()));
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
        return;
    }
    // m_shown is what lets exportWorkbook and showChart run.
    m_shown = true;
    m_save->setEnabled(false);
    m_grid->setColumnHidden(IdLpu, true);
    m_grid->setColumnHidden(Yeary, true);
    m_grid->resizeColumnsToContents();
    // The district column is kept at least 160 pixels wide even when its contents are narrower.
    m_grid->setColumnWidth(NameRaion, std::max(m_grid->columnWidth(NameRaion), 160));
    updateFrozenGeometry();
}

bool DemographyWindow::saveEdited()
{
    if (!m_context.database)
        return false;
    // The set is copied because markStored changes the model's set during the loop.
    const std::set<int> rows = m_model.editedRows();
    // Rows are saved in ascending order. The first failure stops the loop: earlier rows stay
    // committed and stored, while the failed row and later rows remain pending.
    for (int row : rows) {
        try {
            // Every stored row is committed at once, in a transaction of its own.
            db::Transaction tr(*m_context.database, db::Transaction::writeParameters());
            DemographyStore::update(tr, m_model.rows()[row]);
            tr.commit();
            m_model.markStored(row);
        } catch (const db::Error& e) {
            m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
            m_grid->setCurrentIndex(m_model.index(row, NameRaion));
            return false; // the row stays in edit
        }
    }
    // After a full pass the Save button is disabled, unless some row is still pending.
    m_save->setEnabled(!m_model.editedRows().empty());
    return true;
}

void DemographyWindow::unloadDbf()
{
    if (!m_context.database || !m_context.database->isConnected()) {
        m_context.prompter->message(QStringLiteral("Нет подключения к серверу"));
        return;
    }
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        // unloadDemography reports its own failures. This handler only catches a failure to open
        // the transaction.
        unloadDemography(tr, m_context.programDir, *m_context.prompter);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
    }
}

void DemographyWindow::exportWorkbook()
{
    if (!m_shown) {
        m_context.prompter->message(QStringLiteral("Нет данных: сначала нажмите \"Показать\"."), QString(),
                                    ui::MessageKind::Warning);
        return;
    }
    office::DataSetTable table;
    table.fieldNames = fieldNames();
    // The export takes the rows as the model holds them, with unsaved edits. It includes all
    // fifteen columns, hidden ones too, in the order of fieldNames and exportCaptions.
    for (const DemographyRow& r : m_model.rows())
        table.rows.append(r.values);
    try {
        office::exportToWorkbook(table, exportCaptions(), QStringLiteral("Демография"), m_context.platform);
    } catch (const sheet::SheetError& e) {
        m_context.prompter->message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
    }
}

void DemographyWindow::showChart()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_shown || !current.isValid()) {
        m_context.prompter->message(QStringLiteral("Нет данных: выберите район в списке."), QString(),
                                    ui::MessageKind::Warning);
        return;
    }
    const DemographyRow& row = m_model.rows()[current.row()];
    QList<QPointF> points;
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        points = DemographyStore::chartPoints(tr, row.idLpu());
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
        return;
    }
    QDialog window(this);
    window.setObjectName(QStringLiteral("ChartWindow"));
    window.setWindowTitle(QStringLiteral("Диаграмма по району: ") + row.values.value(NameRaion).toString());
    window.resize(640, 420);
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Население всего"));
    series->setPointsVisible(true);
    series->append(points);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* years = new QValueAxis;
    years->setLabelFormat(QStringLiteral("%d"));
    auto* people = new QValueAxis;
    people->setLabelFormat(QStringLiteral("%d"));
    if (!points.isEmpty()) {
        // The years are padded by one on each side, with one tick per whole year. Points for 2015
        // to 2020 give the range 2014–2021 and 5+3=8 ticks. This relies on chartPoints returning
        // points in ascending year order.
        years->setRange(points.first().x() - 1, points.last().x() + 1);
        years->setTickCount(int(points.last().x() - points.first().x()) + 3);
    }
    chart->addAxis(years, Qt::AlignBottom);
    chart->addAxis(people, Qt::AlignLeft);
    series->attachAxis(years);
    series->attachAxis(people);
    // The chart owns the series and the view owns the chart. The modal dialog lives on the stack,
    // so all of these go when exec returns.
    auto* view = new QChartView(chart, &window);
    view->setObjectName(QStringLiteral("DBChart1"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window.exec();
}

} // namespace demography
