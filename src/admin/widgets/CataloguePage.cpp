/*
 * Lays out the catalogue sub-tab: a table part with fields for year, form, table, names and id
 * beside a grid of tables, and below it a column part and a row part side by side, each with its
 * own grid. Every button runs one CatalogueEditor call through guarded, passing the table fields
 * and, for columns and rows, their own fields too. When the editor reports success, the page
 * re-reads the grid concerned. One editor, built on the context's shared transaction and commit,
 * serves all three parts.
 */
#include "admin/widgets/CataloguePage.h"

#include "admin/widgets/DataSetModel.h"
#include "db/Error.h"
#include "ui/Prompter.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace admin {

// The editor is built by dereferencing context.main and context.prompter, so both must be non-null
// when the page is created.
CataloguePage::CataloguePage(const AdminContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_editor(std::make_unique<CatalogueEditor>(*context.main, *context.prompter, context.commit))
{
    setObjectName(QStringLiteral("TSNewForm"));
    // The models exist before the parts are built because grid() hands each one to its view; the
    // page, as their parent, owns them.
    m_tables = new DataSetModel(this);
    m_columns = new DataSetModel(this);
    m_rows = new DataSetModel(this);
    auto* layout = new QVBoxLayout(this);
    // The table part goes on top; below it a horizontal splitter holds the column part on the left
    // and the row part on the right.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildTablePart());
    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    lower->addWidget(buildColumnPart());
    lower->addWidget(buildRowPart());
    splitter->addWidget(lower);
    layout->addWidget(splitter);
}

CataloguePage::~CataloguePage() = default;

// A maxLength of 0 or less leaves QLineEdit's default limit in place; the year field, for example,
// passes 4 and so accepts four characters.
QLineEdit* CataloguePage::field(const char* name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Every click runs the member slot inside guarded, so a db::Error thrown by the editor call or by
// the refresh that follows it becomes a message instead of leaving the slot.
QPushButton* CataloguePage::button(const QString& caption, const char* name, void (CataloguePage::*slot)())
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
    return b;
}

// Grids select whole rows, cannot be edited in place and use 20-pixel rows.
QTableView* CataloguePage::grid(DataSetModel* model, const char* name)
{
    auto* view = new QTableView(this);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(20);
    return view;
}

QWidget* CataloguePage::buildTablePart()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    auto* form = new QFormLayout;
    m_year = field("EditYear", 4);
    m_form = field("EditForma", 4);
    m_table = field("EditTabl", 5);
    m_name = field("EditName");
    m_short = field("EditNameShort");
    m_id = field("EditIdTabl");
    form->addRow(QStringLiteral("Год:"), m_year);
    form->addRow(QStringLiteral("Форма (числ.):"), m_form);
    form->addRow(QStringLiteral("Таблица:"), m_table);
    form->addRow(QStringLiteral("Наим. формы/таблицы:"), m_name);
    form->addRow(QStringLiteral("Форма (name_short):"), m_short);
    form->addRow(QStringLiteral("Id_tabl:"), m_id);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(button(QStringLiteral("Добав. табл."), "BtnAddTable", &CataloguePage::addTable));
    buttons->addWidget(button(QStringLiteral("Удалить форму"), "BtnDeleteForm", &CataloguePage::deleteForm));
    buttons->addWidget(
        button(QStringLiteral("Удалить таблицу"), "BtnDeleteTable", &CataloguePage::deleteTable));
    buttons->addWidget(
        button(QStringLiteral("Измен.наимен."), "BtnRenameTable", &CataloguePage::renameTable));
    buttons->addWidget(button(QStringLiteral("Показать tabl"), "BtnShowTables", &CataloguePage::showTables));
    buttons->addStretch();
    layout->addLayout(form, 2);
    layout->addLayout(buttons);
    layout->addWidget(grid(m_tables, "GridTables"), 5);
    return box;
}

QWidget* CataloguePage::buildColumnPart()
{
    auto* box = new QGroupBox(QStringLiteral("ДОБАВЛЕНИЕ ГРАФЫ В ТАБЛИЦУ"), this);
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    m_ncol = field("EditNcol");
    m_grafa = field("EditGrafa");
    m_formatCol = field("EditFormatCol");
    m_colFormat = field("EditColFormat");
    form->addRow(QStringLiteral("N гр."), m_ncol);
    form->addRow(QStringLiteral("Текст графы:"), m_grafa);
    form->addRow(QStringLiteral("Format_col (//)"), m_formatCol);
    form->addRow(QStringLiteral("Format (' '; 0; 0.0; 0.00)"), m_colFormat);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("Добавить гр."), "BtnAddColumn", &CataloguePage::addColumn));
    buttons->addWidget(
        button(QStringLiteral("Показать grafs"), "BtnShowColumns", &CataloguePage::showColumns));
    buttons->addWidget(
        button(QStringLiteral("Удалить графу"), "BtnDeleteColumn", &CataloguePage::deleteColumn));
    buttons->addWidget(
        button(QStringLiteral("Изменить графу"), "BtnChangeColumn", &CataloguePage::changeColumn));
    layout->addLayout(buttons);
    layout->addWidget(grid(m_columns, "GridColumns"));
    return box;
}

