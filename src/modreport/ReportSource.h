// Where the monthly report reads from: the institutions to choose from, the report steps, and the
// results of the steps' stored selects. The program uses the report database (DbReportSource);
// tests use a source of their own.
#pragma once

#include "modreport/DataSet.h"
#include "modreport/ReportStep.h"

#include <QList>
#include <QString>

namespace modreport {

struct Institution
{
    int id = 0;
    QString name;
};

class ReportSource
{
public:
    virtual ~ReportSource() = default;

    // Institutions of type 14 in key order.
    virtual QList<Institution> institutions() = 0;
    // The report steps in ascending rang.
    virtual QList<ReportStep> steps() = 0;
    // Runs a stored select with the four parameters. Throws ReportError, naming a parameter the
    // text does not declare, or with the server's message.
    virtual DataSet runStep(const QString& queryText, const StepParameters& parameters) = 0;
    // The second report dataset: the fixed yearly sums of one institution and table.
    virtual DataSet fixedSums() = 0;
};

} // namespace modreport
