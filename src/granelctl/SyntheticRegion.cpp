// Synthetic region generator: prepared inserts in large transactions.
#include "granelctl/SyntheticRegion.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace reportdb {

namespace {

// One generated table: key is its id_tabl, tabl its number inside the form (1000, 2000, …), and
// rows/columns the drawn sizes that insertRules and insertFigures reuse.
struct SynthTable
{
    int key = 0;
    int tabl = 0;
    int rows = 0;
    int columns = 0;
};

// A generated form numbered 200 + its index; tables[0] is the table the inter-form and inter-year
// rules compare.
struct SynthForm
{
    int forma = 0;
    std::vector<SynthTable> tables;
};

// Figure rows inserted between commitRetaining calls in both the annual and the quarterly loaders.
constexpr int kCommitEvery = 20000;

using Report = std::function<void(const QString&)>;

// Districts (with their consolidations), consolidations 4, 5, 9, 47, 48 and the institutions.
void insertInstitutions(db::Transaction& tr, const SyntheticRegion::Options& options,
                        SyntheticRegion::Counts& counts)
{
    db::Statement raion(
        tr, QStringLiteral("insert into raion (raion, cod, id_swod, nomer) values (:r, :c, :k, :n)"));
    db::Statement lpu(
        tr, QStringLiteral("insert into lpu (id_lpu, name_lpu, name_lpu_short, swod, form, open_close) "
                           "values (:id, :name, :short, :swod, :form, :oc)"));
    // 24 districts, keys 20 to 43, with cod k*1000 and nomer 1 to 24; each is also an lpu row with
    // the same key, serving as the district's consolidation. Its swod, form and open_close are
    // empty strings.
    for (int k = 20; k <= 43; ++k) {
        raion.set("r", QStringLiteral("Район %1").arg(k));
        raion.set("c", qint64(k) * 1000);
        raion.set("k", k);
        raion.set("n", k - 19);
        raion.execute();
        lpu.set("id", k);
        lpu.set("name", QStringLiteral("Свод по району %1").arg(k));
        lpu.set("short", QStringLiteral("Район %1").arg(k));
        lpu.set("swod", QString());
        lpu.set("form", QString());
        lpu.set("oc", QString());
        lpu.execute();
    }
    // Only id and the names are set again here; swod, form and oc are left as the district loop
    // last set them.
    for (int k : {4, 5, 9, 47, 48}) {
        lpu.set("id", k);
        lpu.set("name", QStringLiteral("Свод %1").arg(k));
        lpu.set("short", QStringLiteral("Свод %1").arg(k));
        lpu.execute();
    }
    // Institution keys are 1000000 + i*100. Districts cycle as 20 + i%24. swod puts every third
    // institution in consolidation 5 and the rest in 4, all in 9 and their district. For example,
    // i=0 gives ":5:9:20:" and i=1 gives ":4:9:21:".
    for (int i = 0; i < options.institutions; ++i) {
        const int district = 20 + i % 24;
        lpu.set("id", 1000000 + i * 100);
        lpu.set("name", QStringLiteral("Учреждение № %1").arg(i + 1));
        lpu.set("short", QStringLiteral("У-%1").arg(i + 1));
        lpu.set("swod", QStringLiteral(":%1:9:%2:").arg(i % 3 == 0 ? 5 : 4).arg(district));
        lpu.set("form", QString());
        lpu.set("oc", QString());
        lpu.execute();
    }
    counts.institutions = options.institutions;
}

// The catalogue: forms of 2 to 6 tables, each with its columns (grouped under common headings)
// and rows, drawn from rng.
std::vector<SynthForm> insertCatalogue(db::Transaction& tr, const SyntheticRegion::Options& options,
                                       int catalogueYear, std::mt19937& rng, SyntheticRegion::Counts& counts)
{
    // uniform_int_distribution is closed, so both lo and hi can be drawn; every draw advances the
    // shared rng, so sizes depend on the seed and on the order of draws.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<SynthForm> forms;
    db::Statement tables(tr,
                         QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name, name_short) "
                                        "values (:id, :y, :f, :t, :n, :s)"));
    db::Statement grafs(tr,
                        QStringLiteral("insert into grafs (id_tabl, ncol, rang, grafa, format_col, format) "
                                       "values (:id, :c, :c, :g, :fc, :f)"));
    db::Statement stroki(tr, QStringLiteral("insert into stroki (id_tabl, nstr, rang, stroka, format) "
                                            "values (:id, :n, :n, :s, :f)"));
    // Keys start at 500001. Each form takes one key for its header row (tabl 0, with the short
    // name), then one key per table, consecutively.
    int key = 500000;
    for (int f = 0; f < options.forms; ++f) {
        SynthForm form;
        form.forma = 200 + f;
        const QString shortName = QStringLiteral("ф.%1").arg(form.forma);
        tables.set("id", ++key);
        tables.set("y", catalogueYear);
        tables.set("f", form.forma);
        tables.set("t", 0);
        tables.set("n", QStringLiteral("Синтетическая форма %1").arg(form.forma));
        tables.set("s", shortName);
        tables.execute();
        const int tableCount = uniform(2, 6);
        for (int t = 0; t < tableCount; ++t) {
            SynthTable table;
            table.key = ++key;
            table.tabl = 1000 * (t + 1);
            // At most 25 columns, matching the data_1 to data_25 fields that insertFigures fills.
            table.rows = uniform(20, 120);
            table.columns = uniform(3, 25);
            tables.set("id", table.key);
            tables.set("t", table.tabl);
            tables.set("n", QStringLiteral("Таблица %1 формы %2").arg(table.tabl).arg(form.forma));
            tables.execute();
            // Column 0 is the row-name column, with a null format_col; the figure columns are
            // numbered from 1.
            grafs.set("id", table.key);
            grafs.set("c", 0);
            grafs.set("g", QStringLiteral("Наименование"));
            grafs.set("fc", db::Value());
            grafs.set("f", QString());
            grafs.execute();
            // Columns in groups of up to three under a common top heading.
            for (int c = 1; c <= table.columns; ++c) {
                // Columns go in threes under one group heading, and the last group may be smaller.
                // With 7 columns, c=4 gives group 1 of size 3, and c=7 gives group 2 of size
                // min(3, 7-6)=1, so format_col is "(1,1)//(1,1)//".
                const int group = (c - 1) / 3;
                const int groupSize = std::min(3, table.columns - group * 3);
                grafs.set("c", c);
                grafs.set("g", QStringLiteral("Группа %1//Графа %2").arg(group + 1).arg(c));
                grafs.set("fc", QStringLiteral("(%1,1)//(1,1)//").arg(groupSize));
                // Every fifth column gets the format "0.00"; the others get "0".
                grafs.set("f", c % 5 == 0 ? QStringLiteral("0.00") : QStringLiteral("0"));
                grafs.execute();
            }
            stroki.set("id", table.key);
            for (int r = 1; r <= table.rows; ++r) {
                stroki.set("n", r);
                // Row 1 is labelled as the total, which insertFigures fills with the sum of rows 2
                // and onward.
                stroki.set("s", r == 1 ? QStringLiteral("Всего") : QStringLiteral("Строка %1").arg(r));
                stroki.set("f", QString());
                stroki.execute();
            }
            counts.rows += table.rows;
            form.tables.push_back(table);
        }
        counts.tables += tableCount;
        forms.push_back(std::move(form));
    }
    return forms;
}

