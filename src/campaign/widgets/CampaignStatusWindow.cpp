/*
 * Builds and drives the status dialog. setStatus keeps the full status in m_all, and fillChoices
 * refills the form and district boxes from it. applyFilters then derives m_shown through
 * filtered() and sortInstitutions() and rebuilds the table model, the region label and the form
 * shares from it. Every filter control and the order box call applyFilters, and the export,
 * printing and double-click request all work on m_shown, so they follow the current filters and
 * order. "Обновить" reloads through the load function given to the constructor and goes through
 * setStatus again.
 */
#include "campaign/widgets/CampaignStatusWindow.h"

#include "campaign/StatusSheet.h"
#include "campaign/StatusText.h"
#include "office/widgets/PageSetupDialog.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetDialogs.h"
#include "ui/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace campaign {

namespace {

// Column 0 holds the key and column 1 the indented name; the form columns start at 2, and "Сдано"
// follows the last form.
constexpr int kNameColumn = 1;
constexpr int kFirstFormColumn = 2;

// Every cell is made read-only; edits would be lost on the next fillModel anyway.
QStandardItem* item(const QString& text)
{
    auto* i = new QStandardItem(text);
    i->setEditable(false);
    return i;
}

// One swatch and label per state, in legendStates order, coloured with the same stateColour as the
// table cells.
QWidget* legend(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("legend"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (CellState state : legendStates()) {
        auto* swatch = new QLabel(box);
        swatch->setFixedSize(16, 16);
        swatch->setStyleSheet(
            QStringLiteral("background:%1; border:1px solid #888;").arg(stateColour(state).name()));
        row->addWidget(swatch);
        row->addWidget(new QLabel(stateName(state), box));
        row->addSpacing(10);
    }
    row->addStretch(1);
    return box;
}

} // namespace

// Builds the widgets and wiring only; the table stays empty until setStatus is called.
CampaignStatusWindow::CampaignStatusWindow(std::function<CampaignStatus()> load, ui::Prompter& prompter,
                                           QWidget* parent)
    : QDialog(parent), m_load(std::move(load)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("CampaignStatusWindow"));
    setWindowTitle(QStringLiteral("Сдача отчетов"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1100, 700);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    m_caption->setFont(bold);
    m_region = new QLabel(this);
    m_region->setObjectName(QStringLiteral("regionTally"));

    m_missingOnly = new QCheckBox(QStringLiteral("Только не сдавшие"), this);
    m_missingOnly->setObjectName(QStringLiteral("missingOnly"));
    m_form = new QComboBox(this);
    m_form->setObjectName(QStringLiteral("formFilter"));
    m_district = new QComboBox(this);
    m_district->setObjectName(QStringLiteral("districtFilter"));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("order"));
    m_order->addItems(
        {QStringLiteral("по коду"), QStringLiteral("по наименованию"), QStringLiteral("сначала не сдавшие")});
    auto* refreshButton = new QPushButton(QStringLiteral("Обновить"), this);
    refreshButton->setObjectName(QStringLiteral("refresh"));
    auto* exportButton = new QPushButton(QStringLiteral("В Excel"), this);
    exportButton->setObjectName(QStringLiteral("export"));
    auto* printButton = new QPushButton(QStringLiteral("Печать"), this);
    printButton->setObjectName(QStringLiteral("print"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(m_missingOnly);
    filters->addWidget(new QLabel(QStringLiteral("Форма:"), this));
    filters->addWidget(m_form);
    filters->addWidget(new QLabel(QStringLiteral("Район:"), this));
    filters->addWidget(m_district);
    filters->addWidget(new QLabel(QStringLiteral("Порядок:"), this));
    filters->addWidget(m_order);
    filters->addStretch(1);
    filters->addWidget(refreshButton);
    filters->addWidget(exportButton);
    filters->addWidget(printButton);

    m_model = new QStandardItemModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("statusTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setWordWrap(false);

    m_shares = new QLabel(this);
    m_shares->setObjectName(QStringLiteral("formShares"));
    m_shares->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_region);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_shares);
    layout->addWidget(legend(this));

    // A filter or order change only rebuilds m_shown from m_all; nothing is reloaded through
    // m_load.
    connect(m_missingOnly, &QCheckBox::toggled, this, [this] { applyFilters(); });
    connect(m_form, &QComboBox::currentIndexChanged, this, [this] { applyFilters(); });
    connect(m_district, &QComboBox::currentIndexChanged, this, [this] { applyFilters(); });
    connect(m_order, &QComboBox::currentIndexChanged, this, [this] { applyFilters(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportWorkbook(); });
    connect(printButton, &QPushButton::clicked, this, [this] { printStatus(); });
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { cellDoubleClicked(i); });
}

void CampaignStatusWindow::setStatus(const CampaignStatus& status)
{
    // m_all is kept whole, so widening a filter again after narrowing it needs no reload.
    m_all = status;
    m_caption->setText(statusCaption(status.year, status.period));
    // The choices are refilled before filtering, so that applyFilters reads combo boxes that match
    // the new status.
    fillChoices();
    applyFilters();
}

void CampaignStatusWindow::refresh()
{
    // Without a load function the button does nothing.
    if (m_load)
        setStatus(m_load());
}

void CampaignStatusWindow::fillChoices()
{
    // The current choices are remembered by their data (forma or consolidation key), not by index,
    // so they survive a reload in which forms or districts moved.
    const QVariant form = m_form->currentData();
    const QVariant district = m_district->currentData();
    // The blockers stop clear() and addItem from firing currentIndexChanged, which would run
    // applyFilters once per change against half-filled lists; setStatus runs it once afterwards.
    const QSignalBlocker formBlocker(m_form);
    const QSignalBlocker districtBlocker(m_district);
    m_form->clear();
    m_form->addItem(QStringLiteral("все формы"));
    for (const FormColumn& f : m_all.forms)
        m_form->addItem(f.name, f.forma);
    m_district->clear();
    m_district->addItem(QStringLiteral("все районы"));
    for (const DistrictStatus& d : m_all.districts)
        m_district->addItem(d.name, d.consolidationKey);
    // qMax falls back to index 0, the "все" entry, when findData returns -1 because the remembered
    // item is gone.
    m_form->setCurrentIndex(qMax(0, m_form->findData(form)));
    m_district->setCurrentIndex(qMax(0, m_district->findData(district)));
}

void CampaignStatusWindow::applyFilters()
{
    StatusFilter filter;
    filter.missingOnly = m_missingOnly->isChecked();
    // Index 0 is the "все" entry and leaves that part of the filter unset.
    if (m_form->currentIndex() > 0)
        filter.forma = m_form->currentData().toInt();
    if (m_district->currentIndex() > 0)
        filter.district = m_district->currentData().toInt();
    m_shown = filtered(m_all, filter);
    // The order box's index is cast straight to SortOrder, so the order of its three items has to
    // match that enum's values.
    sortInstitutions(m_shown, SortOrder(m_order->currentIndex()));
    fillModel();
}

void CampaignStatusWindow::fillModel()
{
    const CampaignStatus& s = m_shown;
    const int forms = int(s.forms.size());
    // With 3 forms, for example, the forms take columns 2 to 4 and "Сдано" column 5, giving 6
    // columns in all.
    const int totalColumn = kFirstFormColumn + forms;
    // clear() also drops the header labels, which is why they are set again below.
    m_model->clear();
    m_model->setColumnCount(totalColumn + 1);
    QStringList headings{QStringLiteral("Код"), QStringLiteral("Район, учреждение")};
    for (const FormColumn& f : s.forms)
        headings << f.name;
    headings << QStringLiteral("Сдано");
    m_model->setHorizontalHeaderLabels(headings);

    const QColor districtColour(0xE8, 0xEE, 0xF7);
    for (int d = 0; d < s.districts.size(); ++d) {
        const DistrictStatus& district = s.districts[d];
        QList<QStandardItem*> row{
            item(district.consolidationKey > 0 ? QString::number(district.consolidationKey) : QString()),
            item(district.name)};
        // Each institution that must fill form c adds 1 to required, and also to submitted when it
        // has figures. For example, 4 required with 3 having figures gives "3 из 4"; a form no
        // institution of the district must fill leaves the cell blank.
        for (int c = 0; c < forms; ++c) {
            Tally t;
            for (const InstitutionStatus& i : district.institutions) {
                t.required += i.cells.at(c).required() ? 1 : 0;
                t.submitted += i.cells.at(c).required() && i.cells.at(c).hasFigures() ? 1 : 0;
            }
            row << item(t.required > 0 ? QStringLiteral("%1 из %2").arg(t.submitted).arg(t.required)
                                       : QString());
        }
        // The last column takes the district's tally from the status rather than the per-form
        // counts above.
        row << item(tallyText(s.districtTally(d)));
        // District rows are bold on a light fill, so they stand apart from the indented
        // institution rows below them.
        for (QStandardItem* i : row) {
            QFont f = i->font();
            f.setBold(true);
            i->setFont(f);
            i->setBackground(districtColour);
        }
        m_model->appendRow(row);
        for (const InstitutionStatus& inst : district.institutions) {
            QList<QStandardItem*> r{item(QString::number(inst.idLpu)),
                                    item(QStringLiteral("    ") + inst.name)};
            // The key and name cells carry the institution but no form, so a double click there
            // lets cellDoubleClicked choose the form.
            r[0]->setData(inst.idLpu, LpuRole);
            r[1]->setData(inst.idLpu, LpuRole);
            for (int c = 0; c < forms; ++c) {
                const StatusCell& cell = inst.cells.at(c);
                QStandardItem* i = item(cellText(cell));
                i->setBackground(stateColour(cell.state));
                // Cells that need not be filled show only the state name; the others add the
                // cellDetail parts on a second line.
                i->setToolTip(cell.required()
                                  ? stateName(cell.state) + QStringLiteral("\n") + cellDetail(cell)
                                  : stateName(cell.state));
                i->setData(inst.idLpu, LpuRole);
                // FormRole holds the forma number, which cellDoubleClicked maps back to a column
                // through columnOf.
                i->setData(s.forms[c].forma, FormRole);
                i->setData(int(cell.state), StateRole);
                r << i;
            }
            // An institution with no form to fill gets a blank "Сдано" cell.
            r << item(inst.required()
                          ? QStringLiteral("%1 из %2").arg(inst.submittedForms()).arg(inst.requiredForms())
                          : QString());
            m_model->appendRow(r);
        }
    }
    // The region label and the form shares are computed from m_shown, so they describe the
    // filtered set, not m_all.
    m_region->setText(totalCaption(s) + QStringLiteral(": ") + tallyText(s.regionTally()));
    QStringList shares;
    for (int c = 0; c < forms; ++c)
        shares << s.forms[c].name + QStringLiteral(": ") + shareText(s.formTally(c));
    m_shares->setText(QStringLiteral("Доля сдавших по формам: ") + shares.join(QStringLiteral(";  ")));
    m_table->resizeColumnsToContents();
    // The name column is sized to its contents but capped at 420 pixels, so long names do not push
    // the form columns out of view.
    m_table->setColumnWidth(kNameColumn, qMin(m_table->columnWidth(kNameColumn), 420));
}

void CampaignStatusWindow::cellDoubleClicked(const QModelIndex& index)
{
    // The annual tab opens annual tables only.
    const QVariant lpu = index.data(LpuRole);
    // District rows carry no LpuRole, so clicks on them are ignored; so is any click while the
    // shown status is quarterly.
    if (!lpu.isValid() || m_shown.quarterly())
        return;
    const int idLpu = lpu.toInt();
    QVariant forma = index.data(FormRole);
    // The institution is looked up by key in m_shown to get its name and district; the first match
    // is used.
    for (const DistrictStatus& d : m_shown.districts)
        for (const InstitutionStatus& i : d.institutions) {
            if (i.idLpu != idLpu)
                continue;
            // On the name or the key: the first form the institution must fill.
            int column = forma.isValid() ? m_shown.columnOf(forma.toInt()) : -1;
            // When the cell has no FormRole, or columnOf gives -1, the first required column is
            // used, e.g. cells "not required, required, required" give column 1.
            if (column < 0)
                for (int c = 0; c < i.cells.size() && column < 0; ++c)
                    if (i.cells[c].required())
                        column = c;
            // An institution that must fill nothing sends an empty form name.
            const QString form = column >= 0 ? m_shown.forms[column].name : QString();
            // The district name is sent only when the district has a positive consolidation key;
            // otherwise it is empty.
            emit openTableRequested(idLpu, i.name, d.consolidationKey > 0 ? d.name : QString(), form);
            return;
        }
}

void CampaignStatusWindow::exportWorkbook()
{
    // A quarterly status puts both year and period in the suggested name; the annual status puts
    // the year alone.
    const QString suggested =
        m_shown.quarterly() ? QStringLiteral("Сдача отчетов %1-%2.xlsx").arg(m_shown.year).arg(m_shown.period)
                            : QStringLiteral("Сдача отчетов %1.xlsx").arg(m_shown.year);
    const auto path = m_prompter.chooseSaveFile(QStringLiteral("Сохранить в книгу"), suggested,
                                                QStringLiteral("Книга Excel (*.xlsx)"));
    // A cancelled dialog writes nothing.
    if (!path)
        return;
    QString file = *path;
    // The test ignores case, so a name already ending in ".XLSX" is kept as it is.
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        writeStatusWorkbook(m_shown, file);
    } catch (const sheet::SheetError& e) {
        m_prompter.message(e.message(), {}, ui::MessageKind::Error);
    }
}

void CampaignStatusWindow::printStatus()
{
    // A workbook built only for this print: the sheet is filled from m_shown, and printing happens
    // only when PageSetupDialog::edit returns true.
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    fillStatusSheet(s, m_shown);
    if (office::PageSetupDialog::edit(this, s))
        sheet::SheetDialogs::print(this, s);
}

} // namespace campaign
