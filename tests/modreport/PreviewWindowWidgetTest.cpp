// The preview window: navigation, find, save and load of prepared pages, PDF export.
#include "EngineFixtures.h"

#include "modreport/BuiltInTemplate.h"
#include "modreport/Report.h"
#include "modreport/widgets/PreviewWindow.h"

#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QAction>
#include <QFileInfo>
#include <QSpinBox>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace modreport;

namespace {

// Uses 80 rows of the built-in template, titled "Объект N". The tests rely only on this giving at
// least three pages.
PreparedReport threePages()
{
    Report report;
    report.setTemplate(BuiltInTemplate::create());
    report.setDataSet(QStringLiteral("frxDBDataset1"), test::monthlyRows(80, QStringLiteral("Объект")));
    report.prepare(PrepareMode::Clear);
    return report.prepared();
}

} // namespace

TEST(PreviewWindow, NavigatesFindsSavesLoadsAndExports)
{
    // The scripted prompter records every message the window shows. messages() is used below to
    // tell silent success from a reported failure.
    ui::ScriptedPrompter prompter;
    PreviewWindow preview(prompter);
    const PreparedReport pages = threePages();
    ASSERT_GE(pages.pageCount(), 3);
    preview.setReport(pages);
    preview.show();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
    // The page spin box is found by its object name "pageNumber". Its maximum must follow the page
    // count of the report that was set.
    auto* pageBox = preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
    EXPECT_EQ(pageBox->maximum(), pages.pageCount());

    // An out-of-range page number is clamped: 99 lands on the last page instead of failing.
    preview.goToPage(99);
    EXPECT_EQ(preview.currentPage(), pages.pageCount());
    preview.goToPage(1);
    // "Объект 80" is on the last page only.
    EXPECT_TRUE(preview.find(QStringLiteral("объект 80")));
    EXPECT_EQ(preview.currentPage(), pages.pageCount());
    EXPECT_FALSE(preview.find(QStringLiteral("нет такого текста")));

    testsupport::TempDir dir;
    const QString saved = dir.filePath(QStringLiteral("отчёт.grr"));
    ASSERT_TRUE(preview.saveTo(saved));
    // An empty report resets the current page to 0. The page count checked after loadFrom
    // therefore comes from the file and not from the earlier state.
    preview.setReport(PreparedReport());
    EXPECT_EQ(preview.currentPage(), 0);
    ASSERT_TRUE(preview.loadFrom(saved));
    EXPECT_EQ(preview.report().pageCount(), pages.pageCount());

    const QString pdf = dir.filePath(QStringLiteral("отчёт.pdf"));
    ASSERT_TRUE(preview.exportPdf(pdf));
    // A size above 1000 bytes is only a rough check that a real document was written, not an empty
    // stub.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(prompter.messages().isEmpty());

    EXPECT_FALSE(preview.loadFrom(dir.filePath(QStringLiteral("нет.grr"))));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(preview.report().pageCount(), pages.pageCount()); // a failed load keeps the pages
}

// On a screen 1,200 px wide every button shows (none behind the overflow mark), and the window has a
// visible way to close.
TEST(PreviewWindow, EveryButtonFitsAt1200PxAndCloseCloses)
{
    ui::ScriptedPrompter prompter;
    PreviewWindow preview(prompter);
    preview.setReport(threePages());
    preview.resize(1200, 700);
    preview.show();
    // Every toolbar's size hint must fit in 1200 px so that no action is pushed behind the
    // extension button. At least two toolbars are expected.
    const auto bars = preview.findChildren<QToolBar*>();
    ASSERT_GE(bars.size(), 2);
    for (QToolBar* bar : bars)
        EXPECT_LE(bar->sizeHint().width(), 1200) << bar->objectName().toStdString();
    // The close action is found by its object name "closeAction", and triggering it must hide the
    // window.
    auto* close = preview.findChild<QAction*>(QStringLiteral("closeAction"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Закрыть");
    close->trigger();
    EXPECT_FALSE(preview.isVisible());
}
