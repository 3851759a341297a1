/*
 * Builds the file paths for a saved control sheet and writes the sheet to disk. annualPath and
 * quarterlyPath both pass the institution through cleanName and join the file name onto the
 * folder. write encodes rows 0 to Lines-1 and reports how it ended. The two save methods pair a
 * path with write and turn the status into a message for the user: the annual save confirms
 * success and tells an open failure apart from a write failure, while the quarterly save speaks
 * only on failure.
 */
#include "control/ControlSheetFile.h"

#include "common/DateText.h"
#include "common/TextCodec.h"
#include "control/ControlSheetModel.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>

namespace control {

QString ControlSheetFile::cleanName(const QString& institution)
{
    QString name = institution;
    // Every occurrence of each of these four characters goes and nothing else changes, so `A "B"
    // (c.)` becomes `A B c`.
    for (QChar c : {QChar('"'), QChar('('), QChar(')'), QChar('.')})
        name.remove(c);
    return name;
}

QString ControlSheetFile::annualPath(const ControlSheetFileName& n)
{
    const QString file = QStringLiteral("ERROR_") + n.form + QStringLiteral("forma") +
                         QString::number(n.year) + QStringLiteral("_") + cleanName(n.institution) +
                         QStringLiteral("от") + common::shortDateStamp(n.date) + QStringLiteral(".txt");
    return QDir(n.folder).filePath(file);
}

QString ControlSheetFile::quarterlyPath(const ControlSheetFileName& n)
{
    const QString file = QStringLiteral("ERROR_") + QString::number(n.year) + QStringLiteral("кв") +
                         n.periodText + QStringLiteral("_") + cleanName(n.institution) +
                         QStringLiteral("_от") + common::shortDateStamp(n.date) + QStringLiteral(".txt");
    return QDir(n.folder).filePath(file);
}

ControlSheetFile::WriteStatus ControlSheetFile::write(const ControlSheetModel& sheet, const QString& path)
{
    QByteArray bytes;
    // The whole sheet is encoded in memory before the file is opened. Rows without text come back
    // from lines() as empty strings, so the file always has 501 CR LF lines, however little the
    // sheet holds.
    for (const QString& line : sheet.lines(0, Lines - 1)) {
        bytes += codec::toCp1251(line);
        bytes += "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return WriteStatus::OpenFailed;
    // A short write or a failed flush counts as WriteFailed; the file is closed before returning.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        return WriteStatus::WriteFailed;
    }
    file.close();
    // close() can still hit an error while writing what remains, so the device's error state after
    // closing decides between Ok and WriteFailed.
    return file.error() == QFileDevice::NoError ? WriteStatus::Ok : WriteStatus::WriteFailed;
}

std::optional<QString> ControlSheetFile::saveAnnual(const ControlSheetModel& sheet,
                                                    const ControlSheetFileName& n, ui::Prompter& prompter)
{
    const QString path = annualPath(n);
    switch (write(sheet, path)) {
    case WriteStatus::Ok:
        prompter.message(QStringLiteral("Документ сохранен в файле: ") + QDir::toNativeSeparators(path));
        return path;
    case WriteStatus::OpenFailed:
        prompter.message(QStringLiteral("Не удалось записать данные в файл"), {}, ui::MessageKind::Error);
        return std::nullopt;
    // WriteFailed leaves the switch and reaches the general write-error message below.
    case WriteStatus::WriteFailed: break;
    }
    prompter.message(QStringLiteral("Ошибка записи данных в файл."), {}, ui::MessageKind::Error);
    return std::nullopt;
}

std::optional<QString> ControlSheetFile::saveQuarterly(const ControlSheetModel& sheet,
                                                       const ControlSheetFileName& n, ui::Prompter& prompter)
{
    const QString path = quarterlyPath(n);
    // Unlike saveAnnual, success shows no message here; the caller only receives the path.
    if (write(sheet, path) == WriteStatus::Ok)
        return path;
    prompter.message(QStringLiteral("Ошибка записи данных в файл. Сохраните файл самостоятельно."), {},
                     ui::MessageKind::Error);
    return std::nullopt;
}

} // namespace control
