// The monthly report's own template: the report's content before any template file is loaded,
// and the model for the template files of the report steps.
#pragma once

#include "modreport/ReportTemplate.h"

namespace modreport {

class BuiltInTemplate
{
public:
    static ReportTemplate create();
};

} // namespace modreport
