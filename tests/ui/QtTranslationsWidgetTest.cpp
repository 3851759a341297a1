// Qt's own dialogs speak Russian once the programs set up Qt's translations: buttons, the file
// chooser's texts, and dates and numbers of the default locale.
#include "ui/widgets/QtTranslations.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtTranslationsTest, StandardButtonsFileChooserAndDatesInRussian)
{
    ASSERT_TRUE(ui::loadQtRussian(*qApp));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Отмена"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Сохранить"));

    // The default locale is Russian: month names and the decimal comma.
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d MMMM yyyy")),
              QStringLiteral("13 декабря 2026"));
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d MMM")), QStringLiteral("13 дек."));
    EXPECT_EQ(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));

    // The file chooser's list: a folder's type and the column titles.
    testsupport::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    QFileSystemModel model;
    QEventLoop loop;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    const QModelIndex root = model.setRootPath(dir.path());
    if (model.rowCount(root) == 0)
        loop.exec();
    ASSERT_EQ(model.rowCount(root), 1);
    EXPECT_EQ(model.data(model.index(0, 2, root)).toString(), QStringLiteral("Папка"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Дата изменения"));
}
