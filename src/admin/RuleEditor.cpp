/*
 * Checks and stores the annual control rules of table uslov and supplies the lists of the rule
 * editor. Reads each open their own read transaction on m_database; updateRule and insertRule each
 * open a write transaction, while addSheetRule writes through the caller's transaction and commits
 * through its callback. Every write first passes ruleProblem, whose first reason to refuse is
 * shown by refuse(), then warnAboutRowRanges, which only warns. Codes carry the family in their
 * first digit and, for in-form rules, the form twice in digits 2 to 7, which years() and list()
 * select on.
 */
#include "admin/RuleEditor.h"

#include "control/ComparisonSign.h"
#include "control/DbFigureSource.h"
#include "control/DbTableCatalogue.h"
#include "control/RowRangeWarning.h"
#include "control/RuleChecker.h"
#include "control/SideChecker.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"
#include "ui/UnattendedPrompter.h"

namespace admin {

namespace {

const QString caption = QStringLiteral("Сообщение");
// ruleProblem refuses a side whose trimmed length exceeds this.
constexpr int sideLength = 2000; // uslov.leftusl and rightusl

QString formDigits(int form)
{
    // Zero-padded to three digits, e.g. form 5 gives "005", matching the lpad(…, 3, '0') the
    // queries use.
    return QStringLiteral("%1").arg(form, 3, 10, QLatin1Char('0'));
}

} // namespace

RuleEditor::RuleEditor(db::Database& database, ui::Prompter& prompter)
    : m_database(database), m_prompter(prompter)
{
}

qint64 RuleEditor::nextSheetCode(db::Transaction& transaction, int year, RuleFamily family, int form)
{
    // The in-form prefix is "1" plus the form twice, e.g. form 5 gives "1005005"; the other
    // families use their enum value alone, "3" or "4".
    const QString prefix = family == RuleFamily::InForm
                               ? QStringLiteral("1") + formDigits(form) + formDigits(form)
                               : QString::number(int(family));
    // The code is cast to text so the prefix can be matched with starting with; the largest match
    // plus one continues the family, e.g. largest 300000017 gives 300000018.
    db::Statement st(transaction, QStringLiteral("select max(kod) from uslov where yeary = :y and "
                                                 "cast(kod as varchar(20)) starting with :p"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("p"), prefix);
    const db::Value largest = st.scalar();
    if (!largest.isNull())
        return largest.toInt64() + 1;
    // The first rule of its family: the family's own first code, so that its first digits still say
    // which family (and form) it belongs to.
    // In-form codes have ten digits (1 FFF FFF NNN), the others nine (K FFF FFF NN).
    const int digits = family == RuleFamily::InForm ? 10 : 9;
    // Pads with zeros to the family's length and ends in 1: for "1005005", 10 - 7 - 1 = 2 zeros
    // give 1005005001; for "3", 9 - 1 - 1 = 7 zeros give 300000001.
    return (prefix + QString(digits - prefix.size() - 1, QLatin1Char('0')) + QLatin1Char('1')).toLongLong();
}

std::optional<qint64> RuleEditor::addSheetRule(db::Transaction& main, const std::function<void()>& commit,
                                               int year, RuleFamily family, const QString& formText,
                                               const QString& left, const QString& sign, const QString& right,
                                               const QString& text)
{
    bool formOk = family != RuleFamily::InForm;
    // For other families the product forces form to 0 whatever the text holds, so only in-form
    // rules carry a form into the code.
    const int form = formText.trimmed().toInt(&formOk) * (family == RuleFamily::InForm ? 1 : 0);
    if (family == RuleFamily::InForm && (!formOk || form <= 0 || form > 999)) {
        m_prompter.message(
            QStringLiteral("Не указана форма (поле \"Форма (числ.):\" листа \"Новая форма/табл.\")"), caption,
            ui::MessageKind::Warning);
        return std::nullopt;
    }
    // The question comes before any database work, so cancelling touches nothing.
    if (m_prompter.question(QStringLiteral("Добавить условие контроля"), caption, ui::Buttons::OkCancel,
                            ui::Answer::Ok) != ui::Answer::Ok)
        return std::nullopt;
    try {
        // The code is computed inside the caller's transaction, so it also sees rules that
        // transaction has added but not yet committed.
        const qint64 kod = nextSheetCode(main, year, family, form);
        // ruleProblem and the warning read through their own transactions on m_database, not
        // through main.
        if (refuse(ruleProblem(year, QString::number(kod), left, sign, right)))
            return std::nullopt;
        warnAboutRowRanges(year, left, right);
        db::Procedure add(main, QStringLiteral("add_uslov"));
        add.set(QStringLiteral("yeary"), year);
        add.set(QStringLiteral("kod"), kod);
        add.set(QStringLiteral("leftusl"), left.trimmed());
        add.set(QStringLiteral("usl"), sign.trimmed());
        add.set(QStringLiteral("rightusl"), right.trimmed());
        add.set(QStringLiteral("text"), text);
        add.execute();
        // The caller's commit runs only after add_uslov succeeded; on a db::Error main is rolled
        // back, dropping the add together with whatever else was pending in it.
        commit();
        return kod;
    } catch (const db::Error& e) {
        main.rollback();
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        return std::nullopt;
    }
}

QList<QPair<int, QString>> RuleEditor::forms()
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select f_n as num, f_name as name from sp_get_form_list"));
    st.execute();
    QList<QPair<int, QString>> list;
    while (st.next())
        list << qMakePair(st.value(0).toInt(), st.value(1).toString().trimmed());
    return list;
}

QList<int> RuleEditor::years(std::optional<int> form)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // With a form, only ten-digit codes (above 1000000000) whose digits 2 to 4 equal the form
    // count, and tip 911 rows are left out; without one, every year that has any rule is listed.
    db::Statement st(
        tr, form ? QStringLiteral("select distinct u.yeary from uslov u where u.yeary is not null and "
                                  "substring(u.kod from 2 for 3) = lpad(cast(:f as varchar(3)), 3, '0') "
                                  "and u.kod > 1000000000 and (u.tip <> 911 or u.tip is null) order by 1")
                 : QStringLiteral("select distinct u.yeary from uslov u where u.yeary is not null "
                                  "order by 1"));
    if (form)
        st.set(QStringLiteral("f"), *form);
    st.execute();
    QList<int> list;
    while (st.next())
        list << st.value(0).toInt();
    return list;
}

