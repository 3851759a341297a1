/*
 * Edits the catalogue of forms and tables, their columns (grafs) and their rows (stroki) through
 * the main transaction, from text fields filled on screen. Each change first checks the fields,
 * showing a warning and stopping at the first bad one, then asks for confirmation, then calls run.
 * run executes the statement or procedure, calls the commit callback, and on a database error
 * rolls back and shows the message. Column and row changes find their table through keyForChange,
 * which calls tableKey. The listing methods call the commit callback first, then return the
 * selected rows as a DataSetTable.
 */
#include "admin/CatalogueEditor.h"

#include "db/Error.h"
#include "db/Procedure.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace admin {

// The title of every message and question this class shows.
const QString CatalogueEditor::caption = QStringLiteral("Сообщение");

namespace {

// Shown when year, form and table lead to no key in tables.
const QString noKey = QStringLiteral("Не указан(-ы) год/форма/таблица");

// An optional number field: NULL when empty, nothing when it holds something else than a number.
std::optional<db::Value> optionalNumber(const QString& text)
{
    // For example, "  " gives a NULL value, " 7 " gives 7, and "7a" gives nothing.
    if (text.trimmed().isEmpty())
        return db::Value();
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return db::Value(value);
}

// Blank fields appear as "___" in the message. For example, table " " with form "12" gives
// "Таблица ___ Форма 12".
QString blankOr(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("___") : text.trimmed();
}

} // namespace

// The transaction and prompter are kept by reference and must outlive the editor.
CatalogueEditor::CatalogueEditor(db::Transaction& main, ui::Prompter& prompter, std::function<void()> commit)
    : m_main(main), m_prompter(prompter), m_commit(std::move(commit))
{
}

bool CatalogueEditor::confirm(const QString& question)
{
    // Ok is the default answer, and only Ok counts as consent.
    return m_prompter.question(question, caption, ui::Buttons::OkCancel, ui::Answer::Ok) == ui::Answer::Ok;
}

std::optional<int> CatalogueEditor::number(const QString& text, const QString& label)
{
    // The text is trimmed first, so " 2025 " passes while an empty field fails. label names the
    // field in the warning.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        m_prompter.message(QStringLiteral("Поле \"%1\" должно содержать целое число").arg(label), caption,
                           ui::MessageKind::Warning);
        return std::nullopt;
    }
    return value;
}

// Runs a change in the main transaction and commits it; a database error is shown and the change
// rolled back. A key the catalogue holds already is said with `duplicate`, when given.
bool CatalogueEditor::run(const std::function<void()>& change, const QString& duplicate)
{
    try {
        // The commit is inside the try, so a commit that throws db::Error is also rolled back and
        // shown.
        change();
        m_commit();
        return true;
    } catch (const db::Error& e) {
        m_main.rollback();
        // A duplicate key gives the caller's message as a warning only when one was passed. Every
        // other error, or a duplicate with no message, shows the database's own text as an error.
        if (e.isDuplicateKey() && !duplicate.isEmpty())
            m_prompter.message(duplicate, caption, ui::MessageKind::Warning);
        else
            m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        return false;
    }
}

// Shows nothing itself: non-numeric fields give nothing, and a database error propagates to the
// caller.
std::optional<int> CatalogueEditor::tableKey(const CatalogueFields& f)
{
    bool okYear = false, okForm = false, okTable = false;
    const int year = f.year.trimmed().toInt(&okYear);
    const int form = f.form.trimmed().toInt(&okForm);
    const int table = f.table.trimmed().toInt(&okTable);
    if (!okYear || !okForm || !okTable)
        return std::nullopt;
    // Takes the largest id_tabl among the years up to the one given. For example, rows (2023, id
    // 10) and (2025, id 14) give 10 for year 2024 and 14 for year 2026.
    db::Statement st(
        m_main,
        QStringLiteral("select max(id_tabl) from tables where yeary <= :y and forma = :f and tabl = :t"));
    st.set(QStringLiteral("y"), year);
    st.set(QStringLiteral("f"), form);
    st.set(QStringLiteral("t"), table);
    const db::Value key = st.scalar();
    if (key.isNull())
        return std::nullopt;
    return key.toInt();
}

