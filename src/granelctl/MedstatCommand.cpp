// granelctl medstat recode --database PATH --folder DIR --year Y [--forms F,F]
//   builds the recoding directory convert.dbf (and convert.cdx) of the Medstat folder DIR for every
//   form in force in year Y, or for the forms named;
// granelctl medstat export --database PATH --folder DIR --year Y --lpu K [--forms F,F]
//                          [--territory CODE]
//   writes the figures of consolidation or institution K (every form of the year, or the forms
//   named by number or short name) into DIR/medctat.dbf after a backup copy, and rebuilds
//   medctat.cdx; the territory code defaults to MedstatTerritory of the otchet.ini in use.
//   An export that writes nothing of the forms asked for is a failure;
// granelctl form47-workbook --database PATH --workbook FILE --year Y --variant 47|48
//                           [--tables T,T] --out FILE.xlsx
//   forms form 47 from the conditions workbook and writes the workbook with the computed values.
// Exit code 0 on success, 3 when the formation listed errors, 1 on failures, 2 on bad arguments
// (a form the catalogue does not know among them).
#include "Command.h"
#include "ControlCommandSupport.h"
#include "FormArgument.h"

#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "db/Database.h"
#include "db/Error.h"
#include "form47/Form47Computation.h"
#include "form47/Medstat.h"
#include "form47/WorkbookFormation.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Progress.h"
#include "ui/UnattendedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace granelctl {

namespace {

QString territoryFromIni()
{
    const QString ini = common::ProgramFolders::ofThisProgram().otchetIni();
    if (!QFileInfo::exists(ini))
        return {};
    return common::IniFile(ini).value(QStringLiteral("Settings"), QStringLiteral("MedstatTerritory"),
                                      QString());
}

QList<int> numbersOf(const QString& text, bool& ok)
{
    QList<int> out;
    ok = true;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool one = false;
        out << part.trimmed().toInt(&one);
        ok = ok && one;
    }
    return out;
}

} // namespace

int runMedstat(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const char* usage =
        "Использование: granelctl medstat recode --database PATH --folder DIR --year Y [--forms F,F]\n"
        "       granelctl medstat export --database PATH --folder DIR --year Y --lpu K "
        "[--forms F,F] [--territory CODE]\n"
        "       (F: номер или краткое имя формы, например 30 или ф.30)\n";
    QStringList args = arguments;
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    const auto path = takeOption(args, QStringLiteral("--database"));
    const auto folder = takeOption(args, QStringLiteral("--folder"));
    const auto yearText = takeOption(args, QStringLiteral("--year"));
    const auto lpuText = takeOption(args, QStringLiteral("--lpu"));
    const auto formsText = takeOption(args, QStringLiteral("--forms"));
    const auto territory = takeOption(args, QStringLiteral("--territory"));
    bool yearOk = false;
    const int year = yearText.value_or(QString()).toInt(&yearOk);
    if (!args.isEmpty() || !path || !folder || !yearOk || (action != "recode" && action != "export") ||
        (action == "export" && !lpuText)) {
        err << usage;
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(*path);
        ui::UnattendedPrompter prompter(&err, ui::Answer::Yes);
        ui::NullProgress progress;
        form47::Medstat medstat(database, prompter, progress);
        QStringList forms;
        if (formsText) {
            const auto named = readFormsOption(database, *formsText, year, QStringLiteral("medstat"), err);
            if (!named)
                return UsageOrRefused;
            for (const NamedForm& f : *named)
                forms << f.shortName;
        } else {
            forms = form47::Medstat::formsOfYear(database, year);
        }
        if (action == "recode") {
            if (!medstat.buildRecoding(*folder, year, forms))
                return Failure;
            out << "convert.dbf записан\n";
            return Ok;
        }
        form47::MedstatExportRequest request;
        request.folder = *folder;
        request.year = year;
        request.lpu = lpuText->toInt();
        request.forms = forms;
        request.territory = territory.value_or(territoryFromIni());
        const auto result = medstat.exportFigures(request);
        if (!result)
            return Failure;
        out << "записано строк: " << result->records << "\n"
            << QString(result->label).replace("\r\n", "\n") << "\n";
        if (result->records == 0 && !forms.isEmpty()) {
            err << "medstat: по запрошенным формам ничего не выгружено (" << forms.join(QStringLiteral(", "))
                << "): у " << request.lpu << " нет их данных за " << year
                << " год, которые convert.dbf сопоставляет строкам Медстата\n";
            return Failure;
        }
        return Ok;
    } catch (const db::Error& e) {
        err << "medstat: " << e.what() << "\n";
        return Failure;
    }
}

int runForm47Workbook(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const char* usage =
        "Использование: granelctl form47-workbook --database PATH --workbook FILE --year Y --variant 47|48 "
        "[--tables T,T] --out FILE.xlsx\n";
    QStringList args = arguments;
    const auto path = takeOption(args, QStringLiteral("--database"));
    const auto workbook = takeOption(args, QStringLiteral("--workbook"));
    const auto yearText = takeOption(args, QStringLiteral("--year"));
    const auto variantText = takeOption(args, QStringLiteral("--variant"));
    const auto tablesText = takeOption(args, QStringLiteral("--tables"));
    const auto outPath = takeOption(args, QStringLiteral("--out"));
    bool yearOk = false;
    bool tablesOk = true;
    const int year = yearText.value_or(QString()).toInt(&yearOk);
    const int variant = variantText.value_or(QString()).toInt();
    QList<int> tables = tablesText ? numbersOf(*tablesText, tablesOk) : QList<int>();
    if (!args.isEmpty() || !path || !workbook || !outPath || !yearOk || (variant != 47 && variant != 48) ||
        !tablesOk) {
        err << usage;
        return UsageOrRefused;
    }
    try {
        db::Database database;
        database.attach(*path);
        if (!tablesText)
            tables = form47::Form47Computation::tablesOfYear(database, year);
        sheet::Workbook book;
        book.read(*workbook);
        ui::UnattendedPrompter prompter(&err);
        ui::NullProgress progress;
        form47::WorkbookFormation formation(database, prompter, progress);
        const form47::FormationResult result = formation.form(book, year, variant, tables);
        book.write(*outPath);
        out << QString(result.label).replace("\r\n", "\n") << "\n";
        return result.errors.isEmpty() ? Ok : RuleFailures;
    } catch (const db::Error& e) {
        err << "form47-workbook: " << e.what() << "\n";
        return Failure;
    } catch (const sheet::SheetError& e) {
        err << "form47-workbook: " << e.what() << "\n";
        return Failure;
    }
}

} // namespace granelctl
