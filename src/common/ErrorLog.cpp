/*
 * Records shown errors after a program calls enable. The database layer notes each engine error's
 * message and codes in a list of the 16 newest. record looks up the codes of the newest noted
 * message contained in the shown text, builds one tab-separated line and appends it to the
 * configured file. Settings and the list share one mutex-guarded state that is never destroyed.
 * record copies the settings under the lock and writes the file outside it.
 */
#include "common/ErrorLog.h"

#include "common/Platform.h"
#include "common/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <mutex>

namespace common {
namespace {

struct NotedError
{
    QString message;
    ErrorLog::Codes codes;
};

struct LogState
{
    std::mutex mutex;
    QString program;
    QString path;
    QList<NotedError> recent; // newest last
};

// Never destroyed: an error may still be noted while the program's statics are going away.
LogState& state()
{
    static auto* s = new LogState;
    return *s;
}

constexpr int kRecentErrors = 16;

} // namespace

void ErrorLog::enable(const QString& program, const QString& path)
{
    std::lock_guard lock(state().mutex);
    state().program = program;
    state().path = path;
}

void ErrorLog::disable()
{
    std::lock_guard lock(state().mutex);
    state().path.clear();
}

QString ErrorLog::defaultPath()
{
    FolderEnvironment e;
    e.home = QDir::homePath();
    e.xdgStateHome = qEnvironmentVariable("XDG_STATE_HOME");
    const QString home = userStateHome(e);
    return QDir(home).filePath(QLatin1String(userFolderName) + QStringLiteral("/errors.log"));
}

void ErrorLog::noteEngineError(const QString& message, int sqlCode, qint64 gdsCode)
{
    // Errors without text, or with both codes zero, are not noted, since they carry nothing to
    // match or report.
    if (message.isEmpty() || (sqlCode == 0 && gdsCode == 0))
        return;
    std::lock_guard lock(state().mutex);
    QList<NotedError>& recent = state().recent;
    recent.append({message, {sqlCode, gdsCode}});
    // The 17th noted error pushes out the oldest, so only the latest 16 can be found.
    if (recent.size() > kRecentErrors)
        recent.removeFirst();
}

ErrorLog::Codes ErrorLog::codesFor(const QString& shownText)
{
    std::lock_guard lock(state().mutex);
    const QList<NotedError>& recent = state().recent;
    // The list is searched newest first, so a repeated message yields its latest codes. The shown
    // text need only contain the message, since it may add words around it.
    for (auto it = recent.crbegin(); it != recent.crend(); ++it)
        if (shownText.contains(it->message))
            return it->codes;
    return {};
}

QString ErrorLog::formatLine(const QDateTime& time, const QString& user, const QString& program,
                             const Codes& codes, const QString& text)
{
    QString oneLine = text.trimmed();
    // CRLF is replaced before the single characters, so each such break becomes one " | " rather
    // than two.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    oneLine.replace(u'\n', QStringLiteral(" | "));
    oneLine.replace(u'\r', QStringLiteral(" | "));
    oneLine.replace(u'\t', u' ');
    const QString codeField = codes.sqlCode == 0 && codes.gdsCode == 0
                                  ? QStringLiteral("-")
                                  : QStringLiteral("SQLCODE %1 GDS %2").arg(codes.sqlCode).arg(codes.gdsCode);
    // The time is given at its own UTC offset, so the ISO text ends with that offset.
    return QStringList{time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate), user, program,
                       codeField, oneLine}
        .join(u'\t');
}

bool ErrorLog::append(const QString& path, const QString& line)
{
    // The folder is created first. A failure there or at opening the file returns false.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    return file.write(bytes) == bytes.size();
}

void ErrorLog::record(const QString& shownText)
{
    QString program, path;
    {
        std::lock_guard lock(state().mutex);
        program = state().program;
        path = state().path;
    }
    // When the log is disabled, or was never enabled, nothing is formatted or written.
    if (path.isEmpty())
        return;
    // Everything is caught, so a failure while logging never escapes into the code that is showing
    // the error.
    try {
        const QString line = formatLine(QDateTime::currentDateTime(), SystemPlatform().userName(), program,
                                        codesFor(shownText), shownText);
        append(path, line);
    } catch (...) {
    }
}

} // namespace common
