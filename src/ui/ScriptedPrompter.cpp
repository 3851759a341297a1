/*
 * Implements Prompter for tests by recording every prompt and answering from a queue filled in
 * advance. The queue holds either button answers or optional text, and file and folder choices
 * draw from the same text entries. Each question, text or file prompt takes the front entry, which
 * must be of the right kind. Messages are recorded but consume no entry. messages and questions
 * read the recording back, and clear empties both the queue and the recording.
 */
#include "ui/ScriptedPrompter.h"

namespace ui {

ScriptedPrompter& ScriptedPrompter::answer(Answer a)
{
    m_answers.emplace_back(a);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerText(std::optional<QString> text)
{
    m_answers.emplace_back(std::move(text));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(std::optional<QString> path)
{
    // File answers share the text entries of the queue, so the script must list them in the order
    // the prompts will occur.
    return answerText(std::move(path));
}

ScriptedPrompter::Scripted ScriptedPrompter::take(const QString& what, bool wantAnswer)
{
    // A prompt with nothing scripted for it throws, so a test fails when logic asks something
    // unplanned.
    if (m_answers.empty())
        throw UnexpectedPrompt("unexpected prompt: " + what.toStdString());
    Scripted next = m_answers.front();
    // A kind mismatch throws before the pop, so the entry stays at the front of the queue.
    if (std::holds_alternative<Answer>(next) != wantAnswer)
        throw UnexpectedPrompt("prompt of another kind than scripted: " + what.toStdString());
    m_answers.pop_front();
    return next;
}

void ScriptedPrompter::message(const QString& text, const QString& caption, MessageKind kind)
{
    // Messages never read the queue, so they need no scripted answer.
    m_prompts.append({RecordedPrompt::Kind::Message, text, caption, kind});
}

Answer ScriptedPrompter::question(const QString& text, const QString& caption, Buttons, Answer)
{
    // The prompt is recorded before the answer is taken, so it appears in questions() even when
    // take throws.
    m_prompts.append({RecordedPrompt::Kind::Question, text, caption, MessageKind::Information});
    return std::get<Answer>(take(text, true));
}

std::optional<QString> ScriptedPrompter::askText(const QString& caption, const QString& prompt,
                                                 const QString&)
{
    m_prompts.append({RecordedPrompt::Kind::Text, prompt, caption, MessageKind::Information});
    return std::get<std::optional<QString>>(take(prompt, false));
}

std::optional<QString> ScriptedPrompter::chooseOpenFile(const QString& caption, const QString&,
                                                        const QString&)
{
    // File prompts carry no question text, so the caption is recorded in both fields and used in
    // any exception.
    m_prompts.append({RecordedPrompt::Kind::File, caption, caption, MessageKind::Information});
    return std::get<std::optional<QString>>(take(caption, false));
}

std::optional<QString> ScriptedPrompter::chooseSaveFile(const QString& caption, const QString&,
                                                        const QString&)
{
    m_prompts.append({RecordedPrompt::Kind::File, caption, caption, MessageKind::Information});
    return std::get<std::optional<QString>>(take(caption, false));
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString& caption, const QString&)
{
    m_prompts.append({RecordedPrompt::Kind::File, caption, caption, MessageKind::Information});
    return std::get<std::optional<QString>>(take(caption, false));
}

QStringList ScriptedPrompter::messages() const
{
    QStringList out;
    for (const auto& p : m_prompts)
        if (p.kind == RecordedPrompt::Kind::Message)
            out << p.text;
    return out;
}

QStringList ScriptedPrompter::questions() const
{
    QStringList out;
    for (const auto& p : m_prompts)
        if (p.kind == RecordedPrompt::Kind::Question)
            out << p.text;
    return out;
}

void ScriptedPrompter::clear()
{
    // Both the remaining answers and the recorded prompts go, so the next script starts from
    // nothing.
    m_answers.clear();
    m_prompts.clear();
}

} // namespace ui
