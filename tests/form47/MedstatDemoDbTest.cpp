// The administration page's three jobs on the demo region with the demo's own Medstat folder and
// conditions workbook: the recoding directory, the export of the region consolidation (read back
// by python3-dbf as well as by our reader, its index checked) and the formation of form 47, whose
// stored figures are exported in their turn.
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/CdxIndex.h"
#include "dbase/DbfTable.h"
#include "form47/Form47Access.h"
#include "form47/Medstat.h"
#include "form47/MedstatCodes.h"
#include "form47/MedstatDemoFiles.h"
#include "form47/WorkbookFormation.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using form47::MedstatDemoFiles;

namespace {

struct MedstatDemo : ::testing::Test
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    QTemporaryDir dir;
    int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    QString yy = form47::twoDigitYear(year);
    QString folder = QDir(dir.path()).filePath(MedstatDemoFiles::folderName());

    // Stored figure data_k of institution (or consolidation) lpu.
    std::optional<double> figure(int lpu, int forma, int tabl, int nstr, int k)
    {
        return dbtest::storedFigure(fx.database(), year, lpu, forma, tabl, nstr, k);
    }
    double sum(const QList<int>& lpus, int forma, int tabl, int nstr, int k)
    {
        double s = 0;
        for (int lpu : lpus)
            s += figure(lpu, forma, tabl, nstr, k).value_or(0);
        return s;
    }

    // medctat.dbf as python3-dbf reads it: "A1|A2|A4|A5|A6" -> the values of A83..A814 (the figure
    // columns of table 3100, numbered from 3).
    std::optional<QHash<QString, QList<double>>> readIndependently(const QString& path)
    {
        const QString script = QStringLiteral(
            "import sys, dbf\n"
            "t = dbf.Table(sys.argv[1], codepage='cp866')\n"
            "t.open(dbf.READ_ONLY)\n"
            "for r in t:\n"
            "    key = '|'.join(r[f].strip() for f in ('a1', 'a2', 'a4', 'a5', 'a6'))\n"
            "    vals = ['' if r['a8%d' % c] is None else repr(float(r['a8%d' % c])) for c in range(3, 15)]\n"
            "    print(key + '=' + ';'.join(vals))\n"
            "t.close()\n");
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return std::nullopt;
        QHash<QString, QList<double>> out;
        for (const QString& line :
             QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            QList<double> values;
            for (const QString& v : line.section('=', 1).split(';'))
                values << (v.isEmpty() ? -1 : v.toDouble());
            out.insert(line.section('=', 0, 0), values);
        }
        return out;
    }
    static bool pythonDbfPresent()
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbf")});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

} // namespace

