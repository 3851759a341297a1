// The user guide in the program's own help window: the shipped pages open with their title, links
// lead to the other pages, and a missing guide is reported instead of opening an empty window.
#include "shell/widgets/HelpWindow.h"

#include "ui/ScriptedPrompter.h"

#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

using shell::HelpWindow;

TEST(HelpWindowTest, ShowsTheShippedGuideAndFollowsItsLinks)
{
    const QString guide = QStringLiteral(GRANEL_SOURCE_DIR "/docs/help/index.html");
    QWidget main;
    ui::ScriptedPrompter prompter;
    HelpWindow* window = HelpWindow::showGuide(guide, prompter, &main);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Гранель — руководство пользователя"));
    EXPECT_FALSE(window->browser()->toPlainText().trimmed().isEmpty());
    window->browser()->setSource(QUrl(QStringLiteral("quarterly.html")));
    EXPECT_TRUE(window->browser()->source().toString().endsWith(QStringLiteral("quarterly.html")));
    EXPECT_FALSE(window->browser()->toPlainText().trimmed().isEmpty());
    // The button again brings the same window forward.
    EXPECT_EQ(HelpWindow::showGuide(guide, prompter, &main), window);
}

TEST(HelpWindowTest, MissingGuideIsReported)
{
    QWidget main;
    ui::ScriptedPrompter prompter;
    EXPECT_EQ(HelpWindow::showGuide(QStringLiteral("/nowhere/help/index.html"), prompter, &main), nullptr);
    EXPECT_EQ(prompter.messages(),
              QStringList{QStringLiteral("Не найден файл справки /nowhere/help/index.html")});
}
