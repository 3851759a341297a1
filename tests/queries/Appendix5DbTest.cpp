// Appendix 5 on the demo region: the parameter checks, the annual and quarterly builds from the demo
// templates and reference workbook with births and deaths from a source in memory, the area title,
// the copy table, and saving with the save question.
#include "queries/Appendix5.h"
#include "queries/QueryDemoFiles.h"
#include "queries/QuerySheetRun.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace queries;

namespace {

// In-memory births-and-deaths source that records each figures() request as "area/quarter/year" in
// calls. Area 22 gets the district name and zero births, and area 77 gets no name. Any other area
// gets the region name and 500 births. All areas get the same birth rate and death count.
class MemoryBirthDeath : public BirthDeathSource
{
public:
    // Fixed name that the connection-failure message is expected to quote.
    QString databaseName() const override { return QStringLiteral("/data/birthdeath.fdb"); }
    bool connect() override { return connectable; }
    bool disconnect() override { return true; }
    BirthDeathFigures figures(int idLpu, int kvartal, int year) override
    {
        // Records the calls so the tests can check which areas and periods the builder asked for,
        // and in what order.
        calls << QStringLiteral("%1/%2/%3").arg(idLpu).arg(kvartal).arg(year);
        BirthDeathFigures f;
        f.raionName = idLpu == 22 ? QStringLiteral("Березовский") : QStringLiteral("Область");
        // Area 77 returns a null name, the way an unknown area comes back from the
        // births-and-deaths procedure.
        if (idLpu == 77)
            f.raionName.reset();
        f.colBirth = idLpu == 22 ? 0.0 : 500.0; // the district had no births
        f.colBirth1000 = 10.5;
        f.colDeath = 60;
        // the other rates are null and leave the template's cells
        return f;
    }
    // Setting this to false makes connect() fail, so the build can be checked without any figures.
    bool connectable = true;
    QStringList calls;
};

// Bundles a demo report database, a folder for templates and the reference workbook, and a folder
// for saved reports. It also holds the in-memory source, a scripted prompter and the list of paths
// the builder asked to open.
struct Appendix5Fixture
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    // files holds the demo templates and reference workbook written by the constructor, and
    // reports is where run() saves its workbook.
    QTemporaryDir files;
    QTemporaryDir reports;
    MemoryBirthDeath birthDeath;
    ui::ScriptedPrompter prompter;
    // Paths passed to openFile are collected here, so no viewer is launched.
    QStringList opened;

    // Writes the demo files before any environment() or reference() call points at them.
    Appendix5Fixture() { QueryDemoFiles::write(files.path()); }

    // Wires the builder to the fixture: the query sheet is computed against the demo database in
    // the items-down layout with a progress that never cancels. Each open request is recorded and
    // reported as successful.
    Appendix5Builder::Environment environment()
    {
        Appendix5Builder::Environment env;
        env.templateFolder = files.path();
        env.reportsFolder = reports.path();
        env.birthDeath = &birthDeath;
        env.computeSheet = [this](sheet::Sheet& s) {
            ui::NullProgress progress;
            computeQuerySheet(fx.database(), s, QueryLayout::ItemsDown, progress);
        };
        env.openFile = [this](const QString& path) {
            opened << path;
            return true;
        };
        env.prompter = &prompter;
        return env;
    }
    // Path of the demo reference workbook inside the files folder.
    QString reference() const { return QDir(files.path()).filePath(QueryDemoFiles::referenceName()); }
};

} // namespace

// The district name gets the district suffix. The region name with keys 4 and 5 gives the two town
// names, and with any other key the institution name is used.
TEST(Appendix5, AreaTitles)
{
    struct Case
    {
        const char* raion;
        int key;
        const char* expected;
    };
    const Case cases[] = {{"Березовский", 220100, "Березовский р-н"},
                          {"Область", 4, "г.Тальск"},
                          {"Область", 5, "г.Борвинск"},
                          {"Область", 150100, "Областная больница"}};
    for (const Case& c : cases) {
        Appendix5Parameters p;
        p.institutionKey = c.key;
        p.institutionName = QStringLiteral("Областная больница");
        EXPECT_EQ(Appendix5Builder::areaTitle(QString::fromUtf8(c.raion), p), QString::fromUtf8(c.expected));
    }
}

