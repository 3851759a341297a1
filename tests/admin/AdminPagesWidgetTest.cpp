// The administration pages on a database: a table added through the catalogue page's buttons, the
// rule editor window listing, filtering and exporting, monitoring's two lists.
#include "admin/widgets/CataloguePage.h"
#include "admin/widgets/DataSetModel.h"
#include "admin/widgets/MonitoringPage.h"
#include "admin/widgets/PassportPanel.h"
#include "admin/widgets/RuleEditorDialog.h"
#include "database/ReportDatabaseFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>

namespace {

// Each test gets a database of the given content, one main transaction over it, and an admin
// context whose commit commits and restarts that transaction and whose prompts go to the scripted
// prompter.
struct PageSetup
{
    explicit PageSetup(dbtest::ReportDatabaseFixture::Content content) : fx(content), main(fx.database())
    {
        context.database = &fx.database();
        context.main = &main;
        // The lambda captures this, so the commit acts on this setup's own transaction.
        context.commit = [this] { main.commitAndRestart(); };
        context.prompter = &prompter;
    }
    // fx is declared before main, so the database exists when main's transaction is built on it;
    // swapping the two members breaks that.
    dbtest::ReportDatabaseFixture fx;
    db::Transaction main;
    ui::ScriptedPrompter prompter;
    admin::AdminContext context;
};

// EXPECT_NE records a failure naming the widget but does not end the test, so the null pointer
// still goes back to the caller.
template <typename T> T* child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(AdminPagesWidget, PassportSaveEndsOnTheIndexFieldWhetherOrNotItWasStored)
{
    PageSetup s(dbtest::ReportDatabaseFixture::Content::Schema);
    db::Statement(s.main, "insert into lpu (id_lpu, name_lpu, swod) values (1002, 'Больница', ':22:')")
        .execute();
    s.main.commitAndRestart();
    admin::PassportPanel panel(s.main, s.prompter, s.context.commit, "12345", {});
    QStringList saved;
    int ended = 0;
    QObject::connect(&panel, &admin::PassportPanel::saved, [&](const QString& name) { saved << name; });
    QObject::connect(&panel, &admin::PassportPanel::saveEnded, [&] { ++ended; });
    panel.fill("Больница");
    panel.show();
    auto* index = child<QLineEdit>(panel, "EditINDEX_PUNKT");
    const struct
    {
        const char* name;
        bool stored;
    } cases[] = {{"Нет такой", false}, {"Больница", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus is moved away first, so the check after save shows that save itself put it on the
        // index field.
        child<QLineEdit>(panel, "EditPUNKT")->setFocus();
        panel.nameList()->setEditText(QString::fromUtf8(c.name));
        EXPECT_EQ(panel.save(), c.stored);
        EXPECT_EQ(panel.focusWidget(), index);
    }
    // Only the stored passport refreshes the selections; both saves end the same way.
    EXPECT_EQ(saved, QStringList{"Больница"});
    // saveEnded fires once per save, stored or not.
    EXPECT_EQ(ended, 2);
}

TEST(AdminPagesWidget, CataloguePageAddsATableAColumnAndShowsThem)
{
    PageSetup s(dbtest::ReportDatabaseFixture::Content::Schema);
    admin::CataloguePage page(s.context);
    child<QLineEdit>(page, "EditYear")->setText("2024");
    child<QLineEdit>(page, "EditForma")->setText("30");
    child<QLineEdit>(page, "EditTabl")->setText("1000");
    // The name contains an apostrophe, and the row must still be added.
    child<QLineEdit>(page, "EditName")->setText("Штаты д'Артаньяна");
    // Queues the answer for the prompt the add button raises; a prompt with nothing queued throws
    // UnexpectedPrompt.
    s.prompter.answer(ui::Answer::Ok);
    child<QPushButton>(page, "BtnAddTable")->click();
    auto* tables = child<QTableView>(page, "GridTables");
    ASSERT_EQ(tables->model()->rowCount(), 1);

    child<QLineEdit>(page, "EditNcol")->setText("1");
    child<QLineEdit>(page, "EditGrafa")->setText("Всего");
    s.prompter.answer(ui::Answer::Ok);
    child<QPushButton>(page, "BtnAddColumn")->click();
    EXPECT_EQ(child<QTableView>(page, "GridColumns")->model()->rowCount(), 1);
    // Only messages count here, not questions, and any that were shown are printed on failure.
    EXPECT_TRUE(s.prompter.messages().isEmpty()) << s.prompter.messages().join("\n").toStdString();
}

TEST(AdminPagesWidget, RuleEditorListsFiltersAndExports)
{
    PageSetup s(dbtest::ReportDatabaseFixture::Content::Demo);
    admin::RuleEditorDialog dialog(s.context);
    // Shown narrow, before any rule is listed, no caption of the grid is cut.
    {
        // A narrow size before any rule is loaded; processEvents lets the layout settle before the
        // column widths are read.
        dialog.resize(420, 400);
        dialog.show();
        QCoreApplication::processEvents();
        auto* grid = child<QTableView>(dialog, "GridRules");
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
    }
    auto* forms = child<QComboBox>(dialog, "CBForm");
    // The form combo carries form numbers as item data, and the demo content must offer form 30.
    const int index = forms->findData(30);
    ASSERT_GE(index, 0);
    forms->setCurrentIndex(index);
    dialog.showRules();
    const auto all = dialog.shownRows();
    ASSERT_FALSE(all.isEmpty());
    // The status bar states how many rules are listed.
    EXPECT_EQ(child<QLabel>(dialog, "StatusBar")->text(), "Условий контроля: " + QString::number(all.size()));

    // Searching by the lower-cased left side of the first rule still finds rows, so the search
    // ignores letter case for that text.
    child<QLineEdit>(dialog, "EditSearchLeft")->setText(all.first().left.toLower());
    EXPECT_LE(dialog.shownRows().size(), all.size());
    EXPECT_FALSE(dialog.shownRows().isEmpty());
    // A quote followed by a percent sign must leave the list empty rather than fail or match every
    // rule.
    child<QLineEdit>(dialog, "EditSearchLeft")->setText("'%");
    EXPECT_TRUE(dialog.shownRows().isEmpty());
    child<QLineEdit>(dialog, "EditSearchLeft")->clear();
    EXPECT_EQ(dialog.shownRows().size(), all.size());

    // "Excel": a workbook that an office suite opens.
    testsupport::TempDir out;
    // The export writes into the directory this variable names; it is unset right after, so later
    // tests are unaffected.
    qputenv("GRANEL_OUTPUT_DIR", out.path().toUtf8());
    dialog.exportRules();
    qunsetenv("GRANEL_OUTPUT_DIR");
    const QStringList books = QDir(out.path()).entryList({"*.xlsx"});
    ASSERT_EQ(books.size(), 1);
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // Without soffice, the test ends as skipped after the workbook has been counted.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed: the workbook was not opened";
    QProcess convert;
    convert.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", out.path(),
                            QDir(out.path()).filePath(books[0])});
    ASSERT_TRUE(convert.waitForFinished(120000));
    // A single PDF shows that the office suite could read the workbook.
    EXPECT_EQ(QDir(out.path()).entryList({"*.pdf"}).size(), 1);
}

