// What the rule commands of granelctl (eval, check-rule) share: reading their common options and a
// prompter that writes the evaluator's messages to standard error.
#pragma once

#include "control/RuleEvaluator.h"
#include "ui/Prompter.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace granelctl {

class StreamPrompter final : public ui::Prompter
{
public:
    explicit StreamPrompter(QTextStream& stream) : m_stream(stream) {}
    void message(const QString& text, const QString& caption, ui::MessageKind kind) override;
    ui::Answer question(const QString& text, const QString& caption, ui::Buttons buttons,
                        ui::Answer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& folder,
                                          const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& suggested,
                                          const QString& filter) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;

private:
    QTextStream& m_stream;
};

// --database PATH --lpu K --year Y [--kvartal P]; the options a command reads itself are taken out
// of args first. Nothing (with the reason written to err) when an option is missing or wrong.
struct ControlOptions
{
    QString database;
    control::EvalScope scope;
};

// Takes "--name VALUE" out of args; nothing when absent; an empty string when the value is missing.
std::optional<QString> takeOption(QStringList& args, const QString& name);
// Takes a flag out of args.
bool takeFlag(QStringList& args, const QString& name);

std::optional<ControlOptions> takeControlOptions(QStringList& args, const QString& command, QTextStream& err);

} // namespace granelctl
