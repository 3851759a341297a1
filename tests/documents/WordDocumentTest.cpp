// Word-processor documents of the demo: the shipped template of form 12 filled for an institution
// and compared cell by cell with the stored figures; the messages of the failures.
#include "DocxFixture.h"

#include "documents/DocumentBatch.h"
#include "documents/DocumentCatalog.h"
#include "documents/WordDocument.h"

#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"
#include "ui/Progress.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using namespace documents;

// The one institution every build uses; the constructor rewrites its phone and head-physician
// fields so the filled document's text can be checked.
constexpr int kLpu = 220100;

// Each test gets its own demo database, a temporary output folder with a "Template" subfolder, and
// a scripted prompter that records messages and questions instead of showing them.
class WordDocumentTest : public ::testing::Test
{
protected:
    WordDocumentTest()
    {
        // The templates folder must exist before a test copies or writes a template into it, since
        // QFile::copy does not create missing folders.
        QDir().mkpath(templates());
        db::Transaction tr(fx.database());
        // Builds use the year before the demo's current year. The catalog gives form 12's layout
        // year for it, and that layout year goes into the template's file name.
        year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
        layoutYear = DocumentCatalog(tr).layoutYear(QStringLiteral("ф.12"), year);
        // With the head physician's phone cleared and the statistician's set, the test expects
        // "Телефон: 2-22-22" in the document.
        db::Statement st(tr, QStringLiteral("update lpu set telefon_glavvr = null, telefon_stat = '2-22-22', "
                                            "fio_glavvr = 'Иванов И.И.' where id_lpu = :l"));
        st.set(QStringLiteral("l"), kLpu);
        st.execute();
        // The update is committed before any build, which is handed the database rather than this
        // transaction.
        tr.commit();
    }
    QString templates() const { return out.filePath(QStringLiteral("Template")); }
    QString templateFile() const
    {
        // The name carries the layout year, so a different layoutYear looks for a different
        // template file.
        return QDir(templates()).filePath(QStringLiteral("12_%1.dotx").arg(layoutYear));
    }
    void installDemoTemplate()
    {
        // QFile::copy does not overwrite an existing file, so this runs once per test on a fresh
        // output folder.
        ASSERT_TRUE(QFile::copy(QStringLiteral(GRANEL_SOURCE_DIR "/database/demo/files/template_12.dotx"),
                                templateFile()));
    }
    WordResult build()
    {
        WordDocumentRequest r;
        r.formShort = QStringLiteral("ф.12");
        r.notify = false;
        r.institution = QStringLiteral("Березовская ЦРБ");
        r.year = year;
        r.idLpu = kLpu;
        r.layoutYear = layoutYear;
        // A fixed date, so the expected file name and the signature line do not depend on the day
        // the test runs.
        r.today = QDate(2016, 3, 5);
        // A new WordDocument for each build; it writes into the output folder, reads templates
        // from the templates folder and reports through the scripted prompter.
        return WordDocument(fx.database(), prompter, progress, {out.path(), {}, templates()})
            .buildWordDocument(r);
    }
    // The stored row of table 1000 (the version in force) as the document types it.
    QList<QStringList> expectedTable(int tabl, int rows)
    {
        // Takes the table in force for the layout year and its stored figures for the institution.
        // It types up to `rows` rows of four cells each: a non-zero figure through cutFigure, a
        // missing or zero one as "-".
        db::Transaction tr(fx.database());
        DocumentCatalog catalog(tr);
        const int forma = *catalog.formaOf(QStringLiteral("ф.12"));
        const int id = catalog.tableIdInLayoutYear(layoutYear, forma, tabl);
        const TableFigures figures = catalog.figures(year, kLpu, id);
        QList<QStringList> table;
        // mid(0, rows) keeps at most the first `rows` catalog rows, and fewer when the table has
        // fewer.
        for (const CatalogRow& row : catalog.rows(id, true).mid(0, rows)) {
            QStringList cells;
            const FigureRow* f = figures.find(row.nstr);
            for (int k = 1; k <= 4; ++k) {
                const auto v = f ? f->value(k) : std::nullopt;
                cells << (v && *v != 0 ? cutFigure(*v) : QStringLiteral("-"));
            }
            table << cells;
        }
        return table;
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    testsupport::TempDir out;
    ui::ScriptedPrompter prompter;
    ui::NullProgress progress;
    int year = 0;
    int layoutYear = 0;
};

TEST_F(WordDocumentTest, DemoTemplateFilledCellByCell)
{
    installDemoTemplate();
    const WordResult r = build();
    // On failure the recorded messages are printed, since they carry the reason the build gave up.
    ASSERT_TRUE(r.built) << prompter.messages().join(u'|').toStdString();
    // A clean build of the shipped template reports nothing at all.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'|').toStdString();
    EXPECT_EQ(QFileInfo(r.savedPath).fileName(),
              QStringLiteral("12f%1_Березовская ЦРБ_от5_3_2016.docx").arg(year));

    const office::DocxDocument doc(r.savedPath);
    const QString text = doc.plainText();
    EXPECT_TRUE(text.contains(QStringLiteral(" за %1 год").arg(year)));
    EXPECT_TRUE(text.contains(QStringLiteral("организации: Березовская ЦРБ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Главный врач: Иванов И.И.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Телефон: 2-22-22\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("«5» марта 2016 г.")));

    // Table 1000, the whole table; table 2000 from its rows, block and single-cell bookmarks.
    for (const auto& [index, tabl, rows] : {std::tuple{0, 1000, 6}, std::tuple{1, 2000, 5}}) {
        // index is the table's position in the document; tabl and rows say which catalog table and
        // how many rows to compare.
        const QList<QStringList> cells = doc.tableTexts(index);
        const QList<QStringList> expected = expectedTable(tabl, rows);
        ASSERT_FALSE(expected.isEmpty());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(cells[i + 1].mid(2), expected[i]) << "table " << tabl << " row " << i + 1;
    }
}

TEST_F(WordDocumentTest, MissingAndBrokenTemplates)
{
    // With no template file at all, the build fails with a message naming the expected path.
    EXPECT_FALSE(build().built);
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Не удалось открыть шаблон документа: ") + templateFile()});

    prompter.clear();
    QFile f(templateFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that starts like a zip package but is not one: the message adds the reason in
    // parentheses after the path.
    f.write("PK not really");
    f.close();
    EXPECT_FALSE(build().built);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].startsWith(QStringLiteral("Не удалось открыть шаблон документа: ") +
                                                  templateFile() + QStringLiteral(" (")));
    // A failed open leaves no document in the output folder.
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());

    // A package a word processor would refuse: refused before filling, naming the file and the fault.
    prompter.clear();
    // A valid package with one table bookmark, after which its part-type list is removed. The open
    // must refuse it and name the missing part.
    doctest::writeDocx(templateFile(), doctest::table(2, 2, {{0, 0, QStringLiteral("t1000")}}));
    office::ZipParts parts = office::readZipParts(templateFile());
    parts.removeIf([](const auto& p) { return p.first == QStringLiteral("[Content_Types].xml"); });
    office::writeZipParts(parts, templateFile());
    EXPECT_FALSE(build().built);
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Не удалось открыть шаблон документа: ") + templateFile() +
                          QStringLiteral(" (нет списка типов частей [Content_Types].xml)")});
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());
}

