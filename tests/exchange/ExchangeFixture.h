// A small region for exchange tests: a schema-only database with two institutions (one without a
// district, one in district 21), a two-form catalogue (one table no longer in force, one table of
// the all-forms exclusion range), a few annual and quarterly figure rows, and a user.
#pragma once

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "exchange/ExchangeRequest.h"
#include "support/TempDir.h"

#include <QDir>

#include <memory>

namespace exchangetest {

// Reporting year used by every default request and by figure(); the catalogue rows are seeded with
// yeary 2020, so the loader and unloader must look up tables valid from an earlier year.
inline constexpr int kYear = 2023;
// Fixed moment returned by request().clock, so any time the code under test stamps (for example on
// a row stored without update_time) is reproducible as 05.03.2024 09:30:15.
inline const QDateTime kNow(QDate(2024, 3, 5), QTime(9, 30, 15));

// Keys of the catalogue.
inline constexpr int kForm30Staff = 100101; // ф.30, table 1000, in force
// The seed gives this table max_yeary 2019, before kYear, so a single-form unload for 2023 leaves
// it out while an all-forms unload still writes its rows.
inline constexpr int kForm30Old = 100102;   // ф.30, table 2000, max_yeary 2021
inline constexpr int kForm12Table = 100201; // ф.12, table 1000
// Key 300600 is checked in KeysAndExclusions to fall in the range isExcludedFromAllForms reports;
// the seed gives it three stroki rows like the other data tables.
inline constexpr int kExcluded = 300600;    // ф.99, table 1: skipped by all-forms loads

// Each instance owns a fresh schema-only database and a temporary work folder, so two fixtures in
// one test act as separate source and destination installations for round trips.
class ExchangeFixture
{
public:
    // db is declared before work, so the database exists before the temporary folder; the seed is
    // committed here so every later transaction, including the code under test, sees the
    // catalogue.
    ExchangeFixture() : db(dbtest::ReportDatabaseFixture::Content::Schema)
    {
        QDir().mkpath(work.filePath("target"));
        db::Transaction tr(db.database());
        seedCatalogue(tr);
        tr.commit();
    }

    db::Database& database() { return db.database(); }

    // Each call runs in its own transaction and commits, so a test's setup rows are visible to the
    // unloader or loader that opens another transaction; parameters are bound by name, without the
    // leading colon.
    void exec(const QString& sql, const QList<std::pair<QString, db::Value>>& values = {})
    {
        db::Transaction tr(db.database());
        db::Statement st(tr, sql);
        for (const auto& [name, value] : values)
            st.set(name, value);
        st.execute();
        tr.commit();
    }
    // Runs in a read-only transaction that is never committed; only the first column of the first
    // row is returned, as a db::Value the caller converts.
    db::Value scalar(const QString& sql)
    {
        db::Transaction tr(db.database(), db::Transaction::readParameters());
        return db::Statement(tr, sql).scalar();
    }

    // Stores one annual row: data_1 = first, data_k = k for the others.
    void figure(int lpu, int tabl, int nstr, const db::Value& first,
                const QString& time = QStringLiteral("01.02.2024 10:00:00"), int year = kYear)
    {
        // data_2 to data_25 are written as literal numbers, so data_k holds k (data_25 = 25); only
        // data_1 is bound, letting tests pass doubles, decimals or an empty value there.
        QString columns, values;
        for (int k = 2; k <= 25; ++k) {
            columns += QStringLiteral(", data_%1").arg(k);
            values += QStringLiteral(", %1").arg(k);
        }
        exec(QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr, update_time, data_1%1) "
                            "values (:y, :l, :t, :n, :u, :d%2)")
                 .arg(columns, values),
             {{"y", year},
              {"l", lpu},
              {"t", tabl},
              {"n", nstr},
              {"u", time.isEmpty() ? db::Value() : db::Value(time)},
              {"d", first}});
    }

    // Defaults to all forms, the fixture's year and the seeded OPERATOR user; unloads write into
    // work/target, and tests override fields such as folder, form or quarter afterwards.
    exchange::ExchangeRequest request(int lpuKey, exchange::Report report = exchange::Report::Annual)
    {
        exchange::ExchangeRequest r;
        r.report = report;
        r.year = kYear;
        r.institutionKey = lpuKey;
        r.allForms = true;
        r.workFolder = work.path();
        r.folder = work.filePath("target");
        r.login = QStringLiteral("OPERATOR");
        r.clock = [] { return kNow; };
        return r;
    }

    dbtest::ReportDatabaseFixture db;
    testsupport::TempDir work;

