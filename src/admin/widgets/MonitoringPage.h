// The sub-tab "Мониторинг": the open annual tables, or the attachments of the report database read
// over a second connection under a typed user name and password (asked in a masked field, used for
// that one connection and closed after reading).
#pragma once

#include "admin/widgets/AdminContext.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTableView;

namespace admin {

class DataSetModel;

struct Credentials
{
    QString user;
    QString password;
};

class MonitoringPage : public QWidget
{
    Q_OBJECT
public:
    // askCredentials asks for the user name and password (nothing when cancelled); by default a
    // dialog with a masked password field.
    MonitoringPage(const AdminContext& context,
                   std::function<std::optional<Credentials>()> askCredentials = {},
                   QWidget* parent = nullptr);

    void showOpenTables();
    void showConnections();
    void closeList();
    DataSetModel* model() const { return m_model; }

private:
    void setCaptions(int shown);
    std::optional<Credentials> askDefault();
    void fitColumns(const QList<int>& widths);

    AdminContext m_context;
    std::function<std::optional<Credentials>()> m_ask;
    DataSetModel* m_model;
    QTableView* m_grid;
    QPushButton* m_tables;
    QPushButton* m_users;
};

} // namespace admin
