// The query tab.
#include "queries/widgets/QueryTab.h"

#include "catalog/KvartalSelection.h"
#include "catalog/YearListSink.h"
#include "catalog/YearSelection.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "office/SheetClipboard.h"
#include "office/widgets/PageSetupDialog.h"
#include "queries/FixedQuerySheets.h"
#include "queries/QueryCatalog.h"
#include "queries/QueryGroups.h"
#include "queries/QueryHeader.h"
#include "queries/QuerySheetRun.h"
#include "queries/widgets/Appendix5Dialog.h"
#include "sheet/Workbook.h"
#include "sheet/widgets/SheetDialogs.h"
#include "sheet/widgets/SheetView.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace queries {

namespace {

// Unpacks an integer with red in the low byte, green in the next and blue in the third: 0x123456
// gives red 0x56, green 0x34, blue 0x12.
QColor windowsColour(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Flat auto-raised tool button with object name, caption and tooltip; every tool button of the tab
// is made here.
QToolButton* toolButton(const QString& name, const QString& text, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// A small picture of a layout: the names column, the items and the institutions.
QPixmap layoutPicture(QueryLayout layout)
{
    // An 8-pixel grid over 64 by 40 pixels: the top band stands for the header row, the left band
    // for the names column, and the caption in the remaining area shows which way the institutions
    // run.
    QPixmap pm(64, 40);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    for (int x = 0; x <= 64; x += 8)
        p.drawLine(x, 0, x, 40);
    for (int y = 0; y <= 40; y += 8)
        p.drawLine(0, y, 64, y);
    p.fillRect(0, 0, 64, 8, QColor(171, 214, 214));
    p.fillRect(0, 0, 16, 40, QColor(208, 232, 192));
    p.setPen(Qt::black);
    // Only InstitutionsDown draws the down arrow; ItemsDown and None both draw the right arrow.
    p.drawText(QRect(16, 8, 48, 32), Qt::AlignCenter,
               layout == QueryLayout::InstitutionsDown ? QStringLiteral("ЛПУ ↓") : QStringLiteral("ЛПУ →"));
    return pm;
}

} // namespace

// The institution and form lists the annual selection fills under "Показатели".
class QueryTab::YearSink : public catalog::YearListSink
{
public:
    // Forwards the annual selection's institutions into the institution list and its form names
    // into the form box.
    explicit YearSink(QueryTab& tab) : m_tab(tab) {}
    void clearInstitutions() override { m_tab.m_lists[2]->clear(); }
    void addInstitution(const QString& text) override { addChecked(m_tab.m_lists[2], text); }
    // Left empty: setMode clears the form box before refreshInstitutions, and addForm skips names
    // already present, so several districts add each form once.
    void clearForms() override {}
    void addForm(const QString& shortName) override
    {
        if (m_tab.m_form->findText(shortName) < 0)
            m_tab.m_form->addItem(shortName);
    }
    // Shared by both sinks and by every fill method: each new item is appended to the given list,
    // checkable and unticked.
    static void addChecked(QListWidget* list, const QString& text)
    {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

private:
    QueryTab& m_tab;
};

// The institution and table lists the quarterly selection fills under "Показатели".
class QueryTab::KvartalSink : public catalog::YearListSink
{
public:
    // Same as YearSink, but forms go to the quarterly table box, which this sink does clear
    // itself.
    explicit KvartalSink(QueryTab& tab) : m_tab(tab) {}
    void clearInstitutions() override { m_tab.m_lists[2]->clear(); }
    void addInstitution(const QString& text) override { YearSink::addChecked(m_tab.m_lists[2], text); }
    void clearForms() override { m_tab.m_kvartTabl->clear(); }
    void addForm(const QString& table) override
    {
        if (m_tab.m_kvartTabl->findText(table) < 0)
            m_tab.m_kvartTabl->addItem(table);
    }

private:
    QueryTab& m_tab;
};

// The tab's gauge and memo, with the stop button's request checked between cells.
class QueryTab::RunProgress : public ui::Progress
{
public:
    // Drives the gauge and memo through WidgetProgress; m_tab gives access to the cancel flag.
    RunProgress(QueryTab& tab) : m_tab(tab), m_widgets(tab.m_gauge, tab.m_memo) {}
    void setRange(int minimum, int maximum) override { m_widgets.setRange(minimum, maximum); }
    // Each position update runs the event loop, so other buttons of the tab can fire mid-run;
    // runQuery's m_running check keeps a second run from starting inside the first.
    void setPosition(int position) override
    {
        m_widgets.setPosition(position);
        QCoreApplication::processEvents(); // lets the stop button be pressed
    }
    void setMemo(const QString& text) override { m_widgets.setMemo(text); }
    // Raised by the stop button and lowered by runQuery at the start of each run.
    bool cancelled() const override { return m_tab.m_cancel; }

private:
    QueryTab& m_tab;
    ui::WidgetProgress m_widgets;
};

// The sinks are built in the initialiser but registered only after buildControls, because their
// callbacks write to m_lists and m_form, which must exist by then; each selection object that is
// present gets its sink under the key "Показатели", the same key refreshInstitutions passes.
QueryTab::QueryTab(const QueryTabContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_yearSink(std::make_unique<YearSink>(*this)),
      m_kvartalSink(std::make_unique<KvartalSink>(*this))
{
    setObjectName(QStringLiteral("TSQuery"));
    m_book = new sheet::Workbook(this);
    buildControls();
    if (m_context.yearSelection)
        m_context.yearSelection->registerList(QStringLiteral("Показатели"), m_yearSink.get());
    if (m_context.kvartalSelection)
        m_context.kvartalSelection->registerList(QStringLiteral("Показатели"), m_kvartalSink.get());
    enableModeControls();
}

QueryTab::~QueryTab()
{
    // Closing the window moves the focus out of the year box while this is being destroyed: its
    // editingFinished must not reach the tab any more.
    disconnect(m_year, nullptr, this, nullptr);
}

// One-based: 1 rows or sections, 2 columns or indicators, 3 institutions, 4 profiles; any other
// number gives null.
QListWidget* QueryTab::list(int number) const
{
    return number >= 1 && number <= 4 ? m_lists[number - 1] : nullptr;
}

// checkedId is -1 while no radio is ticked, which max turns into 0, QueryLayout::None; ids 1 and 2
// map directly.
QueryLayout QueryTab::layout() const
{
    return QueryLayout(std::max(0, m_layouts->checkedId()));
}

// Stacks the mode row, the lists beside the layout box, the tool bar, the sheet view (which takes
// the stretch) and the gauge, memo and status line; m_gauge and m_memo must exist before any
// RunProgress is made.
void QueryTab::buildControls()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addWidget(buildModeRow());
    auto* middle = new QHBoxLayout;
    m_listsPanel = buildListsPanel();
    middle->addWidget(m_listsPanel, 3);
    m_layoutBox = buildLayoutBox();
    middle->addWidget(m_layoutBox, 0);
    top->addLayout(middle);
    top->addWidget(buildToolBar());
    auto* sheetPanel = new QWidget(this);
    sheetPanel->setObjectName(QStringLiteral("Panel6"));
    auto* sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    m_view = new sheet::SheetView(m_book, sheetPanel);
    m_view->setObjectName(QStringLiteral("F1Book1"));
    sheetLayout->addWidget(m_view);
    top->addWidget(sheetPanel, 1);
    auto* bottom = new QHBoxLayout;
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_memo = new QLineEdit(this);
    m_memo->setReadOnly(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    bottom->addWidget(m_gauge, 1);
    bottom->addWidget(m_memo, 2);
    bottom->addWidget(m_status, 1);
    top->addLayout(bottom);

    // Ctrl is tested first, so Ctrl+Shift+Insert copies; copying from the keyboard shows the short
    // notice, the tool button does not.
    connect(m_view, &sheet::SheetView::keyPressed, this, [this](int key, Qt::KeyboardModifiers mods) {
        if (key == Qt::Key_Insert && (mods & Qt::ControlModifier))
            copySelection(true);
        else if (key == Qt::Key_Insert && (mods & Qt::ShiftModifier))
            pasteClipboard();
    });
}

QWidget* QueryTab::buildModeRow()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    auto* modes = new QGroupBox(box);
    modes->setObjectName(QStringLiteral("RadioGroup2"));
    auto* modeRow = new QHBoxLayout(modes);
    // Button ids 0 to 4 equal the QueryMode values, so a clicked id casts straight to the mode.
    m_modes = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("Абс. /год"), QStringLiteral("Показ./год"),
                                  QStringLiteral("Абс./кв"), QStringLiteral("Показ./кв"),
                                  QStringLiteral("Лист запр.")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], modes);
        m_modes->addButton(r, i);
        modeRow->addWidget(r);
    }
    // idClicked comes from clicks only, so setMode's own setChecked does not call setMode again.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) { setMode(QueryMode(id)); });
    grid->addWidget(modes, 0, 0, 1, 12);

