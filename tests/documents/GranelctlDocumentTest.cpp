// granelctl document: the same documents without a display, the path written on standard output.
#include "IndependentReader.h"
#include "PdfConversion.h"
#include "common/TextCodec.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Holds one run of the program: the exit code, standard output trimmed so that it compares
// directly with the path it prints, and standard error kept whole for the failure messages of the
// assertions.
struct CommandRun
{
    int code = -1;
    QString out, err;
};

// Runs granelctl document in the C locale: the documents are Russian whatever the shell's locale.
CommandRun granelctl(const QStringList& args)
{
    // Waits up to two minutes for the program; the exit code and both outputs are read only after
    // that wait.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are set because LC_ALL overrides every other locale variable and LANG covers
    // what is left, so the Russian text and the decimal comma below cannot come from the shell
    // running the tests.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    // The "document" subcommand always comes first, so each caller passes only the options.
    p.start(QStringLiteral(GRANELCTL_PATH), QStringList{QStringLiteral("document")} + args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError())};
}

// One demo database drives four runs: a workbook of form 30, a word-processor document of form 12
// with templates given, a form-30 document whose template cannot be opened (exit code 1), and a
// run without --form and --format (exit code 2).
TEST(GranelctlDocument, WorkbookWordDocumentAndQuarterlyOfTheDemo)
{
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    // Year before the demo's current one, institution 220100, form 30, table 1000, row 1, figure
    // 2. The assertion below requires a fractional value, because a whole number has no separator
    // and could not show whether the decimal comma is written.
    const std::optional<double> occupiedPosts = dbtest::storedFigure(
        fx.database(), dbtest::ReportDatabaseFixture::demoCurrentYear() - 1, 220100, 30, 1000, 1, 2);
    ASSERT_TRUE(occupiedPosts && *occupiedPosts != std::trunc(*occupiedPosts));
    // All reads through fx.database() happen before this call; after it, the test passes the
    // database to the external program only by fx.path().
    fx.detach();
    testsupport::TempDir out;
    const QString year = QString::number(dbtest::ReportDatabaseFixture::demoCurrentYear() - 1);
    const QStringList common = {QStringLiteral("--database"), fx.path(), QStringLiteral("--year"), year,
                                QStringLiteral("--out"),      out.path()};

    // The form is named in its Russian short form; under LANG=C the program must still match it.
    CommandRun r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                                  QStringLiteral("--form"), QStringLiteral("ф.30"),
                                                  QStringLiteral("--format"), QStringLiteral("xlsx")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(".xlsx")));
    // The file name begins with the form number, the letter f, the year and an underscore, e.g.
    // "30f2023_" for year 2023.
    EXPECT_TRUE(QFileInfo(r.out).fileName().startsWith(QStringLiteral("30f") + year + QStringLiteral("_")));
    sheet::Workbook book;
    book.read(r.out);
    // Sheets are numbered from 1, so this is the workbook's first sheet.
    EXPECT_EQ(book.sheetName(1), QStringLiteral("форма_30"));
    // Occupied posts (table 1000, format "0.00") as text with the decimal comma, under LANG=C.
    const testsupport::IndependentRead read = testsupport::readIndependently(r.out);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // For a stored 0.75 this gives "0,75". The match below accepts only a text cell (!c.number),
    // so the figure must be written as text and not as a number that a reader would format itself.
    const QString posts = QString::number(*occupiedPosts).replace(u'.', u',');
    EXPECT_TRUE(std::any_of(read.cells.begin(), read.cells.end(), [&](const testsupport::ReadCell& c) {
        return !c.number && c.text == posts;
    })) << posts.toStdString();

    // The word-processor document needs the form's template.
    const QString templates = out.filePath(QStringLiteral("Template"));
    // The same demo template is copied under the names 12_<year>.dotx for the year and the two
    // years before it; the results of the copies are not checked.
    QDir().mkpath(templates);
    for (const QString& y : {year, QString::number(year.toInt() - 1), QString::number(year.toInt() - 2)})
        QFile::copy(QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_12.dotx"),
                    QDir(templates).filePath(QStringLiteral("12_%1.dotx").arg(y)));
    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                       QStringLiteral("--form"), QStringLiteral("ф.12"),
                                       QStringLiteral("--format"), QStringLiteral("docx"),
                                       QStringLiteral("--templates"), templates});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(".docx")));
    EXPECT_TRUE(QFileInfo::exists(r.out));

    // No --templates here, and form 30 has no template, so the build fails with exit code 1 and
    // names the template it could not open.
    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100"),
                                       QStringLiteral("--form"), QStringLiteral("ф.30"),
                                       QStringLiteral("--format"), QStringLiteral("docx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Не удалось открыть шаблон документа: ")))
        << r.err.toStdString();

    // With --form and --format missing the program refuses the arguments; its exit code is 2, not
    // the 1 of a build that fails.
    r = granelctl(common + QStringList{QStringLiteral("--lpu"), QStringLiteral("220100")});
    EXPECT_EQ(r.code, 2);
}

