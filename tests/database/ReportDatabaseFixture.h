// Test fixture: a fresh report database in a temporary folder, either with the schema only or with
// the schema and the demo region. Each kind is built once per test program and copied for every
// fixture, so creating one takes a file copy, not a database build.
//
//     dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
//     db::Transaction tr(fx.database());
//     db::Statement st(tr, "select count(*) from lpu");
#pragma once

#include "db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace dbtest {

class ReportDatabaseFixture
{
public:
    enum class Content { Schema, Demo };

    explicit ReportDatabaseFixture(Content content = Content::Schema);
    ~ReportDatabaseFixture();

    // The database file (a local path: opened through the embedded engine).
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // An attachment to the file, opened on first use.
    db::Database& database();
    // Another attachment to the same file (for tests of what two workstations do).
    std::unique_ptr<db::Database> attachAgain() const;
    // Detaches the fixture's own attachment (e.g. before copying or reopening the file).
    void detach();

    // The current year the demo region was built for (its reporting years are this minus 1 and 2).
    static int demoCurrentYear();

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Database> m_database;
};

// Field data_k of the stored row nstr of institution (or consolidation) lpu in the table of form
// forma numbered tabl, in the catalogue version in force for year; nothing when the row or the
// value is missing.
std::optional<double> storedFigure(db::Database& database, int year, int lpu, int forma, int tabl, int nstr,
                                   int k);

} // namespace dbtest
