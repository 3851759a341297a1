// Appendix 5: parameters, build steps, the copy from the reference workbook, saving.
#include "queries/Appendix5.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace queries {

namespace {

// Shared by accept and copyFromReference, both of which show it when the reference workbook path
// does not lead to a regular file.
const char* const kCheckReference = "Проверьте путь к справочнику.";
// Shown when the district lookup in accept returns null, and when the births-and-deaths query
// gives no area name in birthsAndDeaths.
const char* const kProgramError = "Ошибка в программе. Обратитесь к разработчику.";

// One line of the copy table: source worksheet, rows searched, target row, source columns of
// target columns 3 and 4 in the area's row, and the source cell of target column 5.
struct CopyLine
{
    // copyReference uses a line only when this equals the kind being built, so each run uses just
    // its own half of the table.
    bool quarterly;
    // A 1-based index into the reference workbook; copyReference compares it with numSheets before
    // opening the sheet.
    int worksheet;
    // Inclusive bounds of the rows that areaRow scans in column 1 for the area's name.
    int firstRow, lastRow;
    // Row of the target sheet that receives columns 3, 4 and 5.
    int target;
    int col3, col4;
    // In every line row5 equals firstRow, so column 5 takes the same cell of the first searched
    // row whichever area is chosen.
    int row5, col5;
};

// Lines of one worksheet sit next to each other, so the `reported` check in copyReference shows
// one message per missing sheet or missing area row. The first eight lines fill annual target rows
// 50 to 59 and the last eight fill quarterly rows 61 to 70.
const CopyLine kCopyTable[] = {
    {false, 18, 4, 32, 50, 9, 10, 4, 10},  {false, 18, 4, 32, 51, 15, 16, 4, 16},
    {false, 18, 4, 32, 52, 3, 4, 4, 4},    {false, 20, 6, 33, 54, 3, 4, 6, 4},
    {false, 20, 6, 33, 55, 6, 7, 6, 7},    {false, 23, 5, 32, 57, 5, 7, 5, 7},
    {false, 23, 5, 32, 58, 11, 13, 5, 13}, {false, 23, 5, 32, 59, 24, 26, 5, 2},
    {true, 5, 4, 32, 61, 6, 7, 4, 7},      {true, 5, 4, 32, 62, 9, 10, 4, 10},
    {true, 5, 4, 32, 63, 3, 4, 4, 4},      {true, 8, 6, 33, 65, 4, 5, 6, 5},
    {true, 8, 6, 33, 66, 12, 13, 6, 13},   {true, 9, 5, 32, 68, 5, 7, 5, 7},
    {true, 9, 5, 32, 69, 13, 15, 5, 15},   {true, 9, 5, 32, 70, 21, 23, 5, 23},
};

// Removes trailing whitespace only, so "Name  " matches "Name" but leading spaces still count in
// the comparison.
QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The area's row among the rows searched; 0 when there is none.
int areaRow(const sheet::Sheet& source, int firstRow, int lastRow, const QString& raionName)
{
    // First pass: an exact match of column 1, ignoring trailing spaces.
    for (int r = firstRow; r <= lastRow; ++r)
        if (trimmedRight(source.text(r, 1)) == raionName)
            return r;
    // Only for the region-wide name, and only when no row carries that name exactly, the region's
    // total row is used instead.
    if (raionName == QStringLiteral("Область"))
        for (int r = firstRow; r <= lastRow; ++r)
            if (trimmedRight(source.text(r, 1)) == QStringLiteral("Всего по области"))
                return r;
    // Rows are 1-based and every table range starts at row 4 or later, so 0 can never be a real
    // match.
    return 0;
}

// Each of the nine characters listed becomes '_', then the ends are trimmed; "A/B: C " becomes
// "A_B_ C".
QString fileSafe(QString name)
{
    for (QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.replace(c, QLatin1Char('_'));
    return name.trimmed();
}

} // namespace

// Offers keys above 1000 plus keys 4 and 5, sorted by name. The names are trimmed here so they
// compare equal to the trimmed choice in accept.
QList<std::pair<int, QString>> Appendix5Choice::areas(db::Transaction& transaction)
{
    db::Statement st(transaction, QStringLiteral("Select ID_LPU, NAME_LPU from LPU where ((ID_LPU>1000) or "
                                                 "(ID_LPU=4) or (ID_LPU=5)) order by NAME_LPU"));
    st.execute();
    QList<std::pair<int, QString>> out;
    while (st.next())
        out.append({st.value(0).toInt(), st.value(1).toString().trimmed()});
    return out;
}

// Only builds the path under reportsFolder; whether the file exists is checked later by accept.
QString Appendix5Choice::defaultReference(const QString& reportsFolder, bool quarterly)
{
    const QDir root(reportsFolder);
    return quarterly
               ? root.filePath(QStringLiteral("КВАРТАЛЬНЫЙ ОТЧЕТ/КВАРТАЛЬНЫЙ ОТЧЕТ 2009/1 квартал/Справочник/"
                                              "справочник 1 квартал 2009_в печать.xlsx"))
               : root.filePath(QStringLiteral("ГОДОВОЙ ОТЧЕТ/ГОДОВОЙ ОТЧЕТ2008/Справочники/Окончательный "
                                              "вариант справочника/Полный Справочник2009_в_печать.xlsx"));
}

// The checks run in order: reference file, year, area, district. The first failure shows its
// message, sets focusField when it is given, and returns nullopt, so no later check runs.
std::optional<Appendix5Parameters>
Appendix5Choice::accept(db::Transaction& transaction, const QString& yearText, bool quarterly, int quarter,
                        const QString& areaName, const QList<std::pair<int, QString>>& areas,
                        const QString& referencePath, ui::Prompter& prompter, QString* focusField)
{
    // Shows the text, then names the widget to focus; an empty field name means no input field is
    // at fault.
    auto refuse = [&](const QString& text, const char* field) -> std::optional<Appendix5Parameters> {
        prompter.message(text);
        if (focusField)
            *focusField = QString::fromLatin1(field);
        return std::nullopt;
    };
    // A whitespace-only path, a missing file and a directory are all refused.
    if (referencePath.trimmed().isEmpty() || !QFileInfo(referencePath).isFile())
        return refuse(QString::fromUtf8(kCheckReference), "reference");
    bool ok = false;
    // Any text that is not a whole integer fails, for example "12a", and so does a value outside 1
    // to 9999.
    const int year = yearText.trimmed().toInt(&ok);
    if (!ok || year < 1 || year > 9999)
        return refuse(QStringLiteral("Год введён неправильно!"), "year");
    Appendix5Parameters p;
    p.year = year;
    p.quarterly = quarterly;
    // The quarter is clamped, so 0 becomes 1 and 7 becomes 4. The annual kind stores 0, which
    // leaves "KVARTAL" placeholders unreplaced.
    p.quarter = quarterly ? std::clamp(quarter, 1, 4) : 0;
    p.referencePath = referencePath;
    bool found = false;
    // Picks the first pair whose name equals the trimmed choice; with duplicate names, the earlier
    // one in name order wins.
    for (const auto& [key, name] : areas)
        if (name == areaName.trimmed()) {
            p.institutionKey = key;
            p.institutionName = name;
            found = true;
            break;
        }
    // This is an internal error rather than an input error, so no field is focused.
    if (!found)
        return refuse(QStringLiteral("Ошибка в программе. \"В базе нет ЛПУ\" Обратитесь к разработчику."),
                      "");
    // Since areas only lists 4, 5 and keys above 1000, this branch covers keys 4 and 5, which
    // serve as their own district. Larger keys are mapped to a district by POISK_SWOD_RAION.
    if (p.institutionKey <= 1000) {
        p.districtKey = p.institutionKey;
    } else {
        db::Statement st(transaction, QStringLiteral("select ID_SWOD from POISK_SWOD_RAION(:ID_LPU)"));
        st.set(QStringLiteral("ID_LPU"), p.institutionKey);
        const db::Value v = st.scalar();
        if (v.isNull())
            return refuse(QString::fromUtf8(kProgramError), "");
        p.districtKey = v.toInt();
    }
    return p;
}

// Keeps a reference to database, so the database must outlive this source.
DbBirthDeathSource::DbBirthDeathSource(db::Database& database, std::function<QString()> name,
                                       std::function<bool()> connectStep)
    : m_database(database), m_name(std::move(name)), m_connect(std::move(connectStep))
{
}

DbBirthDeathSource::~DbBirthDeathSource() = default;

// Runs the connection step only when the database is not yet connected; with no step, the result
// is false. It then opens a read transaction, replacing any earlier one, and reports the
// connection state. Any db::Error gives false.
bool DbBirthDeathSource::connect()
{
    try {
        if (!m_database.isConnected() && !(m_connect && m_connect()))
            return false;
        m_transaction = std::make_unique<db::Transaction>(m_database, db::Transaction::readParameters());
        return m_database.isConnected();
    } catch (const db::Error&) {
        return false;
    }
}

// Without a transaction (connect not called, or it failed) or on a database error, the result has
// every field null. birthsAndDeaths then sees no area name.
BirthDeathFigures DbBirthDeathSource::figures(int idLpu, int kvartal, int year)
{
    if (!m_transaction)
        return {};
    try {
        return BirthDeathDatabase::KOL_BIRTH_DEATH(*m_transaction, idLpu, kvartal, year);
    } catch (const db::Error&) {
        return {};
    }
}

// Commits an active transaction before dropping it and closing the connection, and returns true
// when nothing was open. On an error the transaction is still dropped, but the database may stay
// connected.
bool DbBirthDeathSource::disconnect()
{
    try {
        if (m_transaction && m_transaction->isActive())
            m_transaction->commit();
        m_transaction.reset();
        if (m_database.isConnected())
            m_database.disconnect();
        return true;
    } catch (const db::Error&) {
        m_transaction.reset();
        return false;
    }
}

// For example, "X" gives "X р-н". The region-wide name gives the city of key 4 or 5, and otherwise
// the institution name chosen in accept.
QString Appendix5Builder::areaTitle(const QString& raionName, const Appendix5Parameters& p)
{
    if (raionName != QStringLiteral("Область"))
        return raionName + QStringLiteral(" р-н");
    if (p.institutionKey == 4)
        return QStringLiteral("г.Тальск");
    if (p.institutionKey == 5)
        return QStringLiteral("г.Борвинск");
    return p.institutionName;
}

// Writes the seven figures to seven consecutive rows of one column; with firstRow 8, births go to
// row 8 and deaths of working age to row 14. A null figure leaves its cell as the template has it.
// Zero is written as the text "0", and every other value as a number.
void Appendix5Builder::writeBirthDeath(sheet::Sheet& s, const BirthDeathFigures& f, int firstRow, int column)
{
    const std::optional<double> values[] = {f.colBirth, f.colBirth1000,     f.colDeath,     f.colDeath1000,
                                            f.pririost, f.colDeathMlad1000, f.colDeathRabUd};
    for (int i = 0; i < 7; ++i) {
        if (!values[i])
            continue;
        if (*values[i] == 0)
            s.setText(firstRow + i, column, QStringLiteral("0"));
        else
            s.setNumber(firstRow + i, column, *values[i]);
    }
}

// The block is inclusive, and the trimmed cell text must match exactly. With year Y, "YEAR-2"
// becomes Y-2. "KVARTAL" is replaced only when quarter > 0, so calls with 0 leave it as text.
void Appendix5Builder::replacePlaceholders(sheet::Sheet& s, int firstRow, int lastRow, int firstCol,
                                           int lastCol, int year, int quarter)
{
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c) {
            const QString t = s.text(r, c).trimmed();
            if (t == QLatin1String("YEAR"))
                s.setNumber(r, c, year);
            else if (t == QLatin1String("YEAR-1"))
                s.setNumber(r, c, year - 1);
            else if (t == QLatin1String("YEAR-2"))
                s.setNumber(r, c, year - 2);
            else if (t == QLatin1String("KVARTAL") && quarter > 0)
                s.setNumber(r, c, quarter);
        }
}

