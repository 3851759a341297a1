// The login of the Firebird server scripts/firebird-test-server starts for the tests labelled
// "server" (127.0.0.1:3050).
#pragma once

#include "db/ConnectOptions.h"

namespace testsupport {

inline db::ConnectOptions serverLogin()
{
    db::ConnectOptions options;
    options.user = "SYSDBA";
    options.password = "masterkey";
    options.forcedWrites = false;
    return options;
}

} // namespace testsupport
