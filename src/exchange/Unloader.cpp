// The unload: figures query, registration query, the two dBase tables and the archive.
#include "exchange/Unloader.h"

#include "db/Decimal.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "dbase/ZipArchive.h"
#include "exchange/ExchangeCatalogue.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>

namespace exchange {

namespace {

// Caption of every message box this unloader shows.
const QString kCaption = QStringLiteral("Гранель");

// Keys above 1000 whose membership text contains needle, ascending. A key that the query returns
// more than once comes back as adjacent rows because of the ordering, so comparing with the last
// kept key drops the repeats. "containing" is a substring test, which is why callers pass the key
// wrapped in colons.
QList<int> districtMembers(db::Transaction& tr, const QString& lpuTable, const QString& needle)
{
    // The table name is spliced into the text because a table cannot be a bound parameter; only
    // the two fixed names passed by figureQuery reach it.
    db::Statement st(tr, QStringLiteral("select id_lpu from %1 where id_lpu > 1000 and swod containing :d "
                                        "order by id_lpu")
                             .arg(lpuTable));
    st.set(QStringLiteral("d"), needle);
    st.execute();
    QList<int> keys;
    while (st.next()) {
        const int member = st.value(0).toInt();
        if (keys.isEmpty() || keys.last() != member)
            keys << member;
    }
    return keys;
}

} // namespace

// The figures query of one institution and the institutions it is run for, in key order. A district
// is read member by member: each member's rows come by the primary key prefix (year, institution),
// which is cheaper on a large figures table than one query that tests every row of the year
// against the district's membership.
struct Unloader::FigureQuery
{
    // Starts with " from", so countFigureRows prepends "select count(*)" and writeFigures prepends
    // "select *" to the same condition.
    QString where; // selects the rows of the institution :n
    // Bound before :n on every member, so one prepared statement serves all members.
    QList<std::pair<QString, db::Value>> parameters;
    // For a district with no members this is empty and the count comes to 0, which stops the
    // unload before any file is written.
    QList<int> keys;

    // Rebinding the shared parameters each time keeps the statement valid however often it is
    // reused; only :n changes between members.
    void bind(db::Statement& st, int key) const
    {
        for (const auto& [name, value] : parameters)
            st.set(name, value);
        st.set(QStringLiteral("n"), key);
    }
};

// Annual rows come from data_obl by year and institution. When a form is chosen, they are also
// narrowed to that form's tables valid in layoutYear. Quarterly rows come from data_kvartal by
// year and quarter, and no form narrowing is applied to them.
Unloader::FigureQuery Unloader::figureQuery(db::Transaction& tr, const ExchangeRequest& request, int key,
                                            int layoutYear)
{
    FigureQuery q;
    if (request.report == Report::Annual) {
        q.where = QStringLiteral(" from data_obl where yeary = :y and id_lpu = :n");
        q.parameters.push_back({QStringLiteral("y"), request.year});
        // A district's members hold ":N:" in their membership text (as the load selects them);
        // the plain number would also take ":5:121:" into district 21.
        q.keys = ExchangeFormat::isDistrict(key)
                     ? districtMembers(tr, QStringLiteral("lpu"), QStringLiteral(":%1:").arg(key))
                     : QList<int>{key};
        // Keeps tables that exist in layoutYear (first year at or before it, last year at or after
        // it or open) and belong to the forma whose header row (tabl = 0) carries the chosen short
        // name. The header row itself is excluded by tabl <> 0.
        if (request.formChosen()) {
            q.where += QStringLiteral(
                " and id_tabl in (select id_tabl from tables where yeary <= :cy and forma in "
                "(select distinct forma from tables where name_short = :f and tabl = 0) and tabl <> 0 "
                "and (max_yeary >= :cy or max_yeary is null))");
            q.parameters.push_back({QStringLiteral("cy"), layoutYear});
            q.parameters.push_back({QStringLiteral("f"), request.form});
        }
    } else {
        // unload has already refused a quarter text that maps to 0, so :q is a real quarter here.
        q.where = QStringLiteral(" from data_kvartal where yeary = :y and kvartal = :q and id_lpu = :n");
        q.parameters.push_back({QStringLiteral("y"), request.year});
        q.parameters.push_back({QStringLiteral("q"), ExchangeFormat::quarterFromText(request.quarter)});
        // Same district rule as the annual branch, run against the quarterly institution table.
        q.keys = ExchangeFormat::isDistrict(key)
                     ? districtMembers(tr, QStringLiteral("lpu_kvartal"), QStringLiteral(":%1:").arg(key))
                     : QList<int>{key};
    }
    return q;
}

namespace {

std::optional<double> number(const db::Value& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.type() == db::Value::Type::Decimal) {
        // Units and power of ten both exact in a double: their quotient is correctly rounded, the
        // same double as the decimal text gives, without the text.
        const db::Decimal d = value.toDecimal();
        // Integers of magnitude below 2^53 are exact in a double.
        constexpr qint64 exact = qint64(1) << 53;
        static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        if (d.units() > -exact && d.units() < exact && d.scale() >= 0 && d.scale() <= 9)
            return double(d.units()) / powers[d.scale()];
    }
    return value.toDouble();
}

} // namespace

