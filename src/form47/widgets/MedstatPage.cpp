// The Medstat and form-47 formation sub-tab.
#include "form47/widgets/MedstatPage.h"

#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "form47/Form47Computation.h"
#include "form47/Medstat.h"
#include "form47/WorkbookFormation.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Prompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace form47 {

namespace {

// Creates an item already inside the list, so setting its check state emits the list's
// itemChanged; that is why the refills of m_forms and m_f47Tables block signals while adding
// items.
QListWidgetItem* checkItem(QListWidget* list, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The texts of the checked items in list order; an empty result is what keeps the export and
// formation buttons disabled.
QStringList checkedTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// Every setCheckState emits itemChanged unless blocked, so on m_forms this runs refillTables and
// updateExportEnabled once per row.
void setAll(QListWidget* list, bool checked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// An institution is open in year when its periods "first:last;" include it (none: always).
bool openIn(const QString& openClose, int year)
{
    // Example: "1998:2005;2010:" for year 2012 fails the first period because 2005 < 2012, then
    // passes the second because its empty end counts as still open. A period without exactly one
    // ':' is skipped, and a non-numeric end reads as 0.
    const QString text = openClose.trimmed();
    if (text.isEmpty())
        return true;
    for (const QString& period : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList ends = period.split(QLatin1Char(':'));
        if (ends.size() == 2 && ends[0].trimmed().toInt() <= year &&
            (ends[1].trimmed().isEmpty() || ends[1].trimmed().toInt() >= year))
            return true;
    }
    return false;
}

// Adds a button parented to the given widget to the end of the row and returns it so the caller
// can connect it.
QPushButton* pair(QHBoxLayout* row, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    row->addWidget(b);
    return b;
}

} // namespace

// The export half goes on the left and the formation half on the right with equal stretch.
MedstatPage::MedstatPage(MedstatPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("TSMedstat"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildExportBox(), 1);
    layout->addWidget(buildFormationBox(), 1);
    // The progress objects must be made after both builders, because only they set the gauge and
    // memo pointers passed here.
    m_progress = std::make_unique<ui::WidgetProgress>(m_gauge, m_memo);
    m_exportProgress = std::make_unique<ui::WidgetProgress>(m_exportGauge, m_exportMemo);
}

// The export half: the Medstat folder, year, forms or tables, the consolidation and its buttons.
QGroupBox* MedstatPage::buildExportBox()
{
    auto* exportBox = new QGroupBox(QStringLiteral("Выгрузка в Медстат"), this);
    auto* ex = new QVBoxLayout(exportBox);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Каталог Медстат:"), exportBox));
    // Read-only: the folder changes only through the "Выбрать каталог" dialog below.
    m_folder = new QLineEdit(m_context.medstatDir, exportBox);
    m_folder->setReadOnly(true);
    folderRow->addWidget(m_folder, 1);
    QPushButton* chooseFolder = pair(folderRow, QStringLiteral("Выбрать каталог"), exportBox);
    folderRow->addWidget(new QLabel(QStringLiteral("Территория: ") + m_context.territory, exportBox));
    ex->addLayout(folderRow);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("Отчетный год:"), exportBox));
    m_year = new QLineEdit(exportBox);
    m_year->setObjectName(QStringLiteral("medctatYear"));
    m_year->setMaxLength(4);
    yearRow->addWidget(m_year);
    m_perTable = new QCheckBox(QStringLiteral("Потабличная выгрузка"), exportBox);
    yearRow->addWidget(m_perTable);
    ex->addLayout(yearRow);
    auto* formsBox = new QGroupBox(QStringLiteral("Список форм"), exportBox);
    auto* fb = new QVBoxLayout(formsBox);
    m_forms = new QListWidget(formsBox);
    // 218 is the height with the table list hidden; the per-table toggle switches between 218 and
    // 113.
    m_forms->setMaximumHeight(218);
    fb->addWidget(m_forms);
    m_tables = new QListWidget(formsBox);
    // Shown only while "Потабличная выгрузка" is on.
    m_tables->hide();
    fb->addWidget(m_tables);
    auto* formButtons = new QHBoxLayout;
    QPushButton* allForms = pair(formButtons, QStringLiteral("Выделить все"), formsBox);
    QPushButton* noForms = pair(formButtons, QStringLiteral("Отменить все"), formsBox);
    fb->addLayout(formButtons);
    ex->addWidget(formsBox);
    auto* swodBox = new QGroupBox(QStringLiteral("Свод"), exportBox);
    auto* sb = new QVBoxLayout(swodBox);
    // The button ids 0, 1 and 2 are the ids that chosenLpu tests.
    m_swod = new QButtonGroup(this);
    const QStringList swodItems = {QStringLiteral("Свод по области-подчинения (без ФКЗ ЛМИ)"),
                                   QStringLiteral("Свод по области-территория (с ФКЗ ЛМИ)"),
                                   QStringLiteral("Учреждение")};
    for (int i = 0; i < swodItems.size(); ++i) {
        auto* r = new QRadioButton(swodItems[i], swodBox);
        m_swod->addButton(r, i);
        sb->addWidget(r);
    }
    // The territory consolidation is checked by default.
    m_swod->button(1)->setChecked(true);
    m_lpus = new QListWidget(swodBox);
    // Shown only for the id 2 choice "Учреждение", whose single ticked row chosenLpu reads.
    m_lpus->hide();
    sb->addWidget(m_lpus);
    ex->addWidget(swodBox);
    auto* exportButtons = new QHBoxLayout;
    m_recode = pair(exportButtons, QStringLiteral("Построить справочник перекодировки"), exportBox);
    m_export = pair(exportButtons, QStringLiteral("Выгрузить"), exportBox);
    // Stays disabled until updateExportEnabled finds a checked form, or formClicked enables it.
    m_export->setEnabled(false);
    ex->addLayout(exportButtons);
    m_exportResult = new QLabel(exportBox);
    ex->addWidget(m_exportResult);
    m_exportGauge = new QProgressBar(exportBox);
    m_exportGauge->setObjectName(QStringLiteral("MedstatExportGauge"));
    m_exportMemo = new QLineEdit(exportBox);
    m_exportMemo->setObjectName(QStringLiteral("MedstatExportMemo"));
    m_exportMemo->setReadOnly(true);
    ex->addWidget(m_exportGauge);
    ex->addWidget(m_exportMemo);

