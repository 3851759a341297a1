// The demo's Medstat folder and form-47 conditions workbook.
#include "form47/MedstatDemoFiles.h"

#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "form47/MedstatCodes.h"
#include "sheet/Sheet.h"
#include "sheet/Workbook.h"

#include <QDir>
#include <QStringList>

namespace form47 {

namespace {

// One table of the demo catalogue: the form and table numbers whose codes, and the row names whose
// positions, give the keys and texts of str.dbf and medctat.dbf.
struct StrTable
{
    int forma;
    int tabl;
    QStringList rows; // Medstat's row names, coded 001, 002, ... (or by tens, see tens)
    // When set, the rows are coded 010, 020, 030, … instead of 001, 002, 003, … (see rowCode).
    bool tens = false;
};

QList<StrTable> strTables()
{
    const QStringList diseases = {QStringLiteral("Зарегистрировано заболеваний - всего"),
                                  QStringLiteral("инфекционные и паразитарные болезни"),
                                  QStringLiteral("новообразования"),
                                  QStringLiteral("болезни органов дыхания"),
                                  QStringLiteral("травмы и отравления"),
                                  QStringLiteral("болезни системы кровообращения")};
    // Table 12/2000 takes only the first five of the six disease rows; 30/3100 is the only table
    // coded by tens.
    return {
        {12, 1000, diseases},
        {12, 2000, diseases.mid(0, 5)},
        {12,
         3000,
         {QStringLiteral("Зарегистрировано заболеваний - всего"),
          QStringLiteral("инфекционные и паразитарные болезни"), QStringLiteral("новообразования"),
          QStringLiteral("болезни эндокринной системы"), QStringLiteral("болезни системы кровообращения"),
          QStringLiteral("болезни органов дыхания"), QStringLiteral("болезни костно-мышечной системы")}},
        {30,
         1000,
         {QStringLiteral("Врачи - всего"), QStringLiteral("терапевты"), QStringLiteral("хирурги"),
          QStringLiteral("педиатры"), QStringLiteral("Средний медперсонал - всего"),
          QStringLiteral("Всего должностей")}},
        {30,
         2100,
         {QStringLiteral("Врачи - всего"), QStringLiteral("акушеры-гинекологи"), QStringLiteral("кардиологи"),
          QStringLiteral("неврологи"), QStringLiteral("офтальмологи"), QStringLiteral("оториноларингологи"),
          QStringLiteral("педиатры"), QStringLiteral("педиатры участковые"), QStringLiteral("терапевты"),
          QStringLiteral("терапевты участковые"), QStringLiteral("хирурги"),
          QStringLiteral("врачи общей практики")}},
        {30,
         3100,
         {QStringLiteral("Всего коек"), QStringLiteral("терапевтические"), QStringLiteral("хирургические"),
          QStringLiteral("педиатрические")},
         true},
        {47,
         1,
         {QStringLiteral("Больницы - всего"), QStringLiteral("центральные районные больницы"),
          QStringLiteral("Диспансеры"), QStringLiteral("Амбулаторно-поликлинические")}},
        {47, 2, {QStringLiteral("Всего по субъекту"), QStringLiteral("сельские жители")}},
        {62,
         1000,
         {QStringLiteral("Скорая медицинская помощь"), QStringLiteral("Амбулаторная помощь"),
          QStringLiteral("Стационарная помощь"), QStringLiteral("Всего")}},
    };
}

// Linear search over the list; a pair not listed gives a value-initialized table with forma and
// tabl zero and no rows.
StrTable strTable(int forma, int tabl)
{
    for (const StrTable& t : strTables())
        if (t.forma == forma && t.tabl == tabl)
            return t;
    return {};
}

QString rowCode(const StrTable& t, int index)
{
    // Index 0 gives "001", or "010" when the table is coded by tens; index 3 of table 30/3100
    // gives "040".
    return QStringLiteral("%1").arg(t.tens ? (index + 1) * 10 : index + 1, 3, 10, QLatin1Char('0'));
}

void writeStr(const QString& path, const QString& yy)
{
    // Each catalogue record holds the two-digit year in GT, a twelve-character row key in A1 and
    // the row name in A2.
    dbase::DbfWriter w(path, {dbase::DbfField::character(QStringLiteral("GT"), 2),
                              dbase::DbfField::character(QStringLiteral("A1"), 12),
                              dbase::DbfField::character(QStringLiteral("A2"), 60)});
    for (const StrTable& t : strTables())
        for (int i = 0; i < t.rows.size(); ++i) {
            w.setText("GT", yy);
            // Three characters of the form code, six of the table code and three of the row code
            // fill A1's twelve: form 30, table 3100, first row gives "030" + "003100" + "010" =
            // "030003100010".
            w.setText("A1",
                      medstatFormCode(t.forma).left(3) + medstatTableCode(t.forma, t.tabl) + rowCode(t, i));
            w.setText("A2", t.rows[i]);
            w.appendRecord();
        }
    w.close();
}

// medctat.dbf with an earlier export of the region's beds (ф.30, table 3100) of this territory,
// a record of another territory and one of the year before.
void writeMedctat(const QString& path, const QString& yy, const QString& previousYy)
{
    dbase::DbfWriter w(path, form47::medctatFields());
    // Table 30/3100 is listed in strTables, so the row indexes used below exist.
    const StrTable beds = strTable(30, 3100);
    auto add = [&](const QString& year, const QString& territory, int row, double value) {
        w.setText("A1", year);
        w.setText("A2", territory);
        w.setText("A4", medstatFormCode(beds.forma));
        w.setText("A5", medstatTableCode(beds.forma, beds.tabl));
        w.setText("A6", rowCode(beds, row));
        w.setText("SRT", beds.rows[row]);
        // Table 3100 has twelve figure columns numbered from 3.
        w.setInteger("N1", 3);
        w.setInteger("N2", 14);
        // Column k+2 gets value + k, so a record with base 100 holds 101 in A83 up to 112 in A814.
        for (int k = 1; k <= 12; ++k)
            w.setNumber(QStringLiteral("A8%1").arg(k + 2), value + k);
        w.appendRecord();
    };
    // One record per row of table 3100 for this year and the demo territory, with bases 100, 200,
    // 300 and 400.
    for (int r = 0; r < beds.rows.size(); ++r)
        add(yy, MedstatDemoFiles::territory(), r, 100 * (r + 1));
    // Row 0 once more under the territory code 6901 with base 5000, then under the previous year's
    // code with base 7000.
    add(yy, QStringLiteral("6901"), 0, 5000);
    add(previousYy, MedstatDemoFiles::territory(), 0, 7000);
    w.close();
}

void header(sheet::Sheet& s, const QString& first, const QStringList& columns)
{
    // Row 1 carries the sheet's titles; with the label in column 1 the row numbers sit in column 3
    // and the value columns start at column 4, which is where WorkbookFormation reads them.
    s.setText(1, 1, first);
    s.setText(1, 2, QStringLiteral("Наименование"));
    s.setText(1, 3, QStringLiteral("№ стр."));
    for (int c = 0; c < columns.size(); ++c)
        s.setText(1, 4 + c, columns[c]);
}

// Table 1 by rows: column 3 counts the listed institutions, column 4 adds up their beds at the
// end of the year; outpatient clinics have no beds.
void tableByRows(sheet::Sheet& s)
{
    // The "Условия" label at row 2, column 1 makes WorkbookFormation read this sheet by rows, with
    // R = 2 and P = 1; row 2 then holds each value column's default rule.
    header(s, QStringLiteral("Учреждения строки"),
           {QStringLiteral("Число организаций"), QStringLiteral("Число коек")});
    s.setText(2, 1, QStringLiteral("Условия"));
    s.setText(2, 4, QStringLiteral("кол-во"));
    s.setText(2, 5, QStringLiteral("30,3100,1,6"));
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("150100+150200+210100+220100+230100+240100"), QStringLiteral("Больницы - всего")},
        {QStringLiteral("220100+230100+240100"), QStringLiteral("из них центральные районные")},
        {QStringLiteral("150300"), QStringLiteral("Диспансеры")},
        {QStringLiteral("210200+230200"), QStringLiteral("Амбулаторно-поликлинические")}};
    // Rows 3 to 6 get row codes 1 to 4 in column 3 and their institution lists in column 1.
    for (int i = 0; i < rows.size(); ++i) {
        s.setText(3 + i, 1, rows[i].first);
        s.setText(3 + i, 2, rows[i].second);
        s.setNumber(3 + i, 3, i + 1);
    }
    // The crossed cell keeps the clinics' row out of the beds column, so no rule is evaluated
    // there.
    s.setText(6, 5, QStringLiteral("X"));
}

