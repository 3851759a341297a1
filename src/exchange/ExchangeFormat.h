// The exchange file format shared by the unload and the load: the two reports, the field layouts
// of the figures and registration tables, the file and archive names, the exchange key of an
// institution (its district when it belongs to one), and the tables an all-forms load leaves out.
#pragma once

#include "dbase/DbfField.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace exchange {

enum class Report { Annual, Quarterly };

class ExchangeFormat
{
public:
    // data.dbf / kvartal.dbf and reglpu.dbf / regkvartal.dbf, fields in file order.
    static QList<dbase::DbfField> figureFields(Report report);
    static QList<dbase::DbfField> registrationFields(Report report);
    static QString figureFile(Report report);
    static QString registrationFile(Report report);
    // "year" + key + ".zip" or "kvartal" + key + ".zip".
    static QString archiveName(Report report, int key);

    // The key an institution unloads and loads under: the largest district k (20 to 43) whose
    // ":k:" its membership text holds, otherwise its own key.
    static int exchangeKey(int idLpu, const QString& swod);
    static bool isDistrict(int key) { return key >= 20 && key <= 43; }

    // Tables an annual load of all forms skips (164 keys of the 3005xx-3007xx range).
    static bool isExcludedFromAllForms(int idTabl);

    // A moment as stored date-times are written (UPDATE_T of rows without one): 14.02.2026 10:30:00.
    static QString dateTimeText(const QDateTime& moment);

    // The quarter text of the dialogs: 1 to 4, or nothing.
    static int quarterFromText(const QString& text);
};

} // namespace exchange
