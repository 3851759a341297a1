// The message shown when a table's lock is taken over from a program that ended without
// releasing it (killed, or its workstation switched off): the lock procedures then answer "taken"
// together with the former holder's name.
#pragma once

#include <QString>

namespace catalog {

QString takenOverLockMessage(const QString& formerHolder);

} // namespace catalog
