/*
 * Builds the print heading from the opened table's fields and reads only the institution name from
 * the database, falling back to the numeric key when the name is empty or absent.
 */
#include "annual/TablePrintHeading.h"

#include "annual/OpenedTable.h"
#include "db/Statement.h"

namespace annual {

TablePrintHeading printHeadingOf(const OpenedTable& table, db::Transaction& tr)
{
    TablePrintHeading h;
    db::Statement st(tr, QStringLiteral("select name_lpu from lpu where id_lpu = :k"));
    st.set(QStringLiteral("k"), table.idLpu);
    h.institution = st.scalar().toString().trimmed();
    if (h.institution.isEmpty())
        h.institution = QString::number(table.idLpu);
    h.form = table.form;
    h.table = table.table;
    h.year = QString::number(table.year);
    return h;
}

} // namespace annual