    auto label = [box](const QString& text) { return new QLabel(text, box); };
    m_year = new QLineEdit(QStringLiteral("2015"), box);
    m_year->setObjectName(QStringLiteral("E2Year"));
    m_year->setMaximumWidth(60);
    m_form = new QComboBox(box);
    m_form->setObjectName(QStringLiteral("CB2Form"));
    m_form->setEditable(true);
    m_form->setMinimumWidth(160);
    m_tabl = new QLineEdit(box);
    m_tabl->setObjectName(QStringLiteral("E2Tabl"));
    m_tabl->setMaximumWidth(60);
    m_fillAnnual = toolButton(QStringLiteral("SpeedButton5"), QStringLiteral("Заполнить"),
                              QStringLiteral("Строки и графы таблицы или разделы показателей"), box);
    grid->addWidget(label(QStringLiteral("ГОД:")), 1, 0);
    grid->addWidget(m_year, 1, 1);
    grid->addWidget(label(QStringLiteral("Форма:")), 1, 2);
    grid->addWidget(m_form, 1, 3);
    grid->addWidget(label(QStringLiteral("Табл:")), 1, 4);
    grid->addWidget(m_tabl, 1, 5);
    grid->addWidget(m_fillAnnual, 1, 6);

    m_kvart = new QComboBox(box);
    m_kvart->setObjectName(QStringLiteral("CBKvart"));
    // Periods 1 to 7 as text; refreshInstitutions and fillQuarterlyLists read the choice with
    // toInt, headerRequest keeps the text.
    for (int p = 1; p <= 7; ++p)
        m_kvart->addItem(QString::number(p));
    m_yearKv = new QLineEdit(QStringLiteral("2016"), box);
    m_yearKv->setObjectName(QStringLiteral("E2YearKv"));
    m_yearKv->setMaximumWidth(60);
    m_kvartTabl = new QComboBox(box);
    m_kvartTabl->setObjectName(QStringLiteral("CBKvartTabl"));
    m_kvartTabl->setMinimumWidth(160);
    m_fillQuarterly =
        toolButton(QStringLiteral("SpeedButton21"), QStringLiteral("Заполнить"),
                   QStringLiteral("Строки и графы квартальной таблицы или разделы показателей"), box);
    grid->addWidget(label(QStringLiteral("КВАРТ:")), 2, 0);
    grid->addWidget(m_kvart, 2, 1);
    grid->addWidget(label(QStringLiteral("Год:")), 2, 2);
    grid->addWidget(m_yearKv, 2, 3);
    grid->addWidget(label(QStringLiteral("Табл.:")), 2, 4);
    grid->addWidget(m_kvartTabl, 2, 5);
    grid->addWidget(m_fillQuarterly, 2, 6);

    m_zapros = new QComboBox(box);
    m_zapros->setObjectName(QStringLiteral("CB2Zapros"));
    m_zapros->addItems(FixedQuerySheets::items());
    m_openZapros = toolButton(QStringLiteral("SpeedButton22"), QStringLiteral("Открыть"),
                              QStringLiteral("Загрузить лист запроса"), box);
    grid->addWidget(label(QStringLiteral("ЛИСТ ЗАПР.")), 1, 7);
    grid->addWidget(m_zapros, 1, 8, 1, 3);
    grid->addWidget(m_openZapros, 1, 11);

