// The table of granelctl's subcommands.
#include "Command.h"

namespace granelctl {

const QList<Command>& commands()
{
    static const QList<Command> list = {
        {QStringLiteral("init-db"),
         QStringLiteral(
             "init-db PATH [--demo | --synthetic N] [--user NAME] | init-db --birthdeath PATH [--demo]"),
         QStringLiteral(
             "create a report database (empty, with the demo region, or a synthetic region of N "
             "institutions), or the births-and-deaths database; PATH host:alias creates it through a "
             "server as NAME (default SYSDBA) with the password in ISC_PASSWORD"),
         runInitDb},
        {QStringLiteral("eval"),
         QStringLiteral("eval --database PATH --lpu K --year Y [--kvartal P] EXPRESSION"),
         QStringLiteral("evaluate one side of a control rule: value, list, row labels, column labels"),
         runEval},
        {QStringLiteral("check-rule"),
         QStringLiteral("check-rule --database PATH --lpu K --year Y [--kvartal P] [--previous-year-right] "
                        "[--kod KOD] --left L --sign S --right R [--text T]"),
         QStringLiteral("check one control rule: one line per compared pair, then the failure description"),
         runCheckRule},
        {QStringLiteral("unload"),
         QStringLiteral(
             "unload --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q] --to FOLDER"),
         QStringLiteral("write the exchange archive of an institution or its district into FOLDER"),
         runUnload},
        {QStringLiteral("load"),
         QStringLiteral(
             "load --database PATH --lpu K --year Y [--form F | --all-forms] [--kvartal Q] --from FOLDER"),
         QStringLiteral("load the exchange archives of an institution or its district from FOLDER"), runLoad},
        {QStringLiteral("control"),
         QStringLiteral(
             "control --database PATH --lpu K --year Y --kind N [--form F] [--table T] [--kvartal P]"),
         QStringLiteral(
             "run a control of kind N (0-8, as the control dialog numbers them) or a quarterly control "
             "and print the control sheet; exit 3 when rules failed"),
         runControl},
        {QStringLiteral("query"),
         QStringLiteral(
             "query --database PATH --year Y [--period P] --form F --table T --rows 1,2 --cols 1,3 "
             "--lpu K1,K2 [--layout 1|2] --out FILE.xlsx [--pdf FILE.pdf] | query --database PATH "
             "--sheet FILE.xlsx [--layout 1|2] --out FILE2.xlsx"),
         QStringLiteral(
             "write a query sheet header for a table and compute it, or compute a prepared query sheet; "
             "exit 3 when cells show Err"),
         runQuery},
        {QStringLiteral("demo-files"), QStringLiteral("demo-files FOLDER [--templates DIR]"),
         QStringLiteral(
             "write the demo workbooks of the query tab (appendix 5, fixed query sheets) and print.ini, "
             "the demo Medstat folder and form 47's conditions workbook; with --templates the title "
             "workbook and form templates of DIR under the names of the demo's years"),
         runDemoFiles},
        {QStringLiteral("user-files"), QStringLiteral("user-files"),
         QStringLiteral(
             "prepare the user's folders of an installed copy: otchet.ini and nastr.ini from the shipped "
             "defaults, and the demo database while otchet.ini names it and it is missing; prints the "
             "folders in use"),
         runUserFiles},
        {QStringLiteral("recalc"),
         QStringLiteral("recalc --database PATH --year Y --consolidation K [--form F | --all]"),
         QStringLiteral(
             "recalculate a consolidation's figures of one form or of every form (one line per form "
             "with the rows written)"),
         runRecalc},
        {QStringLiteral("form47"),
         QStringLiteral("form47 --database PATH --year Y --variant 47|48 [--table T]"),
         QStringLiteral(
             "compute form 47 from its formation conditions and store it for consolidation 47 or 48; "
             "exit 3 when a table could not be computed"),
         runForm47},
        {QStringLiteral("medstat"),
         QStringLiteral(
             "medstat recode --database PATH --folder DIR --year Y [--forms 12,ф.30] | medstat export "
             "--database PATH --folder DIR --year Y --lpu K [--forms 12,ф.30] [--territory CODE]"),
         QStringLiteral(
             "build the recoding directory of a Medstat folder, or export figures into its medctat.dbf"),
         runMedstat},
        {QStringLiteral("form47-workbook"),
         QStringLiteral(
             "form47-workbook --database PATH --workbook FILE --year Y --variant 47|48 [--tables T,T] "
             "--out FILE.xlsx"),
         QStringLiteral(
             "form form 47 from the conditions workbook, store it and write the workbook with the values; "
             "exit 3 when errors were listed"),
         runForm47Workbook},
        {QStringLiteral("document"),
         QStringLiteral(
             "document --database PATH --year Y --lpu K [--form F] [--blank] [--quarterly --period P] "
             "[--format xlsx|docx] --out DIR [--titles DIR] [--templates DIR] [--overwrite]"),
         QStringLiteral(
             "build the report document of an institution (workbook, word-processor document or the "
             "quarterly workbook; --blank: the blank form, saved as <name>_пустая) and print the path "
             "written; a file that exists is replaced only with --overwrite (exit 2 otherwise)"),
         runDocument},
        {QStringLiteral("update-files"),
         QStringLiteral(
             "update-files make --database PATH --year Y [--quarterly] [--forms 30,12] [--what LIST] --out "
             "DIR"
             " | update-files apply --database PATH DIR [--yes] | update-files dump-all --database PATH "
             "--out DIR"),
         QStringLiteral(
             "write the update files of a year (LIST: rules,rules-interform,rules-interyear,rows,columns,"
             "lpu,tables,demography,form47,districts), apply the update files of a folder, or write the "
             "complete copy of the catalogue and rules"),
         runUpdateFiles},
    };
    return list;
}

} // namespace granelctl
