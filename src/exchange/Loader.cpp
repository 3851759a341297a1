// The load: fetching the tables into "in", selecting records, storing figures through the server
// procedures, registration data.
#include "exchange/Loader.h"

#include "common/TextCodec.h"
#include "db/ChangeContext.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/FixedStatement.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "dbase/ZipArchive.h"
#include "exchange/ExchangeCatalogue.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace exchange {

namespace {

const QString kCaption = QStringLiteral("Гранель");
const QString kFiguresSaved = QStringLiteral("\nЗагруженные данные сохранены в базе данных.");
// This text is appended to error messages whenever figures that were already being stored get
// rolled back.
const QString kNotSaved = QStringLiteral("\nЗагрузка прервана, загруженные данные не сохранены.");
// Staging folders are named "unpack-<pid>-XXXXXX". removeStaleUnpackFolders matches this prefix,
// and ownerIsGone reads the pid between the first two dashes.
const QString kUnpackPrefix = QStringLiteral("unpack-");
// Longest change time the database keeps (update_time varchar(40)).
constexpr int kUpdateTimeLength = 40;
// Lines of the failure list shown in the closing message; the file holds them all.
constexpr int kShownFailures = 20;

// A whole-number field of a record (a year, a quarter, a key) as the database's integers hold it.
struct WholeNumber
{
    // Blank means the field holds no value. Valid means a whole number within int. OutOfRange
    // means fractional, infinite, NaN or beyond int. Unreadable means number() threw.
    enum State { Blank, Valid, OutOfRange, Unreadable } state = Blank;
    int value = 0;
    // The raw double is kept so that an out-of-range value can be quoted in the failure list.
    double raw = 0;
};

// Examples: 2025.0 gives Valid 2025; 2025.5 or 3e9 gives OutOfRange with raw kept; a blank field
// stays Blank with value 0.
WholeNumber wholeNumber(const dbase::DbfRecord& record, int field)
{
    WholeNumber n;
    try {
        const std::optional<double> v = record.number(field);
        if (!v)
            return n;
        n.raw = *v;
    } catch (const dbase::Error&) {
        n.state = WholeNumber::Unreadable;
        return n;
    }
    if (!std::isfinite(n.raw) || n.raw != std::floor(n.raw) || n.raw < std::numeric_limits<int>::min() ||
        n.raw > std::numeric_limits<int>::max()) {
        n.state = WholeNumber::OutOfRange;
        return n;
    }
    n.state = WholeNumber::Valid;
    n.value = int(n.raw);
    return n;
}

// A Blank, Unreadable or OutOfRange value never equals anything, so such a record never matches
// the year or quarter.
bool equals(const WholeNumber& n, int value)
{
    return n.state == WholeNumber::Valid && n.value == value;
}

QString numberText(double v)
{
    // Seventeen significant digits show the double exactly as read. For example, 3000000000.5 is
    // listed in full rather than as 3e+09.
    return QString::number(v, 'g', 17);
}

int clampInt(qint64 v)
{
    // Progress positions are ints, so record counts above INT_MAX are held at INT_MAX.
    return int(std::min<qint64>(v, std::numeric_limits<int>::max()));
}

// Whether the process that made an unpacking folder has gone (the folder was left behind).
bool ownerIsGone(const QFileInfo& folder)
{
    bool ok = false;
    // A name such as "unpack-1234-abcdef" gives pid 1234.
    const qint64 pid = folder.fileName().section(u'-', 1, 1).toLongLong(&ok);
    if (!ok || pid <= 0)
        return true; // no owner in the name: a folder of an older version
#ifdef Q_OS_UNIX
    // Signal 0 only probes the process. Only ESRCH (no such process) counts as gone; any other
    // failure, such as EPERM, keeps the folder.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
    // Without a process probe, a folder counts as abandoned once it has been unchanged for more
    // than 24 hours.
    return folder.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
#endif
}

} // namespace

// Positions of the figure table's fields.
struct Loader::FigureFields
{
    // quarter stays -1 for the annual report, and selectRecords then skips the quarter test.
    int year = -1, quarter = -1, update = -1, lpu = -1, tabl = -1, nstr = -1;
    // These are the positions of DATA_1 to DATA_25, in that order.
    int data[25] = {};

    // Each field is required, so a table lacking any of them fails here, before any record is
    // selected or stored.
    FigureFields(const dbase::DbfTable& figures, Report report)
    {
        year = figures.requireField(report == Report::Annual ? "YEAR" : "YEARKV");
        quarter = report == Report::Quarterly ? figures.requireField("KVARTAL") : -1;
        update = figures.requireField("UPDATE_T");
        lpu = figures.requireField("ID_LPU");
        tabl = figures.requireField("ID_TABL");
        nstr = figures.requireField("NSTR");
        for (int i = 0; i < 25; ++i)
            data[i] = figures.requireField(QStringLiteral("DATA_%1").arg(i + 1));
    }
};

// The records of the year, quarter and institution or district, in file order.
struct Loader::Selection
{
    // Record indexes (zero-based), in file order. Refused records are included.
    QList<qint64> records;
    QSet<qint64> refused; // selected, but a key cannot be stored
    QSet<int> allowed;    // tables of the chosen form
    bool allForms = true;
    // The catalogue rows each (institution, table) of the file writes itself.
    QHash<std::pair<int, int>, QSet<int>> rowsInFile;

    // A quarterly load takes every table. An annual load of all forms takes every table except the
    // excluded ones. An annual load of one form takes only the tables in allowed.
    bool loads(int tabl, Report report) const
    {
        if (report != Report::Annual)
            return true;
        return allForms ? !ExchangeFormat::isExcludedFromAllForms(tabl) : allowed.contains(tabl);
    }
};

