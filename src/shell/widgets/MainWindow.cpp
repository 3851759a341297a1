/*
 * Builds the program's main window: an eight-pixel coloured side strip and a tab widget in the
 * centre, with two text panels in the status bar. setUpWindow must run before startSession. It
 * stores the login that sign-in reads and the base caption that applyAccessRights extends.
 * startSession hides the pages, signs the user in through SignIn and the Prompter, then enables
 * actions, widgets and the users tab by the group's rights before showing the pages again. Closing
 * asks the optional canClose hook first and then releases the user's table locks through the
 * DataModule.
 */
#include "shell/widgets/MainWindow.h"

#include "common/Platform.h"
#include "common/Version.h"
#include "db/Error.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "shell/SignIn.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

QColor programColour()
{
    // The value holds blue in its third byte, green in the second and red in the low byte, so each
    // channel is masked out after shifting it down by 0, 8 or 16 bits.
    const int windowsRgb = 14079659; // 0x00BBGGRR
    return QColor(windowsRgb & 0xFF, (windowsRgb >> 8) & 0xFF, (windowsRgb >> 16) & 0xFF);
}

MainWindow::MainWindow(DataModule& dm, Session& session, common::Platform& platform, ui::Prompter& prompter)
    : m_dm(dm), m_session(session), m_platform(platform), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TForm1"));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* side = new QFrame(central);
    side->setObjectName(QStringLiteral("SidePanel"));
    side->setFixedWidth(8);
    side->setAutoFillBackground(true);
    row->addWidget(side);
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    row->addWidget(m_pages, 1);
    setCentralWidget(central);

    m_userPanel = new QLabel(this);
    m_userPanel->setObjectName(QStringLiteral("StatusPanel0"));
    m_databasePanel = new QLabel(this);
    m_databasePanel->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->addWidget(m_userPanel);
    statusBar()->addWidget(m_databasePanel, 1);
    // What the pages ask for never forces the window past the screen (showEvent bounds it); the
    // pages fit themselves into what it has.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(640, 400);
    resize(1200, 800);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QScreen* s = screen()) {
        // The difference between the frame and client rectangles is what the title bar and borders
        // take, so subtracting it keeps the whole frame on the screen.
        const QSize frame = frameGeometry().size() - geometry().size();
        // The frame difference is clamped to no less than zero in each direction, so an odd frame
        // geometry can never raise the maximum above the available screen area.
        setMaximumSize(s->availableGeometry().size() - frame.expandedTo(QSize(0, 0)));
        // Setting a maximum alone does not shrink a window that is already larger, so an oversized
        // window is resized down here.
        if (width() > maximumWidth() || height() > maximumHeight())
            resize(size().boundedTo(maximumSize()));
    }
}

void MainWindow::addPage(QWidget* page, const QString& caption)
{
    m_pages->addTab(page, caption);
}

void MainWindow::setUpWindow()
{
    // startSession reads this login, so this call has to come first.
    m_session.login = m_platform.login();
    // applyAccessRights appends its suffix to this stored base caption, so the caption is built
    // once here and not rebuilt from the current title.
    m_baseCaption = QStringLiteral("Гранель v%1").arg(common::programVersion());
    setWindowTitle(m_baseCaption);
    m_pages->setCurrentIndex(0);
    // Both lookups search every descendant by object name; when nothing by that name is there, the
    // step is skipped.
    if (auto* memo = findChild<QLineEdit*>(QString::fromLatin1(names::statusMemo)))
        memo->clear();
    if (auto* gauge = findChild<QProgressBar*>(QString::fromLatin1(names::gauge)))
        gauge->setValue(gauge->minimum());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, programColour());
    setPalette(pal);
    // The side strip has its own palette and auto-fill, so it gets the colour explicitly and does
    // not rely on inheriting it.
    if (auto* side = findChild<QFrame*>(QStringLiteral("SidePanel")))
        side->setPalette(pal);
    m_session.tableMode = TableMode::NoTable;
}

void MainWindow::setStatusPanel(int index, const QString& text)
{
    // Index 0 is the user panel; any other index gives the database panel.
    QLabel* panel = statusPanel(index);
    panel->setText(text);
    // The minimum width follows the text so the panel is not cut short. For example, text 100
    // pixels wide gives a panel of at least 115.
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(text) + 15);
}

bool MainWindow::startSession(PasswordEntry& passwordEntry)
{
    // Without a database connection no one signs in and the pages are never hidden, so the program
    // carries on.
    if (!m_dm.connected())
        return true;
    // Nothing of the program shows behind the password dialog; the pages appear once the user is
    // known and the access rights have been applied to them.
    m_pages->hide();
    try {
        SignIn signIn(m_dm.reportDatabase(), m_prompter);
        const auto user = signIn.run(m_session.login, m_dm.settings().lpuFlag, passwordEntry);
        // An empty result means the sign-in was abandoned. The pages stay hidden and the caller
        // ends the program.
        if (!user)
            return false;
        m_session.fio = user->fio;
        m_session.accessGroup = user->group;
        m_session.passwordDigest = user->digest;
        m_dm.loadUserAfterConnect(m_session.login);
        // The ФИО held by the data module after loading the user takes precedence over the one
        // from sign-in, but only when it is not empty.
        if (!m_dm.fio().isEmpty())
            m_session.fio = m_dm.fio();
        setStatusPanel(0, m_dm.userPanelText(m_session.login));
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), {}, ui::MessageKind::Error);
        return false;
    }
    // Rights are applied before the pages are shown, so a forbidden control is never briefly
    // usable.
    applyAccessRights(accessRightsFor(m_session.accessGroup));
    m_pages->show();
    return true;
}

void MainWindow::applyAccessRights(const AccessRights& rights)
{
    auto enable = [this](const char* name, bool on) {
        // Every action and every widget carrying the name is switched, so a menu item and its
        // button stay in step.
        for (QAction* a : findChildren<QAction*>(QString::fromLatin1(name)))
            a->setEnabled(on);
        for (QWidget* w : findChildren<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
    };
    enable(names::saveTable, rights.save);
    enable(names::deleteTable, rights.deleteTable);
    enable(names::loadFromDisk, rights.loadFromDisk);
    enable(names::recalculateConsolidations, rights.recalculateConsolidations);
    enable(names::annualUpdate, rights.annualUpdate);
    enable(names::approveForm, rights.approveForms);
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == QLatin1String(names::usersTab))
            m_pages->setTabVisible(i, rights.usersTab);
    setWindowTitle(rights.captionSuffix.isEmpty()
                       ? m_baseCaption
                       : m_baseCaption + QStringLiteral(" — ") + rights.captionSuffix);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: the open table's unsaved figures are asked about by their tab.
    if (canClose && !canClose()) {
        // A refused close keeps the window open and leaves the locks held.
        event->ignore();
        return;
    }
    releaseUserLocks();
    event->accept();
}

void MainWindow::releaseUserLocks()
{
    // Locks are released by the session's ФИО, the value startSession may have replaced with the
    // data module's.
    m_dm.releaseUserLocks(m_session.fio);
}

} // namespace shell
