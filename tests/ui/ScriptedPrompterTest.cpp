/*
 * Checks two prompters the tests use: the scripted one takes queued answers in order, records
 * every prompt with its caption and kind, and throws UnexpectedPrompt when no answer or the wrong
 * kind is queued; the unattended one writes each text to its stream and answers with the refusing
 * button unless built with another answer.
 */
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEverything)
{
    ScriptedPrompter p;
    // The empty text answer is taken by chooseFolder, which is why it returns no folder and all
    // three answers count as used.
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
    // Prompts of every kind are recorded here, while messages and questions keep only their own
    // kind.
    ASSERT_EQ(p.prompts().size(), 4);
    EXPECT_EQ(p.prompts()[0].caption, QStringLiteral("Контроль"));
    EXPECT_EQ(p.prompts()[0].messageKind, MessageKind::Warning);
}

TEST(ScriptedPrompter, UnexpectedOrMismatchedPromptsThrow)
{
    ScriptedPrompter p;
    EXPECT_THROW(p.question(QStringLiteral("?"), {}, Buttons::YesNo, Answer::Yes), UnexpectedPrompt);
    p.answer(Answer::Yes);
    // A button answer is queued, so a text prompt throws.
    EXPECT_THROW(p.askText(QStringLiteral("c"), QStringLiteral("p"), {}), UnexpectedPrompt);
}

} // namespace

#include "ui/UnattendedPrompter.h"

#include <QTextStream>

namespace {

TEST(UnattendedPrompter, GivesTheCarefulAnswerAndKeepsEveryText)
{
    QString written;
    QTextStream stream(&written);
    ui::UnattendedPrompter careful(&stream);
    careful.message(QStringLiteral("Таблица удалена"), {}, ui::MessageKind::Information);
    EXPECT_EQ(careful.question(QStringLiteral("Удалить?"), {}, ui::Buttons::YesNo, ui::Answer::Yes), ui::Answer::No);
    EXPECT_EQ(careful.question(QStringLiteral("Сохранить?"), {}, ui::Buttons::OkCancel, ui::Answer::Ok),
              ui::Answer::Cancel);
    EXPECT_FALSE(careful.askText({}, {}, {}).has_value());
    // Three texts are kept, matching the three lines written to the stream.
    EXPECT_EQ(careful.messages().size(), 3);
    EXPECT_EQ(written, QStringLiteral("Таблица удалена\nУдалить?\nСохранить?\n"));

    // A null stream is allowed, and the given answer replaces the refusing one.
    ui::UnattendedPrompter agreeing(nullptr, ui::Answer::Ok);
    EXPECT_EQ(agreeing.question(QStringLiteral("?"), {}, ui::Buttons::OkCancel, ui::Answer::Cancel), ui::Answer::Ok);
}

} // namespace