// Each rejected call shows one message on the prompter. When a focus pointer is given, it receives
// the name of the field to return to, "reference" or "year".
TEST(Appendix5Db, ParameterChecks)
{
    Appendix5Fixture a;
    // Read-only transaction; the list of areas the choice is checked against comes from the demo
    // database.
    db::Transaction tr(a.fx.database(), db::Transaction::readParameters());
    const auto areas = Appendix5Choice::areas(tr);
    ASSERT_FALSE(areas.isEmpty());
    const QString berezovka = QStringLiteral("ГБУЗ \"Березовская центральная районная больница\"");
    QString focus;
    EXPECT_FALSE(
        Appendix5Choice::accept(tr, "2020", false, 0, berezovka, areas, "/no/such.xlsx", a.prompter, &focus));
    EXPECT_EQ(focus, QStringLiteral("reference"));
    EXPECT_FALSE(
        Appendix5Choice::accept(tr, "20x0", false, 0, berezovka, areas, a.reference(), a.prompter, &focus));
    EXPECT_EQ(focus, QStringLiteral("year"));
    // An institution name missing from the areas list is rejected with the program-error message,
    // and no focus is asked for.
    EXPECT_FALSE(
        Appendix5Choice::accept(tr, "2020", false, 0, "Нет такого", areas, a.reference(), a.prompter));
    EXPECT_EQ(a.prompter.messages(),
              (QStringList{
                  QStringLiteral("Проверьте путь к справочнику."), QStringLiteral("Год введён неправильно!"),
                  QStringLiteral("Ошибка в программе. \"В базе нет ЛПУ\" Обратитесь к разработчику.")}));
    // A valid quarterly choice resolves the institution name to institution key 220100 and
    // district key 22, and keeps quarter 2.
    const auto p = Appendix5Choice::accept(tr, "2020", true, 2, berezovka, areas, a.reference(), a.prompter);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->institutionKey, 220100);
    EXPECT_EQ(p->districtKey, 22);
    EXPECT_EQ(p->quarter, 2);
}

TEST(Appendix5Db, AnnualBuildFillsTheTemplateAndSavesUnderTheReportsFolder)
{
    Appendix5Fixture a;
    // Uses the year before the demo's current year, so that it and the year before it both have
    // figures for the comparison headings.
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    // Annual parameters: the quarterly flag is false and the quarter is 0, the whole-year value
    // the source is called with.
    Appendix5Parameters p{year, false, 0, 220100, QStringLiteral("Березовская ЦРБ"), 22, a.reference()};
    sheet::Workbook book;
    // Answering Yes to the save question saves the workbook under the area title.
    a.prompter.answer(ui::Answer::Yes);
    const QString path = Appendix5Builder::run(book, p, a.environment());

    // Sheet 1 is the query sheet. Row 1, column 7 holds the district key, and rows 9 and 10 of
    // column 6 hold the year and the year before.
    const sheet::Sheet& figures = book.sheet(1);
    EXPECT_EQ(figures.value(1, 7).number, 22);
    EXPECT_EQ(figures.value(9, 6).number, year);
    EXPECT_EQ(figures.value(10, 6).number, year - 1);
    EXPECT_EQ(figures.value(9, 7).kind, sheet::CellValue::Kind::Number);
    EXPECT_GT(figures.value(9, 7).number, 0); // doctors of the district
    // Sheet 2 receives the area title, the birth and death figures, and the cells copied from the
    // reference workbook.
    const sheet::Sheet& d = book.sheet(2);
    EXPECT_EQ(d.text(1, 1), QStringLiteral("Березовский р-н"));
    // A zero count from the source is written as the text "0", while a non-zero count such as 500
    // stays a number.
    EXPECT_EQ(d.text(8, 4), QStringLiteral("0")); // no births: the text "0"
    EXPECT_EQ(d.value(8, 5).number, 500);
    EXPECT_EQ(d.value(9, 4).number, 10.5);
    // The template's own cell stays empty where the source returned null.
    EXPECT_TRUE(d.isEmpty(12, 4)); // a null leaves the template cell
    // The year headings of the births and deaths are numbers, no placeholder is left.
    EXPECT_EQ(d.value(7, 3).kind, sheet::CellValue::Kind::Number);
    EXPECT_EQ(d.value(7, 3).number, year - 1);
    EXPECT_EQ(d.value(7, 4).number, year);
    // The district is asked for the year and then the year before, and area 9 (the region) for the
    // year, all with quarter 0.
    EXPECT_EQ(a.birthDeath.calls,
              (QStringList{QStringLiteral("22/0/%1").arg(year), QStringLiteral("22/0/%1").arg(year - 1),
                           QStringLiteral("9/0/%1").arg(year)}));
    // Reference sheet 18, row of "Березовский" (written with trailing blanks), column 9.
    EXPECT_TRUE(d.text(50, 3) == QStringLiteral("190,5") || d.text(50, 3) == QStringLiteral("190.5"))
        << d.text(50, 3).toStdString();
    EXPECT_EQ(d.text(50, 5), QStringLiteral("193")); // the total row, column 10

    // Expected save path: reports folder, annual-report folder for the year, appendix folder, then
    // the area title as the file name.
    const QString expected = QDir(a.reports.path())
                                 .filePath(QStringLiteral("ГОДОВОЙ ОТЧЕТ/ГОДОВОЙ ОТЧЕТ%1/5 приложение/"
                                                          "Березовский р-н.xlsx")
                                               .arg(year));
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(QFileInfo::exists(expected));
    // The saved file is opened exactly once.
    EXPECT_EQ(a.opened, QStringList{expected});
    // The last message confirms the save and shows the path with native separators.
    EXPECT_EQ(a.prompter.messages().last(),
              QStringLiteral("5 приложение сохранено в файле ") + QDir::toNativeSeparators(expected));
}