// With 30 institutions the text names the count, lists the first 25 as "key name" lines and ends
// with "… and 5 more" in the message language. trimmed drops the trailing space when a name is
// empty.
QString unloadSummary(const UnloadResult& result)
{
    QString text = QStringLiteral("Операция успешно завершена");
    const auto& held = result.institutions;
    if (held.isEmpty())
        return text;
    text += held.size() == 1 ? QStringLiteral("\n\nВ файле данные учреждения:")
                             : QStringLiteral("\n\nВ файле данные %1 учреждений:").arg(held.size());
    constexpr int kListed = 25; // a longer list would not fit a message box
    for (int i = 0; i < held.size() && i < kListed; ++i)
        text += u'\n' + QStringLiteral("%1 %2").arg(held[i].first).arg(held[i].second).trimmed();
    if (held.size() > kListed)
        text += QStringLiteral("\n… и ещё %1").arg(held.size() - kListed);
    return text;
}

Unloader::Unloader(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

// Database and dBase errors become one error message, a cleared progress display and a default
// result with done false. Other exceptions pass through to the caller.
UnloadResult Unloader::run(const ExchangeRequest& request)
{
    try {
        return unload(request);
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), kCaption, ui::MessageKind::Error);
    } catch (const dbase::Error& e) {
        m_prompter.message(e.message(), kCaption, ui::MessageKind::Error);
    }
    m_progress.setMemo({});
    m_progress.setPosition(0);
    return {};
}

