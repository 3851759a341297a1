// The Qt prompter maps the pressed button back to the answer and shows Russian captions.
#include "ui/widgets/QtPrompter.h"
#include "ui/widgets/WidgetProgress.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui;

namespace {

// Presses the button with the given caption in the next modal message box.
void pressLater(const QString& caption)
{
    QTimer::singleShot(0, [caption] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == caption)
                        b->click();
    });
}

TEST(QtPrompter, QuestionReturnsPressedButton)
{
    QtPrompter p;
    pressLater(QStringLiteral("Нет"));
    EXPECT_EQ(p.question(QStringLiteral("Удалить?"), QStringLiteral("Вопрос"), Buttons::YesNo, Answer::Yes),
              Answer::No);
    pressLater(QStringLiteral("Отмена"));
    EXPECT_EQ(p.question(QStringLiteral("Продолжить?"), {}, Buttons::OkCancel, Answer::Ok), Answer::Cancel);
}

TEST(WidgetProgress, DrivesGaugeAndMemo)
{
    QProgressBar gauge;
    QLineEdit memo;
    WidgetProgress progress(&gauge, &memo);
    progress.setRange(0, 10);
    progress.setPosition(4);
    progress.setMemo(QStringLiteral("Таблица 1000"));
    EXPECT_EQ(gauge.maximum(), 10);
    EXPECT_EQ(gauge.value(), 4);
    EXPECT_EQ(memo.text(), QStringLiteral("Таблица 1000"));
    progress.setRange(1, 10);
    progress.setPosition(10);
    progress.setPosition(0); // the end of a run over 1..10
    EXPECT_EQ(gauge.value(), gauge.minimum() - 1);
}

} // namespace
