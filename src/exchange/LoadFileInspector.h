// Looks into an annual exchange archive before it is loaded: which institution and year its
// figures belong to, and which forms (with their catalogue years) its tables come from.
#pragma once

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace exchange {

struct LoadFileForm
{
    QString form; // short name
    int year = 0; // catalogue year of the form
};

struct LoadFileSummary
{
    int year = 0;
    int idLpu = 0;
    QString lpuName;
    QList<LoadFileForm> forms;

    QString lpuLabel() const { return QStringLiteral("ЛПУ: ") + lpuName; }
    QString yearLabel() const { return QStringLiteral("Отчётный год: ") + QString::number(year); }
};

class LoadFileInspector
{
public:
    // Unpacks data.dbf and reglpu.dbf of the archive into tempFolder and reads them. Throws
    // dbase::Error for a damaged archive or table, db::Error for a database failure.
    static LoadFileSummary inspect(db::Database& database, const QString& archivePath,
                                   const QString& tempFolder);
};

} // namespace exchange
