/*
 * Shows one of two lists in a single grid backed by a DataSetModel: the open tables read from the
 * current database, or the connections read with a user name and password asked for each time. The
 * two show buttons double as refresh buttons; setCaptions renames them after each successful load
 * and after closing. Each load replaces the whole model and then widens the columns to fit. On a
 * db::Error a message is shown, and the grid and captions stay as they were.
 */
#include "admin/widgets/MonitoringPage.h"

#include "admin/Monitoring.h"
#include "admin/widgets/DataSetModel.h"
#include "db/Database.h"
#include "db/Error.h"
#include "ui/Prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace admin {

MonitoringPage::MonitoringPage(const AdminContext& context,
                               std::function<std::optional<Credentials>()> askCredentials, QWidget* parent)
    : QWidget(parent), m_context(context), m_ask(std::move(askCredentials))
{
    setObjectName(QStringLiteral("TSMonitoring"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Мониторинг открытых таблиц"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_model = new DataSetModel(this);
    m_grid = new QTableView(box);
    m_grid->setObjectName(QStringLiteral("GridMonitoring"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    boxLayout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    m_tables = new QPushButton(box);
    m_tables->setObjectName(QStringLiteral("BtnOpenTables"));
    m_users = new QPushButton(box);
    m_users->setObjectName(QStringLiteral("BtnConnections"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), box);
    close->setObjectName(QStringLiteral("BtnCloseList"));
    buttons->addWidget(m_tables);
    buttons->addWidget(m_users);
    buttons->addWidget(close);
    buttons->addStretch();
    boxLayout->addLayout(buttons);
    // The empty second pane only takes the space the splitter gives it; stretch factor 1 on pane 0
    // gives the list any extra height.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(box);
    splitter->addWidget(new QWidget(splitter));
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter);
    m_tables->setText(QStringLiteral("Показать открытые таблицы"));
    m_users->setText(QStringLiteral("Показать подключенных пользователей"));
    connect(m_tables, &QPushButton::clicked, this, &MonitoringPage::showOpenTables);
    connect(m_users, &QPushButton::clicked, this, &MonitoringPage::showConnections);
    connect(close, &QPushButton::clicked, this, &MonitoringPage::closeList);
}

// shown: 0 nothing, 1 open tables, 2 connections.
void MonitoringPage::setCaptions(int shown)
{
    // Any other value, such as 0 after closeList, gives both buttons their show captions.
    m_tables->setText(shown == 1 ? QStringLiteral("Обновить список таблиц")
                                 : QStringLiteral("Показать открытые таблицы"));
    m_users->setText(shown == 2 ? QStringLiteral("Обновить список пользователей")
                                : QStringLiteral("Показать список пользователей"));
}

void MonitoringPage::showOpenTables()
{
    try {
        // The rows are read before setTable is called, so a failed read throws before the model
        // changes.
        m_model->setTable(Monitoring::openTables(*m_context.database), Monitoring::openTableTitles());
    } catch (const db::Error& e) {
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
        return;
    }
    setCaptions(1);
    fitColumns(Monitoring::openTableWidths());
}

// A missing width reads as 0 through QList::value, so that column takes the larger of its header
// hint and content hint. For example, a given width of 100, a header hint of 120 and a content
// hint of 80 give the column 120.
void MonitoringPage::fitColumns(const QList<int>& widths)
{
    // The given widths, widened where a caption or a value would be cut.
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_grid->setColumnWidth(
            i, std::max({int(widths.value(i)), m_grid->horizontalHeader()->sectionSizeHint(i),
                         static_cast<const QAbstractItemView*>(m_grid)->sizeHintForColumn(i)}));
}

std::optional<Credentials> MonitoringPage::askDefault()
{
    // The dialog and its children live on the stack for this call; the typed texts are read before
    // it is destroyed.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Подключение к базе данных"));
    auto* form = new QFormLayout(&dialog);
    auto* user = new QLineEdit(&dialog);
    user->setObjectName(QStringLiteral("EditMonUser"));
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("EditMonPassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Введите имя пользователя"), user);
    form->addRow(QStringLiteral("Введите пароль"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancel or closing the window gives nullopt, and showConnections then does nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Credentials{user->text(), password->text()};
}

void MonitoringPage::showConnections()
{
    // The supplied askCredentials is used when it is set; otherwise the masked dialog of
    // askDefault is shown.
    auto credentials = m_ask ? m_ask() : askDefault();
    if (!credentials)
        return;
    try {
        // The connection is opened from the database path and the client library in the context,
        // together with the typed name and password.
        m_model->setTable(Monitoring::connections(m_context.database->path(), m_context.clientLibrary,
                                                  credentials->user, credentials->password),
                          Monitoring::connectionTitles());
    } catch (const db::Error& e) {
        // The grid keeps what it showed.
        m_context.prompter->message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
        return;
    }
    // This step is reached only after a successful read; the error path returns above it.
    credentials->password.fill(QLatin1Char(' '));
    setCaptions(2);
    fitColumns(Monitoring::connectionWidths());
}

void MonitoringPage::closeList()
{
    // Clearing the model empties the grid, and both buttons go back to their show captions.
    m_model->clear();
    setCaptions(0);
}

} // namespace admin
