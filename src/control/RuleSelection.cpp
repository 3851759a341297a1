/*
 * Reads the rule set of a control run through the transaction it was given. Annual rules come from
 * table uslov, picked by a text prefix of the rule key and by a catalogue year chosen per
 * selection kind. Quarterly rules come from KONTROL_KVARTAL for every quarterly table that holds
 * figures of the institution and year. Each result row becomes a SelectedRule with kod, both
 * sides, the trimmed sign and the text. Kind 5 resolves every form's catalogue year with one
 * query, reads all wanted years in one statement, then filters and sorts in memory.
 */
#include "control/RuleSelection.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace control {
namespace {

// The key as text, so that "starting with" can test digit prefixes such as "1030030" or "3".
const QString kodText = QStringLiteral("cast(kod as varchar(20))");

// Only the condition is pasted into the text; every value it compares goes in as a named
// parameter, and rows come back in key order.
QString select(const QString& where)
{
    return QStringLiteral("select kod, leftusl, usl, rightusl, text from uslov where ") + where +
           QStringLiteral(" order by kod");
}

} // namespace

RuleSelection::RuleSelection(db::Transaction& transaction) : m_tr(transaction) {}

// The width is a minimum: 30 gives "030", 5 gives "005", 1234 keeps all four digits.
QString RuleSelection::paddedForm(int forma)
{
    return QStringLiteral("%1").arg(forma, 3, 10, QLatin1Char('0'));
}

QString RuleSelection::tableText(const QString& selectorText)
{
    QString t = selectorText;
    t.remove(QLatin1Char('+'));
    return t.trimmed();
}

// Only the first matching catalogue row is read; an unknown short name gives nothing rather than a
// default.
std::optional<int> RuleSelection::formNumber(const QString& nameShort)
{
    db::Statement st(m_tr, QStringLiteral("select first 1 forma from tables where name_short = :n"));
    st.set("n", nameShort);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.value(0).toInt();
}

// The inner query finds the greatest id_tabl of the form with yeary not after the year; the outer
// one returns that row's yeary. A form with no such row gives nothing.
std::optional<int> RuleSelection::formYear(int forma, int year)
{
    db::Statement st(m_tr,
                     QStringLiteral("select yeary from tables where id_tabl in "
                                    "(select max(id_tabl) from tables where yeary <= :y and forma = :f)"));
    st.set("y", year);
    st.set("f", forma);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.value(0).toInt();
}

QList<int> RuleSelection::formsUpTo(int year)
{
    db::Statement st(m_tr,
                     QStringLiteral("select distinct forma from tables where yeary <= :y order by forma"));
    st.set("y", year);
    st.execute();
    QList<int> out;
    while (st.next())
        out.append(st.value(0).toInt());
    return out;
}

QList<int> RuleSelection::formsOfInstitution(int idLpu, int year)
{
    // A null form text is passed to sel_form_list as an empty string.
    db::Statement text(m_tr, QStringLiteral("select form from lpu where id_lpu = :k"));
    text.set("k", idLpu);
    const db::Value forms = text.scalar();
    db::Statement st(m_tr, QStringLiteral("select forma from sel_form_list(:y, :f) order by forma"));
    st.set("y", year);
    st.set("f", forms.isNull() ? db::Value(QString()) : forms);
    st.execute();
    QList<int> out;
    while (st.next())
        out.append(st.value(0).toInt());
    return out;
}

// Every parameter is bound by name before execution; kod is read as a 64-bit integer and turned
// back into decimal text.
QList<SelectedRule> RuleSelection::readAnnual(const QString& sql,
                                              const QList<QPair<QString, QVariant>>& params)
{
    db::Statement st(m_tr, sql);
    for (const auto& [name, value] : params)
        st.set(name, db::Value::fromVariant(value));
    st.execute();
    QList<SelectedRule> out;
    while (st.next()) {
        SelectedRule r;
        r.rule.kod = QString::number(st.value("kod").toInt64());
        r.rule.left = st.value("leftusl").toString();
        r.rule.sign = st.value("usl").toString().trimmed();
        r.rule.right = st.value("rightusl").toString();
        r.rule.text = st.value("text").toString();
        out.append(r);
    }
    return out;
}