// The calls that store figures, and what they need between records. The update procedure is
// prepared once with its inputs laid out by position, so that a record's values go straight into
// the call; the empty catalogue rows of a table are made by one INSERT ... SELECT.
struct Loader::FigureTarget
{
    // The input list of Update_data (or Update_data_kvartal) is read from the database. One "?" is
    // made per input. update_time is typed as text of 40, data_ inputs as decimal with 4 places,
    // and everything else as integer.
    FigureTarget(db::Transaction& tr, const ExchangeRequest& request, int quarterNumber)
        : annual(request.report == Report::Annual), year(request.year), quarter(quarterNumber),
          add(tr, annual ? QStringLiteral("Add_data") : QStringLiteral("Add_data_kvartal")),
          emptyRows(tr, emptyRowsSql(annual)),
          catalogueRows(tr, annual ? QStringLiteral("select nstr from stroki where id_tabl = :t")
                                   : QStringLiteral("select nstr from stroki_kvartal where id_tabl = :t")),
          nowText(ExchangeFormat::dateTimeText(request.now()))
    {
        QString stored;
        const QStringList inputs = db::Procedure::inputParameters(
            tr, annual ? QStringLiteral("Update_data") : QStringLiteral("Update_data_kvartal"), &stored);
        std::vector<db::FixedParameter> parameters;
        QStringList marks;
        for (const QString& input : inputs) {
            const QString name = input.toLower();
            if (name == QLatin1String("update_time"))
                parameters.push_back(db::FixedParameter::text(kUpdateTimeLength));
            else if (name.startsWith(QLatin1String("data_")))
                parameters.push_back(db::FixedParameter::decimal(4));
            else
                parameters.push_back(db::FixedParameter::integer());
            marks << QStringLiteral("?");
        }
        // Names are matched case-insensitively. An input that is missing throws db::Error before
        // any record is stored, so a procedure with a different signature stops the load at once.
        const auto position = [&](const QString& name) {
            for (int at = 0; at < inputs.size(); ++at)
                if (inputs[at].compare(name, Qt::CaseInsensitive) == 0)
                    return at;
            throw db::Error(QStringLiteral("Procedure %1 has no input \"%2\"").arg(stored, name));
        };
        atYear = position(QStringLiteral("yeary"));
        atQuarter = annual ? -1 : position(QStringLiteral("kvartal"));
        atTime = position(QStringLiteral("update_time"));
        atLpu = position(QStringLiteral("id_lpu"));
        atTabl = position(QStringLiteral("id_tabl"));
        atNstr = position(QStringLiteral("nstr"));
        for (int i = 0; i < 25; ++i)
            atData[i] = position(QStringLiteral("data_%1").arg(i + 1));
        QString quoted = stored;
        // Double quotes inside the name are doubled so it can be written as a quoted identifier.
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        update.emplace(
            tr, QStringLiteral("execute procedure \"%1\"(%2)").arg(quoted, marks.join(QLatin1String(", "))),
            parameters);
        // Year and quarter are the same for every record of the run, so they are bound once here;
        // storeRecord sets only the rest.
        update->setInteger(atYear, year);
        if (!annual)
            update->setInteger(atQuarter, quarter);
    }

    // The catalogue rows of a table that an institution has not stored, created with zeros.
    static QString emptyRowsSql(bool annual)
    {
        // This builds ", data_1, ..., data_25" and 25 matching ", 0" values for the INSERT ...
        // SELECT.
        QString columns, zeros;
        for (int i = 1; i <= 25; ++i) {
            columns += QStringLiteral(", data_%1").arg(i);
            zeros += QStringLiteral(", 0");
        }
        return annual ? QStringLiteral(
                            "insert into data_obl (yeary, id_lpu, id_tabl, nstr%1) "
                            "select cast(:y as integer), cast(:l as integer), s.id_tabl, s.nstr%2 "
                            "from stroki s where s.id_tabl = :t and not exists (select 1 from "
                            "data_obl d where d.yeary = :y and d.id_lpu = :l and d.id_tabl = s.id_tabl "
                            "and d.nstr = s.nstr)")
                            .arg(columns, zeros)
                      : QStringLiteral(
                            "insert into data_kvartal (yeary, kvartal, id_lpu, id_tabl, nstr%1) "
                            "select cast(:y as integer), cast(:q as integer), cast(:l as integer), "
                            "s.id_tabl, s.nstr%2 from stroki_kvartal s where s.id_tabl = :t and not "
                            "exists (select 1 from data_kvartal d where d.yeary = :y and d.kvartal = :q "
                            "and d.id_lpu = :l and d.id_tabl = s.id_tabl and d.nstr = s.nstr)")
                            .arg(columns, zeros);
    }

    // The catalogue rows of a table are queried once and cached, so the institutions of a district
    // share one list per table.
    const QList<int>& rowsOf(int tabl)
    {
        auto rows = rowsOfTable.find(tabl);
        if (rows == rowsOfTable.end()) {
            QList<int> list;
            catalogueRows.set(QStringLiteral("t"), tabl);
            catalogueRows.execute();
            while (catalogueRows.next())
                list << catalogueRows.value(0).toInt();
            rows = rowsOfTable.insert(tabl, list);
        }
        return *rows;
    }