// The order is fixed: check the quarter, find the institution, make the out folder, count, write
// figures, write registration, commit, then pack. Each early return leaves done false.
UnloadResult Unloader::unload(const ExchangeRequest& request)
{
    UnloadResult result;
    // Applied to annual requests as well, so an annual unload also needs a quarter text that maps
    // to a nonzero number.
    if (ExchangeFormat::quarterFromText(request.quarter) == 0) {
        m_prompter.message(QStringLiteral("Некорректное значение при выборе квартала"), kCaption,
                           ui::MessageKind::Warning);
        return result;
    }
    m_progress.setPosition(0);
    m_progress.setMemo(QStringLiteral("Программа ведет поиск данных для выгрузки"));

    // Both tables are read inside this one transaction, which is committed only after both are
    // written.
    db::Transaction tr(m_database, db::Transaction::readParameters());
    const auto institution =
        ExchangeCatalogue::institution(tr, request.report, request.institution, request.institutionKey);
    // A found institution with key 0 is treated the same as none.
    if (!institution || institution->key == 0) {
        m_progress.setMemo({});
        m_prompter.message(QStringLiteral("Учреждение не найдено"), kCaption, ui::MessageKind::Warning);
        return result;
    }
    const int key = institution->key;
    result.key = key;

    // mkpath also succeeds when the folder already exists; the two tables are written there and
    // later packed or copied.
    const QString outFolder = QDir(request.workFolder).filePath(QStringLiteral("out"));
    if (!QDir().mkpath(outFolder))
        throw dbase::Error(QStringLiteral("Не удалось создать папку ") + dbase::displayPath(outFolder));
    const QString figurePath = QDir(outFolder).filePath(ExchangeFormat::figureFile(request.report));
    const QString registrationPath =
        QDir(outFolder).filePath(ExchangeFormat::registrationFile(request.report));

    // layoutYear is only looked up when a form is chosen; otherwise 0 is passed, and the query
    // never binds it because it has no form condition.
    const int layoutYear =
        request.formChosen() ? ExchangeCatalogue::layoutYear(tr, request.year, request.form) : 0;
    const FigureQuery query = figureQuery(tr, request, key, layoutYear);
    // The count sizes the progress range and stops an empty selection before the dBase files are
    // created.
    const qint64 rows = countFigureRows(tr, query);
    if (rows == 0) {
        m_progress.setMemo({});
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Не найдены данные для выбранного учреждения !"), kCaption,
                           ui::MessageKind::Warning);
        return result;
    }
    QList<int> keysWritten;
    QHash<int, QString> names;
    // keysWritten gets institutions in row order and names comes from registration. An institution
    // with figures but no registration row is listed with an empty name.
    result.figureRows = writeFigures(tr, request, query, rows, figurePath, &keysWritten);
    result.registrationRows = writeRegistration(tr, request, key, registrationPath, &names);
    for (const int written : keysWritten)
        result.institutions.append({written, names.value(written)});
    // The transaction is committed before the registration check. A missing registration therefore
    // leaves both tables in the out folder, with no archive and done still false.
    tr.commit();
    if (result.registrationRows == 0) {
        m_prompter.message(
            QStringLiteral("Не найдена регистрационная информация для выбранного учреждения !"), kCaption,
            ui::MessageKind::Warning);
        return result;
    }
    packArchive(request, key, figurePath, registrationPath, result);
    m_progress.setMemo({});
    m_progress.setPosition(0);
    result.done = true;
    m_prompter.message(unloadSummary(result), kCaption, ui::MessageKind::Information);
    return result;
}

qint64 Unloader::countFigureRows(db::Transaction& tr, const FigureQuery& query)
{
    // One count per member, summed. For example, members 1001 with 40 rows and 1002 with none give
    // 40.
    db::Statement count(tr, QStringLiteral("select count(*)") + query.where);
    qint64 rows = 0;
    for (const int member : query.keys) {
        query.bind(count, member);
        rows += count.scalar().toInt64();
    }
    return rows;
}

