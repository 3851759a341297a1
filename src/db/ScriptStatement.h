// One statement of an SQL script with the line it starts on (1-based).
#pragma once

#include <QString>

namespace db {

struct ScriptStatement
{
    QString sql;
    int line = 0;
    friend bool operator==(const ScriptStatement&, const ScriptStatement&) = default;
};

} // namespace db
