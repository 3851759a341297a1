/*
 * Reads a file whole and inserts its bytes, together with the form number and year, as one row of
 * s_form_description. The insert runs in a write transaction of its own, which is committed before
 * true is returned.
 */
#include "admin/FormDescription.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>

namespace admin {

bool storeFormDescription(db::Database& database, int form, int year, const QString& path)
{
    QFile file(path);
    // An unreadable file returns false before any transaction is opened, so nothing is written.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    db::Transaction tr(database, db::Transaction::writeParameters());
    db::Statement st(tr,
                     QStringLiteral("INSERT INTO s_form_description (n_form, form_year, form_description) "
                                    "VALUES (:nf, :fy, :d)"));
    st.set(QStringLiteral("nf"), form);
    st.set(QStringLiteral("fy"), year);
    st.set(QStringLiteral("d"), bytes);
    st.execute();
    tr.commit();
    return true;
}

} // namespace admin
