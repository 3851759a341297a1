// Every figure of a demo institution in every document made of it, checked from the outside: the
// annual workbook and the word-processor document of each form the institution reports, and the
// quarterly workbook, are read by python3 (openpyxl, zipfile), and each non-zero stored figure is
// looked for at the row of its number and the column of its number; LibreOffice then opens every
// file. The figures come from the database by our own SQL, not through the documents' catalogue.
#include "documents/AnnualWorkbook.h"
#include "documents/DocumentCatalog.h"
#include "documents/QuarterlyWorkbook.h"
#include "documents/WordDocument.h"

#include "IndependentReader.h"
#include "PdfConversion.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace documents;

constexpr int kLpu = 220100;
const QString kInstitution = QStringLiteral("ГБУЗ \"Березовская центральная районная больница\"");

struct Figure
{
    int tabl = 0; // table number (annual) or table key (quarterly)
    int nstr = 0;
    int ncol = 0;
    double value = 0;
};

// Non-zero figures of the institution: DATA_k of a row is the column numbered m + k - 1, m the
// smallest figure column of its table. Annual: the tables of form forma; quarterly: every table.
QList<Figure> storedFigures(db::Database& database, int year, int forma, int period)
{
    db::Transaction tr(database, db::Transaction::readParameters());
    const bool quarterly = period > 0;
    QString sql =
        quarterly
            ? QStringLiteral("select d.id_tabl, d.nstr, (select min(ncol) from grafs_kvartal g where "
                             "g.id_tabl = d.id_tabl and g.ncol <> 0) as m, d.* from data_kvartal d "
                             "where d.yeary = ? and d.id_lpu = ? and d.kvartal = ?")
            : QStringLiteral("select t.tabl, d.nstr, (select min(ncol) from grafs g where g.id_tabl = "
                             "d.id_tabl and g.ncol <> 0) as m, d.* from data_obl d join tables t on "
                             "t.id_tabl = d.id_tabl where d.yeary = ? and d.id_lpu = ? and t.forma = ?");
    db::Statement st(tr, sql);
    st.set(0, year);
    st.set(1, kLpu);
    st.set(2, quarterly ? period : forma);
    st.execute();
    QList<Figure> out;
    while (st.next()) {
        const int m = st.value(2).toInt();
        for (int k = 1; k <= 25; ++k) {
            const db::Value v = st.value(QStringLiteral("DATA_%1").arg(k));
            if (!v.isNull() && v.toDouble() != 0)
                out.append({st.value(0).toInt(), st.value(1).toInt(), m + k - 1, v.toDouble()});
        }
    }
    return out;
}

// A figure as a document's text shows it: whole numbers plain, others with the decimal comma;
// cut after two decimals (the word-processor document) or in full.
QString asText(double v, bool cut)
{
    if (cut)
        v = std::trunc(v * 100) / 100;
    QString text = QString::number(v, 'f', cut ? 2 : 6);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text.replace(u'.', u',');
}

// Where each figure of a workbook table lies: for every block titled "(T)", the sheet row of each row
// number and the sheet column of each column number; sentences kept as text.
struct WorkbookMap
{
    struct Block
    {
        QMap<int, int> rowOf; // nstr -> sheet row
        QMap<int, int> colOf; // ncol -> sheet column
    };
    QMap<int, QList<Block>> blocks; // table -> its blocks
    QMap<int, QString> sentence;    // table -> its sentence

    explicit WorkbookMap(const testsupport::IndependentRead& read)
    {
        QMap<int, QMap<int, testsupport::ReadCell>> grid; // row -> col -> cell
        int last = 0;
        for (const testsupport::ReadCell& c : read.cells) {
            grid[c.row][c.col] = c;
            last = std::max(last, c.row);
        }
        for (int r = 1; r <= last; ++r) {
            const QString first = grid[r].value(1).text;
            if (!first.startsWith(u'(') || !first.endsWith(u')'))
                continue;
            const int table = first.mid(1, first.size() - 2).toInt();
            const QString next = grid[r + 1].value(1).text;
            // A sentence sits in the row under its title; a grid has its column numbers under the
            // headings, its rows under them until the first empty row.
            int numbers = r + 1;
            while (numbers <= last && grid[numbers].value(1).text != QStringLiteral("                  1") &&
                   !grid[numbers].value(1).text.startsWith(u'('))
                ++numbers;
            if (numbers > last || grid[numbers].value(1).text != QStringLiteral("                  1")) {
                sentence[table] += next;
                continue;
            }
            Block block;
            for (auto it = grid[numbers].begin(); it != grid[numbers].end(); ++it)
                if (it.key() >= 4 && it.value().number)
                    block.colOf[int(it.value().value())] = it.key();
            for (int row = numbers + 1; row <= last && grid[row].contains(2); ++row)
                block.rowOf[int(grid[row][2].value())] = row;
            blocks[table].append(block);
        }
    }
};

