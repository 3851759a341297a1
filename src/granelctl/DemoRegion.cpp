// Keys and known figures of the demo region (its data: database/demo).
#include "granelctl/DemoRegion.h"

namespace reportdb {

QString DemoRegion::regionalHospitalName()
{
    return QStringLiteral("ГБУ \"Тальская областная клиническая больница\"");
}

int DemoRegion::knownBeds(int reportingYear, int currentYear)
{
    return reportingYear == currentYear - 1 ? 850 : 820;
}

} // namespace reportdb
