#include "control/RuleSelection.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"

namespace control {
namespace {

const QString kodText = QStringLiteral("cast(kod as varchar(20))");

QString select(const QString& where)
{
    return QStringLiteral("select kod, leftusl, usl, rightusl, text from uslov where ") + where +
           QStringLiteral(" order by kod");
}

} // namespace

RuleSelection::RuleSelection(db::Transaction& transaction) : m_tr(transaction) {}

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

std::optional<int> RuleSelection::formNumber(const QString& nameShort)
{
    db::Statement st(m_tr, QStringLiteral("select first 1 forma from tables where name_short = :n"));
    st.set("n", nameShort);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.value(0).toInt();
}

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
    const auto layoutYear = [&](int forma) {
        return s.layoutYear > 0 ? s.layoutYear : formYear(forma, s.year).value_or(s.year);
    };
    switch (s.kind) {
    case ControlKind::InForm:
    case ControlKind::InFormTable: {
        const auto forma = formNumber(s.form);
        if (!forma)
            return {};
        const QString fff = paddedForm(*forma);
        QList<QPair<QString, QVariant>> params = {{"y", layoutYear(*forma)},
                                                  {"k", QStringLiteral("1") + fff + fff}};
        if (s.kind == ControlKind::InForm)
            return readAnnual(select(QStringLiteral("yeary = :y and ") + kodText +
                                     QStringLiteral(" starting with :k and (tip <> 911 or tip is null)")),
                              params);
        params.append({"t", QStringLiteral("%,") + tableText(s.table) + QStringLiteral(",%")});
        return readAnnual(select(QStringLiteral("yeary = :y and ") + kodText +
                                 QStringLiteral(" starting with :k and (tip <> 911 or tip is null) and "
                                                "(leftusl like :t or rightusl like :t)")),
                          params);
    }
    case ControlKind::InterForm:
    case ControlKind::InterYear:
        return readAnnual(
            select(QStringLiteral("yeary = :y and ") + kodText + QStringLiteral(" starting with :k")),
            {{"y", s.year}, {"k", s.kind == ControlKind::InterForm ? "3" : "4"}});
    case ControlKind::InFormAllForms: {
        QStringList clauses;
        QList<QPair<QString, QVariant>> params;
        int previousYear = s.year;
        if (progress)
            progress->setRange(0, static_cast<int>(s.forms.size()));
        for (int i = 0; i < s.forms.size(); ++i) {
            const int forma = s.forms[i];
            if (progress) {
                progress->setMemo(QStringLiteral("Поиск условий по ф.") + QString::number(forma));
                progress->setPosition(i + 1);
            }
            // A form without a catalogue year takes the one of the form before.
            const int yf = formYear(forma, s.year).value_or(previousYear);
            previousYear = yf;
            const QString fff = paddedForm(forma);
            clauses.append(QStringLiteral(" (yeary = :y%1 and %2 starting with :k%1) ").arg(i).arg(kodText));
            params.append({QStringLiteral("y%1").arg(i), yf});
            params.append({QStringLiteral("k%1").arg(i), QStringLiteral("1") + fff + fff});
        }
        if (clauses.isEmpty())
            return {};
        return readAnnual(select(QStringLiteral("(") + clauses.join(QStringLiteral(" or ")) +
                                 QStringLiteral(") and (tip <> 911 or tip is null)")),
                          params);
    }
    case ControlKind::InterFormOfForm:
    case ControlKind::StaffVisits: {
        QString fff;
        int year = s.year;
        QString family = QStringLiteral("3");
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
    case ControlKind::LastUpdate: return {};
    }
    return {};
}

QList<SelectedRule> RuleSelection::quarterly(int idLpu, int year)
{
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
        r.rule.sign = st.value("znak").toString().trimmed();
        r.rule.right = st.value("rightusl").toString();
        r.rule.text = st.value("text").toString();
        // Quarterly rules compare the same period; none reads the year before.
        r.rule.previousYearRight = false;
        r.idTabl = st.value("id_tabl").toInt();
        out.append(r);
    }
    return out;
}

} // namespace control
