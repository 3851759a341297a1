// Direct editing of the catalogue ("Новая форма/табл."): forms and tables in `tables`, columns in
// `grafs`, rows in `stroki`, each change confirmed, run in the main transaction and committed; and the
// reads that fill the three grids. The table being worked on is the newest catalogue version of
// form F, table T not later than year Y. Typed texts always travel as parameters, so a text with an
// apostrophe is stored as typed; a number field that is not a number is refused with a message
// before anything runs.
#pragma once

#include "office/DataSetExport.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {
class Transaction;
}
namespace ui {
class Prompter;
}

namespace admin {

// The fields of the form/table part of the sub-tab, as typed.
struct CatalogueFields
{
    QString year;      // "Год:"
    QString form;      // "Форма (числ.):"
    QString table;     // "Таблица:"
    QString name;      // "Наим. формы/таблицы:"
    QString shortName; // "Форма (name_short):"
    QString idTabl;    // "Id_tabl:", optional
};

// "ДОБАВЛЕНИЕ ГРАФЫ В ТАБЛИЦУ"
struct ColumnFields
{
    QString ncol;      // "N гр."
    QString text;      // "Текст графы:"
    QString formatCol; // "Format_col (//)"
    QString format;    // "Format (' '; 0; 0.0; 0.00)"
};

// "ДОБАВЛЕНИЕ СТРОКИ В ТАБЛИЦУ"
struct RowFields
{
    QString nstr;   // "N стр."
    QString text;   // "Текст стр."
    QString text1;  // "Тектс стр.1"
    QString format; // "Format (' '; 0; 0.0; 0.00)"
    QString color;  // "str_color"
    QString rang;   // "Rang", optional
};

class CatalogueEditor
{
public:
    // commit is the program's commitShared (commits the main transaction and starts it again).
    CatalogueEditor(db::Transaction& main, ui::Prompter& prompter, std::function<void()> commit);

    // Buttons; each returns true when the change was made and committed.
    bool addTable(const CatalogueFields& f);    // "Добав. табл."
    bool deleteForm(const CatalogueFields& f);  // "Удалить форму": year Y only
    bool deleteTable(const CatalogueFields& f); // "Удалить таблицу"
    bool renameTable(const CatalogueFields& f); // "Измен.наимен."
    bool addColumn(const CatalogueFields& f, const ColumnFields& c);    // "Добавить гр."
    bool deleteColumn(const CatalogueFields& f, const ColumnFields& c); // "Удалить графу"
    bool changeColumn(const CatalogueFields& f, const ColumnFields& c); // "Изменить графу"
    bool addRow(const CatalogueFields& f, const RowFields& r);          // "Добавить стр."
    bool deleteRow(const CatalogueFields& f, const RowFields& r);       // "Удалить строку"
    bool changeRow(const CatalogueFields& f, const RowFields& r);       // "Изменить строку"

    // Grid contents. tables(): the entries of the form (every entry with an empty form field).
    office::DataSetTable tables(const CatalogueFields& f);
    // Columns and rows of the table being worked on; nothing (after the message) without a key.
    std::optional<office::DataSetTable> columns(const CatalogueFields& f);
    std::optional<office::DataSetTable> rows(const CatalogueFields& f, bool byNumber = true);

    // The key of the newest version of form F, table T not later than Y; nothing when the fields do
    // not hold numbers or no such table exists.
    std::optional<int> tableKey(const CatalogueFields& f);

    static const QString caption; // "Сообщение"

private:
    bool confirm(const QString& question);
    // Reads a required number field; a message names the field when it is not a number.
    std::optional<int> number(const QString& text, const QString& label);
    std::optional<int> keyForChange(const CatalogueFields& f);
    bool run(const std::function<void()>& change, const QString& duplicate = {});

    db::Transaction& m_main;
    ui::Prompter& m_prompter;
    std::function<void()> m_commit;
};

} // namespace admin
