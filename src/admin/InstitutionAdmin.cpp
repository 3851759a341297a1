/*
 * Carries out the institution sub-tab's two bulk operations. Adding from lpu.dbf asks for
 * confirmation, then builds an UpdateFileKind and hands it to UpdateFileApplier. That kind names
 * the file, the messages, the add_lpu procedure and how each dBase field maps to a procedure
 * parameter. Copying passports reads matching lpu_kvartal rows into memory, then calls Update_lpu
 * once per row in the shared main transaction. It commits before and after the loop and rolls back
 * on a database error. Progress moves one step per row and is reset to 0 on both the success and
 * the error path.
 */
#include "admin/InstitutionAdmin.h"

#include "admin/UpdateFileApplier.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QDir>

namespace admin {

namespace {

// lpu.dbf as the institution directory reads it (field names cut to ten characters).
UpdateFileKind institutionFileKind(const QString& path)
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("lpu.dbf");
    k.openFailure = QStringLiteral("Не удалось открыть файл ") + QDir::toNativeSeparators(path) +
                    QStringLiteral(". ЛПУ не добавлены.");
    k.failure = QStringLiteral("Сбой при добавлении ЛПУ из Lpu.dbf, ЛПУ не добавлены.");
    k.procedure = QStringLiteral("add_lpu");
    // Every parameter starts with all three flags false and the procedure parameter named the same
    // as, or close to, its dBase column.
    auto field = [](const char* parameter, const char* name, FieldRead read) {
        return UpdateParameter{
            QString::fromLatin1(parameter), QString::fromLatin1(name), read, false, false, false};
    };
    // The second name of each pair is the dBase column, which can differ from the parameter. For
    // example, moscow_load is read from moscow_loa and telefon_glavvr from telefon_gl.
    k.parameters = {field("id_lpu", "id_lpu", FieldRead::Integer),
                    field("name_lpu", "name_lpu", FieldRead::Text),
                    field("swod", "swod", FieldRead::Text),
                    field("form", "form", FieldRead::Text),
                    field("open_close", "open_close", FieldRead::Text),
                    field("moscow_load", "moscow_loa", FieldRead::Integer),
                    field("punkt", "punkt", FieldRead::Text),
                    field("fio_glavvr", "fio_glavvr", FieldRead::Text),
                    field("telefon_glavvr", "telefon_gl", FieldRead::Text),
                    field("fio_stat", "fio_stat", FieldRead::Text),
                    field("telefon_stat", "telefon_st", FieldRead::Text),
                    field("index_punkt", "index_punk", FieldRead::Integer),
                    field("e_mail", "e_mail", FieldRead::Text)};
    // The index is optional and reads as 0 when it is not a number.
    k.parameters[11].optional = true;
    // Entry 11 is index_punkt, the twelfth in the list above. Reordering that list would move
    // these two flags onto another field.
    k.parameters[11].zeroWhenUnreadable = true;
    return k;
}

} // namespace

InstitutionAdmin::InstitutionAdmin(db::Database& database, db::Transaction& main, ui::Prompter& prompter,
                                   ui::Progress& progress, std::function<void()> commit)
    : m_database(database), m_main(main), m_prompter(prompter), m_progress(progress),
      m_commit(std::move(commit))
{
}

bool InstitutionAdmin::addFromFile(const QString& path)
{
    // Any answer but Ok returns false before the file is opened.
    if (m_prompter.question(QStringLiteral("Добавить записи из Lpu.DBF?"), UpdateFileApplier::questionCaption,
                            ui::Buttons::OkCancel, ui::Answer::Ok) != ui::Answer::Ok)
        return false;
    // Success means only an Applied outcome; every other outcome of applyFile returns false.
    UpdateFileApplier applier(m_database, m_main, m_prompter, m_progress, {});
    return applier.applyFile(path, institutionFileKind(path)).outcome == UpdateFileResult::Outcome::Applied;
}

bool InstitutionAdmin::copyPassportsFromQuarterly()
{
    try {
        // Commits first, so pending work in the shared transaction is not undone by the rollback
        // in the handler below if the copy fails.
        m_commit();
        // Only institutions the annual directory holds: a quarterly key without an annual row would
        // otherwise become a nameless institution.
        db::Statement rows(m_main, QStringLiteral("select * from lpu_kvartal k where exists "
                                                  "(select 1 from lpu l where l.id_lpu = k.id_lpu)"));
        rows.execute();
        struct Passport
        {
            db::Value id, punkt, fioGlavvr, telGlavvr, fioStat, telStat, index, email;
        };
        // All rows are gathered before the first Update_lpu call, so the select is fully fetched
        // before any update runs in the same transaction.
        QList<Passport> passports;
        while (rows.next())
            passports << Passport{rows.value("id_lpu"),      rows.value("punkt"),
                                  rows.value("fio_glavvr"),  rows.value("telefon_glavvr"),
                                  rows.value("fio_stat"),    rows.value("telefon_stat"),
                                  rows.value("index_punkt"), rows.value("e_mail")};
        db::Procedure update(m_main, QStringLiteral("Update_lpu"));
        // Progress counts passports. With no rows the range is 0 to 0 and the loop does nothing.
        m_progress.setRange(0, int(passports.size()));
        int done = 0;
        for (const Passport& p : passports) {
            // Parameters are cleared on each pass, so no value set for one institution carries
            // over to the next call.
            update.clearParameters();
            update.set(QStringLiteral("id_lpu"), p.id);
            update.set(QStringLiteral("punkt"), p.punkt);
            update.set(QStringLiteral("fio_glavvr"), p.fioGlavvr);
            update.set(QStringLiteral("telefon_glavvr"), p.telGlavvr);
            update.set(QStringLiteral("fio_stat"), p.fioStat);
            update.set(QStringLiteral("telefon_stat"), p.telStat);
            update.set(QStringLiteral("index_punkt"), p.index);
            update.set(QStringLiteral("e_mail"), p.email);
            update.execute();
            m_progress.setPosition(++done);
        }
        // One commit covers every update of the loop, so an error on any row leaves none of them
        // stored.
        m_commit();
        m_progress.setPosition(0);
        return true;
    } catch (const db::Error& e) {
        // Rollback drops the updates already executed in this run; the error text is shown and
        // false returned.
        m_main.rollback();
        m_progress.setPosition(0);
        m_prompter.message(e.message(), UpdateFileApplier::questionCaption, ui::MessageKind::Error);
        return false;
    }
}

} // namespace admin
