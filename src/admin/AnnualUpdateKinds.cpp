/*
 * Describes the eight update files of the annual catalogue as UpdateFileKind values. Each kind
 * names a DBF file, the question and messages shown for it, the procedure each record is passed
 * to, and the list that maps procedure parameters to DBF fields read as integer or text. Some
 * kinds also carry hooks that receive the transaction and the open table. A beforeRecords hook
 * runs once per file, and the rules kind adds a beforeRecord hook that runs for each record and
 * deletes old rows before new ones are written. The folder messages and the script setting are
 * returned by their own functions.
 */
#include "admin/AnnualUpdateKinds.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfTable.h"

#include <QSet>

#include <memory>

namespace admin {

namespace {

// With no field given, the DBF field has the parameter's own name. Both trailing flags start
// false: optional() sets one of them, and tablesKind sets zeroAsNull directly.
UpdateParameter integer(const QString& parameter, const QString& field = {})
{
    return {parameter, field.isEmpty() ? parameter : field, FieldRead::Integer, false, false};
}

UpdateParameter text(const QString& parameter, const QString& field = {})
{
    return {parameter, field.isEmpty() ? parameter : field, FieldRead::Text, false, false};
}

// Takes the parameter by value and returns the marked copy, so that it can wrap integer() or
// text() inside a parameter list.
UpdateParameter optional(UpdateParameter p)
{
    p.optional = true;
    return p;
}

UpdateFileKind rulesKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("uslov.dbf");
    k.question = QStringLiteral("Найдены условия контроля. Обновить?");
    k.openFailure =
        QStringLiteral("Ошибка при открытии файла <IN\\USLOV.dbf>. Таблица условий не обновлена.");
    k.success = QStringLiteral("Условия контроля успешно обновлены");
    k.failure = QStringLiteral("Сбой при обновлении. Условия не обновлены.");
    k.procedure = QStringLiteral("Add_uslov");
    // The procedure's "yeary" is filled from the DBF field "year". The other six parameters have
    // fields of the same name.
    k.parameters = {integer(QStringLiteral("yeary"), QStringLiteral("year")),
                    integer(QStringLiteral("kod")),
                    text(QStringLiteral("leftusl")),
                    text(QStringLiteral("usl")),
                    text(QStringLiteral("rightusl")),
                    text(QStringLiteral("text")),
                    integer(QStringLiteral("tip"))};
    // The rules of a year whose codes share their first seven characters (kind and forms) with a
    // rule of the file are replaced: each such group is deleted once, before its first rule.
    auto seen = std::make_shared<QSet<QString>>();
    // Clearing the set at the start of each file makes a second application delete the groups
    // again, instead of taking them as already handled.
    k.beforeRecords = [seen](db::Transaction&, const dbase::DbfTable&) { seen->clear(); };
    // The set is shared through the pointer that both lambdas copy, so it outlives rulesKind and
    // is common to the two hooks.
    k.beforeRecord = [seen](db::Transaction& tr, const dbase::DbfTable& table, qint64 record) {
        const db::Value year = readUpdateField(table, record, table.requireField("year"), FieldRead::Integer);
        const db::Value kod = readUpdateField(table, record, table.requireField("kod"), FieldRead::Integer);
        // For example, kod 1030030001 of year 2025 gives the prefix "1030030" and the key
        // "2025/1030030". A later rule 1030030017 of that year finds the key and deletes nothing,
        // so the rules already written from this file stay.
        const QString prefix = kod.toString().left(7);
        const QString key = year.toString() + QLatin1Char('/') + prefix;
        if (seen->contains(key))
            return;
        seen->insert(key);
        // kod is cast to text so that it can be matched by its leading characters. Rules of other
        // years are not touched.
        db::Statement del(
            tr, QStringLiteral(
                    "delete from uslov where yeary = :y and cast(kod as varchar(20)) starting with :p"));
        del.set(QStringLiteral("y"), year);
        del.set(QStringLiteral("p"), prefix);
        del.execute();
    };
    return k;
}

UpdateFileKind columnsKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("grafs.dbf");
    k.question = QStringLiteral("Найдены данные для обновления таблицы граф. Обновить?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\GRAFS.dbf>. Таблица граф не обновлена.");
    k.success = QStringLiteral("Таблица граф успешно обновлена");
    k.failure = QStringLiteral("Сбой при обновлении, таблица граф не обновлена.");
    k.procedure = QStringLiteral("Update_grafs");
    // The per-year update writes no RANG: the procedure then keeps the stored order.
    k.parameters = {integer(QStringLiteral("id_tabl")),        integer(QStringLiteral("ncol")),
                    optional(integer(QStringLiteral("rang"))), text(QStringLiteral("grafa")),
                    text(QStringLiteral("format_col")),        text(QStringLiteral("format"))};
    return k;
}

