// Approval of report forms: the test whether a form is approved for an institution and year
// (PROVERKA_UTVER_FORMA), and approving or releasing it from the users tab (INSERT_UTVER_FORM).
#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace catalog {

class FormApproval
{
public:
    FormApproval(db::Database& database, ui::Prompter& prompter);

    // Key of the institution or consolidation with that name (blanks around it ignored).
    std::optional<int> lpuKey(const QString& name);
    // Form number of the short name in the catalogue of year `year` or before.
    std::optional<int> formNumber(int year, const QString& formShort);

    // The approval test. An unknown institution shows "Такого ЛПУ/свод не существует. ..." and
    // counts as not approved; so does a form that is not in the catalogue.
    bool isApproved(int year, const QString& lpuName, const QString& formShort);

    // Stores the approval (true) or the release (false). False, with the message, when the
    // institution is unknown: nothing is stored then.
    bool store(int year, const QString& lpuName, const QString& formShort, bool approve);

    // The check box "Утверждение формы" was clicked into state `checked`: asks, stores and tells.
    // False when nothing was stored (the person cancelled or the institution is unknown); the
    // check box then goes back.
    // A year text that is not a whole number is said and nothing is asked or stored.
    // Formerly CheckBoxUtverClick.
    bool toggleApproval(const QString& yearText, const QString& lpuName, const QString& formShort,
                        bool checked);

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
};

} // namespace catalog
