// Where report documents go: annualFileName for the annual documents and the quarterly document's name.
// Both give the full path without extension; the caller adds ".xlsx" or ".docx". Dates in file
// names use fixed formats, never the locale's. A blank form takes the name of the filled document
// with "_пустая" after it, so that the two made on one day are two files.
#pragma once

#include <QDate>
#include <QString>

namespace documents {

// The institution's name as it goes into a file name: trimmed, without double quotes, parentheses
// and full stops; characters that file systems refuse (/ \ : * ? < > | and control characters)
// become "_".
QString fileNamePart(const QString& institution);

// annualFileName: folder/<forma>f<year>_<institution>_от<D>_<M>_<YYYY> (D and M without leading zeros).
// Formerly NameFile.
QString annualFileName(const QString& folder, const QString& institution, int forma, int year,
                       const QDate& today);

// The quarterly document: folder/<year>кв<period>_<institution>_от<DD>_<MM>_<YY>.
QString quarterlyFileName(const QString& folder, const QString& institution, int year, int period,
                          const QDate& today);

// The name of the blank form beside the filled document's name (both without extension).
QString blankFormName(const QString& documentName);

} // namespace documents