TEST(Appendix5Db, QuarterlyBuildForTheTownAndNoToTheSaveQuestion)
{
    Appendix5Fixture a;
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    // Quarterly parameters for the town key 4: quarter 2, with institution key and district key
    // both 4.
    Appendix5Parameters p{year, true, 2, 4, QStringLiteral("Городские учреждения области"), 4, a.reference()};
    sheet::Workbook book;
    // Answering No to the save question still writes the file, but as Книга1.xlsx and not under
    // the area title.
    a.prompter.answer(ui::Answer::No);
    const QString path = Appendix5Builder::run(book, p, a.environment());
    const sheet::Sheet& m = book.sheet(1);
    // The title names the town, and the heading names the previous full year and quarter 2 of the
    // year.
    EXPECT_EQ(m.text(1, 1), QStringLiteral("г.Тальск"));
    EXPECT_EQ(
        m.text(2, 1),
        QStringLiteral("Основные показатели деятельности лечебно-профилактического учреждения за %1год и 2 "
                       "квартал %2 года.")
            .arg(year - 1)
            .arg(year));
    EXPECT_EQ(m.value(4, 3).number, year - 1);
    EXPECT_EQ(m.value(13, 4).number, 500);
    // The quarter number is written into sheet 2.
    EXPECT_EQ(book.sheet(2).value(9, 5).number, 2); // KVARTAL
    // "Область" takes the row "Всего по области" of each source worksheet (5, 8, 9).
    EXPECT_EQ(m.text(61, 3), QStringLiteral("59")); // sheet 5, first row, column 6: 50 + 6 + 6 * 0.5
    EXPECT_EQ(m.text(65, 3), QStringLiteral("87"));
    EXPECT_EQ(m.text(68, 3), QStringLiteral("98"));
    // The first request is for the town, quarter 2, of the chosen year.
    EXPECT_TRUE(a.birthDeath.calls.startsWith(QStringLiteral("4/2/%1").arg(year)));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Книга1.xlsx"));
    EXPECT_TRUE(path.contains(QStringLiteral("КВАРТАЛЬНЫЙ ОТЧЕТ %1/2 квартал/5 приложение").arg(year)));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(Appendix5Db, FailuresAreReportedAndWhatWasBuiltIsSaved)
{
    Appendix5Fixture a;
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    // A reference workbook with fewer worksheets than the copy table names.
    sheet::Workbook small;
    small.insertSheets(2, 18);
    // District row on sheet 18 with 7 in column 9; this is the value copied into sheet 2 even
    // though later sheets are missing.
    small.sheet(18).setText(4, 1, QStringLiteral("Березовский"));
    small.sheet(18).setNumber(4, 9, 7);
    const QString smallPath = QDir(a.files.path()).filePath(QStringLiteral("small.xlsx"));
    small.write(smallPath);
    Appendix5Parameters p{year, false, 0, 220100, QStringLiteral("Березовская ЦРБ"), 22, smallPath};
    sheet::Workbook book;
    a.prompter.answer(ui::Answer::Yes);
    Appendix5Builder::run(book, p, a.environment());
    EXPECT_EQ(book.sheet(2).text(50, 3), QStringLiteral("7"));
    // Each missing sheet gets its own message naming the first row left unfilled, and the build
    // goes on past it.
    EXPECT_TRUE(a.prompter.messages().contains(
        QStringLiteral("В справочнике нет листа 20: строки 54 и следующие не заполнены.")));
    EXPECT_TRUE(a.prompter.messages().contains(
        QStringLiteral("В справочнике нет листа 23: строки 57 и следующие не заполнены.")));

    // The births-and-deaths database cannot be reached: the message, the query sheet still saved.
    Appendix5Fixture b;
    b.birthDeath.connectable = false;
    b.prompter.answer(ui::Answer::Yes);
    sheet::Workbook book2;
    const QString saved = Appendix5Builder::run(book2, p, b.environment());
    // The connection failure is the first message, and it names the source's databaseName().
    EXPECT_EQ(b.prompter.messages().first(),
              QStringLiteral("Обратитесь к системному администратору. Ошибка подключения базы данных "
                             "/data/birthdeath.fdb."));
    // After a failed connection the source is never asked for figures.
    EXPECT_TRUE(b.birthDeath.calls.isEmpty());
    // The workbook is still saved, under the name Книга1.xlsx.
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("Книга1.xlsx"));
}

