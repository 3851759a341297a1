// The quarterly report of one institution for one period as a workbook (buildQuarterlyWorkbook): a
// two-line heading, every quarterly table holding figures of the institution in the year (by key),
// the signature block and the print setup, saved to the output folder. No title page; the sheet
// keeps one name. The blank form is the same workbook with empty value cells, under a name of its
// own; a file that exists is replaced only when the person agrees.
#pragma once

#include "documents/AnnualWorkbook.h"

namespace db {
class Transaction;
}
namespace sheet {
class Sheet;
}

namespace documents {

struct QuarterlyDocumentRequest
{
    bool blank = false;
    QString formats = QStringLiteral(":xls:");
    bool show = false;
    int year = 0;
    int period = 0; // 1-4 the quarters, 5 "I полугодие", 6 "9 месяцев", 7 "12 месяцев"
    QString periodItem;  // the period selector's text
    QString institution; // the institution selector's text
    QDate today = QDate::currentDate();
};

// "1-ый квартал" .. "4-ый квартал" for quarters, the trimmed item text otherwise.
QString quarterlyPeriodText(int period, const QString& item);

// The name the sheet gets; the workbook format forbids "/" in "Обл/ЦРБ".
inline const QString kQuarterlySheetName = QStringLiteral("Обл-ЦРБ");

class QuarterlyWorkbook
{
public:
    QuarterlyWorkbook(db::Database& database, ui::Prompter& prompter, ui::Progress& progress,
                      DocumentFolders folders);

    // Formerly CreateFormLpu_Kv.
    WorkbookResult buildQuarterlyWorkbook(sheet::Workbook& book, const QuarterlyDocumentRequest& request);

private:
    int institutionKey(db::Transaction& tr, const QuarterlyDocumentRequest& request);
    void writeHeading(sheet::Sheet& s, const QuarterlyDocumentRequest& request);
    // Lays out the tables; returns the row counter. widest: the widest grid's column count;
    // leftOut: the sentence tables that leave rows with figures out.
    int layOutTables(sheet::Sheet& s, DocumentCatalog& catalog, const QuarterlyDocumentRequest& request,
                     int key, int& widest, QStringList& leftOut);
    void setUpPrint(sheet::Sheet& s, const QuarterlyDocumentRequest& request, const QString& path);

    db::Database& m_database;
    ui::Prompter& m_prompter;
    ui::Progress& m_progress;
    DocumentFolders m_folders;
};

} // namespace documents
