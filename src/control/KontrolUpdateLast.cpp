/*
 * Writes the last-change report for one institution's district. `run` reads the institution's
 * `swod` text and uses `district` to find its consolidation number. It then lists the member
 * institutions with keys above 43, or the institution alone. For each of those institutions, it
 * calls `Last_Update_form` once per requested form and writes one sheet row for each form that has
 * a change time.
 */
#include "control/KontrolUpdateLast.h"

#include "control/ControlKind.h"
#include "control/ControlSheetModel.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace control {

KontrolUpdateLast::KontrolUpdateLast(db::Transaction& transaction, ControlSheetModel& sheet,
                                     ui::Progress& progress, ui::Prompter& prompter)
    : m_tr(transaction), m_sheet(sheet), m_progress(progress), m_prompter(prompter)
{
}

std::optional<int> KontrolUpdateLast::district(const QString& swod)
{
    // Counting down returns the largest match. A text holding both ":20:" and ":43:" gives 43.
    for (int k = 43; k >= 20; --k) {
        if (swod.contains(QStringLiteral(":%1:").arg(k)))
            return k;
    }
    return std::nullopt;
}

bool KontrolUpdateLast::run(int year, int idLpu, const QList<int>& forms)
{
    m_sheet.resetRows();
    m_sheet.setText(0, controlHeader(ControlKind::LastUpdate, {{}, {}, {}, year}));
    m_sheet.setText(2, QString::fromUtf8(ControlSheetModel::NoErrors));

    std::optional<QString> swod;
    {
        db::Statement st(m_tr, QStringLiteral("select swod from lpu where id_lpu = :k"));
        st.set("k", idLpu);
        st.execute();
        if (st.next())
            swod = st.value(0).toString();
    }
    // An unknown institution stops the run after the header and the no-errors text have been
    // written.
    if (!swod) {
        m_prompter.message(QStringLiteral("Учреждение не найдено"));
        return false;
    }
    const auto n = district(*swod);
    db::Statement list(m_tr);
    if (n) {
        // The district members are all institutions whose `swod` text contains the same ":k:"
        // marker.
        list.setSql(QStringLiteral("select id_lpu, name_lpu from lpu where id_lpu > 43 and id_lpu in "
                                   "(select id_lpu from lpu where swod containing :s) order by id_lpu"));
        list.set("s", QStringLiteral(":%1:").arg(*n));
    } else {
        // If the institution's own key is 43 or lower, this list is empty and the sheet keeps only
        // the no-errors line.
        list.setSql(QStringLiteral("select id_lpu, name_lpu from lpu where id_lpu > 43 and id_lpu = :k"));
        list.set("k", idLpu);
    }
    list.execute();
    QList<QPair<int, QString>> institutions;
    while (list.next())
        institutions.append({list.value(0).toInt(), list.value(1).toString().trimmed()});
    m_progress.setMemo(QStringLiteral(" Отчет по датам изменения форм"));

    db::Procedure last(m_tr, QStringLiteral("Last_Update_form"), {"yeary", "forma", "id_lpu"});
    int row = 2;
    for (const auto& [key, name] : institutions) {
        // The progress range restarts for each institution and counts its forms.
        m_progress.setRange(0, static_cast<int>(forms.size()));
        for (int i = 0; i < forms.size(); ++i) {
            m_progress.setPosition(i + 1);
            last.set("yeary", year);
            last.set("forma", forms[i]);
            last.set("id_lpu", key);
            last.execute();
            const QString when = last.value("str_updateTime").toString().trimmed();
            // Forms with no change time produce no row.
            if (!when.isEmpty())
                m_sheet.setText(row++, name + QStringLiteral("  Ф.:") + QString::number(forms[i]) +
                                           QStringLiteral("  Посл.изм.:") + when);
        }
    }
    // Keeps the no-errors row inside the used range even when nothing was written.
    m_sheet.setLastUsedRow(qMax(2, row - 1));
    m_progress.setPosition(0);
    m_progress.setMemo({});
    return true;
}

} // namespace control