TEST_F(WordDocumentTest, UnreadableBookmarkEndsTheBuildWithoutAFile)
{
    // One readable bookmark and one whose table number is not a number. The build stops with a
    // single message naming the bad bookmark and writes no file.
    doctest::writeDocx(templateFile(), QStringLiteral("<w:p>") +
                                           doctest::bookmark(QStringLiteral("t1000"), 1) +
                                           QStringLiteral("</w:p>") +
                                           doctest::table(2, 2, {{0, 0, QStringLiteral("t10x0_1to2")}}));
    EXPECT_FALSE(build().built);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains(QStringLiteral("t10x0_1to2")));
    EXPECT_TRUE(QDir(out.path()).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());
}

TEST_F(WordDocumentTest, MissingRowsAndBlocksPastTheTableAreReportedOnce)
{
    doctest::writeDocx(templateFile(), doctest::table(1, 1, {{0, 0, QStringLiteral("t1000_99to100")}}) +
                                           doctest::table(2, 2, {{0, 0, QStringLiteral("t1000")}}) +
                                           doctest::table(2, 2, {{0, 0, QStringLiteral("t9999")}}));
    // Table 9999 is no table of the form: the build stops there.
    EXPECT_FALSE(build().built);
    // Rows 99 and 100 of table 1000 are absent, yet only row 99 is reported. Table 9999 then ends
    // the build with the form/table message.
    EXPECT_EQ(prompter.messages(), (QStringList{QStringLiteral("Не найдена строка 99,  табл.1000"),
                                                QStringLiteral("Некорректное значение формы/таблицы")}));

    prompter.clear();
    doctest::writeDocx(templateFile(), doctest::table(1, 1, {{0, 0, QStringLiteral("t1000_99to100")}}) +
                                           doctest::table(2, 2, {{0, 0, QStringLiteral("t1000")}}));
    // Without the unknown table the build succeeds. Its second message says the values did not all
    // fit: the whole table 1000 goes into a 2×2 table.
    const WordResult r = build();
    ASSERT_TRUE(r.built);
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].startsWith(QStringLiteral("Не все значения поместились")));
    const office::DocxDocument doc(r.savedPath);
    // The target table keeps its two rows and two columns; values that do not fit are dropped, not
    // added as rows.
    EXPECT_EQ(doc.tableTexts(1)[0].size(), 2);
    EXPECT_EQ(doc.tableTexts(1).size(), 2);
}

