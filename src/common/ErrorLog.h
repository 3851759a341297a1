// The log of the errors the programs show in a box, kept so that an office can send it to
// support: one line per error with the time, the user, the program and the database engine's
// error codes, appended to errors.log in the user's state folder (~/.local/state/granel, or
// XDG_STATE_HOME/granel). Nothing is written until a program enables the log at its start, so
// tests and the command-line companion (which prints its errors) leave no log.
#pragma once

#include <QDateTime>
#include <QString>

namespace common {

class ErrorLog
{
public:
    // The engine's codes of an error (0 when the error did not come from the engine).
    struct Codes
    {
        int sqlCode = 0;
        qint64 gdsCode = 0;
    };

    // Makes record() write to `path` for the named program.
    static void enable(const QString& program, const QString& path);
    static void disable();
    // errors.log in the user's state folder, as the environment gives it.
    static QString defaultPath();

    // Appends the line of an error just shown; never throws, and a failure to write is ignored.
    static void record(const QString& shownText);

    // The database layer notes every error of the engine here; the log finds the codes of the
    // error whose message a shown text contains (logic shows the message, not the exception).
    static void noteEngineError(const QString& message, int sqlCode, qint64 gdsCode);
    static Codes codesFor(const QString& shownText);

    // "2026-03-05T14:07:09+03:00<TAB>user<TAB>program<TAB>SQLCODE -901 GDS 335544345<TAB>text",
    // the text on one line; "-" in place of codes when there are none.
    static QString formatLine(const QDateTime& time, const QString& user, const QString& program,
                              const Codes& codes, const QString& text);
    // Appends one line (UTF-8), creating the folder; false when the file cannot be written.
    static bool append(const QString& path, const QString& line);
};

} // namespace common