    // Every catalogue row of the table that the institution has not stored gets created with zeros:
    // one statement; should it fail (a row held by another workstation), row by row through the
    // procedure, where a row that cannot be created is left alone.
    void addEmptyRows(int lpu, int tabl)
    {
        // The single INSERT ... SELECT is tried first; any db::Error from it falls through to the
        // row-by-row path.
        try {
            emptyRows.set(QStringLiteral("y"), year);
            if (!annual)
                emptyRows.set(QStringLiteral("q"), quarter);
            emptyRows.set(QStringLiteral("l"), lpu);
            emptyRows.set(QStringLiteral("t"), tabl);
            emptyRows.execute();
            return;
        } catch (const db::Error&) {
        }
        for (const int nstr : rowsOf(tabl))
            addEmptyRow(lpu, tabl, nstr);
    }

    // An empty catalogue row; a row that cannot be created is left to the update call.
    void addEmptyRow(int lpu, int tabl, int nstr)
    {
        // Parameters are cleared so that nothing from the previous empty row carries over.
        add.clearParameters();
        add.set(QStringLiteral("YEARY"), year);
        if (!annual)
            add.set(QStringLiteral("kvartal"), quarter);
        add.set(QStringLiteral("id_lpu"), lpu);
        add.set(QStringLiteral("id_tabl"), tabl);
        for (int i = 1; i <= 25; ++i)
            add.set(QStringLiteral("data_%1").arg(i), 0);
        add.set(QStringLiteral("nstr"), nstr);
        try {
            // A failure here is ignored: the row either exists already or stays for the update
            // procedure.
            add.execute();
        } catch (const db::Error&) {
        }
    }

    bool annual;
    int year;
    int quarter;
    db::Procedure add;
    db::Statement emptyRows;
    db::Statement catalogueRows;
    // This is optional because the statement can only be built after the procedure's inputs are
    // known.
    std::optional<db::FixedStatement> update;
    // These are the call positions of the inputs. atQuarter stays -1 for the annual report.
    int atYear = -1, atQuarter = -1, atTime = -1, atLpu = -1, atTabl = -1, atNstr = -1;
    int atData[25] = {};
    QHash<int, QList<int>> rowsOfTable;
    // This is computed once, so every record without its own change time gets the same stamp.
    QString nowText;
};

Loader::Loader(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress)
    : m_transaction(transaction), m_prompter(prompter), m_progress(progress)
{
}

void Loader::error(const QString& text)
{
    m_prompter.message(text, kCaption, ui::MessageKind::Error);
}

void Loader::refuse(LoadResult& result, const QString& line)
{
    ++result.refusedRows;
    result.failures << line;
}

// m_askedToGoOn is reset so that each run asks at most once whether to go on after a failed
// record. Any exception is turned into one error message, using the message of db::Error or
// dbase::Error in place of what().
LoadResult Loader::run(const ExchangeRequest& request)
{
    bool storing = false;
    m_askedToGoOn = false;
    LoadResult result;
    const db::JobScope job(m_transaction, db::job::load);
    try {
        load(request, storing, result);
        return result;
    } catch (const std::exception& e) {
        QString text = QString::fromUtf8(e.what());
        if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
            text = dbError->message();
        else if (const auto* fileError = dynamic_cast<const dbase::Error*>(&e))
            text = fileError->message();
        // storing is true only between the start of figure storing and its commit. Only then are
        // uncommitted figures thrown away.
        if (storing) {
            // Figures stored so far must not wait for a later unrelated commit.
            try {
                // A failure to roll back is ignored; the result is still reported as unsaved.
                m_transaction.rollback();
                m_transaction.start();
            } catch (const db::Error&) {
            }
            dropStored(result);
            text += kNotSaved;
        }
        error(text);
    }
    // This point is reached only after an exception. The normal path, including early stops inside
    // load, returns at the try.
    m_progress.setMemo({});
    m_progress.setPosition(0);
    result.done = false;
    return result;
}

// The storing was rolled back: nothing of it is in the database.
void Loader::dropStored(LoadResult& result)
{
    // Only the stored counts are cleared. refusedRows, failedCalls and the failure list stay, so
    // the report still says what went wrong.
    result.stoppedUnsaved = true;
    result.figuresCommitted = false;
    result.loaded = 0;
    result.unreadableRecords = 0;
}

QStringList Loader::matchingArchives(const QString& folder, const QString& name)
{
    QFileInfoList files;
    // A file matches when its name contains the archive name anywhere, ignoring case. For example,
    // "copy of YEAR25.zip" matches "year25.zip".
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.fileName().contains(name, Qt::CaseInsensitive))
            files << info;
    }
    // Files are ordered from oldest to newest. The stable sort keeps name order among equal times.
    // fetchTables unpacks in this order, so the newest archive is the last written into "in".
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    QStringList paths;
    for (const QFileInfo& info : files)
        paths << info.filePath();
    return paths;
}