QList<SelectedRule> RuleSelection::annual(const AnnualSelection& s, ui::Progress* progress)
{
    // An explicit catalogue year wins; otherwise formYear of the form is used, and if the
    // catalogue has none the reporting year. For example, layoutYear 0 with form 30 last
    // catalogued in 2021 and year 2023 gives 2021.
    const auto layoutYear = [&](int forma) {
        return s.layoutYear > 0 ? s.layoutYear : formYear(forma, s.year).value_or(s.year);
    };
    switch (s.kind) {
    case ControlKind::InForm:
    case ControlKind::InFormTable: {
        // An unknown form short name yields an empty rule set, not an error.
        const auto forma = formNumber(s.form);
        if (!forma)
            return {};
        const QString fff = paddedForm(*forma);
        // In-form keys start with "1" and the form twice: form 30 gives "1030030".
        QList<QPair<QString, QVariant>> params = {{"y", layoutYear(*forma)},
                                                  {"k", QStringLiteral("1") + fff + fff}};
        if (s.kind == ControlKind::InForm)
            return readAnnual(select(QStringLiteral("yeary = :y and ") + kodText +
                                     QStringLiteral(" starting with :k and (tip <> 911 or tip is null)")),
                              params);
        // The table text is wrapped as "%,T,%", so that selector text "4101+" gives "%,4101,%",
        // matched anywhere in the left or right side.
        params.append({"t", QStringLiteral("%,") + tableText(s.table) + QStringLiteral(",%")});
        return readAnnual(select(QStringLiteral("yeary = :y and ") + kodText +
                                 QStringLiteral(" starting with :k and (tip <> 911 or tip is null) and "
                                                "(leftusl like :t or rightusl like :t)")),
                          params);
    }
    case ControlKind::InterForm:
    case ControlKind::InterYear:
        // Inter-form and inter-year rules use the reporting year, never the catalogue year.
        return readAnnual(
            select(QStringLiteral("yeary = :y and ") + kodText + QStringLiteral(" starting with :k")),
            {{"y", s.year}, {"k", s.kind == ControlKind::InterForm ? "3" : "4"}});
    case ControlKind::InFormAllForms: return allForms(s, progress);
    case ControlKind::InterFormOfForm:
    case ControlKind::StaffVisits: {
        QString fff;
        int year = s.year;
        QString family = QStringLiteral("3");
        // Staff-to-visits rules are family "2", tied to form 30 and to form 30's catalogue year;
        // inter-form rules of one form are family "3" under the reporting year.
        if (s.kind == ControlKind::StaffVisits) {
            fff = QStringLiteral("030");
            family = QStringLiteral("2");
            year = layoutYear(30);
        } else {
            const auto forma = formNumber(s.form);
            if (!forma)
                return {};
            fff = paddedForm(*forma);
        }
        return readAnnual(select(QStringLiteral("yeary = :y and ") + kodText +
                                 QStringLiteral(" starting with :k and (LongSubStr(kod, 2, 3) = :f or "
                                                "LongSubStr(kod, 5, 3) = :f)")),
                          {{"y", year}, {"k", family}, {"f", fff}});
    }
    case ControlKind::Presence:
    // These kinds read no rules from uslov.
    case ControlKind::LastUpdate: return {};
    }
    return {};
}

QHash<int, int> RuleSelection::formYears(int year)
{
    // Per form, the year of its greatest table key not after the year.
    db::Statement st(m_tr, QStringLiteral("select forma, id_tabl, yeary from tables where yeary <= :y"));
    st.set("y", year);
    st.execute();
    QHash<int, std::pair<int, int>> latest; // forma -> (id_tabl, yeary)
    // Rows with a null form or key are skipped; for each form the row with the greatest key wins,
    // and its yeary becomes the form's year.
    while (st.next()) {
        if (st.value(0).isNull() || st.value(1).isNull())
            continue;
        const int forma = st.value(0).toInt();
        const int key = st.value(1).toInt();
        const auto found = latest.constFind(forma);
        if (found == latest.cend() || key > found->first)
            latest.insert(forma, {key, st.value(2).toInt()});
    }
    QHash<int, int> years;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        years.insert(it.key(), it->second);
    return years;
}

