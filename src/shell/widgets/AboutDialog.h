// The about window: the splash picture, the server's current user and role, and "!" for the
// change log beside the program.
#pragma once

#include <QDialog>

namespace common {
class Platform;
}
namespace db {
class Database;
}

namespace shell {

// "Текущий пользователь: " + user, and " (" + role + ")" unless the role is NONE.
QString currentUserLine(db::Database& database);

class AboutDialog : public QDialog
{
public:
    AboutDialog(db::Database& database, common::Platform& platform, QWidget* parent = nullptr);
};

} // namespace shell
