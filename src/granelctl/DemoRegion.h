// The demo region "Тальская область": districts and consolidations, a dozen institutions, users of
// the four access groups, a catalogue of five forms in two catalogue years, figures of the two
// reporting years before the current one (with the consolidation sums), control rules, formula
// rules and population figures. The data itself lives in database/demo; this class names the keys
// and figures of it that other code and tests rely on.
#pragma once

#include <QString>

namespace reportdb {

class DemoRegion
{
public:
    static constexpr int RegionalHospital = 150100; // ГБУ "Тальская областная клиническая больница"
    static constexpr int AnalyticsCentre = 3150862;   // the regional statistics office
    static constexpr int FailingInstitution = 240100; // breaks an in-form rule of ф.30 in the last year
    static QString regionalHospitalName();

    // Catalogue years: every form has a version of year current - 3; ф.30 and ф.12 get a new
    // version in year current - 1.
    static int firstCatalogueYear(int currentYear) { return currentYear - 3; }
    static int secondCatalogueYear(int currentYear) { return currentYear - 1; }

    // Known figure: beds at the end of the year (ф.30, table 3100, row 1, column 4) of the regional
    // hospital: 850 in year current - 1 and 820 in year current - 2.
    static int knownBeds(int reportingYear, int currentYear);
};

} // namespace reportdb
