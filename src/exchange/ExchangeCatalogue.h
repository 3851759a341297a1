// Catalogue and directory reads shared by the unload and the load: the chosen institution and its
// exchange key, the catalogue year of a form, the form's tables in force, the forms of a year.
#pragma once

#include "exchange/ExchangeFormat.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Transaction;
}

namespace exchange {

struct ExchangeInstitution
{
    int idLpu = 0;
    QString swod;
    int key = 0; // exchange key: the district or the institution itself
};

class ExchangeCatalogue
{
public:
    // By name (trimmed) or, when key is above 0, by key, in lpu or lpu_kvartal.
    static std::optional<ExchangeInstitution> institution(db::Transaction& tr, Report report,
                                                          const QString& name, int key = 0);
    // The catalogue year in force for the form in the reporting year (0 when the form is unknown).
    static int layoutYear(db::Transaction& tr, int year, const QString& form);
    // Tables of the form that exist in catalogue year layoutYear (the form's own record excluded).
    static QSet<int> tablesInForce(db::Transaction& tr, int layoutYear, const QString& form);
    // The institutions of a district that hold figures (key above 1000), whose membership text
    // contains needle.
    static QSet<int> members(db::Transaction& tr, Report report, const QString& needle,
                             bool onlyInstitutions = true);
    // Short names of the forms in force in a year, in form order (the dialogs' form lists). For a
    // user of access group 4 only the forms whose names contain "62".
    static QStringList formNames(db::Transaction& tr, int year, int accessGroup = 0);
    // Names of lpu or lpu_kvartal as the tabs list them: consolidations by key, then institutions
    // (keys above 1000) by name.
    static QStringList institutionNames(db::Transaction& tr, Report report);
};

} // namespace exchange
