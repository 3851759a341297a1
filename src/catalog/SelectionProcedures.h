// The two server procedures that compute the selection lists, behind an interface so that the
// selection logic can be tried against prepared answers.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace catalog {

struct YearRequest
{
    QString raion;
    QString lpu;
    int year = 0;
    QString formShort;
    QString change; // "yeary", "raion", "lpu", "form" or anything else (passed through)
    QString machineKey;
};

// The answer of SmenalpuTabl_Year, its list strings already split.
struct YearAnswer
{
    QStringList raions;
    QStringList lpuNames, lpuShortNames, lpuKeys; // parallel: the n-th items belong together
    QStringList forms;
    QStringList tables;
    QString nameRaion, nameLpu, nameFormShort, nameForma;
    int idLpu = 0;
    int yearUpdate = 0;
    QString text; // "not reg" when the chosen institution is not this workstation's
};

struct KvartalRequest
{
    int kvartal = 0;
    QString raion;
    QString lpu;
    int year = 0;
    QString table;  // a leading "+" removed and trimmed by the caller
    QString change; // "yeary", "raion", "lpu", "kvartal"
    QString machineKey;
};

struct KvartalAnswer
{
    QStringList raions;
    QStringList lpuNames, lpuKeys;
    QStringList tables;
    QString nameRaion, nameLpu, nameTable, text;
    int idLpu = 0;
};

class SelectionProcedures
{
public:
    virtual ~SelectionProcedures() = default;
    virtual YearAnswer year(const YearRequest& request) = 0;
    virtual KvartalAnswer kvartal(const KvartalRequest& request) = 0;
};

// The real procedures, each call in its own short read transaction.
class DbSelectionProcedures final : public SelectionProcedures
{
public:
    explicit DbSelectionProcedures(db::Database& database) : m_database(database) {}
    YearAnswer year(const YearRequest& request) override;
    KvartalAnswer kvartal(const KvartalRequest& request) override;

private:
    db::Database& m_database;
};

} // namespace catalog
