/*
 * Calls the two server selection procedures. Each call binds the request fields to the procedure's
 * inputs and reads one output row. It splits the list outputs with ListReader and copies the
 * chosen names, keys and text into the answer. An execution that yields no row returns a default
 * answer with empty lists and zero keys.
 */
#include "catalog/SelectionProcedures.h"

#include "catalog/ListReader.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace catalog {

YearAnswer DbSelectionProcedures::year(const YearRequest& r)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(tr, QStringLiteral("execute procedure SmenalpuTabl_Year(:in_nameraion, :in_namelpu, "
                                        ":in_yeary, :in_nameformashort, :in_smena, :in_nameComputerUser)"));
    st.set(QStringLiteral("in_nameraion"), r.raion);
    st.set(QStringLiteral("in_namelpu"), r.lpu);
    st.set(QStringLiteral("in_yeary"), r.year);
    st.set(QStringLiteral("in_nameformashort"), r.formShort);
    st.set(QStringLiteral("in_smena"), r.change);
    st.set(QStringLiteral("in_nameComputerUser"), r.machineKey);
    st.execute();
    YearAnswer a;
    if (!st.next())
        return a;
    // Reads a named output column as text. It is used only after next() has made a row current.
    auto text = [&](const char* name) { return st.value(QLatin1String(name)).toString(); };
    a.raions = ListReader::colonList(text("out_spisok_raion"));
    a.lpuNames = ListReader::colonList(text("out_spisok_lpu"));
    a.lpuShortNames = ListReader::colonList(text("out_spisok_lpu_short"));
    a.lpuKeys = ListReader::colonList(text("out_spisok_idlpu"));
    a.forms = ListReader::colonList(text("out_spisokshort_form"));
    // The annual table list ends each item with ";" (as in "A;B;"), unlike the colon lists above.
    a.tables = ListReader::semicolonList(text("out_spisok_tabl"));
    a.nameRaion = text("out_nameraion");
    a.nameLpu = text("out_namelpu");
    a.nameFormShort = text("out_nameformashort");
    a.nameForma = text("out_nameforma");
    // The numeric outputs are read with toInt(), while the other outputs are read as text.
    a.idLpu = st.value(QStringLiteral("out_idlpu")).toInt();
    a.yearUpdate = st.value(QStringLiteral("out_year_update")).toInt();
    a.text = text("out_text");
    tr.commit();
    return a;
}

KvartalAnswer DbSelectionProcedures::kvartal(const KvartalRequest& r)
{
    db::Transaction tr(m_database, db::Transaction::readParameters());
    db::Statement st(
        tr, QStringLiteral("execute procedure SmenalpuTabl_Kvartal(:in_kvartal, :in_nameraion, "
                           ":in_namelpu, :in_yeary, :in_nametabl, :in_smena, :in_nameComputerUser)"));
    // The parameter names must match the placeholders in the statement text. The table text
    // arrives already stripped of a leading "+".
    st.set(QStringLiteral("in_kvartal"), r.kvartal);
    st.set(QStringLiteral("in_nameraion"), r.raion);
    st.set(QStringLiteral("in_namelpu"), r.lpu);
    st.set(QStringLiteral("in_yeary"), r.year);
    st.set(QStringLiteral("in_nametabl"), r.table);
    st.set(QStringLiteral("in_smena"), r.change);
    st.set(QStringLiteral("in_nameComputerUser"), r.machineKey);
    st.execute();
    KvartalAnswer a;
    if (!st.next())
        return a;
    auto text = [&](const char* name) { return st.value(QLatin1String(name)).toString(); };
    a.raions = ListReader::colonList(text("out_spisok_raion"));
    a.lpuNames = ListReader::colonList(text("out_spisok_lpu"));
    a.lpuKeys = ListReader::colonList(text("out_spisok_idlpu"));
    // In the quarterly answer the tables come as a colon list, not as the semicolon list of the
    // annual procedure.
    a.tables = ListReader::colonList(text("out_spisok_tabl"));
    a.nameRaion = text("out_nameraion");
    a.nameLpu = text("out_namelpu");
    a.nameTable = text("out_nametabl");
    a.idLpu = st.value(QStringLiteral("out_idlpu")).toInt();
    a.text = text("out_text");
    tr.commit();
    return a;
}

} // namespace catalog
