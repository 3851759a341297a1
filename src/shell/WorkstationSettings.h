// The workstation's folders and database path as the settings tab keeps them: nastr.ini is written
// whole, otchet.ini gets only its two keys changed.
#pragma once

#include <QString>

namespace shell {

struct WorkstationSettings
{
    QString controlSheetsDir; // EditNastrKontr
    QString formsDir;         // EditNastrForm
    QString titleTemplatesDir; // EditNastrTit
    QString basePath;         // EditNastrBasa
};

// Writes both files; false (after writing what it could) when one of them failed.
bool saveWorkstationSettings(const WorkstationSettings& settings, const QString& nastrPath,
                             const QString& otchetPath);

// The message shown when the settings could not be written.
QString settingsWriteError();

} // namespace shell
