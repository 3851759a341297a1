/*
 * Keeps the quarterly selectors in step with the server. Each selector event stores its text in
 * the bar and calls resolveQuarterlyInstitution through change(), which sends the period number,
 * district, institution, year and table to the kvartal procedure. The answer's institution key is
 * recorded on every call. Unless the mode asks only for that key, a "Квартал" mode copies the
 * answer's lists and chosen names into the bar and runs the refresh handlers. Every registered
 * list whose mode word occurs in the mode is then filled with institutions and tables.
 */
#include "catalog/KvartalSelection.h"

#include "catalog/YearListSink.h"

namespace catalog {

KvartalSelection::KvartalSelection(SelectionProcedures& procedures, const QString& machineKey)
    : m_procedures(procedures), m_machineKey(machineKey)
{
}

QStringList KvartalSelection::periodItems()
{
    return {QStringLiteral("1"),         QStringLiteral("2"),           QStringLiteral("3"),
            QStringLiteral("4"),         QStringLiteral("I полугодие"), QStringLiteral("9 месяцев"),
            QStringLiteral("12 месяцев")};
}

int KvartalSelection::kvartalNumber(const QString& periodText)
{
    const qsizetype i = periodItems().indexOf(periodText.trimmed());
    // indexOf gives -1 for an unknown text, which maps to 0. Otherwise the number is the position
    // plus one, so "I полугодие" at index 4 gives 5.
    return i < 0 ? 0 : int(i) + 1;
}

QString KvartalSelection::tableArgument(const QString& tableText)
{
    QString t = tableText.trimmed();
    // The text is trimmed again after the "+" is removed, so "+ ф.30" becomes "ф.30".
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    return t.trimmed();
}

void KvartalSelection::resolveQuarterlyInstitution(int kvartal, const QString& raion, const QString& lpu,
                                                   int year, const QString& table, const QString& change,
                                                   const QString& mode, int* idLpu)
{
    const KvartalAnswer a =
        m_procedures.kvartal({kvartal, raion, lpu, year, tableArgument(table), change, m_machineKey});
    if (idLpu)
        *idLpu = a.idLpu;
    m_lastIdLpu = a.idLpu;
    // A key-only mode stops here and leaves the bar and the lists untouched. contains() lets one
    // mode text carry several words at once.
    if (mode.contains(QStringLiteral("idlpu_kvartal")))
        return;

    if (mode.contains(QStringLiteral("Квартал"))) {
        // The district list is replaced only on a year change. Other changes keep the list and
        // only move the chosen district.
        if (change == QLatin1String("yeary"))
            m_bar.raions = a.raions;
        m_bar.raion = a.nameRaion.trimmed();
        m_bar.lpus = a.lpuNames;
        m_bar.lpu = a.nameLpu.trimmed();
        m_bar.tables = a.tables;
        m_bar.table = a.nameTable.trimmed();
        refreshSelectors();
    }
    for (const auto& [word, sink] : m_sinks) {
        if (!mode.contains(word))
            continue;
        // value(i) gives an empty key when there are fewer keys than names, so such entries start
        // with a blank key.
        for (qsizetype i = 0; i < a.lpuNames.size(); ++i)
            sink->addInstitution(a.lpuKeys.value(i).trimmed() + QString(20, u' ') + a.lpuNames[i]);
        // Only the form list is emptied here, and the tables are then added as forms.
        sink->clearForms();
        for (const QString& t : a.tables)
            sink->addForm(t);
    }
}

void KvartalSelection::refreshSelectors()
{
    for (const auto& handler : m_refresh)
        handler();
}

void KvartalSelection::selectTable(const QString& name)
{
    const QString wanted = name.trimmed();
    QString entry = wanted;
    // The last table that contains the name wins. With no match, the trimmed name itself is kept.
    for (const QString& t : m_bar.tables)
        if (t.contains(wanted))
            entry = t;
    m_bar.table = entry;
    refreshSelectors();
}

void KvartalSelection::change(const QString& what)
{
    // A year text that is not a number reaches the procedure as 0 through toInt().
    resolveQuarterlyInstitution(kvartalNumber(m_bar.period), m_bar.raion, m_bar.lpu,
                                m_bar.year.trimmed().toInt(), m_bar.table, what, QStringLiteral("Квартал"));
}

void KvartalSelection::onYearTyped(const QString& text)
{
    m_bar.year = text;
    // Only a four-character year triggers a reload, so partial typing such as "202" sends nothing
    // to the server.
    if (text.trimmed().size() == 4)
        change(QStringLiteral("yeary"));
}

void KvartalSelection::onPeriodChosen(const QString& text)
{
    m_bar.period = text;
    change(QStringLiteral("kvartal"));
}

void KvartalSelection::onDistrictChosen(const QString& text)
{
    m_bar.raion = text;
    change(QStringLiteral("raion"));
}

void KvartalSelection::onInstitutionChosen(const QString& text)
{
    m_bar.lpu = text;
    change(QStringLiteral("lpu"));
}

} // namespace catalog
