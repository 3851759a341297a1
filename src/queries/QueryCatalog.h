// What the query tab reads from the catalogue: the table of a form and year with its rows and
// columns, the form number of a header, the indicator sections and indicators, the profile lists of
// profile indicators and the key lists of the institution groups. Every read runs in the caller's
// transaction; failures are db::Error.
#pragma once

#include "queries/QueryTypes.h"

#include <QStringList>

#include <optional>

namespace db {
class Statement;
class Transaction;
} // namespace db

namespace queries {

// The years a backward catalogue search looks at before it gives up.
constexpr int kYearSearchDepth = 50;

class QueryCatalog
{
public:
    explicit QueryCatalog(db::Transaction& transaction) : m_tr(transaction) {}

    // The key of annual table tabl of the form with short name formShort in force in year; 0 when
    // there is none.
    int annualTableKey(int year, const QString& formShort, const QString& tabl);
    // Rows ("nstr", "stroka") of an annual table, in rank order when ranks are set.
    QList<ListItem> annualRows(int idTabl);
    // Columns with ncol > 0 in rank order.
    QList<ListItem> annualColumns(int idTabl);
    // The form number of a short name, in force in year, or of any year when year is 0.
    std::optional<int> formNumber(const QString& formShort, int year = 0);

    // The key of the quarterly table named name in force in year; 0 when there is none.
    int quarterlyTableKey(int year, const QString& name);
    QList<ListItem> quarterlyRows(int idTabl);
    QList<ListItem> quarterlyColumns(int idTabl);
    // Form and table number of a quarterly table, the year going down from year until found.
    std::optional<std::pair<int, QString>> quarterlyFormTable(const QString& name, int year);

    // Indicator sections (records with n_pokaz 0) of the annual catalogue, or of the quarterly
    // catalogue of year or the nearest earlier year that has any.
    QList<ListItem> annualSections();
    QList<ListItem> quarterlySections(int year);
    // The indicators of a section.
    QList<Indicator> annualIndicators(int section, int year);
    QList<Indicator> quarterlyIndicators(int section, int year);
    // One indicator with its formula of the given year.
    std::optional<Indicator> annualIndicator(int section, int number, int year);
    std::optional<Indicator> quarterlyIndicator(int section, int number, int year);

    // Profile lists: rows of form 17 tables 1000 and/or 1001 (annual), or of form 30 table 3100.
    QStringList specialtyItems(int year, const QString& indicatorText);
    QStringList bedProfileItems(int year, bool quarterly);

    // Group key lists ":k1::k2:..." of the groups that filter lpu by membership (":2:" and so on)
    // and of the institutions of type 14.
    QString membersOf(int consolidation);
    QString typeFourteenKeys();

private:
    QList<ListItem> rowsOf(const QString& sql, int idTabl);
    QList<Indicator> indicators(const QString& sql, int section, int year, bool quarterly);
    QString formulaOf(const db::Statement& st, int year) const;

    db::Transaction& m_tr;
};

} // namespace queries