QStringList RuleEditor::signs()
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(
        tr, QStringLiteral("select distinct trim(u.usl) as usl from uslov u where u.usl is not null"));
    st.execute();
    QStringList list;
    while (st.next())
        list << st.value(0).toString();
    // "Все" is appended after the stored signs so the view can offer listing every sign.
    list << allSigns;
    return list;
}

QList<RuleRow> RuleEditor::list(bool inForm, int year, int form, const QString& sign, bool orderByLeft)
{
    // When :u is null the second alternative holds for every row, so a null sign lists all signs.
    const QString common =
        QStringLiteral("select u.kod, u.leftusl, u.usl, u.rightusl from uslov u "
                       "where u.yeary = :y and ((u.usl = :u) or (cast(:u as char(2)) is null)) ");
    // In-form rules need both form slots of the code, digits 2 to 4 and 5 to 7, to equal the form;
    // the inter-form list takes every code below 1000000000, families 3 and 4 alike.
    const QString sql =
        inForm
            ? common +
                  QStringLiteral("and substring(u.kod from 2 for 3) = lpad(cast(:f as varchar(3)), 3, '0') "
                                 "and substring(u.kod from 5 for 3) = lpad(cast(:f as varchar(3)), 3, '0') "
                                 "and u.kod > 1000000000 and (u.tip <> 911 or u.tip is null) ") +
                  (orderByLeft ? QStringLiteral("order by u.leftusl") : QStringLiteral("order by u.kod"))
            : common +
                  QStringLiteral("and u.kod < 1000000000 and (u.tip <> 911 or u.tip is null) order by u.kod");
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, sql);
    st.set(QStringLiteral("y"), year);
    // "Все" is sent as a null value so the sign test in common passes for every row.
    st.set(QStringLiteral("u"), sign == allSigns ? db::Value() : db::Value(sign));
    if (inForm)
        st.set(QStringLiteral("f"), form);
    st.execute();
    QList<RuleRow> rows;
    while (st.next())
        rows << RuleRow{st.value(0).toString(), st.value(1).toString().trimmed(),
                        st.value(2).toString().trimmed(), st.value(3).toString().trimmed()};
    return rows;
}

QList<RuleRow> RuleEditor::filter(const QList<RuleRow>& rows, const QString& left, const QString& right)
{
    QList<RuleRow> kept;
    // A prefix test on the already trimmed sides; with both texts empty every row is kept.
    for (const RuleRow& r : rows)
        if ((left.isEmpty() || r.left.startsWith(left, Qt::CaseInsensitive)) &&
            (right.isEmpty() || r.right.startsWith(right, Qt::CaseInsensitive)))
            kept << r;
    return kept;
}

bool RuleEditor::refuse(const std::optional<QString>& problem)
{
    if (!problem)
        return false;
    m_prompter.message(*problem, caption, ui::MessageKind::Warning);
    return true;
}

void RuleEditor::warnAboutRowRanges(int year, const QString& left, const QString& right)
{
    // Stored rules keep reading column 1 there; whoever writes one is told so (no refusal).
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // A separate read transaction, committed right after, so the warning leaves nothing open when
    // the caller's write begins.
    control::DbFigureSource source(tr);
    const QStringList warnings = control::RowRangeWarning::forRule(left, right, source, year);
    tr.commit();
    if (!warnings.isEmpty())
        m_prompter.message(warnings.join(QLatin1Char('\n')), caption, ui::MessageKind::Warning);
}