    // The dialog picks a .dbf file, but only the folder that holds it is kept.
    connect(chooseFolder, &QPushButton::clicked, this, [this] {
        const auto file = m_context.prompter->chooseOpenFile(QStringLiteral("Медстат"), m_folder->text(),
                                                             QStringLiteral("Медстат (*.dbf)"));
        if (file)
            m_folder->setText(QFileInfo(*file).absolutePath());
    });
    // A new year refills the forms and institutions with nothing checked, so the export is
    // disabled again.
    connect(m_year, &QLineEdit::editingFinished, this, [this] {
        refillExportLists();
        m_export->setEnabled(false);
    });
    // Each check change on a form rebuilds the table list from all checked forms.
    connect(m_forms, &QListWidget::itemChanged, this, [this] {
        refillTables();
        updateExportEnabled();
    });
    connect(m_perTable, &QCheckBox::toggled, this, [this, formsBox](bool on) {
        m_forms->setMaximumHeight(on ? 113 : 218);
        m_tables->setVisible(on);
        formsBox->setTitle(on ? QStringLiteral("Список форм \\ таблиц") : QStringLiteral("Список форм"));
    });
    // idClicked comes only from user clicks; formClicked checks button 2 in code and so shows the
    // institution list itself.
    connect(m_swod, &QButtonGroup::idClicked, this, [this](int id) { m_lpus->setVisible(id == 2); });
    // In per-table mode only the tables are checked; otherwise checking each form also rebuilds
    // the tables through itemChanged.
    connect(allForms, &QPushButton::clicked, this, [this] {
        setAll(m_perTable->isChecked() ? m_tables : m_forms, true);
        updateExportEnabled();
    });
    // In per-table mode only the tables are unchecked, and the return leaves the export button as
    // it was. Otherwise the forms are unchecked and the table list is emptied.
    connect(noForms, &QPushButton::clicked, this, [this] {
        if (m_perTable->isChecked()) {
            setAll(m_tables, false);
            return;
        }
        setAll(m_forms, false);
        m_tables->clear();
        updateExportEnabled();
    });
    connect(m_recode, &QPushButton::clicked, this, [this] { recodeClicked(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportClicked(); });
    return exportBox;
}

// The formation half: the conditions workbook, year, tables, variant, gauge and memo.
QGroupBox* MedstatPage::buildFormationBox()
{
    auto* formBox = new QGroupBox(QStringLiteral("Формирование 47"), this);
    auto* fo = new QVBoxLayout(formBox);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Файл условий формирования:"), formBox));
    // Starts with the conditions workbook path from the context; like the folder, it is changed
    // only through its dialog.
    m_workbook = new QLineEdit(m_context.rulesPath, formBox);
    m_workbook->setReadOnly(true);
    fileRow->addWidget(m_workbook, 1);
    QPushButton* chooseFile = pair(fileRow, QStringLiteral("Выбрать файл"), formBox);
    fo->addLayout(fileRow);
    auto* f47YearRow = new QHBoxLayout;
    f47YearRow->addWidget(new QLabel(QStringLiteral("Отчетный год:"), formBox));
    m_f47Year = new QLineEdit(formBox);
    m_f47Year->setObjectName(QStringLiteral("f47Year"));
    m_f47Year->setMaxLength(4);
    f47YearRow->addWidget(m_f47Year);
    fo->addLayout(f47YearRow);
    auto* tablesBox = new QGroupBox(QStringLiteral("Список таблиц"), formBox);
    auto* tb = new QVBoxLayout(tablesBox);
    m_f47Tables = new QListWidget(tablesBox);
    tb->addWidget(m_f47Tables);
    auto* tableButtons = new QHBoxLayout;
    QPushButton* allTables = pair(tableButtons, QStringLiteral("Выделить все"), tablesBox);
    QPushButton* noTables = pair(tableButtons, QStringLiteral("Отменить все"), tablesBox);
    tb->addLayout(tableButtons);
    fo->addWidget(tablesBox);
    auto* variantBox = new QGroupBox(QStringLiteral("Свод"), formBox);
    auto* vb = new QVBoxLayout(variantBox);
    m_variant = new QButtonGroup(this);
    const QStringList variantItems = {QStringLiteral("Свод (ф.47) - подчинение (без ФКЗ ЛМИ)"),
                                      QStringLiteral("Свод (ф.47) - территория (с ФКЗ ЛМИ)")};
    for (int i = 0; i < variantItems.size(); ++i) {
        auto* r = new QRadioButton(variantItems[i], variantBox);
        m_variant->addButton(r, i);
        vb->addWidget(r);
    }
    // Variant id 0 becomes 47 and id 1 becomes 48 in formClicked; id 1 is the default.
    m_variant->button(1)->setChecked(true);
    fo->addWidget(variantBox);
    m_form = new QPushButton(QStringLiteral("Сформировать"), formBox);
    // Enabled by the itemChanged handler below once at least one table is checked.
    m_form->setEnabled(false);
    fo->addWidget(m_form);
    m_formResult = new QLabel(formBox);
    fo->addWidget(m_formResult);
    m_gauge = new QProgressBar(formBox);
    m_memo = new QLineEdit(formBox);
    m_memo->setReadOnly(true);
    fo->addWidget(m_gauge);
    fo->addWidget(m_memo);
    fo->addStretch(1);

    // Unlike the Medstat folder, the full path of the chosen workbook is kept.
    connect(chooseFile, &QPushButton::clicked, this, [this] {
        const auto file = m_context.prompter->chooseOpenFile(QStringLiteral("47 условия"), m_workbook->text(),
                                                             QStringLiteral("Книги (*.xlsx *.xls)"));
        if (file)
            m_workbook->setText(*file);
    });
    // A new formation year reloads the table list with nothing checked, so forming is disabled
    // again.
    connect(m_f47Year, &QLineEdit::editingFinished, this, [this] {
        refillForm47Tables();
        m_form->setEnabled(false);
    });
    connect(m_f47Tables, &QListWidget::itemChanged, this,
            [this] { m_form->setEnabled(!checkedTexts(m_f47Tables).isEmpty()); });
    connect(allTables, &QPushButton::clicked, this, [this] { setAll(m_f47Tables, true); });
    connect(noTables, &QPushButton::clicked, this, [this] { setAll(m_f47Tables, false); });
    connect(m_form, &QPushButton::clicked, this, [this] { formClicked(); });
    return formBox;
}

MedstatPage::~MedstatPage()
{
    // Closing the window moves the focus out of a year box while this is being destroyed: their
    // editingFinished must not reach the page any more.
    disconnect(m_year, nullptr, this, nullptr);
    disconnect(m_f47Year, nullptr, this, nullptr);
}

// setText does not emit editingFinished, so both refills are called here explicitly.
void MedstatPage::setYears(int exportYear, int formationYear)
{
    m_year->setText(QString::number(exportYear));
    m_f47Year->setText(QString::number(formationYear));
    refillExportLists();
    refillForm47Tables();
}

// On a show with an empty export year, both years default to the year before the current one.
void MedstatPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_year->text().isEmpty())
        setYears(QDate::currentDate().year() - 1, QDate::currentDate().year() - 1);
}

