// What granelctl unload and load share: their options (--database PATH --lpu K --year Y
// [--form F | --all-forms] [--kvartal Q] and the folder option) made into an exchange request.
#pragma once

#include "exchange/ExchangeRequest.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

namespace granelctl {

struct ExchangeOptions
{
    QString database;
    exchange::ExchangeRequest request;
};

// folderOption is "--to" or "--from". Nothing (with the reason written to err) when an option is
// missing or wrong.
std::optional<ExchangeOptions> takeExchangeOptions(QStringList args, const QString& command,
                                                   const QString& folderOption, QTextStream& err);

} // namespace granelctl
