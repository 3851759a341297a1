// The unload and load windows on the demo region: an institution's form unloaded into a chosen
// folder through "Выгрузка базы данных", then loaded from that folder into a second demo database
// through "Загрузка базы данных".
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "exchange/ExchangeCatalogue.h"
#include "exchange/widgets/FolderPanel.h"
#include "exchange/widgets/LoadDialog.h"
#include "exchange/widgets/UnloadDialog.h"
#include "granelctl/DemoRegion.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using exchange::ExchangeCatalogue;
using exchange::ExchangeDialogContext;
using reportdb::DemoRegion;

namespace {

const QString kForm = QStringLiteral("ф.30");
// The regional hospital belongs to district 20 of the demo region, which travels as one archive
// holding all its members.
const QString kArchive = QStringLiteral("year20.zip");

// A demo database with the shared read-write transaction the program keeps open.
struct DemoDatabase
{
    dbtest::ReportDatabaseFixture fx{dbtest::ReportDatabaseFixture::Content::Demo};
    std::unique_ptr<db::Transaction> tr = std::make_unique<db::Transaction>(fx.database());

    // The known figure: beds at the end of the year of the regional hospital (NULL when absent).
    db::Value knownBeds(int year)
    {
        db::Statement st(
            *tr, QStringLiteral("select d.data_4 from data_obl d where d.yeary = :y and d.id_lpu = :l "
                                "and d.nstr = 1 and d.id_tabl = (select max(id_tabl) from tables "
                                "where yeary <= :y and forma = 30 and tabl = 3100)"));
        st.set(QStringLiteral("y"), year);
        st.set(QStringLiteral("l"), DemoRegion::RegionalHospital);
        st.execute();
        return st.next() ? st.value(0) : db::Value();
    }
};

class ExchangeDialogTest : public ::testing::Test
{
protected:
    ExchangeDialogContext context(DemoDatabase& demo)
    {
        ExchangeDialogContext c;
        c.database = &demo.fx.database();
        c.transaction = demo.tr.get();
        c.commit = [&demo] { demo.tr->commitAndRestart(); };
        c.prompter = &prompter;
        c.currentYear = current;
        c.institutions = ExchangeCatalogue::institutionNames(*demo.tr, exchange::Report::Annual);
        c.institution = DemoRegion::regionalHospitalName();
        c.formsOfYear = [&demo](int y) { return ExchangeCatalogue::formNames(*demo.tr, y, 0); };
        c.login = QStringLiteral("OPERATOR");
        c.workFolder = work.path();
        c.tempFolder = work.path();
        c.lastLoadPath = [] { return QString(); };
        c.setLastLoadPath = [this](const QString& path) { lastLoadPath = path; };
        return c;
    }

    static void chooseForm(exchange::ExchangeDialog& window)
    {
        window.allForms()->setChecked(false);
        const int index = window.formList()->findText(kForm);
        ASSERT_GE(index, 0) << window.formList()->count();
        window.formList()->setCurrentIndex(index);
    }

