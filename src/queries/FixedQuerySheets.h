// The two fixed query sheets of the query tab (mode "Лист запр."): workbooks in the folder named by
// the first line of print.ini, read into the query sheet; the temporary-disability sheet also gets
// the working population of the chosen institution's area.
#pragma once

#include "queries/QueryTypes.h"

#include <QString>

#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}
namespace sheet {
class Workbook;
}
namespace ui {
class Prompter;
}

namespace queries {

class FixedQuerySheets
{
public:
    // The items of CB2Zapros in order.
    static QStringList items();
    static QString fileName(int item); // "ОсновныеПоказателиЛПУ2001.xlsx", "Разработочная2001.xlsx"

    // The folder from the first line of print.ini in programDir ("\" separators and a relative
    // path taken from the program directory); nothing, after a message, when the file or the
    // folder is missing.
    static std::optional<QString> folder(const QString& programDir, ui::Prompter& prompter);

    // Reads the sheet of item into book; true when read (layout 2 is then the layout). For the
    // temporary-disability sheet, institution is the last ticked institution (none: only the sheet
    // is read). Failures end the operation with a message.
    static bool load(sheet::Workbook& book, int item, const QString& programDir,
                     const std::optional<QueryInstitution>& institution, db::Transaction& transaction,
                     ui::Prompter& prompter);
};

} // namespace queries