// The key for a column or row change: the form and table fields must be filled, and the table must
// exist.
std::optional<int> CatalogueEditor::keyForChange(const CatalogueFields& f)
{
    // Form and table are checked for blanks first, in one message that names all three fields. A
    // blank year is caught by number() next.
    if (f.form.trimmed().isEmpty() || f.table.trimmed().isEmpty()) {
        m_prompter.message(
            QStringLiteral("Не заполнены обязательные пункты - Работа с Таблицей %1 Форма %2  Год %3")
                .arg(blankOr(f.table), blankOr(f.form), blankOr(f.year)),
            caption, ui::MessageKind::Warning);
        return std::nullopt;
    }
    // Each number() call shows its own warning, so only the first bad field is reported.
    if (!number(f.year, QStringLiteral("Год:")) || !number(f.form, QStringLiteral("Форма (числ.):")) ||
        !number(f.table, QStringLiteral("Таблица:")))
        return std::nullopt;
    std::optional<int> key;
    // Here database errors of tableKey are shown and turned into no key, unlike in columns and
    // rows.
    try {
        key = tableKey(f);
    } catch (const db::Error& e) {
        m_prompter.message(e.message(), caption, ui::MessageKind::Error);
        return std::nullopt;
    }
    if (!key)
        m_prompter.message(noKey, caption, ui::MessageKind::Warning);
    return key;
}

bool CatalogueEditor::addTable(const CatalogueFields& f)
{
    const auto year = number(f.year, QStringLiteral("Год:"));
    if (!year)
        return false;
    const auto form = number(f.form, QStringLiteral("Форма (числ.):"));
    if (!form)
        return false;
    const auto table = number(f.table, QStringLiteral("Таблица:"));
    if (!table)
        return false;
    // An empty Id_tabl passes NULL to add_tables. Any other text must be an integer.
    const auto id = optionalNumber(f.idTabl);
    if (!id) {
        m_prompter.message(QStringLiteral("Поле \"Id_tabl:\" должно содержать целое число"), caption,
                           ui::MessageKind::Warning);
        return false;
    }
    // All fields are checked before the question, so the user is asked only when the input is
    // valid.
    if (!confirm(QStringLiteral("Добавить новую форму/таблицу")))
        return false;
    // The lambda captures the locals by reference. That holds because run calls it before
    // returning.
    return run(
        [&] {
            db::Procedure p(m_main, QStringLiteral("add_tables"));
            p.set(QStringLiteral("yeary"), *year);
            p.set(QStringLiteral("forma"), *form);
            p.set(QStringLiteral("name_short"), f.shortName);
            p.set(QStringLiteral("tabl"), *table);
            p.set(QStringLiteral("id_tabl"), *id);
            p.set(QStringLiteral("name"), f.name);
            p.execute();
        },
        QStringLiteral("Ключ таблицы %1 уже занят. Впишите в поле «Id_tabl:» другой ключ или оставьте его "
                       "пустым: ключ будет выбран сам.")
            .arg(f.idTabl.trimmed()));
}

bool CatalogueEditor::deleteForm(const CatalogueFields& f)
{
    const auto year = number(f.year, QStringLiteral("Год:"));
    if (!year)
        return false;
    const auto form = number(f.form, QStringLiteral("Форма (числ.):"));
    if (!form)
        return false;
    if (!confirm(QStringLiteral("Удалить все записи для выбранной формы (\"Форма(числ.)\")?")))
        return false;
    return run([&] {
        // Deletes every table of the form in that year. The table field is not needed.
        db::Statement st(m_main, QStringLiteral("delete from tables where yeary = :y and forma = :f"));
        st.set(QStringLiteral("y"), *year);
        st.set(QStringLiteral("f"), *form);
        st.execute();
    });
}

bool CatalogueEditor::deleteTable(const CatalogueFields& f)
{
    const auto year = number(f.year, QStringLiteral("Год:"));
    if (!year)
        return false;
    const auto form = number(f.form, QStringLiteral("Форма (числ.):"));
    if (!form)
        return false;
    const auto table = number(f.table, QStringLiteral("Таблица:"));
    if (!table)
        return false;
    if (!confirm(QStringLiteral("Удалить выбранную таблицу (поиск по \"Форма(числ.)\" и \"Таблица\")?")))
        return false;
    return run([&] {
        db::Statement st(m_main,
                         QStringLiteral("delete from tables where yeary = :y and forma = :f and tabl = :t"));
        st.set(QStringLiteral("y"), *year);
        st.set(QStringLiteral("f"), *form);
        st.set(QStringLiteral("t"), *table);
        st.execute();
    });
}

