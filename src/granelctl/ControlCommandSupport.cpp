/*
 * Pulls named options out of a granelctl argument list, removing each one it reads so that
 * whatever is left can be rejected as unexpected. takeControlOptions uses takeOption for the four
 * shared options of the rule commands, parses their numbers and writes the reason for any failure
 * to err.
 */
#include "ControlCommandSupport.h"

namespace granelctl {

std::optional<QString> takeOption(QStringList& args, const QString& name)
{
    const int at = static_cast<int>(args.indexOf(name));
    if (at < 0)
        return std::nullopt;
    QString value;
    if (at + 1 < args.size())
        value = args[at + 1];
    // Removes the option and its value, or the option alone when it ends the list. For example,
    // ["--lpu", "5", "x"] gives "5" and leaves ["x"]. Only the first occurrence is taken.
    args.remove(at, at + 1 < args.size() ? 2 : 1);
    return value;
}

bool takeFlag(QStringList& args, const QString& name)
{
    // Every occurrence is removed, so a repeated flag counts once.
    return args.removeAll(name) > 0;
}

std::optional<ControlOptions> takeControlOptions(QStringList& args, const QString& command, QTextStream& err)
{
    ControlOptions o;
    const auto database = takeOption(args, "--database");
    const auto lpu = takeOption(args, "--lpu");
    const auto year = takeOption(args, "--year");
    const auto kvartal = takeOption(args, "--kvartal");
    if (!database || database->isEmpty() || !lpu || !year) {
        err << command << ": нужны --database PATH, --lpu K и --year Y\n";
        return std::nullopt;
    }
    o.database = *database;
    bool ok = false;
    o.scope.idLpu = lpu->toInt(&ok);
    if (!ok) {
        err << command << ": --lpu — код учреждения (число)\n";
        return std::nullopt;
    }
    o.scope.year = year->toInt(&ok);
    if (!ok) {
        err << command << ": --year — отчётный год (число)\n";
        return std::nullopt;
    }
    if (kvartal) {
        o.scope.mode = control::ReportMode::Kvartal;
        o.scope.period = kvartal->toInt(&ok);
        // Periods 1 to 7 are accepted; --kvartal with no value fails to parse and is refused.
        if (!ok || o.scope.period < 1 || o.scope.period > 7) {
            err << command << ": --kvartal — период от 1 до 7\n";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace granelctl
