// What the files of the annual table share: the sheet's font and sizes, the figures as read, the
// catalogue's rows and columns and the state of one opening. Not for use outside AnnualTable.
#pragma once

#include "annual/AnnualRules.h"
#include "annual/AnnualTable.h"
#include "annual/StoredFigures.h"
#include "db/Decimal.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace annual {

namespace tableparts {

inline const QString kFontName = QStringLiteral("Arial Cur");
inline constexpr double kFontSize = 8;
inline constexpr double kPixelFactor = 7.416;
inline constexpr int kDataWidth = 3000;
inline const QString kIndicators = QStringLiteral("Показатели");
inline const QString kMessageCaption = QStringLiteral("Сообщение");

using Figures = StoredFigures; // nstr -> DATA_1..DATA_m, as stored

} // namespace tableparts

struct AnnualTable::Column
{
    int ncol = 0;
    QString grafa;
    QString formatCol;
    QString format;
};

struct AnnualTable::Row
{
    int nstr = 0;
    int rang = 0;
    QString stroka;
    QString stroka1;
    QString format;
};

// What one opening works with from step to step: the texts of the request, the table's form and
// catalogue, the figures of both years and the sheet's extent.
struct AnnualTable::Opening
{
    explicit Opening(const OpenRequest& r) : request(r) {}

    const OpenRequest& request;
    QString formText;  // the form box's text, trimmed
    QString tableText; // the table box's text without "+"
    int tabl = 0;
    int forma = 0;
    bool locks = false; // whether the user takes the table's lock
    int mode = 0;       // the open-table mode the lock gave
    QList<Row> rows;
    QList<Column> columns;
    QString namesTitle;
    int grafsRows = 0;
    tableparts::Figures current;
    tableparts::Figures previous;
    QList<ExtraIndicator> extras;
    int dataEnd = 4; // last sheet column of the data columns
    int maxCol = 4;  // with the extra indicators
};

} // namespace annual