UpdateFileKind rowsKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("stroki.dbf");
    k.question = QStringLiteral("Найдены данные для обновления таблицы строк. Обновить?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\STROKI.dbf>. Таблица строк не обновлена.");
    k.success = QStringLiteral("Таблица строк успешно обновлена");
    k.failure = QStringLiteral("Сбой при обновлении, таблица строк не обновлена.");
    k.procedure = QStringLiteral("Update_stroki");
    // The procedure's str_color comes from the DBF field str_col. Six of the ten parameters are
    // optional.
    k.parameters = {integer(QStringLiteral("id_tabl")),
                    integer(QStringLiteral("nstr")),
                    text(QStringLiteral("stroka")),
                    optional(text(QStringLiteral("stroka1"))),
                    text(QStringLiteral("str_color"), QStringLiteral("str_col")),
                    optional(text(QStringLiteral("format"))),
                    optional(integer(QStringLiteral("rang"))),
                    optional(integer(QStringLiteral("moskwa"))),
                    optional(integer(QStringLiteral("prev_str"))),
                    optional(integer(QStringLiteral("prev_gr")))};
    return k;
}

UpdateFileKind demographyKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("demograf.dbf");
    k.question =
        QStringLiteral("Найдены данные для обновления данных по демографии. Удалить и добавить новые?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\DEMOGRAF.dbf>. Данные не обновлены.");
    k.success = QStringLiteral("Данные успешно обновлены");
    k.failure = QStringLiteral("Сбой при обновлении. Данные не обновлены.");
    k.procedure = QStringLiteral("Add_demograf");
    k.parameters = {integer(QStringLiteral("yeary"), QStringLiteral("year")),
                    text(QStringLiteral("name_raion"), QStringLiteral("name_rai"))};
    // These twelve integer parameters read fields of the same name. They come after year and
    // district name, in this order.
    for (const char* name : {"id_lpu", "naselenie", "gorod", "selo", "vzrosl", "deti", "podrost", "podrost_m",
                             "rabvsego", "rabjen", "rabmuj", "fertiln"})
        k.parameters << integer(QString::fromLatin1(name));
    // do_goda is the last parameter and the only optional one of this kind.
    k.parameters << optional(integer(QStringLiteral("do_goda")));
    // The year of the first record is replaced.
    k.beforeRecords = [](db::Transaction& tr, const dbase::DbfTable& table) {
        // An empty file deletes nothing. Otherwise only the year of record 0 is cleared. Rows
        // stored for other years are kept, even when later records of the file carry those years.
        if (table.recordCount() == 0)
            return;
        db::Statement del(tr, QStringLiteral("delete from demograf where yeary = :y"));
        del.set(QStringLiteral("y"),
                readUpdateField(table, 0, table.requireField("year"), FieldRead::Integer));
        del.execute();
    };
    return k;
}

UpdateFileKind tablesKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("tables.dbf");
    k.question = QStringLiteral("Найдены данные для обновления списка таблиц. Обновить?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\TABLES.dbf>. Список таблиц не обновлён.");
    k.success = QStringLiteral("Список таблиц успешно обновлён");
    k.failure = QStringLiteral("Сбой при обновлении, список таблиц не обновлён.");
    k.procedure = QStringLiteral("Update_tables");
    // Of all the parameters in these kinds, only this one has zeroAsNull set. It is also optional.
    UpdateParameter lastYear = optional(integer(QStringLiteral("max_y")));
    lastYear.zeroAsNull = true;
    k.parameters = {integer(QStringLiteral("yeary"), QStringLiteral("year")),
                    integer(QStringLiteral("forma")),
                    integer(QStringLiteral("tabl")),
                    text(QStringLiteral("name")),
                    text(QStringLiteral("name_short"), QStringLiteral("name_sho")),
                    integer(QStringLiteral("id_tabl")),
                    lastYear};
    return k;
}

