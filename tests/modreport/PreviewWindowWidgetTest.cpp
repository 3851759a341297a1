// The preview window: navigation, find, save and load of prepared pages, PDF export.
#include "EngineFixtures.h"

#include "modreport/BuiltInTemplate.h"
#include "modreport/widgets/PreviewWindow.h"
#include "modreport/Report.h"

#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QFileInfo>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace modreport;

namespace {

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
    ui::ScriptedPrompter prompter;
    PreviewWindow preview(prompter);
    const PreparedReport pages = threePages();
    ASSERT_GE(pages.pageCount(), 3);
    preview.setReport(pages);
    preview.show();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
    auto* pageBox = preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
    EXPECT_EQ(pageBox->maximum(), pages.pageCount());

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
    preview.setReport(PreparedReport());
    EXPECT_EQ(preview.currentPage(), 0);
    ASSERT_TRUE(preview.loadFrom(saved));
    EXPECT_EQ(preview.report().pageCount(), pages.pageCount());

    const QString pdf = dir.filePath(QStringLiteral("отчёт.pdf"));
    ASSERT_TRUE(preview.exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(prompter.messages().isEmpty());

    EXPECT_FALSE(preview.loadFrom(dir.filePath(QStringLiteral("нет.grr"))));
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(preview.report().pageCount(), pages.pageCount()); // a failed load keeps the pages
}