// Rules: row 1 is the total of the other rows (in-form), the first total of a form is at least
// a tenth of the next form's (inter-form), and no total more than doubles (inter-year).
void insertRules(db::Transaction& tr, const std::vector<SynthForm>& forms, int catalogueYear,
                 const int (&years)[2], SyntheticRegion::Counts& counts)
{
    db::Statement uslov(tr, QStringLiteral("insert into uslov (yeary, kod, leftusl, usl, rightusl, text) "
                                           "values (:y, :k, :l, :u, :r, :t)"));
    for (size_t f = 0; f < forms.size(); ++f) {
        const SynthForm& form = forms[f];
        const QString F = QString::number(form.forma);
        int n = 0;
        for (const SynthTable& table : form.tables) {
            for (int c = 1; c <= std::min(table.columns, 5); ++c) {
                // In-form rules are written only for the catalogue year.
                uslov.set("y", catalogueYear);
                // kod = 1000000000 + forma*1000000 + forma*1000 + n, where n counts the form's
                // rules across all its tables from 1. For form 200, rule 1 gives 1200200001. n
                // stays at most 30 (6 tables × 5 columns).
                uslov.set("k", qint64(1000000000) + qint64(form.forma) * 1000000 + form.forma * 1000 + (++n));
                // The left side is row 1 of column c. The right side names rows 2 through the last
                // row of the same column. For example, table 1000 of form 200 with 40 rows, column
                // 3, gives "200,1000,2S40,3".
                uslov.set("l", QStringLiteral("%1,%2,1,%3").arg(F).arg(table.tabl).arg(c));
                uslov.set("u", QStringLiteral("="));
                uslov.set("r", QStringLiteral("%1,%2,2S%3,%4").arg(F).arg(table.tabl).arg(table.rows).arg(c));
                uslov.set("t", QStringLiteral("Итог <> сумме строк"));
                uslov.execute();
                ++counts.rules;
            }
        }
        // Forms are compared in a ring: the last form is compared with the first, and a single
        // form is compared with itself.
        const SynthForm& next = forms[(f + 1) % forms.size()];
        // The inter-form and inter-year rules are written for each of the two figure years, not
        // the catalogue year.
        for (int year : years) {
            uslov.set("y", year);
            // kod = 300000000 + (forma%1000)*100000 + (next%1000)*100 + 1. Forms 200 and 201 give
            // 320020101.
            uslov.set("k",
                      qint64(300000000) + qint64(form.forma % 1000) * 100000 + (next.forma % 1000) * 100 + 1);
            uslov.set("l", QStringLiteral("%1,%2,1,1").arg(F).arg(form.tables[0].tabl));
            uslov.set("u", QStringLiteral(">="));
            uslov.set("r", QStringLiteral("%1,%2,1,1*\"0.1\"").arg(next.forma).arg(next.tables[0].tabl));
            uslov.set("t", QStringLiteral("Межформенное условие <>"));
            uslov.execute();
            // kod = 400000000 + (forma%1000)*100000 + (forma%1000)*100 + 1, with the form on both
            // sides of the rule.
            uslov.set("k",
                      qint64(400000000) + qint64(form.forma % 1000) * 100000 + (form.forma % 1000) * 100 + 1);
            uslov.set("l", QStringLiteral("%1,%2,1,1").arg(F).arg(form.tables[0].tabl));
            uslov.set("u", QStringLiteral("<="));
            uslov.set("r", QStringLiteral("%1,%2,1,1*\"2\"").arg(F).arg(form.tables[0].tabl));
            uslov.set("t", QStringLiteral("Межгодовое условие <>"));
            uslov.execute();
            counts.rules += 2;
        }
    }
}

