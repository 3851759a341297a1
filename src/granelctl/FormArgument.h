// How every granelctl command reads a form named on its command line (--form, --forms): by its
// number ("30") or by its short name ("ф.30", any case), as the annual catalogue's form records
// (tabl 0) know them. A number names its own form even where it is also another form's short name
// (the catalogue may call form 130 "30"); a note then says which form was taken and how to name
// the other. A text that names no form, or is the short name of two forms, is refused with the
// reason, and the commands exit 2.
//
//     const FormCatalogue forms = FormCatalogue::read(tr);
//     QString why;
//     QStringList notes;
//     const auto form = forms.find(QStringLiteral("30"), 2024, why, &notes); // {30, "ф.30"}
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

namespace granelctl {

struct NamedForm
{
    int number = 0;
    QString shortName; // of the catalogue version in force in the year, else of the newest
    friend bool operator==(const NamedForm&, const NamedForm&) = default;
};

class FormCatalogue
{
public:
    // One form record of the catalogue: a version of a form from its first year of use.
    struct Version
    {
        int number = 0;
        int year = 0;
        QString shortName;
    };

    explicit FormCatalogue(QList<Version> versions);
    static FormCatalogue read(db::Transaction& tr);
    static FormCatalogue read(db::Database& database);

    // The form the text names; nothing when it names none or two, with the reason in why. A note
    // is added when the text also names another form that was not taken.
    std::optional<NamedForm> find(const QString& text, int year, QString& why,
                                  QStringList* notes = nullptr) const;
    // Every form of a comma-separated list, in its order, each once; nothing at the first item that
    // names no form or two (or when the list names none at all), with the reason in why.
    std::optional<QList<NamedForm>> findAll(const QString& list, int year, QString& why,
                                            QStringList* notes = nullptr) const;

private:
    QString shortNameIn(int number, int year) const;
    QString described(int number, int year) const; // "130 (30)"

    QList<Version> m_versions;
};

// The commands' use, once the database is attached: the reason of a refusal and the notes are
// written to err as "<command>: <option> <text>".
std::optional<NamedForm> readFormOption(db::Database& database, const QString& text, int year,
                                        const QString& command, QTextStream& err);
std::optional<QList<NamedForm>> readFormsOption(db::Database& database, const QString& list, int year,
                                                const QString& command, QTextStream& err);
// For the commands that pass a form on by its short name: form becomes the short name (in force in
// the year) of the form it names; false when refused. An empty text stays empty.
bool resolveFormOption(db::Database& database, QString& form, int year, const QString& command,
                       QTextStream& err);

} // namespace granelctl