    connect(m_fillAnnual, &QToolButton::clicked, this, [this] { fillAnnualLists(); });
    connect(m_fillQuarterly, &QToolButton::clicked, this, [this] { fillQuarterlyLists(); });
    connect(m_openZapros, &QToolButton::clicked, this, [this] { loadFixedSheet(); });
    // Every finished edit empties the institution list, even while the box is disabled; the list
    // is refilled only when the box is enabled, that is in the annual modes.
    connect(m_year, &QLineEdit::editingFinished, this, [this] {
        m_lists[2]->clear();
        if (m_year->isEnabled())
            refreshInstitutions();
    });
    // Nothing is refreshed until the trimmed text is four characters long, so a year typed digit
    // by digit does not query on every keystroke; refreshInstitutions clears the list itself.
    connect(m_yearKv, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().size() == 4 && m_yearKv->isEnabled())
            refreshInstitutions();
    });
    return box;
}

QWidget* QueryTab::buildListsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList captions = {QStringLiteral("Данные из форм, Показатели"), QStringLiteral("Графы"),
                                  QStringLiteral("Учреждения"),
                                  QStringLiteral("Выберите профиль коек для расчёта показателей")};
    // Index 0 holds rows or sections, 1 columns or indicators, 2 institutions, 3 bed profiles; the
    // other methods address the lists by these indices.
    for (int i = 0; i < 4; ++i) {
        m_lists[i] = new QListWidget(panel);
        m_lists[i]->setObjectName(QStringLiteral("CheckListBox%1").arg(i + 1));
        m_lists[i]->setMinimumHeight(110);
    }
    // Builds one labelled column around m_lists[index] with a select-all button (omitted when
    // selectName is empty) and a reset button, records the box in m_listBoxes for widenColumnsList
    // and returns its layout so extra controls can go under the list.
    auto column = [&](int index, const QString& selectName, const QString& resetName, int at) {
        auto* box = new QWidget(panel);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new QLabel(captions[index], box));
        v->addWidget(m_lists[index], 1);
        auto* row = new QHBoxLayout;
        if (!selectName.isEmpty()) {
            auto* all = new QPushButton(QStringLiteral("Выделить всё"), box);
            all->setObjectName(selectName);
            // The lambdas capture the index and look the list up on each click.
            connect(all, &QPushButton::clicked, this, [this, index] { tickAll(m_lists[index], true); });
            row->addWidget(all);
        }
        auto* reset = new QPushButton(QStringLiteral("Сброс"), box);
        reset->setObjectName(resetName);
        connect(reset, &QPushButton::clicked, this, [this, index] { tickAll(m_lists[index], false); });
        row->addWidget(reset);
        v->addLayout(row);
        grid->addWidget(box, 0, at);
        m_listBoxes[index] = box;
        return v;
    };
    column(0, QStringLiteral("Button5"), QStringLiteral("Button6"), 0);
    QVBoxLayout* columns = column(1, QStringLiteral("Button9"), QStringLiteral("Button8"), 1);
    // The columns list over the whole panel, for long column and indicator names, and back.
    auto* widthRow = new QHBoxLayout;
    QToolButton* widen = toolButton(QStringLiteral("SpeedButton27"), QStringLiteral("⇔"),
                                    QStringLiteral("Расширить список граф"), panel);
    QToolButton* narrow = toolButton(QStringLiteral("SpeedButton28"), QStringLiteral("⇆"),
                                     QStringLiteral("Вернуть список граф к исходной ширине"), panel);
    connect(widen, &QToolButton::clicked, this, [this] { widenColumnsList(true); });
    connect(narrow, &QToolButton::clicked, this, [this] { widenColumnsList(false); });
    widthRow->addWidget(widen);
    widthRow->addWidget(narrow);
    widthRow->addStretch(1);
    columns->addLayout(widthRow);
    // Institutions get no select-all button; the first group tick box with "Выделить" ticks all of
    // them in selectGroups.
    QVBoxLayout* institutions = column(2, QString(), QStringLiteral("Button10"), 2);

    // Group tick boxes and "Выделить".
    auto* groups = new QWidget(panel);
    auto* groupGrid = new QGridLayout(groups);
    groupGrid->setContentsMargins(0, 0, 0, 0);
    const QStringList groupCaptions = QueryGroups::captions();
    // Three tick boxes per row: seven captions fill rows 0 to 2, and "Выделить" goes to row (7 +
    // 2) / 3 = 3, the first row after them.
    for (int i = 0; i < groupCaptions.size(); ++i) {
        auto* c = new QCheckBox(groupCaptions[i], groups);
        m_groups << c;
        groupGrid->addWidget(c, i / 3, i % 3);
    }
    auto* select = new QPushButton(QStringLiteral("Выделить"), groups);
    select->setObjectName(QStringLiteral("Button12"));
    connect(select, &QPushButton::clicked, this, [this] { selectGroups(); });
    groupGrid->addWidget(select, int(groupCaptions.size() + 2) / 3, 0);
    institutions->addWidget(groups);

    // The profile list, shown under the lists when a profile indicator is ticked.
    m_profilePanel = new QFrame(panel);
    auto* pv = new QVBoxLayout(m_profilePanel);
    pv->addWidget(new QLabel(captions[3], m_profilePanel));
    pv->addWidget(m_lists[3], 1);
    auto* prow = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Выделить всё"), m_profilePanel);
    all->setObjectName(QStringLiteral("Button4"));
    auto* none = new QPushButton(QStringLiteral("Сброс"), m_profilePanel);
    none->setObjectName(QStringLiteral("Button11"));
    auto* ok = new QPushButton(QStringLiteral("OK"), m_profilePanel);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    connect(all, &QPushButton::clicked, this, [this] { tickAll(m_lists[3], true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(m_lists[3], false); });
    connect(ok, &QPushButton::clicked, m_profilePanel, &QWidget::hide);
    prow->addWidget(all);
    prow->addWidget(none);
    prow->addWidget(ok);
    pv->addLayout(prow);
    m_profilePanel->hide();
    grid->addWidget(m_profilePanel, 1, 0, 1, 3);

    // Any item change in the sections list reloads the indicators in the indicator modes; tickAll
    // blocks these signals, so "Выделить всё" and "Сброс" do not reload.
    connect(m_lists[0], &QListWidget::itemChanged, this, [this] {
        if (isIndicatorMode(m_mode))
            showSectionIndicators();
    });
    // Only a new tick reacts; unticking an indicator leaves the profile list as it is.
    connect(m_lists[1], &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked)
            indicatorTicked(m_lists[1]->row(item));
    });
    return panel;
}

