// The state of a year selection: the annual tab's bar, or the approval panel of the users tab.
// The windows show it; YearSelection changes it and then calls the bar's refresh handler.
#pragma once

#include <QString>
#include <QStringList>

namespace catalog {

struct YearBar
{
    // Current texts (what the edit and combo boxes show).
    QString year;  // E1Year
    QString raion; // CB1Raion
    QString lpu;   // CB1LPU
    QString form;  // CB1Form
    QString tabl;  // CB1Tabl
    // Items of the lists.
    QStringList raions, lpus, forms, tables;
    // FiltrFormYear, FiltrFormPolu, FiltrFormKvart (the approval panel has none: all stay true).
    bool filterYear = true;
    bool filterPolu = true;
    bool filterKvart = true;
    QString formCaption;   // LNameForm
    bool approved = false; // the chosen form is approved for the chosen institution and year

    int yearValue() const { return year.trimmed().toInt(); }
};

} // namespace catalog
