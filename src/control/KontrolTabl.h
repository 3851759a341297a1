// The presence check (control kind 4): for every institution from key 150100 on, the tables holding
// its figures for the year are held against the institution's `form` text, which names the forms it
// fills ("+30(-1000,2000),12;"). A form listed as "+F(-...)" is filled except the listed tables, one
// listed as "+F(+...)" only in the listed tables; "contains" is a plain substring test, as the stored
// texts have always been read. Each finding is one row of the control sheet from row 2 on, with an
// empty row after each institution that has any.
#pragma once

#include <QString>

#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Progress;
}

namespace control {

class ControlSheetModel;

class KontrolTabl
{
public:
    static constexpr int FirstInstitution = 150100;

    KontrolTabl(db::Transaction& transaction, ControlSheetModel& sheet, ui::Progress& progress);

    // Writes the report for the reporting year; returns the number of findings.
    int run(int year);

    // Whether the trimmed form text lists form F (",F,", ",F;", "+F,", "+F(" or "+F;").
    static bool listed(const QString& formText, int forma);
    // The finding for table T of form F (previousForma: the form of the institution's table before,
    // -1 for its first table), or nothing.
    static std::optional<QString> finding(const QString& formText, int forma, int tabl, int previousForma,
                                          const QString& institution);

private:
    db::Transaction& m_tr;
    ControlSheetModel& m_sheet;
    ui::Progress& m_progress;
};

} // namespace control