void Loader::removeStaleUnpackFolders(const QString& workFolder)
{
    const QFileInfoList folders =
        QDir(workFolder).entryInfoList({kUnpackPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // Folders whose owner is still running are left alone.
        if (ownerIsGone(folder))
            QDir(folder.filePath()).removeRecursively();
    }
}

// The order is: quarter check, institution, form tables, "in" folder, fetch, open figures, select,
// store, commit, registration, report. Each early return leaves result.done false.
void Loader::load(const ExchangeRequest& request, bool& storing, LoadResult& result)
{
    const Report report = request.report;
    // 0 means the quarter text is not 1 to 4.
    const int quarter = ExchangeFormat::quarterFromText(request.quarter);
    if (quarter == 0) {
        m_prompter.message(QStringLiteral("Некорректное значение при выборе квартала"), kCaption,
                           ui::MessageKind::Warning);
        return;
    }
    m_progress.setPosition(0);
    m_progress.setMemo({});

    const auto institution =
        ExchangeCatalogue::institution(m_transaction, report, request.institution, request.institutionKey);
    if (!institution || institution->key == 0) {
        m_prompter.message(QStringLiteral("Учреждение не найдено"), kCaption, ui::MessageKind::Warning);
        return;
    }
    result.key = institution->key;
    const std::optional<QSet<int>> allowed = allowedTables(request, result);
    if (!allowed)
        return;

    const QString inFolder = QDir(request.workFolder).filePath(QStringLiteral("in"));
    if (!prepareInFolder(request, inFolder) || !fetchTables(request, inFolder, result))
        return;

    m_progress.setMemo(QStringLiteral("Программа ведет поиск данных для загрузки"));
    // The table is checked before anything is written; its records are read from the file as they
    // are stored, so that a district of any size loads in the same memory.
    const dbase::DbfTable figures =
        dbase::DbfTable::streamed(QDir(inFolder).filePath(ExchangeFormat::figureFile(report)));
    // This runs in its own write transaction and is committed at once, so the chosen folder is
    // kept even if storing fails later. It happens only after the figure table has opened.
    storeLastLoadPath(request);
    const FigureFields fields(figures, report);
    const Selection selection =
        selectRecords(figures, fields, request, result.key, quarter, *allowed, result);
    if (selection.records.isEmpty()) {
        m_progress.setMemo({});
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Не найдены данные для выбранного учреждения !"), kCaption,
                           ui::MessageKind::Warning);
        reportFailures(request, result);
        return;
    }

    storing = true;
    // false means a lock conflict or a refusal to go on. Everything stored in this transaction is
    // discarded.
    if (!storeFigures(figures, fields, selection, request, quarter, result)) {
        m_transaction.rollback();
        m_transaction.start();
        storing = false;
        dropStored(result);
        reportFailures(request, result);
        m_progress.setMemo({});
        m_progress.setPosition(0);
        return;
    }
    // The figures are saved before the registration step, whatever happens there.
    m_transaction.commitAndRestart();
    storing = false;
    result.figuresCommitted = true;

    registration(request, inFolder, result);
    reportFailures(request, result);
}

std::optional<QSet<int>> Loader::allowedTables(const ExchangeRequest& request, LoadResult& result)
{
    // Without a chosen form the set is empty and unused, because Selection then loads all forms.
    if (!request.formChosen())
        return QSet<int>();
    const int layoutYear = ExchangeCatalogue::layoutYear(m_transaction, request.year, request.form);
    // A layout year of 0 means the form is not in that year's catalogue.
    if (layoutYear == 0) {
        result.unknownForm = true;
        m_prompter.message(
            QStringLiteral("Форма \"%1\" не найдена в каталоге %2 года. Загрузка не выполнена.")
                .arg(request.form)
                .arg(request.year),
            kCaption, ui::MessageKind::Warning);
        return std::nullopt;
    }
    return ExchangeCatalogue::tablesInForce(m_transaction, layoutYear, request.form);
}

bool Loader::prepareInFolder(const ExchangeRequest& request, const QString& inFolder)
{
    // A folder that cannot be made throws, and run reports it.
    if (!QDir().mkpath(inFolder))
        throw dbase::Error(QStringLiteral("Не удалось создать папку ") + dbase::displayPath(inFolder));
    removeStaleUnpackFolders(request.workFolder);
    // Tables an earlier load left here must never be taken for this run's.
    for (const QString& table :
         {ExchangeFormat::figureFile(request.report), ExchangeFormat::registrationFile(request.report)}) {
        const QString path = QDir(inFolder).filePath(table);
        // A table left over from an earlier load that cannot be deleted stops the load, so it is
        // never read as this run's.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            error(QStringLiteral("Не удалось удалить ") + dbase::displayPath(path) +
                  QStringLiteral(" от прошлой загрузки.\nЗагрузка не выполнена."));
            return false;
        }
    }
    return true;
}

bool Loader::copyPlainTables(const ExchangeRequest& request, const QString& inFolder, const QString& why)
{
    const QStringList tables{ExchangeFormat::figureFile(request.report),
                             ExchangeFormat::registrationFile(request.report)};
    QStringList plain;
    for (const QString& table : tables) {
        const QString source = QDir(request.folder).filePath(table);
        if (QFileInfo::exists(source))
            plain << source;
    }
    // Both tables must be present. With only data.dbf, for example, the reason is shown and
    // nothing is copied.
    if (plain.size() != tables.size()) {
        error(why + QStringLiteral("\nЗагрузка не выполнена."));
        return false;
    }
    m_progress.setRange(0, int(plain.size()));
    for (int i = 0; i < plain.size(); ++i) {
        const QString target = QDir(inFolder).filePath(tables[i]);
        // QFile::copy does not overwrite an existing file, hence the removal first.
        QFile::remove(target);
        if (!QFile::copy(plain[i], target))
            throw dbase::Error(QStringLiteral("Не удалось скопировать ") + dbase::displayPath(plain[i]));
        m_progress.setPosition(i + 1);
    }
    return true;
}