// Skips empty cells, formulas and cells that are already numbers. It tries the system locale
// first, then swaps the comma for a dot; "1,5" that fails in the locale still becomes 1.5. Text
// that parses neither way is left alone.
void Appendix5Builder::convertNumbers(sheet::Sheet& s, int firstRow, int lastRow, int firstCol, int lastCol)
{
    const QLocale locale;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstCol; c <= lastCol; ++c) {
            if (s.isEmpty(r, c) || s.hasFormula(r, c) || s.value(r, c).kind == sheet::CellValue::Kind::Number)
                continue;
            const QString t = s.text(r, c).trimmed();
            bool ok = false;
            double v = locale.toDouble(t, &ok);
            if (!ok)
                v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok)
                s.setNumber(r, c, v);
        }
}

// A read error is reported, and false tells the caller to stop building.
bool Appendix5Builder::readTemplate(sheet::Workbook& book, const QString& path, ui::Prompter& prompter)
{
    try {
        book.read(path);
        return true;
    } catch (const sheet::SheetError& e) {
        prompter.message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
        return false;
    }
}

// Runs three queries: the district's current year into column 4, its previous year into column 3,
// and key 9's current year into column 5. Without an area name from the first query nothing is
// written and raionName stays empty, which makes the caller skip the reference copy. The call must
// come before the source is disconnected.
void Appendix5Builder::birthsAndDeaths(sheet::Sheet& s, const Appendix5Parameters& p, const Environment& env,
                                       int firstRow, QString* raionName)
{
    const int kvartal = p.quarterly ? p.quarter : 0;
    const BirthDeathFigures current = env.birthDeath->figures(p.districtKey, kvartal, p.year);
    if (!current.raionName) {
        env.prompter->message(QString::fromUtf8(kProgramError));
        return;
    }
    *raionName = *current.raionName;
    s.setText(1, 1, areaTitle(*current.raionName, p));
    writeBirthDeath(s, current, firstRow, 4);
    writeBirthDeath(s, env.birthDeath->figures(p.districtKey, kvartal, p.year - 1), firstRow, 3);
    writeBirthDeath(s, env.birthDeath->figures(9, kvartal, p.year), firstRow, 5);
}