// The figures of both years for every institution's forms, row 1 of each table the total of the
// others; committed every kCommitEvery rows.
void insertFigures(db::Database& database, const SyntheticRegion::Options& options,
                   const std::vector<SynthForm>& forms, const int (&years)[2],
                   SyntheticRegion::Counts& counts, const Report& report)
{
    // Every insert names all 25 data columns; those beyond a table's width are bound as 0.
    QString cols, vals;
    for (int k = 1; k <= 25; ++k) {
        cols += QStringLiteral(", data_%1").arg(k);
        vals += QStringLiteral(", :d%1").arg(k);
    }
    const QString insertSql =
        QStringLiteral("insert into data_obl (yeary, id_lpu, id_tabl, nstr%1, update_time, "
                       "update_stamp) values (:y, :l, :t, :n%2, :ut, :us)")
            .arg(cols, vals);
    // Held by pointer so the statement can be released before the final commit.
    auto tr = std::make_unique<db::Transaction>(database, db::Transaction::writeParameters());
    auto insert = std::make_unique<db::Statement>(*tr, insertSql);
    int sinceCommit = 0;
    // Capped by the number of forms, so no institution gets the same form twice.
    const int perInstitution = std::min(options.formsPerInstitution, int(forms.size()));
    std::vector<qint64> totals;
    for (int yi = 0; yi < 2; ++yi) {
        const int year = years[yi];
        // One save time per year, 1 February of the following year at 09:00. It is written both as
        // text in update_time and as update_stamp.
        const QDateTime saved(QDate(year + 1, 2, 1), QTime(9, 0));
        for (int i = 0; i < options.institutions; ++i) {
            const int lpuKey = 1000000 + i * 100;
            for (int j = 0; j < perInstitution; ++j) {
                // Institution i takes forms (i*per + j) modulo the form count. With 3 per
                // institution and 10 forms, i=0 gets forms 0, 1 and 2, and i=4 gets forms 2, 3 and
                // 4.
                const SynthForm& form = forms[(size_t(i) * perInstitution + j) % forms.size()];
                for (const SynthTable& table : form.tables) {
                    totals.assign(size_t(table.columns), 0);
                    // Each table gets its own generator seeded from the seed, the institution, the
                    // table and the year. Its values therefore do not depend on the order of
                    // insertion or on other tables. The unsigned arithmetic wraps.
                    std::mt19937 cell(options.seed * 7919u + unsigned(lpuKey) * 31u +
                                      unsigned(table.key) * 17u + unsigned(year));
                    // Rows 2..n first, then row 1 as their total (one transaction sees them all).
                    for (int r = table.rows; r >= 1; --r) {
                        insert->set("y", year);
                        insert->set("l", lpuKey);
                        insert->set("t", table.key);
                        insert->set("n", r);
                        for (int k = 1; k <= 25; ++k) {
                            qint64 v = 0;
                            if (k <= table.columns) {
                                if (r == 1)
                                    v = totals[size_t(k - 1)];
                                else {
                                    // Values are 0 to 999, plus 10 in the second year. Each value
                                    // is added to its column's running total for row 1.
                                    v = qint64(cell() % 1000) + (yi == 1 ? 10 : 0);
                                    totals[size_t(k - 1)] += v;
                                }
                            }
                            insert->set(QStringLiteral("d%1").arg(k), db::Decimal(v, 0));
                        }
                        insert->set("ut", saved.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
                        insert->set("us", saved);
                        insert->execute();
                        ++counts.figureRows;
                        // commitRetaining keeps the transaction context, so the prepared statement
                        // stays usable across the 20000-row batches.
                        if (++sinceCommit >= kCommitEvery) {
                            tr->commitRetaining();
                            sinceCommit = 0;
                        }
                    }
                }
            }
            // Progress is reported every 25 institutions and after the last one.
            if ((i + 1) % 25 == 0 || i + 1 == options.institutions)
                report(QStringLiteral("Год %1: учреждений %2 из %3, строк данных %4")
                           .arg(year)
                           .arg(i + 1)
                           .arg(options.institutions)
                           .arg(counts.figureRows));
        }
    }
    // The statement is released before the final commit.
    insert.reset();
    tr->commit();
}

// Declared here because it is defined after SyntheticRegion::load.
void loadQuarterly(db::Database& database, const SyntheticRegion::Options& options, const int years[2],
                   int catalogueYear, SyntheticRegion::Counts& counts, const Report& report);

} // namespace

