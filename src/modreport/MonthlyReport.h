// Builds the monthly report: runs every report step's stored select with the chosen institutions,
// year and month, loads the step's template and prepares its pages, the first step clearing the
// pages prepared before and every later one appending to them.
#pragma once

#include "modreport/ReportStep.h"

#include <QList>
#include <QString>

#include <utility>

namespace modreport {

class Report;
class ReportSource;

class MonthlyReport
{
public:
    static constexpr int formNumber = 482;
    static constexpr const char* queryDataSet = "frxDBDataset1";
    static constexpr const char* fixedDataSet = "frxDBDataset2";

    // Every ticked key in list order, each followed by ",".
    static QString idList(const QList<std::pair<int, bool>>& lines);
    // Position in the month list (0 for January) to the month number.
    static int monthNumber(int monthIndex) { return monthIndex + 1; }
    // The report folder followed directly by the stored file name, as a local file name (a
    // relative folder is taken from the program folder).
    static QString templatePath(const QString& reportFolder, const QString& storedName,
                                const QString& programDir);

    MonthlyReport(ReportSource& source, Report& report, const QString& programDir);

    // The RepPath value; when empty, the first step sets it to the program folder + "report".
    const QString& reportFolder() const { return m_reportFolder; }
    void setReportFolder(const QString& folder) { m_reportFolder = folder; }

    // Runs every step; throws ReportError (or the data layer's error) and stops at a failing step.
    // Returns the number of steps run.
    int run(const QString& idList, int year, int month);

private:
    ReportSource& m_source;
    Report& m_report;
    QString m_programDir;
    QString m_reportFolder;
};

} // namespace modreport
