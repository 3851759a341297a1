// The kinds of control the dialog "Проведение контроля" offers, in the order of its radio group,
// with their captions and the header line each writes into row 0 of the control sheet.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace control {

enum class ControlKind {
    InForm = 0,          // in-form rules of the selected form
    InFormTable = 1,     // in-form rules that refer to the selected table
    InterForm = 2,       // every inter-form rule
    InterYear = 3,       // every inter-year rule
    Presence = 4,        // forms and tables an institution is not meant to fill (KontrolTabl)
    InFormAllForms = 5,  // in-form rules of every form of the form list
    LastUpdate = 6,      // last change times of the forms (KontrolUpdateLast)
    InterFormOfForm = 7, // inter-form rules whose left or right form is the selected one
    StaffVisits = 8,     // staff-to-visits comparison of form 30
};

inline constexpr int ControlKindCount = 9;

std::optional<ControlKind> controlKindFromIndex(int index);

// The radio group's captions, item 0 first.
const QStringList& controlKindCaptions();

// What a header line names.
struct HeaderFields
{
    QString form;        // form short name
    QString table;       // table text as the table selector shows it
    QString institution; // institution name
    int year = 0;
};

// Row 0 of the control sheet for an annual run of the kind.
QString controlHeader(ControlKind kind, const HeaderFields& fields);

// Row 0 of a quarterly run.
QString quarterlyHeader(const QString& institution, int year, const QString& periodText);

// Kinds that check rules with runRuleChecks (all but Presence and LastUpdate).
bool checksRules(ControlKind kind);

} // namespace control