SyntheticRegion::Counts SyntheticRegion::load(db::Database& database, const Options& options,
                                              const std::function<void(const QString&)>& progress)
{
    // Wraps progress so that an empty std::function is never called.
    const Report report = [&](const QString& line) {
        if (progress)
            progress(line);
    };
    // For a current year Y, the catalogue and rules belong to Y-3 and the figures to Y-2 and Y-1.
    const int currentYear = options.currentYear > 0 ? options.currentYear : QDate::currentDate().year();
    const int catalogueYear = currentYear - 3;
    const int years[2] = {currentYear - 2, currentYear - 1};
    // One generator for the catalogue sizes, so the same seed and options give the same catalogue.
    std::mt19937 rng(options.seed);
    Counts counts;

    std::vector<SynthForm> forms;
    {
        // Institutions, catalogue and rules go in one write transaction, committed before the
        // figures, which use their own transactions.
        db::Transaction tr(database, db::Transaction::writeParameters());
        report(QStringLiteral("Районы и учреждения"));
        insertInstitutions(tr, options, counts);
        report(QStringLiteral("Каталог форм"));
        forms = insertCatalogue(tr, options, catalogueYear, rng, counts);
        report(QStringLiteral("Условия контроля"));
        insertRules(tr, forms, catalogueYear, years, counts);
        tr.commit();
    }
    insertFigures(database, options, forms, years, counts, report);
    loadQuarterly(database, options, years, catalogueYear, counts, report);
    return counts;
}