bool RuleEditor::updateRule(int year, const QString& kod, const QString& left, const QString& sign,
                            const QString& right)
{
    try {
        // The check and the warning run before the write transaction opens, so a refused rule
        // never starts a write.
        if (refuse(ruleProblem(year, kod, left, sign, right)))
            return false;
        warnAboutRowRanges(year, left, right);
        db::Transaction tr(m_database, db::Transaction::writeParameters());
        db::Statement st(tr, QStringLiteral("update uslov u set u.leftusl = :l, u.usl = :u, u.rightusl = :r "
                                            "where u.yeary = :y and u.kod = :k"));
        st.set(QStringLiteral("l"), left.trimmed());
        st.set(QStringLiteral("u"), sign.trimmed());
        st.set(QStringLiteral("r"), right.trimmed());
        st.set(QStringLiteral("y"), year);
        // kod arrives as text from the list and is converted to a number to compare with the
        // column.
        st.set(QStringLiteral("k"), kod.toLongLong());
        st.execute();
        tr.commit();
        return true;
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        return false;
    }
}

std::optional<QString> RuleEditor::insertRule(int year, const QString& left, const QString& sign,
                                              const QString& right)
{
    try {
        if (refuse(ruleProblem(year, {}, left, sign, right)))
            return std::nullopt;
        warnAboutRowRanges(year, left, right);
        db::Transaction tr(m_database, db::Transaction::writeParameters());
        db::Statement st(tr, QStringLiteral("execute procedure sp_insert_uslov (:y, :l, :u, :r)"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("l"), left.trimmed());
        st.set(QStringLiteral("u"), sign.trimmed());
        st.set(QStringLiteral("r"), right.trimmed());
        st.execute();
        // The server's code is read from the procedure's first result row; with no row an empty
        // string is returned, still as a value rather than nothing.
        const QString kod = st.next() ? st.value(0).toString() : QString();
        tr.commit();
        return kod;
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        return std::nullopt;
    }
}

std::optional<QString> RuleEditor::ruleProblem(int year, const QString& kod, const QString& left,
                                               const QString& sign, const QString& right)
{
    // The checks run in this order and the first one that fails is returned, so a rule with an
    // empty side is never parsed.
    if (left.trimmed().isEmpty() || right.trimmed().isEmpty())
        return QStringLiteral("Не заполнена левая или правая часть условия");
    if (!control::comparisonSignFromText(sign.trimmed()))
        return QStringLiteral("Знак условия должен быть одним из: = <> > >= < <=");
    if (left.trimmed().size() > sideLength || right.trimmed().size() > sideLength)
        return QStringLiteral("Часть условия длиннее %1 символов").arg(sideLength);
    control::ControlRule rule;
    rule.kod = kod;
    rule.left = left.trimmed();
    rule.sign = sign.trimmed();
    rule.right = right.trimmed();
    db::Transaction tr(m_database, db::Transaction::readParameters());
    // Each side read as typed and checked against the catalogue of the year it reads.
    control::DbTableCatalogue thisYear(tr, year);
    control::DbTableCatalogue yearBefore(tr, year - 1);
    // A quoted right side is a constant: it must hold a number, and then its syntax and catalogue
    // checks are skipped.
    const auto constant = control::RuleChecker::quotedConstant(rule.right);
    const bool rightConstant = constant.has_value();
    if (constant && !constant->value)
        return QStringLiteral("Условие не разбирается (правая часть): константа %1 не число").arg(rule.right);
    // The right side is checked against last year's catalogue when the rule reads the previous
    // year, otherwise against this year's; the left side always against this year's.
    const struct
    {
        const QString& text;
        QString name;
        control::TableCatalogue& catalogue;
        bool check;
    } sides[] = {
        {rule.left, QStringLiteral("левая"), thisYear, true},
        {rule.right, QStringLiteral("правая"), rule.rightReadsPreviousYear() ? yearBefore : thisYear,
         !rightConstant},
    };
    for (const auto& side : sides) {
        if (!side.check)
            continue;
        if (auto why = control::SideChecker::syntaxProblem(side.text))
            return QStringLiteral("Условие не разбирается (%1 часть): %2").arg(side.name, *why);
        // The syntax check comes first, so catalogueProblem only sees text that parses.
        if (auto why = control::SideChecker(&side.catalogue).catalogueProblem(side.text))
            return why;
    }
    // Both sides evaluated over this year's figures: what the evaluator cannot read to its end is
    // refused with its own messages.
    control::DbFigureSource source(tr);
    // The unattended prompter collects the evaluator's messages instead of showing them; they
    // become the refusal text when a side reports no failure of its own.
    ui::UnattendedPrompter quiet;
    control::RuleEvaluator evaluator(source, quiet);
    control::RuleChecker checker(evaluator, quiet);
    control::EvalScope scope;
    scope.year = year;
    const control::RuleCheckResult result = checker.check(rule, scope);
    for (const auto* s : {&result.left, &result.right}) {
        // A constant right side was not evaluated as a side and is skipped here too.
        if (s == &result.right && result.rightIsConstant)
            continue;
        if (s->status != control::SideStatus::Evaluated) {
            QString why = s->failure;
            if (why.isEmpty())
                why = quiet.messages().join(QLatin1Char('\n'));
            return QStringLiteral("Условие не разбирается (%1 часть): %2")
                .arg(s == &result.left ? QStringLiteral("левая") : QStringLiteral("правая"), why);
        }
    }
    return std::nullopt;
}

} // namespace admin