qint64 Unloader::writeFigures(db::Transaction& tr, const ExchangeRequest& request, const FigureQuery& query,
                              qint64 rows, const QString& path, QList<int>* keysWritten)
{
    const Report report = request.report;
    const int quarter = ExchangeFormat::quarterFromText(request.quarter);
    dbase::DbfWriter figures(path, ExchangeFormat::figureFields(report));
    // Field 0 is the year and field 1 the update time. Quarterly tables put the quarter at field
    // 2, which shifts the rest by one: annual data fields run 5 to 29, quarterly 6 to 30.
    const int offset = report == Report::Annual ? 0 : 1;
    const int fUpdate = 1, fLpu = 2 + offset, fTabl = 3 + offset, fNstr = 4 + offset, fData = 5 + offset;
    db::Statement st(tr, QStringLiteral("select *") + query.where +
                             QStringLiteral(" order by id_lpu, id_tabl, nstr"));
    // Binding the first member and preparing lets the column indices be resolved by name before
    // the loop. The count above was nonzero, so keys is not empty here.
    query.bind(st, query.keys.value(0));
    st.prepare();
    const int cUpdate = st.fieldIndex(QStringLiteral("update_time"));
    const int cLpu = st.fieldIndex(QStringLiteral("id_lpu"));
    const int cTabl = st.fieldIndex(QStringLiteral("id_tabl"));
    const int cNstr = st.fieldIndex(QStringLiteral("nstr"));
    // data_1 to data_25 map in order onto the 25 numeric fields from fData.
    int cData[25];
    for (int i = 0; i < 25; ++i)
        cData[i] = st.fieldIndex(QStringLiteral("data_%1").arg(i + 1));
    const QString nowText = ExchangeFormat::dateTimeText(request.now());

    m_progress.setMemo(QStringLiteral("Выгрузка данных на диск"));
    // The range is clamped to int. The position moves every 1000 rows, so a selection of 999 rows
    // never moves the bar before the end.
    m_progress.setRange(0, int(std::min<qint64>(rows, std::numeric_limits<int>::max())));
    qint64 written = 0;
    for (const int member : query.keys) {
        query.bind(st, member);
        st.execute();
        while (st.next()) {
            figures.setInteger(0, request.year);
            if (report == Report::Quarterly)
                figures.setInteger(2, quarter);
            // A blank stored update time is written as the request's current time.
            const QString updateTime = st.value(cUpdate).toString().trimmed();
            figures.setText(fUpdate, updateTime.isEmpty() ? nowText : updateTime);
            const int institution = int(st.value(cLpu).toInt64());
            // Members are queried in ascending key order and each query is ordered by id_lpu, so
            // comparing with the last key keeps the list free of repeats.
            if (keysWritten->isEmpty() || keysWritten->last() != institution)
                keysWritten->append(institution); // rows come ordered by institution
            figures.setInteger(fLpu, institution);
            figures.setInteger(fTabl, st.value(cTabl).toInt64());
            figures.setInteger(fNstr, st.value(cNstr).toInt64());
            for (int i = 0; i < 25; ++i)
                figures.setNumber(fData + i, number(st.value(cData[i])));
            figures.appendRecord();
            if (++written % 1000 == 0)
                m_progress.setPosition(int(std::min<qint64>(written, std::numeric_limits<int>::max())));
        }
    }
    figures.close();
    return written;
}

