// The values the main window keeps for the whole run and every subsystem reads: who signed in, and
// what is chosen and open on the annual tab.
#pragma once

#include <QString>

namespace shell {

enum class TableMode {
    NoTable = -1,
    Editable = 0,
    EditedByOther = 1,
    AlreadyOpenByMe = 2,
    ClosedForChanges = 3,
};

struct Session
{
    // The signed-in user.
    QString login; // upper-case Latin letters
    QString fio;
    int accessGroup = -1;
    QString passwordDigest;
    QString programDir;

    // The annual selection and the open table.
    int yeary = 0;
    int idLpu = 0;        // institution (above 1000) or consolidation key
    int layoutYear = 0;   // catalogue year in force for the chosen form
    QString form;         // form short name
    int idTabl = 0;
    TableMode tableMode = TableMode::NoTable;
    bool unsaved = false; // figures typed since the last save

    // Only institutions and the hand-kept consolidations 47 and 48 hold typed figures.
    static bool isInstitution(int key) { return key > 1000; }
    static bool holdsTypedFigures(int key) { return key > 1000 || key == 47 || key == 48; }
};

} // namespace shell
