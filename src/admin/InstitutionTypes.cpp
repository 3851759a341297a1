/*
 * Reads and edits how institutions are grouped into types: groups in s_lpu_type_group, types in
 * s_lpu_type and memberships in lpu_type. No shared transaction is used. Each read opens its own
 * read transaction, and each change runs as one statement in its own write transaction, committed
 * at once. Names for new groups and types are asked through the prompter and passed as parameters.
 * A cancelled or blank name adds nothing.
 */
#include "admin/InstitutionTypes.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace admin {

namespace {

// Runs a two-column select in a fresh read transaction and returns pairs of an integer and trimmed
// text. A given key is bound as :k, so only selects that use :k should receive one.
QList<QPair<int, QString>> pairs(db::Database& database, const QString& sql, std::optional<int> key = {})
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, sql);
    if (key)
        st.set(QStringLiteral("k"), *key);
    st.execute();
    QList<QPair<int, QString>> list;
    while (st.next())
        list << qMakePair(st.value(0).toInt(), st.value(1).toString().trimmed());
    return list;
}

// One statement in its own write transaction; the transaction rolls back when it fails.
db::Value writeOne(db::Database& database, const QString& sql,
                   const QList<QPair<QString, db::Value>>& parameters)
{
    db::Transaction tr(database, db::Transaction::writeParameters());
    db::Statement st(tr, sql);
    for (const auto& [name, value] : parameters)
        st.set(name, value);
    st.execute();
    db::Value result;
    // A row is fetched only when the statement yields columns, as with RETURNING; otherwise the
    // result stays an empty value.
    if (st.fieldCount() > 0 && st.next())
        result = st.value(0);
    tr.commit();
    return result;
}

} // namespace

InstitutionTypes::InstitutionTypes(db::Database& database, ui::Prompter& prompter)
    : m_database(database), m_prompter(prompter)
{
}

QList<QPair<int, QString>> InstitutionTypes::groups()
{
    return pairs(m_database, QStringLiteral("select id, name from s_lpu_type_group order by id"));
}

QList<QPair<int, QString>> InstitutionTypes::types(int group)
{
    return pairs(m_database,
                 QStringLiteral("select id, name from s_lpu_type where id_lpu_type_group = :k order by id"),
                 group);
}

// Each member holds the lpu_type row id (the value remove takes), the institution name and the
// type name, all for the given type.
QList<TypeMember> InstitutionTypes::members(int type)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select lt.id, l.name_lpu, sl.name from lpu_type lt "
                                        "join s_lpu_type sl on sl.id = lt.id_lpu_type "
                                        "join lpu l on l.id_lpu = lt.id_lpu where sl.id = :id"));
    st.set(QStringLiteral("id"), type);
    st.execute();
    QList<TypeMember> list;
    while (st.next())
        list << TypeMember{st.value(0).toInt(), st.value(1).toString().trimmed(),
                           st.value(2).toString().trimmed()};
    return list;
}

std::optional<int> InstitutionTypes::addGroup()
{
    const auto name = m_prompter.askText(QStringLiteral("Введите название добавляемой группы"),
                                         QStringLiteral("Название добавляемой группы:"), {});
    // A cancelled dialog or blank name returns nothing and writes nothing. A name that is not
    // blank is stored as typed, untrimmed.
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    // RETURNING id yields the new group's key, which writeOne reads back.
    return writeOne(m_database,
                    QStringLiteral("INSERT INTO s_lpu_type_group (name) VALUES (:n) RETURNING id"),
                    {{QStringLiteral("n"), *name}})
        .toInt();
}

std::optional<int> InstitutionTypes::addType(int group)
{
    const auto name = m_prompter.askText(QStringLiteral("Введите название добавляемого типа"),
                                         QStringLiteral("Название добавляемого типа:"), {});
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    // The new type is tied to the group passed in, and its new key is returned.
    return writeOne(m_database,
                    QStringLiteral(
                        "INSERT INTO s_lpu_type (name, id_lpu_type_group) VALUES (:n, :idltg) RETURNING id"),
                    {{QStringLiteral("n"), *name}, {QStringLiteral("idltg"), group}})
        .toInt();
}

void InstitutionTypes::assign(int idLpu, int type)
{
    // MATCHING on both columns means assigning the same institution to the same type twice leaves
    // one row, not two.
    writeOne(m_database,
             QStringLiteral("UPDATE OR INSERT INTO lpu_type (id_lpu, id_lpu_type) VALUES (:l, :lt) "
                            "MATCHING (id_lpu, id_lpu_type)"),
             {{QStringLiteral("l"), idLpu}, {QStringLiteral("lt"), type}});
}

bool InstitutionTypes::remove(int memberId)
{
    // The default answer is No; anything but Yes returns false with nothing deleted.
    if (m_prompter.question(QStringLiteral("Удалить выбранное учреждение из группы?"),
                            QStringLiteral("Подтверждение"), ui::Buttons::YesNo,
                            ui::Answer::No) != ui::Answer::Yes)
        return false;
    writeOne(m_database, QStringLiteral("DELETE FROM lpu_type WHERE id = :id"),
             {{QStringLiteral("id"), memberId}});
    // True follows the committed delete even when no row had that id.
    return true;
}

QString InstitutionTypes::captionFor(int count)
{
    // Example: a count of 12 gives "Группы ЛПУ - в списке 12 ЛПУ".
    return QStringLiteral("Группы ЛПУ - в списке ") + QString::number(count) + QStringLiteral(" ЛПУ");
}

} // namespace admin
