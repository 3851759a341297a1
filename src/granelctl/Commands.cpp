// The table of granelctl's subcommands.
#include "Command.h"

namespace granelctl {

const QList<Command>& commands()
{
    static const QList<Command> list = {
        {QStringLiteral("init-db"), QStringLiteral("init-db PATH [--demo | --synthetic N]"),
         QStringLiteral("create a report database (empty, with the demo region, or a synthetic region of N "
                        "institutions)"),
         runInitDb},
    };
    return list;
}

} // namespace granelctl