// What the cell at the figure's place holds, or why there is none.
QString findInWorkbook(const testsupport::IndependentRead& read, const WorkbookMap& map, const Figure& f)
{
    if (map.sentence.contains(f.tabl)) {
        const QString wanted = QStringLiteral("%1- (%2)").arg(f.ncol).arg(asText(f.value, false));
        return map.sentence[f.tabl].contains(wanted) ? QString() : QStringLiteral("not in the sentence");
    }
    for (const WorkbookMap::Block& block : map.blocks.value(f.tabl)) {
        if (!block.colOf.contains(f.ncol))
            continue;
        if (!block.rowOf.contains(f.nstr))
            return QStringLiteral("no row %1").arg(f.nstr);
        const std::optional<testsupport::ReadCell> c = read.cell(0, block.rowOf[f.nstr], block.colOf[f.ncol]);
        if (!c)
            return QStringLiteral("an empty cell");
        if (c->number)
            return std::abs(c->value() - f.value) < 1e-9 ? QString()
                                                         : QStringLiteral("the number ") + c->text;
        return c->text == asText(f.value, false) ? QString() : QStringLiteral("the text \"%1\"").arg(c->text);
    }
    return QStringLiteral("no column %1").arg(f.ncol);
}

// The word-processor tables of the demo's templates, in document order: (table, first column).
QList<std::pair<int, int>> templateTables(int forma)
{
    switch (forma) {
    case 12: return {{1000, 3}, {2000, 3}, {3000, 3}};
    case 30: return {{1000, 3}, {3100, 3}, {3100, 9}, {2100, 3}, {2100, 9}};
    case 62: return {{1000, 3}, {2000, 3}};
    case 121: return {{1000, 3}};
    case 112: return {{1000, 3}};
    case 130: return {{3100, 3}, {3100, 9}, {2510, 3}};
    default: return {};
    }
}

QString findInWordDocument(const testsupport::IndependentRead& read, int forma, const Figure& f)
{
    const QList<std::pair<int, int>> tables = templateTables(forma);
    for (int i = 0; i < tables.size(); ++i) {
        if (tables[i].first != f.tabl || f.ncol < tables[i].second)
            continue;
        const int col = 3 + f.ncol - tables[i].second;
        for (const testsupport::ReadCell& number : read.cells)
            if (number.part == i && number.col == 2 && number.text == QString::number(f.nstr)) {
                if (!read.cell(i, number.row, col))
                    break; // past this word table's columns: the next table takes them
                const QString text = read.cell(i, number.row, col)->text;
                return text == asText(f.value, true) ? QString() : QStringLiteral("\"%1\"").arg(text);
            }
    }
    return QStringLiteral("no cell");
}

class DemoFiguresInDocumentsTest : public ::testing::Test
{
protected:
    struct Form
    {
        int forma;
        QString shortName;
    };

