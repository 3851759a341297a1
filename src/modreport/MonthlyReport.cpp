// Builds the monthly report from the report steps.
#include "modreport/MonthlyReport.h"

#include "modreport/Report.h"
#include "modreport/ReportSource.h"

#include "common/OtchetSettings.h"

namespace modreport {

// Keeps only ticked keys and leaves the trailing comma: [(3,true),(5,false),(7,true)] gives
// "3,7,". An empty or fully unticked list gives an empty text.
QString MonthlyReport::idList(const QList<std::pair<int, bool>>& lines)
{
    QString list;
    for (const auto& [id, ticked] : lines) {
        if (ticked)
            list += QString::number(id) + QLatin1Char(',');
    }
    return list;
}

// No separator is inserted between folder and name, so the folder text decides where the path
// splits.
QString MonthlyReport::templatePath(const QString& reportFolder, const QString& storedName,
                                    const QString& programDir)
{
    return common::localPathFromConfig(reportFolder + storedName, programDir);
}

// The loader keeps a pointer to this object and calls the source whenever the fixed dataset is
// needed. This object and the source must therefore outlive the report's use of that loader.
MonthlyReport::MonthlyReport(ReportSource& source, Report& report, const QString& programDir)
    : m_source(source), m_report(report), m_programDir(programDir)
{
    m_report.setDataSetLoader(QString::fromLatin1(fixedDataSet), [this] { return m_source.fixedSums(); });
}

// Within each step, the query's dataset is set before the template loads and prepares. The first
// step clears earlier pages and each later one appends. With no steps, nothing is prepared, the
// folder stays unset and 0 is returned.
int MonthlyReport::run(const QString& idList, int year, int month)
{
    const StepParameters parameters{idList, year, formNumber, month};
    const QList<ReportStep> steps = m_source.steps();
    bool first = true;
    for (const ReportStep& step : steps) {
        m_report.setDataSet(QString::fromLatin1(queryDataSet), m_source.runStep(step.queryText, parameters));
        // The default folder is filled in only once a step runs, and only when no folder was set
        // before.
        if (m_reportFolder.isEmpty()) {
            QString folder = m_programDir;
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
            m_reportFolder = folder + QStringLiteral("report");
        }
        m_report.loadFromFile(templatePath(m_reportFolder, step.templateFileName, m_programDir));
        m_report.prepare(first ? PrepareMode::Clear : PrepareMode::Append);
        first = false;
    }
    return static_cast<int>(steps.size());
}

} // namespace modreport