void MedstatPage::updateExportEnabled()
{
    m_export->setEnabled(!checkedTexts(m_forms).isEmpty());
}

// An unparsable year, a year below 1998 or a missing database leaves the lists and tables as they
// were.
void MedstatPage::refillExportLists()
{
    bool ok = false;
    const int year = m_year->text().toInt(&ok);
    if (!ok || year < 1998 || !m_context.database)
        return;
    // Blocking keeps each added form from running refillTables; it runs once at the end instead.
    QSignalBlocker block(m_forms);
    m_forms->clear();
    m_lpus->clear();
    try {
        for (const QString& form : Medstat::formsOfYear(*m_context.database, year))
            checkItem(m_forms, form, false);
        // A read-only transaction with no lock wait, used only to list the institutions.
        db::Transaction tr(*m_context.database,
                           QStringLiteral("read isc_tpb_nowait concurrency rec_version"));
        db::Statement st(tr, QStringLiteral("select id_lpu, name_lpu, open_close from lpu order by id_lpu"));
        st.execute();
        // Rows read "key - name"; chosenLpu parses the key back from the text before the first
        // space, and formClicked matches the "key - " prefix.
        while (st.next())
            if (openIn(st.value(2).toString(), year))
                checkItem(m_lpus,
                          st.value(0).toString() + QStringLiteral(" - ") + st.value(1).toString().trimmed(),
                          false);
    } catch (const db::Error& e) {
        // After a database error the lists may be partly filled; the tables are still rebuilt from
        // whatever forms are checked.
        m_context.prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
    refillTables();
}

void MedstatPage::refillTables()
{
    // Emptied first, so an unparsable year leaves no tables; unlike the other refills there is no
    // 1998 limit here.
    m_tables->clear();
    bool ok = false;
    const int year = m_year->text().toInt(&ok);
    if (!ok || !m_context.database)
        return;
    try {
        // Rows read "forma - tabl", 51 blanks, then "(idTabl)"; for forma 47, tabl 3 and idTabl
        // 512 that ends in "(512)". exportClicked reads the key back from the last parentheses.
        // New tables start checked.
        for (const QString& form : checkedTexts(m_forms))
            for (const Medstat::Table& t : Medstat::tablesOfForm(*m_context.database, year, form))
                checkItem(m_tables,
                          QStringLiteral("%1 - %2%3(%4)")
                              .arg(t.forma)
                              .arg(t.tabl)
                              .arg(QString(51, QLatin1Char(' ')))
                              .arg(t.idTabl),
                          true);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
}

void MedstatPage::refillForm47Tables()
{
    bool ok = false;
    const int year = m_f47Year->text().toInt(&ok);
    if (!ok || year < 1998 || !m_context.database)
        return;
    QSignalBlocker block(m_f47Tables);
    m_f47Tables->clear();
    try {
        // Each row's text is only the table number, which formClicked turns back into an int.
        for (int t : Form47Computation::tablesOfYear(*m_context.database, year))
            checkItem(m_f47Tables, QString::number(t), false);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
}

// Ids 0 and 1 give the fixed keys 8 and 9. Id 2 gives the key of the one ticked institution, 0
// when none is ticked, and -1 after a message when more than one is ticked; exportClicked stops on
// -1.
int MedstatPage::chosenLpu()
{
    if (m_swod->checkedId() == 0)
        return 8;
    if (m_swod->checkedId() == 1)
        return 9;
    const QStringList ticked = checkedTexts(m_lpus);
    if (ticked.size() > 1) {
        m_context.prompter->message(QStringLiteral("Выбрано более одного учреждения!"));
        return -1;
    }
    return ticked.isEmpty() ? 0 : ticked.first().section(QLatin1Char(' '), 0, 0).toInt();
}

// Leading and trailing blanks are ignored, but the message quotes the text as typed.
std::optional<int> MedstatPage::typedYear(const QLineEdit* edit)
{
    bool ok = false;
    const int year = edit->text().trimmed().toInt(&ok);
    if (ok)
        return year;
    m_context.prompter->message(QStringLiteral("'%1' не является целым числом").arg(edit->text()), {},
                                ui::MessageKind::Error);
    return std::nullopt;
}

void MedstatPage::recodeClicked()
{
    const std::optional<int> year = typedYear(m_year);
    if (!year)
        return;
    // The recoding gets every form in the list, checked or not.
    QStringList forms;
    for (int i = 0; i < m_forms->count(); ++i)
        forms << m_forms->item(i)->text();
    Medstat(*m_context.database, *m_context.prompter, *m_exportProgress)
        .buildRecoding(m_folder->text(), *year, forms);
}

void MedstatPage::exportClicked()
{
    const std::optional<int> year = typedYear(m_year);
    if (!year)
        return;
    const int lpu = chosenLpu();
    // -1 means more than one institution is ticked and the user has already been told.
    if (lpu < 0)
        return;
    MedstatExportRequest request;
    request.folder = m_folder->text();
    request.year = *year;
    request.lpu = lpu;
    request.forms = checkedTexts(m_forms);
    request.perTable = m_perTable->isChecked();
    // For a row ending in "(512)", the section after the last '(' is "512)"; chopping one
    // character leaves 512.
    for (const QString& item : checkedTexts(m_tables))
        request.tableKeys << item.section(QLatin1Char('('), -1).chopped(1).toInt();
    request.territory = m_context.territory;
    // The label is reset first and replaced only when exportFigures returns a result.
    m_exportResult->setText(QStringLiteral("Результат:"));
    if (const auto result =
            Medstat(*m_context.database, *m_context.prompter, *m_exportProgress).exportFigures(request))
        m_exportResult->setText(result->label);
}

// The checks run in order (an integer year, at least 1998, a chosen workbook, an existing file),
// and each failure stops with a message before anything is read.
void MedstatPage::formClicked()
{
    const std::optional<int> typed = typedYear(m_f47Year);
    if (!typed)
        return;
    const int year = *typed;
    if (year < 1998) { // the lists of the page are not filled for earlier years either
        m_context.prompter->message(QStringLiteral("Нет данных за %1 год").arg(year));
        return;
    }
    if (m_workbook->text().trimmed().isEmpty()) {
        m_context.prompter->message(QStringLiteral("Файл условий формирования 47 формы не выбран!"));
        return;
    }
    if (!QFileInfo::exists(m_workbook->text())) {
        m_context.prompter->message(QStringLiteral("Отсутствует файл условий формирования 47 формы!"));
        return;
    }
    QList<int> tables;
    for (const QString& t : checkedTexts(m_f47Tables))
        tables << t.toInt();
    // The variant is also the institution key ticked for the export below: 47 for subordination,
    // 48 for territory.
    const int variant = m_variant->checkedId() == 0 ? 47 : 48;
    try {
        sheet::Workbook book;
        book.read(m_workbook->text());
        // Set before forming, so an exception leaves only "Результат:" in the label.
        m_formResult->setText(QStringLiteral("Результат:"));
        WorkbookFormation formation(*m_context.database, *m_context.prompter, *m_progress);
        const FormationResult result = formation.form(book, year, variant, tables);
        m_formResult->setText(result.label);
        // The computed values go into a copy beside the user's outputs, opened for the person.
        QDir().mkpath(m_context.outputFolder);
        // The copy is named after the workbook, e.g. "rules.xlsx" for 2023 gives "rules
        // (сформировано 2023).xlsx" in the output folder, so the chosen workbook is not
        // overwritten.
        const QString copy = QDir(m_context.outputFolder)
                                 .filePath(QFileInfo(m_workbook->text()).completeBaseName() +
                                           QStringLiteral(" (сформировано %1).xlsx").arg(year));
        book.write(copy);
        if (m_context.openFile)
            m_context.openFile(copy);
        // Prepare the export of the formed tables.
        if (result.errors.isEmpty() && !result.formed.isEmpty() && year == m_year->text().toInt()) {
            // The export is prepared only when nothing failed, something was formed and the export
            // year equals the formation year; blocking keeps the form checks from rebuilding
            // tables row by row.
            QSignalBlocker block(m_forms);
            // Only the row of form 47 is checked; with -1 no form is checked and the table list
            // comes out empty.
            const int form47 = form47Item(m_year->text().toInt());
            for (int i = 0; i < m_forms->count(); ++i)
                m_forms->item(i)->setCheckState(i == form47 ? Qt::Checked : Qt::Unchecked);
            refillTables();
            // Check states are copied from the formation tables to the export tables by row
            // position, up to the shorter list.
            for (int i = 0; i < m_tables->count() && i < m_f47Tables->count(); ++i)
                m_tables->item(i)->setCheckState(m_f47Tables->item(i)->checkState());
            // setChecked does not emit idClicked, so the institution list is shown explicitly.
            m_swod->button(2)->setChecked(true);
            m_lpus->show();
            for (int i = 0; i < m_lpus->count(); ++i)
                if (m_lpus->item(i)->text().startsWith(QString::number(variant) + QStringLiteral(" - ")))
                    m_lpus->item(i)->setCheckState(Qt::Checked);
            // Toggling per-table mode on shows the table list; the export is enabled directly,
            // without updateExportEnabled.
            m_perTable->setChecked(true);
            m_export->setEnabled(true);
        }
    } catch (const sheet::SheetError& e) {
        // Reading or writing the workbook fails with a SheetError; the formation, and form47Item's
        // queries, fail with a db::Error.
        m_context.prompter->message(QString::fromUtf8(e.what()), {}, ui::MessageKind::Error);
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), {}, ui::MessageKind::Error);
    }
}

// The exact name "ф.47-новая" wins; otherwise each form's tables are queried and the first form
// whose first table has forma 47 is taken.
int MedstatPage::form47Item(int year) const
{
    for (int i = 0; i < m_forms->count(); ++i)
        if (m_forms->item(i)->text() == QStringLiteral("ф.47-новая"))
            return i;
    // A catalogue that names form 47 otherwise: the form of that number.
    for (int i = 0; i < m_forms->count(); ++i) {
        const QList<Medstat::Table> tables =
            Medstat::tablesOfForm(*m_context.database, year, m_forms->item(i)->text());
        if (!tables.isEmpty() && tables.first().forma == 47)
            return i;
    }
    return -1;
}

} // namespace form47