// The index is 0-based and the name 1-based: index 0 gives "Квартальная таблица 1".
QString SyntheticRegion::quarterlyTableName(int index)
{
    return QStringLiteral("Квартальная таблица %1").arg(index + 1);
}

namespace {

// The quarterly catalogue (tables_kvartal, grafs_kvartal, stroki_kvartal), the institutions copied
// into lpu_kvartal, and the figures of quarters 1 to 4 of both years.
void loadQuarterly(db::Database& database, const SyntheticRegion::Options& options, const int years[2],
                   int catalogueYear, SyntheticRegion::Counts& counts,
                   const std::function<void(const QString&)>& report)
{
    // With no quarterly tables, nothing is written and the quarterly counts keep their defaults.
    if (options.quarterlyTables <= 0)
        return;
    report(QStringLiteral("Квартальный каталог"));
    db::Transaction tr(database, db::Transaction::writeParameters());
    // Copies every lpu row, districts and consolidations included, into lpu_kvartal.
    db::Statement(tr, QStringLiteral("insert into lpu_kvartal (id_lpu, name_lpu, name_lpu_short, swod, form, "
                                     "open_close) select id_lpu, name_lpu, name_lpu_short, swod, form, "
                                     "open_close from lpu"))
        .execute();
    // A separate generator, so quarterly sizes do not shift the annual catalogue's draws.
    std::mt19937 rng(options.seed * 31u + 7u);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct QTable
    {
        int key, rows, columns;
    };
    std::vector<QTable> tables;
    {
        db::Statement t(tr, QStringLiteral("insert into tables_kvartal (id_tabl, yeary, forma, tabl, name) "
                                           "values (:id, :y, 900, :t, :n)"));
        db::Statement g(tr, QStringLiteral("insert into grafs_kvartal (id_tabl, ncol, rang, grafa, format) "
                                           "values (:id, :c, :c, :g, :f)"));
        db::Statement r(tr, QStringLiteral("insert into stroki_kvartal (id_tabl, nstr, rang, stroka) "
                                           "values (:id, :n, :n, :s)"));
        for (int i = 0; i < options.quarterlyTables; ++i) {
            // Keys run from LargestQuarterlyTable upward, all in form 900 with tabl 100 + i. The
            // first table is fixed at 150 rows by 20 columns; the others are drawn.
            const QTable table{SyntheticRegion::LargestQuarterlyTable + i, i == 0 ? 150 : uniform(10, 100),
                               i == 0 ? 20 : uniform(2, 15)};
            t.set("id", table.key);
            t.set("y", catalogueYear);
            t.set("t", 100 + i);
            t.set("n", SyntheticRegion::quarterlyTableName(i));
            t.execute();
            g.set("id", table.key);
            // Column 0 is the name column. Columns whose number is divisible by 4, column 0 among
            // them, get the format "0.00".
            for (int c = 0; c <= table.columns; ++c) {
                g.set("c", c);
                g.set("g", c == 0 ? QStringLiteral("Наименование") : QStringLiteral("Графа %1").arg(c));
                g.set("f", c % 4 == 0 ? QStringLiteral("0.00") : QStringLiteral("0"));
                g.execute();
            }
            r.set("id", table.key);
            for (int n = 1; n <= table.rows; ++n) {
                r.set("n", n);
                r.set("s", QStringLiteral("Квартальный показатель %1").arg(n));
                r.execute();
            }
            tables.push_back(table);
        }
        counts.quarterlyTables = options.quarterlyTables;
    }
    // The catalogue is committed before any quarterly figures are inserted.
    tr.commit();

    QString cols, vals;
    for (int k = 1; k <= 25; ++k) {
        cols += QStringLiteral(", data_%1").arg(k);
        vals += QStringLiteral(", :d%1").arg(k);
    }
    db::Transaction figures(database, db::Transaction::writeParameters());
    db::Statement insert(figures, QStringLiteral("insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, "
                                                 "nstr%1, update_time) values (:y, :q, :l, :t, :n%2, :ut)")
                                      .arg(cols, vals));
    // Only the first N institutions in key order get quarterly figures, where N is capped by the
    // institution count.
    const int institutions = std::min(options.quarterlyInstitutions, options.institutions);
    int sinceCommit = 0;
    for (int yi = 0; yi < 2; ++yi) {
        for (int q = 1; q <= 4; ++q) {
            for (int i = 0; i < institutions; ++i) {
                const int lpuKey = 1000000 + i * 100;
                for (const QTable& table : tables) {
                    // Seeded per institution, table, year and quarter (year*5 + q), so each
                    // quarter gets different values.
                    std::mt19937 cell(options.seed * 104729u + unsigned(lpuKey) * 13u +
                                      unsigned(table.key) * 7u + unsigned(years[yi] * 5 + q));
                    for (int n = 1; n <= table.rows; ++n) {
                        insert.set("y", years[yi]);
                        insert.set("q", q);
                        insert.set("l", lpuKey);
                        insert.set("t", table.key);
                        insert.set("n", n);
                        for (int k = 1; k <= 25; ++k)
                            insert.set(QStringLiteral("d%1").arg(k),
                                       db::Decimal(k <= table.columns ? qint64(cell() % 500) : 0, 0));
                        // The save time is the first day of the quarter's last month, zero-padded:
                        // q=1 gives "01.03.<year> 09:00:00" and q=4 gives "01.12.<year> 09:00:00".
                        // No update_stamp is written.
                        insert.set("ut", QStringLiteral("01.%1.%2 09:00:00")
                                             .arg(q * 3, 2, 10, QLatin1Char('0'))
                                             .arg(years[yi]));
                        insert.execute();
                        ++counts.quarterlyFigureRows;
                        if (++sinceCommit >= kCommitEvery) {
                            figures.commitRetaining();
                            sinceCommit = 0;
                        }
                    }
                }
            }
        }
        // Reported once per year, after all four quarters.
        report(QStringLiteral("Квартальные данные %1 года: строк %2")
                   .arg(years[yi])
                   .arg(counts.quarterlyFigureRows));
    }
    figures.commit();
}

} // namespace

} // namespace reportdb