bool Loader::fetchTables(const ExchangeRequest& request, const QString& inFolder, LoadResult& result)
{
    const QStringList tables{ExchangeFormat::figureFile(request.report),
                             ExchangeFormat::registrationFile(request.report)};
    // For example, annual key 25 gives "year25.zip".
    const QString archiveName = ExchangeFormat::archiveName(request.report, result.key);
    const QStringList archives = matchingArchives(request.folder, archiveName);
    if (archives.isEmpty()) {
        // No archive: the plain tables of the folder, when it holds both, else nothing to load.
        const bool plain = QFileInfo::exists(QDir(request.folder).filePath(tables[0])) &&
                           QFileInfo::exists(QDir(request.folder).filePath(tables[1]));
        if (plain)
            return copyPlainTables(request, inFolder, {});
        result.nothingFound = true;
        m_prompter.message(QStringLiteral("В папке %1 не найден архив %2. Загрузка не выполнена.")
                               .arg(dbase::displayPath(request.folder), archiveName),
                           kCaption, ui::MessageKind::Warning);
        return false;
    }
    // QTemporaryDir replaces XXXXXX and removes the folder when staging goes out of scope. The pid
    // lets removeStaleUnpackFolders tell live folders from abandoned ones.
    const QString stagingPattern =
        kUnpackPrefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
    // Each matching archive in turn overwrites the tables in "in", so the last one unpacked wins.
    // If a table cannot be used, the plain tables of the folder are copied instead, and if those
    // are missing too the whole fetch fails.
    for (const QString& archive : archives) {
        // Unpacked beside "in" first, so that a damaged archive leaves no half-written table there.
        QTemporaryDir staging(QDir(request.workFolder).filePath(stagingPattern));
        try {
            if (!staging.isValid())
                throw dbase::Error(QStringLiteral("Не удалось создать временную папку в ") +
                                   dbase::displayPath(request.workFolder));
            // An unpackLimit of 0 leaves the size bound to its default.
            dbase::ZipArchive::unpack(archive, tables, staging.path(), request.unpackLimit);
            for (const QString& table : tables) {
                const QString target = QDir(inFolder).filePath(table);
                // QFile::rename does not replace an existing file, so the old table is removed
                // first.
                QFile::remove(target);
                if (!QFile::rename(QDir(staging.path()).filePath(table), target))
                    throw dbase::Error(QStringLiteral("Не удалось записать ") + dbase::displayPath(target));
            }
            // Only archives that were unpacked and moved completely are listed.
            result.archives << archive;
        } catch (const dbase::Error& e) {
            // The plain tables of the source folder stand in for the archive.
            if (!copyPlainTables(request, inFolder, e.message()))
                return false;
        }
    }
    return true;
}

void Loader::storeLastLoadPath(const ExchangeRequest& request)
{
    db::Transaction write(m_transaction.database(), db::Transaction::writeParameters());
    // The user is matched ignoring case and surrounding spaces. If no user matches, nothing is
    // updated.
    db::Statement st(write, QStringLiteral("update polzovat p set p.lastloadpath = :llp "
                                           "where upper(trim(name)) = upper(trim(:user))"));
    st.set(QStringLiteral("llp"), request.folder);
    st.set(QStringLiteral("user"), request.login);
    st.execute();
    write.commit();
}

// Every table key of the catalogue (all years), for refusing records of tables that do not exist.
QSet<int> Loader::catalogueTables(Report report)
{
    // Annual table rows with tabl = 0 are not counted as tables.
    db::Statement st(m_transaction, report == Report::Annual
                                        ? QStringLiteral("select id_tabl from tables where tabl <> 0")
                                        : QStringLiteral("select id_tabl from tables_kvartal"));
    st.execute();
    QSet<int> keys;
    while (st.next())
        keys.insert(st.value(0).toInt());
    return keys;
}

Loader::Selection Loader::selectRecords(const dbase::DbfTable& figures, const FigureFields& fields,
                                        const ExchangeRequest& request, int key, int quarter,
                                        const QSet<int>& allowed, LoadResult& result)
{
    QSet<int> keys;
    // A district loads the records of every institution whose membership text holds ":k:". Any
    // other key loads only itself.
    if (ExchangeFormat::isDistrict(key))
        keys = ExchangeCatalogue::members(m_transaction, request.report, QStringLiteral(":%1:").arg(key));
    else
        keys.insert(key);
    Selection s;
    s.allowed = allowed;
    s.allForms = !request.formChosen();
    const QSet<int> catalogue = catalogueTables(request.report);
    for (const dbase::DbfRecord record : figures) {
        // Deleted records and records of another year or quarter are skipped silently and counted
        // nowhere.
        if (record.isDeleted() || !equals(wholeNumber(record, fields.year), request.year))
            continue;
        if (fields.quarter >= 0 && !equals(wholeNumber(record, fields.quarter), quarter))
            continue;
        // This is the one-based record number used in messages.
        const qint64 number = record.index() + 1;
        const WholeNumber lpu = wholeNumber(record, fields.lpu);
        // An out-of-range ID_LPU is listed as refused but not selected. A blank or unreadable
        // ID_LPU, or another institution's key, is skipped silently.
        if (lpu.state == WholeNumber::OutOfRange) {
            refuse(result, QStringLiteral("Запись %1: код учреждения ID_LPU = %2 вне допустимых пределов")
                               .arg(number)
                               .arg(numberText(lpu.raw)));
            continue;
        }
        if (lpu.state != WholeNumber::Valid || !keys.contains(lpu.value))
            continue;
        // The record is selected before its table and row are checked, so a refused record still
        // counts in result.selected.
        s.records << record.index();
        const WholeNumber tabl = wholeNumber(record, fields.tabl);
        const WholeNumber nstr = wholeNumber(record, fields.nstr);
        const QString where = QStringLiteral("Запись %1 (ID_LPU %2, строка %3)")
                                  .arg(number)
                                  .arg(lpu.value)
                                  .arg(record.text(fields.nstr).trimmed());
        // Only the first problem found is listed for each record.
        if (tabl.state == WholeNumber::Blank || tabl.state == WholeNumber::Unreadable) {
            s.refused.insert(record.index());
            refuse(result, where + QStringLiteral(": не указан код таблицы ID_TABL"));
        } else if (tabl.state == WholeNumber::OutOfRange) {
            s.refused.insert(record.index());
            refuse(result, where + QStringLiteral(": код таблицы ID_TABL = %1 вне допустимых пределов")
                                       .arg(numberText(tabl.raw)));
        } else if (s.loads(tabl.value, request.report) && !catalogue.contains(tabl.value)) {
            // A record this load would store, of a table that does not exist.
            s.refused.insert(record.index());
            refuse(result,
                   where + QStringLiteral(": таблицы с кодом ID_TABL = %1 нет в каталоге").arg(tabl.value));
        } else if (nstr.state == WholeNumber::OutOfRange) {
            s.refused.insert(record.index());
            refuse(result, where + QStringLiteral(": номер строки NSTR вне допустимых пределов"));
        } else if (nstr.state == WholeNumber::Valid) {
            s.rowsInFile[{lpu.value, tabl.value}].insert(nstr.value);
        }
    }
    result.selected = s.records.size();
    return s;
}

