// The recalculation operations: checks first, then sost_swod per form in its own transaction.
#include "consolidation/SwodRecalculation.h"

#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QRegularExpression>

namespace consolidation {

namespace {

const QString kCaption = QStringLiteral("Пересчёт сводов");

} // namespace

int recalculateForm(db::Database& database, int year, int forma, int consolidationKey)
{
    db::Transaction tr(database, db::Transaction::writeParameters());
    db::Statement st(tr, QStringLiteral("execute procedure sost_swod(:y, :f, :s, 1)"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), forma);
    st.set(QStringLiteral("s"), consolidationKey);
    st.execute();
    const int rows = st.next() ? st.value(0).toInt() : 0;
    tr.commit();
    return rows;
}

int countMembers(db::Database& database, int consolidationKey)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("select count(*) from lpu l "
                                        "join sp_get_id_lpu_actual_list sp on sp.id_lpu=l.id_lpu "
                                        "where l.id_lpu>1000 and l.swod containing :s"));
    st.set(QStringLiteral("s"), swodToken(consolidationKey));
    return st.scalar().toInt();
}

SwodRecalculation::SwodRecalculation(db::Database& database, ui::Prompter& prompter, ui::Progress& progress)
    : m_database(database), m_prompter(prompter), m_progress(progress)
{
}

std::optional<int> SwodRecalculation::parseYear(const QString& text)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const QString trimmed = text.trimmed();
    if (!fourDigits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

QString SwodRecalculation::errorText(const db::Error& error)
{
    // A user exception arrives as "exception N", "-NAME", "-message", "-At procedure ...".
    QStringList lines = error.message().split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        line = line.trimmed();
        if (line.startsWith(u'-'))
            line.remove(0, 1);
    }
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("E_SWOD_"), Qt::CaseInsensitive))
            return lines[i + 1];
    return error.message();
}

bool SwodRecalculation::checkArguments(const std::optional<int>& year, const ListEntry& consolidation)
{
    if (!year) {
        m_prompter.message(QStringLiteral("Отчётный год должен состоять из четырёх цифр"), kCaption,
                           ui::MessageKind::Warning);
        return false;
    }
    if (consolidation.key <= 0 || consolidation.key > 1000) {
        m_prompter.message(QStringLiteral("Не указан свод"), kCaption, ui::MessageKind::Warning);
        return false;
    }
    if (isHandKept(consolidation.key)) {
        m_prompter.message(QStringLiteral("Своды 47 и 48 заполняются вручную и не пересчитываются"), kCaption,
                           ui::MessageKind::Warning);
        return false;
    }
    if (countMembers(m_database, consolidation.key) == 0) {
        m_prompter.message(QStringLiteral("В свод '%1' не входит ни одно действующее учреждение. "
                                          "Его данные не изменены.")
                               .arg(consolidation.name),
                           kCaption, ui::MessageKind::Warning);
        return false;
    }
    return true;
}

void SwodRecalculation::reportError(const db::Error& error)
{
    m_prompter.message(errorText(error), kCaption, ui::MessageKind::Error);
}

bool SwodRecalculation::recalculate(const QString& yearText, const ListEntry& form,
                                    const ListEntry& consolidation)
{
    try {
        const std::optional<int> year = parseYear(yearText);
        if (!checkArguments(year, consolidation))
            return false;
        recalculateForm(m_database, *year, form.key, consolidation.key);
    } catch (const db::Error& e) {
        reportError(e);
        return false;
    }
    m_prompter.message(QStringLiteral("Свод пересчитан"), kCaption);
    return true;
}

bool SwodRecalculation::recalculateAll(const QString& yearText, const QList<ListEntry>& forms,
                                       const ListEntry& consolidation)
{
    if (m_prompter.question(QStringLiteral("Операция может занять продолжительное время! Продолжить?"),
                            kCaption, ui::Buttons::YesNo, ui::Answer::Yes) != ui::Answer::Yes)
        return false;
    try {
        const std::optional<int> year = parseYear(yearText);
        if (!checkArguments(year, consolidation))
            return false;
        m_progress.setRange(0, int(forms.size()));
        m_progress.setPosition(0);
        for (int i = 0; i < forms.size(); ++i) {
            m_progress.setMemo(
                QStringLiteral("Пересчёт свода '%1': %2").arg(consolidation.name, forms[i].name));
            recalculateForm(m_database, *year, forms[i].key, consolidation.key);
            m_progress.setPosition(i + 1);
        }
    } catch (const db::Error& e) {
        m_progress.setMemo(QString());
        reportError(e);
        return false;
    }
    m_progress.setMemo(QString());
    m_progress.setPosition(0);
    m_prompter.message(QStringLiteral("Свод по всем формам пересчитан"), kCaption);
    return true;
}

} // namespace consolidation
