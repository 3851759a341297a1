// A prompter for work nobody watches (command line, benchmarks): messages are kept and, when a
// stream is given, written to it; questions get a fixed answer (by default the careful one: No or
// Cancel); text and file requests get nothing.
#pragma once

#include "ui/Prompter.h"

class QTextStream;

namespace ui {

class UnattendedPrompter final : public Prompter
{
public:
    // answer: what every question gets; nothing means No for Yes/No questions and Cancel otherwise.
    explicit UnattendedPrompter(QTextStream* echo = nullptr, std::optional<Answer> answer = std::nullopt)
        : m_echo(echo), m_answer(answer)
    {
    }

    void message(const QString& text, const QString& caption, MessageKind kind) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons, Answer defaultAnswer) override;
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return {}; }

    // Messages and questions in the order they came.
    const QStringList& messages() const { return m_messages; }

private:
    void echo(const QString& text);

    QTextStream* m_echo;
    std::optional<Answer> m_answer;
    QStringList m_messages;
};

} // namespace ui
