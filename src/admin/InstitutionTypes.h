// Institution types and their groups (s_lpu_type_group, s_lpu_type) and the assignment of
// institutions to types (lpu_type), as the editor "Группы ЛПУ" maintains them. Every write runs in
// its own write transaction; names travel as parameters.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace db {
class Database;
}
namespace ui {
class Prompter;
}

namespace admin {

struct TypeMember
{
    int id = 0; // lpu_type.id
    QString name;
    QString typeName;
};

class InstitutionTypes
{
public:
    InstitutionTypes(db::Database& database, ui::Prompter& prompter);

    QList<QPair<int, QString>> groups();
    QList<QPair<int, QString>> types(int group);
    QList<TypeMember> members(int type);

    // "Добавить группу" / "Добавить тип": ask for the name; an empty answer adds nothing. The new
    // key, nothing when nothing was added.
    std::optional<int> addGroup();
    std::optional<int> addType(int group);
    // "Добавить": one assignment per institution and type, however often it is added.
    void assign(int idLpu, int type);
    // "Удалить": the question, then the assignment of that row goes. True when removed.
    bool remove(int memberId);

    // The window's caption for a list of count institutions.
    static QString captionFor(int count);

private:
    db::Database& m_database;
    ui::Prompter& m_prompter;
};

} // namespace admin
