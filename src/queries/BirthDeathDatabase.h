// The births-and-deaths database: creating it from the scripts of database/birthdeath (compiled
// into the program) and reading KOL_BIRTH_DEATH, whose figures appendix 5 shows.
#pragma once

#include <QString>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace queries {

// One row of KOL_BIRTH_DEATH; nothing in a field means null.
struct BirthDeathFigures
{
    std::optional<QString> raionName;
    std::optional<double> colBirth, colBirth1000, colDeath, colDeath1000, pririost, colDeathMlad1000,
        colDeathRabUd;
};

class BirthDeathDatabase
{
public:
    // Creates the file (WIN1251, dialect 3) with the schema, and the demo figures when demo is set;
    // leaves `database` attached. Throws db::Error.
    static void create(db::Database& database, const QString& path, bool demo);

    // "Select * from KOL_BIRTH_DEATH(:ID_LPU,:TekKVARTAL,:TekYEAR)": the procedure's row, or all
    // fields null when it gives none.
    static BirthDeathFigures KOL_BIRTH_DEATH(db::Transaction& transaction, int idLpu, int kvartal, int year);
};

} // namespace queries