UpdateFileKind institutionsKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("lpu.dbf");
    k.question = QStringLiteral("Найдены данные для обновления списка ЛПУ. Обновить?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\LPU.dbf>. Список ЛПУ не обновлён.");
    k.success = QStringLiteral("Список ЛПУ успешно обновлён");
    k.failure = QStringLiteral("Сбой при обновлении, список ЛПУ не обновлён.");
    k.procedure = QStringLiteral("Update_lpu");
    k.parameters = {integer(QStringLiteral("id_lpu")),
                    text(QStringLiteral("name_lpu")),
                    text(QStringLiteral("punkt")),
                    optional(integer(QStringLiteral("index_punkt"), QStringLiteral("index_punk"))),
                    text(QStringLiteral("swod")),
                    text(QStringLiteral("form")),
                    text(QStringLiteral("open_close")),
                    text(QStringLiteral("fio_glavvr")),
                    text(QStringLiteral("fio_stat")),
                    text(QStringLiteral("telefon_glavvr"), QStringLiteral("telefon_gl")),
                    text(QStringLiteral("telefon_stat"), QStringLiteral("telefon_st")),
                    text(QStringLiteral("e_mail")),
                    optional(integer(QStringLiteral("oms"))),
                    optional(text(QStringLiteral("name_lpu_short"), QStringLiteral("name_short")))};
    // up_swod is given the fixed value 1 with every record and is not read from the file.
    k.constants = {{QStringLiteral("up_swod"), db::Value(1)}};
    return k;
}

UpdateFileKind form47ConditionsKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("uslov_formir47.dbf");
    k.question = QStringLiteral("Найдены условия формирования 47 формы. Обновить?");
    k.openFailure = QStringLiteral(
        "Ошибка при открытии файла <IN\\USLOV_FORMIR47.dbf>. Таблица условий формирования не обновлена.");
    k.success = QStringLiteral("Условия формирования 47 формы успешно обновлены");
    k.failure = QStringLiteral("Сбой при обновлении, условия формирования 47 формы не обновлены.");
    k.procedure = QStringLiteral("Up_uslov_formir47");
    k.parameters = {integer(QStringLiteral("kod")),    integer(QStringLiteral("upyear")),
                    integer(QStringLiteral("upform")), integer(QStringLiteral("uptabl")),
                    integer(QStringLiteral("upstr")),  text(QStringLiteral("uplpu")),
                    integer(QStringLiteral("upswod"))};
    // usl1 to usl35 are read as text and come after the seven parameters above, which gives 42
    // parameters in all.
    for (int i = 1; i <= 35; ++i)
        k.parameters << text(QStringLiteral("usl%1").arg(i));
    return k;
}

UpdateFileKind districtsKind()
{
    UpdateFileKind k;
    k.fileName = QStringLiteral("raion.dbf");
    k.question = QStringLiteral("Найдены данные для обновления списка РАЙОНОВ. Обновить?");
    k.openFailure = QStringLiteral("Ошибка при открытии файла <IN\\RAION.dbf>. Список РАЙОНОВ не обновлён.");
    k.success = QStringLiteral("Данные успешно обновлены");
    k.failure = QStringLiteral("Сбой при обновлении. Данные не обновлены.");
    k.procedure = QStringLiteral("Add_raion");
    k.parameters = {text(QStringLiteral("raion")), integer(QStringLiteral("cod")),
                    integer(QStringLiteral("id_swod")), integer(QStringLiteral("nomer"))};
    // Every district is deleted before any record is read, with no year condition, so the file
    // replaces the whole list. Unlike the demography kind, this runs even when the file has no
    // records.
    k.beforeRecords = [](db::Transaction& tr, const dbase::DbfTable&) {
        db::Statement del(tr, QStringLiteral("delete from raion"));
        del.execute();
    };
    return k;
}

} // namespace

// Each call builds the kinds anew, so every rules kind returned has its own set of deleted groups.
QList<UpdateFileKind> annualUpdateKinds()
{
    return {rulesKind(),        columnsKind(),          rowsKind(),     tablesKind(), demographyKind(),
            institutionsKind(), form47ConditionsKind(), districtsKind()};
}

UpdateFolderMessages annualFolderMessages()
{
    return {QStringLiteral("Папка \"In\" создана в текущей директории. Поместите в неё файл для обновления. "
                           "Повторите операцию."),
            QStringLiteral("Папка \"In\" не найдена  в текущей директории - Ошибка при создании папки"),
            QStringLiteral("Не найдены файлы для обновления")};
}

// Only enabled is set. The other members keep their defaults.
ScriptHandling annualScriptHandling()
{
    ScriptHandling s;
    s.enabled = true;
    return s;
}

} // namespace admin
