// One row of the report steps table: a stored select text and the file name of its template, and
// the parameters every stored select receives.
#pragma once

#include <QString>

namespace modreport {

struct ReportStep
{
    int rang = 0;
    QString queryText;
    QString templateFileName;
};

struct StepParameters
{
    QString idList; // every ticked institution's key followed by ","
    int y = 0;      // year
    int f = 482;    // form number of the monthly tables
    int m = 1;      // month, 1 to 12
};

} // namespace modreport