// Table 2 by columns: every column takes the region consolidation, the "Графы" row names the
// figure of each column; the rural row uses its own list, the region's calls get 120 added.
void tableByColumns(sheet::Sheet& s)
{
    // "Учреждения" at (2,1) without "Условия" makes the sheet read by columns with R = 2, and
    // "Графы" at (3,1) gives H = 3, so the data rows are read from row 4 on.
    header(s, QStringLiteral("Правило строки"),
           {QStringLiteral("Посещений - всего"), QStringLiteral("Госпитализаций"),
            QStringLiteral("Вызовов скорой помощи")});
    s.setText(2, 1, QStringLiteral("Учреждения"));
    s.setText(3, 1, QStringLiteral("Графы"));
    const QStringList figures = {QStringLiteral("62,1000,2,3"), QStringLiteral("30,3100,1,7"),
                                 QStringLiteral("62,1000,1,3")};
    for (int c = 0; c < figures.size(); ++c) {
        // Each of the value columns 4 to 6 gets the institution list "9" in row 2 and its figure
        // text in row 3.
        s.setText(2, 4 + c, QStringLiteral("9"));
        s.setText(3, 4 + c, figures[c]);
    }
    // Row 4's rule "x" in column 1 serves every value column of that row, its x replaced by the
    // column's row-3 text; the own cell of column 6 overrides it.
    s.setText(4, 1, QStringLiteral("x"));
    s.setText(4, 2, QStringLiteral("Всего по области"));
    s.setNumber(4, 3, 1);
    s.setText(4, 6, QStringLiteral("x+\"120\""));
    // Row 5 carries its own rule text in column 1, used for each of its value columns.
    s.setText(5, 1, QStringLiteral("$220100+220200+230100+230200+240100$x"));
    s.setText(5, 2, QStringLiteral("в т.ч. сельские жители"));
    s.setNumber(5, 3, 2);
}

