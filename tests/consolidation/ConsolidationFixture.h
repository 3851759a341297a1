// A small region for the consolidation tests: form 30 with a catalogue version of 2020 (tables 1000
// and 2000, rows 1 to 3), consolidations 2, 21, 121, 47 and 50 (no members), and institutions
//   1001 ":21:"        1002 ":2:21:"        1003 ":121:"        1004 ":21:" closed since 2001
// with figures of 2024 in table 1000 (key 11): row 1 of 1001 and 1002, row 2 of 1001 (data_2 NULL).
#pragma once

#include "database/ReportDatabaseFixture.h"

#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QVariant>

namespace consolidationtest {

// Mixed into test classes. Its constructor fills fx's database with the region described above in
// a single transaction and commits it, so every test starts from the same data.
class ConsolidationFixture
{
public:
    static constexpr int kYear = 2024;
    // These are id_tabl keys of tables 1000 and 2000, not the table numbers themselves.
    static constexpr int kTable1000 = 11;
    static constexpr int kTable2000 = 12;

    dbtest::ReportDatabaseFixture fx;

    ConsolidationFixture()
    {
        db::Transaction tr(fx.database());
        // Binds each named parameter and runs the statement inside the constructor's transaction;
        // nothing is committed until tr.commit at the end.
        auto exec = [&](const QString& sql, const QList<QPair<QString, db::Value>>& params = {}) {
            db::Statement st(tr, sql);
            for (const auto& [name, value] : params)
                st.set(name, value);
            st.execute();
        };
        // All three tables share year 2020 and form 30. Table 0 carries the short name the form is
        // listed by.
        const QString table =
            QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) "
                           "values (:k, 2020, 30, :t, :n, :s)");
        exec(table, {{"k", 10}, {"t", 0}, {"n", "Сведения о медицинской организации"}, {"s", "ф.30"}});
        exec(table, {{"k", kTable1000}, {"t", 1000}, {"n", "Штаты"}, {"s", "ф.30"}});
        exec(table, {{"k", kTable2000}, {"t", 2000}, {"n", "Кадры"}, {"s", "ф.30"}});
        // Rows 1 to 3 for both tables, with the rank set from the same :n parameter as the row
        // number.
        for (int key : {kTable1000, kTable2000})
            for (int nstr = 1; nstr <= 3; ++nstr)
                exec(QStringLiteral(
                         "insert into stroki (id_tabl, nstr, rang, stroka) values (:k, :n, :n, :s)"),
                     {{"k", key}, {"n", nstr}, {"s", QStringLiteral("Строка %1").arg(nstr)}});
        // An institution's swod names its consolidations between colons; ":2:21:" makes 1002 a
        // member of both 2 and 21. Consolidations themselves have an empty swod. The open_close of
        // 1004 is what stops it counting as a member in 2024.
        const QString lpu =
            QStringLiteral("insert into lpu (id_lpu, name_lpu, swod, open_close) values (:k, :n, :s, :oc)");
        exec(lpu, {{"k", 2}, {"n", "Область - всего"}, {"s", ""}, {"oc", ""}});
        exec(lpu, {{"k", 21}, {"n", "Свод по г. Тальску"}, {"s", ""}, {"oc", ""}});
        exec(lpu, {{"k", 121}, {"n", "Свод сто двадцать один"}, {"s", ""}, {"oc", ""}});
        exec(lpu, {{"k", 47}, {"n", "Область-подчинение"}, {"s", ""}, {"oc", ""}});
        exec(lpu, {{"k", 50}, {"n", "Пустой свод"}, {"s", ""}, {"oc", ""}});
        exec(lpu, {{"k", 1001}, {"n", "Больница один"}, {"s", ":21:"}, {"oc", ""}});
        exec(lpu, {{"k", 1002}, {"n", "Больница два"}, {"s", ":2:21:"}, {"oc", ""}});
        exec(lpu, {{"k", 1003}, {"n", "Больница три"}, {"s", ":121:"}, {"oc", ""}});
        exec(lpu, {{"k", 1004}, {"n", "Закрытая больница"}, {"s", ":21:"}, {"oc", "1990:2001;"}});
        // The figures of 1004 (1000) and 1003 (99) would show in any sum for 21 that counted a
        // closed institution or another consolidation's member.
        putRow(tr, 1001, kTable1000, 1, {10, 1.5, 3});
        putRow(tr, 1002, kTable1000, 1, {5, 2.25, 0});
        // An invalid QVariant is bound for data_2, so this row's second figure is stored as NULL.
        putRow(tr, 1001, kTable1000, 2, {7, QVariant(), 1});
        putRow(tr, 1004, kTable1000, 1, {1000, 1000, 1000});
        putRow(tr, 1003, kTable1000, 1, {99, 99, 99});
        tr.commit();
    }

    // Stores a row of figures (data_1.. as given, the rest NULL).
    static void putRow(db::Transaction& tr, int lpu, int idTabl, int nstr, const QVariantList& values,
                       int year = kYear)
    {
        // The column list is built to match the values given: three values name data_1 to data_3
        // and bind :d1 to :d3. An empty list stores only the keys.
        QString cols, vals;
        for (int k = 1; k <= values.size(); ++k) {
            cols += QStringLiteral(", data_%1").arg(k);
            vals += QStringLiteral(", :d%1").arg(k);
        }
        db::Statement st(tr, QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) "
                                            "values (:y, :l, :t, :n%2)")
                                 .arg(cols, vals));
        st.set("y", year);
        st.set("l", lpu);
        st.set("t", idTabl);
        st.set("n", nstr);
        for (int k = 1; k <= values.size(); ++k)
            st.set(QStringLiteral("d%1").arg(k), db::Value::fromVariant(values[k - 1]));
        st.execute();
    }

    // data_k of a stored row; nullopt when the row is absent.
    std::optional<double> figure(int lpu, int idTabl, int nstr, int k, int year = kYear)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select data_%1 from data_obl where yeary=:y and id_lpu=:l and "
                                            "id_tabl=:t and nstr=:n")
                                 .arg(k));
        st.set("y", year);
        st.set("l", lpu);
        st.set("t", idTabl);
        st.set("n", nstr);
        st.execute();
        if (!st.next())
            return std::nullopt;
        return st.value(0).toDouble();
    }

    // Counts one institution's stored rows of a year across all tables.
    int rowCount(int lpu, int year = kYear)
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, "select count(*) from data_obl where yeary=:y and id_lpu=:l");
        st.set("y", year);
        st.set("l", lpu);
        return st.scalar().toInt();
    }
};

} // namespace consolidationtest