TEST(Appendix5Db, NoBirthDeathDatabaseIsNamedAndTheSheetStillSaved)
{
    // The message expected both when there is no source and when the source still has no path
    // after its connection step.
    const QString unnamed =
        QStringLiteral("Обратитесь к системному администратору. Ошибка подключения базы данных рождаемости и "
                       "смертности: путь к ней не задан (otchet.ini, раздел [BirthDeath], ключ FileName).");
    // No source at all, and a source whose path is still empty after its connection step.
    db::Database detached;
    // Source over a detached database whose path function returns an empty string and whose
    // connection step fails.
    DbBirthDeathSource empty(
        detached, [] { return QString(); }, [] { return false; });
    // Runs the same build with a null source and with the empty-path source; both must give the
    // same message and still save the workbook.
    for (BirthDeathSource* source :
         {static_cast<BirthDeathSource*>(nullptr), static_cast<BirthDeathSource*>(&empty)}) {
        Appendix5Fixture a;
        const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
        Appendix5Parameters p{year, false, 0, 220100, QStringLiteral("Березовская ЦРБ"), 22, a.reference()};
        Appendix5Builder::Environment env = a.environment();
        env.birthDeath = source;
        a.prompter.answer(ui::Answer::Yes);
        sheet::Workbook book;
        const QString saved = Appendix5Builder::run(book, p, env);
        // value(0) yields an empty string when nothing was shown, so a missing message fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(a.prompter.messages().value(0), unnamed);
        EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    }

    // The path chosen in the connection dialog (during connect) is the one the message names.
    QString chosen;
    // The connection step sets the chosen path and then fails. databaseName() reads the path
    // function afterwards, so the path reported is the one chosen during connect.
    DbBirthDeathSource dialog(
        detached, [&chosen] { return chosen; },
        [&chosen] {
            chosen = QStringLiteral("server:/data/bd.fdb");
            return false;
        });
    EXPECT_FALSE(dialog.connect());
    EXPECT_EQ(dialog.databaseName(), QStringLiteral("server:/data/bd.fdb"));
}

TEST(Appendix5Db, SavedWorkbookOpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Skipped when no LibreOffice executable is on the path.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed: the saved workbook is not opened with LibreOffice";
    Appendix5Fixture a;
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    Appendix5Parameters p{year, false, 0, 220100, QStringLiteral("Березовская ЦРБ"), 22, a.reference()};
    sheet::Workbook book;
    a.prompter.answer(ui::Answer::Yes);
    const QString path = Appendix5Builder::run(book, p, a.environment());
    QProcess lo;
    // A headless conversion to PDF in the files folder; the PDF appearing shows that LibreOffice
    // could read the saved workbook.
    lo.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), a.files.path(), path});
    // Allows up to two minutes for the conversion to finish.
    ASSERT_TRUE(lo.waitForFinished(120000));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(a.files.path()).filePath(QFileInfo(path).completeBaseName() + ".pdf")));
}
