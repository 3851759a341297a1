// Scripts come from the resource folder ":/database/birthdeath".
#include "queries/BirthDeathDatabase.h"

#include "db/ConnectOptions.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this global helper.
static void initBirthDeathScripts()
{
    Q_INIT_RESOURCE(birthdeath_scripts);
}

namespace queries {

namespace {

// Takes the folder's .sql files sorted by name, so the file names set the order; subfolders are
// not entered, so demo scripts run only when asked. A script error is rethrown with the file name
// and line, keeping its codes.
void runScripts(db::Database& database, const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw db::Error(QStringLiteral("Не удалось прочитать сценарий %1").arg(name));
        db::ScriptRunner runner(database);
        try {
            runner.run(QString::fromUtf8(file.readAll()));
        } catch (const db::Error& e) {
            throw db::Error(QStringLiteral("%1, строка %2: %3").arg(name).arg(e.line()).arg(e.message()),
                            e.sqlCode(), e.gdsCodes());
        }
    }
}

// A null field gives nullopt rather than 0, so writeBirthDeath can leave such cells untouched.
std::optional<double> number(const db::Statement& st, const char* field)
{
    const db::Value v = st.value(QString::fromLatin1(field));
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

} // namespace

// The compiled-in scripts are registered before their resource folder is listed. A db::Error from
// any script leaves the created file partly built.
void BirthDeathDatabase::create(db::Database& database, const QString& path, bool demo)
{
    initBirthDeathScripts();
    db::ConnectOptions options;
    database.create(path, options);
    runScripts(database, QStringLiteral(":/database/birthdeath"));
    if (demo)
        runScripts(database, QStringLiteral(":/database/birthdeath/demo"));
}

// Reads the first row only; with no row, every field stays null. The area name is trimmed so it
// compares with the reference workbook's trimmed names.
BirthDeathFigures BirthDeathDatabase::KOL_BIRTH_DEATH(db::Transaction& transaction, int idLpu, int kvartal,
                                                      int year)
{
    db::Statement st(transaction,
                     QStringLiteral("Select * from KOL_BIRTH_DEATH(:ID_LPU,:TekKVARTAL,:TekYEAR)"));
    st.set(QStringLiteral("ID_LPU"), idLpu);
    st.set(QStringLiteral("TekKVARTAL"), kvartal);
    st.set(QStringLiteral("TekYEAR"), year);
    st.execute();
    BirthDeathFigures f;
    if (!st.next())
        return f;
    const db::Value name = st.value(QStringLiteral("RAION_NAME"));
    if (!name.isNull())
        f.raionName = name.toString().trimmed();
    f.colBirth = number(st, "COL_BIRTH");
    f.colBirth1000 = number(st, "COL_BIRTH_1000");
    f.colDeath = number(st, "COL_DEATH");
    f.colDeath1000 = number(st, "COL_DEATH_1000");
    f.pririost = number(st, "PRIRIOST");
    f.colDeathMlad1000 = number(st, "COL_DEATH_MLAD_1000");
    f.colDeathRabUd = number(st, "COL_DEATH_RAB_UD");
    st.close();
    return f;
}

} // namespace queries
