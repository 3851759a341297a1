// The administration page on the demo region: the recoding directory, then form 47 from the demo
// workbook, whose formed tables the page prepares for export (form 47 ticked with the formed
// tables, the territory consolidation as the institution) and exports.
#include "database/ReportDatabaseFixture.h"
#include "dbase/DbfTable.h"
#include "form47/MedstatDemoFiles.h"
#include "form47/widgets/MedstatPage.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList ticked(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// The demo database with the demo Medstat folder and conditions workbook in a folder of their own,
// and the page's context over them (files it opens are noted).
class MedstatPageTest : public ::testing::Test
{
protected:
    MedstatPageTest()
    {
        form47::MedstatDemoFiles::writeFolder(folder, year);
        form47::MedstatDemoFiles::writeConditionsWorkbook(workbook);
        c.database = &fx.database();
        c.prompter = &prompter;
        c.medstatDir = folder;
        c.rulesPath = workbook;
        c.territory = form47::MedstatDemoFiles::territory();
        c.outputFolder = dir.path();
        c.openFile = [this](const QString& path) {
            opened << path;
            return true;
        };
    }

    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    const int year = dbtest::ReportDatabaseFixture::demoCurrentYear() - 1;
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(form47::MedstatDemoFiles::folderName());
    const QString workbook = QDir(dir.path()).filePath(form47::MedstatDemoFiles::workbookName());
    ui::ScriptedPrompter prompter;
    QStringList opened;
    form47::MedstatPageContext c;
};

} // namespace

TEST_F(MedstatPageTest, FormationPreparesTheExportOfTheFormedTables)
{
    form47::MedstatPage page(c);
    page.setYears(year, year);
    page.recodeClicked();
    // The export's progress shows in its own half, not in the formation's.
    EXPECT_EQ(page.exportMemo()->text().trimmed(), QStringLiteral("Справочник соответствия построен"));
    EXPECT_TRUE(page.formationMemo()->text().isEmpty()) << page.formationMemo()->text().toStdString();

    for (int i = 0; i < page.form47Tables()->count(); ++i)
        page.form47Tables()->item(i)->setCheckState(Qt::Checked);
    page.formClicked();
    EXPECT_TRUE(page.formationResult()->text().contains(QStringLiteral("Успешно сформированы: 1, 2")))
        << page.formationResult()->text().toStdString();
    EXPECT_EQ(opened.size(), 1);
    // The demo names form 47 "ф.47": the form of that number is ticked.
    EXPECT_EQ(ticked(page.formList()), QStringList{QStringLiteral("ф.47")});
    EXPECT_TRUE(page.exportButton()->isEnabled());

    prompter.clear();
    prompter.answer(ui::Answer::Yes); // the folder's name does not hold the year
    page.exportClicked();
    EXPECT_TRUE(page.exportResult()->text().contains(QStringLiteral("Добавлены: ф.47")))
        << page.exportResult()->text().toStdString() << prompter.messages().join('|').toStdString();
    const dbase::DbfTable m(QDir(folder).filePath(QStringLiteral("medctat.dbf")));
    int form47Records = 0;
    for (qint64 r = 0; r < m.recordCount(); ++r)
        form47Records += m.text(r, m.requireField("A4")) == QStringLiteral("0470000");
    EXPECT_EQ(form47Records, 6); // table 1's four rows and table 2's two
}

// A year that is not a number is said, and nothing is built, exported or formed.
TEST_F(MedstatPageTest, AYearThatIsNotANumberIsSaid)
{
    form47::MedstatPage page(c);
    page.setYears(year, year);
    // Both year boxes (export and formation) get the unreadable year.
    for (QLineEdit* e : page.findChildren<QLineEdit*>())
        if (e->text() == QString::number(year))
            e->setText(QStringLiteral("20x5"));
    page.recodeClicked();
    page.exportClicked();
    page.formClicked();
    const QString said = QStringLiteral("'20x5' не является целым числом");
    EXPECT_EQ(prompter.messages(), (QStringList{said, said, said}));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("convert.dbf"))));
}
