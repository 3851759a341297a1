// The administration tab's sub-tabs: placeholders replaced in place by the owning subsystems.
#include "admin/widgets/AdminTab.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

// Six built-in sub-tabs are expected. Replacing the update placeholder at index 2 deletes the old
// widget, keeps the new page at the same index and keeps that tab current. An unknown caption
// appends a seventh tab, and looking up an unknown caption gives nullptr.
TEST(AdminTab, PagesReplacePlaceholdersInPlaceAndUnknownCaptionsAppend)
{
    admin::AdminTab tab;
    EXPECT_EQ(tab.objectName(), QStringLiteral("TSAdmin"));
    ASSERT_EQ(tab.count(), 6);
    EXPECT_TRUE(tab.isPlaceholder(admin::AdminTab::updateCaption));

    // QPointer becomes null when the widget it tracks is deleted, so it shows whether setPage
    // destroyed the placeholder.
    QPointer<QWidget> placeholder = tab.page(admin::AdminTab::updateCaption);
    tab.setCurrentIndex(2);
    auto* page = new QLabel(QStringLiteral("обновление"));
    tab.setPage(admin::AdminTab::updateCaption, page);
    EXPECT_TRUE(placeholder.isNull());
    EXPECT_EQ(tab.widget(2), page);
    EXPECT_EQ(tab.currentIndex(), 2);
    EXPECT_FALSE(tab.isPlaceholder(admin::AdminTab::updateCaption));
    EXPECT_EQ(tab.count(), 6);

    tab.setPage(QStringLiteral("Другое"), new QLabel);
    EXPECT_EQ(tab.count(), 7);
    EXPECT_EQ(tab.tabText(6), QStringLiteral("Другое"));
    EXPECT_EQ(tab.page(QStringLiteral("Нет такой")), nullptr);
}
