// The table of granelctl's subcommands.
#include "Command.h"

namespace granelctl {

namespace {

// Setting up databases and files, checking rules, the exchange and control.
QList<Command> setUpExchangeAndControl()
{
    // These nine entries start the table. Each is built in member order: name, usage, summary,
    // run. The run function converts to the std::function member, so it must take (args, out, err)
    // and return int. The usage string is the syntax line and the summary is the one-line
    // description, both shown to users in Russian. Where a summary says code 3 it means
    // RuleFailures from Command.h, and code 2 means UsageOrRefused. Changing an ExitCode value
    // therefore means changing these texts too.
    return {
        {QStringLiteral("init-db"),
         QStringLiteral(
             "init-db PATH [--demo | --synthetic N] [--user NAME] | init-db --birthdeath PATH [--demo]"),
         QStringLiteral(
             "создать базу отчётов (пустую, с демонстрационной областью или синтетической областью из N "
             "учреждений) или базу рождений и смертей; PATH вида host:alias создаёт её через сервер от "
             "имени NAME (по умолчанию SYSDBA) с паролем из ISC_PASSWORD"),
         runInitDb},
        {QStringLiteral("eval"),
         QStringLiteral("eval --database PATH --lpu K --year Y [--kvartal P] EXPRESSION"),
         QStringLiteral(
             "вычислить одну часть контрольного правила: значение, список, номера строк, номера граф"),
         runEval},
        {QStringLiteral("check-rule"),
         QStringLiteral("check-rule --database PATH --lpu K --year Y [--kvartal P] [--previous-year-right] "
                        "[--kod KOD] --left L --sign S --right R [--text T]"),
         QStringLiteral(
             "проверить одно контрольное правило: по строке на каждую сравнённую пару, затем описание "
             "ошибки"),
         runCheckRule},
        {QStringLiteral("unload"),
         QStringLiteral(
             "unload --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q] --to FOLDER"),
         QStringLiteral(
             "записать архив обмена учреждения или его района в FOLDER (папка создаётся, если её нет)"),
         runUnload},
        {QStringLiteral("load"),
         QStringLiteral(
             "load --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q] --from FOLDER"),
         QStringLiteral("загрузить архивы обмена учреждения или его района из FOLDER"), runLoad},
        {QStringLiteral("control"),
         QStringLiteral(
             "control --database PATH --lpu K --year Y --kind N [--form F] [--table T] [--kvartal P]"),
         QStringLiteral(
             "выполнить контроль вида N (0-8, как в окне контроля) или квартальный контроль и вывести "
             "контрольный лист; код 3, если правила нарушены"),
         runControl},
        {QStringLiteral("query"),
         QStringLiteral(
             "query --database PATH --year Y [--period P] --form F --table T --rows 1,2 --cols 1,3 "
             "--lpu K1,K2 [--layout 1|2] --out FILE.xlsx [--pdf FILE.pdf] | query --database PATH "
             "--sheet FILE.xlsx [--layout 1|2] --out FILE2.xlsx"),
         QStringLiteral(
             "записать заголовок листа запроса по таблице и вычислить его или вычислить готовый лист "
             "запроса; код 3, если в ячейках Err"),
         runQuery},
        {QStringLiteral("demo-files"), QStringLiteral("demo-files FOLDER [--templates DIR]"),
         QStringLiteral(
             "записать демонстрационные книги вкладки запросов (приложение 5, постоянные листы запросов) "
             "и print.ini, демонстрационную папку Медстата и книгу условий формы 47; с --templates — книгу "
             "титулов и шаблоны форм из DIR под именами демонстрационных лет"),
         runDemoFiles},
        {QStringLiteral("user-files"), QStringLiteral("user-files"),
         QStringLiteral(
             "подготовить папки пользователя установленной копии: otchet.ini и nastr.ini из поставляемых "
             "по умолчанию и демонстрационную базу, если otchet.ini называет её, а её нет; выводит "
             "используемые папки"),
         runUserFiles},
    };
}

// Consolidations, form 47, documents, updates and the campaign's reports.
QList<Command> reportsAndUpdates()
{
    // These eight entries follow the first group, and their place here fixes their place in
    // commands(). Moving an entry between the two functions changes the listing order. Several
    // usage strings give alternative syntaxes separated by " | ", one per mode: medstat recode and
    // export, update-files make, apply and dump-all, and history listing and purge. Long strings
    // are split into adjacent literals that are joined at compile time, so a missing space at a
    // split runs two words together.
    return {
        {QStringLiteral("recalc"),
         QStringLiteral("recalc --database PATH --year Y --consolidation K [--form F | --all]"),
         QStringLiteral(
             "пересчитать данные свода по одной форме или по всем (по строке на форму с числом записанных "
             "строк)"),
         runRecalc},
        {QStringLiteral("form47"),
         QStringLiteral("form47 --database PATH --year Y --variant 47|48 [--table T]"),
         QStringLiteral(
             "рассчитать форму 47 по условиям формирования и сохранить её для свода 47 или 48; код 3, "
             "если таблицу не удалось рассчитать"),
         runForm47},
        {QStringLiteral("medstat"),
         QStringLiteral(
             "medstat recode --database PATH --folder DIR --year Y [--forms 12,ф.30] | medstat export "
             "--database PATH --folder DIR --year Y --lpu K [--forms 12,ф.30] [--territory CODE]"),
         QStringLiteral(
             "построить справочник перекодировки папки Медстата или выгрузить данные в её medctat.dbf"),
         runMedstat},
        {QStringLiteral("form47-workbook"),
         QStringLiteral(
             "form47-workbook --database PATH --workbook FILE --year Y --variant 47|48 [--tables T,T] "
             "--out FILE.xlsx"),
         QStringLiteral(
             "сформировать форму 47 по книге условий, сохранить её и записать книгу со значениями; код 3, "
             "если были перечислены ошибки"),
         runForm47Workbook},
        {QStringLiteral("document"),
         QStringLiteral(
             "document --database PATH --year Y --lpu K [--form F] [--blank] [--quarterly --period P] "
             "[--format xlsx|docx] --out DIR [--titles DIR] [--templates DIR] [--overwrite]"),
         QStringLiteral(
             "построить отчётный документ учреждения (книгу, текстовый документ или квартальную книгу; "
             "--blank — пустая форма, сохраняется как <имя>_пустая) и вывести путь записанного файла; "
             "шаблоны без --templates/--titles берутся из папок otchet.ini; существующий файл заменяется "
             "только с --overwrite (иначе код 2)"),
         runDocument},
        {QStringLiteral("update-files"),
         QStringLiteral(
             "update-files make --database PATH --year Y [--quarterly] [--forms 30,12] [--what LIST] --out "
             "DIR"
             " | update-files apply --database PATH DIR [--yes] | update-files dump-all --database PATH "
             "--out DIR"),
         QStringLiteral(
             "записать файлы обновления года (LIST: rules,rules-interform,rules-interyear,rows,columns,"
             "lpu,tables,demography,form47,districts), применить файлы обновления из папки или записать "
             "полную копию каталога и правил"),
         runUpdateFiles},
        {QStringLiteral("status"),
         QStringLiteral("status --database PATH --year Y [--period P] [--district K] [--form NAME] "
                        "[--missing-only] [--out FILE.xlsx]"),
         QStringLiteral(
             "сдача отчетов: по строке на учреждение и форму (нет данных, данные, ошибки контроля, контроль "
             "пройден, утверждена), затем \"сдали N из M\" по районам и области и доля по формам; --period "
             "1-7 — квартальный отчет, --district — код свода района или его название, --missing-only — "
             "только не сдавшие, --out — то же в книгу .xlsx"),
         runStatus},
        {QStringLiteral("history"),
         QStringLiteral(
             "history --database PATH --year Y --lpu K --form F --table T [--kvartal Q] [--row R --col C] "
             "[--since DATE] [--out FILE.xlsx] | history --database PATH --purge-before DATE [--yes]"),
         QStringLiteral("показать журнал изменений значений таблицы или одной её ячейки (новые первыми; "
                        "--out — книгой), "
                        "или удалить записи журнала до даты (спрашивает подтверждение, если не дано --yes)"),
         runHistory},
    };
}

} // namespace

// Returns the whole table of seventeen commands. It is built on the first call and shared by every
// later call; callers get a const reference and cannot change it.
const QList<Command>& commands()
{
    // A function-local static is initialized once, on the first call, and the language makes
    // concurrent first calls wait for that initialization. QList's operator+ appends the second
    // group after the first, so the set-up, exchange and control commands come before the report
    // commands.
    static const QList<Command> list = setUpExchangeAndControl() + reportsAndUpdates();
    // The static lives until the program exits, so the returned reference stays valid and every
    // caller sees the same entries in the same order.
    return list;
}

} // namespace granelctl