private:
    // Seeds four lpu rows: 150100 with swod ':4:9:', members 210100 and 210200 with ':4:9:21:',
    // and the district record 21 itself with ':9:', plus one quarterly registration for 150100.
    static void seedCatalogue(db::Transaction& tr)
    {
        const auto run = [&tr](const QString& sql) { db::Statement(tr, sql).execute(); };
        run("insert into lpu (id_lpu, name_lpu, name_lpu_short, swod, form, open_close, punkt, index_punkt, "
            "fio_glavvr, telefon_glavvr, fio_stat, telefon_stat, e_mail, oms) values (150100, "
            "'ГБУ \"Тальская областная клиническая больница\"', 'ТОКБ', ':4:9:', ':30:12:', '2000-', 'г. "
            "Тальск', "
            "640010, 'Громов Виктор Андреевич', '22-33-44', 'Сидорова Ольга', '22-33-45', "
            "'tokb@example.org', 1)");
        run("insert into lpu (id_lpu, name_lpu, swod, form, punkt) values (210100, "
            "'ГБУ \"Тальская городская больница № 1\"', ':4:9:21:', ':30:', 'г. Тальск')");
        run("insert into lpu (id_lpu, name_lpu, swod, form, punkt) values (210200, "
            "'ГБУ \"Тальская городская поликлиника № 2\"', ':4:9:21:', ':30:', 'г. Тальск')");
        run("insert into lpu (id_lpu, name_lpu, swod) values (21, 'Свод по г. Тальску', ':9:')");
        run("insert into lpu_kvartal (id_lpu, name_lpu, swod, punkt, form2004) values (150100, "
            "'ГБУ \"Тальская областная клиническая больница\"', ':4:9:', 'г. Тальск', ':1:')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (100100, 2020, 30, 0, "
            "'Сведения о медицинской организации', 'ф.30')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (100101, 2020, 30, "
            "1000, "
            "'Штаты', 'ф.30')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short, max_yeary) values (100102, "
            "2020, 30, "
            "2000, 'Старая таблица', 'ф.30', 2019)");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (100200, 2020, 12, 0, "
            "'Заболеваемость', 'ф.12')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (100201, 2020, 12, "
            "1000, "
            "'Взрослые', 'ф.12')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (300599, 2020, 99, 0, "
            "'Служебная', 'ф.99')");
        run("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) values (300600, 2020, 99, 1, "
            "'Служебная таблица', 'ф.99')");
        // Three rows for each data table; the tabl 0 header rows get none. A load creates the
        // catalogue rows a file lacks, so these counts are what later tests expect to find per
        // table.
        for (int tabl : {100101, 100102, 100201, 300600})
            for (int nstr = 1; nstr <= 3; ++nstr)
                run(QStringLiteral(
                        "insert into stroki (id_tabl, nstr, rang, stroka) values (%1, %2, %2, 'Строка')")
                        .arg(tabl)
                        .arg(nstr));
        // The login matches request().login, so a load can record its folder in this user's
        // lastloadpath.
        run("insert into polzovat (name, fio, group_dostup) values ('OPERATOR', 'Петров Сергей Николаевич', "
            "2)");
    }
};

} // namespace exchangetest
