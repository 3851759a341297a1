// Fixed query sheets.
#include "queries/FixedQuerySheets.h"

#include "common/OtchetSettings.h"
#include "common/TextCodec.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sheet/SheetError.h"
#include "sheet/Workbook.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace queries {

namespace {

// The demography record of 2000 for a key, with the fall-back areas of the sheet.
std::optional<std::array<qint64, 3>> workingPopulation(db::Transaction& tr, int key)
{
    // Prepared once and re-executed by read for both the key and its fall-back.
    db::Statement st(tr,
                     QStringLiteral("select rabvsego, rabjen, rabmuj from demograf where yeary = 2000 and "
                                    "id_lpu = :k"));
    // Binds the area, executes and takes the first row; the statement is closed so it can run
    // again with the fall-back key.
    auto read = [&](int area) -> std::optional<std::array<qint64, 3>> {
        st.set(QStringLiteral("k"), area);
        st.execute();
        if (!st.next())
            return std::nullopt;
        std::array<qint64, 3> v{st.value(0).toInt64(), st.value(1).toInt64(), st.value(2).toInt64()};
        st.close();
        return v;
    };
    // The fall-back record, when it exists, replaces the key's own record, so the key's own values
    // survive only when the fall-back has no row. Keys 1, 3 and 8 use 9, keys 2 and 7 use 10, and
    // key 6 uses 4.
    std::optional<std::array<qint64, 3>> found = read(key);
    int fallback = 0;
    if (key == 1 || key == 3 || key == 8)
        fallback = 9;
    else if (key == 2 || key == 7)
        fallback = 10;
    else if (key == 6)
        fallback = 4;
    if (fallback != 0)
        if (auto other = read(fallback))
            found = other;
    return found;
}

} // namespace

// The index of each item is the item number passed to fileName and load.
QStringList FixedQuerySheets::items()
{
    return {QStringLiteral("Основные показатели деят. ЛПУ в 2001г."),
            QStringLiteral("Сведения о временной нетрудоспособности")};
}

// Item 0 gives the first workbook, and every other value gives the second.
QString FixedQuerySheets::fileName(int item)
{
    return item == 0 ? QStringLiteral("ОсновныеПоказателиЛПУ2001.xlsx")
                     : QStringLiteral("Разработочная2001.xlsx");
}

// Reads only the first line of print.ini, decoded from CP1251. It tries the config form first,
// then a path relative to the program directory. An empty line is refused even if it would resolve
// to a folder.
std::optional<QString> FixedQuerySheets::folder(const QString& programDir, ui::Prompter& prompter)
{
    QFile file(QDir(programDir).filePath(QStringLiteral("print.ini")));
    if (!file.open(QIODevice::ReadOnly)) {
        prompter.message(QStringLiteral("Не найден файл print.ini в папке программы."), QString(),
                         ui::MessageKind::Error);
        return std::nullopt;
    }
    const QString line = codec::fromCp1251(file.readLine()).trimmed();
    // "\Запросы\" names a folder under the program directory; a full path is taken as it is.
    QString path = common::localPathFromConfig(line, programDir);
    if (!QFileInfo(path).isDir())
        path = common::resolveProgramRelative(line, programDir);
    if (line.isEmpty() || !QFileInfo(path).isDir()) {
        prompter.message(QStringLiteral("Папка листов запросов, указанная в print.ini, не найдена: ") +
                             (line.isEmpty() ? QStringLiteral("(пусто)") : line),
                         QString(), ui::MessageKind::Error);
        return std::nullopt;
    }
    return path;
}

// Every item is read from the folder in print.ini. Only item 1 with an institution is then filled:
// working population in rows 1 to 3 of column 1 when a record exists, and the key and name in
// column 7.
bool FixedQuerySheets::load(sheet::Workbook& book, int item, const QString& programDir,
                            const std::optional<QueryInstitution>& institution, db::Transaction& transaction,
                            ui::Prompter& prompter)
{
    const auto dir = folder(programDir, prompter);
    if (!dir)
        return false;
    try {
        book.read(QDir(*dir).filePath(fileName(item)));
    } catch (const sheet::SheetError& e) {
        prompter.message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
        return false;
    }
    if (item != 1 || !institution)
        return true;
    sheet::Sheet& s = book.currentSheet();
    if (const auto working = workingPopulation(transaction, institution->key)) {
        // Total, women and men, in the order the query selects them.
        s.setNumber(1, 1, double((*working)[0]));
        s.setNumber(2, 1, double((*working)[1]));
        s.setNumber(3, 1, double((*working)[2]));
    }
    s.setNumber(1, 7, institution->key);
    s.setText(5, 7, institution->name);
    return true;
}

} // namespace queries