bool CatalogueEditor::renameTable(const CatalogueFields& f)
{
    const auto year = number(f.year, QStringLiteral("Год:"));
    if (!year)
        return false;
    const auto form = number(f.form, QStringLiteral("Форма (числ.):"));
    if (!form)
        return false;
    const auto table = number(f.table, QStringLiteral("Таблица:"));
    if (!table)
        return false;
    if (!confirm(QStringLiteral("Изменить наименование формы/табл.?")))
        return false;
    return run([&] {
        // Both names are overwritten as given, empty ones included.
        db::Statement st(m_main, QStringLiteral("update tables set name = :n, name_short = :s "
                                                "where yeary = :y and forma = :f and tabl = :t"));
        st.set(QStringLiteral("n"), f.name);
        st.set(QStringLiteral("s"), f.shortName);
        st.set(QStringLiteral("y"), *year);
        st.set(QStringLiteral("f"), *form);
        st.set(QStringLiteral("t"), *table);
        st.execute();
    });
}

bool CatalogueEditor::addColumn(const CatalogueFields& f, const ColumnFields& c)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    // The column number is checked after the table lookup, so a missing table is reported before a
    // bad number.
    const auto ncol = number(c.ncol, QStringLiteral("N гр."));
    if (!ncol)
        return false;
    if (!confirm(QStringLiteral("Добавить графу в таблицу")))
        return false;
    return run(
        [&] {
            db::Procedure p(m_main, QStringLiteral("add_grafs"));
            p.set(QStringLiteral("id_tabl"), *key);
            p.set(QStringLiteral("ncol"), *ncol);
            p.set(QStringLiteral("grafa"), c.text);
            p.set(QStringLiteral("format_col"), c.formatCol);
            p.set(QStringLiteral("format"), c.format);
            p.execute();
        },
        QStringLiteral("Графа %1 уже есть в таблице %2. Чтобы поменять её, нажмите «Изменить графу»; "
                       "новой графе дайте другой номер.")
            .arg(*ncol)
            .arg(f.table.trimmed()));
}

bool CatalogueEditor::deleteColumn(const CatalogueFields& f, const ColumnFields& c)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    const auto ncol = number(c.ncol, QStringLiteral("N гр."));
    if (!ncol)
        return false;
    if (!confirm(QStringLiteral("Удалить выбранную графу?")))
        return false;
    return run([&] {
        // The count of deleted rows is not checked. A column that does not exist still commits and
        // returns true.
        db::Statement st(m_main, QStringLiteral("delete from grafs where id_tabl = :k and ncol = :n"));
        st.set(QStringLiteral("k"), *key);
        st.set(QStringLiteral("n"), *ncol);
        st.execute();
    });
}

bool CatalogueEditor::changeColumn(const CatalogueFields& f, const ColumnFields& c)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    const auto ncol = number(c.ncol, QStringLiteral("N гр."));
    if (!ncol)
        return false;
    if (!confirm(QStringLiteral("Изменить графу?")))
        return false;
    return run([&] {
        db::Statement st(m_main, QStringLiteral("update grafs set grafa = :g, format_col = :fc, format = :fm "
                                                "where id_tabl = :k and ncol = :n"));
        st.set(QStringLiteral("g"), c.text);
        st.set(QStringLiteral("fc"), c.formatCol);
        st.set(QStringLiteral("fm"), c.format);
        st.set(QStringLiteral("k"), *key);
        st.set(QStringLiteral("n"), *ncol);
        st.execute();
    });
}

bool CatalogueEditor::addRow(const CatalogueFields& f, const RowFields& r)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    const auto nstr = number(r.nstr, QStringLiteral("N стр."));
    if (!nstr)
        return false;
    const auto rang = optionalNumber(r.rang);
    if (!rang) {
        // Called only to show the warning for a Rang that is not a number, such as "x1". Its
        // result is not used.
        number(r.rang, QStringLiteral("Rang"));
        return false;
    }
    if (!confirm(QStringLiteral("Добавить строку в таблицу")))
        return false;
    return run(
        [&] {
            db::Procedure p(m_main, QStringLiteral("add_stroki"));
            p.set(QStringLiteral("id_tabl"), *key);
            p.set(QStringLiteral("nstr"), *nstr);
            p.set(QStringLiteral("stroka"), r.text);
            p.set(QStringLiteral("stroka1"), r.text1);
            p.set(QStringLiteral("str_color"), r.color);
            p.set(QStringLiteral("format"), r.format);
            // An empty Rang passes NULL to add_stroki.
            p.set(QStringLiteral("rang"), *rang);
            p.execute();
        },
        QStringLiteral("Строка %1 уже есть в таблице %2. Чтобы поменять её, нажмите «Изменить строку»; "
                       "новой строке дайте другой номер.")
            .arg(*nstr)
            .arg(f.table.trimmed()));
}

