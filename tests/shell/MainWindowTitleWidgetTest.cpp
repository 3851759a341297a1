// The main window's title: the program's name and version, then the access level once signed in,
// each once, with single spaces.
#include "shell/widgets/MainWindow.h"

#include "common/Platform.h"
#include "common/Version.h"
#include "shell/AccessRights.h"
#include "shell/DataModule.h"
#include "shell/Session.h"
#include "support/TempDir.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(MainWindowTitle, NameAndVersionThenTheAccessLevel)
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    shell::DataModule dm(platform, dir.path());
    shell::Session session;
    ui::ScriptedPrompter prompter;
    shell::MainWindow window(dm, session, platform, prompter);
    window.setUpWindow();
    const QString base = QStringLiteral("Гранель v") + common::programVersion();
    EXPECT_EQ(window.windowTitle(), base);

    const struct
    {
        int group;
        QString title;
    } cases[] = {
        {1, base + QStringLiteral(" — Только чтение")},
        {3, base + QStringLiteral(" — Полный доступ")},
        {4, base + QStringLiteral(" — Прием 62-ой формы")},
        {0, base}, // a group without a name adds nothing
    };
    for (const auto& c : cases) {
        window.applyAccessRights(shell::accessRightsFor(c.group));
        EXPECT_EQ(window.windowTitle(), c.title) << c.group;
        EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("  ")));
        EXPECT_EQ(window.windowTitle().count(QStringLiteral("Гранель")), 1);
    }
}

// A page that asks for more width than the screen has (a long form name) does not make the window
// wider than the screen.
TEST(MainWindowSize, NeverWiderThanTheScreen)
{
    testsupport::TempDir dir;
    common::FixedPlatform platform;
    shell::DataModule dm(platform, dir.path());
    shell::Session session;
    ui::ScriptedPrompter prompter;
    shell::MainWindow window(dm, session, platform, prompter);
    auto* page = new QWidget;
    page->setMinimumWidth(5000);
    window.addPage(page, QStringLiteral("Годовой отчет"));
    window.show();
    QApplication::processEvents();
    ASSERT_NE(window.screen(), nullptr);
    EXPECT_LE(window.frameGeometry().width(), window.screen()->availableGeometry().width());
    EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
}