// Takes each table line of the kind. A missing sheet or a missing area row skips the line with one
// message per worksheet, because `reported` holds the last worksheet reported. Values are copied
// as the source cells' text.
void Appendix5Builder::copyReference(sheet::Sheet& target, const sheet::Workbook& reference,
                                     const QString& raionName, bool quarterly, ui::Prompter& prompter)
{
    int reported = 0;
    for (const CopyLine& line : kCopyTable) {
        if (line.quarterly != quarterly)
            continue;
        // A reference workbook with fewer sheets than the line needs.
        if (line.worksheet > reference.numSheets()) {
            if (reported != line.worksheet)
                prompter.message(
                    QStringLiteral("В справочнике нет листа %1: строки %2 и следующие не заполнены.")
                        .arg(line.worksheet)
                        .arg(line.target));
            reported = line.worksheet;
            continue;
        }
        const sheet::Sheet& source = reference.sheet(line.worksheet);
        const int r = areaRow(source, line.firstRow, line.lastRow, raionName);
        if (r == 0) {
            if (reported != line.worksheet)
                prompter.message(QStringLiteral("На листе %1 справочника нет строки \"%2\".")
                                     .arg(line.worksheet)
                                     .arg(raionName));
            reported = line.worksheet;
            continue;
        }
        target.setText(line.target, 3, source.text(r, line.col3));
        target.setText(line.target, 4, source.text(r, line.col4));
        target.setText(line.target, 5, source.text(line.row5, line.col5));
    }
}

