// The exchange windows opened from the report tabs.
#include "ExchangeWiring.h"

#include "annual/widgets/AnnualTab.h"
#include "common/NastrIni.h"
#include "common/Platform.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "exchange/ExchangeCatalogue.h"
#include "exchange/widgets/LoadDialog.h"
#include "exchange/widgets/UnloadDialog.h"
#include "shell/ActionNames.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "ui/Prompter.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QSettings>

// The window is both the QObject parent of the wiring and the parent given to the dialogs made
// later.
ExchangeWiring::ExchangeWiring(shell::DataModule& dm, shell::Session& session, common::Platform& platform,
                               ui::Prompter& prompter, QWidget* window)
    : QObject(window), m_dm(dm), m_session(session), m_platform(platform), m_prompter(prompter),
      m_window(window)
{
}

ExchangeWiring::~ExchangeWiring() = default;

// The wiring is parented to the tab. Either action may be missing; then that button is not
// connected.
void ExchangeWiring::connectAnnualTab(annual::AnnualTab* tab, shell::DataModule& dm, shell::Session& session,
                                      common::Platform& platform, ui::Prompter& prompter)
{
    auto* wiring = new ExchangeWiring(dm, session, platform, prompter, tab);
    if (QAction* load = tab->action(QString::fromLatin1(shell::names::loadFromDisk)))
        QObject::connect(load, &QAction::triggered, wiring,
                         [wiring] { wiring->openLoad(exchange::Report::Annual); });
    if (QAction* out = tab->action(QStringLiteral("ToolButtonOutYear")))
        QObject::connect(out, &QAction::triggered, wiring,
                         [wiring] { wiring->openUnload(exchange::Report::Annual); });
}

// A fresh context is built on every open. nastr.ini is read each time, and the callbacks capture
// the data module by pointer, so they read its state when they are called.
exchange::ExchangeDialogContext ExchangeWiring::context(exchange::Report report) const
{
    exchange::ExchangeDialogContext c;
    c.database = &m_dm.reportDatabase();
    c.transaction = &m_dm.sharedTransaction();
    c.commit = [dm = &m_dm] { dm->commitShared(); };
    c.prompter = &m_prompter;
    c.report = report;
    c.currentYear = QDate::currentDate().year();
    c.accessGroup = m_session.accessGroup;
    c.login = m_session.login;
    c.workFolder = m_dm.programDir();
    c.tempFolder = m_platform.tempDir();
    c.lastLoadPath = [dm = &m_dm] { return dm->lastLoadPath(); };
    c.setLastLoadPath = [dm = &m_dm](const QString& path) { dm->setLastLoadPath(path); };
    const common::NastrIni nastr = common::NastrIni::read(m_dm.nastrIniPath(), m_dm.programDir());
    c.formsFolder = nastr.formsDir;
    c.reportFolder = nastr.controlSheetsDir;
    // The last unload folder of each user, kept beside nastr.ini.
    const QString settingsPath = QDir(m_dm.settingsDir()).filePath(QStringLiteral("exchange.ini"));
    // One key per login, trimmed and upper-cased: " user " and "USER" both use
    // "lastunloadpath/USER".
    const QString key = QStringLiteral("lastunloadpath/") + m_session.login.trimmed().toUpper();
    // A QSettings is opened on each call, so the value is read from the file each time; the setter
    // writes when its temporary QSettings is destroyed.
    c.lastUnloadPath = [settingsPath, key] {
        return QSettings(settingsPath, QSettings::IniFormat).value(key).toString();
    };
    c.setLastUnloadPath = [settingsPath, key](const QString& path) {
        QSettings(settingsPath, QSettings::IniFormat).setValue(key, path);
    };
    // Institution and form lists read here until the selection lists are offered to other tabs.
    try {
        db::Transaction tr(m_dm.reportDatabase(), db::Transaction::readParameters());
        c.institutions = exchange::ExchangeCatalogue::institutionNames(tr, report);
        // The institution chosen on the annual tab, when it is one.
        db::Statement chosen(tr, report == exchange::Report::Annual
                                     ? QStringLiteral("select name_lpu from lpu where id_lpu = :k")
                                     : QStringLiteral("select name_lpu from lpu_kvartal where id_lpu = :k"));
        chosen.set(QStringLiteral("k"), m_session.idLpu);
        c.institution = chosen.scalar().toString().trimmed();
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), QStringLiteral("Гранель"), ui::MessageKind::Error);
    }
    // For quarterly windows, the callback set by the quarterly tab replaces the institution found
    // by id.
    if (report == exchange::Report::Quarterly && m_quarterlyInstitution)
        c.institution = m_quarterlyInstitution();
    // A name not in the list, including an empty one, falls back to the first entry; an empty list
    // gives an empty string.
    if (!c.institutions.contains(c.institution))
        c.institution = c.institutions.value(0);
    const int group = m_session.accessGroup;
    // Each call opens its own read transaction. A database error gives an empty list without a
    // message.
    c.formsOfYear = [db = &m_dm.reportDatabase(), group](int year) {
        try {
            db::Transaction tr(*db, db::Transaction::readParameters());
            return exchange::ExchangeCatalogue::formNames(tr, year, group);
        } catch (const db::Error&) {
            return QStringList();
        }
    };
    return c;
}

// The dialog is made once with the first context, but openFor receives a fresh context on every
// open.
void ExchangeWiring::openUnload(exchange::Report report)
{
    if (!m_dm.connected())
        return;
    auto c = context(report);
    // The unload starts on the annual tab's year and form.
    if (report == exchange::Report::Annual && m_session.yeary > 0) {
        c.currentYear = m_session.yeary;
        c.form = m_session.form;
    }
    if (!m_out)
        m_out = new exchange::UnloadDialog(c, m_window);
    m_out->openFor(c);
}

// Same as openUnload, without the annual year and form override.
void ExchangeWiring::openLoad(exchange::Report report)
{
    if (!m_dm.connected())
        return;
    const auto c = context(report);
    if (!m_load)
        m_load = new exchange::LoadDialog(c, m_window);
    m_load->openFor(c);
}
