// The window "Состав свода" on the offscreen platform: label, columns, sorting, the quarterly
// variant, "Открыть МУ" and the workbook of "Excel".
#include "consolidation/widgets/SwodContentWindow.h"

#include "common/Platform.h"
#include "sheet/Workbook.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using consolidation::Contributor;
using consolidation::SwodContentWindow;

// Values 10, 25.5 and 3 and names beginning with different letters give distinct orders when
// sorting by value or by name.
const QList<Contributor> kRows = {
    {1001, "Больница один", 10}, {1002, "Больница два", 25.5}, {1003, "Амбулатория", 3}};

// The first push button whose caption matches exactly, or nullptr; callers dereference it
// directly, so a renamed button crashes the test.
QPushButton* button(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Column 0 holds the key and stays hidden; only name and value are shown.
TEST(SwodContentWindow, AnEmptyFigureShowsZeroInstitutions)
{
    common::FixedPlatform platform;
    SwodContentWindow w("Состав свода:  год - [2024]", {}, platform, SwodContentWindow::Kind::Annual);
    EXPECT_EQ(w.objectName(), "TSwodContent");
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Всего ЛПУ: 0");
    EXPECT_TRUE(w.view()->isColumnHidden(0));
    EXPECT_EQ(w.view()->model()->headerData(1, Qt::Horizontal).toString(), "ЛПУ");
    EXPECT_EQ(w.view()->model()->headerData(2, Qt::Horizontal).toString(), "Значение");
    EXPECT_EQ(w.view()->columnWidth(1), 400);
}

TEST(SwodContentWindow, TitleClicksSortAscendingThenDescending)
{
    common::FixedPlatform platform;
    SwodContentWindow w("c", kRows, platform, SwodContentWindow::Kind::Annual);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), "Всего ЛПУ: 3");
    auto keys = [&] {
        QList<int> k;
        for (const Contributor& c : w.shownRows())
            k << c.key;
        return k;
    };
    // Emitting the header's signal stands for a click on the value title: ascending gives 3, 10,
    // 25.5, that is 1003, 1001, 1002.
    emit w.view()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(keys(), (QList<int>{1003, 1001, 1002}));
    emit w.view()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(keys(), (QList<int>{1002, 1001, 1003}));
    // A new column starts ascending again: "Амбулатория" before "Больница два" before "Больница
    // один".
    emit w.view()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(keys(), (QList<int>{1003, 1002, 1001}));
}

TEST(SwodContentWindow, OpenInstitutionAsksTheCallerAndCloses)
{
    common::FixedPlatform platform;
    SwodContentWindow w("c", kRows, platform, SwodContentWindow::Kind::Annual);
    w.show();
    QList<QPair<int, QString>> asked;
    QObject::connect(&w, &SwodContentWindow::openInstitutionRequested, [&](int key, const QString& name) {
        asked.append({key, name});
    });
    // Unsorted, row 1 is the second of kRows, so the signal must carry 1002 and its name, and the
    // window hides itself.
    w.view()->selectRow(1);
    button(w, "Открыть МУ")->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, 1002);
    EXPECT_EQ(asked[0].second, "Больница два");
    EXPECT_FALSE(w.isVisible());
}

TEST(SwodContentWindow, QuarterlyVariantIsNotModalAndCannotOpen)
{
    common::FixedPlatform platform;
    // The window is created and shown by the static call itself; the QPointer shows whether it
    // still exists.
    QPointer<SwodContentWindow> w = SwodContentWindow::showQuarterly("кв", kRows, platform);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(button(*w, "Открыть МУ")->isEnabled());
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    w->close();
    delete w.data(); // what the event loop would do after the close
}

// The sheet is 1-based: title in row 1, titles in row 2 with column B left empty, data from row 3,
// so row 4 is 1002 and row 5 the last bordered row.
TEST(SwodContentWindow, ExcelWritesKeysFromBAndTitlesFromC)
{
    common::FixedPlatform platform;
    testsupport::TempDir dir;
    SwodContentWindow w("Состав свода:  год - [2024]; [ф.30]", kRows, platform,
                        SwodContentWindow::Kind::Annual);
    w.setOutputFolder(dir.path());
    const QString path = w.exportToExcel();
    ASSERT_FALSE(path.isEmpty());
    // The exported file is handed to the platform to open exactly once.
    EXPECT_EQ(platform.opened, QStringList{path});
    sheet::Workbook book;
    book.read(path);
    const sheet::Sheet& s = book.sheet(1);
    EXPECT_EQ(s.text(1, 1), "Состав свода:  год - [2024]; [ф.30]");
    EXPECT_EQ(s.text(2, 1), "№");
    EXPECT_TRUE(s.isEmpty(2, 2));
    EXPECT_EQ(s.text(2, 3), "ЛПУ");
    EXPECT_EQ(s.text(2, 4), "Значение");
    EXPECT_EQ(s.value(4, 2).number, 1002);
    EXPECT_EQ(s.text(4, 3), "Больница два");
    EXPECT_DOUBLE_EQ(s.value(4, 4).number, 25.5);
    // Sheet widths are in 1/256 of a character; the 400 pixel name column comes out near 400 / 6
    // characters.
    EXPECT_NEAR(s.columnWidth(3) / 256.0, 400 / 6.0, 0.5);
    EXPECT_EQ(s.format(5, 4).right.style, sheet::BorderStyle::Thin);
}

} // namespace
