// Builds the demo's appendix-5 workbooks with the sheet component.
#include "queries/QueryDemoFiles.h"

#include "sheet/Workbook.h"

#include <QDir>

namespace queries {

namespace {

// Each field is a UTF-8 literal that writeQueryBlock converts as it writes it. The year field is
// placed as text, so a template can hold "YEAR" or "YEAR-1" there instead of a number.
struct QueryRow
{
    const char* name;
    const char* expression;
    const char* year;
};

// writeBirthDeathBlock reads exactly seven entries of this array, so this list and that loop's
// bound of 7 must change together.
const char* const kBirthDeathRows[] = {"Родилось",
                                       "Рождаемость на 1000 населения",
                                       "Умерло",
                                       "Смертность на 1000 населения",
                                       "Естественный прирост на 1000 населения",
                                       "Младенческая смертность на 1000 родившихся",
                                       "Умершие в трудоспособном возрасте, %"};

// A query block in layout 2: names, expressions, years (and period) from row 9, keys in row 1 of
// columns 7 to 9 (the program writes 7 and 9; 8 is the region).
void writeQueryBlock(sheet::Sheet& s, const QList<QueryRow>& rows, bool quarterly)
{
    // Row 1 column 1 holds the title, and row 1 from column 7 holds the institution keys. Row 5
    // holds the captions of those key columns.
    s.setText(1, 1, QStringLiteral("Показатели для 5 приложения"));
    // The 9 is the key paired with "Область" in writeFixedSheet's list, which agrees with the note
    // that column 8 is the region. Columns 7 and 9 get no key here.
    s.setNumber(1, 8, 9);
    s.setText(5, 7, QStringLiteral("Район"));
    s.setText(5, 8, QStringLiteral("Область"));
    s.setText(5, 9, QStringLiteral("Выбранное"));
    // Row 8 holds the column captions directly above the first data row, 9, which is where the
    // computation starts reading.
    s.setText(8, 1, QStringLiteral("Показатель"));
    s.setText(8, 2, QStringLiteral("Формула"));
    s.setText(8, 6, QStringLiteral("Год"));
    // Only quarterly blocks use column 5. They get a caption here and the text "KVARTAL" in each
    // data row instead of a period number.
    if (quarterly)
        s.setText(8, 5, QStringLiteral("Период"));
    // Query rows fill down from row 9 in list order. Eight rows, for example, fill rows 9 to 16.
    int row = 9;
    for (const QueryRow& q : rows) {
        s.setText(row, 1, QString::fromUtf8(q.name));
        s.setText(row, 2, QString::fromUtf8(q.expression));
        s.setText(row, 6, QString::fromUtf8(q.year));
        if (quarterly)
            s.setText(row, 5, QStringLiteral("KVARTAL"));
        ++row;
    }
    // Widths use the units of QueryHeader's key-column comment, where one character is 256. So
    // 11000 is about 43 characters for names and 6000 about 23 for expressions.
    s.setColumnWidth(1, 11000);
    s.setColumnWidth(2, 6000);
}

// The caption row is firstRow - 1, with the year texts in columns 3 and 4 and "Область" in 5. The
// seven names follow in column 2. With firstRow 8, captions go to row 7 and names to rows 8 to 14.
void writeBirthDeathBlock(sheet::Sheet& s, int firstRow)
{
    s.setText(firstRow - 1, 2, QStringLiteral("Демографические показатели"));
    s.setText(firstRow - 1, 3, QStringLiteral("YEAR-1"));
    s.setText(firstRow - 1, 4, QStringLiteral("YEAR"));
    s.setText(firstRow - 1, 5, QStringLiteral("Область"));
    for (int i = 0; i < 7; ++i)
        s.setText(firstRow + i, 2, QString::fromUtf8(kBirthDeathRows[i]));
}

// Rows and labels are paired by index. A row without a label gets an empty text, because
// QStringList::value returns a default string past the end. Labels beyond rows.size() are not
// written.
void writeReferenceLabels(sheet::Sheet& s, const QList<int>& rows, const QStringList& labels)
{
    for (int i = 0; i < rows.size(); ++i)
        s.setText(rows[i], 2, labels.value(i));
    s.setColumnWidth(2, 9000);
}

// The code below uses book.sheet(1) and book.sheet(2), so after insertSheets the book has to hold
// at least two sheets.
void writeAnnualTemplate(const QString& path)
{
    sheet::Workbook book;
    book.insertSheets(2, 1);
    book.setSheetName(1, QStringLiteral("Показатели"));
    book.setSheetName(2, QStringLiteral("Демография"));
    // Expressions combine "form,table,row,column" cell references, quoted constants and population
    // phrases such as "Численность населения". The second row is the same cell for the year
    // before, marked "YEAR-1".
    writeQueryBlock(
        book.sheet(1),
        {{"Врачи, физических лиц", "30,1000,1,5", "YEAR"},
         {"Врачи, физических лиц", "30,1000,1,5", "YEAR-1"},
         {"Обеспеченность врачами на 10 000 населения", "30,1000,1,5*\"10000\"/Численность населения",
          "YEAR"},
         {"Число коек среднегодовых", "30,3100,1,4", "YEAR"},
         {"Обеспеченность койками на 10 000 населения", "30,3100,1,4*\"10000\"/Численность населения",
          "YEAR"},
         {"Средняя занятость койки, дней", "30,3100,1,14/30,3100,1,4", "YEAR"},
         {"Заболеваемость взрослых на 1000 взрослых", "12,2000,1,3*\"1000\"/Численность населения взрослые",
          "YEAR"},
         {"Заболеваемость детей на 1000 детей", "12,1000,1,3*\"1000\"/Численность населения дети", "YEAR"}},
        false);
    sheet::Sheet& d = book.sheet(2);
    d.setText(1, 1, QStringLiteral("Район"));
    d.setText(3, 1, QStringLiteral("5 приложение: основные показатели здоровья населения"));
    writeBirthDeathBlock(d, 8);
    // Reference labels skip rows 53 and 56, leaving gaps between their three groups.
    d.setText(49, 2, QStringLiteral("Из справочника"));
    writeReferenceLabels(
        d, {50, 51, 52, 54, 55, 57, 58, 59},
        {QStringLiteral("Посещения на 1 жителя"), QStringLiteral("Вызовы скорой помощи на 1000"),
         QStringLiteral("Уровень госпитализации на 1000"), QStringLiteral("Укомплектованность врачами, %"),
         QStringLiteral("Укомплектованность средним персоналом, %"), QStringLiteral("Заболеваемость на 1000"),
         QStringLiteral("Первичная заболеваемость на 1000"), QStringLiteral("Инвалидность на 10 000")});
    // The query sheet is made current before writing, so the saved book opens on it.
    book.setCurrentSheet(1);
    book.write(path);
}

// The sheet order is the reverse of the annual template: the appendix sheet comes first and the
// query block second. writeBirthDeathBlock(m, 13) puts its captions in row 12 and the names in
// rows 13 to 19.
void writeQuarterlyTemplate(const QString& path)
{
    sheet::Workbook book;
    book.insertSheets(2, 1);
    book.setSheetName(1, QStringLiteral("Приложение 5"));
    book.setSheetName(2, QStringLiteral("Показатели"));
    sheet::Sheet& m = book.sheet(1);
    m.setText(1, 1, QStringLiteral("Район"));
    m.setText(2, 1, QStringLiteral("Основные показатели деятельности"));
    m.setText(4, 3, QStringLiteral("YEAR-1"));
    m.setText(4, 4, QStringLiteral("YEAR"));
    m.setText(4, 5, QStringLiteral("Область"));
    writeBirthDeathBlock(m, 13);
    m.setText(60, 2, QStringLiteral("Из справочника"));
    writeReferenceLabels(
        m, {61, 62, 63, 65, 66, 68, 69, 70},
        {QStringLiteral("Посещения на 1 жителя"), QStringLiteral("Вызовы скорой помощи на 1000"),
         QStringLiteral("Уровень госпитализации на 1000"), QStringLiteral("Укомплектованность врачами, %"),
         QStringLiteral("Укомплектованность средним персоналом, %"), QStringLiteral("Заболеваемость на 1000"),
         QStringLiteral("Первичная заболеваемость на 1000"), QStringLiteral("Инвалидность на 10 000")});
    // The third query divides by "period", which the computation turns into the period's day
    // count. This block is written with the quarterly period column.
    writeQueryBlock(book.sheet(2),
                    {{"Посещения", "7,1000,1,3", "YEAR"},
                     {"Посещения на 1000 населения", "7,1000,1,3*\"1000\"/Численность населения", "YEAR"},
                     {"Посещений в день", "7,1000,1,3/period", "YEAR"},
                     {"Число коек", "7,2000,1,1", "YEAR"}},
                    true);
    book.setCurrentSheet(1);
    book.write(path);
}

// Worksheets with a total row first, then the demo districts, figures in every column to 26.
void writeReference(const QString& path)
{
    sheet::Workbook book;
    // Sheets up to index 23 are filled below, so the book must reach that many sheets.
    book.insertSheets(2, 22);
    const QStringList areas = {QStringLiteral("Всего по области"), QStringLiteral("Областные"),
                               QStringLiteral("г. Тальск"),        QStringLiteral("Березовский"),
                               QStringLiteral("Озерный"),          QStringLiteral("Каменский")};
    for (int index : {5, 8, 9, 18, 20, 23}) {
        sheet::Sheet& s = book.sheet(index);
        // The first data row depends on the sheet: 6 for sheets 8 and 20, 5 for sheets 9 and 23,
        // and 4 for sheets 5 and 18. The "Территория" caption goes one row above it.
        const int first = (index == 20 || index == 8) ? 6 : (index == 23 || index == 9) ? 5 : 4;
        s.setText(1, 1, QStringLiteral("Справочник, лист %1").arg(index));
        s.setText(first - 1, 1, QStringLiteral("Территория"));
        for (int i = 0; i < areas.size(); ++i) {
            // Only the fourth area, index 3, gets two trailing blanks appended to its name.
            s.setText(first + i, 1,
                      areas[i] + (i == 3 ? QStringLiteral("  ") : QString())); // trailing blanks
            // Each value is index*10 + column + (6 - i)*0.5. For sheet 5, column 2, the total row
            // (i 0) gets 50+2+3 = 55 and the last district (i 5) gets 52.5. Every area therefore
            // differs per sheet and column.
            for (int c = 2; c <= 26; ++c)
                s.setNumber(first + i, c, index * 10 + c + (areas.size() - i) * 0.5);
        }
    }
    book.write(path);
}

// The sheet reuses the annual query block and then clears parts of it. Rows 1 to 5 of columns 7 to
// 9 lose the template's key and captions, and the title cell is cleared. The empty year texts are
// replaced by the number year in column 6 of each query row.
void writeFixedSheet(const QString& path, const QList<QueryRow>& rows, int year, bool institutions)
{
    sheet::Workbook book;
    sheet::Sheet& s = book.currentSheet();
    writeQueryBlock(s, rows, false);
    s.clearRange({1, 7, 5, 9}, sheet::ClearKind::All);
    s.clearRange({1, 1, 1, 1}, sheet::ClearKind::All);
    for (int r = 9; r < 9 + rows.size(); ++r)
        s.setNumber(r, 6, year);
    if (institutions) {
        // Keys go to row 1 and names to row 5, from column 7 on. The five entries fill columns 7
        // to 11, with the region key 9 last in column 11.
        const QList<std::pair<int, const char*>> lpu = {{150100, "ТОКБ"},
                                                        {220100, "Березовская ЦРБ"},
                                                        {230100, "Озерная ЦРБ"},
                                                        {240100, "Каменская ЦРБ"},
                                                        {9, "Область"}};
        int col = 7;
        for (const auto& [key, name] : lpu) {
            s.setNumber(1, col, key);
            s.setText(5, col, QString::fromUtf8(name));
            ++col;
        }
        s.setText(2, 1, QStringLiteral("Основные показатели деятельности ЛПУ"));
    } else {
        s.setText(1, 2, QStringLiteral("работающих всего"));
        s.setText(2, 2, QStringLiteral("из них женщин"));
        s.setText(3, 2, QStringLiteral("мужчин"));
    }
    book.write(path);
}

} // namespace

void QueryDemoFiles::writeFixedSheets(const QString& folder, int currentYear)
{
    // mkpath creates the folder and any missing parents, so the files can be written into a fresh
    // path.
    QDir().mkpath(folder);
    const QDir dir(folder);
    // Both fixed sheets carry the year before currentYear in every query row.
    const int year = currentYear - 1;
    writeFixedSheet(dir.filePath(QStringLiteral("ОсновныеПоказателиЛПУ2001.xlsx")),
                    {{"Врачи, физических лиц", "30,1000,1,5", ""},
                     {"Средний медицинский персонал", "30,1000,5,5", ""},
                     {"Число коек среднегодовых", "30,3100,1,4", ""},
                     {"Поступило больных", "30,3100,1,7", ""},
                     {"Проведено койко-дней", "30,3100,1,14", ""},
                     {"Средняя занятость койки, дней", "30,3100,1,14/30,3100,1,4", ""},
                     {"Больничная летальность, %", "30,3100,1,13/(30,3100,1,11+30,3100,1,13)*\"100\"", ""}},
                    year, true);
    // These expressions use the working-population phrases, either alone multiplied by "1" or as a
    // denominator with "10000".
    writeFixedSheet(dir.filePath(QStringLiteral("Разработочная2001.xlsx")),
                    {{"Работающих всего", "Численность работающих*\"1\"", ""},
                     {"Работающих женщин", "Численность работающих женщин*\"1\"", ""},
                     {"Врачей на 10 000 работающих", "30,1000,1,5*\"10000\"/Численность работающих", ""}},
                    year, false);
}

void QueryDemoFiles::write(const QString& folder)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    // Both templates and the reference book go into the same folder, with the reference under the
    // name from referenceName().
    writeAnnualTemplate(dir.filePath(QStringLiteral("5_Pril_YEAR.xlsx")));
    writeQuarterlyTemplate(dir.filePath(QStringLiteral("5_Pril_KVARTAL.xlsx")));
    writeReference(dir.filePath(referenceName()));
}

} // namespace queries