QWidget* QueryTab::buildLayoutBox()
{
    auto* box = new QGroupBox(QStringLiteral("Выберите расположение:"), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(box);
    m_layouts = new QButtonGroup(this);
    // Radio ids 1 and 2 equal the QueryLayout values, which layout() and setLayout rely on.
    for (int i = 1; i <= 2; ++i) {
        auto* r = new QRadioButton(QStringLiteral("%1.").arg(i), box);
        m_layouts->addButton(r, i);
        auto* picture = new QToolButton(box);
        picture->setObjectName(QStringLiteral("Image%1").arg(i));
        picture->setIcon(layoutPicture(QueryLayout(i)));
        picture->setIconSize(QSize(64, 40));
        picture->setAutoRaise(true);
        // Clicking a picture ticks the radio of the same layout.
        connect(picture, &QToolButton::clicked, this, [this, i] { setLayout(QueryLayout(i)); });
        grid->addWidget(r, i - 1, 0);
        grid->addWidget(picture, i - 1, 1);
    }
    auto* fresh = new QPushButton(QStringLiteral("Новая"), box);
    fresh->setObjectName(QStringLiteral("Button7"));
    fresh->setToolTip(QStringLiteral("Новая шапка"));
    auto* add = new QPushButton(QStringLiteral("Добавить"), box);
    add->setObjectName(QStringLiteral("Button13"));
    add->setToolTip(QStringLiteral("Добавить из другой таблицы"));
    m_run = new QPushButton(QStringLiteral("Выполнить запрос"), box);
    m_run->setObjectName(QStringLiteral("SpeedButton4"));
    m_stop = new QPushButton(QStringLiteral("Прервать"), box);
    m_stop->setObjectName(QStringLiteral("ButtonStop"));
    m_stop->setEnabled(false);
    auto* appendix = new QPushButton(QStringLiteral("5 приложение"), box);
    appendix->setObjectName(QStringLiteral("Button5Pril"));
    grid->addWidget(fresh, 2, 0);
    grid->addWidget(add, 2, 1);
    grid->addWidget(m_run, 3, 0, 1, 2);
    grid->addWidget(m_stop, 4, 0, 1, 2);
    grid->addWidget(appendix, 5, 0, 1, 2);
    // Both go through writeHeader; the flag picks QueryHeader::append, which continues from
    // m_state, instead of writeNew.
    connect(fresh, &QPushButton::clicked, this, [this] { writeHeader(false); });
    connect(add, &QPushButton::clicked, this, [this] { writeHeader(true); });
    connect(m_run, &QPushButton::clicked, this, [this] { runQuery(); });
    // Only raises the flag; the computation sees it through RunProgress::cancelled between cells.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(appendix, &QPushButton::clicked, this, [this] { runAppendix5(); });
    return box;
}

QWidget* QueryTab::buildToolBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Creates, connects and appends one tool button; buttons appear left to right in call order.
    auto add = [&](const char* name, const QString& text, const QString& hint, std::function<void()> action) {
        QToolButton* b = toolButton(QString::fromLatin1(name), text, hint, bar);
        connect(b, &QToolButton::clicked, this, std::move(action));
        row->addWidget(b);
        return b;
    };
    using sheet::CellRange;
    add("SpeedButton3", QStringLiteral("Очистить"), QStringLiteral("Очистить"),
        [this] { QueryHeader::replaceSheet(*m_book); });
    add("SB3", QStringLiteral("Копировать"), QStringLiteral("Ctrl+Insert\nКопировать выделенные ячейки"),
        [this] { copySelection(false); });
    add("SpeedButton26", QStringLiteral("Вставить"), QStringLiteral("Shift+Ins..\nВставить"),
        [this] { pasteClipboard(); });
    // Applies both alignments to every selected range inside editSelection's single update block.
    auto align = [this](sheet::HAlign h, sheet::VAlign v) {
        editSelection([&](CellRange r) {
            m_book->currentSheet().modifyFormat(r, [&](sheet::CellFormat& f) {
                f.hAlign = h;
                f.vAlign = v;
            });
        });
    };
    add("SpeedButton8", QStringLiteral("⇖"),
        QStringLiteral("выравнивание в ячейке - по левому верхнему краю"),
        [=] { align(sheet::HAlign::Left, sheet::VAlign::Top); });
    add("SpeedButton9", QStringLiteral("✛"), QStringLiteral("выравнивание в ячейке - по центру"),
        [=] { align(sheet::HAlign::Center, sheet::VAlign::Center); });
    add("SpeedButton10", QStringLiteral("⇗"),
        QStringLiteral("выравнивание в ячейке - по правому верхнему краю"),
        [=] { align(sheet::HAlign::Right, sheet::VAlign::Top); });
    add("SpeedButton13", QStringLiteral("↵"), QStringLiteral("выравнивание в ячейке - перенос по словам"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().setWrap(r, true); }); });
    add("SpeedButton14", QStringLiteral("→"), QStringLiteral("Отменить перенос по словам"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().setWrap(r, false); }); });
    add("SpeedButton11", QStringLiteral("↕"), QStringLiteral("Подбор высоты"), [this] {
        editSelection(
            [this](CellRange r) { m_book->currentSheet().fitRowHeights(r.firstRow, r.lastRow, true); });
    });
    add("SpeedButton15", QStringLiteral("□"), QStringLiteral("Обрамление выделенных ячеек"), [this] {
        editSelection([this](CellRange r) {
            // The outline and grid buttons differ only in the second border style: None here, Thin
            // for the grid button.
            m_book->currentSheet().setBorder(r, sheet::BorderStyle::Thin, sheet::BorderStyle::None,
                                             sheet::kBlack);
        });
    });
    add("SpeedButton16", QStringLiteral("▦"), QStringLiteral("Cетка"), [this] {
        editSelection([this](CellRange r) {
            m_book->currentSheet().setBorder(r, sheet::BorderStyle::Thin, sheet::BorderStyle::Thin,
                                             sheet::kBlack);
        });
    });
    // The flag of insertCells and deleteCells picks the direction; the vertical buttons pass true.
    add("SpeedButton17", QStringLiteral("+→"),
        QStringLiteral("Добавление скопированных ячеек по горизонтали"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().insertCells(r, false); }); });
    add("SpeedButton18", QStringLiteral("+↓"), QStringLiteral("Добавление скопированных ячеек по вертикали"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().insertCells(r, true); }); });
    add("SpeedButton19", QStringLiteral("−←"), QStringLiteral("Удаление выделенных ячеек - по горизонтали"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().deleteCells(r, false); }); });
    add("SpeedButton20", QStringLiteral("−↑"), QStringLiteral("Удаление выделенных ячеек - по вертикали"),
        [this] { editSelection([this](CellRange r) { m_book->currentSheet().deleteCells(r, true); }); });
    // The sheet over the lists and the layout box, and back.
    add("SpeedButton1", QStringLiteral("⤢"), QStringLiteral("Увеличить размеры окна"), [this] {
        // Hides the lists and the layout box so the sheet takes their height; SpeedButton2 shows
        // both again, also after widenColumnsList has hidden the layout box.
        m_listsPanel->hide();
        m_layoutBox->hide();
    });
    add("SpeedButton2", QStringLiteral("⤡"), QStringLiteral("Вернуться к исходному размеру"), [this] {
        m_listsPanel->show();
        m_layoutBox->show();
    });
    add("SpeedButton12", QStringLiteral("Печать"), QStringLiteral("Печать"), [this] { printSheet(); });
    row->addStretch(1);
    return bar;
}

