/*
 * Writes the presence report for one year to the control sheet. `run` reads the table catalogue
 * and the institution list once. For each institution, it then lists the tables stored for the
 * year and passes each one to `finding`. `finding` uses `listed` to test the institution's form
 * text. Each returned line takes the next sheet row, and a blank row follows each institution that
 * has findings.
 */
#include "control/KontrolTabl.h"

#include "control/ControlKind.h"
#include "control/ControlSheetModel.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"

#include <map>

namespace control {

KontrolTabl::KontrolTabl(db::Transaction& transaction, ControlSheetModel& sheet, ui::Progress& progress)
    : m_tr(transaction), m_sheet(sheet), m_progress(progress)
{
}

bool KontrolTabl::listed(const QString& formText, int forma)
{
    // The delimiters keep one number from matching inside another. In "+30(-1000,2000),12;", form
    // 12 matches ",12;", but form 3 matches none of the patterns.
    const QString f = QString::number(forma);
    const QString t = formText.trimmed();
    for (const QString& pattern : {QStringLiteral(",%1,"), QStringLiteral(",%1;"), QStringLiteral("+%1,"),
                                   QStringLiteral("+%1("), QStringLiteral("+%1;")}) {
        if (t.contains(pattern.arg(f)))
            return true;
    }
    return false;
}

std::optional<QString> KontrolTabl::finding(const QString& formText, int forma, int tabl, int previousForma,
                                            const QString& institution)
{
    const QString text = formText.trimmed();
    const QString where = QString::number(forma) + QStringLiteral("т.") + QString::number(tabl) +
                          QStringLiteral("), которая не заполняется для данного учреждения (") + institution +
                          QStringLiteral(")");
    // An unlisted form is reported only when its form differs from the table just before. A run of
    // adjacent tables of one form therefore gives a single line.
    if (!listed(text, forma)) {
        if (forma != previousForma)
            return QStringLiteral("Найдена форма (ф.") + where;
        return std::nullopt;
    }
    const QString opening = QStringLiteral("+") + QString::number(forma) + QStringLiteral("(");
    const auto at = text.indexOf(opening);
    // A form listed without "(" is filled in all its tables, so nothing is reported.
    if (at < 0)
        return std::nullopt;
    // `bracket` is the index of "(". `list` runs from it through the closing ")", or to the end of
    // the text when there is none.
    const auto bracket = at + opening.size() - 1;
    const auto close = text.indexOf(QLatin1Char(')'), bracket);
    const QString list = text.mid(bracket, close < 0 ? -1 : close - bracket + 1);
    const QString t = QString::number(tabl);
    // The character after "(" chooses the rule: '-' excludes the listed tables, '+' allows only
    // them, and anything else reports nothing. For example, table 1000 of form 30 in
    // "+30(-1000,2000)" gives a finding.
    const QChar kind = bracket + 1 < text.size() ? text[bracket + 1] : QChar();
    const bool found =
        (kind == QLatin1Char('-') && list.contains(t)) || (kind == QLatin1Char('+') && !list.contains(t));
    if (found)
        return QStringLiteral("Найдена таблица (ф.") + where;
    return std::nullopt;
}

int KontrolTabl::run(int year)
{
    m_sheet.resetRows();
    m_sheet.setText(0, controlHeader(ControlKind::Presence, {{}, {}, {}, year}));
    m_sheet.setText(2, QString::fromUtf8(ControlSheetModel::NoErrors));
    m_progress.setMemo(QStringLiteral("   Контроль наличия форм/таблиц"));

    // Only tables with tabl > 0 are kept. A stored id that is missing here is treated as form 0,
    // table 0.
    std::map<int, std::pair<int, int>> catalogue; // id_tabl -> (forma, tabl)
    {
        db::Statement st(m_tr,
                         QStringLiteral("select distinct id_tabl, forma, tabl from tables where tabl > 0"));
        st.execute();
        while (st.next())
            catalogue[st.value(0).toInt()] = {st.value(1).toInt(), st.value(2).toInt()};
    }
    struct Institution
    {
        int key;
        QString name;
        QString form;
    };
    QList<Institution> institutions;
    int all = 0;
    {
        db::Statement st(m_tr, QStringLiteral("select id_lpu, name_lpu, form from lpu order by id_lpu"));
        st.execute();
        while (st.next()) {
            ++all;
            const int key = st.value(0).toInt();
            // Institutions with lower keys still count towards `all`, but they are not checked.
            if (key >= FirstInstitution)
                institutions.append({key, st.value(1).toString().trimmed(), st.value(2).toString()});
        }
    }
    m_progress.setRange(0, qMax(1, all - 36));

    // The statement is prepared once and given new parameters for each institution.
    db::Statement tables(m_tr, QStringLiteral("select distinct id_tabl from data_obl where yeary = :y and "
                                              "id_lpu = :l order by id_tabl"));
    // Findings start at row 2 and overwrite the no-errors text. That text stays when there are no
    // findings.
    int row = 2;
    int findings = 0;
    for (int i = 0; i < institutions.size(); ++i) {
        const Institution& lpu = institutions[i];
        m_progress.setPosition(i + 1);
        tables.set("y", year);
        tables.set("l", lpu.key);
        tables.execute();
        int previous = -1;
        bool any = false;
        while (tables.next()) {
            const auto it = catalogue.find(tables.value(0).toInt());
            const auto [forma, tabl] = it == catalogue.end() ? std::pair<int, int>{0, 0} : it->second;
            if (const auto line = finding(lpu.form, forma, tabl, previous, lpu.name)) {
                m_sheet.setText(row++, *line);
                ++findings;
                any = true;
            }
            previous = forma;
        }
        if (any)
            m_sheet.setText(row++, QString());
    }
    // The last used row is at least 2, so the no-errors line stays inside the used range.
    m_sheet.setLastUsedRow(qMax(2, row - 1));
    m_progress.setPosition(0);
    m_progress.setMemo({});
    return findings;
}

} // namespace control
