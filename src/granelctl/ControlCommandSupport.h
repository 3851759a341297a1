// What the rule commands of granelctl (eval, check-rule) share: reading their common options. Their
// messages go to standard error through ui::UnattendedPrompter.
#pragma once

#include "control/RuleEvaluator.h"
#include "ui/UnattendedPrompter.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace granelctl {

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
