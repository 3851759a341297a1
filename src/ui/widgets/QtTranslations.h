// Qt's own texts in Russian: the standard buttons, the file and folder choosers and the print
// dialogs speak the language of the programs' windows, with Russian dates and numbers. The
// translations come from the system's Qt translations folder (Debian's qt6-translations-l10n).
#pragma once

#include <QByteArray>

class QCoreApplication;

namespace ui {

// Makes Russian the programs' default locale (month names, date and number formats of QLocale())
// and installs Qt's Russian translations on the application, with the few texts of the file
// chooser their catalogue lacks ("Folder"); false when Qt's catalogue was not found.
bool loadQtRussian(QCoreApplication& app);

// Qt's file chooser writes its dates in the system locale, which Qt reads once while the
// application object is made: hold one of these around making it (the dates are then Russian
// unless LC_ALL names another locale). The C library's locale and the environment of programs
// started later stay the user's.
class RussianSystemDates
{
public:
    RussianSystemDates();
    ~RussianSystemDates();
    RussianSystemDates(const RussianSystemDates&) = delete;
    RussianSystemDates& operator=(const RussianSystemDates&) = delete;

private:
    bool m_changed = false;
    bool m_had = false;
    QByteArray m_previous;
};

} // namespace ui
