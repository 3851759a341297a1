// The monthly report program's one window.
#include "modreport/widgets/MonthlyReportWindow.h"

#include "modreport/BuiltInTemplate.h"
#include "modreport/ReportError.h"
#include "modreport/ReportSource.h"
#include "modreport/widgets/PreviewWindow.h"

#include "ui/Prompter.h"
#include "ui/widgets/WindowPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>

#include <algorithm>

namespace modreport {

namespace {

// Shows a ReportError's text as an error message through the prompter. Both the institution load
// and the report build use it, so a failing step ends quietly and the window stays open.
void reportFailure(ui::Prompter& prompter, const QString& text)
{
    prompter.message(text, QStringLiteral("Ошибка"), ui::MessageKind::Error);
}

} // namespace

// m_monthly is given references to m_source and m_report. m_report is declared before m_monthly in
// the class, so it is already constructed when m_monthly takes it.
MonthlyReportWindow::MonthlyReportWindow(ReportSource& source, ui::Prompter& prompter,
                                         const QString& programDir, const QString& reportFolder,
                                         QWidget* parent)
    : QMainWindow(parent), m_source(source), m_prompter(prompter), m_monthly(source, m_report, programDir)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Формирование отчётных форм реализации программы модернизации"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    // The report starts from the built-in template. The report folder from the settings is handed
    // to m_monthly before any run.
    m_report.setTemplate(BuiltInTemplate::create());
    m_monthly.setReportFolder(reportFolder);

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    grid->addWidget(new QLabel(QStringLiteral("Год:"), central), 0, 0);
    m_year = new QSpinBox(central);
    m_year->setObjectName(QStringLiteral("yearBox"));
    // Only 2011 and 2012 can be chosen, and the value goes straight to m_monthly.run.
    m_year->setRange(2011, 2012);
    m_year->setValue(2011);
    grid->addWidget(m_year, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("Месяц:"), central), 1, 0);
    m_month = new QComboBox(central);
    m_month->setObjectName(QStringLiteral("monthBox"));
    m_month->addItems({QStringLiteral("январь"), QStringLiteral("февраль"), QStringLiteral("март"),
                       QStringLiteral("апрель"), QStringLiteral("май"), QStringLiteral("июнь"),
                       QStringLiteral("июль"), QStringLiteral("август"), QStringLiteral("сентябрь"),
                       QStringLiteral("октябрь"), QStringLiteral("ноябрь"), QStringLiteral("декабрь")});
    // buildReport passes the combo's index, not its text, through MonthlyReport::monthNumber, so
    // the twelve items must stay in calendar order starting at index 0.
    m_month->setCurrentIndex(0);
    grid->addWidget(m_month, 1, 1);

    grid->addWidget(new QLabel(QStringLiteral("Форма:"), central), 2, 0);
    m_form = new QComboBox(central);
    m_form->setObjectName(QStringLiteral("formBox"));
    m_form->addItem(QStringLiteral("ф.485 (МЗСР) мес."));
    m_form->setCurrentIndex(0);
    grid->addWidget(m_form, 2, 1);

    auto* build = new QPushButton(QStringLiteral("Сформировать"), central);
    build->setObjectName(QStringLiteral("buildButton"));
    // The button spans columns 0 and 1 of row 3 and is aligned to the top, because row 3 is the
    // row that stretches.
    grid->addWidget(build, 3, 0, 1, 2, Qt::AlignTop);

    grid->addWidget(new QLabel(QStringLiteral("Учреждения:"), central), 0, 2);
    m_list = new QListWidget(central);
    m_list->setObjectName(QStringLiteral("institutionList"));
    // The list covers rows 1 to 3 of column 2. With column 2 and row 3 stretching, it takes the
    // extra space when the window grows.
    grid->addWidget(m_list, 1, 2, 3, 1);

    auto* strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("selectionStrip"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // The lambda captures strip, stripLayout and this by reference, so it is only valid inside the
    // constructor. The mode it passes on is 1 to tick all, 0 to untick all and 2 to flip each
    // item.
    const auto addSelectionButton = [&](const QString& name, const QString& text, int mode) {
        auto* button = new QPushButton(text, strip);
        button->setObjectName(name);
        // 150 pixels, or wider where the substituted font needs it, so no caption is cut.
        button->setFixedWidth(std::max(150, button->sizeHint().width()));
        // mode is captured by value because this slot runs long after addSelectionButton has
        // returned.
        connect(button, &QPushButton::clicked, this, [this, mode] { setAllTicks(mode); });
        stripLayout->addWidget(button);
    };
    addSelectionButton(QStringLiteral("selectAllButton"), QStringLiteral("Выделить все"), 1);
    addSelectionButton(QStringLiteral("clearSelectionButton"), QStringLiteral("Очистить выделение"), 0);
    addSelectionButton(QStringLiteral("invertSelectionButton"), QStringLiteral("Инвертировать выделение"), 2);
    stripLayout->addStretch();
    grid->addWidget(strip, 4, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);

    connect(build, &QPushButton::clicked, this, [this] { buildReport(); });

    // The minimum size takes the larger of 660 by 390 and the layout's hint on each side, so a
    // hint of 700 by 350 gives 700 by 390. The window opens at that size, centred on the primary
    // screen's available area.
    setMinimumSize(QSize(660, 390).expandedTo(minimumSizeHint()));
    resize(minimumSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MonthlyReportWindow::~MonthlyReportWindow()
{
    m_monthly.setReportFolder(QString());
}

// The institutions load on every show, not once in the constructor. Showing the window again
// therefore fetches the list anew and clears all ticks.
void MonthlyReportWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    loadInstitutions();
}

// clear runs only after the fetch succeeds, so when the fetch throws, the list keeps its previous
// items.
void MonthlyReportWindow::loadInstitutions()
{
    QList<Institution> institutions;
    try {
        institutions = m_source.institutions();
    } catch (const ReportError& error) {
        reportFailure(m_prompter, error.message());
        return;
    }
    m_list->clear();
    for (const Institution& institution : institutions) {
        auto* item = new QListWidgetItem(institution.name, m_list);
        // The id is kept in UserRole so idList reads it back whatever name is displayed.
        item->setData(Qt::UserRole, institution.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void MonthlyReportWindow::setAllTicks(int mode)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        // In mode 2, an item becomes Checked exactly when it was not Checked before. Any mode
        // other than 1 or 2 unticks every item.
        const bool ticked = mode == 2 ? item->checkState() != Qt::Checked : mode == 1;
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// Collects one (id, ticked) pair for each item in list order, including unticked ones.
// MonthlyReport::idList builds the text from these pairs.
QString MonthlyReportWindow::idList() const
{
    QList<std::pair<int, bool>> lines;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        lines.append({item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked});
    }
    return MonthlyReport::idList(lines);
}

// A failed run shows its error and returns false before the preview is touched, so an open preview
// keeps its earlier report.
bool MonthlyReportWindow::buildReport()
{
    try {
        m_monthly.run(idList(), m_year->value(), MonthlyReport::monthNumber(m_month->currentIndex()));
    } catch (const ReportError& error) {
        reportFailure(m_prompter, error.message());
        return false;
    }
    // The preview is created on the first successful build, parented to this window, and reused
    // afterwards. It is centred over this window only when it is created.
    if (!m_preview) {
        m_preview = new PreviewWindow(m_prompter, this);
        ui::centreOver(m_preview, this);
    }
    // The prepared report is handed over on each build, and raise brings an already open preview
    // to the front.
    m_preview->setReport(m_report.prepared());
    m_preview->show();
    m_preview->raise();
    return true;
}

} // namespace modreport
