// Qt's own texts in Russian: the standard buttons, the file and folder choosers and the print
// dialogs speak the language of the programs' windows. The translations come from the system's Qt
// translations folder (Debian's qt6-translations-l10n).
#pragma once

class QCoreApplication;

namespace ui {

// Installs Qt's Russian translations on the application; false when none were found.
bool loadQtRussian(QCoreApplication& app);

} // namespace ui
