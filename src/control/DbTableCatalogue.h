// The catalogue of one report and year read from the report database, for checking typed rule
// sides: the version of a table in force in the year (the one the evaluator's server procedures
// read), its rows and its data columns. Tables are read once each, in the caller's transaction.
#pragma once

#include "control/RuleEvaluator.h"
#include "control/SideChecker.h"

#include <QHash>
#include <QPair>

namespace db {
class Transaction;
}

namespace control {

class DbTableCatalogue : public TableCatalogue
{
public:
    DbTableCatalogue(db::Transaction& transaction, int year, ReportMode mode = ReportMode::Year);

    std::optional<CatalogueTable> table(int forma, int tabl) override;
    int year() const override { return m_year; }

private:
    db::Transaction& m_transaction;
    int m_year;
    ReportMode m_mode;
    QHash<QPair<int, int>, std::optional<CatalogueTable>> m_tables;
};

} // namespace control
