// The first start of an installed copy: `granelctl user-files`, run beside the program, fills the
// user's folders from the shipped defaults and builds the demo database there when it is missing.
// granel and modreport run it at each start of an installed copy (it does nothing once the files
// are there); a portable copy has nothing to prepare.
#pragma once

#include "common/ProgramFolders.h"

#include <QString>

namespace common {

// Empty when the folders are ready; otherwise what went wrong, with granelctl's own output.
QString prepareUserFolders(const ProgramFolders& folders);

} // namespace common
