// Small templates and datasets shared by the engine tests.
#include "EngineFixtures.h"

namespace modreport::test {

DataSet monthlyRows(int rows, const QString& title)
{
    // Fifteen fields in all: CONCATENATION, DATA_4 to DATA_13, then SROK1 to SROK4.
    QStringList fields{QStringLiteral("CONCATENATION")};
    for (int i = 4; i <= 13; ++i)
        fields << QStringLiteral("DATA_%1").arg(i);
    fields << QStringLiteral("SROK1") << QStringLiteral("SROK2") << QStringLiteral("SROK3")
           << QStringLiteral("SROK4");
    DataSet data(fields);
    for (int r = 0; r < rows; ++r) {
        // The first column is the title and the row's number counted from 1, so the first row of
        // the default title is "Учреждение 1".
        QList<QVariant> row{QStringLiteral("%1 %2").arg(title).arg(r + 1)};
        for (int i = 4; i <= 13; ++i)
            row << QVariant(i + r * 0.25);
        row << QStringLiteral("01.2012") << QStringLiteral("02.2012") << QStringLiteral("03.2012")
            << QStringLiteral("04.2012");
        data.appendRow(row);
    }
    return data;
}

// Bands are added header first, then master; both are 10 high. The header memo is 190 wide, and
// the master memo is 100 wide and reads the NAME field of the dataset whose name the master band
// is bound to.
ReportTemplate simpleTemplate(const QString& dataSet, bool printOnPreviousPage, const QString& headerText)
{
    TemplatePage page;
    page.printOnPreviousPage = printOnPreviousPage;
    TemplateBand header;
    header.type = BandType::Header;
    header.height = 10;
    TemplateMemo title;
    title.width = 190;
    title.height = 10;
    title.text = headerText;
    header.memos << title;
    TemplateBand master;
    master.type = BandType::MasterData;
    master.dataSet = dataSet;
    master.height = 10;
    TemplateMemo cell;
    cell.width = 100;
    cell.height = 10;
    cell.text = QStringLiteral("[%1.\"NAME\"]").arg(dataSet);
    master.memos << cell;
    page.bands << header << master;
    ReportTemplate report;
    report.pages << page;
    return report;
}

} // namespace modreport::test