// Without --templates the word-processor document takes its template from the template folder of the
// otchet.ini beside the program, as the window does, not from the current folder.
TEST(GranelctlDocument, TemplatesDefaultToTheFolderOfOtchetIni)
{
    // The program runs from a copied folder with its own otchet.ini, and its working folder holds
    // no templates, so only the ini's template path can supply the form-12 template.
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    fx.detach();
    testsupport::TempDir dir;
    const QString year = QString::number(dbtest::ReportDatabaseFixture::demoCurrentYear() - 1);
    // A program folder of the test's: a copy of granelctl, its otchet.ini and its "Шаблоны формы" folder.
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString templates = QDir(program).filePath(QStringLiteral("Шаблоны формы"));
    ASSERT_TRUE(QDir().mkpath(templates));
    QFile ini(QDir(program).filePath(QStringLiteral("otchet.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The ini is written in CP1251 with CRLF line ends. Its TemplatePath starts with a backslash
    // and is resolved against the program's folder, which is where the "Шаблоны формы" folder is
    // created above.
    ini.write(codec::toCp1251(QStringLiteral("[Settings]\r\nTemplatePath=\\Шаблоны формы\r\n")));
    ini.close();
    for (const QString& y : {year, QString::number(year.toInt() - 1), QString::number(year.toInt() - 2)})
        QFile::copy(QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_12.dotx"),
                    QDir(templates).filePath(QStringLiteral("12_%1.dotx").arg(y)));
    const QString copy = QDir(program).filePath(QStringLiteral("granelctl"));
    // The program binary is copied so that "beside the program" means this test folder and not the
    // build folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(GRANELCTL_PATH), copy));
    // The engine's files stay beside the built program.
    auto env = QProcessEnvironment::systemEnvironment();
    // The copied program no longer sits next to the engine's files, so FIREBIRD points back to the
    // build's firebird folder, but only when firebird.conf is there.
    const QString engine =
        QFileInfo(QStringLiteral(GRANELCTL_PATH)).absolutePath() + QStringLiteral("/firebird");
    if (QFileInfo::exists(engine + QStringLiteral("/firebird.conf")))
        env.insert(QStringLiteral("FIREBIRD"), engine);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);

    QProcess p;
    p.setProcessEnvironment(env);
    // The working folder is an empty sibling folder; a program that looked for templates in the
    // current folder would fail here.
    p.setWorkingDirectory(elsewhere);
    p.start(copy, {QStringLiteral("document"), QStringLiteral("--database"), fx.path(),
                   QStringLiteral("--year"), year, QStringLiteral("--lpu"), QStringLiteral("220100"),
                   QStringLiteral("--form"), QStringLiteral("ф.12"), QStringLiteral("--format"),
                   QStringLiteral("docx"), QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))});
    // Here a timeout fails the test; the granelctl helper does not check for one.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    ASSERT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral(".docx"))) << out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out));
}

