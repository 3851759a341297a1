// What the unload and load dialogs (and granelctl) ask for: the report, year, quarter, institution,
// form or all forms, the program's working folder (which holds "out" and "in") and the folder the
// person chose.
#pragma once

#include "exchange/ExchangeFormat.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace exchange {

struct ExchangeRequest
{
    Report report = Report::Annual;
    int year = 0;
    QString quarter = QStringLiteral("1"); // text of the quarter list; annual keeps "1"
    QString institution;                   // name as the institution list shows it, or
    int institutionKey = 0;                // when above 0, the institution is looked up by key
    QString form;                          // short name of the chosen form (annual)
    bool allForms = false;
    QString workFolder;     // the program's folder, holding "out" and "in"
    QString folder;         // unload: target folder; load: source folder
    QString login;          // load: whose last load folder is stored
    QString reportFolder;   // load: where the list of refused and failed records is saved; empty: not saved
    qint64 unpackLimit = 0; // load: largest table unpacked from an archive, in bytes; 0: the default bound
    // The current moment (UPDATE_T of rows without a change time); the clock when empty.
    std::function<QDateTime()> clock;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    bool formChosen() const { return report == Report::Annual && !allForms; }
};

} // namespace exchange
