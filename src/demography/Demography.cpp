// Reads and writes of table demograf.
#include "demography/Demography.h"

#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "dbase/DbfField.h"
#include "dbase/DbfWriter.h"
#include "dbase/Error.h"
#include "ui/Prompter.h"

#include <QDir>

#include <limits>

namespace demography {

const QStringList& fieldNames()
{
    static const QStringList names = {
        QStringLiteral("ID_LPU"),   QStringLiteral("NAME_RAION"), QStringLiteral("NASELENIE"),
        QStringLiteral("GOROD"),    QStringLiteral("SELO"),       QStringLiteral("VZROSL"),
        QStringLiteral("DETI"),     QStringLiteral("PODROST"),    QStringLiteral("PODROST_M"),
        QStringLiteral("RABVSEGO"), QStringLiteral("RABJEN"),     QStringLiteral("RABMUJ"),
        QStringLiteral("FERTILN"),  QStringLiteral("YEARY"),      QStringLiteral("DO_GODA")};
    return names;
}

const QStringList& gridTitles()
{
    static const QStringList titles = {QString(),
                                       QStringLiteral("Район"),
                                       QStringLiteral("Население"),
                                       QStringLiteral("Город"),
                                       QStringLiteral("Село"),
                                       QStringLiteral("Взрослые"),
                                       QStringLiteral("Дети"),
                                       QStringLiteral("Подростки"),
                                       QStringLiteral("Подро-\nстки (М)"),
                                       QStringLiteral("Работа-\nющие (всего)"),
                                       QStringLiteral("Работа-\nющие (Ж)"),
                                       QStringLiteral("Работа-\nющие (М)"),
                                       QStringLiteral("Фертиль-\nные"),
                                       QString(),
                                       QStringLiteral("Дети до года")};
    return titles;
}

const QStringList& exportCaptions()
{
    static const QStringList captions = {QStringLiteral("id"),
                                         QStringLiteral("Наименование района"),
                                         QStringLiteral("Всего"),
                                         QStringLiteral("Городское"),
                                         QStringLiteral("Сельское"),
                                         QStringLiteral("Взрослые"),
                                         QStringLiteral("Дети"),
                                         QStringLiteral("Подростки"),
                                         QStringLiteral("Подростки(М)"),
                                         QStringLiteral("Работающее всего"),
                                         QStringLiteral("Работающее(Ж)"),
                                         QStringLiteral("Работающее(М)"),
                                         QStringLiteral("Фертильные"),
                                         QStringLiteral("Год"),
                                         QStringLiteral("Дети до года")};
    return captions;
}

bool isNumberColumn(int column)
{
    return column != NameRaion;
}

// Blanks around the text are ignored, and blank text gives a null QVariant inside a filled
// optional, so the figure is cleared rather than refused. QString::toInt accepts an optional sign
// but no inner blanks and no overflow: " 42 " gives 42, while "12 345" and "3000000000" both give
// nothing.
std::optional<QVariant> parseFigure(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(n);
}

QString figureRefusal(const DemographyRow& row, int column, const QString& text)
{
    // A title broken over two lines ("Работа-\nющие (Ж)") is named in one piece.
    QString title = gridTitles().value(column);
    title.replace(QStringLiteral("-\n"), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The first arg fills %1 to %3 with the district, the joined title and the trimmed text. The
    // two later calls fill %4 and %5 with the int bounds, which are also the limits toInt enforces
    // in parseFigure.
    return QStringLiteral("Район \"%1\", графа \"%2\": '%3' не является целым числом от %4 до %5")
        .arg(row.values.value(NameRaion).toString(), title, text.trimmed())
        .arg(std::numeric_limits<int>::min())
        .arg(std::numeric_limits<int>::max());
}

// The aggregate query returns one row even on an empty table, and then max is null; that null is
// the only sign of "no years". The pair is (min, max), in that order.
std::optional<std::pair<int, int>> DemographyStore::yearRange(db::Transaction& transaction)
{
    db::Statement st(transaction,
                     QStringLiteral("select max(d.yeary) as maxy, min(d.yeary) as miny from demograf d"));
    st.execute();
    if (!st.next() || st.value(QStringLiteral("MAXY")).isNull())
        return std::nullopt;
    return std::pair{st.value(QStringLiteral("MINY")).toInt(), st.value(QStringLiteral("MAXY")).toInt()};
}

// The columns are selected in Column order, so value(c) by position lands in Column c. Nulls stay
// null QVariants, the district name is trimmed, and every other column is read as int.
QList<DemographyRow> DemographyStore::readYear(db::Transaction& transaction, int year)
{
    db::Statement st(
        transaction,
        QStringLiteral("select d.ID_LPU, d.NAME_RAION, d.NASELENIE, d.GOROD, d.SELO, d.VZROSL, d.DETI, "
                       "d.PODROST, d.PODROST_M, d.RABVSEGO, d.RABJEN, d.RABMUJ, d.FERTILN, d.yeary, "
                       "d.do_goda from demograf d where d.yeary = :y order by d.id_lpu"));
    st.set(QStringLiteral("y"), year);
    st.execute();
    QList<DemographyRow> rows;
    while (st.next()) {
        DemographyRow r;
        for (int c = 0; c < ColumnCount; ++c) {
            const db::Value v = st.value(c);
            r.values.append(v.isNull()       ? QVariant()
                            : c == NameRaion ? QVariant(v.toString().trimmed())
                                             : QVariant(v.toInt()));
        }
        rows.append(r);
    }
    return rows;
}

// The WHERE clause takes the row's own year and ID_LPU. The model never lets those two columns be
// edited, so they still identify the stored row. The statement is executed but not committed.
void DemographyStore::update(db::Transaction& transaction, const DemographyRow& row)
{
    db::Statement st(
        transaction,
        QStringLiteral("update demograf set NAME_RAION=:NAME_RAION, NASELENIE=:NASELENIE, GOROD=:GOROD, "
                       "SELO=:SELO, VZROSL=:VZROSL, DETI=:DETI, PODROST=:PODROST, "
                       "PODROST_M=:PODROST_M, RABVSEGO=:RABVSEGO, RABJEN=:RABJEN, RABMUJ=:RABMUJ, "
                       "FERTILN=:FERTILN, DO_GODA=:DO_GODA WHERE yeary=:old_yeary and "
                       "id_lpu=:old_id_lpu"));
    const QStringList& names = fieldNames();
    // The loop starts at NameRaion because IdLpu is bound only as the key. Yeary is skipped
    // because the year is not changed either. The parameter names come from fieldNames, so that
    // list must match the placeholders.
    for (int c = NameRaion; c < ColumnCount; ++c) {
        if (c == Yeary)
            continue;
        st.set(names[c], db::Value::fromVariant(row.values.value(c)));
    }
    st.set(QStringLiteral("old_yeary"), row.year());
    st.set(QStringLiteral("old_id_lpu"), row.idLpu());
    st.execute();
}

// The file has fourteen fields and no DO_GODA. YEARY is written as YEAR and NAME_RAION as
// NAME_RAI; the other twelve keep their table names.
int DemographyStore::writeDbf(db::Transaction& transaction, const QString& path)
{
    const QStringList layout = {QStringLiteral("YEAR;N;10;0"),     QStringLiteral("NAME_RAI;C;254;0"),
                                QStringLiteral("ID_LPU;N;10;0"),   QStringLiteral("NASELENIE;N;10;0"),
                                QStringLiteral("GOROD;N;10;0"),    QStringLiteral("SELO;N;10;0"),
                                QStringLiteral("VZROSL;N;10;0"),   QStringLiteral("DETI;N;10;0"),
                                QStringLiteral("PODROST;N;10;0"),  QStringLiteral("PODROST_M;N;10;0"),
                                QStringLiteral("RABVSEGO;N;10;0"), QStringLiteral("RABJEN;N;10;0"),
                                QStringLiteral("RABMUJ;N;10;0"),   QStringLiteral("FERTILN;N;10;0")};
    QList<dbase::DbfField> fields;
    for (const QString& f : layout)
        fields.append(dbase::DbfField::parse(f));
    dbase::DbfWriter out(path, fields);
    db::Statement st(transaction, QStringLiteral("select * from demograf order by yeary, id_lpu"));
    st.execute();
    int count = 0;
    // The lambda reads the current row of st by field name. For a null figure it passes nothing to
    // setNumber instead of zero.
    auto number = [&](const char* field) -> std::optional<double> {
        const db::Value v = st.value(QString::fromLatin1(field));
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    while (st.next()) {
        out.setNumber(QStringLiteral("YEAR"), number("YEARY"));
        out.setText(QStringLiteral("NAME_RAI"), st.value(QStringLiteral("NAME_RAION")).toString().trimmed());
        for (const char* f : {"ID_LPU", "NASELENIE", "GOROD", "SELO", "VZROSL", "DETI", "PODROST",
                              "PODROST_M", "RABVSEGO", "RABJEN", "RABMUJ", "FERTILN"})
            out.setNumber(QString::fromLatin1(f), number(f));
        // A record is appended only after all fourteen fields of the row are set. count therefore
        // equals the number of records written.
        out.appendRecord();
        ++count;
    }
    out.close();
    return count;
}

QString unloadDemography(db::Transaction& transaction, const QString& programDir, ui::Prompter& prompter)
{
    // The file goes to programDir/Out/demograf.dbf. A folder that cannot be created only produces
    // a message, and the write is still tried; its failure is then reported by the handlers below.
    const QString folder = QDir(programDir).filePath(QStringLiteral("Out"));
    if (!QDir().mkpath(folder))
        prompter.message(QStringLiteral("Директория \"Out\" не найдена - Ошибка при создании директории"));
    const QString path = QDir(folder).filePath(QStringLiteral("demograf.dbf"));
    try {
        DemographyStore::writeDbf(transaction, path);
    } catch (const db::Error& e) {
        prompter.message(e.message(), QString(), ui::MessageKind::Error);
        return {};
    } catch (const std::exception& e) {
        prompter.message(QString::fromUtf8(e.what()), QString(), ui::MessageKind::Error);
        return {};
    }
    prompter.message(QStringLiteral("Файл демографии выгружен в: \"") + QDir::toNativeSeparators(path) +
                     QLatin1Char('"'));
    return path;
}

// One district's rows are grouped by (population, year). A year holding two different figures
// therefore gives two points with the same x. Rows come in ascending year order, and showChart
// depends on that for its axis.
QList<QPointF> DemographyStore::chartPoints(db::Transaction& transaction, int idLpu)
{
    db::Statement st(transaction, QStringLiteral("select NASELENIE, yeary from demograf where id_lpu=:id_lpu "
                                                 "group by naselenie, yeary order by yeary"));
    st.set(QStringLiteral("id_lpu"), idLpu);
    st.execute();
    QList<QPointF> points;
    while (st.next())
        points.append(QPointF(st.value(QStringLiteral("YEARY")).toInt(),
                              st.value(QStringLiteral("NASELENIE")).toDouble()));
    return points;
}

} // namespace demography
