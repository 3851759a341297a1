// Appendix 5 ("5 приложение"): an area's main health and demographic figures for a year or a
// quarter, assembled in the query sheet from a workbook template, the births-and-deaths database
// and the regional office's reference workbook, then saved under the reports folder.
#pragma once

#include "queries/BirthDeathDatabase.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db
namespace sheet {
class Sheet;
class Workbook;
} // namespace sheet
namespace ui {
class Prompter;
}

namespace queries {

struct Appendix5Parameters
{
    int year = 0;
    bool quarterly = false;
    int quarter = 0; // 1 to 4 for the quarterly kind
    int institutionKey = 0;
    QString institutionName;
    int districtKey = 0;
    QString referencePath;
};

// What the parameter window offers and checks.
class Appendix5Choice
{
public:
    // "Select ID_LPU, NAME_LPU from LPU where ((ID_LPU>1000) or (ID_LPU=4) or (ID_LPU=5)) order by
    // NAME_LPU": (key, name) pairs.
    static QList<std::pair<int, QString>> areas(db::Transaction& transaction);
    // The default reference workbook of a kind under the reports folder.
    static QString defaultReference(const QString& reportsFolder, bool quarterly);
    // The checks of OK in their order; nothing after a message (the field to focus in focusField:
    // "reference", "year" or empty).
    static std::optional<Appendix5Parameters> accept(db::Transaction& transaction, const QString& yearText,
                                                     bool quarterly, int quarter, const QString& areaName,
                                                     const QList<std::pair<int, QString>>& areas,
                                                     const QString& referencePath, ui::Prompter& prompter,
                                                     QString* focusField = nullptr);
};

// Where the figures of births and deaths come from.
class BirthDeathSource
{
public:
    virtual ~BirthDeathSource() = default;
    virtual QString databaseName() const = 0;
    // Opens the connection; false when it could not be established.
    virtual bool connect() = 0;
    virtual BirthDeathFigures figures(int idLpu, int kvartal, int year) = 0;
    // Closes it; false on failure.
    virtual bool disconnect() = 0;
};

// The births-and-deaths database as the source: connect() runs the given connection step (the
// data module's, with its connection dialog), figures are read in one read transaction. The name is
// asked for when needed: the connection dialog may set it during connect().
class DbBirthDeathSource final : public BirthDeathSource
{
public:
    DbBirthDeathSource(db::Database& database, std::function<QString()> name,
                       std::function<bool()> connectStep);
    ~DbBirthDeathSource() override;
    QString databaseName() const override { return m_name ? m_name() : QString(); }
    bool connect() override;
    BirthDeathFigures figures(int idLpu, int kvartal, int year) override;
    bool disconnect() override;

private:
    db::Database& m_database;
    std::function<QString()> m_name;
    std::function<bool()> m_connect;
    std::unique_ptr<db::Transaction> m_transaction;
};

class Appendix5Builder
{
public:
    struct Environment
    {
        QString templateFolder; // where "5_Pril_YEAR.xlsx" and "5_Pril_KVARTAL.xlsx" are
        QString reportsFolder;  // the root of the reports folders
        BirthDeathSource* birthDeath = nullptr; // none: the build says it cannot connect, then saves
        // Computes the query sheet given (the layout-2 sheet of the template).
        std::function<void(sheet::Sheet&)> computeSheet;
        // Shows a saved file with the desktop's application; false when none opens it.
        std::function<bool(const QString&)> openFile;
        ui::Prompter* prompter = nullptr;
        std::function<void(const QString&)> status; // the status label
    };

    // Builds the appendix into book, then saves and opens it. Returns the saved path (empty when
    // nothing could be saved).
    static QString run(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env);

    // The steps, for tests.
    static void build(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env);
    static QString save(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env);
    // Births and deaths of one run into a column; returns the area name of the run.
    static void writeBirthDeath(sheet::Sheet& s, const BirthDeathFigures& f, int firstRow, int column);
    // The area's title: RAION_NAME + " р-н", or for "Область" the city of key 4 or 5 or the name
    // chosen.
    static QString areaTitle(const QString& raionName, const Appendix5Parameters& p);
    // Copies the reference workbook's cells for the kind into target.
    static void copyReference(sheet::Sheet& target, const sheet::Workbook& reference,
                              const QString& raionName, bool quarterly, ui::Prompter& prompter);
    // Replaces the year placeholders (and "KVARTAL") of a block by numbers.
    static void replacePlaceholders(sheet::Sheet& s, int firstRow, int lastRow, int firstCol, int lastCol,
                                    int year, int quarter);
    // Cells of a block whose text reads as a number become numbers.
    static void convertNumbers(sheet::Sheet& s, int firstRow, int lastRow, int firstCol, int lastCol);

private:
    static void buildAnnual(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env);
    static void buildQuarterly(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env);
    static void birthsAndDeaths(sheet::Sheet& s, const Appendix5Parameters& p, const Environment& env,
                                int firstRow, QString* raionName);
    static bool readTemplate(sheet::Workbook& book, const QString& path, ui::Prompter& prompter);
    static QString birthDeathName(const Environment& env);
    static void copyFromReference(sheet::Sheet& target, const Appendix5Parameters& p,
                                  const QString& raionName, ui::Prompter& prompter);
};

} // namespace queries
