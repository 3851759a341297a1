// The load: fetching the tables into "in", selecting records, storing figures through the server
// procedures, registration data.
#include "exchange/Loader.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "dbase/ZipArchive.h"
#include "exchange/ExchangeCatalogue.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

namespace exchange {

namespace {

const QString kCaption = QStringLiteral("Гранель");
const QString kFiguresSaved = QStringLiteral("\nЗагруженные данные сохранены в базе данных.");

// An integer field of a selection test; an unreadable value selects nothing.
std::optional<qint64> integer(const dbase::DbfRecord& record, int field)
{
    try {
        const std::optional<double> v = record.number(field);
        if (!v)
            return std::nullopt;
        return qint64(std::llround(*v));
    } catch (const dbase::Error&) {
        return std::nullopt;
    }
}

int clampInt(qint64 v)
{
    return int(std::min<qint64>(v, std::numeric_limits<int>::max()));
}

} // namespace

Loader::Loader(db::Transaction& transaction, ui::Prompter& prompter, ui::Progress& progress)
    : m_transaction(transaction), m_prompter(prompter), m_progress(progress)
{
}

void Loader::error(const QString& text)
{
    m_prompter.message(text, kCaption, ui::MessageKind::Error);
}

LoadResult Loader::run(const ExchangeRequest& request)
{
    bool storing = false;
    try {
        return load(request, storing);
    } catch (const std::exception& e) {
        QString text = QString::fromUtf8(e.what());
        if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
            text = dbError->message();
        else if (const auto* fileError = dynamic_cast<const dbase::Error*>(&e))
            text = fileError->message();
        if (storing) {
            // Figures stored so far must not wait for a later unrelated commit.
            try {
                m_transaction.rollback();
                m_transaction.start();
            } catch (const db::Error&) {
            }
            text += QStringLiteral("\nЗагрузка прервана, загруженные данные не сохранены.");
        }
        error(text);
    }
    m_progress.setMemo({});
    m_progress.setPosition(0);
    return {};
}

QStringList Loader::matchingArchives(const QString& folder, const QString& name)
{
    QFileInfoList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        if (info.fileName().contains(name, Qt::CaseInsensitive))
            files << info;
    }
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    QStringList paths;
    for (const QFileInfo& info : files)
        paths << info.filePath();
    return paths;
}

bool Loader::fetchTables(const ExchangeRequest& request, const QString& inFolder, LoadResult& result)
{
    const QStringList tables{ExchangeFormat::figureFile(request.report),
                             ExchangeFormat::registrationFile(request.report)};
    const QStringList archives =
        matchingArchives(request.folder, ExchangeFormat::archiveName(request.report, result.key));
    for (const QString& archive : archives) {
        // Unpacked beside "in" first, so that a damaged archive leaves no half-written table there.
        QTemporaryDir staging(QDir(request.workFolder).filePath(QStringLiteral("unpack-XXXXXX")));
        try {
            if (!staging.isValid())
                throw dbase::Error(QStringLiteral("Не удалось создать временную папку в ") +
                                   dbase::displayPath(request.workFolder));
            dbase::ZipArchive::unpack(archive, tables, staging.path());
            for (const QString& table : tables) {
                const QString target = QDir(inFolder).filePath(table);
                QFile::remove(target);
                if (!QFile::rename(QDir(staging.path()).filePath(table), target))
                    throw dbase::Error(QStringLiteral("Не удалось записать ") + dbase::displayPath(target));
            }
            result.archives << archive;
        } catch (const dbase::Error& e) {
            // The plain tables of the source folder stand in for the archive.
            QStringList plain;
            for (const QString& table : tables) {
                const QString source = QDir(request.folder).filePath(table);
                if (QFileInfo::exists(source))
                    plain << source;
            }
            if (plain.size() != tables.size()) {
                error(e.message() + QStringLiteral("\nЗагрузка не выполнена."));
                return false;
            }
            m_progress.setRange(0, int(plain.size()));
            for (int i = 0; i < plain.size(); ++i) {
                const QString target = QDir(inFolder).filePath(tables[i]);
                QFile::remove(target);
                if (!QFile::copy(plain[i], target))
                    throw dbase::Error(QStringLiteral("Не удалось скопировать ") +
                                       dbase::displayPath(plain[i]));
                m_progress.setPosition(i + 1);
            }
        }
    }
    return true;
}

