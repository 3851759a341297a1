// The demo region: data tables below, written through prepared statements in one transaction.
#include "granelctl/DemoRegion.h"

#include "common/PasswordDigest.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QMap>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace reportdb {

namespace {

struct District
{
    int key;
    const char* raion;
    const char* consolidation;
};

// Keys 20 to 43: the district consolidations. Only the first five have institutions.
const District kDistricts[] = {
    {20, "Областные", "Областные учреждения"},
    {21, "г. Тальск", "Свод по г. Тальску"},
    {22, "Березовский", "Свод по Березовскому району"},
    {23, "Озерный", "Свод по Озерному району"},
    {24, "Каменский", "Свод по Каменскому району"},
    {25, "Верхнеталицкий", "Свод по Верхнеталицкому району"},
    {26, "Горный", "Свод по Горному району"},
    {27, "Заречный", "Свод по Заречному району"},
    {28, "Ключевской", "Свод по Ключевскому району"},
    {29, "Красноборский", "Свод по Красноборскому району"},
    {30, "Лесной", "Свод по Лесному району"},
    {31, "Луговской", "Свод по Луговскому району"},
    {32, "Междуреченский", "Свод по Междуреченскому району"},
    {33, "Никольский", "Свод по Никольскому району"},
    {34, "Новоталицкий", "Свод по Новоталицкому району"},
    {35, "Покровский", "Свод по Покровскому району"},
    {36, "Приозерный", "Свод по Приозерному району"},
    {37, "Раздольненский", "Свод по Раздольненскому району"},
    {38, "Светлый", "Свод по Светлому району"},
    {39, "Сосновский", "Свод по Сосновскому району"},
    {40, "Степной", "Свод по Степному району"},
    {41, "Таежный", "Свод по Таежному району"},
    {42, "Устьинский", "Свод по Устьинскому району"},
    {43, "г. Малоталицк", "Свод по г. Малоталицку"},
};

struct Consolidation
{
    int key;
    const char* name;
    const char* shortName;
};

// Consolidations outside the district range. 47 and 48 are typed like an institution.
const Consolidation kConsolidations[] = {
    {4, "Городские учреждения области", "Город"},
    {5, "Сельские учреждения области", "Село"},
    {9, "Тальская область - всего", "Область"},
    {47, "Область-подчинение (без ФКЗ ЛМИ)", "Ф47-подчинение"},
    {48, "Область-территория (с ФКЗ ЛМИ) ", "Ф47-территория"},
};

struct Institution
{
    int key;
    const char* name;
    const char* shortName;
    int district;
    bool urban;
    int size; // scales the figures
    const char* punkt;
    int index;
    const char* headDoctor;
    bool closedLastYears; // closed after year current - 2
    bool childrenForm;    // fills the ф.12-Д form
};

const Institution kInstitutions[] = {
    {150100, "ГБУ \"Тальская областная клиническая больница\"", "ТОКБ", 20, true, 10, "г. Тальск", 640010,
     "Громов Виктор Андреевич", false, false},
    {150200, "ГБУ \"Тальская областная детская больница\"", "ТОДБ", 20, true, 6, "г. Тальск", 640012,
     "Лебедева Наталья Сергеевна", false, true},
    {150300, "ГБУ \"Тальский областной онкологический диспансер\"", "ТООД", 20, true, 4, "г. Тальск", 640014,
     "Орлов Павел Ильич", false, false},
    {3150862, "ГБУ \"Тальский медицинский информационно-аналитический центр\"", "ТМИАЦ", 20, true, 1,
     "г. Тальск", 640001, "Захарова Ольга Дмитриевна", false, false},
    {210100, "ГБУ \"Тальская городская больница № 1\"", "ТГБ-1", 21, true, 7, "г. Тальск", 640020,
     "Смирнов Андрей Олегович", false, false},
    {210200, "ГБУ \"Тальская городская поликлиника № 2\"", "ТГП-2", 21, true, 3, "г. Тальск", 640022,
     "Васильева Марина Юрьевна", false, true},
    {210300, "ГБУ \"Тальский городской родильный дом\"", "ТГРД", 21, true, 2, "г. Тальск", 640024,
     "Федорова Татьяна Петровна", true, false},
    {220100, "ГБУЗ \"Березовская центральная районная больница\"", "Березовская ЦРБ", 22, false, 5,
     "с. Березовка", 641100, "Ковалев Игорь Николаевич", false, true},
    {220200, "ГБУЗ \"Березовская участковая больница\"", "Березовская УБ", 22, false, 1, "д. Сосновка",
     641110, "Белова Светлана Ивановна", false, false},
    {230100, "ГБУЗ \"Озерная центральная районная больница\"", "Озерная ЦРБ", 23, false, 4, "пгт Озерный",
     641200, "Никитин Роман Викторович", false, false},
    {230200, "ГБУЗ \"Озерная врачебная амбулатория\"", "Озерная ВА", 23, false, 1, "с. Луговое", 641210,
     "Соловьева Ирина Андреевна", false, false},
    {240100, "ГБУЗ \"Каменская центральная районная больница\"", "Каменская ЦРБ", 24, false, 3, "г. Каменск",
     641300, "Егоров Денис Валерьевич", false, false},
};

struct User
{
    const char* login;
    const char* fio;
    int group;
    const char* password; // empty: the user chooses one at the first start
};

const User kUsers[] = {
    {"STATADMIN", "Соколова Ирина Павловна", 3, "demo"}, {"OPERATOR", "Петров Сергей Николаевич", 2, ""},
    {"VIEWER", "Кузнецова Анна Викторовна", 1, ""},      {"ECONOMIST", "Морозова Елена Игоревна", 4, ""},
    {"USER01", "Васильев Олег Петрович", 2, ""},
};

// ---------- catalogue ----------

struct ColumnDef
{
    int ncol;
    QString grafa;
    QString formatCol;
    QString format;
};

struct RowDef
{
    int nstr;
    QString stroka;
    QString stroka1;
    QString format;
};

struct TableDef
{
    int tabl;
    QString name;
    std::vector<ColumnDef> columns; // ncol 0 first: the title of the names column
    std::vector<RowDef> rows;
};

struct FormDef
{
    int forma;
    QString nameShort;
    QString name;
    std::vector<TableDef> tables;
};

std::vector<ColumnDef> plainColumns(const QString& namesTitle, const QStringList& titles,
                                    const QString& format)
{
    std::vector<ColumnDef> columns{{0, namesTitle, {}, {}}};
    for (int i = 0; i < titles.size(); ++i)
        columns.push_back({i + 1, titles[i], {}, format});
    return columns;
}

TableDef staffTable(bool secondVersion)
{
    TableDef t;
    t.tabl = 1000;
    t.name = QStringLiteral("Штаты медицинской организации на конец отчетного года");
    t.columns = {
        {0, QStringLiteral("Наименование должностей"), {}, {}},
        {1, QStringLiteral("Число должностей//штатных"), QStringLiteral("(2,1)//(1,1)//"),
         QStringLiteral("0.00")},
        {2, QStringLiteral("Число должностей//занятых"), QStringLiteral("(2,1)//(1,1)//"),
         QStringLiteral("0.00")},
        {3, QStringLiteral("Число физических лиц основных работников на занятых должностях"),
         QStringLiteral("(1,2)//"), QStringLiteral("0")},
    };
    t.rows = {{1, QStringLiteral("Врачи - всего"), {}, {}},
              {2, QStringLiteral("из них: терапевты"), {}, {}},
              {3, QStringLiteral("хирурги"), {}, {}}};
    if (secondVersion)
        t.rows.push_back({4, QStringLiteral("педиатры"), {}, {}});
    const int base = secondVersion ? 5 : 4;
    t.rows.push_back({base, QStringLiteral("Средний медицинский персонал - всего"), {}, {}});
    t.rows.push_back({base + 1, QStringLiteral("Всего должностей"), {}, {}});
    return t;
}

TableDef bedTable()
{
    TableDef t;
    t.tabl = 3100;
    t.name = QStringLiteral("Коечный фонд и его использование");
    t.columns =
        plainColumns(QStringLiteral("Профиль коек"),
                     {QStringLiteral("Число коек на начало года"), QStringLiteral("Число коек среднегодовых"),
                      QStringLiteral("в т.ч. для детей"), QStringLiteral("Число коек на конец года"),
                      QStringLiteral("Поступило больных - всего"), QStringLiteral("из них сельских жителей"),
                      QStringLiteral("детей 0-17 лет"), QStringLiteral("Переведено в другие отделения"),
                      QStringLiteral("Выписано больных"), QStringLiteral("из них детей"),
                      QStringLiteral("Умерло"), QStringLiteral("Проведено больными койко-дней")},
                     QStringLiteral("0"));
    t.rows = {{1, QStringLiteral("Всего коек"), {}, QStringLiteral("0")},
              {2, QStringLiteral("терапевтические"), {}, QStringLiteral("0")},
              {3, QStringLiteral("хирургические"), {}, QStringLiteral("0")},
              {4, QStringLiteral("педиатрические"), {}, QStringLiteral("0")}};
    return t;
}

TableDef diseaseTable(int tabl, const QString& name, bool secondVersion)
{
    TableDef t;
    t.tabl = tabl;
    t.name = name;
    t.columns = {
        {0, QStringLiteral("Наименование классов и отдельных болезней"), {}, {}},
        {1, QStringLiteral("Зарегистрировано заболеваний//всего"), QStringLiteral("(2,1)//(1,1)//"),
         QStringLiteral("0")},
        {2, QStringLiteral("Зарегистрировано заболеваний//из них с впервые в жизни установленным диагнозом"),
         QStringLiteral("(2,1)//(1,1)//"), QStringLiteral("0")},
        {3, QStringLiteral("Снято с диспансерного наблюдения"), QStringLiteral("(1,2)//"),
         QStringLiteral("0")},
        {4, QStringLiteral("Состоит под диспансерным наблюдением на конец года"), QStringLiteral("(1,2)//"),
         QStringLiteral("0")},
    };
    t.rows = {{1, QStringLiteral("Зарегистрировано заболеваний - всего"), QStringLiteral("A00-T98"),
               QStringLiteral("0")},
              {2, QStringLiteral("некоторые инфекционные и паразитарные болезни"), QStringLiteral("A00-B99"),
               QStringLiteral("0")},
              {3, QStringLiteral("новообразования"), QStringLiteral("C00-D48"), QStringLiteral("0")},
              {4, QStringLiteral("болезни органов дыхания"), QStringLiteral("J00-J98"), QStringLiteral("0")},
              {5,
               QStringLiteral("травмы, отравления и некоторые другие последствия воздействия внешних причин"),
               QStringLiteral("S00-T98"), QStringLiteral("0")}};
    if (secondVersion && tabl == 1000)
        t.rows.push_back({6, QStringLiteral("болезни системы кровообращения"), QStringLiteral("I00-I99"),
                          QStringLiteral("0")});
    return t;
}

std::vector<FormDef> catalogue(bool secondVersion)
{
    std::vector<FormDef> forms;
    forms.push_back({30,
                     QStringLiteral("ф.30"),
                     QStringLiteral("Сведения о медицинской организации"),
                     {staffTable(secondVersion), bedTable()}});
    forms.push_back(
        {12,
         QStringLiteral("ф.12"),
         QStringLiteral("Сведения о числе заболеваний, зарегистрированных у пациентов, проживающих в районе "
                        "обслуживания медицинской организации"),
         {diseaseTable(1000, QStringLiteral("Дети (0-14 лет включительно)"), secondVersion),
          diseaseTable(2000, QStringLiteral("Взрослые (18 лет и более)"), secondVersion)}});
    if (secondVersion)
        return forms; // only ф.30 and ф.12 change in the second catalogue year

    TableDef net;
    net.tabl = 1;
    net.name = QStringLiteral("Сеть медицинских организаций");
    net.columns = plainColumns(QStringLiteral("Медицинские организации"),
                               {QStringLiteral("Число организаций"), QStringLiteral("Число коек")},
                               QStringLiteral("0"));
    net.rows = {{1, QStringLiteral("Больницы - всего"), {}, {}},
                {2, QStringLiteral("из них центральные районные"), {}, {}},
                {3, QStringLiteral("Диспансеры"), {}, {}},
                {4, QStringLiteral("Амбулаторно-поликлинические организации"), {}, {}}};
    TableDef work;
    work.tabl = 2;
    work.name = QStringLiteral("Деятельность медицинских организаций");
    work.columns = plainColumns(QStringLiteral("Показатели"),
                                {QStringLiteral("Посещений - всего"), QStringLiteral("Госпитализаций"),
                                 QStringLiteral("Вызовов скорой помощи")},
                                QStringLiteral("0"));
    work.rows = {{1, QStringLiteral("Всего по области"), {}, {}},
                 {2, QStringLiteral("в т.ч. сельские жители"), {}, {}}};
    forms.push_back({47,
                     QStringLiteral("ф.47"),
                     QStringLiteral("Сведения о сети и деятельности медицинских организаций"),
                     {net, work}});

    TableDef volumes;
    volumes.tabl = 1000;
    volumes.name = QStringLiteral("Объемы медицинской помощи");
    volumes.columns = {{0, QStringLiteral("Виды медицинской помощи"), {}, {}},
                       {1, QStringLiteral("Всего"), QStringLiteral("(1,2)//"), QStringLiteral("0")},
                       {2, QStringLiteral("в том числе за счет//средств ОМС"),
                        QStringLiteral("(2,1)//(1,1)//"), QStringLiteral("0")},
                       {3, QStringLiteral("в том числе за счет//бюджета"), QStringLiteral("(2,1)//(1,1)//"),
                        QStringLiteral("0")}};
    volumes.rows = {{1, QStringLiteral("Скорая медицинская помощь, вызовов"), {}, {}},
                    {2, QStringLiteral("Амбулаторная помощь, посещений"), {}, {}},
                    {3, QStringLiteral("Стационарная помощь, койко-дней"), {}, {}},
                    {4, QStringLiteral("Всего"), {}, {}}};
    TableDef money;
    money.tabl = 2000;
    money.name = QStringLiteral("Финансовое обеспечение, тыс. руб.");
    money.columns =
        plainColumns(QStringLiteral("Источники"), {QStringLiteral("Утверждено"), QStringLiteral("Исполнено")},
                     QStringLiteral("0.00"));
    money.rows = {{1, QStringLiteral("Средства ОМС"), {}, {}},
                  {2, QStringLiteral("Областной бюджет"), {}, {}},
                  {3, QStringLiteral("Прочие источники"), {}, {}},
                  {4, QStringLiteral("Всего"), {}, {}}};
    forms.push_back(
        {62,
         QStringLiteral("ф.62-экон.ГОДОВАЯ"),
         QStringLiteral("Сведения о реализации программы государственных гарантий бесплатного оказания "
                        "гражданам медицинской помощи"),
         {volumes, money}});

    TableDef infants;
    infants.tabl = 1000;
    infants.name = QStringLiteral("Заболевания детей первого года жизни");
    infants.columns =
        plainColumns(QStringLiteral("Наименование заболеваний"),
                     {QStringLiteral("Всего"), QStringLiteral("мальчики"), QStringLiteral("девочки")},
                     QStringLiteral("0"));
    infants.rows = {{1, QStringLiteral("Всего заболеваний"), {}, {}},
                    {2, QStringLiteral("отдельные состояния перинатального периода"), {}, {}},
                    {3, QStringLiteral("болезни органов дыхания"), {}, {}},
                    {4, QStringLiteral("прочие"), {}, {}}};
    forms.push_back({121,
                     QStringLiteral("ф.12-Д-1 ГОДовая"),
                     QStringLiteral("Сведения о заболеваемости детей первого года жизни"),
                     {infants}});
    return forms;
}

int tableKey(int version, int forma, int tableIndex)
{
    return (version + 1) * 100000 + forma * 100 + tableIndex;
}

// ---------- figures ----------

quint32 mix(quint32 h, quint32 v)
{
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

// A stable pseudo-random number 0..range-1 for the given coordinates.
int noise(std::initializer_list<int> parts, int range)
{
    quint32 h = 2166136261u;
    for (int p : parts)
        h = mix(h, quint32(p));
    return int(h % quint32(range));
}

using RowValues = std::vector<double>;        // index = column - 1
using TableValues = std::map<int, RowValues>; // nstr -> values

// Figures of one institution's table for one year, consistent with the demo's rules.
TableValues figures(const Institution& lpu, int forma, const TableDef& table, int year, int currentYear)
{
    const int s = lpu.size;
    const int yearShift = year == currentYear - 1 ? 3 : 0; // the last year is a little larger
    auto n = [&](int nstr, int ncol, int range) {
        return noise({lpu.key, year, forma, table.tabl, nstr, ncol}, range);
    };
    TableValues out;
    const int columns = int(table.columns.size()) - 1;
    auto row = [&](int nstr) -> RowValues& {
        auto& r = out[nstr];
        r.resize(columns, 0.0);
        return r;
    };

    if (forma == 30 && table.tabl == 1000) {
        const bool second = table.rows.size() == 6;
        const double ther = 4 * s + n(2, 1, 5) + yearShift;
        const double surg = 3 * s + n(3, 1, 4);
        const double ped = second ? 2 * s + n(4, 1, 3) : 0;
        double doctors = ther + surg + ped + s + n(1, 1, 3);
        if (lpu.key == DemoRegion::FailingInstitution && year == currentYear - 1)
            doctors = ther + surg - 2; // breaks "doctors >= therapists + surgeons"
        const double nurses = 3 * doctors + n(9, 1, 7);
        const int nurseRow = second ? 5 : 4;
        const QList<QPair<int, double>> staff = {
            {1, doctors}, {2, ther}, {3, surg}, {nurseRow, nurses}, {nurseRow + 1, doctors + nurses}};
        for (auto [nstr, posts] : staff) {
            RowValues& r = row(nstr);
            r[0] = posts + 0.5 * (n(nstr, 2, 2));
            r[1] = r[0] - 0.25 * n(nstr, 3, 3);
            r[2] = std::floor(r[1] * 0.9);
        }
        if (second) {
            RowValues& r = row(4);
            r[0] = ped;
            r[1] = ped - 0.5 * n(4, 3, 2);
            r[2] = std::floor(r[1] * 0.9);
        }
        return out;
    }
    if (forma == 30 && table.tabl == 3100) {
        double totals[12] = {};
        for (int nstr = 2; nstr <= 4; ++nstr) {
            RowValues& r = row(nstr);
            double beds = 10 * s + n(nstr, 4, 15) + (nstr == 4 ? 0 : 5 * s);
            r[0] = beds - n(nstr, 1, 3);
            r[1] = beds - 1;
            r[2] = nstr == 4 ? beds : n(nstr, 3, 3);
            r[3] = beds;
            r[4] = beds * 30 + n(nstr, 5, 40);
            r[5] = std::floor(r[4] * (lpu.urban ? 0.1 : 0.6));
            r[6] = nstr == 4 ? r[4] : n(nstr, 7, 20);
            r[7] = n(nstr, 8, 15);
            r[9] = nstr == 4 ? r[4] - 5 : n(nstr, 10, 10);
            r[10] = 1 + n(nstr, 11, 4 + s);
            r[8] = r[4] - r[10] - r[7];
            r[11] = beds * 320 + n(nstr, 12, 300);
            for (int k = 0; k < 12; ++k)
                totals[k] += r[k];
        }
        RowValues& r = row(1);
        for (int k = 0; k < 12; ++k)
            r[k] = totals[k];
        if (lpu.key == DemoRegion::RegionalHospital) {
            // Keep the known figure exact: the difference goes to the therapeutic beds.
            const double wanted = DemoRegion::knownBeds(year, currentYear);
            out[2][3] += wanted - r[3];
            r[3] = wanted;
        }
        return out;
    }
    if (forma == 12) {
        const int scale = table.tabl == 1000 ? 40 : 90;
        double total1 = 0, total2 = 0, total3 = 0, total4 = 0;
        for (const RowDef& def : table.rows) {
            if (def.nstr == 1)
                continue;
            RowValues& r = row(def.nstr);
            r[0] = scale * s + n(def.nstr, 1, scale * s) + yearShift * s;
            r[1] = std::floor(r[0] * (0.4 + 0.01 * n(def.nstr, 2, 30)));
            r[2] = n(def.nstr, 3, 5 * s);
            r[3] = std::floor(r[0] * 0.2);
            total1 += r[0];
            total2 += r[1];
            total3 += r[2];
            total4 += r[3];
        }
        RowValues& r = row(1);
        r[0] = total1 + n(1, 1, 10); // other classes of diseases
        r[1] = total2;
        r[2] = total3;
        r[3] = total4;
        return out;
    }
    if (forma == 62) {
        const double unit = table.tabl == 1000 ? 1000.0 : 10000.0;
        RowValues& total = row(4);
        for (int nstr = 1; nstr <= 3; ++nstr) {
            RowValues& r = row(nstr);
            if (table.tabl == 1000) {
                r[1] = unit * s * nstr + n(nstr, 2, 500);
                r[2] = unit * s / 4 + n(nstr, 3, 200);
                r[0] = r[1] + r[2];
                for (int k = 0; k < 3; ++k)
                    total[k] += r[k];
            } else {
                r[0] = unit * s * (4 - nstr) + n(nstr, 1, 1000) + 0.25 * n(nstr, 9, 4);
                r[1] = std::round((r[0] * (0.9 + 0.01 * n(nstr, 2, 10))) * 100) / 100;
                total[0] += r[0];
                total[1] += r[1];
            }
        }
        return out;
    }
    if (forma == 121) {
        RowValues& total = row(1);
        for (int nstr = 2; nstr <= 4; ++nstr) {
            RowValues& r = row(nstr);
            r[1] = 20 * s + n(nstr, 2, 20);
            r[2] = 20 * s + n(nstr, 3, 20);
            r[0] = r[1] + r[2];
            for (int k = 0; k < 3; ++k)
                total[k] += r[k];
        }
        return out;
    }
    return out;
}

// Figures of the hand-kept form-47 consolidations.
TableValues form47Figures(int key, const TableDef& table, int year)
{
    TableValues out;
    const int columns = int(table.columns.size()) - 1;
    for (const RowDef& def : table.rows) {
        RowValues r(columns, 0.0);
        for (int k = 0; k < columns; ++k)
            r[k] = (table.tabl == 1 ? 10 : 100000) * (5 - def.nstr) +
                   noise({key, year, table.tabl, def.nstr, k}, 50) + (key == 48 ? 5 : 0);
        out[def.nstr] = r;
    }
    return out;
}

// ---------- rules ----------

struct RuleDef
{
    qint64 kod;
    QString left;
    QString sign;
    QString right;
    QString text;
    int tip;
};

std::vector<RuleDef> inFormRules(bool secondVersion)
{
    const QString pedRows = secondVersion ? QStringLiteral("2S6") : QStringLiteral("2S5");
    std::vector<RuleDef> rules = {
        {1030030001, QStringLiteral("30,1000,1,1"), QStringLiteral(">="),
         QStringLiteral("30,1000,2,1+30,1000,3,1"),
         QStringLiteral("т.1000: врачей всего (стр.1) <> терапевтов и хирургов (стр.2+3), гр.1"), 0},
        {1030030002, QStringLiteral("30,1000,1,2"), QStringLiteral("<="), QStringLiteral("30,1000,1,1"),
         QStringLiteral("т.1000 стр.1: занятых должностей (гр.2) <> штатных (гр.1)"), 0},
        {1030030003, QStringLiteral("30,3100,1,4"), QStringLiteral("="), QStringLiteral("30,3100,2S4,4"),
         QStringLiteral("т.3100 гр.4: всего коек (стр.1) <> сумма по профилям (стр.2-4)"), 0},
        {1012012001, QStringLiteral("12,1000,1,1"), QStringLiteral(">="),
         QStringLiteral("12,1000,") + pedRows + ",1",
         QStringLiteral("т.1000 гр.1: всего (стр.1) <> сумма классов болезней"), 0},
        {1012012002, QStringLiteral("12,1000,1S5,2"), QStringLiteral("<="), QStringLiteral("12,1000,1S5,1"),
         QStringLiteral("т.1000: впервые выявленных (гр.2) <> всего зарегистрированных (гр.1)"), 0},
        {1012012003, QStringLiteral("12,2000,1,1"), QStringLiteral(">="), QStringLiteral("12,2000,2S5,1"),
         QStringLiteral("т.2000 гр.1: всего (стр.1) <> сумма классов болезней"), 0},
    };
    return rules;
}

std::vector<RuleDef> firstVersionOnlyRules()
{
    return {
        {1062062001, QStringLiteral("62,1000,4,1"), QStringLiteral(">"), QStringLiteral("\"0\""),
         QStringLiteral("т.1000: объем помощи всего (стр.4, гр.1) <> 0"), 0},
        // sheet formulas of ф.62 and ф.12-Д
        {1062062901, QStringLiteral("62,1000,1+2+3,1:3"), QStringLiteral("="),
         QStringLiteral("62,1000,4,1:3"), QStringLiteral("Всего = сумма видов помощи"), 911},
        {1062062902, QStringLiteral("62,1000,1:4,1"), QStringLiteral("="),
         QStringLiteral("62,1000,1:4,2+62,1000,1:4,3"), QStringLiteral("Всего = ОМС + бюджет"), 911},
        {1062062903, QStringLiteral("62,2000,1+2+3,1:2"), QStringLiteral("="),
         QStringLiteral("62,2000,4,1:2"), QStringLiteral("Всего = сумма источников"), 911},
        {1121121901, QStringLiteral("121,1000,2+3+4,1:3"), QStringLiteral("="),
         QStringLiteral("121,1000,1,1:3"), QStringLiteral("Всего = сумма заболеваний"), 911},
        {1121121902, QStringLiteral("121,1000,1:4,1"), QStringLiteral("="),
         QStringLiteral("121,1000,1:4,2+121,1000,1:4,3"), QStringLiteral("Всего = мальчики + девочки"), 911},
    };
}

std::vector<RuleDef> yearRules()
{
    return {
        {301203001, QStringLiteral("12,2000,1,1"), QStringLiteral(">="), QStringLiteral("30,3100,1,11"),
         QStringLiteral("Заболеваний взрослых (ф.12 т.2000) <> умерших в стационаре (ф.30 т.3100)"), 0},
        {303001201, QStringLiteral("30,1000,1,3"), QStringLiteral("<="), QStringLiteral("12,1000,1,1"),
         QStringLiteral("Врачей (ф.30 т.1000 гр.3) <> заболеваний детей (ф.12 т.1000)"), 0},
        {403003001, QStringLiteral("30,3100,1,4"), QStringLiteral("<="), QStringLiteral("30,3100,1,4*\"2\""),
         QStringLiteral("Коек на конец года <> удвоенного числа прошлого года"), 0},
        {401201201, QStringLiteral("12,1000,1,1"), QStringLiteral("<="), QStringLiteral("12,1000,1,1*\"3\""),
         QStringLiteral("Заболеваний детей <> утроенного числа прошлого года"), 0},
    };
}

db::Decimal decimal(double v)
{
    return db::Decimal::fromDouble(v, 4);
}

class Writer
{
public:
    explicit Writer(db::Transaction& tr) : m_tr(tr) {}

    void exec(const QString& sql, const QList<QPair<QString, db::Value>>& values)
    {
        auto it = m_statements.find(sql);
        if (it == m_statements.end())
            it = m_statements.emplace(sql, std::make_unique<db::Statement>(m_tr, sql)).first;
        db::Statement& st = *it->second;
        for (const auto& [name, value] : values)
            st.set(name, value);
        st.execute();
    }

private:
    db::Transaction& m_tr;
    std::map<QString, std::unique_ptr<db::Statement>> m_statements;
};

QString sequenceText(const QList<int>& keys)
{
    QString s = QStringLiteral(":");
    for (int k : keys)
        s += QString::number(k) + QLatin1Char(':');
    return s;
}

} // namespace

QString DemoRegion::regionalHospitalName()
{
    return QStringLiteral("ГБУ \"Тальская областная клиническая больница\"");
}

int DemoRegion::knownBeds(int reportingYear, int currentYear)
{
    return reportingYear == currentYear - 1 ? 850 : 820;
}

void DemoRegion::load(db::Database& database, int currentYear)
{
    if (currentYear <= 0)
        currentYear = QDate::currentDate().year();
    const int lastYear = currentYear - 1;
    const int yearBefore = currentYear - 2;
    const int v0 = firstCatalogueYear(currentYear);
    const int v1 = secondCatalogueYear(currentYear);

    db::Transaction tr(database, db::Transaction::writeParameters());
    Writer w(tr);

    // Districts and consolidations.
    for (const District& d : kDistricts) {
        w.exec(QStringLiteral("insert into raion (raion, cod, id_swod, nomer) values (:r, :c, :k, :n)"),
               {{"r", QString::fromUtf8(d.raion)},
                {"c", 64000000000LL + d.key * 1000},
                {"k", d.key},
                {"n", d.key - 19}});
    }
    const QString lpuInsert = QStringLiteral("insert into lpu (id_lpu, name_lpu, name_lpu_short, swod, form, "
                                             "open_close, punkt, index_punkt, fio_glavvr, "
                                             "telefon_glavvr, fio_stat, telefon_stat, e_mail, oms) values "
                                             "(:id, :name, :short, :swod, :form, :oc, :punkt, "
                                             ":idx, :glav, :tglav, :stat, :tstat, :mail, :oms)");
    const QString lpuKvInsert =
        QString(lpuInsert).replace(QStringLiteral("into lpu "), QStringLiteral("into lpu_kvartal "));
    auto consolidationRow = [&](int key, const QString& name, const QString& shortName) {
        const QList<QPair<QString, db::Value>> values = {{"id", key},
                                                         {"name", name},
                                                         {"short", shortName},
                                                         {"swod", QString()},
                                                         {"form", QStringLiteral(":30:12:47:62:121:")},
                                                         {"oc", QString()},
                                                         {"punkt", QStringLiteral("г. Тальск")},
                                                         {"idx", db::Value()},
                                                         {"glav", db::Value()},
                                                         {"tglav", db::Value()},
                                                         {"stat", db::Value()},
                                                         {"tstat", db::Value()},
                                                         {"mail", db::Value()},
                                                         {"oms", db::Value()}};
        w.exec(lpuInsert, values);
        w.exec(lpuKvInsert, values);
    };
    for (const District& d : kDistricts)
        consolidationRow(d.key, QString::fromUtf8(d.consolidation), QString::fromUtf8(d.raion));
    for (const Consolidation& c : kConsolidations)
        consolidationRow(c.key, QString::fromUtf8(c.name), QString::fromUtf8(c.shortName));

    // Institutions.
    auto membership = [](const Institution& lpu) { return QList<int>{lpu.urban ? 4 : 5, 9, lpu.district}; };
    int phone = 1;
    for (const Institution& lpu : kInstitutions) {
        const QString forms =
            lpu.childrenForm ? QStringLiteral(":30:12:62:121:") : QStringLiteral(":30:12:62:");
        const QString periods =
            lpu.closedLastYears ? QStringLiteral("1995:%1;").arg(yearBefore) : QStringLiteral("1990:2099;");
        const QList<QPair<QString, db::Value>> values = {
            {"id", lpu.key},
            {"name", QString::fromUtf8(lpu.name)},
            {"short", QString::fromUtf8(lpu.shortName)},
            {"swod", sequenceText(membership(lpu))},
            {"form", forms},
            {"oc", periods},
            {"punkt", QString::fromUtf8(lpu.punkt)},
            {"idx", lpu.index},
            {"glav", QString::fromUtf8(lpu.headDoctor)},
            {"tglav", QStringLiteral("8 (3822) 40-%1-01").arg(phone, 2, 10, QLatin1Char('0'))},
            {"stat", QStringLiteral("Статистик %1").arg(QString::fromUtf8(lpu.shortName))},
            {"tstat", QStringLiteral("8 (3822) 40-%1-02").arg(phone, 2, 10, QLatin1Char('0'))},
            {"mail", QStringLiteral("lpu%1@talsk-med.example").arg(lpu.key)},
            {"oms", lpu.key == AnalyticsCentre ? 2 : 1}};
        w.exec(lpuInsert, values);
        w.exec(lpuKvInsert, values);
        ++phone;
    }

    // Users of the four access groups.
    for (const User& u : kUsers) {
        const QString password = QString::fromUtf8(u.password);
        w.exec(
            QStringLiteral(
                "insert into polzovat (name, fio, group_dostup, polzovat_password) values (:n, :f, :g, :p)"),
            {{"n", QString::fromUtf8(u.login)},
             {"f", QString::fromUtf8(u.fio)},
             {"g", u.group},
             {"p", password.isEmpty() ? db::Value() : db::Value(common::passwordDigest(password))}});
    }

    // Institution types.
    w.exec(QStringLiteral("insert into s_lpu_type_group (id, name) values (1, :n)"),
           {{"n", QStringLiteral("По виду учреждения")}});
    const QStringList typeNames = {QStringLiteral("Больницы"), QStringLiteral("Поликлиники и амбулатории"),
                                   QStringLiteral("Диспансеры")};
    for (int i = 0; i < typeNames.size(); ++i)
        w.exec(QStringLiteral("insert into s_lpu_type (id, name, id_lpu_type_group) values (:id, :n, 1)"),
               {{"id", i + 1}, {"n", typeNames[i]}});
    for (const Institution& lpu : kInstitutions) {
        const QString name = QString::fromUtf8(lpu.name);
        const int type =
            name.contains(QStringLiteral("диспансер")) ? 3
            : (name.contains(QStringLiteral("поликлиника")) || name.contains(QStringLiteral("амбулатория")))
                ? 2
                : 1;
        if (lpu.key != AnalyticsCentre)
            w.exec(QStringLiteral("insert into lpu_type (id_lpu, id_lpu_type) values (:l, :t)"),
                   {{"l", lpu.key}, {"t", type}});
    }

    // Catalogue of both years.
    const QString tablesInsert = QStringLiteral("insert into tables (id_tabl, yeary, forma, tabl, name, "
                                                "name_short) values (:id, :y, :f, :t, :n, :s)");
    const QString grafsInsert = QStringLiteral("insert into grafs (id_tabl, ncol, rang, grafa, format_col, "
                                               "format) values (:id, :c, :r, :g, :fc, :f)");
    const QString strokiInsert = QStringLiteral("insert into stroki (id_tabl, nstr, rang, stroka, stroka1, "
                                                "format) values (:id, :n, :r, :s, :s1, :f)");
    // (reporting year -> (forma, tabl) -> table key and definition)
    struct Placed
    {
        int key;
        TableDef def;
    };
    std::map<std::pair<int, int>, Placed> layout[2]; // [0]: year before last, [1]: last year
    for (int version = 0; version < 2; ++version) {
        const int catYear = version == 0 ? v0 : v1;
        for (const FormDef& form : catalogue(version == 1)) {
            w.exec(tablesInsert, {{"id", tableKey(version, form.forma, 0)},
                                  {"y", catYear},
                                  {"f", form.forma},
                                  {"t", 0},
                                  {"n", form.name},
                                  {"s", form.nameShort}});
            for (size_t ti = 0; ti < form.tables.size(); ++ti) {
                const TableDef& table = form.tables[ti];
                const int key = tableKey(version, form.forma, int(ti) + 1);
                w.exec(tablesInsert, {{"id", key},
                                      {"y", catYear},
                                      {"f", form.forma},
                                      {"t", table.tabl},
                                      {"n", table.name},
                                      {"s", form.nameShort}});
                for (const ColumnDef& c : table.columns)
                    w.exec(grafsInsert, {{"id", key},
                                         {"c", c.ncol},
                                         {"r", c.ncol},
                                         {"g", c.grafa},
                                         {"fc", c.formatCol.isEmpty() ? db::Value() : db::Value(c.formatCol)},
                                         {"f", c.format}});
                int rang = 1;
                for (const RowDef& r : table.rows)
                    w.exec(strokiInsert, {{"id", key},
                                          {"n", r.nstr},
                                          {"r", rang++},
                                          {"s", r.stroka},
                                          {"s1", r.stroka1},
                                          {"f", r.format}});
                if (version == 0) {
                    layout[0][{form.forma, table.tabl}] = {key, table};
                    layout[1][{form.forma, table.tabl}] = {key, table};
                } else {
                    layout[1][{form.forma, table.tabl}] = {key, table};
                }
            }
        }
    }

    // Row mapping: in the second catalogue year row 4 of ф.30 table 1000 became row 5 (a row for
    // paediatricians came in) and row 5 became row 6.
    for (const auto& [curr, prev] : QList<QPair<int, int>>{{5, 4}, {6, 5}}) {
        for (int col = 1; col <= 3; ++col)
            w.exec(QStringLiteral(
                       "insert into stroki_prev (year_curr, stroka_curr, stroka_prev) values (:y, :c, :p)"),
                   {{"y", lastYear},
                    {"c", QStringLiteral("30,1000,%1,%2").arg(curr).arg(col)},
                    {"p", QStringLiteral("30,1000,%1,%2").arg(prev).arg(col)}});
    }

    // Figures of both reporting years, and the consolidation sums.
    const QString dataInsert = [] {
        QString cols, vals;
        for (int k = 1; k <= 25; ++k) {
            cols += QStringLiteral(", data_%1").arg(k);
            vals += QStringLiteral(", :d%1").arg(k);
        }
        return QStringLiteral(
                   "insert into data_obl (yeary, id_lpu, id_tabl, nstr%1, update_time, update_stamp) "
                   "values (:y, :l, :t, :n%2, :ut, :us)")
            .arg(cols, vals);
    }();
    const int years[2] = {yearBefore, lastYear};
    for (int yi = 0; yi < 2; ++yi) {
        const int year = years[yi];
        QDateTime saved(QDate(year + 1, 2, 14), QTime(10, 30));
        const QDateTime now = QDateTime::currentDateTime();
        if (saved > now)
            saved = now.addDays(-1);
        // consolidation key -> (table key -> nstr -> sums)
        std::map<int, std::map<int, TableValues>> sums;
        auto store = [&](int lpuKey, int key, const TableValues& values) {
            for (const auto& [nstr, row] : values) {
                QList<QPair<QString, db::Value>> params = {
                    {"y", year},
                    {"l", lpuKey},
                    {"t", key},
                    {"n", nstr},
                    {"ut", saved.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))},
                    {"us", saved}};
                for (int k = 1; k <= 25; ++k)
                    params.append(
                        {QStringLiteral("d%1").arg(k), decimal(k <= int(row.size()) ? row[k - 1] : 0.0)});
                w.exec(dataInsert, params);
            }
        };
        for (const Institution& lpu : kInstitutions) {
            if (lpu.closedLastYears && year > yearBefore)
                continue;
            if (lpu.key == AnalyticsCentre)
                continue; // the statistics office reports nothing itself
            for (const auto& [formTable, placed] : layout[yi]) {
                const int forma = formTable.first;
                if (forma == 47 || (forma == 121 && !lpu.childrenForm))
                    continue;
                const TableValues values = figures(lpu, forma, placed.def, year, currentYear);
                store(lpu.key, placed.key, values);
                for (int cons : membership(lpu)) {
                    TableValues& target = sums[cons][placed.key];
                    for (const auto& [nstr, row] : values) {
                        RowValues& t = target[nstr];
                        t.resize(row.size(), 0.0);
                        for (size_t k = 0; k < row.size(); ++k)
                            t[k] += row[k];
                    }
                }
            }
        }
        for (const auto& [cons, tables] : sums)
            for (const auto& [key, values] : tables)
                store(cons, key, values);
        for (int key : {47, 48})
            for (const auto& [formTable, placed] : layout[yi])
                if (formTable.first == 47)
                    store(key, placed.key, form47Figures(key, placed.def, year));
    }

    // Control rules: in-form rules and sheet formulas by catalogue year, the inter-form and
    // inter-year rules by reporting year.
    const QString uslovInsert = QStringLiteral("insert into uslov (yeary, kod, leftusl, usl, rightusl, text, "
                                               "tip) values (:y, :k, :l, :u, :r, :t, :tip)");
    auto addRule = [&](int year, const RuleDef& rule) {
        w.exec(uslovInsert, {{"y", year},
                             {"k", rule.kod},
                             {"l", rule.left},
                             {"u", rule.sign},
                             {"r", rule.right},
                             {"t", rule.text},
                             {"tip", rule.tip == 0 ? db::Value() : db::Value(rule.tip)}});
    };
    for (const RuleDef& rule : inFormRules(false))
        addRule(v0, rule);
    for (const RuleDef& rule : inFormRules(true))
        addRule(v1, rule);
    for (const RuleDef& rule : firstVersionOnlyRules())
        addRule(v0, rule);
    for (int year : years)
        for (const RuleDef& rule : yearRules())
            addRule(year, rule);

    // Form approval: ф.62 of the regional hospital is approved for the year before last.
    w.exec(QStringLiteral(
               "insert into utver_form (yeary, id_lpu, forma, name_form, utver) values (:y, :l, 62, :n, 1)"),
           {{"y", yearBefore}, {"l", RegionalHospital}, {"n", QStringLiteral("ф.62-экон.ГОДОВАЯ")}});

    // Population of the areas: the region (9), town and country (4, 5) and the five districts with
    // institutions, for both reporting years.
    struct Area
    {
        int key;
        QString name;
        int people;
    };
    const QList<Area> areas = {{9, QStringLiteral("Тальская область"), 1050000},
                               {4, QStringLiteral("Городское население"), 720000},
                               {5, QStringLiteral("Сельское население"), 330000},
                               {20, QStringLiteral("Областные"), 1050000},
                               {21, QStringLiteral("г. Тальск"), 560000},
                               {22, QStringLiteral("Березовский"), 48000},
                               {23, QStringLiteral("Озерный"), 36000},
                               {24, QStringLiteral("Каменский"), 29000}};
    const QString demografInsert = QStringLiteral("insert into demograf (yeary, id_lpu, name_raion, "
                                                  "naselenie, gorod, selo, vzrosl, deti, podrost, podrost_m, "
                                                  "rabvsego, rabjen, rabmuj, fertiln, do_goda) values (:y, "
                                                  ":l, :n, :nas, :gor, :sel, :vz, :de, :po, :pom, :rv, "
                                                  ":rj, :rm, :fe, :dg)");
    for (int year : years) {
        for (const Area& a : areas) {
            const int people = a.people - (year == yearBefore ? a.people / 100 : 0);
            const int children = people * 17 / 100;
            const int teens = people * 4 / 100;
            const int workers = people * 45 / 100;
            const int urban = a.key == 5 ? 0 : (a.key == 4 ? people : people * 68 / 100);
            w.exec(demografInsert, {{"y", year},
                                    {"l", a.key},
                                    {"n", a.name},
                                    {"nas", people},
                                    {"gor", urban},
                                    {"sel", people - urban},
                                    {"vz", people - children - teens},
                                    {"de", children},
                                    {"po", teens},
                                    {"pom", teens / 2},
                                    {"rv", workers},
                                    {"rj", workers * 52 / 100},
                                    {"rm", workers - workers * 52 / 100},
                                    {"fe", people * 23 / 100},
                                    {"dg", people / 95}});
        }
    }
    tr.commit();
}

} // namespace reportdb