    // The forms of which the institution has figures in the year.
    QList<Form> forms()
    {
        db::Transaction tr(fx.database(), db::Transaction::readParameters());
        db::Statement st(
            tr, QStringLiteral("select distinct t.forma, (select max(f.name_short) from tables f "
                               "where f.forma = t.forma and f.tabl = 0) from data_obl d join tables t "
                               "on t.id_tabl = d.id_tabl where d.yeary = ? and d.id_lpu = ? "
                               "order by 1"));
        st.set(0, year);
        st.set(1, kLpu);
        st.execute();
        QList<Form> found;
        while (st.next())
            found.append({st.value(0).toInt(), st.value(1).toString().trimmed()});
        return found;
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
};

TEST_F(DemoFiguresInDocumentsTest, EveryStoredFigureIsInEveryDocument)
{
    const QString templates = out.filePath(QStringLiteral("Template"));
    QDir().mkpath(templates);
    QStringList files;
    const QList<Form> all = forms();
    ASSERT_GE(all.size(), 6) << "the institution reports forms 12, 30, 62, 121, 112 and 130";
    for (const Form& form : all) {
        const std::string name = form.shortName.toStdString();
        const QList<Figure> figures = storedFigures(fx.database(), year, form.forma, 0);
        ASSERT_FALSE(figures.isEmpty()) << name;
        int layoutYear = 0;
        {
            db::Transaction tr(fx.database(), db::Transaction::readParameters());
            layoutYear = DocumentCatalog(tr).layoutYear(form.shortName, year);
        }

        // The workbook.
        AnnualDocumentRequest a;
        a.formShort = form.shortName;
        a.notify = false;
        a.institution = kInstitution;
        a.year = year;
        a.idLpu = kLpu;
        a.layoutYear = layoutYear;
        sheet::Workbook book;
        const WorkbookResult built = AnnualWorkbook(fx.database(), prompter, progress, {out.path(), {}, {}})
                                         .buildAnnualWorkbook(book, a);
        ASSERT_TRUE(built.built && !built.savedPath.isEmpty()) << name;
        EXPECT_TRUE(built.leftOut.isEmpty()) << name << ": " << built.leftOut.join(u'|').toStdString();
        files << built.savedPath;
        const testsupport::IndependentRead sheetRead = testsupport::readIndependently(built.savedPath);
        ASSERT_TRUE(sheetRead.error.isEmpty()) << sheetRead.error.toStdString();
        const WorkbookMap map(sheetRead);
        for (const Figure& f : figures) {
            const QString why = findInWorkbook(sheetRead, map, f);
            EXPECT_TRUE(why.isEmpty())
                << name << " workbook, table " << f.tabl << " row " << f.nstr << " column " << f.ncol << " ("
                << f.value << "): " << why.toStdString();
        }

        // The word-processor document from the demo's template of the form.
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_%1.dotx").arg(form.forma),
            QDir(templates).filePath(QStringLiteral("%1_%2.dotx").arg(form.forma).arg(layoutYear))))
            << name << ": the demo has no template of the form";
        WordDocumentRequest w;
        w.formShort = form.shortName;
        w.notify = false;
        w.institution = kInstitution;
        w.year = year;
        w.idLpu = kLpu;
        w.layoutYear = layoutYear;
        const WordResult word =
            WordDocument(fx.database(), prompter, progress, {out.path(), {}, templates}).buildWordDocument(w);
        ASSERT_TRUE(word.built && !word.savedPath.isEmpty()) << name;
        files << word.savedPath;
        const testsupport::IndependentRead docRead = testsupport::readIndependently(word.savedPath);
        ASSERT_TRUE(docRead.error.isEmpty()) << docRead.error.toStdString();
        for (const Figure& f : figures) {
            const QString why = findInWordDocument(docRead, form.forma, f);
            EXPECT_TRUE(why.isEmpty())
                << name << " document, table " << f.tabl << " row " << f.nstr << " column " << f.ncol << " ("
                << f.value << "): " << why.toStdString();
        }
    }
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'|').toStdString();

    // The quarterly workbook of the fourth quarter: every quarterly table with figures.
    QuarterlyDocumentRequest q;
    q.year = year;
    q.period = 4;
    q.periodItem = QStringLiteral("4 квартал");
    q.institution = kInstitution;
    sheet::Workbook quarterlyBook;
    const WorkbookResult quarterly =
        QuarterlyWorkbook(fx.database(), prompter, progress, {out.path(), {}, {}})
            .buildQuarterlyWorkbook(quarterlyBook, q);
    ASSERT_TRUE(quarterly.built && !quarterly.savedPath.isEmpty());
    EXPECT_TRUE(quarterly.leftOut.isEmpty()) << quarterly.leftOut.join(u'|').toStdString();
    files << quarterly.savedPath;
    const testsupport::IndependentRead quarterRead = testsupport::readIndependently(quarterly.savedPath);
    ASSERT_TRUE(quarterRead.error.isEmpty()) << quarterRead.error.toStdString();
    const WorkbookMap quarterMap(quarterRead);
    const QList<Figure> quarterFigures = storedFigures(fx.database(), year, 0, 4);
    ASSERT_GT(quarterFigures.size(), 100);
    for (const Figure& f : quarterFigures) {
        const QString why = findInWorkbook(quarterRead, quarterMap, f);
        EXPECT_TRUE(why.isEmpty()) << "quarterly table " << f.tabl << " row " << f.nstr << " column "
                                   << f.ncol << " (" << f.value << "): " << why.toStdString();
    }

    // LibreOffice opens every file.
    const testsupport::PdfConversions pdfs =
        testsupport::convertAllToPdf(files, out.filePath(QStringLiteral("pdf")));
    if (!pdfs.skipReason.isEmpty())
        GTEST_SKIP() << pdfs.skipReason.toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(pdfs.converted.contains(file)) << file.toStdString() << ": " << pdfs.error.toStdString();
}

} // namespace