// Checks the file again and reads it into its own workbook, so a reference that is missing or
// unreadable leaves the target as it is.
void Appendix5Builder::copyFromReference(sheet::Sheet& target, const Appendix5Parameters& p,
                                         const QString& raionName, ui::Prompter& prompter)
{
    if (!QFileInfo(p.referencePath).isFile()) {
        prompter.message(QString::fromUtf8(kCheckReference));
        return;
    }
    sheet::Workbook reference;
    try {
        reference.read(p.referencePath);
    } catch (const sheet::SheetError& e) {
        prompter.message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
        return;
    }
    copyReference(target, reference, raionName, p.quarterly, prompter);
}

// The order is: template, the sheet count check, keys and year placeholders on sheet 1, the
// computation, number conversion, then sheet 2's headings, births and deaths, the disconnect and
// the reference copy. Any early return leaves the book partly filled, and run still saves it.
void Appendix5Builder::buildAnnual(sheet::Workbook& book, const Appendix5Parameters& p,
                                   const Environment& env)
{
    if (!readTemplate(book, QDir(env.templateFolder).filePath(QStringLiteral("5_Pril_YEAR.xlsx")),
                      *env.prompter))
        return;
    if (book.numSheets() < 2) {
        env.prompter->message(QStringLiteral("В шаблоне 5_Pril_YEAR.xlsx меньше двух листов."));
        return;
    }
    sheet::Sheet& figures = book.sheet(1);
    // The district and institution keys go into row 1 before computeSheet is called.
    figures.setNumber(1, 7, p.districtKey);
    figures.setNumber(1, 9, p.institutionKey);
    // Quarter 0 here, since the annual template has no quarter to fill.
    replacePlaceholders(figures, 9, 154, 6, 6, p.year, 0);
    if (env.computeSheet)
        env.computeSheet(figures);
    // Runs after the computation, over columns 7 to 11 to the right of the placeholder column.
    convertNumbers(figures, 9, 154, 7, 11);

    sheet::Sheet& demography = book.sheet(2);
    // The year headings of this sheet are the template's own placeholders too (the quarterly kind
    // fills those of its first sheet): filled before anything is copied in.
    replacePlaceholders(demography, 1, 154, 1, 5, p.year, 0);
    QString raionName;
    birthsAndDeaths(demography, p, env, 8, &raionName);
    // The source is closed before the reference workbook is read. A failure returns before the
    // copy and before the current sheet is set.
    if (!env.birthDeath->disconnect()) {
        env.prompter->message(
            QStringLiteral("Обратитесь к системному администратору. Ошибка отключения базы данных ") +
            birthDeathName(env) + QLatin1Char('.'));
        return;
    }
    // An empty name means births and deaths gave no area, so there is no row to look for in the
    // reference.
    if (!raionName.isEmpty())
        copyFromReference(demography, p, raionName, *env.prompter);
    book.setCurrentSheet(2);
}