void QueryTab::showEvent(QShowEvent* event)
{
    // Reapplied on every show, before the base handler runs.
    m_book->setDefaultFont(QStringLiteral("Arial Cyr"), 9);
    QWidget::showEvent(event);
}

// Signals are blocked while ticking, so the itemChanged handlers (indicator reload, profile
// lookup) do not run once per item.
void QueryTab::tickAll(QListWidget* l, bool on)
{
    const QSignalBlocker blocker(l);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Year and fill controls follow the annual or quarterly mode; the form and table inputs work only
// for annual figures, the quarterly table box only for quarterly figures, and the fixed-sheet mode
// disables all of them.
void QueryTab::enableModeControls()
{
    const bool annual = m_mode == QueryMode::AnnualFigures || m_mode == QueryMode::AnnualIndicators;
    const bool quarterly = isQuarterlyMode(m_mode);
    m_year->setEnabled(annual);
    m_fillAnnual->setEnabled(annual);
    m_form->setEnabled(m_mode == QueryMode::AnnualFigures);
    m_tabl->setEnabled(m_mode == QueryMode::AnnualFigures);
    m_kvart->setEnabled(quarterly);
    m_yearKv->setEnabled(quarterly);
    m_fillQuarterly->setEnabled(quarterly);
    m_kvartTabl->setEnabled(m_mode == QueryMode::QuarterlyFigures);
    // The fixed sheets stay usable only until another mode has been chosen.
    m_zapros->setEnabled(!m_otherModeChosen);
    m_openZapros->setEnabled(!m_otherModeChosen);
}

// Ticks the matching radio for calls from code (None has no button), notes that a non-fixed mode
// was chosen, then reloads institutions: annual modes empty the form box first so YearSink refills
// it, quarterly figures empty the table box; quarterly indicators and fixed sheets leave the lists
// as they are.
void QueryTab::setMode(QueryMode mode)
{
    if (QAbstractButton* b = m_modes->button(int(mode)))
        b->setChecked(true);
    if (mode != QueryMode::FixedSheets)
        m_otherModeChosen = true;
    m_mode = mode;
    enableModeControls();
    if (mode == QueryMode::AnnualFigures || mode == QueryMode::AnnualIndicators) {
        m_form->clear();
        refreshInstitutions();
    } else if (mode == QueryMode::QuarterlyFigures) {
        m_kvartTabl->clear();
        refreshInstitutions();
    }
}

// Only ids 1 and 2 have buttons, so None leaves the current tick unchanged.
void QueryTab::setLayout(QueryLayout l)
{
    if (QAbstractButton* b = m_layouts->button(int(l)))
        b->setChecked(true);
}

// resolveInstitutionAndCatalogueYear or resolveQuarterlyInstitution once for each district of the annual or
// quarterly bar.
void QueryTab::refreshInstitutions()
{
    // The selection objects fill the list back through the sinks registered under the same key; in
    // modes without a branch here the list is only emptied. An empty form box is sent as "ф.30".
    m_lists[2]->clear();
    const QString mode = QStringLiteral("Показатели");
    if ((m_mode == QueryMode::AnnualFigures || m_mode == QueryMode::AnnualIndicators) &&
        m_context.yearSelection) {
        catalog::YearSelection& sel = *m_context.yearSelection;
        const QString form =
            m_form->currentText().trimmed().isEmpty() ? QStringLiteral("ф.30") : m_form->currentText();
        for (const QString& raion : sel.bar().raions)
            sel.resolveInstitutionAndCatalogueYear(raion, sel.lpuText(), m_year->text().trimmed().toInt(),
                                                   form, QStringLiteral("yeary"), mode);
    } else if (m_mode == QueryMode::QuarterlyFigures && m_context.kvartalSelection) {
        catalog::KvartalSelection& sel = *m_context.kvartalSelection;
        for (const QString& raion : sel.bar().raions)
            sel.resolveQuarterlyInstitution(m_kvart->currentText().toInt(), raion, QString(),
                                            m_yearKv->text().trimmed().toInt(), QString(),
                                            QStringLiteral("raion"), mode);
    }
}

// Refills the first two lists from the catalogue for the annual modes and tints the institution
// list; in other modes, or without a database, the two lists just end up empty.
void QueryTab::fillAnnualLists()
{
    m_lists[0]->clear();
    m_lists[1]->clear();
    m_lists[2]->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; }").arg(windowsColour(14079659).name()));
    if (!m_context.database)
        return;
    ui::Prompter& prompter = *m_context.prompter;
    const int year = m_year->text().trimmed().toInt();
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        QueryCatalog catalog(tr);
        if (m_mode == QueryMode::AnnualFigures) {
            int key = 0;
            // The table-key lookup has its own handler so that a failure there is reported as a
            // missing year, form or table, while any other database error reaches the outer
            // handler; a key of 0 means no such table.
            try {
                key = catalog.annualTableKey(year, m_form->currentText(), m_tabl->text());
            } catch (const db::Error&) {
                prompter.message(QStringLiteral("Не указан обязательный пункт: год, форма или таблица"));
                return;
            }
            if (key == 0) {
                prompter.message(QStringLiteral("Такой формы или таблицы не существует!"));
                return;
            }
            // Rows and columns use rowItem spacing because headerRequest reads both back with
            // readRow.
            for (const ListItem& r : catalog.annualRows(key))
                YearSink::addChecked(m_lists[0], listitem::rowItem(r.number, r.name));
            for (const ListItem& c : catalog.annualColumns(key))
                YearSink::addChecked(m_lists[1], listitem::rowItem(c.number, c.name));
            // Absolute figures preselect layout 1, institutions down; the indicator branch leaves
            // the layout as it is.
            setLayout(QueryLayout::InstitutionsDown);
        } else if (m_mode == QueryMode::AnnualIndicators) {
            // Years before 1999 are refused before the catalogue is asked.
            if (year < 1999) {
                prompter.message(QStringLiteral("Такой таблицы не существует!"));
                return;
            }
            for (const ListItem& s : catalog.annualSections())
                YearSink::addChecked(m_lists[0], listitem::sectionItem(s.number, s.name));
        }
    } catch (const db::Error& e) {
        prompter.message(e.message(), QString(), ui::MessageKind::Error);
    }
}