QWidget* CataloguePage::buildRowPart()
{
    auto* box = new QGroupBox(QStringLiteral("ДОБАВЛЕНИЕ СТРОКИ В ТАБЛИЦУ"), this);
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    m_nstr = field("EditNstr");
    m_stroka = field("EditStroka");
    m_stroka1 = field("EditStroka1");
    m_rowFormat = field("EditRowFormat");
    m_color = field("EditStrColor");
    m_rang = field("EditRang");
    form->addRow(QStringLiteral("N стр."), m_nstr);
    form->addRow(QStringLiteral("Текст стр."), m_stroka);
    form->addRow(QStringLiteral("Тектс стр.1"), m_stroka1);
    form->addRow(QStringLiteral("Format (' '; 0; 0.0; 0.00)"), m_rowFormat);
    form->addRow(QStringLiteral("str_color"), m_color);
    form->addRow(QStringLiteral("Rang"), m_rang);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("Добавить стр."), "BtnAddRow", &CataloguePage::addRow));
    buttons->addWidget(button(QStringLiteral("Показать stroki"), "BtnShowRows", &CataloguePage::showRows));
    buttons->addWidget(button(QStringLiteral("Удалить строку"), "BtnDeleteRow", &CataloguePage::deleteRow));
    buttons->addWidget(button(QStringLiteral("Изменить строку"), "BtnChangeRow", &CataloguePage::changeRow));
    layout->addLayout(buttons);
    layout->addWidget(grid(m_rows, "GridRows"));
    return box;
}

// Reads the live field text on each call, so the rule sheet always sees whatever the form field
// holds at that moment.
QString CataloguePage::formText() const
{
    return m_form->text();
}

CatalogueFields CataloguePage::fields() const
{
    // The braced list fills CatalogueFields positionally: year, form, table, full name, short
    // name, id. Reordering either side would mix up the fields.
    return {m_year->text(), m_form->text(), m_table->text(), m_name->text(), m_short->text(), m_id->text()};
}

ColumnFields CataloguePage::columnFields() const
{
    return {m_ncol->text(), m_grafa->text(), m_formatCol->text(), m_colFormat->text()};
}

RowFields CataloguePage::rowFields() const
{
    return {m_nstr->text(),      m_stroka->text(), m_stroka1->text(),
            m_rowFormat->text(), m_color->text(),  m_rang->text()};
}

// A database error in a grid's read is shown; the grid keeps what it showed.
void CataloguePage::guarded(const std::function<void()>& work)
{
    // Only db::Error is caught; any other exception still leaves the slot.
    try {
        work();
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), CatalogueEditor::caption, ui::MessageKind::Error);
    }
}

void CataloguePage::showTables()
{
    // The table grid is always replaced with the editor's result, whereas the column and row grids
    // change only when the editor returns a value.
    m_tables->setTable(m_editor->tables(fields()));
}

void CataloguePage::showColumns()
{
    // An empty optional keeps the grid showing its previous contents.
    if (auto t = m_editor->columns(fields()))
        m_columns->setTable(*t);
}

void CataloguePage::showRows()
{
    if (auto t = m_editor->rows(fields()))
        m_rows->setTable(*t);
}

void CataloguePage::addTable()
{
    // Each change refreshes its grid only when the editor returns true; on false nothing is
    // re-read.
    if (m_editor->addTable(fields()))
        showTables();
}

void CataloguePage::deleteForm()
{
    if (m_editor->deleteForm(fields()))
        showTables();
}

void CataloguePage::deleteTable()
{
    if (m_editor->deleteTable(fields()))
        showTables();
}

void CataloguePage::renameTable()
{
    if (m_editor->renameTable(fields()))
        showTables();
}

void CataloguePage::addColumn()
{
    // The column and row actions refresh from the same table fields, so those fields must still
    // name the table that was just changed for the grid to show it.
    if (m_editor->addColumn(fields(), columnFields()))
        showColumns();
}

void CataloguePage::deleteColumn()
{
    if (m_editor->deleteColumn(fields(), columnFields()))
        showColumns();
}

void CataloguePage::changeColumn()
{
    if (m_editor->changeColumn(fields(), columnFields()))
        showColumns();
}

void CataloguePage::addRow()
{
    if (m_editor->addRow(fields(), rowFields()))
        showRows();
}

void CataloguePage::deleteRow()
{
    if (m_editor->deleteRow(fields(), rowFields()))
        showRows();
}

void CataloguePage::changeRow()
{
    if (m_editor->changeRow(fields(), rowFields()))
        showRows();
}

} // namespace admin