void Loader::storeLastLoadPath(const ExchangeRequest& request)
{
    db::Transaction write(m_transaction.database(), db::Transaction::writeParameters());
    db::Statement st(write, QStringLiteral("update polzovat p set p.lastloadpath = :llp "
                                           "where upper(trim(name)) = upper(trim(:user))"));
    st.set(QStringLiteral("llp"), request.folder);
    st.set(QStringLiteral("user"), request.login);
    st.execute();
    write.commit();
}

LoadResult Loader::load(const ExchangeRequest& request, bool& storing)
{
    LoadResult result;
    const Report report = request.report;
    const int quarter = ExchangeFormat::quarterFromText(request.quarter);
    if (quarter == 0) {
        m_prompter.message(QStringLiteral("Некорректное значение при выборе квартала"), kCaption,
                           ui::MessageKind::Warning);
        return result;
    }
    m_progress.setPosition(0);
    m_progress.setMemo({});

    const auto institution =
        ExchangeCatalogue::institution(m_transaction, report, request.institution, request.institutionKey);
    if (!institution || institution->key == 0) {
        m_prompter.message(QStringLiteral("Учреждение не найдено"), kCaption, ui::MessageKind::Warning);
        return result;
    }
    const int key = institution->key;
    result.key = key;
    const bool district = ExchangeFormat::isDistrict(key);

    const QString inFolder = QDir(request.workFolder).filePath(QStringLiteral("in"));
    if (!QDir().mkpath(inFolder))
        throw dbase::Error(QStringLiteral("Не удалось создать папку ") + dbase::displayPath(inFolder));
    if (!fetchTables(request, inFolder, result))
        return result;

    m_progress.setMemo(QStringLiteral("Программа ведет поиск данных для загрузки"));
    // The whole table is read and checked before anything is written.
    const dbase::DbfTable figures(QDir(inFolder).filePath(ExchangeFormat::figureFile(report)));
    storeLastLoadPath(request);

    // Selection by year, quarter and institution or district.
    const int fYear = figures.requireField(report == Report::Annual ? "YEAR" : "YEARKV");
    const int fQuarter = report == Report::Quarterly ? figures.requireField("KVARTAL") : -1;
    const int fUpdate = figures.requireField("UPDATE_T");
    const int fLpu = figures.requireField("ID_LPU");
    const int fTabl = figures.requireField("ID_TABL");
    const int fNstr = figures.requireField("NSTR");
    int fData[25];
    for (int i = 0; i < 25; ++i)
        fData[i] = figures.requireField(QStringLiteral("DATA_%1").arg(i + 1));

    QSet<int> keys;
    if (district)
        keys = ExchangeCatalogue::members(m_transaction, report, QStringLiteral(":%1:").arg(key));
    else
        keys.insert(key);
    QList<qint64> selected;
    for (const dbase::DbfRecord record : figures) {
        if (record.isDeleted())
            continue;
        if (integer(record, fYear) != request.year)
            continue;
        if (fQuarter >= 0 && integer(record, fQuarter) != quarter)
            continue;
        const auto lpu = integer(record, fLpu);
        if (!lpu || !keys.contains(int(*lpu)))
            continue;
        selected << record.index();
    }
    result.selected = selected.size();

    QSet<int> allowed;
    if (request.formChosen()) {
        const int layoutYear = ExchangeCatalogue::layoutYear(m_transaction, request.year, request.form);
        allowed = ExchangeCatalogue::tablesInForce(m_transaction, layoutYear, request.form);
    }
    if (selected.isEmpty()) {
        m_progress.setMemo({});
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Не найдены данные для выбранного учреждения !"), kCaption,
                           ui::MessageKind::Warning);
        return result;
    }

    m_progress.setMemo(QStringLiteral("Загрузка данных"));
    m_progress.setRange(0, clampInt(selected.size()));
    const bool annual = report == Report::Annual;
    db::Procedure add(m_transaction,
                      annual ? QStringLiteral("Add_data") : QStringLiteral("Add_data_kvartal"));
    db::Procedure update(m_transaction,
                         annual ? QStringLiteral("Update_data") : QStringLiteral("Update_data_kvartal"));
    db::Statement catalogueRows(
        m_transaction, annual ? QStringLiteral("select nstr from stroki where id_tabl = :t")
                              : QStringLiteral("select nstr from stroki_kvartal where id_tabl = :t"));
    QHash<int, QList<int>> rowsOfTable;
    const QString nowText = ExchangeFormat::dateTimeText(request.now());
    QStringList dataNames;
    for (int i = 1; i <= 25; ++i)
        dataNames << QStringLiteral("data_%1").arg(i);

    // The catalogue rows that the file itself writes need no empty row first: the update call
    // creates them with their figures. Only a row whose update fails gets its empty row after all.
    QHash<std::pair<qint64, qint64>, QSet<qint64>> rowsInFile;
    for (const qint64 index : selected) {
        const dbase::DbfRecord record = figures.record(index);
        const auto tabl = integer(record, fTabl);
        const auto nstr = integer(record, fNstr);
        if (!tabl || !nstr)
            continue;
        if (annual && (request.allForms ? ExchangeFormat::isExcludedFromAllForms(int(*tabl))
                                        : !allowed.contains(int(*tabl))))
            continue;
        rowsInFile[{*integer(record, fLpu), *tabl}].insert(*nstr);
    }
    const auto addEmptyRow = [&](qint64 lpu, qint64 tabl, int nstr) {
        add.clearParameters();
        add.set(QStringLiteral("YEARY"), request.year);
        if (!annual)
            add.set(QStringLiteral("kvartal"), quarter);
        add.set(QStringLiteral("id_lpu"), lpu);
        add.set(QStringLiteral("id_tabl"), tabl);
        for (const QString& name : dataNames)
            add.set(name, 0);
        add.set(QStringLiteral("nstr"), nstr);
        try {
            add.execute();
        } catch (const db::Error&) {
            // A row that cannot be created is left to the update call.
        }
    };

    storing = true;
    std::optional<qint64> previousTabl, previousLpu;
    qint64 position = 0;
    for (const qint64 index : selected) {
        const dbase::DbfRecord record = figures.record(index);
        const auto tabl = integer(record, fTabl);
        const auto lpu = integer(record, fLpu);
        bool loadIt = tabl.has_value();
        if (loadIt && annual)
            loadIt = request.allForms ? !ExchangeFormat::isExcludedFromAllForms(int(*tabl))
                                      : allowed.contains(int(*tabl));
        const bool newTable = tabl != previousTabl || lpu != previousLpu;
        previousTabl = tabl;
        previousLpu = lpu;
        if (loadIt && newTable) {
            auto rows = rowsOfTable.find(int(*tabl));
            if (rows == rowsOfTable.end()) {
                QList<int> list;
                catalogueRows.set(QStringLiteral("t"), int(*tabl));
                catalogueRows.execute();
                while (catalogueRows.next())
                    list << catalogueRows.value(0).toInt();
                rows = rowsOfTable.insert(int(*tabl), list);
            }
            const QSet<qint64>& written = rowsInFile[{*lpu, *tabl}];
            for (const int nstr : *rows)
                if (!written.contains(nstr))
                    addEmptyRow(*lpu, *tabl, nstr);
        }
        if (loadIt) {
            update.clearParameters();
            update.set(QStringLiteral("YEARY"), request.year);
            if (!annual)
                update.set(QStringLiteral("kvartal"), quarter);
            const QString updateTime = record.text(fUpdate).trimmed();
            update.set(QStringLiteral("update_time"), updateTime.isEmpty() ? nowText : updateTime);
            update.set(QStringLiteral("id_lpu"), *lpu);
            update.set(QStringLiteral("id_tabl"), *tabl);
            const auto nstr = integer(record, fNstr);
            update.set(QStringLiteral("nstr"), nstr ? db::Value(*nstr) : db::Value());
            for (int i = 0; i < 25; ++i) {
                db::Value value;
                try {
                    if (const std::optional<double> v = record.number(fData[i]))
                        value = db::Decimal::fromDouble(*v, 4);
                } catch (const dbase::Error& e) {
                    ++result.failedCalls;
                    error(e.message());
                    value = 0;
                }
                update.set(dataNames[i], value);
            }
            try {
                update.execute();
                ++result.loaded;
            } catch (const db::Error& e) {
                ++result.failedCalls;
                error(e.message());
                if (nstr && rowsOfTable.value(int(*tabl)).contains(int(*nstr)))
                    addEmptyRow(*lpu, *tabl, int(*nstr));
            }
        }
        if (++position % 500 == 0)
            m_progress.setPosition(clampInt(position));
    }
    m_progress.setPosition(clampInt(position));
    // The figures are saved before the registration step, whatever happens there.
    m_transaction.commitAndRestart();
    storing = false;
    result.figuresCommitted = true;

    registration(request, inFolder, result);
    return result;
}