// Quarterly counterpart of fillAnnualLists with its own tint; before reading the catalogue it
// resolves the institution for the first district of the quarterly bar only, its name trimmed.
void QueryTab::fillQuarterlyLists()
{
    m_lists[0]->clear();
    m_lists[1]->clear();
    m_lists[2]->setStyleSheet(
        QStringLiteral("QListWidget { background: %1; }").arg(windowsColour(12642256).name()));
    if (!m_context.database)
        return;
    ui::Prompter& prompter = *m_context.prompter;
    const int year = m_yearKv->text().trimmed().toInt();
    if (m_context.kvartalSelection && !m_context.kvartalSelection->bar().raions.isEmpty())
        m_context.kvartalSelection->resolveQuarterlyInstitution(
            m_kvart->currentText().toInt(), m_context.kvartalSelection->bar().raions.first().trimmed(),
            QString(), year, QString(), QStringLiteral("kvartal"), QStringLiteral("Показатели"));
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        QueryCatalog catalog(tr);
        if (m_mode == QueryMode::QuarterlyFigures) {
            const int key = catalog.quarterlyTableKey(year, m_kvartTabl->currentText());
            if (key == 0) {
                prompter.message(QStringLiteral("Такой таблицы не существует!"));
                return;
            }
            for (const ListItem& r : catalog.quarterlyRows(key))
                YearSink::addChecked(m_lists[0], listitem::rowItem(r.number, r.name));
            for (const ListItem& c : catalog.quarterlyColumns(key))
                YearSink::addChecked(m_lists[1], listitem::rowItem(c.number, c.name));
        } else if (m_mode == QueryMode::QuarterlyIndicators) {
            const QList<ListItem> sections = catalog.quarterlySections(year);
            // An empty section list is reported, and the loop then adds nothing.
            if (sections.isEmpty())
                prompter.message(QStringLiteral("Такой таблицы не существует!"));
            for (const ListItem& s : sections)
                YearSink::addChecked(m_lists[0], listitem::sectionItem(s.number, s.name));
        }
    } catch (const db::Error& e) {
        prompter.message(e.message(), QString(), ui::MessageKind::Error);
    }
}

// Signals of list 1 stay blocked so clearing and refilling does not run indicatorTicked. The loop
// keeps the last ticked section, read from the first two characters: "12   Name" gives 12, "5
// Name" gives "5 " and so 5; with none ticked, or without a database, the indicator list stays
// empty.
void QueryTab::showSectionIndicators()
{
    const QSignalBlocker blocker(m_lists[1]);
    m_lists[1]->clear();
    int section = 0;
    for (int i = 0; i < m_lists[0]->count(); ++i)
        if (m_lists[0]->item(i)->checkState() == Qt::Checked)
            section = m_lists[0]->item(i)->text().left(2).trimmed().toInt();
    if (section == 0 || !m_context.database)
        return;
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        QueryCatalog catalog(tr);
        const QList<Indicator> list =
            m_mode == QueryMode::AnnualIndicators
                ? catalog.annualIndicators(section, m_year->text().trimmed().toInt())
                : catalog.quarterlyIndicators(section, m_yearKv->text().trimmed().toInt());
        // Indicators are written with sectionItem so headerRequest can read their numbers back
        // with readSection.
        for (const Indicator& i : list)
            YearSink::addChecked(m_lists[1], listitem::sectionItem(QString::number(i.number), i.name));
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
    }
}

// Reacts only in the indicator modes, to an indicator whose text holds " специаль" (annual mode
// only) or " профил"; specialty wins when both occur. Other items of the same kind are unticked,
// the matching items are fetched and shown in the profile panel, and a message points to
// "Добавить" for earlier choices.
void QueryTab::indicatorTicked(int row)
{
    if (!isIndicatorMode(m_mode) || !m_context.database)
        return;
    const QString text = m_lists[1]->item(row)->text();
    const bool specialty =
        m_mode == QueryMode::AnnualIndicators && text.contains(QStringLiteral(" специаль"));
    const bool profile = text.contains(QStringLiteral(" профил"));
    if (!specialty && !profile)
        return;
    const QString word = specialty ? QStringLiteral(" специаль") : QStringLiteral(" профил");
    {
        // The blocker ends with this scope, so the unticking here does not re-enter this method,
        // while later changes are seen again.
        const QSignalBlocker blocker(m_lists[1]);
        for (int i = 0; i < m_lists[1]->count(); ++i)
            if (i != row && m_lists[1]->item(i)->text().contains(word))
                m_lists[1]->item(i)->setCheckState(Qt::Unchecked);
    }
    QStringList items;
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        QueryCatalog catalog(tr);
        // Specialties always take the annual year; bed profiles take the year of the current mode
        // and are told whether it is quarterly.
        items = specialty ? catalog.specialtyItems(m_year->text().trimmed().toInt(), text)
                          : catalog.bedProfileItems(m_mode == QueryMode::AnnualIndicators
                                                        ? m_year->text().trimmed().toInt()
                                                        : m_yearKv->text().trimmed().toInt(),
                                                    m_mode == QueryMode::QuarterlyIndicators);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
        return;
    }
    showProfiles(items);
    m_context.prompter->message(
        QStringLiteral("Внимание! Флажки на ранее выбранных элементах сброшены. Используйте при "
                       "формировании \"шапки\" пункт \"Добавить\""));
}

