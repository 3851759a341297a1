// The help tab's texts read from lpu, lpu_kvartal and demograf.
#include "consolidation/HelpReport.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace consolidation {

namespace {

const QString kQ = QStringLiteral("\"");
const QString kBlanks43 = QString(43, u' ');

// The name is trimmed first and then cut to kHelpNameLength characters, so longer names lose their
// tail.
QString cut(const QString& name)
{
    return name.trimmed().left(kHelpNameLength);
}

QString table(HelpBox box)
{
    return box == HelpBox::Annual ? QStringLiteral("lpu") : QStringLiteral("lpu_kvartal");
}

// Every row whose swod text names the consolidation is listed by name. In the annual box the rows
// are further limited to keys above 100; the quarterly table has no such bound.
HelpText members(db::Transaction& tr, const HelpRequest& r)
{
    HelpText text{QStringLiteral("В ") + kQ + r.consolidation->name + kQ +
                      QStringLiteral(" входят следующие учреждения:"),
                  {}};
    const QString minimum = r.box == HelpBox::Annual ? QStringLiteral(" and l.id_lpu>100") : QString();
    db::Statement st(
        tr, QStringLiteral("select l.name_lpu from %1 l where l.swod containing :s%2 order by l.name_lpu")
                .arg(table(r.box), minimum));
    st.set(QStringLiteral("s"), swodToken(r.consolidation->key));
    st.execute();
    while (st.next())
        text.lines << cut(st.value(0).toString());
    return text;
}

// Reads the institution's own swod text once, then walks every row of the box's table in key order
// and keeps those the text names. The institution itself appears only if its own key is in that
// text, and then carries the period note. An empty or blank text leaves just the label.
HelpText consolidations(db::Transaction& tr, const HelpRequest& r)
{
    HelpText text{kQ + r.institution->name + kQ + QStringLiteral(" входит в следующие своды:"), {}};
    db::Statement own(tr, QStringLiteral("select l.swod from %1 l where l.id_lpu=:k").arg(table(r.box)));
    own.set(QStringLiteral("k"), r.institution->key);
    const QString swod = own.scalar().toString();
    if (swod.trimmed().isEmpty())
        return text;
    db::Statement st(
        tr, QStringLiteral("select l.id_lpu, l.name_lpu from %1 l order by l.id_lpu").arg(table(r.box)));
    st.execute();
    while (st.next()) {
        const int key = st.value(0).toInt();
        if (!isMemberOf(swod, key))
            continue;
        QString line = cut(st.value(1).toString());
        if (key == r.institution->key)
            line += QStringLiteral(" (I полугодие, 9 месяцев, год) ");
        text.lines << line;
    }
    return text;
}

// Reads every demograf row of the year, ordered by id_lpu, and joins the fields by name into one
// line each. Working population uses the rab* fields, the other choice the population breakdown;
// each line ends in 43 blanks.
HelpText population(db::Transaction& tr, int year, bool working)
{
    HelpText text;
    text.label = working ? QStringLiteral("Численность работающего населения в %1 отчётном году:").arg(year)
                         : QStringLiteral("Численность населения в %1 отчётном году:").arg(year);
    db::Statement st(tr, QStringLiteral("select * from demograf where yeary=:y order by id_lpu"));
    st.set(QStringLiteral("y"), year);
    st.execute();
    // The lambda reads the current row of st, so it is only meaningful inside the loop after
    // next() returned true.
    auto v = [&](const char* field) { return st.value(QString::fromLatin1(field)).toString(); };
    while (st.next()) {
        const QString name = cut(v("name_raion"));
        if (working)
            text.lines << name + QStringLiteral("-> Всего - ") + v("rabvsego") +
                              QStringLiteral("  Мужчин - ") + v("rabmuj") + QStringLiteral("  Женщин - ") +
                              v("rabjen") + kBlanks43;
        else
            text.lines << name + QStringLiteral("-> Всего - ") + v("naselenie") +
                              QStringLiteral("  Городское население - ") + v("gorod") +
                              QStringLiteral("  Сельское - ") + v("selo") + QStringLiteral("  Взрослых - ") +
                              v("vzrosl") + QStringLiteral("  Детей - ") + v("deti") +
                              QStringLiteral("  Подростков - ") + v("podrost") +
                              QStringLiteral("  в т.ч. юношей - ") + v("podrost_m") + kBlanks43;
    }
    return text;
}

} // namespace

// Each choice checks its own input first; when that input is missing, it reports through the
// prompter and returns nothing without touching the database.
std::optional<HelpText> helpText(db::Transaction& tr, ui::Prompter& prompter, const HelpRequest& request)
{
    switch (request.choice) {
    case HelpChoice::Members:
        if (!request.consolidation) {
            prompter.message(QStringLiteral("Не указан свод"));
            return std::nullopt;
        }
        return members(tr, request);
    case HelpChoice::Consolidations:
        if (!request.institution) {
            prompter.message(QStringLiteral("Не выбрано учреждение"));
            return std::nullopt;
        }
        return consolidations(tr, request);
    case HelpChoice::Population:
    case HelpChoice::WorkingPopulation: {
        bool ok = false;
        // The ok flag rejects text such as "20x", and the empty check covers blank text; " 2023 "
        // yields 2023.
        const int year = request.yearText.trimmed().toInt(&ok);
        if (request.yearText.trimmed().isEmpty() || !ok) {
            prompter.message(QStringLiteral("Не указан отчётный год"));
            return std::nullopt;
        }
        return population(tr, year, request.choice == HelpChoice::WorkingPopulation);
    }
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

} // namespace consolidation
