/*
 * Reads and saves an institution's passport through the shared main transaction. find locates the
 * institution by trimmed name and, when asked, fills the passport fields. names and read commit
 * right after reading. save first checks the fields with fieldProblem, then runs Update_lpu and
 * Update_registr_lpu and commits them together. The row's swod, form and open_close values are
 * read back and passed again, so saving the passport keeps them.
 */
#include "admin/InstitutionPassport.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QRegularExpression>

namespace admin {

InstitutionPassport::InstitutionPassport(db::Transaction& main, ui::Prompter& prompter,
                                         ui::Progress& progress, std::function<void()> commit)
    : m_main(main), m_prompter(prompter), m_progress(progress), m_commit(std::move(commit))
{
}

QStringList InstitutionPassport::names()
{
    db::Statement st(m_main, QStringLiteral("select name_lpu from lpu order by id_lpu"));
    st.execute();
    QStringList list;
    while (st.next())
        list << st.value(0).toString().trimmed();
    m_commit();
    return list;
}

std::optional<InstitutionPassport::Row> InstitutionPassport::find(const QString& name, PassportFields* fields)
{
    // The server trims and compares, and rows come ordered by key, so the lowest id_lpu with a
    // matching name is the one returned.
    db::Statement st(m_main, QStringLiteral("select * from lpu where trim(name_lpu) = :n order by id_lpu"));
    st.set(QStringLiteral("n"), name.trimmed());
    st.execute();
    // The comparison is exact (the server's trim and equality may ignore trailing blanks only).
    while (st.next()) {
        if (st.value("name_lpu").toString().trimmed() != name.trimmed())
            continue;
        Row row{st.value("id_lpu").toInt(), st.value("name_lpu").toString().trimmed(),
                st.value("swod").toString(), st.value("form").toString(), st.value("open_close").toString()};
        // With a null pointer, as save passes, only the row is built and the passport columns are
        // not read.
        if (fields) {
            auto text = [&](const char* column) {
                return st.value(QString::fromLatin1(column)).toString().trimmed();
            };
            *fields = PassportFields{text("index_punkt"),    text("punkt"),    text("fio_glavvr"),
                                     text("telefon_glavvr"), text("fio_stat"), text("telefon_stat"),
                                     text("e_mail"),         text("oms")};
        }
        // Only the first accepted row is used, so the cursor is closed before returning.
        st.close();
        return row;
    }
    return std::nullopt;
}

std::optional<PassportFields> InstitutionPassport::read(const QString& name)
{
    PassportFields fields;
    const auto row = find(name, &fields);
    // The commit runs whether or not a row was found.
    m_commit();
    if (!row)
        return std::nullopt;
    return fields;
}

std::optional<QString> InstitutionPassport::fieldProblem(const PassportFields& fields)
{
    // Examples: "123456" passes, while "1234567" and "12a" are refused; an empty index skips the
    // check.
    static const QRegularExpression index(QStringLiteral("^\\d{1,6}$"));
    const QString i = fields.index.trimmed();
    if (!i.isEmpty() && !index.match(i).hasMatch())
        return QStringLiteral("Индекс - не более шести цифр");
    const QString o = fields.oms.trimmed();
    // Example: " 2 " trims to "2" and passes, while "0" brings the OMS message.
    if (!o.isEmpty() && o != QLatin1String("1") && o != QLatin1String("2"))
        return QStringLiteral("Работа в системе ОМС: 1 - да, 2 - нет");
    return std::nullopt;
}

bool InstitutionPassport::save(const QString& name, const PassportFields& fields, const QString& machineKey)
{
    // Validation runs before the progress memo is set, so a refused field shows only the warning
    // and touches no progress.
    if (const auto problem = fieldProblem(fields)) {
        m_prompter.message(*problem, QStringLiteral("Сообщение"), ui::MessageKind::Warning);
        return false;
    }
    m_progress.setMemo(QStringLiteral("Сохранение изменений в ПАСПОРТЕ учр."));
    m_progress.setRange(1, 4);
    bool saved = false;
    try {
        // The institution is looked up again by name at save time. With no match nothing is
        // written and saved stays false.
        const auto row = find(name, nullptr);
        if (!row) {
            m_prompter.message(QStringLiteral("Ошибка записи. Не удалось сохранить изменения. Попробуйте "
                                              "перезапустить программу."),
                               QStringLiteral("Сообщение"), ui::MessageKind::Error);
        } else {
            db::Procedure update(m_main, QStringLiteral("Update_lpu"));
            update.set(QStringLiteral("name_lpu"), row->name);
            update.set(QStringLiteral("id_lpu"), row->id);
            update.set(QStringLiteral("punkt"), fields.punkt.trimmed());
            update.set(QStringLiteral("fio_glavvr"), fields.fioGlavvr.trimmed());
            update.set(QStringLiteral("telefon_glavvr"), fields.telGlavvr.trimmed());
            update.set(QStringLiteral("fio_stat"), fields.fioStat.trimmed());
            update.set(QStringLiteral("telefon_stat"), fields.telStat.trimmed());
            update.set(QStringLiteral("e_mail"), fields.email.trimmed());
            bool ok = false;
            // An empty index does not parse and is sent as a null value; anything else reaching
            // here is up to six digits, since fieldProblem passed.
            const int index = fields.index.trimmed().toInt(&ok);
            update.set(QStringLiteral("index_punkt"), ok ? db::Value(index) : db::Value());
            // The oms parameter is set only when the mark parses, so an empty mark leaves it
            // unset. The flag ok is reused from the index parse.
            const int oms = fields.oms.trimmed().toInt(&ok);
            if (ok)
                update.set(QStringLiteral("oms"), oms);
            // These three come from the row just read and are passed back unchanged.
            update.set(QStringLiteral("swod"), row->swod);
            update.set(QStringLiteral("form"), row->form);
            update.set(QStringLiteral("open_close"), row->openClose);
            update.execute();
            m_progress.setPosition(2);
            // Registration runs in the same transaction, so the single commit below stores both
            // calls, or the rollback drops both.
            db::Procedure reg(m_main, QStringLiteral("Update_registr_lpu"));
            reg.set(QStringLiteral("reg_idlpu"), row->id);
            reg.set(QStringLiteral("name"), machineKey);
            reg.execute();
            m_progress.setPosition(3);
            m_commit();
            saved = true;
        }
    } catch (const db::Error& e) {
        m_main.rollback();
        m_prompter.message(e.message(), QStringLiteral("Сообщение"), ui::MessageKind::Error);
    }
    // These closing steps run after success, a missing institution and an error alike, leaving
    // progress at 0 and the memo empty.
    m_progress.setPosition(4);
    m_progress.setMemo({});
    m_progress.setPosition(0);
    return saved;
}

} // namespace admin
