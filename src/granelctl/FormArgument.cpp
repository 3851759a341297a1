// The reader of form arguments over the catalogue's form records.
#include "FormArgument.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace granelctl {

// Trims every short name once, so find compares, and notes quote, names without surrounding
// spaces: a name stored as "ф.30 " still matches the text "ф.30".
FormCatalogue::FormCatalogue(QList<Version> versions) : m_versions(std::move(versions))
{
    for (Version& v : m_versions)
        v.shortName = v.shortName.trimmed();
}

// Takes only the form records (tabl 0) that carry a form number, ordered by number and then by
// year; that order is why find lists forms sharing a short name in ascending number.
FormCatalogue FormCatalogue::read(db::Transaction& tr)
{
    QList<Version> versions;
    db::Statement st(tr, QStringLiteral("select forma, yeary, name_short from tables where tabl = 0 "
                                        "and forma is not null order by forma, yeary"));
    st.execute();
    while (st.next())
        versions.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toString()});
    return FormCatalogue(std::move(versions));
}

FormCatalogue FormCatalogue::read(db::Database& database)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    FormCatalogue catalogue = read(tr);
    tr.commit();
    return catalogue;
}

QString FormCatalogue::shortNameIn(int number, int year) const
{
    // The version in force in the year is the latest not after it; before the first, the newest.
    const Version* inForce = nullptr;
    const Version* newest = nullptr;
    for (const Version& v : m_versions) {
        if (v.number != number)
            continue;
        // Ties on year go to the later record, as both conditions use >=. For form 30 with
        // versions from 2020 and 2023, year 2024 gives the 2023 version and year 2021 gives the
        // 2020 one.
        if (!newest || v.year >= newest->year)
            newest = &v;
        if (v.year <= year && (!inForce || v.year >= inForce->year))
            inForce = &v;
    }
    // Year 2019 in the same example has no version in force, so the newest (2023) is used; a
    // number with no version at all gives an empty name.
    const Version* chosen = inForce ? inForce : newest;
    return chosen ? chosen->shortName : QString();
}

QString FormCatalogue::described(int number, int year) const
{
    return QStringLiteral("%1 (%2)").arg(number).arg(shortNameIn(number, year));
}

std::optional<NamedForm> FormCatalogue::find(const QString& text, int year, QString& why,
                                             QStringList* notes) const
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        why = QStringLiteral("форма не указана");
        return std::nullopt;
    }
    bool isNumber = false;
    // A number counts only if the catalogue has that form; otherwise text such as "30" is matched
    // by short name alone, so it can still name form 130 when that form's short name is "30".
    const int number = wanted.toInt(&isNumber);
    bool numberKnown = false;
    QList<int> byName; // forms whose short name the text is, in catalogue order
    for (const Version& v : m_versions) {
        numberKnown = numberKnown || (isNumber && v.number == number);
        if (v.shortName.compare(wanted, Qt::CaseInsensitive) == 0 && !byName.contains(v.number))
            byName.append(v.number);
    }
    auto describedAll = [&](const QList<int>& numbers) {
        QStringList out;
        for (int n : numbers)
            out << described(n, year);
        return out.join(QStringLiteral(", "));
    };
    // The number wins: any other forms with that short name go into a note, and the form itself is
    // removed from the list so it is not named as its own rival.
    if (numberKnown) {
        byName.removeAll(number);
        if (notes && !byName.isEmpty())
            notes->append(QStringLiteral("\"%1\" понята как форма %2; это также краткое имя формы %3: "
                                         "чтобы выбрать ту форму, укажите её номер")
                              .arg(wanted, described(number, year), describedAll(byName)));
        return NamedForm{number, shortNameIn(number, year)};
    }
    if (byName.isEmpty()) {
        why = QStringLiteral("формы \"%1\" нет в каталоге (укажите её номер или краткое имя)").arg(wanted);
        return std::nullopt;
    }
    // A short name shared by two different forms names neither; the reason lists them so the user
    // can pick one by number.
    if (byName.size() > 1) {
        why = QStringLiteral("\"%1\" — краткое имя нескольких форм: %2; укажите номер нужной формы")
                  .arg(wanted, describedAll(byName));
        return std::nullopt;
    }
    return NamedForm{byName.first(), shortNameIn(byName.first(), year)};
}

std::optional<QList<NamedForm>> FormCatalogue::findAll(const QString& list, int year, QString& why,
                                                       QStringList* notes) const
{
    QList<NamedForm> forms;
    // Empty pieces ("30,,31") are dropped by the split and blank ones ("30, ,31") by the next
    // check, so neither is refused as a form not given.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (item.trimmed().isEmpty())
            continue;
        // The first refused item ends the whole list with find's reason in why; forms already
        // found are not returned.
        const std::optional<NamedForm> form = find(item, year, why, notes);
        if (!form)
            return std::nullopt;
        // "30,ф.30" names form 30 twice; both give the same number and short name for the year, so
        // it is kept once.
        if (!forms.contains(*form))
            forms.append(*form);
    }
    if (forms.isEmpty()) {
        why = QStringLiteral("форма не указана");
        return std::nullopt;
    }
    return forms;
}

namespace {

void writeNotes(const QStringList& notes, const QString& command, const QString& option, QTextStream& err)
{
    for (const QString& note : notes)
        err << command << ": " << option << " " << note << "\n";
}

} // namespace

std::optional<NamedForm> readFormOption(db::Database& database, const QString& text, int year,
                                        const QString& command, QTextStream& err)
{
    QString why;
    QStringList notes;
    const std::optional<NamedForm> form = FormCatalogue::read(database).find(text, year, why, &notes);
    writeNotes(notes, command, QStringLiteral("--form"), err);
    if (!form)
        err << command << ": --form " << why << "\n";
    return form;
}

std::optional<QList<NamedForm>> readFormsOption(db::Database& database, const QString& list, int year,
                                                const QString& command, QTextStream& err)
{
    QString why;
    QStringList notes;
    const auto forms = FormCatalogue::read(database).findAll(list, year, why, &notes);
    writeNotes(notes, command, QStringLiteral("--forms"), err);
    if (!forms)
        err << command << ": --forms " << why << "\n";
    return forms;
}

bool resolveFormOption(db::Database& database, QString& form, int year, const QString& command,
                       QTextStream& err)
{
    // No form given is not a refusal: the catalogue is not read and form stays as it was.
    if (form.trimmed().isEmpty())
        return true;
    const std::optional<NamedForm> named = readFormOption(database, form, year, command, err);
    if (!named)
        return false;
    form = named->shortName;
    return true;
}

} // namespace granelctl