TEST_F(MedstatDemo, RecodingExportAndFormationOnTheDemoFolderAndWorkbook)
{
    MedstatDemoFiles::writeFolder(folder, year);
    const QString workbook = QDir(dir.path()).filePath(MedstatDemoFiles::workbookName());
    MedstatDemoFiles::writeConditionsWorkbook(workbook);
    form47::Medstat medstat(fx.database(), prompter, progress);

    // The recoding directory of every form of the year.
    const QStringList forms = form47::Medstat::formsOfYear(fx.database(), year);
    ASSERT_TRUE(medstat.buildRecoding(folder, year, forms)) << prompter.messages().join('|').toStdString();
    // Besides ф.12-Д-1, the demo's other test forms are unknown to the folder too.
    ASSERT_EQ(prompter.messages().size(), 1);
    const QString lists = prompter.messages()[0];
    EXPECT_TRUE(lists.startsWith(QStringLiteral("Формы, отсутствующие в медстате: "))) << lists.toStdString();
    EXPECT_TRUE(lists.contains(QStringLiteral("ф.12-Д-1 ГОДовая")));
    EXPECT_FALSE(lists.contains(QStringLiteral("ф.30,")));
    EXPECT_TRUE(lists.endsWith(QStringLiteral("\r\nТаблицы с несовпадениями: 62,2000")));
    const dbase::CdxReader convertIndex(QDir(folder).filePath(QStringLiteral("convert.cdx")));
    EXPECT_TRUE(convertIndex.check(QStringLiteral("MDI")).isEmpty());

    // The export of the region consolidation: the four beds records are edited, the rest appended;
    // another territory and the year before are left alone.
    const QString medctat = QDir(folder).filePath(QStringLiteral("medctat.dbf"));
    const qint64 before = dbase::DbfTable(medctat).recordCount();
    prompter.clear();
    prompter.answer(ui::Answer::Yes); // the folder's name does not hold the year
    form47::MedstatExportRequest request{folder, year, 9, forms, false, {}, MedstatDemoFiles::territory()};
    const auto result = medstat.exportFigures(request);
    ASSERT_TRUE(result.has_value()) << prompter.messages().join('|').toStdString();
    EXPECT_TRUE(result->changed.contains(QStringLiteral("ф.30")));
    EXPECT_TRUE(result->added.contains(QStringLiteral("ф.12")));
    const dbase::DbfTable m(medctat);
    EXPECT_EQ(m.recordCount(), before + result->records - 4);
    const dbase::CdxReader index(QDir(folder).filePath(QStringLiteral("medctat.cdx")));
    EXPECT_TRUE(index.check(QStringLiteral("MDI")).isEmpty());
    EXPECT_EQ(index.keys(QStringLiteral("MDI")).size(), m.recordCount());
    const QString bedsKey = yy + QStringLiteral("69000300000003100010");
    EXPECT_EQ(index.find(QStringLiteral("MDI"), bedsKey.toLatin1()), 1u); // the first record, edited

    if (!pythonDbfPresent()) {
        ADD_FAILURE() << "python3-dbf is missing (scripts/install-deps installs it)";
    } else {
        const auto read = readIndependently(medctat);
        ASSERT_TRUE(read.has_value());
        const QString prefix = yy + QStringLiteral("|6900|0300000|003100|");
        for (int row = 1; row <= 4; ++row)
            for (int k : {1, 4, 5, 12})
                EXPECT_EQ(read->value(prefix + QStringLiteral("%1").arg(row * 10, 3, 10, QLatin1Char('0')))
                              .value(k - 1),
                          figure(9, 30, 3100, row, k).value_or(-1))
                    << row << ' ' << k;
        EXPECT_EQ(read->value(yy + QStringLiteral("|6900|0120000|001000|006")).value(0),
                  figure(9, 12, 1000, 6, 1).value_or(-1));
        EXPECT_EQ(read->value(yy + QStringLiteral("|6901|0300000|003100|010")).value(0), 5001.0);
        EXPECT_EQ(
            read->value(form47::twoDigitYear(year - 1) + QStringLiteral("|6900|0300000|003100|010")).value(0),
            7001.0);
    }

    // Form 47 from the demo workbook, into the territory consolidation 48.
    sheet::Workbook book;
    book.read(workbook);
    form47::WorkbookFormation formation(fx.database(), prompter, progress);
    const form47::FormationResult formed = formation.form(book, year, 48, {1, 2});
    EXPECT_EQ(formed.formed, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(formed.errors.isEmpty()) << formed.errors.join(' ').toStdString();
    const QList<int> hospitals = {150100, 150200, 210100, 220100, 230100, 240100};
    const QList<int> rural = {220100, 220200, 230100, 230200, 240100};
    EXPECT_EQ(figure(48, 47, 1, 1, 1), 6.0);
    EXPECT_EQ(figure(48, 47, 1, 1, 2), sum(hospitals, 30, 3100, 1, 4));
    EXPECT_EQ(figure(48, 47, 1, 3, 2), sum({150300}, 30, 3100, 1, 4));
    EXPECT_EQ(figure(48, 47, 1, 4, 1), 2.0);
    EXPECT_EQ(figure(48, 47, 2, 1, 1), figure(9, 62, 1000, 2, 1).value_or(0));
    EXPECT_EQ(figure(48, 47, 2, 1, 3), figure(9, 62, 1000, 1, 1).value_or(0) + 120);
    EXPECT_EQ(figure(48, 47, 2, 2, 2), sum(rural, 30, 3100, 1, 5));
    EXPECT_GT(*figure(48, 47, 1, 1, 2), 0);

    // The formed tables exported table by table, as the page prepares it.
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    QList<int> keys;
    for (const auto& t : form47::Medstat::tablesOfForm(fx.database(), year, QStringLiteral("ф.47")))
        keys << t.idTabl;
    const auto exported = medstat.exportFigures(
        {folder, year, 48, {QStringLiteral("ф.47")}, true, keys, MedstatDemoFiles::territory()});
    ASSERT_TRUE(exported.has_value()) << prompter.messages().join('|').toStdString();
    const dbase::DbfTable after(medctat);
    const int a4 = after.requireField("A4"), a5 = after.requireField("A5"), a6 = after.requireField("A6");
    std::optional<double> calls;
    for (qint64 r = 0; r < after.recordCount(); ++r)
        if (after.text(r, a4) == QStringLiteral("0470000") && after.text(r, a5) == QStringLiteral("000002") &&
            after.text(r, a6) == QStringLiteral("001"))
            calls = after.number(r, after.requireField("A85")); // figure 3 of columns from 3
    EXPECT_EQ(calls, figure(48, 47, 2, 1, 3));
}

// The page is the regional office's: only a workstation registered for the office sees it, not an
// administrator at a hospital's workstation nor an unregistered one.
TEST(MedstatPageAccess, OnlyTheOfficesWorkstation)
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    {
        db::Transaction tr(fx.database());
        db::Statement reg(tr, QStringLiteral("execute procedure Update_registr_lpu(:r, :n)"));
        for (const auto& [lpu, name] :
             {std::pair{form47::medstatOfficeRegistration, "1001"}, std::pair{150100, "1002"}}) {
            reg.set(QStringLiteral("r"), lpu);
            reg.set(QStringLiteral("n"), QString::fromLatin1(name));
            reg.execute();
        }
        tr.commit();
    }
    EXPECT_TRUE(form47::mayUseMedstatPage(fx.database(), QStringLiteral("1001")));
    EXPECT_FALSE(form47::mayUseMedstatPage(fx.database(), QStringLiteral("1002")));
    EXPECT_FALSE(form47::mayUseMedstatPage(fx.database(), QStringLiteral("1003")));
}
