// The update files of the annual catalogue ("Обновление для годового"): which files, their questions
// and messages, and the procedure and parameters each record goes to.
#pragma once

#include "admin/UpdateFileApplier.h"

namespace admin {

QList<UpdateFileKind> annualUpdateKinds();
UpdateFolderMessages annualFolderMessages();
// Structure scripts are applied with the annual files.
ScriptHandling annualScriptHandling();

} // namespace admin
