/*
 * Describes the quarterly catalogue's five update files for the generic update applier. Each kind
 * pairs a dBase file name with a stored procedure, the messages shown around it, and the list of
 * procedure parameters with the file field each one is read from. The rules, columns, rows and
 * table list kinds each get a callback that empties their table before the first record, so their
 * contents are replaced. The institution list has no such callback, and its procedure runs on top
 * of the existing rows. The folder messages come from a separate function and go to the applier's
 * folder pass alongside the kinds.
 */
#include "quarterly/QuarterlyUpdateKinds.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace quarterly {

namespace {

// Builds an integer parameter. With no field given, the file field has the parameter's own name:
// integer("kod") reads field kod, while integer("yeary", "year") feeds parameter yeary from field
// year.
admin::UpdateParameter integer(const char* parameter, const char* field = nullptr, bool optional = false)
{
    return {QLatin1String(parameter), QLatin1String(field ? field : parameter), admin::FieldRead::Integer,
            optional, false};
}

// Works like integer(), except the field is read as text.
admin::UpdateParameter text(const char* parameter, const char* field = nullptr, bool optional = false)
{
    return {QLatin1String(parameter), QLatin1String(field ? field : parameter), admin::FieldRead::Text,
            optional, false};
}

// The table's rows go before the first record, in the transaction of the file.
std::function<void(db::Transaction&, const dbase::DbfTable&)> emptying(const char* table)
{
    // The statement text is built once and captured by value, so each run of the callback issues
    // the same delete on the transaction it is given. The table argument is ignored.
    const QString sql = QStringLiteral("delete from ") + QLatin1String(table);
    return [sql](db::Transaction& tr, const dbase::DbfTable&) { db::Statement(tr, sql).execute(); };
}

admin::UpdateFileKind kind(const char* file, const char* question, const char* procedure, const char* success,
                           const char* failure, const char* openFailure)
{
    // The file name and procedure go through QLatin1String, and the messages go through fromUtf8
    // because they carry Cyrillic text.
    admin::UpdateFileKind k;
    k.fileName = QLatin1String(file);
    k.question = QString::fromUtf8(question);
    k.procedure = QLatin1String(procedure);
    k.success = QString::fromUtf8(success);
    k.failure = QString::fromUtf8(failure);
    k.openFailure = QString::fromUtf8(openFailure);
    return k;
}

} // namespace

QList<admin::UpdateFileKind> quarterlyUpdateKinds()
{
    QList<admin::UpdateFileKind> kinds;

    // Each kind's parameters are listed in the order the procedure receives them; yeary is read
    // from the file field year here and in the table list.
    admin::UpdateFileKind rules = kind(
        "kontrol_kvartal.dbf", "Найдены данные для обновления условий контроля. Удалить и добавить новые?",
        "Add_kontrol_kvartal", "Условия контроля успешно обновлены",
        "Сбой при обновлении. Условия не обновлены.",
        "Ошибка при открытии файла <IN\\KONTROL_KVARTAL.dbf>. Условия контроля не обновлены.");
    rules.parameters = {integer("kod"),     integer("id_tabl"), integer("yeary", "year"),
                        integer("kvartal"), text("leftusl"),    text("znak"),
                        text("rightusl"),   text("text"),       integer("tip")};
    // Without this callback the new rules would be added next to the old ones instead of replacing
    // them.
    rules.beforeRecords = emptying("kontrol_kvartal");
    kinds << rules;

    admin::UpdateFileKind columns =
        kind("grafs_kvartal.dbf", "Найдены данные для обновления таблицы граф. Удалить и добавить новые?",
             "Add_grafs_kvartal", "Таблица граф успешно обновлена",
             "Сбой при обновлении. таблица граф не обновлена.",
             "Ошибка при открытии файла <IN\\GRAFS_KVARTAL.dbf>. Условия контроля не обновлены.");
    columns.parameters = {integer("id_tabl"), integer("ncol"), text("grafa"), text("format")};
    columns.beforeRecords = emptying("grafs_kvartal");
    kinds << columns;

    admin::UpdateFileKind rows =
        kind("stroki_kvartal.dbf", "Найдены данные для обновления таблицы строк. Удалить и добавить новые?",
             "Add_stroki_kvartal", "Таблица строк успешно обновлена",
             "Сбой при обновлении, таблица строк не обновлена.",
             "Ошибка при открытии файла <IN\\STROKI_KVARTAL.dbf>. Условия контроля не обновлены.");
    rows.parameters = {integer("id_tabl"), integer("nstr"),   text("stroka"),
                       text("height"),     text("str_color"), integer("rang")};
    rows.beforeRecords = emptying("stroki_kvartal");
    kinds << rows;

    admin::UpdateFileKind tables =
        kind("tables_kvartal.dbf", "Найдены данные для обновления списка таблиц. Удалить и добавить новые?",
             "Add_tables_kvartal", "Список таблиц успешно обновлен",
             "Сбой при обновлении. Список таблиц не обновлен.",
             "Ошибка при открытии файла <IN\\TABLES_KVARTAL.dbf>. Список таблиц не обновлен.");
    tables.parameters = {integer("yeary", "year"), integer("kvartal"), integer("id_tabl"),
                         integer("forma"),         integer("tabl"),    text("name")};
    tables.beforeRecords = emptying("tables_kvartal");
    kinds << tables;

    // Unlike the four kinds above, this kind gets no emptying callback, so existing institutions
    // are kept and updated by the procedure.
    admin::UpdateFileKind lpu =
        kind("lpu_kvartal.dbf", "Найдены данные для обновления списка ЛПУ. Обновить?", "Update_lpu_kvartal",
             "Список ЛПУ успешно обновлён", "Сбой при обновлении, список ЛПУ не обновлён.",
             "Ошибка при открытии файла <IN\\LPU_KVARTAL.dbf>. Список ЛПУ не обновлён.");
    // The optional ones are index_punkt, oms and the form columns added below. The file fields are
    // cut to ten characters, the dBase limit on field names, which is why they read index_punk,
    // telefon_gl and telefon_st.
    lpu.parameters = {integer("id_lpu"),
                      text("name_lpu"),
                      text("punkt"),
                      integer("index_punkt", "index_punk", true),
                      text("swod"),
                      text("open_close"),
                      text("fio_glavvr"),
                      text("fio_stat"),
                      text("telefon_glavvr", "telefon_gl"),
                      text("telefon_stat", "telefon_st"),
                      text("e_mail"),
                      integer("oms", nullptr, true)};
    // The files carry the form lists of the years they were written for; the other years are kept.
    for (int year = 2004; year <= 2014; ++year) {
        // Adds eleven optional text parameters, form2004 to form2014, each with the same name in
        // the procedure and the file.
        const QString name = QStringLiteral("form%1").arg(year);
        lpu.parameters << admin::UpdateParameter{name, name, admin::FieldRead::Text, true, false};
    }
    kinds << lpu;
    return kinds;
}

admin::UpdateFolderMessages quarterlyFolderMessages()
{
    // The three texts fill the struct's members in their declaration order: folder created, folder
    // could not be created, and no update files found.
    return {
        QStringLiteral("Папка \"In\" создана в текущей директории. Поместите в неё файл для обновления. "
                       "Повторите операцию."),
        QStringLiteral("Папка \"In\" не найдена  в текущей директории - Ошибка при создании папки"),
        QStringLiteral("Не найдены файлы для обновления. Поместите файлы в папку <In> текущей директории.")};
}

} // namespace quarterly
