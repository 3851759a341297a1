#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEverything)
{
    ScriptedPrompter p;
    p.answer(Answer::No).answerText(QStringLiteral("Иванов И.И.")).answerText(std::nullopt);
    Prompter& prompter = p;

    prompter.message(QStringLiteral("Ошибок нет"), QStringLiteral("Контроль"), MessageKind::Warning);
    EXPECT_EQ(prompter.question(QStringLiteral("Закрыть?")), Answer::No);
    EXPECT_EQ(prompter.askText(QStringLiteral("Ввод данных"), QStringLiteral("ФИО:")),
              QStringLiteral("Иванов И.И."));
    EXPECT_FALSE(prompter.chooseFolder(QStringLiteral("Папка"), QString()).has_value());

    EXPECT_TRUE(p.allAnswersUsed());
    EXPECT_EQ(p.messages(), QStringList{QStringLiteral("Ошибок нет")});
    EXPECT_EQ(p.questions(), QStringList{QStringLiteral("Закрыть?")});
    ASSERT_EQ(p.prompts().size(), 4);
    EXPECT_EQ(p.prompts()[0].caption, QStringLiteral("Контроль"));
    EXPECT_EQ(p.prompts()[0].messageKind, MessageKind::Warning);
}

TEST(ScriptedPrompter, UnexpectedOrMismatchedPromptsThrow)
{
    ScriptedPrompter p;
    EXPECT_THROW(p.question(QStringLiteral("?"), {}, Buttons::YesNo, Answer::Yes), UnexpectedPrompt);
    p.answer(Answer::Yes);
    EXPECT_THROW(p.askText(QStringLiteral("c"), QStringLiteral("p"), {}), UnexpectedPrompt);
}

} // namespace