TEST(AdminPagesWidget, MonitoringSwitchesBetweenItsTwoLists)
{
    PageSetup s(dbtest::ReportDatabaseFixture::Content::Schema);
    {
        // One hospital with full and short names, one table with id 5, and a registr row marking
        // that table open for that hospital; all committed before the page reads them.
        db::Statement st(
            s.main, "insert into lpu (id_lpu, name_lpu, name_lpu_short) values (1001, 'Полное', 'Кратко')");
        st.execute();
        db::Statement t(
            s.main, "insert into tables (id_tabl, yeary, forma, tabl, name) values (5, 2024, 30, 1000, 'Т')");
        t.execute();
        db::Statement r(s.main, "insert into registr (name, yeary, id_lpu, id_tabl, type_block, date_open) "
                                "values ('Иванова', 2024, 1001, 5, 0, '2026-12-13 07:06:05')");
        r.execute();
        s.main.commitAndRestart();
    }
    int asked = 0;
    // The page asks this callback for sign-in details, and counting the calls shows that each
    // user-list click asks once.
    admin::MonitoringPage page(s.context, [&]() -> std::optional<admin::Credentials> {
        ++asked;
        return admin::Credentials{"SYSDBA", "x"};
    });
    auto* tables = child<QPushButton>(page, "BtnOpenTables");
    auto* users = child<QPushButton>(page, "BtnConnections");
    EXPECT_EQ(page.model()->rowCount(), 0);
    tables->click();
    ASSERT_EQ(page.model()->rowCount(), 1);
    // Column 2 shows the hospital's short name, not its full one.
    EXPECT_EQ(page.model()->index(0, 2).data().toString(), "Кратко");
    EXPECT_EQ(page.model()->headerData(3, Qt::Horizontal).toString(), "Форма - Таблица");
    EXPECT_EQ(tables->text(), "Обновить список таблиц");
    // The opening time is shown day first, with dots and seconds.
    EXPECT_EQ(page.model()->index(0, 4).data().toString(), "13.12.2026 07:06:05");
    // Neither a caption nor a value is cut (the year column is the narrowest).
    auto* grid = page.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // A column must be at least as wide as its caption's hint and as its widest value's hint.
    auto notCut = [&] {
        for (int c = 0; c < page.model()->columnCount(); ++c) {
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
            EXPECT_GE(grid->columnWidth(c), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c))
                << c;
        }
    };
    notCut();
    users->click();
    users->click();
    // Both clicks called the callback: the first shows the list and the second refreshes it.
    EXPECT_EQ(asked, 2);
    EXPECT_GE(page.model()->rowCount(), 1);
    // The connection list writes its times year first, with slashes and no seconds, unlike the
    // table list.
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$")
                    .match(page.model()->index(0, 4).data().toString())
                    .hasMatch())
        << page.model()->index(0, 4).data().toString().toStdString();
    notCut();
    EXPECT_EQ(page.model()->headerData(0, Qt::Horizontal).toString(), "БД");
    EXPECT_EQ(users->text(), "Обновить список пользователей");
    EXPECT_EQ(tables->text(), "Показать открытые таблицы");
    // Closing empties the list and returns the user button to its show caption.
    child<QPushButton>(page, "BtnCloseList")->click();
    EXPECT_EQ(page.model()->rowCount(), 0);
    EXPECT_EQ(users->text(), "Показать список пользователей");
}

} // namespace
