// A list that a tab registers with the annual selection so that resolveInstitutionAndCatalogueYear fills it.
// Each tab implements the calls its list takes; the others stay no-ops.
#pragma once

#include <QString>

namespace catalog {

class YearListSink
{
public:
    virtual ~YearListSink() = default;
    virtual void clearInstitutions() {}
    // The text as the mode wants it (e.g. key, twenty blanks and the name).
    virtual void addInstitution(const QString& text) { Q_UNUSED(text) }
    virtual void clearForms() {}
    virtual void addForm(const QString& shortName) { Q_UNUSED(shortName) }
    // After the forms were added (outside the annual bar): show the first one.
    virtual void showFirstForm() {}
};

} // namespace catalog
