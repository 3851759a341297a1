// Options of granelctl unload and load.
#include "ExchangeCommandSupport.h"

#include "ControlCommandSupport.h"

#include <QDir>

namespace granelctl {

// args is a copy, and the usage text names the command and its folder option, for example unload
// with --to. The usage is printed for any leftover argument, a missing or non-positive --lpu, an
// unparsable --year, an empty folder, or --form given together with --all-forms.
std::optional<ExchangeOptions> takeExchangeOptions(QStringList args, const QString& command,
                                                   const QString& folderOption, QTextStream& err)
{
    const QString usage =
        QStringLiteral("Использование: granelctl %1 --database PATH --lpu K --year Y [--form F | "
                       "--all-forms] [--kvartal Q] %2 FOLDER\n")
            .arg(command, folderOption);
    ExchangeOptions o;
    const auto database = takeOption(args, QStringLiteral("--database"));
    const auto lpu = takeOption(args, QStringLiteral("--lpu"));
    const auto year = takeOption(args, QStringLiteral("--year"));
    const auto form = takeOption(args, QStringLiteral("--form"));
    const auto quarter = takeOption(args, QStringLiteral("--kvartal"));
    const auto folder = takeOption(args, folderOption);
    const bool allForms = takeFlag(args, QStringLiteral("--all-forms"));
    bool lpuOk = false, yearOk = false;
    const int lpuKey = lpu ? lpu->toInt(&lpuOk) : 0;
    const int yearValue = year ? year->toInt(&yearOk) : 0;
    if (!args.isEmpty() || !database || database->isEmpty() || !lpuOk || lpuKey <= 0 || !yearOk || !folder ||
        folder->isEmpty() || (form && allForms)) {
        err << usage;
        return std::nullopt;
    }
    // An annual exchange needs one form or --all-forms; a quarterly one needs neither.
    if (!quarter && !allForms && (!form || form->isEmpty())) {
        err << command << ": выберите форму (--form F) или укажите --all-forms\n";
        return std::nullopt;
    }
    o.database = *database;
    auto& r = o.request;
    r.report = quarter ? exchange::Report::Quarterly : exchange::Report::Annual;
    // The --kvartal value is kept as unchecked text and always means every form. For example,
    // --kvartal 2 --form 30 gives Quarterly, quarter "2" and allForms true. Annual requests carry
    // quarter "1".
    r.quarter = quarter ? *quarter : QStringLiteral("1");
    r.year = yearValue;
    r.institutionKey = lpuKey;
    r.form = form.value_or(QString());
    r.allForms = allForms || quarter.has_value();
    // A relative folder is resolved against the current directory.
    r.folder = QDir(*folder).absolutePath();
    return o;
}

} // namespace granelctl