int Unloader::writeRegistration(db::Transaction& tr, const ExchangeRequest& request, int key,
                                const QString& path, QHash<int, QString>* names)
{
    const Report report = request.report;
    dbase::DbfWriter registration(path, ExchangeFormat::registrationFields(report));
    db::Statement reg(tr);
    const QString lpu = report == Report::Annual ? QStringLiteral("lpu") : QStringLiteral("lpu_kvartal");
    // Quarterly district registration also takes the district's own row through id_lpu = :n. The
    // annual branch takes only the members, and neither branch applies the key filter that
    // districtMembers uses.
    if (ExchangeFormat::isDistrict(key)) {
        reg.setSql(
            QStringLiteral("select * from %1 where swod containing :s%2 order by id_lpu")
                .arg(lpu, report == Report::Quarterly ? QStringLiteral(" or id_lpu = :n") : QString()));
        reg.set(QStringLiteral("s"), QStringLiteral(":%1:").arg(key));
        if (report == Report::Quarterly)
            reg.set(QStringLiteral("n"), key);
    } else {
        reg.setSql(QStringLiteral("select * from %1 where id_lpu = :n").arg(lpu));
        reg.set(QStringLiteral("n"), key);
    }
    reg.execute();
    m_progress.setPosition(0);
    m_progress.setMemo({});
    // text trims every column. optionalInt passes no value for a null column instead of 0.
    const auto text = [&reg](const char* column) {
        return reg.value(QString::fromLatin1(column)).toString().trimmed();
    };
    const auto optionalInt = [&reg](const char* column) -> std::optional<double> {
        const db::Value v = reg.value(QString::fromLatin1(column));
        return v.isNull() ? std::nullopt : std::optional<double>(double(v.toInt64()));
    };
    int rows = 0;
    while (reg.next()) {
        // The memo is set only once a row arrives, so an empty result leaves it cleared.
        if (rows == 0)
            m_progress.setMemo(QStringLiteral("Выгрузка регистрационной информации на диск"));
        const qint64 id = reg.value(QStringLiteral("id_lpu")).toInt64();
        names->insert(int(id), text("name_lpu"));
        registration.setInteger(QStringLiteral("ID_LPU"), id);
        registration.setText(QStringLiteral("NAME_LPU"), text("name_lpu"));
        registration.setText(QStringLiteral("PUNKT"), text("punkt"));
        registration.setNumber(QStringLiteral("INDEX"), optionalInt("index_punkt"));
        registration.setText(QStringLiteral("GLAVVR"), text("fio_glavvr"));
        registration.setText(QStringLiteral("STAT"), text("fio_stat"));
        registration.setText(QStringLiteral("T_GLAVVR"), text("telefon_glavvr"));
        registration.setText(QStringLiteral("T_STAT"), text("telefon_stat"));
        registration.setText(QStringLiteral("E_MAIL"), text("e_mail"));
        registration.setNumber(QStringLiteral("OMS"), optionalInt("oms"));
        registration.setText(QStringLiteral("SWOD"), text("swod"));
        registration.setText(QStringLiteral("OPEN_CL"), text("open_close"));
        // Annual tables carry one FORM column, quarterly ones four per-year form columns.
        if (report == Report::Annual) {
            registration.setText(QStringLiteral("FORM"), text("form"));
        } else {
            registration.setText(QStringLiteral("FORM2004"), text("form2004"));
            registration.setText(QStringLiteral("FORM2005"), text("form2005"));
            registration.setText(QStringLiteral("FORM2006"), text("form2006"));
            registration.setText(QStringLiteral("FORM2007"), text("form2007"));
        }
        registration.appendRecord();
        ++rows;
    }
    registration.close();
    return rows;
}

void Unloader::packArchive(const ExchangeRequest& request, int key, const QString& figurePath,
                           const QString& registrationPath, UnloadResult& result)
{
    // The archive, or the two tables themselves when it cannot be made.
    const Report report = request.report;
    // The archive is written to the request's folder, named by report and key.
    const QString archivePath = QDir(request.folder).filePath(ExchangeFormat::archiveName(report, key));
    try {
        // Any dBase error from packing is swallowed here and the fallback copy below runs instead.
        dbase::ZipArchive::pack(archivePath, {{figurePath, {}}, {registrationPath, {}}});
        result.archivePath = archivePath;
        return;
    } catch (const dbase::Error&) {
    }
    const QString outFolder = QFileInfo(figurePath).path();
    m_prompter.message(QStringLiteral("Ошибка создания *.zip архива. Программа сохранит файлы выгрузки ") +
                           QDir::toNativeSeparators(outFolder) + QDir::separator() +
                           ExchangeFormat::figureFile(report) + QStringLiteral(" и ") +
                           ExchangeFormat::registrationFile(report) +
                           QStringLiteral(" на указанный Вами диск."),
                       kCaption, ui::MessageKind::Warning);
    const QStringList files{figurePath, registrationPath};
    m_progress.setRange(0, int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        const QString target = QDir(request.folder).filePath(QFileInfo(files[i]).fileName());
        // The old target is removed first because QFile::copy does not overwrite an existing file.
        // A failed copy throws, and run reports it.
        QFile::remove(target);
        if (!QFile::copy(files[i], target))
            throw dbase::Error(QStringLiteral("Не удалось скопировать ") + dbase::displayPath(files[i]) +
                               QStringLiteral(" в ") + dbase::displayPath(request.folder));
        m_progress.setPosition(i + 1);
    }
    // archivePath stays empty in this case, so callers can tell the plain tables were delivered
    // instead of an archive.
    result.copiedInstead = true;
}

} // namespace exchange