bool Loader::storeFigures(const dbase::DbfTable& figures, const FigureFields& fields,
                          const Selection& selection, const ExchangeRequest& request, int quarter,
                          LoadResult& result)
{
    m_progress.setMemo(QStringLiteral("Загрузка данных"));
    m_progress.setRange(0, clampInt(selection.records.size()));
    FigureTarget target(m_transaction, request, quarter);
    // newTable compares only with the preceding record, and seen keeps a table that comes back
    // later from being listed twice. Records of tables A, A, B, A give [A, B].
    std::optional<int> previousTabl, previousLpu;
    // The tables (per institution) the records go to, in file order: each gets its empty catalogue
    // rows once every record has been stored, so that one statement makes exactly the rows that
    // neither the database nor the file holds.
    QList<std::pair<int, int>> tables;
    QSet<std::pair<int, int>> seen;
    QSet<std::pair<int, int>> incomplete; // a record of theirs was not stored
    qint64 position = 0;
    for (const qint64 index : selection.records) {
        const dbase::DbfRecord record = figures.record(index);
        const bool refused = selection.refused.contains(index);
        const WholeNumber tabl = wholeNumber(record, fields.tabl);
        // Only records with a valid ID_LPU are selected, so value is always set here.
        const int lpu = wholeNumber(record, fields.lpu).value;
        const std::optional<int> tablKey =
            tabl.state == WholeNumber::Valid ? std::optional<int>(tabl.value) : std::nullopt;
        const bool loadIt = !refused && tablKey && selection.loads(*tablKey, request.report);
        // Refused records are counted in refusedRows already. Skipped counts records that are well
        // formed but whose table this load does not take.
        if (!refused && !loadIt)
            ++result.skipped;
        const bool newTable = tablKey != previousTabl || lpu != previousLpu;
        previousTabl = tablKey;
        previousLpu = lpu;
        if (loadIt && newTable && !seen.contains({lpu, *tablKey})) {
            seen.insert({lpu, *tablKey});
            tables.append({lpu, *tablKey});
        }
        if (loadIt) {
            // storeRecord also returns true when it refuses a row or its call fails. An unchanged
            // loaded count marks the table as incomplete.
            const qint64 stored = result.loaded;
            if (!storeRecord(target, record, fields, lpu, *tablKey, result))
                return false;
            if (result.loaded == stored)
                incomplete.insert({lpu, *tablKey});
        }
        // The progress bar moves every 500 records to keep updates cheap.
        if (++position % 500 == 0)
            m_progress.setPosition(clampInt(position));
    }
    // A catalogue row that the file does not write, or whose record was refused or failed, is
    // created empty; a table whose every catalogue row was stored from the file has none to make.
    for (const auto& [lpu, tabl] : tables) {
        // For example, with catalogue rows 1, 2, 3 and file rows 1, 2, row 3 has to be made. With
        // all three written and none failed, nothing is sent.
        const QSet<int> written = selection.rowsInFile.value({lpu, tabl});
        const QList<int>& catalogue = target.rowsOf(tabl);
        const bool whole = !incomplete.contains({lpu, tabl}) &&
                           std::all_of(catalogue.cbegin(), catalogue.cend(),
                                       [&written](int nstr) { return written.contains(nstr); });
        if (!whole)
            target.addEmptyRows(lpu, tabl);
    }
    // This puts the bar at the end for the last partial block of fewer than 500 records.
    m_progress.setPosition(clampInt(position));
    return true;
}