QList<SelectedRule> RuleSelection::allForms(const AnnualSelection& s, ui::Progress* progress)
{
    // The prefixes "1fffFFF" of the rule keys wanted, under the catalogue year of each form.
    const QHash<int, int> years = formYears(s.year);
    QHash<int, QStringList> prefixes; // year -> prefixes
    int previousYear = s.year;
    // One progress step per listed form.
    if (progress)
        progress->setRange(0, static_cast<int>(s.forms.size()));
    for (int i = 0; i < s.forms.size(); ++i) {
        const int forma = s.forms[i];
        if (progress) {
            progress->setMemo(QStringLiteral("Поиск условий по ф.") + QString::number(forma));
            progress->setPosition(i + 1);
        }
        // A form without a catalogue year takes the one of the form before.
        const int yf = years.value(forma, previousYear);
        previousYear = yf;
        const QString fff = paddedForm(forma);
        // Prefixes are grouped by year, so each year is asked for only once.
        prefixes[yf].append(QStringLiteral("1") + fff + fff);
    }
    // An empty form list reads nothing.
    if (prefixes.isEmpty())
        return {};
    // One pass over the in-form rules of those years; the keys are matched and ordered here, so
    // that the server neither tests every prefix on every rule nor sorts the long texts.
    QStringList yearClauses;
    QList<QPair<QString, QVariant>> params;
    // One parameter per distinct year, named y0, y1 and so on, joined by "or".
    for (auto it = prefixes.cbegin(); it != prefixes.cend(); ++it) {
        const QString name = QStringLiteral("y%1").arg(yearClauses.size());
        yearClauses.append(QStringLiteral("yeary = :") + name);
        params.append({name, it.key()});
    }
    db::Statement st(m_tr,
                     QStringLiteral("select kod, leftusl, usl, rightusl, text, yeary from uslov where (") +
                         yearClauses.join(QStringLiteral(" or ")) + QStringLiteral(") and ") + kodText +
                         QStringLiteral(" starting with '1' and (tip <> 911 or tip is null)"));
    for (const auto& [name, value] : params)
        st.set(name, db::Value::fromVariant(value));
    st.execute();
    std::vector<std::tuple<qint64, int, SelectedRule>> found; // kod, year, rule
    while (st.next()) {
        const qint64 kod = st.value(0).toInt64();
        const QString key = QString::number(kod);
        const int ruleYear = st.value(5).toInt();
        // A rule is kept only when its key starts with a prefix listed under its own year, so a
        // form's rules from another year's catalogue are dropped.
        const QStringList wanted = prefixes.value(ruleYear);
        if (std::none_of(wanted.cbegin(), wanted.cend(), [&](const QString& p) { return key.startsWith(p); }))
            continue;
        SelectedRule r;
        r.rule.kod = key;
        r.rule.left = st.value(1).toString();
        r.rule.sign = st.value(2).toString().trimmed();
        r.rule.right = st.value(3).toString();
        r.rule.text = st.value(4).toString();
        found.emplace_back(kod, ruleYear, std::move(r));
    }
    // The order is numeric by key, then by year, matching the key order of readAnnual's results.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    QList<SelectedRule> out;
    out.reserve(qsizetype(found.size()));
    for (auto& [kod, ruleYear, rule] : found)
        out.append(std::move(rule));
    return out;
}

QList<SelectedRule> RuleSelection::quarterly(int idLpu, int year)
{
    // The join with data_kvartal repeats a rule for each figure row; distinct collapses these, and
    // the order is by key, then id.
    db::Statement st(
        m_tr, QStringLiteral("select distinct k.kod, k.leftusl, k.znak, k.rightusl, k.text, k.id_tabl, "
                             "k.id from KONTROL_KVARTAL k join data_kvartal d on d.id_tabl=k.id_tabl\n"
                             "where d.id_lpu = :l and d.yeary = :y order by k.kod, k.id"));
    st.set("l", idLpu);
    st.set("y", year);
    st.execute();
    QList<SelectedRule> out;
    while (st.next()) {
        SelectedRule r;
        r.rule.kod = QString::number(st.value("kod").toInt64());
        r.rule.left = st.value("leftusl").toString();
        // The quarterly sign is in column znak, not usl.
        r.rule.sign = st.value("znak").toString().trimmed();
        r.rule.right = st.value("rightusl").toString();
        r.rule.text = st.value("text").toString();
        // Quarterly rules compare the same period; none reads the year before.
        r.rule.previousYearRight = false;
        // Keeps which quarterly table the rule belongs to, for the caller.
        r.idTabl = st.value("id_tabl").toInt();
        out.append(r);
    }
    return out;
}

} // namespace control
