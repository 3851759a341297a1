// A prompter for tests: questions and text requests are answered from a queue set up by the test,
// every message is recorded with its caption and kind. A prompt that the script did not expect
// throws UnexpectedPrompt, which fails the test that triggered it.
#pragma once

#include "ui/Prompter.h"

#include <QList>

#include <deque>
#include <stdexcept>
#include <variant>

namespace ui {

class UnexpectedPrompt : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

struct RecordedPrompt
{
    enum class Kind { Message, Question, Text, File };
    Kind kind;
    QString text;
    QString caption;
    MessageKind messageKind = MessageKind::Information;
};

class ScriptedPrompter final : public Prompter
{
public:
    // Queue answers in the order the prompts will come.
    ScriptedPrompter& answer(Answer a);
    ScriptedPrompter& answerText(std::optional<QString> text);
    ScriptedPrompter& answerFile(std::optional<QString> path);

    void message(const QString& text, const QString& caption, MessageKind kind) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons,
                    Answer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& suggested,
                                          const QString& filter) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;

    const QList<RecordedPrompt>& prompts() const { return m_prompts; }
    // Texts of the messages (not questions) in the order shown.
    QStringList messages() const;
    // Texts of the questions in the order asked.
    QStringList questions() const;
    bool allAnswersUsed() const { return m_answers.empty(); }
    void clear();

private:
    using Scripted = std::variant<Answer, std::optional<QString>>;
    Scripted take(const QString& what, bool wantAnswer);

    std::deque<Scripted> m_answers;
    QList<RecordedPrompt> m_prompts;
};

} // namespace ui