// Returns false only to stop the whole load, on a lock conflict or when the person declines to go
// on. A refused or failed row returns true.
bool Loader::storeRecord(FigureTarget& target, const dbase::DbfRecord& record, const FigureFields& fields,
                         int lpu, int tabl, LoadResult& result)
{
    const WholeNumber nstr = wholeNumber(record, fields.nstr);
    // Built only for a record that goes into the failure list.
    const auto where = [&] {
        return QStringLiteral("Запись %1 (ID_LPU %2, ID_TABL %3, строка %4)")
            .arg(record.index() + 1)
            .arg(lpu)
            .arg(tabl)
            .arg(record.text(fields.nstr).trimmed());
    };
    // Every value is checked before the row is sent: a row is stored whole or not at all. An
    // unreadable value is listed and sent as 0; a value the database cannot hold refuses the row,
    // whose catalogue row is then created empty.
    std::optional<db::Decimal> values[25];
    QStringList unreadable; // the values sent as 0, listed once the row is stored
    for (int i = 0; i < 25; ++i) {
        std::optional<double> v;
        try {
            // A value that cannot be read is sent as 0 and noted, but the note is kept only if the
            // row is then stored.
            v = record.number(fields.data[i]);
        } catch (const dbase::Error& e) {
            unreadable << where() + QStringLiteral(": ") + e.message() + QStringLiteral(" (записано 0)");
            values[i] = db::Decimal(0, 4);
            continue;
        }
        // A blank value stays empty and is sent as null.
        if (!v)
            continue;
        // An empty result means the value cannot be held with 4 decimal places. The row is refused
        // before anything is sent, and any unreadable notes of the row are dropped with it.
        values[i] = db::Decimal::fromDoubleInRange(*v, 4);
        if (!values[i]) {
            refuse(result, where() + QStringLiteral(": значение DATA_%1 = %2 не помещается в базу данных")
                                         .arg(i + 1)
                                         .arg(numberText(*v)));
            return true;
        }
    }
    QString updateTime = record.text(fields.update).trimmed();
    // A change time longer than 40 characters is cut and noted, but the row is still stored and
    // not counted as refused.
    if (updateTime.size() > kUpdateTimeLength) {
        result.failures << where() + QStringLiteral(": время изменения \"%1\" сокращено до %2 знаков")
                                         .arg(updateTime)
                                         .arg(kUpdateTimeLength);
        updateTime.truncate(kUpdateTimeLength);
    }

    db::FixedStatement& update = *target.update;
    // A row without a change time gets the load's own moment.
    update.setText(target.atTime, updateTime.isEmpty() ? target.nowText : updateTime);
    update.setInteger(target.atLpu, lpu);
    update.setInteger(target.atTabl, tabl);
    // An NSTR that is not a valid whole number is sent as null.
    if (nstr.state == WholeNumber::Valid)
        update.setInteger(target.atNstr, nstr.value);
    else
        update.setNull(target.atNstr);
    for (int i = 0; i < 25; ++i) {
        if (values[i])
            update.setDecimal(target.atData[i], *values[i]);
        else
            update.setNull(target.atData[i]);
    }
    try {
        update.execute();
        ++result.loaded;
        // unreadableRecords counts stored rows only, one per row, however many of its values were
        // unreadable.
        if (!unreadable.isEmpty()) {
            ++result.unreadableRecords;
            result.failures << unreadable;
        }
        return true;
    } catch (const db::Error& e) {
        // The lock conflict is told to the person here, and storeFigures' false leads load to roll
        // back.
        if (e.isLockConflict()) {
            // Another workstation is loading the same rows: every further row would fail too.
            result.lockConflict = true;
            error(QStringLiteral("Данные загружаются с другого рабочего места") + kNotSaved);
            return false;
        }
        // The first failure of the run asks whether to go on. After "Yes", later failures are only
        // collected; "No" stops, and the storing is rolled back.
        ++result.failedCalls;
        result.failures << where() + QStringLiteral(": ") + e.message();
        if (!m_askedToGoOn) {
            m_askedToGoOn = true;
            const ui::Answer answer = m_prompter.question(
                QStringLiteral("Не удалось загрузить запись:\n") + result.failures.last() +
                    QStringLiteral("\n\nПродолжить загрузку? Следующие ошибки будут собраны в один список."),
                kCaption, ui::Buttons::YesNo, ui::Answer::Yes);
            if (answer != ui::Answer::Yes) {
                error(QStringLiteral("Загрузка остановлена.") + kNotSaved);
                return false;
            }
        }
        return true;
    }
}

