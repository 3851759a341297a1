// Saving the control sheet as a text file: rows 0 to 500 as 501 lines in Windows-1251, named after
// the tab it was made for, the institution and the date:
//   annual:    folder/ERROR_<form>forma<year>_<institution>от<dd_MM_yy>.txt
//   quarterly: folder/ERROR_<year>кв<period>_<institution>_от<dd_MM_yy>.txt
// The institution's name loses its double quotes, brackets and dots; the date stamp is the same
// whatever the locale of the machine.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace ui {
class Prompter;
}

namespace control {

class ControlSheetModel;

struct ControlSheetFileName
{
    QString folder;
    QString institution;
    int year = 0;
    QString form;       // annual
    QString periodText; // quarterly
    QDate date;
};

class ControlSheetFile
{
public:
    static constexpr int Lines = 501;

    static QString cleanName(const QString& institution);
    static QString annualPath(const ControlSheetFileName& n);
    static QString quarterlyPath(const ControlSheetFileName& n);

    enum class WriteStatus { Ok, OpenFailed, WriteFailed };
    // Rows 0 to 500, each line ended by CR LF.
    static WriteStatus write(const ControlSheetModel& sheet, const QString& path);

    // "Сохранить изменения": writes the file and says so; the saved path, or nothing after the
    // failure message.
    static std::optional<QString> saveAnnual(const ControlSheetModel& sheet, const ControlSheetFileName& n,
                                             ui::Prompter& prompter);
    static std::optional<QString> saveQuarterly(const ControlSheetModel& sheet, const ControlSheetFileName& n,
                                                ui::Prompter& prompter);
};

} // namespace control