// Mirrors buildAnnual with the sheets swapped: sheet 2 holds the computed figures in rows 9 to
// 132, and sheet 1 is the printed page, fitted to pages.
void Appendix5Builder::buildQuarterly(sheet::Workbook& book, const Appendix5Parameters& p,
                                      const Environment& env)
{
    if (!readTemplate(book, QDir(env.templateFolder).filePath(QStringLiteral("5_Pril_KVARTAL.xlsx")),
                      *env.prompter))
        return;
    if (book.numSheets() < 2) {
        env.prompter->message(QStringLiteral("В шаблоне 5_Pril_KVARTAL.xlsx меньше двух листов."));
        return;
    }
    sheet::Sheet& main = book.sheet(1);
    main.printSettings().fitToPages = true;
    sheet::Sheet& figures = book.sheet(2);
    figures.setNumber(1, 7, p.districtKey);
    figures.setNumber(1, 9, p.institutionKey);
    replacePlaceholders(figures, 9, 132, 6, 6, p.year, 0);
    // Column 5 gets both the years and the quarter; column 6 was filled with quarter 0, so any
    // "KVARTAL" there stays text.
    replacePlaceholders(figures, 9, 132, 5, 5, p.year, p.quarter);
    if (env.computeSheet)
        env.computeSheet(figures);
    convertNumbers(figures, 9, 132, 7, 11);

    // With year Y and quarter 2, the heading names the year Y-1 and quarter 2 of Y.
    main.setText(
        2, 1,
        QStringLiteral("Основные показатели деятельности лечебно-профилактического учреждения за %1год и "
                       "%2 квартал %3 года.")
            .arg(p.year - 1)
            .arg(p.quarter)
            .arg(p.year));
    // Runs after the heading is set, so the heading text in row 2 is not a placeholder match.
    replacePlaceholders(main, 1, 122, 1, 5, p.year, 0);
    QString raionName;
    // The quarterly layout starts births and deaths at row 13 instead of row 8.
    birthsAndDeaths(main, p, env, 13, &raionName);
    if (!env.birthDeath->disconnect()) {
        env.prompter->message(
            QStringLiteral("Обратитесь к системному администратору. Ошибка отключения базы данных ") +
            birthDeathName(env) + QLatin1Char('.'));
        return;
    }
    if (!raionName.isEmpty())
        copyFromReference(main, p, raionName, *env.prompter);
    book.setCurrentSheet(1);
}