void Loader::registration(const ExchangeRequest& request, const QString& inFolder, LoadResult& result)
{
    const Report report = request.report;
    const int key = result.key;
    std::optional<dbase::DbfTable> table;
    try {
        // A missing file or one without ID_LPU sets registrationFailed. The step then goes
        // straight to del_545 and the commit, and the figures are already saved.
        table.emplace(QDir(inFolder).filePath(ExchangeFormat::registrationFile(report)));
        table->requireField("ID_LPU");
    } catch (const dbase::Error&) {
        result.registrationFailed = true;
        error(QStringLiteral(
                  "Не найден файл с регистрационной информацией, либо ошибка при загрузке паспортных "
                  "данных. Данные об ЛПУ не обновлены") +
              kFiguresSaved);
        table.reset();
    }
    if (table) {
        // The key itself is always included, so a district's own registration record is loaded
        // along with its members'.
        QSet<int> keys{key};
        if (ExchangeFormat::isDistrict(key))
            keys += ExchangeCatalogue::members(m_transaction, report, QStringLiteral(":%1:").arg(key), false);
        const int fLpu = table->requireField("ID_LPU");
        QList<qint64> records;
        for (const dbase::DbfRecord record : *table) {
            const WholeNumber lpu = wholeNumber(record, fLpu);
            // Deleted records, and records whose ID_LPU is blank, unreadable or out of range, are
            // skipped.
            if (!record.isDeleted() && lpu.state == WholeNumber::Valid && keys.contains(lpu.value))
                records << record.index();
        }
        // With no matching record the step returns here, without del_545 and with done left false.
        if (records.isEmpty()) {
            m_progress.setMemo({});
            m_progress.setPosition(0);
            m_prompter.message(
                QStringLiteral("Не найдена регистрационная информация для выбранного учреждения !") +
                    kFiguresSaved,
                kCaption, ui::MessageKind::Warning);
            return;
        }
        m_progress.setMemo(QStringLiteral("Загрузка регистрационной информации"));
        try {
            const bool annual = report == Report::Annual;
            db::Procedure reg(m_transaction,
                              annual ? QStringLiteral("Update_lpu") : QStringLiteral("Update_lpu_kvartal"));
            // A field the table lacks gives an empty db::Value; a present one gives its text
            // trimmed.
            const auto text = [&table](qint64 index, const char* field) -> db::Value {
                const int f = table->fieldIndex(QLatin1StringView(field));
                return f < 0 ? db::Value() : db::Value(table->text(index, f).trimmed());
            };
            // A field that is missing or blank gives an empty value. A non-whole number throws
            // dbase::Error, which the catch below turns into registrationFailed.
            const auto number = [&table](qint64 index, const char* field) -> db::Value {
                const int f = table->fieldIndex(QLatin1StringView(field));
                if (f < 0)
                    return {};
                const WholeNumber n = wholeNumber(table->record(index), f);
                if (n.state == WholeNumber::Blank)
                    return {};
                if (n.state != WholeNumber::Valid)
                    throw dbase::Error(QStringLiteral("Поле %1 записи %2 не является целым числом")
                                           .arg(QLatin1StringView(field))
                                           .arg(index + 1));
                return db::Value(n.value);
            };
            // Each record is one call. An error stops the remaining records, but calls already
            // made stay in the transaction and are committed after del_545.
            for (const qint64 index : records) {
                reg.clearParameters();
                reg.set(QStringLiteral("name_lpu"), text(index, "NAME_LPU"));
                reg.set(QStringLiteral("id_lpu"), number(index, "ID_LPU"));
                reg.set(QStringLiteral("punkt"), text(index, "PUNKT"));
                reg.set(QStringLiteral("index_punkt"), number(index, "INDEX"));
                reg.set(QStringLiteral("fio_glavvr"), text(index, "GLAVVR"));
                reg.set(QStringLiteral("fio_stat"), text(index, "STAT"));
                reg.set(QStringLiteral("telefon_glavvr"), text(index, "T_GLAVVR"));
                reg.set(QStringLiteral("telefon_stat"), text(index, "T_STAT"));
                reg.set(QStringLiteral("e_mail"), text(index, "E_MAIL"));
                reg.set(QStringLiteral("oms"), number(index, "OMS"));
                reg.set(QStringLiteral("swod"), QStringLiteral("-1"));
                reg.set(QStringLiteral("open_close"), QStringLiteral("-1"));
                if (annual) {
                    reg.set(QStringLiteral("form"), text(index, "FORM"));
                } else {
                    // Each of the four field names, lowercased, is the parameter name; for example
                    // FORM2004 goes to form2004.
                    for (const char* field : {"FORM2004", "FORM2005", "FORM2006", "FORM2007"})
                        reg.set(QString::fromLatin1(field).toLower(), text(index, field));
                }
                reg.execute();
                ++result.registrations;
            }
        } catch (const std::exception&) {
            result.registrationFailed = true;
            error(QStringLiteral("Ошибка при обновлении регистрационной информации") + kFiguresSaved);
        }
    }
    m_progress.setMemo(QStringLiteral("Операция успешно завершена"));
    m_progress.setPosition(0);
    // del_545 runs with no parameters, whether or not the registration calls succeeded. It is then
    // committed with them.
    db::Procedure tidy(m_transaction, QStringLiteral("del_545"), QStringList{});
    tidy.execute();
    m_transaction.commitAndRestart();
    result.done = true;
}

void Loader::reportFailures(const ExchangeRequest& request, LoadResult& result)
{
    // With an empty failure list, neither a file nor a message is produced.
    if (result.failures.isEmpty())
        return;
    if (!request.reportFolder.isEmpty() && QDir().mkpath(request.reportFolder)) {
        // For example, archive "year25.zip", year 2025, and 14.02.2026 give
        // "ERROR_LOAD_year25_2025_от14_02_26.txt".
        const QString name =
            QStringLiteral("ERROR_LOAD_%1_%2_от%3.txt")
                .arg(QFileInfo(ExchangeFormat::archiveName(request.report, result.key)).completeBaseName())
                .arg(request.year)
                .arg(request.now().toString(QStringLiteral("dd_MM_yy")));
        const QString path = QDir(request.reportFolder).filePath(name);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so
        // failureFile is set only once the whole list has been written.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(
                codec::toCp1251(result.failures.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
            if (file.commit())
                result.failureFile = path;
        }
    }
    // The counts agree with what the database holds: a stopped load kept nothing.
    QStringList counts;
    // A stopped load reports everything it selected as not loaded, because the rollback kept
    // nothing.
    if (result.stoppedUnsaved)
        counts << QStringLiteral("Загрузка прервана: ни одна запись не сохранена (не загружено записей: %1)")
                      .arg(result.notStored());
    else if (result.notStored() > 0)
        counts << QStringLiteral("Не загружено записей: %1").arg(result.notStored());
    if (result.unreadableRecords > 0)
        counts << QStringLiteral("Загружено записей с нечитаемыми значениями (записаны как 0): %1")
                      .arg(result.unreadableRecords);
    if (counts.isEmpty())
        counts << QStringLiteral("Все выбранные записи загружены; замечания:");
    QString text = counts.join(QLatin1Char('\n'));
    // The message shows the first 20 lines and counts the rest; the saved file holds them all.
    for (int i = 0; i < result.failures.size() && i < kShownFailures; ++i)
        text += QLatin1Char('\n') + result.failures[i];
    if (result.failures.size() > kShownFailures)
        text += QStringLiteral("\n… и ещё %1").arg(result.failures.size() - kShownFailures);
    if (!result.failureFile.isEmpty())
        text += QStringLiteral("\nСписок сохранён в файле ") + QDir::toNativeSeparators(result.failureFile);
    m_prompter.message(text, kCaption, ui::MessageKind::Warning);
}

} // namespace exchange
