// The quarterly catalogue's update files, applied by the quarterly tab's "Обновление  для
// квартального  " from the folder "In" under the program folder: the rules, columns, rows and
// table list are replaced, the institution list is updated in place.
//
//     admin::UpdateFileApplier applier(db, shared, prompter, progress, quarterly::quarterlyUpdateKinds());
//     applier.applyFolder(programDir + "/In", quarterly::quarterlyFolderMessages());
#pragma once

#include "admin/UpdateFileApplier.h"

namespace quarterly {

QList<admin::UpdateFileKind> quarterlyUpdateKinds();
admin::UpdateFolderMessages quarterlyFolderMessages();

} // namespace quarterly
