// Finds ":name" parameters in an SQL text and turns them into the server's "?" markers. Names
// inside string literals, quoted identifiers and comments are left alone; the same name may appear
// several times; a plain "?" is a parameter without a name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

struct NamedParameters
{
    QString sql;       // the text with every parameter replaced by "?"
    QStringList names; // one entry per "?", in order; empty for an unnamed "?"

    static NamedParameters parse(const QString& sql);
    // Positions (0-based, into names) of the parameter with this name, compared without case.
    QList<int> positionsOf(const QString& name) const;
};

} // namespace db