    static QStringList files(exchange::ExchangeDialog& window)
    {
        QStringList names;
        const QListWidget* list = window.findChild<QListWidget*>(QStringLiteral("FileListBox1"));
        for (int i = 0; list && i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Unloads the regional hospital's form through the unload window into the folder chosen with
    // the button "...".
    void unloadThroughTheWindow(DemoDatabase& source)
    {
        exchange::UnloadDialog window(context(source));
        window.show();
        ASSERT_EQ(window.yearEdit()->text(), QString::number(current));
        window.yearEdit()->setText(QString::number(year));
        chooseForm(window);
        ASSERT_EQ(window.institutionList()->currentText(), DemoRegion::regionalHospitalName());

        prompter.answerFile(target.path());
        window.folderPanel()->findChild<QToolButton*>(QStringLiteral("DriveButton"))->click();
        ASSERT_EQ(QDir(window.folderPanel()->folder()), QDir(target.path()));
        EXPECT_FALSE(files(window).contains(kArchive));

        window.findChild<QAction*>(QStringLiteral("ButtonOut"))->trigger();
        // The regional hospital belongs to the district of the regional institutions, so the file
        // holds the whole district, and the message says which institutions it holds.
        ASSERT_EQ(prompter.messages(),
                  QStringList{"Операция успешно завершена\n\nВ файле данные 3 учреждений:\n150100 " +
                              DemoRegion::regionalHospitalName() +
                              "\n150200 ГБУ \"Тальская областная детская больница\""
                              "\n150300 ГБУ \"Тальский областной онкологический диспансер\""});
        EXPECT_TRUE(files(window).contains(kArchive)) << files(window).join(u' ').toStdString();
        prompter.clear();
    }

    const int current = dbtest::ReportDatabaseFixture::demoCurrentYear();
    const int year = current - 1;
    ui::ScriptedPrompter prompter;
    testsupport::TempDir work;
    testsupport::TempDir target;
    QString lastLoadPath;
};

TEST_F(ExchangeDialogTest, UnloadWindowWritesTheArchiveIntoTheChosenFolder)
{
    DemoDatabase source;
    unloadThroughTheWindow(source);
    EXPECT_TRUE(QFileInfo::exists(target.filePath(kArchive)));
}

// The unload window starts on the annual tab's year and form.
TEST_F(ExchangeDialogTest, UnloadWindowStartsOnTheTabsYearAndForm)
{
    DemoDatabase source;
    ExchangeDialogContext c = context(source);
    c.currentYear = year;
    c.form = kForm;
    exchange::UnloadDialog window(c);
    window.show();
    EXPECT_EQ(window.yearEdit()->text(), QString::number(year));
    EXPECT_EQ(window.formList()->currentText(), kForm);
    ASSERT_GT(window.formList()->count(), 1);
    EXPECT_NE(window.formList()->itemText(0), kForm); // not merely the first form
}

TEST_F(ExchangeDialogTest, LoadWindowLoadsTheArchiveIntoAnotherDatabase)
{
    DemoDatabase source;
    unloadThroughTheWindow(source);
    ASSERT_FALSE(HasFatalFailure());

    // The second database lacks the hospital's figures of that year.
    DemoDatabase into;
    db::Statement wipe(*into.tr, QStringLiteral("delete from data_obl where yeary = :y and id_lpu = :l"));
    wipe.set(QStringLiteral("y"), year);
    wipe.set(QStringLiteral("l"), DemoRegion::RegionalHospital);
    wipe.execute();
    into.tr->commitAndRestart();
    ASSERT_TRUE(into.knownBeds(year).isNull());

    exchange::LoadDialog window(context(into));
    window.show();
    EXPECT_EQ(window.yearEdit()->text(), QString::number(year));
    chooseForm(window);
    ASSERT_TRUE(window.folderPanel()->setFolder(target.path()));
    EXPECT_TRUE(files(window).contains(kArchive));

    window.findChild<QAction*>(QStringLiteral("ButtonLoad"))->trigger();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'\n').toStdString();
    EXPECT_EQ(window.memo()->text(), QStringLiteral("Операция успешно завершена"));
    EXPECT_EQ(QDir(lastLoadPath), QDir(target.path()));
    // Committed: another attachment sees the known figure.
    auto other = into.fx.attachAgain();
    db::Transaction read(*other, db::Transaction::readParameters());
    db::Statement st(read, QStringLiteral("select count(*) from data_obl where yeary = :y and id_lpu = :l"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("l"), DemoRegion::RegionalHospital);
    EXPECT_GT(st.scalar().toInt(), 0);
    EXPECT_EQ(into.knownBeds(year).toInt(), DemoRegion::knownBeds(year, current));
    EXPECT_EQ(source.knownBeds(year).toInt(), DemoRegion::knownBeds(year, current));
}

TEST_F(ExchangeDialogTest, WindowsStartInTheUsersLastFolderElseTheSettingsFolder)
{
    DemoDatabase demo;
    testsupport::TempDir forms, lastOut, lastIn;
    ExchangeDialogContext c = context(demo);
    c.formsFolder = forms.path();
    c.lastLoadPath = [] { return QString(); };
    QString remembered;
    c.lastUnloadPath = [&remembered] { return remembered; };
    c.setLastUnloadPath = [&remembered](const QString& path) { remembered = path; };

    // No last folder yet: the settings' folder for report forms, not the home folder.
    exchange::UnloadDialog unload(c);
    unload.prepare(c);
    EXPECT_EQ(QDir(unload.folderPanel()->folder()), QDir(forms.path()));
    exchange::LoadDialog load(c);
    load.prepare(c);
    EXPECT_EQ(QDir(load.folderPanel()->folder()), QDir(forms.path()));

    // A successful unload remembers its folder for the next opening; the load keeps its own.
    unload.yearEdit()->setText(QString::number(year));
    unload.folderPanel()->setFolder(lastOut.path(), true);
    prompter.clear();
    unload.unloadChosenForms();
    EXPECT_EQ(QDir(remembered), QDir(lastOut.path())) << prompter.messages().join("\n").toStdString();
    unload.prepare(c);
    EXPECT_EQ(QDir(unload.folderPanel()->folder()), QDir(lastOut.path()));
    c.lastLoadPath = [&lastIn] { return lastIn.path(); };
    load.prepare(c);
    EXPECT_EQ(QDir(load.folderPanel()->folder()), QDir(lastIn.path()));
}

} // namespace
