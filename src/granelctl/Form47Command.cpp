// granelctl form47 --database PATH --year Y --variant 47|48 [--table T] computes form 47 from the
// formation conditions of year Y and variant V without a display: every form-47 table of the year,
// or table T, stored as the figures of consolidation V (the same computation as the form-47 tab's
// "РАССЧЕТ СВОДА 47"). Prints one line per table; a table with a cell that cannot be computed is
// not stored and its cells are listed. A database error while a table is stored stops the run
// there: that table is listed as not stored, the tables listed before it stay stored. Exit code 0
// when every table was stored, 3 when some were not, 1 on database errors, 2 on bad arguments.
#include "Command.h"
#include "ControlCommandSupport.h"

#include "db/Database.h"
#include "db/Error.h"
#include "form47/Form47Computation.h"
#include "ui/UnattendedPrompter.h"

namespace granelctl {

int runForm47(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const char* usage =
        "Использование: granelctl form47 --database PATH --year Y --variant 47|48 [--table T]\n";
    QStringList args = arguments;
    const auto path = takeOption(args, QStringLiteral("--database"));
    const auto yearText = takeOption(args, QStringLiteral("--year"));
    const auto variantText = takeOption(args, QStringLiteral("--variant"));
    const auto tableText = takeOption(args, QStringLiteral("--table"));
    bool yearOk = false;
    bool tableOk = true;
    const int year = yearText.value_or(QString()).toInt(&yearOk);
    const int variant = variantText.value_or(QString()).toInt();
    const int table = tableText ? tableText->toInt(&tableOk) : 0;
    if (!args.isEmpty() || !path || !yearOk || (variant != 47 && variant != 48) || !tableOk) {
        err << usage;
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(*path);
        QList<int> tables = form47::Form47Computation::tablesOfYear(database, year);
        if (tableText) {
            if (!tables.contains(table)) {
                err << "form47: в форме 47 нет таблицы " << table << " в " << year << " году\n";
                return UsageOrRefused;
            }
            tables = {table};
        }
        ui::UnattendedPrompter prompter(&err);
        form47::Form47Computation computation(database, prompter);
        bool allStored = true;
        for (int t : tables) {
            form47::TableComputation r;
            try {
                r = computation.computeTable(year, variant, t);
            } catch (const db::Error& e) {
                // The tables above stay stored; this one was rolled back and the run stops.
                out << "таблица " << t << ": не сохранена, расчёт остановлен: " << e.message() << "\n";
                err << "form47: " << e.what() << "\n";
                return Failure;
            }
            if (r.stored) {
                out << "таблица " << t << ": сохранено ячеек: " << r.computedCells << "\n";
                continue;
            }
            allStored = false;
            out << "таблица " << t << ": не сохранена\n";
            for (const form47::CellFailure& f : r.failures)
                out << "  " << f.text() << "\n";
        }
        return allStored ? Ok : RuleFailures;
    } catch (const db::Error& e) {
        err << "form47: " << e.what() << "\n";
        return Failure;
    }
}

} // namespace granelctl