// A figure as a document types it: whole numbers as they are, others cut after two decimals.
QString typedFigure(std::optional<double> v)
{
    // A missing figure and zero are both typed as a dash.
    if (!v || *v == 0)
        return QStringLiteral("-");
    // The value is cut after two decimals, not rounded: 12.345 gives 1234.5, then 1234, then
    // "12.34", then "12,34". With 'f' and 2 the text always has a point, so the zero stripping
    // stops at it: 7 gives "7.00", then "7.", then "7"; 2.5 gives "2.5"; 100 gives "100".
    QString text = QString::number(std::trunc(*v * 100) / 100, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u','); // the decimal comma
}

// The filled form and the blank form of both formats, made on one day into one folder: four files of
// their own. What an independent reader finds in each: the stored figures in the filled ones, no
// figure and no institution in the blank ones. A document that exists is replaced only with
// --overwrite.
TEST(GranelctlDocument, FilledAndBlankFormsOfBothFormats)
{
    // Builds four documents of form 12 into one folder: filled and blank, as workbook and as
    // word-processor document. Each is read back by the independent reader, two blanks are opened
    // through LibreOffice, and replacing an existing document is tested with and without
    // --overwrite.
    dbtest::ReportDatabaseFixture fx(dbtest::ReportDatabaseFixture::Content::Demo);
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    constexpr int kLpu = 220100;
    QString institution;
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(tr, QStringLiteral("select name_lpu from lpu where id_lpu = ?"));
        st.set(0, kLpu);
        // The institution's name is read so that the test can check it appears in the filled
        // document and not in the blank one.
        institution = st.scalar().toString().trimmed();
    }
    // Table 1000 of form 12: rows 1-6, figures 1-4 (the demo template's first table); table 3000:
    // row 1, figure 1 (a grid of the workbook whose columns show whole numbers).
    QList<QStringList> typed;
    // typed[row-1][figure-1] holds what the document should show for rows 1-6 and figures 1-4 of
    // table 1000, in typedFigure's form.
    for (int nstr = 1; nstr <= 6; ++nstr) {
        QStringList row;
        for (int k = 1; k <= 4; ++k)
            row << typedFigure(dbtest::storedFigure(fx.database(), year, kLpu, 12, 1000, nstr, k));
        typed << row;
    }
    const std::optional<double> grid = dbtest::storedFigure(fx.database(), year, kLpu, 12, 3000, 1, 1);
    // Both checks keep the later comparisons meaningful: a zero or missing grid figure, or a dash
    // in the first typed cell, would look the same in a blank form.
    ASSERT_TRUE(grid && *grid != 0);
    ASSERT_NE(typed[0][0], QStringLiteral("-"));
    fx.detach();

    testsupport::TempDir out;
    const QString templates = out.filePath(QStringLiteral("Template"));
    QDir().mkpath(templates);
    // Templates are copied for the year and the three years before it.
    for (int y = year - 3; y <= year; ++y)
        QFile::copy(QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_12.dotx"),
                    QDir(templates).filePath(QStringLiteral("12_%1.dotx").arg(y)));
    const QString docs = out.filePath(QStringLiteral("docs"));
    const QStringList common = {QStringLiteral("--database"),  fx.path(),
                                QStringLiteral("--year"),      QString::number(year),
                                QStringLiteral("--lpu"),       QString::number(kLpu),
                                QStringLiteral("--form"),      QStringLiteral("ф.12"),
                                QStringLiteral("--out"),       docs,
                                QStringLiteral("--templates"), templates};
    // The order of the cases matters below: written[0] and written[2] are the filled workbook and
    // document, written[1] and written[3] the blanks.
    struct Case
    {
        QString format;
        bool blank;
    } cases[] = {{QStringLiteral("xlsx"), false},
                 {QStringLiteral("xlsx"), true},
                 {QStringLiteral("docx"), false},
                 {QStringLiteral("docx"), true}};
    QStringList written;
    for (const Case& c : cases) {
        const std::string what = c.format.toStdString() + (c.blank ? " blank" : " filled");
        QStringList args = common + QStringList{QStringLiteral("--format"), c.format};
        if (c.blank)
            args << QStringLiteral("--blank");
        const CommandRun r = granelctl(args);
        ASSERT_EQ(r.code, 0) << what << ": " << r.err.toStdString();
        // Filled and blank forms are made on the same day, so this checks that each run wrote a
        // path of its own instead of replacing an earlier one.
        EXPECT_FALSE(written.contains(r.out)) << what << " replaced " << r.out.toStdString();
        written << r.out;
        const testsupport::IndependentRead read = testsupport::readIndependently(r.out);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        // In the document, figure k of row i of table 1000 is read from the first table at row i+2
        // and column k+2. value_or gives an empty text when the cell is missing, which a blank
        // form must also match.
        if (c.format == QLatin1String("docx")) {
            EXPECT_EQ(
                read.mainPartType,
                QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document."
                               "main+xml"))
                << what;
            EXPECT_EQ(read.text.contains(institution), !c.blank) << what;
            for (int i = 0; i < 6; ++i)
                for (int k = 1; k <= 4; ++k)
                    EXPECT_EQ(read.cell(0, i + 2, k + 2).value_or(testsupport::ReadCell{}).text,
                              c.blank ? QString() : typed[i][k - 1])
                        << what << " row " << i + 1 << " figure " << k;
            continue;
        }
        // The workbook: the row numbered 1 under the title of table 3000, its first figure column.
        int title = 0;
        for (const testsupport::ReadCell& cell : read.cells)
            if (cell.col == 1 && cell.text == QStringLiteral("(3000)"))
                title = cell.row;
        ASSERT_GT(title, 0) << what;
        int row = 0;
        // The row == 0 check keeps the first numeric 1 below the title in column 2, the row number
        // of the table's row 1; column 4 of that row holds its first figure.
        for (const testsupport::ReadCell& cell : read.cells)
            if (cell.col == 2 && cell.row > title && cell.number && cell.value() == 1 && row == 0)
                row = cell.row;
        ASSERT_GT(row, 0) << what;
        const testsupport::ReadCell value = read.cell(0, row, 4).value_or(testsupport::ReadCell{});
        if (c.blank) {
            EXPECT_FALSE(value.number) << what;
            EXPECT_TRUE(value.text.trimmed().isEmpty()) << what;
        } else {
            EXPECT_TRUE(value.number) << what;
            // The figure is compared exactly with the stored double, so the workbook must keep it
            // as a number without rounding.
            EXPECT_EQ(value.value(), *grid) << what;
        }
    }
    // Four files mean none of the four runs overwrote another.
    EXPECT_EQ(QDir(docs).entryList(QDir::Files).size(), 4);

    // The blank forms open outside the program.
    for (const QString& file : {written[1], written[3]}) {
        if (file.endsWith(QStringLiteral(".docx")) &&
            !QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libswlo.so")))
            continue; // no LibreOffice Writer
        const testsupport::PdfConversion pdf = testsupport::convertToPdf(file, out.path());
        if (!pdf.skipReason.isEmpty())
            break;
        EXPECT_FALSE(pdf.pdf.isEmpty()) << file.toStdString() << ": " << pdf.error.toStdString();
    }

    // Made again the same day: refused without --overwrite, the file left as it was.
    for (const QString& format : {QStringLiteral("xlsx"), QStringLiteral("docx")}) {
        const QString file = format == QLatin1String("xlsx") ? written[0] : written[2];
        testsupport::writeFile(file, "kept");
        CommandRun r = granelctl(common + QStringList{QStringLiteral("--format"), format});
        EXPECT_EQ(r.code, 2) << format.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--overwrite"))) << r.err.toStdString();
        EXPECT_EQ(testsupport::readFile(file), QByteArray("kept"));
        r = granelctl(common +
                      QStringList{QStringLiteral("--format"), format, QStringLiteral("--overwrite")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, file);
        EXPECT_NE(testsupport::readFile(file), QByteArray("kept"));
    }
}

} // namespace