// Replaces the profile list and opens its panel; every item starts unticked.
void QueryTab::showProfiles(const QStringList& items)
{
    m_lists[3]->clear();
    for (const QString& item : items)
        YearSink::addChecked(m_lists[3], item);
    m_profilePanel->show();
}

// *ok turns true only at the end. Without a database the request holds just mode, layout, year,
// period and institutions, with ok still false; a missing quarterly table returns early with ok
// false as well.
HeaderRequest QueryTab::headerRequest(bool append, bool* ok)
{
    *ok = false;
    HeaderRequest r;
    r.mode = m_mode;
    r.layout = layout();
    const bool quarterly = isQuarterlyMode(m_mode);
    r.year = (quarterly ? m_yearKv : m_year)->text().trimmed().toInt();
    if (quarterly)
        r.period = m_kvart->currentText();
    auto ticked = [](QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                out << l->item(i)->text();
        return out;
    };
    for (const QString& item : ticked(m_lists[2]))
        r.institutions.append(listitem::readInstitution(item));
    if (!m_context.database)
        return r;
    db::Transaction tr(*m_context.database, db::Transaction::readParameters());
    QueryCatalog catalog(tr);
    if (m_mode == QueryMode::AnnualFigures || m_mode == QueryMode::QuarterlyFigures) {
        if (m_mode == QueryMode::AnnualFigures) {
            // For "Добавить" the form is looked up with year 0 instead of the entered year; a form
            // that is not found leaves forma at 0.
            const auto forma = catalog.formNumber(m_form->currentText(), append ? 0 : r.year);
            r.forma = forma.value_or(0);
            r.tabl = m_tabl->text().trimmed();
        } else {
            const auto formTable = catalog.quarterlyFormTable(m_kvartTabl->currentText(), r.year);
            if (!formTable) {
                m_context.prompter->message(QStringLiteral("Такой таблицы не существует!"));
                return r;
            }
            r.forma = formTable->first;
            r.tabl = formTable->second;
        }
        // Rows and columns are both read back with readRow, matching the rowItem spacing the fill
        // methods used.
        for (const QString& item : ticked(m_lists[0]))
            r.rows.append(listitem::readRow(item));
        for (const QString& item : ticked(m_lists[1]))
            r.cols.append(listitem::readRow(item));
    } else if (isIndicatorMode(m_mode)) {
        // Every ticked section is paired with every ticked indicator: two sections and three
        // indicators make six lookups, and pairs the catalogue does not know are skipped. The
        // section name comes from the list text, not the catalogue.
        const QStringList indicators = ticked(m_lists[1]);
        for (const QString& sectionItem : ticked(m_lists[0])) {
            const ListItem section = listitem::readSection(sectionItem);
            for (const QString& item : indicators) {
                const ListItem ind = listitem::readSection(item);
                const auto found =
                    m_mode == QueryMode::AnnualIndicators
                        ? catalog.annualIndicator(section.number.toInt(), ind.number.toInt(), r.year)
                        : catalog.quarterlyIndicator(section.number.toInt(), ind.number.toInt(), r.year);
                if (!found)
                    continue;
                Indicator i = *found;
                i.sectionName = section.name;
                r.indicators.append(i);
            }
        }
        // Profile texts go in as the list shows them.
        r.profiles = ticked(m_lists[3]);
    }
    *ok = true;
    return r;
}

// m_state carries where the last header ended from one call to the next, so "Добавить" continues
// after it; a database error while gathering stops before the sheet is touched.
void QueryTab::writeHeader(bool append)
{
    bool ok = false;
    HeaderRequest r;
    try {
        r = headerRequest(append, &ok);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
        return;
    }
    // Goes on when ok, or when there is no database, so without a database a header is still
    // written from the ticked institutions.
    if (!ok && m_context.database)
        return;
    if (append)
        QueryHeader::append(*m_book, r, m_state, *m_context.prompter);
    else
        QueryHeader::writeNew(*m_book, r, m_state, *m_context.prompter);
}

// Refuses a second run while one is in progress (reachable through processEvents) and without a
// database. The context's commit hook, if set, runs first; the buttons are swapped for the run and
// restored afterwards, also after a database error.
void QueryTab::runQuery()
{
    if (m_running || !m_context.database)
        return;
    if (m_context.commit)
        m_context.commit();
    m_running = true;
    m_cancel = false;
    m_run->setEnabled(false);
    m_stop->setEnabled(true);
    RunProgress progress(*this);
    try {
        const ComputationSummary s =
            computeQuerySheet(*m_context.database, m_book->currentSheet(), layout(), progress);
        // Replaces computeQuerySheet's own memo: a run stopped after 40 cells shows "Запрос
        // прерван: вычислено ячеек 40".
        progress.setMemo(
            s.cancelled ? QStringLiteral("Запрос прерван: вычислено ячеек %1").arg(s.computed)
                        : QStringLiteral("Вычислено ячеек: %1, с ошибкой: %2").arg(s.computed).arg(s.failed));
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
    }
    m_run->setEnabled(true);
    m_stop->setEnabled(false);
    m_running = false;
}