void categories(sheet::Sheet& s)
{
    const QList<std::pair<QString, QList<int>>> lists = {
        {QStringLiteral("субъект"), {150100, 150200, 150300}},
        {QStringLiteral("федеральные"), {}},
        {QStringLiteral("муниципальные"), {210100, 210200, 220100, 220200, 230100, 230200, 240100}},
        {QStringLiteral("сельские"), {220100, 220200, 230100, 230200, 240100}}};
    for (int i = 0; i < lists.size(); ++i) {
        // Titles land in row 1 at columns 1, 4, 7 and 10, and each list's keys from row 3 down in
        // the next column, the layout categoriesOf reads; "федеральные" has no keys, so its set
        // stays empty.
        const int col = 1 + 3 * i;
        s.setText(1, col, lists[i].first);
        for (int k = 0; k < lists[i].second.size(); ++k)
            s.setNumber(3 + k, col + 1, lists[i].second[k]);
    }
}

} // namespace

void MedstatDemoFiles::writeFolder(const QString& folder, int year)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw dbase::Error(QStringLiteral("Не удалось создать папку ") + dbase::displayPath(folder));
    const QDir dir(folder);
    // For 2024 str.dbf is coded "24", and medctat.dbf gets records for "24" and "23".
    writeStr(dir.filePath(QStringLiteral("str.dbf")), twoDigitYear(year));
    writeMedctat(dir.filePath(QStringLiteral("medctat.dbf")), twoDigitYear(year), twoDigitYear(year - 1));
}

void MedstatDemoFiles::writeConditionsWorkbook(const QString& path)
{
    sheet::Workbook book;
    book.reset();
    // With the sheet inserted at 1, the book has three sheets; the categories sheet comes last
    // because WorkbookFormation::form reads the categories from the last sheet and looks for table
    // sheets only before it.
    book.insertSheets(1, 2);
    book.setSheetName(1, QStringLiteral("1"));
    book.setSheetName(2, QStringLiteral("2"));
    book.setSheetName(3, QStringLiteral("Категории"));
    tableByRows(book.sheet(1));
    tableByColumns(book.sheet(2));
    categories(book.sheet(3));
    book.write(path);
}

} // namespace form47