// The births-and-deaths database as the messages name it; without a path, where to set one.
QString Appendix5Builder::birthDeathName(const Environment& env)
{
    // A null source or a blank name falls through to the hint about where the path is set.
    const QString name = env.birthDeath ? env.birthDeath->databaseName().trimmed() : QString();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("рождаемости и смертности: путь к ней не задан (otchet.ini, раздел [BirthDeath], "
                          "ключ FileName)");
}

// With no source, or a failed connect, the user is told, any source is disconnected, and the book
// is left untouched; run then saves it as it is.
void Appendix5Builder::build(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env)
{
    if (!env.birthDeath || !env.birthDeath->connect()) {
        env.prompter->message(
            QStringLiteral("Обратитесь к системному администратору. Ошибка подключения базы данных ") +
            birthDeathName(env) + QLatin1Char('.'));
        if (env.birthDeath)
            env.birthDeath->disconnect();
        return;
    }
    if (p.quarterly)
        buildQuarterly(book, p, env);
    else
        buildAnnual(book, p, env);
}

// The folder depends on the kind, the year and, for the quarterly kind, the quarter, and it is
// created when missing. The file name comes from cell (1,1) of the sheet the build filled with the
// area title.
QString Appendix5Builder::save(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env)
{
    QDir root(env.reportsFolder);
    const QString folder =
        p.quarterly
            ? root.filePath(QStringLiteral("КВАРТАЛЬНЫЙ ОТЧЕТ/КВАРТАЛЬНЫЙ ОТЧЕТ %1/%2 квартал/5 приложение")
                                .arg(p.year)
                                .arg(p.quarter))
            : root.filePath(QStringLiteral("ГОДОВОЙ ОТЧЕТ/ГОДОВОЙ ОТЧЕТ%1/5 приложение").arg(p.year));
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        env.prompter->message(
            QStringLiteral("Ошибка в программе. Обратитесь к разработчику. \"Невозможно создать папку: ") +
            QDir::toNativeSeparators(folder) + QLatin1Char('"'));
        return {};
    }
    // The index is capped at the sheet count, so an annual book with one sheet takes its title
    // from sheet 1.
    const sheet::Sheet& titled = book.sheet(std::min(p.quarterly ? 1 : 2, book.numSheets()));
    QString title = fileSafe(titled.text(1, 1));
    // A title that is empty after removing unsafe characters falls back to the default book name.
    if (title.isEmpty())
        title = QStringLiteral("Книга1");
    QString path = QDir(folder).filePath(title + QStringLiteral(".xlsx"));
    // Any answer other than Yes saves under the default name in the same folder.
    if (env.prompter->question(QStringLiteral("Сохранить 5 приложение в файле ") +
                                   QDir::toNativeSeparators(path) + QLatin1Char('?'),
                               QString(), ui::Buttons::YesNo) != ui::Answer::Yes)
        path = QDir(folder).filePath(QStringLiteral("Книга1.xlsx"));
    try {
        book.write(path);
    } catch (const sheet::SheetError& e) {
        env.prompter->message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
        return {};
    }
    env.prompter->message(QStringLiteral("5 приложение сохранено в файле ") + QDir::toNativeSeparators(path));
    return path;
}

// The status label is cleared after build, save and open, whatever their outcome. The path is
// returned even when no application could open it.
QString Appendix5Builder::run(sheet::Workbook& book, const Appendix5Parameters& p, const Environment& env)
{
    if (env.status)
        env.status(QStringLiteral("Формируется 5 приложение"));
    build(book, p, env);
    const QString path = save(book, p, env);
    if (!path.isEmpty() && env.openFile && !env.openFile(path))
        env.prompter->message(
            QStringLiteral("Файл ") + QDir::toNativeSeparators(path) +
            QStringLiteral(" сохранён, но на компьютере нет программы, открывающей файлы .xlsx."));
    if (env.status)
        env.status(QString());
    return path;
}

} // namespace queries
