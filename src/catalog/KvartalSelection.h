// The quarterly selection: year, period, district, institution and table of the quarterly tab,
// filled by resolveQuarterlyInstitution from the server procedure SmenalpuTabl_Kvartal.
//
// The quarterly tab reads bar() (texts and lists), kvartalNumber() and, before opening a table,
//     int idLpu = 0;
//     sel.resolveQuarterlyInstitution(kv, raion, lpu, year, table, "lpu", "idlpu_kvartal", &idLpu);
// The query tab registers its institution and table lists under the mode word "Показатели".
#pragma once

#include "catalog/SelectionProcedures.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace catalog {

class YearListSink;

struct KvartalBar
{
    QString year;                         // Edit1
    QString period = QStringLiteral("2"); // ComboBox2
    QString raion;                        // ComboBox3
    QString lpu;                          // ComboBox4
    QString table;                        // ComboBox1
    QStringList raions, lpus, tables;
};

class KvartalSelection
{
public:
    KvartalSelection(SelectionProcedures& procedures, const QString& machineKey);

    KvartalBar& bar() { return m_bar; }
    const KvartalBar& bar() const { return m_bar; }
    int lastIdLpu() const { return m_lastIdLpu; }

    // The items of ComboBox2 and the period number of one of them (0 when unknown).
    static QStringList periodItems();
    static int kvartalNumber(const QString& periodText);
    // The table text as the procedure takes it: a leading "+" removed, trimmed.
    static QString tableArgument(const QString& tableText);

    void addRefreshHandler(std::function<void()> handler) { m_refresh << std::move(handler); }
    // A sink under "Показатели" gets the institutions ("key" + 20 blanks + name) as
    // addInstitution and the tables as addForm.
    void registerList(const QString& modeWord, YearListSink* sink) { m_sinks << qMakePair(modeWord, sink); }

    // Formerly SmenaLpuTabl_Kvartal.
    void resolveQuarterlyInstitution(int kvartal, const QString& raion, const QString& lpu, int year,
                                     const QString& table, const QString& change, const QString& mode,
                                     int* idLpu = nullptr);

    // Events of the quarterly selectors.
    // Formerly Edit1Change.
    void onYearTyped(const QString& text);
    // Formerly ComboBox2Change.
    void onPeriodChosen(const QString& text);
    // Formerly ComboBox3Change.
    void onDistrictChosen(const QString& text);
    // Formerly ComboBox4Change.
    void onInstitutionChosen(const QString& text);
    // Formerly ComboBox1Change.
    void onTableChosen(const QString& text) { m_bar.table = text; }
    // Puts the table selector on the (last) entry that contains the table's name (the name itself
    // when no entry does) and shows it in the selectors: the selector names the table that is open.
    void selectTable(const QString& name);

private:
    void change(const QString& what);
    void refreshSelectors();

    SelectionProcedures& m_procedures;
    QString m_machineKey;
    KvartalBar m_bar;
    QList<std::function<void()>> m_refresh;
    QList<QPair<QString, YearListSink*>> m_sinks;
    int m_lastIdLpu = 0;
};

} // namespace catalog
