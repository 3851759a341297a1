/*
 * Builds the about window and the line naming the server's current user and role. The constructor
 * asks currentUserLine for its text once, when the window is made, so the line does not change
 * while the window is open. The "!" button opens svnlog.txt from the program folder through the
 * desktop's own handler.
 */
#include "shell/widgets/AboutDialog.h"

#include "common/Platform.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "shell/widgets/SplashWindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

QString currentUserLine(db::Database& database)
{
    QString line = QStringLiteral("Текущий пользователь: ");
    // Without a connection only the prefix is shown, and no query is made.
    if (!database.isConnected())
        return line;
    db::Transaction tr(database, db::Transaction::readParameters());
    // rdb$database has a single row, so one next() gives the user and the role; e.g. user ABC with
    // role NONE gives "Текущий пользователь: ABC", and with role R1 it gives "Текущий
    // пользователь: ABC (R1)".
    db::Statement st(tr, QStringLiteral("select current_user, current_role from rdb$database"));
    st.execute();
    if (st.next()) {
        line += st.value(0).toString().trimmed();
        const QString role = st.value(1).toString().trimmed();
        if (role.compare(QStringLiteral("NONE"), Qt::CaseInsensitive) != 0 && !role.isEmpty())
            line += QStringLiteral(" (") + role + u')';
    }
    st.close();
    tr.commit();
    return line;
}

AboutDialog::AboutDialog(db::Database& database, common::Platform& platform, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(new SplashPicture(this));
    auto* row = new QHBoxLayout;
    QString line;
    // A database error does not stop the window from opening: the error's message takes the place
    // of the user line.
    try {
        line = currentUserLine(database);
    } catch (const db::Error& e) {
        line = e.message();
    }
    auto* user = new QLabel(line, this);
    user->setObjectName(QStringLiteral("LabelCurrentUser"));
    row->addWidget(user, 1);
    auto* history = new QToolButton(this);
    history->setText(QStringLiteral("!"));
    history->setToolTip(QStringLiteral("История изменений"));
    row->addWidget(history);
    row->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(row);
    // platform is captured by reference, so it has to outlive the dialog.
    connect(history, &QToolButton::clicked, this, [&platform] {
        platform.openWithDesktop(QDir(platform.programDir()).filePath(QStringLiteral("svnlog.txt")));
    });
}

} // namespace shell
