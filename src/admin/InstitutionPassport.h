// The passport of an institution (its address and contacts in lpu) as the tab "Паспорт, Настройки"
// reads and saves it. The institution is found by its exact name, the lowest key first; saving goes
// through Update_lpu and registers this workstation for the institution (Update_registr_lpu).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Prompter;
class Progress;
} // namespace ui

namespace admin {

struct PassportFields
{
    QString index;     // EditINDEX_PUNKT: six digits or empty
    QString punkt;     // EditPUNKT
    QString fioGlavvr; // EditFIO_GLAVVR
    QString telGlavvr; // EditTELEFON_GLAVVR
    QString fioStat;   // EditFIO_STAT
    QString telStat;   // EditTELEFON_STAT
    QString email;     // EditE_mail
    QString oms;       // EditOms: "1", "2" or empty
};

class InstitutionPassport
{
public:
    // main is the shared transaction; commit is commitShared.
    InstitutionPassport(db::Transaction& main, ui::Prompter& prompter, ui::Progress& progress,
                        std::function<void()> commit);

    // Names for the passport list, by key.
    QStringList names();
    // The passport of the first institution (by key) of exactly that name; nothing when none.
    std::optional<PassportFields> read(const QString& name);
    // Saves the passport and registers the workstation (machineKey) for the institution. False after
    // a message when the name matches no institution or a field cannot be stored.
    bool save(const QString& name, const PassportFields& fields, const QString& machineKey);

    // What the fields accept: an index of up to six digits (or nothing), an OMS mark 1 or 2 (or
    // nothing). The message for a field that does not, or nothing.
    static std::optional<QString> fieldProblem(const PassportFields& fields);

private:
    struct Row
    {
        int id = 0;
        QString name, swod, form, openClose;
    };
    std::optional<Row> find(const QString& name, PassportFields* fields);

    db::Transaction& m_main;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    std::function<void()> m_commit;
};

} // namespace admin
