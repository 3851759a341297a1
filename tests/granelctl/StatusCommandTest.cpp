// granelctl status over the region with an institution in every state: the lines agree with the
// hand-counted states and tallies; filters and refusals; the .xlsx it writes read by an independent
// reader and opened by LibreOffice (each skipped, saying why, when not installed).
#include "CommandRun.h"

#include "campaign/CampaignFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using granelctltest::CommandRun;
using granelctltest::granelctl;

// Each test gets a database filled by loadEveryState and runs status for 2024 through the separate
// granelctl process.
class StatusCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        campaigntest::loadEveryState(fx.database());
        // The data is loaded before detaching, so granelctl reads it through fx.path().
        fx.detach();
    }

    // Extra arguments are appended after the fixed --database and --year 2024, so a case can add
    // filters or unknown options.
    CommandRun status(QStringList extra = {})
    {
        return granelctl(QStringList{"status", "--database", fx.path(), "--year", "2024"} + extra);
    }

    // This fixture is default-constructed, without demo content. Every institution and state
    // therefore comes from loadEveryState.
    dbtest::ReportDatabaseFixture fx;
};

TEST_F(StatusCommandTest, PrintsTheHandCountedStateOfEveryInstitutionAndForm)
{
    const CommandRun r = status();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Rows are tab-separated: six fields per institution and form, three per tally. An institution
    // counts as submitted only when none of its forms lacks data. So 1003 fails Альфа's tally
    // because its ф.12 has no data, yet its ф.30 with errors still counts in "5 из 6". The
    // region's 5 of 7 is 1 + 3 + 1, and the form percentages are 1/3 = 33,3% and 5/6 = 83,3%, with
    // a decimal comma.
    const QStringList expected = {
        "Сдача отчетов за 2024 год",
        "район\tкод\tучреждение\tформа\tсостояние\tподробности",
        "Альфа\t1001\tАльфа: нет данных\tф.12\tнет данных\t",
        "Альфа\t1001\tАльфа: нет данных\tф.30\tнет данных\t",
        "Альфа\t1002\tАльфа: данные\tф.30\tданные 01.03.2024 10:00\tизменены 01.03.2024 10:00",
        "Альфа\t1003\tАльфа: ошибки\tф.12\tнет данных\t",
        "Альфа\t1003\tАльфа: ошибки\tф.30\tошибок: 2\tизменены 01.03.2024 10:00; контроль 02.03.2024 09:00: "
        "ошибок 2",
        "Бета\t1004\tБета: пройден\tф.30\tконтроль пройден\tизменены 01.03.2024 10:00; контроль 02.03.2024 "
        "09:00: ошибок 0; открыта: Иванова И.И.",
        "Бета\t1005\tБета: утверждена\tф.30\tутверждена\tизменены 01.03.2024 10:00",
        "Бета\t1006\tБета: устарел\tф.30\tданные 05.03.2024 12:00\tизменены 05.03.2024 12:00; контроль "
        "01.03.2024 11:00: ошибок 3",
        "Вне районов\t1008\tБез района\tф.12\tданные 05.03.2024 09:00:00\tизменены 05.03.2024 09:00:00",
        "итого\tАльфа\tсдали 1 из 3",
        "итого\tБета\tсдали 3 из 3",
        "итого\tВне районов\tсдали 1 из 1",
        "итого\tобласть\tсдали 5 из 7",
        "форма\tф.12\t1 из 3 (33,3%)",
        "форма\tф.30\t5 из 6 (83,3%)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(StatusCommandTest, FiltersAndRefusals)
{
    struct Case
    {
        QStringList args;
        int code;
        QStringList keys; // institutions listed, in order
        const char* region;
        const char* err;
    };
    // In the code-0 cases, 1003's ф.30 with errors is listed as missing alongside the no-data
    // rows. The district filter is given once by code (21) and once by a lowercase name. The
    // code-2 cases are refusals, where only the exit code and stderr are checked.
    const Case cases[] = {
        {{"--missing-only"}, 0, {"1001", "1001", "1003", "1003"}, "сдали 0 из 2", ""},
        {{"--form", "ф.12"}, 0, {"1001", "1003", "1008"}, "сдали 1 из 3", ""},
        {{"--form", "30", "--missing-only"}, 0, {"1001"}, "сдали 0 из 1", ""},
        {{"--district", "21"}, 0, {"1004", "1005", "1006"}, "сдали 3 из 3", ""},
        {{"--district", "альфа", "--form", "12"}, 0, {"1001", "1003"}, "сдали 0 из 2", ""},
        {{"--district", "99"}, 2, {}, "", "нет района 99"},
        {{"--form", "ф.47"}, 2, {}, "", ""},
        {{"--period", "8"}, 2, {}, "", "Использование"},
        {{"--frobnicate"}, 2, {}, "", "лишний аргумент --frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CommandRun r = status(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // An empty expected string is contained in any stderr, so cases with "" check only the
        // code.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        if (c.code != 0)
            continue;
        QStringList keys;
        QString region;
        for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            // A line with six fields that is not the header is an institution row, and its field 1
            // is the code.
            if (f.size() == 6 && f[1] != "код")
                keys << f[1];
            // Only filtered runs print the "отбор" tally, and every code-0 case here filters
            // something.
            if (line.startsWith("итого\tотбор\t"))
                region = f[2];
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(region, QString::fromUtf8(c.region));
    }
}

TEST_F(StatusCommandTest, TheWorkbookReadsBackElsewhere)
{
    testsupport::TempDir dir;
    const QString book = QDir(dir.path()).filePath("status.xlsx");
    const CommandRun r = status({"--out", book});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(book));

    // An independent reader: the cells and the fill of a failing cell.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    QProcess check;
    if (!python.isEmpty()) {
        // The script keys rows by column A from row 4 and finds the ф.30 column in header row 3.
        // It prints A1, A2, the 1003 ф.30 cell with the last six hex digits of its fill colour,
        // and the 1005 ф.30 cell. It prints SKIP instead when openpyxl is missing.
        check.start(python, {"-c", R"(
import sys
try:
    import openpyxl
except ImportError:
    print("SKIP"); sys.exit(0)
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = {r[0].value: r for r in ws.iter_rows(min_row=4) if r[0].value is not None}
heads = [c.value for c in ws[3]]
f30 = heads.index("ф.30")
cell = rows[1003][f30]
print(ws["A1"].value)
print(ws["A2"].value)
print(cell.value, cell.fill.fgColor.rgb[-6:])
print(rows[1005][f30].value)
)",
                             book});
        ASSERT_TRUE(check.waitForFinished(60000));
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        // A missing openpyxl is reported on stdout instead of failing the test.
        if (out.trimmed() == "SKIP") {
            std::cout << "python3-openpyxl is not installed: the independent reader was skipped\n";
        } else {
            EXPECT_EQ(out,
                      "Сдача отчетов за 2024 год\nПо области: сдали 5 из 7\nошибок: 2 F8C07E\nутверждена\n")
                << check.readAllStandardError().toStdString();
        }
    }

    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed: the workbook was not opened by LibreOffice";
    QProcess convert;
    // A private profile directory under the temporary folder keeps the conversion away from the
    // user's LibreOffice profile. The filter options fix the CSV separators and encoding the
    // expectations below rely on.
    convert.start(soffice,
                  {"--headless", "-env:UserInstallation=file://" + dir.path() + "/lo", "--convert-to",
                   "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", dir.path(), book});
    ASSERT_TRUE(convert.waitForFinished(180000));
    // LibreOffice names the output after the book, status.csv, inside --outdir.
    QFile csv(QDir(dir.path()).filePath("status.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(csv.readAll());
    // Row 1003 runs code, name, ф.12 state, ф.30 state, then its own tally of one submitted form
    // out of two.
    EXPECT_TRUE(text.contains("1003,Альфа: ошибки,нет данных,ошибок: 2,1 из 2")) << text.toStdString();
    // Cells whose text holds a comma, such as "33,3%", come out quoted in the CSV.
    EXPECT_TRUE(text.contains("По области,\"1 из 3 (33,3%)\",\"5 из 6 (83,3%)\",сдали 5 из 7"))
        << text.toStdString();
}

} // namespace
