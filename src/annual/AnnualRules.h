// The small rules of the annual sheet that do not need a database: title blocks of a column, the
// number format of a cell, the comparison of two years, the extra indicators of the bed tables,
// who takes a table lock and what a person may do with an opened table.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace annual {

// One level of a column title: its text and the block it spans (w data columns, h rows).
struct TitleLevel
{
    QString text;
    int width = 1;
    int height = 1;
    bool operator==(const TitleLevel&) const = default;
};

// The title path of a column ("Всего//из них") with its block sizes ("(2,1)//(1,1)//"). A missing
// or unreadable number counts as 1; an empty size text as "(1,1)//". A title without "//" is one
// level.
QList<TitleLevel> titleLevels(const QString& grafa, const QString& formatCol);

// The number format of a reporting-year cell from the row's and the column's formats: "0", "0.0",
// "0.00" or "All" (general).
QString cellFormatOf(const QString& rowFormat, const QString& columnFormat);

// Cuts a value after the given decimals (towards zero), written in the general format.
QString cutText(double value, int decimals, const QLocale& locale = QLocale());
// The same with the locale's decimal separator already looked up.
QString cutText(double value, int decimals, QChar separator);

// How the comparison cell of one data column of a row looks.
struct Comparison
{
    QString text;      // empty: the comparison cell stays empty
    bool red = false;  // all three cells red
    bool teal = false; // the comparison text in teal, the two values black
};

// Compares the previous value p with the reporting value c. formText is the form box's text: "12"
// compares by ratio (1.5 and more is red), any other form by difference (double or half is red).
// Nothing to compare when either value is missing.
Comparison compareYears(const QString& formText, std::optional<double> p, std::optional<double> c,
                        const QLocale& locale = QLocale());
// The same with the locale's decimal separator already looked up (for a loop over a whole table).
Comparison compareYears(const QString& formText, std::optional<double> p, std::optional<double> c,
                        QChar separator);

// Extra indicators of the bed tables of form "30": the block titles and the value of each
// indicator from the figures of one year (d(k) the value of data column k, nothing when unreadable).
struct ExtraIndicator
{
    QString title;
};
QList<ExtraIndicator> extraIndicators(const QString& formText, const QString& tableText);
// The value of indicator index for one year as the cell shows it: "0" when a denominator is 0 or
// a value cannot be read.
QString extraIndicatorValue(const QString& tableText, int index,
                            const std::function<std::optional<double>(int)>& d,
                            const QLocale& locale = QLocale());

// The user's table lock is taken for institutions and the hand-kept consolidations by groups 2 and
// 3, and by group 4 for forms whose name holds "62".
bool lockApplies(int idLpu, int accessGroup, const QString& formText);

// What the person may do with the opened table.
struct EditRights
{
    enum class Protection { On, AsLeft };
    enum class Switch { Enabled, Disabled, Unchanged };
    Protection protection = Protection::AsLeft;
    Switch saveDelete = Switch::Unchanged;
    Switch load = Switch::Unchanged;
    bool operator==(const EditRights&) const = default;
};
// mode is the open-table mode (0 to 3); approved tells whether the form is approved.
EditRights editRights(int accessGroup, int idLpu, int mode, const QString& formText, bool approved);

} // namespace annual