void Loader::registration(const ExchangeRequest& request, const QString& inFolder, LoadResult& result)
{
    const Report report = request.report;
    const int key = result.key;
    std::optional<dbase::DbfTable> table;
    try {
        table.emplace(QDir(inFolder).filePath(ExchangeFormat::registrationFile(report)));
        table->requireField("ID_LPU");
    } catch (const dbase::Error&) {
        error(QStringLiteral(
                  "Не найден файл с регистрационной информацией, либо ошибка при загрузке паспортных "
                  "данных. Данные об ЛПУ не обновлены") +
              kFiguresSaved);
        table.reset();
    }
    if (table) {
        QSet<int> keys{key};
        if (ExchangeFormat::isDistrict(key))
            keys += ExchangeCatalogue::members(m_transaction, report, QStringLiteral(":%1:").arg(key), false);
        const int fLpu = table->requireField("ID_LPU");
        QList<qint64> records;
        for (const dbase::DbfRecord record : *table) {
            const auto lpu = integer(record, fLpu);
            if (!record.isDeleted() && lpu && keys.contains(int(*lpu)))
                records << record.index();
        }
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
            const auto text = [&table](qint64 index, const char* field) -> db::Value {
                const int f = table->fieldIndex(QLatin1StringView(field));
                return f < 0 ? db::Value() : db::Value(table->text(index, f).trimmed());
            };
            const auto number = [&table](qint64 index, const char* field) -> db::Value {
                const int f = table->fieldIndex(QLatin1StringView(field));
                if (f < 0)
                    return {};
                const std::optional<double> v = table->number(index, f);
                return v ? db::Value(qint64(std::llround(*v))) : db::Value();
            };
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
                    for (const char* field : {"FORM2004", "FORM2005", "FORM2006", "FORM2007"})
                        reg.set(QString::fromLatin1(field).toLower(), text(index, field));
                }
                reg.execute();
                ++result.registrations;
            }
        } catch (const std::exception&) {
            error(QStringLiteral("Ошибка при обновлении регистрационной информации") + kFiguresSaved);
        }
    }
    m_progress.setMemo(QStringLiteral("Операция успешно завершена"));
    m_progress.setPosition(0);
    db::Procedure tidy(m_transaction, QStringLiteral("del_545"), QStringList{});
    tidy.execute();
    m_transaction.commitAndRestart();
    result.done = true;
}

} // namespace exchange
