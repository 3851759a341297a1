// Reading uslov_formir47.dbf into uslov_formir47.
#include "form47/ConditionsLoad.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"
#include "dbase/Error.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace form47 {

namespace {

// Number of rule fields, USL1 to USL35, copied into the procedure's usl parameters.
constexpr int kMaxRules = 35;
const QString kCaption = QStringLiteral("Сообщение");

// A record that cannot be added; why is empty where the usual message says enough.
struct RecordRefused : std::runtime_error
{
    // An empty reason makes loadFile show the generic length message instead.
    explicit RecordRefused(const QString& reason = {}) : std::runtime_error("record refused"), why(reason) {}
    QString why;
};

int integerField(const dbase::DbfTable& t, qint64 record, const char* name)
{
    const int field = t.fieldIndex(QLatin1String(name));
    // A field missing from the file reads as 0 rather than refusing the record.
    if (field < 0)
        return 0;
    double value = 0;
    // An empty number reads as 0, and a read error refuses only this record. A value such as 12.5,
    // or one outside int, is refused with the file, the record number counted from 1, the field
    // name and its raw text.
    try {
        value = t.number(record, field).value_or(0);
    } catch (const dbase::Error& e) {
        throw RecordRefused(e.message());
    }
    // The columns are INTEGER: anything else would be stored as another number.
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw RecordRefused(QStringLiteral("Файл \"%1\", запись №%2, поле %3: %4 вне допустимых пределов")
                                .arg(dbase::displayPath(t.path()))
                                .arg(record + 1)
                                .arg(t.fields()[field].name, t.text(record, field)));
    return int(value);
}

QString textField(const dbase::DbfTable& t, qint64 record, const QString& name)
{
    const int field = t.fieldIndex(name);
    return field < 0 ? QString() : t.text(record, field);
}

} // namespace

ConditionsLoad::ConditionsLoad(db::Transaction& shared, ui::Prompter& prompter, ui::Progress& progress)
    : m_shared(shared), m_prompter(prompter), m_progress(progress)
{
}

// An injected commit callback takes precedence. Otherwise the shared transaction is committed and
// restarted, but only when it is active.
void ConditionsLoad::commitShared()
{
    if (m_commitShared)
        m_commitShared();
    else if (m_shared.isActive())
        m_shared.commitAndRestart();
}

bool ConditionsLoad::run(const QString& programDir)
{
    // A missing In folder is created so the user can place the file there, but the run stops
    // either way; a failed creation gets its own message.
    const QString inPath = QDir(programDir).filePath(QStringLiteral("In"));
    if (!QFileInfo(inPath).isDir()) {
        if (QDir().mkpath(inPath))
            m_prompter.message(
                QStringLiteral("Папка \"In\" создана в текущей директории. Поместите в неё файл "
                               "для обновления. Повторите операцию."));
        else
            m_prompter.message(
                QStringLiteral("Папка \"In\" не найдена  в текущей директории - Ошибка при создании папки"));
        return false;
    }
    const QDir in(inPath);
    QString file;
    bool anyDbf = false;
    // Names are compared without regard to case, and if several names differ only in case the last
    // one listed wins. Any other .dbf file only prevents the no-files message.
    for (const QString& name : in.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
            continue;
        anyDbf = true;
        if (name.toLower() == QLatin1String("uslov_formir47.dbf"))
            file = in.filePath(name);
    }
    if (!anyDbf) {
        m_prompter.message(QStringLiteral("Не найдены файлы для обновления. Поместите файлы в папку <In> "
                                          "текущей директории."));
        return false;
    }
    if (file.isEmpty()) {
        m_prompter.message(QStringLiteral("Не найден файл </IN/USLOV_FORMIR47.dbf>"));
        return false;
    }
    // Nothing changes unless the user answers Ok.
    if (m_prompter.question(QStringLiteral("Обновить условия формирования 47 формы ?"), kCaption,
                            ui::Buttons::OkCancel, ui::Answer::Ok) != ui::Answer::Ok)
        return false;
    return loadFile(file);
}