TEST_F(WordDocumentTest, BatchWritesOneDocumentPerInstitutionAndForm)
{
    installDemoTemplate();
    ui::NullProgress quiet;
    DocumentBatch batch(prompter, quiet);
    // The same institution under two names gives two files, because the institution's name is part
    // of each file name.
    const int made =
        batch.run({{QStringLiteral("ф.12")},
                   {{kLpu, QStringLiteral("Березовская ЦРБ")}, {kLpu, QStringLiteral("Копия ЦРБ")}},
                   false,
                   true},
                  annualBatchDocument(fx.database(), prompter, {out.path(), {}, templates()}, year));
    EXPECT_EQ(made, 2);
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.docx")}, QDir::Files);
    EXPECT_EQ(files.size(), 2);
    // A successful run leaves exactly one message.
    EXPECT_EQ(prompter.messages().size(), 1);

    // The same run again: one question for the whole run; "No" keeps every file and the run goes on.
    for (const QString& f : files)
        testsupport::writeFile(QDir(out.path()).filePath(f), "kept");
    prompter.clear();
    prompter.answer(ui::Answer::No);
    const BatchRequest again{{QStringLiteral("ф.12")},
                             {{kLpu, QStringLiteral("Березовская ЦРБ")}, {kLpu, QStringLiteral("Копия ЦРБ")}},
                             false,
                             true};
    // Answering No keeps the existing files, yet the run still counts both documents as made.
    EXPECT_EQ(
        batch.run(again, annualBatchDocument(fx.database(), prompter, {out.path(), {}, templates()}, year)),
        2);
    // The prompter is asked only once for both existing files.
    EXPECT_EQ(prompter.questions().size(), 1);
    for (const QString& f : files)
        EXPECT_EQ(testsupport::readFile(QDir(out.path()).filePath(f)), QByteArray("kept")) << f.toStdString();

    // "Yes" replaces every one of them, still asked once.
    prompter.clear();
    prompter.answer(ui::Answer::Yes);
    EXPECT_EQ(
        batch.run(again, annualBatchDocument(fx.database(), prompter, {out.path(), {}, templates()}, year)),
        2);
    EXPECT_EQ(prompter.questions().size(), 1);
    for (const QString& f : files)
        EXPECT_NE(testsupport::readFile(QDir(out.path()).filePath(f)), QByteArray("kept")) << f.toStdString();
}

TEST_F(WordDocumentTest, LibreOfficeConvertsTheFilledTemplate)
{
    // The conversion test needs a LibreOffice executable on the path and its Writer library.
    // Without either it is skipped rather than failed.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libswlo.so")))
        GTEST_SKIP() << "LibreOffice Writer (libreoffice-writer-nogui) is not installed";
    installDemoTemplate();
    const WordResult r = build();
    ASSERT_TRUE(r.built);
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), out.path(), r.savedPath});
    // The conversion may take up to two minutes. The PDF is expected beside the document under the
    // same base name.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(r.savedPath).path() + u'/' +
                                  QFileInfo(r.savedPath).completeBaseName() + QStringLiteral(".pdf")));
}

} // namespace
