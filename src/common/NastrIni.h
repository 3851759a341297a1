// nastr.ini: a four-line text file beside the program with the folder for control sheets and the
// folder for report forms, each under its header line.
#pragma once

#include <QString>

namespace common {

struct NastrIni
{
    QString controlSheetsDir; // under "[Ведомости контроля]"
    QString formsDir;         // under "[Формы]"

    // Up to 100 empty lines are skipped before each header; a missing header or an empty value
    // leaves the program directory for that setting (also when the file is missing).
    static NastrIni read(const QString& path, const QString& programDir);
    // Writes the whole file in Windows-1251.
    bool write(const QString& path) const;

    static constexpr const char* fileName = "nastr.ini";
};

} // namespace common