bool ConditionsLoad::loadFile(const QString& path)
{
    std::optional<dbase::DbfTable> table;
    try {
        table.emplace(path);
    } catch (const dbase::Error&) {
        m_prompter.message(QStringLiteral("Ошибка при открытии файла <IN\\USLOV_FORMIR47.dbf>. Условия "
                                          "формирования 47 формы не обновлены."));
        return false;
    }
    try {
        // Earlier work on the shared transaction is committed first, so the rollback below undoes
        // only this load.
        commitShared();
        const qint64 count = table->recordCount();
        m_progress.setRange(0, int(count));
        // The year to replace comes from record 0 alone, even when that record is marked deleted.
        // A bad UPYEAR there is outside the per-record handler, so it aborts the whole load.
        if (count > 0) {
            db::Statement del(m_shared, QStringLiteral("delete from uslov_formir47 where upyear = :y"));
            del.set(QStringLiteral("y"), integerField(*table, 0, "UPYEAR"));
            del.execute();
        }
        // One procedure call is reused for every record; clearParameters keeps one record's values
        // from leaking into the next.
        db::Procedure add(m_shared, QStringLiteral("Add_uslov_formir47"));
        for (qint64 r = 0; r < count; ++r) {
            // Progress counts deleted records too, so it ends at the record count.
            m_progress.setPosition(int(r + 1));
            if (table->isDeleted(r))
                continue;
            // KOD is read as text for the messages, so a record whose KOD cannot be converted can
            // still be named.
            const QString kod = textField(*table, r, QStringLiteral("KOD")).trimmed();
            // Per-record refusals and database errors are reported and the loop moves on to the
            // next record; any other exception reaches the outer handler.
            try {
                add.clearParameters();
                add.set(QStringLiteral("kod"), integerField(*table, r, "KOD"));
                add.set(QStringLiteral("upyear"), integerField(*table, r, "UPYEAR"));
                add.set(QStringLiteral("upform"), integerField(*table, r, "UPFORM"));
                add.set(QStringLiteral("uptabl"), integerField(*table, r, "UPTABL"));
                add.set(QStringLiteral("upstr"), integerField(*table, r, "UPSTR"));
                add.set(QStringLiteral("upswod"), integerField(*table, r, "UPSWOD"));
                add.set(QStringLiteral("uplpu"), textField(*table, r, QStringLiteral("UPLPU")));
                for (int k = 1; k <= kMaxRules; ++k) {
                    const QString rule = textField(*table, r, QStringLiteral("USL%1").arg(k));
                    // A rule longer than MaxRuleLength refuses the record before the procedure
                    // runs, with the generic message.
                    if (rule.size() > MaxRuleLength)
                        throw RecordRefused{};
                    add.set(QStringLiteral("usl%1").arg(k), rule);
                }
                add.execute();
            } catch (const RecordRefused& e) {
                m_prompter.message(QStringLiteral("Не добавлено/обновлено условие kod=") + kod +
                                   (e.why.isEmpty()
                                        ? QStringLiteral("! Возможно длина условия превысила 255 "
                                                         "символов. Измените условие самостоятельно!")
                                        : QStringLiteral("! ") + e.why));
            } catch (const db::Error&) {
                m_prompter.message(QStringLiteral("Не добавлено/обновлено условие kod=") + kod +
                                   QStringLiteral("! Возможно длина условия превысила 255 символов. Измените "
                                                  "условие самостоятельно!"));
            }
        }
        // The deletion and all additions stay uncommitted until this point and are committed
        // together.
        commitShared();
    } catch (const std::exception&) {
        // Any other failure undoes the deletion and every record added, so the year keeps its old
        // conditions.
        if (m_shared.isActive())
            m_shared.rollback();
        m_progress.setPosition(0);
        m_prompter.message(QStringLiteral("Сбой при обновлении. Условия не обновлены."));
        return false;
    }
    m_prompter.message(QStringLiteral("Условия формирования успешно обновлены"));
    m_progress.setPosition(0);
    return true;
}

} // namespace form47
