/*
 * Reads and writes whether a form is approved for an institution and year. lpuKey and formNumber
 * turn the names the person typed into keys, each in its own short read transaction. isApproved
 * asks the PROVERKA_UTVER_FORMA procedure, and store calls INSERT_UTVER_FORM in a write
 * transaction. toggleApproval is the interactive path: it reads the year through readTypedYear,
 * asks for confirmation, stores and reports success through the prompter.
 */
#include "catalog/FormApproval.h"

#include "catalog/TypedYear.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace catalog {

namespace {

const QString kNoSuchLpu = QStringLiteral("Такого ЛПУ/свод не существует. Обратитесь к разработчику.");

} // namespace

// Only references are kept, so the database and prompter have to outlive this object.
FormApproval::FormApproval(db::Database& database, ui::Prompter& prompter)
    : m_database(database), m_prompter(prompter)
{
}

std::optional<int> FormApproval::lpuKey(const QString& name)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr,
                     QStringLiteral("select first 1 ID_LPU from LPU where trim(LPU.NAME_LPU) = :TekNameLPU "
                                    "order by ID_LPU"));
    st.set(QStringLiteral("TekNameLPU"), name.trimmed());
    const db::Value v = st.scalar();
    tr.commit();
    // No row yields a null value and so no key.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<int> FormApproval::formNumber(int year, const QString& formShort)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // Picks the form's definition in force for the year: among rows with yeary up to year, the
    // latest yeary, and among those the highest id_tabl.
    db::Statement st(tr, QStringLiteral("select first 1 forma from tables where yeary <= :y "
                                        "and trim(name_short) = :n order by yeary desc, id_tabl desc"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("n"), formShort.trimmed());
    const db::Value v = st.scalar();
    tr.commit();
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

bool FormApproval::isApproved(int year, const QString& lpuName, const QString& formShort)
{
    // The form is looked up first, yet an unknown institution is reported even when the form is
    // unknown too; an unknown form alone silently counts as not approved.
    const std::optional<int> forma = formNumber(year, formShort);
    const std::optional<int> key = lpuKey(lpuName);
    if (!key) {
        m_prompter.message(kNoSuchLpu, {}, ui::MessageKind::Error);
        return false;
    }
    if (!forma)
        return false;
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(
        tr, QStringLiteral("Select * from PROVERKA_UTVER_FORMA(:FLAG, :TekYEARY, :TekLPU, :TekID_TABL)"));
    st.set(QStringLiteral("FLAG"), 0);
    st.set(QStringLiteral("TekYEARY"), year);
    st.set(QStringLiteral("TekLPU"), *key);
    st.set(QStringLiteral("TekID_TABL"), *forma);
    st.execute();
    // Only a returned row whose FLAGUTV is 1 counts as approved; no row or any other value means
    // not approved.
    const bool approved = st.next() && st.value(QStringLiteral("FLAGUTV")).toInt() == 1;
    tr.commit();
    return approved;
}

bool FormApproval::store(int year, const QString& lpuName, const QString& formShort, bool approve)
{
    // Only the institution is checked here; the form goes to the procedure by its trimmed short
    // name without a lookup.
    const std::optional<int> key = lpuKey(lpuName);
    if (!key) {
        m_prompter.message(kNoSuchLpu, {}, ui::MessageKind::Error);
        return false;
    }
    db::Transaction tr(m_database, db::Transaction::writeParameters());
    db::Statement st(tr,
                     QStringLiteral("execute procedure INSERT_UTVER_FORM(:YEARY, :LPU, :NAMEFORM, :UTVER)"));
    st.set(QStringLiteral("YEARY"), year);
    st.set(QStringLiteral("LPU"), *key);
    st.set(QStringLiteral("NAMEFORM"), formShort.trimmed());
    st.set(QStringLiteral("UTVER"), approve ? 1 : 0);
    st.execute();
    tr.commit();
    return true;
}

bool FormApproval::toggleApproval(const QString& yearText, const QString& lpuName, const QString& formShort,
                                  bool checked)
{
    // A year that cannot be read ends here with false, before any question is asked.
    const std::optional<int> typed = readTypedYear(yearText, m_prompter);
    if (!typed)
        return false;
    const int year = *typed;
    const QString question = checked ? QStringLiteral("Вы действительно хотите утвердить форму?")
                                     : QStringLiteral("Вы действительно хотите разрешить изменения формы?");
    // Any answer but Ok ends without writing anything.
    if (m_prompter.question(question, {}, ui::Buttons::OkCancel, ui::Answer::Ok) != ui::Answer::Ok)
        return false;
    if (!store(year, lpuName, formShort, checked))
        return false;
    // The message matches the direction of the change and follows only a successful store.
    m_prompter.message(checked ? QStringLiteral("Утверждение формы прошло успешно!")
                               : QStringLiteral("Форму можно изменять!"));
    return true;
}

} // namespace catalog
