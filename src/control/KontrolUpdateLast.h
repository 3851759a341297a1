// The last-change report (control kind 6): for the institutions of the selected institution's
// district (or the institution alone when it belongs to no district consolidation 20 to 43), the
// time each form was last changed, as Last_Update_form gives it, one row each from row 2 on.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Progress;
class Prompter;
} // namespace ui

namespace control {

class ControlSheetModel;

class KontrolUpdateLast
{
public:
    KontrolUpdateLast(db::Transaction& transaction, ControlSheetModel& sheet, ui::Progress& progress,
                      ui::Prompter& prompter);

    // False (after "Учреждение не найдено") when the institution is unknown.
    bool run(int year, int idLpu, const QList<int>& forms);

    // The largest k from 20 to 43 with ":k:" in the membership text.
    static std::optional<int> district(const QString& swod);

private:
    db::Transaction& m_tr;
    ControlSheetModel& m_sheet;
    ui::Progress& m_progress;
    ui::Prompter& m_prompter;
};

} // namespace control