// Ticks, never unticks, the institutions that match the checked groups. Groups 1 onward add key
// lists through QueryGroups::keyList, joined into one string that matching compares with the item
// texts; group 0 adds every row. A row found twice is simply ticked twice.
void QueryTab::selectGroups()
{
    QStringList items;
    for (int i = 0; i < m_lists[2]->count(); ++i)
        items << m_lists[2]->item(i)->text();
    QString keys;
    try {
        // The transaction and catalogue exist only with a database; otherwise GroupContext gets a
        // null catalogue.
        std::unique_ptr<db::Transaction> tr;
        std::unique_ptr<QueryCatalog> catalog;
        if (m_context.database) {
            tr = std::make_unique<db::Transaction>(*m_context.database, db::Transaction::readParameters());
            catalog = std::make_unique<QueryCatalog>(*tr);
        }
        GroupContext c{catalog.get(), m_context.procedures, m_year->text().trimmed().toInt(),
                       m_form->currentText(), m_context.machineKey};
        for (int g = 1; g < m_groups.size(); ++g)
            if (m_groups[g]->isChecked())
                keys += QueryGroups::keyList(g, c);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
    }
    // Runs even after a database error, with the keys gathered up to the failure.
    QList<int> rows = QueryGroups::matching(items, keys);
    if (m_groups[0]->isChecked())
        for (int i = 0; i < items.size(); ++i)
            rows << i;
    for (int i : rows)
        m_lists[2]->item(i)->setCheckState(Qt::Checked);
}

// Loads the chosen fixed query sheet for the last ticked institution (the loop overwrites earlier
// ones), or none when nothing is ticked; a successful load switches to layout 2, items down.
void QueryTab::loadFixedSheet()
{
    if (!m_context.database)
        return;
    std::optional<QueryInstitution> last;
    for (int i = 0; i < m_lists[2]->count(); ++i)
        if (m_lists[2]->item(i)->checkState() == Qt::Checked)
            last = listitem::readInstitution(m_lists[2]->item(i)->text());
    try {
        db::Transaction tr(*m_context.database, db::Transaction::readParameters());
        if (FixedQuerySheets::load(*m_book, m_zapros->currentIndex(), m_context.programDir, last, tr,
                                   *m_context.prompter))
            setLayout(QueryLayout::ItemsDown);
        tr.commit();
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QString(), ui::MessageKind::Error);
    }
    // The commit hook runs whether or not the load succeeded.
    if (m_context.commit)
        m_context.commit();
}

// The first time, the dialog gets only the annual year from the context; after that, the last
// accepted parameters. A cancelled dialog leaves m_appendix5 unchanged and builds nothing.
void QueryTab::runAppendix5()
{
    if (!m_context.database)
        return;
    Appendix5Dialog dialog(*m_context.database, *m_context.prompter, m_context.reportsFolder, this);
    if (!m_appendix5 && m_context.annualYear)
        dialog.setYear(m_context.annualYear());
    else if (m_appendix5)
        dialog.setParameters(*m_appendix5);
    if (dialog.exec() != QDialog::Accepted || !dialog.parameters())
        return;
    m_appendix5 = dialog.parameters();
    setLayout(QueryLayout::ItemsDown);
    // Without a source the build says it cannot connect; what the sheet holds is saved all the same.
    BirthDeathSource* source = m_context.birthDeath ? m_context.birthDeath() : nullptr;
    Appendix5Builder::Environment env;
    env.templateFolder = m_context.programDir;
    env.reportsFolder = m_context.reportsFolder;
    env.birthDeath = source;
    env.prompter = m_context.prompter;
    env.openFile = m_context.openFile;
    // repaint draws the status at once, since the build may run without returning to the event
    // loop.
    env.status = [this](const QString& text) {
        m_status->setText(text);
        m_status->repaint();
    };
    db::Database* database = m_context.database;
    // Each sheet the builder hands over is computed items down with its own RunProgress; the
    // summary is dropped, and neither m_running nor the run and stop buttons change here.
    env.computeSheet = [this, database](sheet::Sheet& s) {
        RunProgress progress(*this);
        computeQuerySheet(*database, s, QueryLayout::ItemsDown, progress);
    };
    Appendix5Builder::run(*m_book, *m_appendix5, env);
}

// Print settings follow the chosen layout, with None treated as institutions down; printing
// happens only if the page setup dialog returns true.
void QueryTab::printSheet()
{
    sheet::Sheet& s = m_book->currentSheet();
    QueryHeader::applyPrintSettings(s,
                                    layout() == QueryLayout::None ? QueryLayout::InstitutionsDown : layout());
    if (office::PageSetupDialog::edit(this, s))
        sheet::SheetDialogs::print(this, s);
}

// Hides the rows box, the institutions box and the layout box so the columns list gets the whole
// row; false shows all three again.
void QueryTab::widenColumnsList(bool wide)
{
    m_listBoxes[0]->setVisible(!wide);
    m_listBoxes[2]->setVisible(!wide);
    m_layoutBox->setVisible(!wide);
}

// One update block around all selected ranges, so the view redraws once rather than once per
// range.
void QueryTab::editSelection(const std::function<void(sheet::CellRange)>& edit)
{
    sheet::Sheet& s = m_book->currentSheet();
    const sheet::Workbook::UpdateBlocker blocker(*m_book);
    for (const sheet::CellRange& r : s.selections())
        edit(r);
}

// Puts the current selection on the clipboard; with notice, a tooltip-style label appears at (200,
// 200) of the view and deletes itself after 700 ms.
void QueryTab::copySelection(bool notice)
{
    const sheet::Sheet& s = m_book->currentSheet();
    QApplication::clipboard()->setMimeData(office::SheetClipboard::mimeData(s, s.selection()));
    if (!notice)
        return;
    auto* note = new QLabel(QStringLiteral("Блок в память"), this, Qt::ToolTip);
    note->setObjectName(QStringLiteral("TForm4"));
    note->setMargin(8);
    note->move(m_view->mapToGlobal(QPoint(200, 200)));
    note->show();
    QTimer::singleShot(700, note, &QObject::deleteLater);
}

// Plain clipboard text goes in at the active cell; how it spreads over the cells is left to
// pasteText.
void QueryTab::pasteClipboard()
{
    sheet::Sheet& s = m_book->currentSheet();
    s.pasteText(s.activeRow(), s.activeCol(), QApplication::clipboard()->text());
}

} // namespace queries