bool CatalogueEditor::deleteRow(const CatalogueFields& f, const RowFields& r)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    const auto nstr = number(r.nstr, QStringLiteral("N стр."));
    if (!nstr)
        return false;
    if (!confirm(QStringLiteral("Удалить выбранную строку?")))
        return false;
    return run([&] {
        db::Statement st(m_main, QStringLiteral("delete from stroki where id_tabl = :k and nstr = :n"));
        st.set(QStringLiteral("k"), *key);
        st.set(QStringLiteral("n"), *nstr);
        st.execute();
    });
}

bool CatalogueEditor::changeRow(const CatalogueFields& f, const RowFields& r)
{
    const auto key = keyForChange(f);
    if (!key)
        return false;
    const auto nstr = number(r.nstr, QStringLiteral("N стр."));
    if (!nstr)
        return false;
    const auto rang = optionalNumber(r.rang);
    if (!rang) {
        number(r.rang, QStringLiteral("Rang"));
        return false;
    }
    if (!confirm(QStringLiteral("Изменить строку?")))
        return false;
    return run([&] {
        // The rank changes only when the Rang field is filled.
        const QString sql =
            QStringLiteral("update stroki set stroka = :s, stroka1 = :s1, str_color = :c, format = :fm") +
            (rang->isNull() ? QString() : QStringLiteral(", rang = :r")) +
            QStringLiteral(" where id_tabl = :k and nstr = :n");
        db::Statement st(m_main, sql);
        st.set(QStringLiteral("s"), r.text);
        st.set(QStringLiteral("s1"), r.text1);
        st.set(QStringLiteral("c"), r.color);
        st.set(QStringLiteral("fm"), r.format);
        if (!rang->isNull())
            st.set(QStringLiteral("r"), *rang);
        st.set(QStringLiteral("k"), *key);
        st.set(QStringLiteral("n"), *nstr);
        st.execute();
    });
}

office::DataSetTable CatalogueEditor::tables(const CatalogueFields& f)
{
    // The commit callback runs before reading, so the listing comes after any pending change.
    m_commit();
    bool ok = false;
    // A numeric form filters the list. Otherwise every form is listed. Year and table are not used
    // here.
    const int form = f.form.trimmed().toInt(&ok);
    db::Statement st(m_main, ok ? QStringLiteral("select * from tables where forma = :f order by yeary, tabl")
                                : QStringLiteral("select * from tables order by yeary, forma, tabl"));
    if (ok)
        st.set(QStringLiteral("f"), form);
    st.execute();
    return office::DataSetTable::fromStatement(st);
}

std::optional<office::DataSetTable> CatalogueEditor::columns(const CatalogueFields& f)
{
    m_commit();
    // Non-numeric fields give the noKey warning. A database error here propagates to the caller.
    const auto key = tableKey(f);
    if (!key) {
        m_prompter.message(noKey, caption, ui::MessageKind::Warning);
        return std::nullopt;
    }
    // Columns come in rang order, not by number.
    db::Statement st(m_main, QStringLiteral("select * from grafs where id_tabl = :k order by rang"));
    st.set(QStringLiteral("k"), *key);
    st.execute();
    return office::DataSetTable::fromStatement(st);
}

std::optional<office::DataSetTable> CatalogueEditor::rows(const CatalogueFields& f, bool byNumber)
{
    m_commit();
    const auto key = tableKey(f);
    if (!key) {
        m_prompter.message(noKey, caption, ui::MessageKind::Warning);
        return std::nullopt;
    }
    // With byNumber false there is no order by, so the database decides the row order.
    db::Statement st(m_main, byNumber
                                 ? QStringLiteral("select * from stroki where id_tabl = :k order by nstr")
                                 : QStringLiteral("select * from stroki where id_tabl = :k"));
    st.set(QStringLiteral("k"), *key);
    st.execute();
    return office::DataSetTable::fromStatement(st);
}

} // namespace admin
