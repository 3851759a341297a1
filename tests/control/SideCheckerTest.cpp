// Typed rule sides: what is refused and why, before anything is stored or computed.
#include "control/SideChecker.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace control;

namespace {

// Form 30 table 1000: rows 1 to 5, columns 1 to 4; form 30 table 3100: rows 1, 2, 4, column 4.
class TwoTables : public TableCatalogue
{
public:
    // Only form 30 tables 1000 and 3100 are known. Any other pair gives nullopt, which the checker
    // reports as a table missing from the catalogue of year(). For example, "31,1000,1,4" yields
    // the message naming 2024 and form 31.
    std::optional<CatalogueTable> table(int forma, int tabl) override
    {
        if (forma == 30 && tabl == 1000)
            return CatalogueTable{{1, 2, 3, 4, 5}, {1, 2, 3, 4}};
        if (forma == 30 && tabl == 3100)
            return CatalogueTable{{1, 2, 4}, {4}};
        return std::nullopt;
    }
    // The year appears in each missing-table message, as in «В каталоге 2024 года нет таблицы
    // ...».
    int year() const override { return 2024; }
};

} // namespace

TEST(SideCheckerTest, SoundSidesPass)
{
    TwoTables catalogue;
    // The catalogue is declared before the checker and passed by address, so it stays alive for
    // every call in the loop.
    const SideChecker checker(&catalogue);
    // These cover the accepted notations: a plain reference, constants in quotes (including "2,5",
    // which is a number here because the constant separator passed below is ','), one level of
    // brackets, row ranges with S, row expressions with + and -, row spans with :, column lists
    // with . after a row expression, the End suffix on a range, and blanks around the parts.
    for (const char* side : {
             "30,1000,1,3",
             "30,1000,2,3+30,1000,3,3*\"2\"",
             "(30,1000,1,1+30,1000,2,1)/\"2,5\"",
             "\"5\"",
             "30,1000,1S5,3",
             "30,1000,1+2-3,4",
             "30,1000,1.2S4,3",
             "30,1000,2:9,1",
             "30,1000,1S5,3.4",
             "30,3100,1S4,4End",
             " 30, 1000, 1, 3 ",
         }) {
        // An accepted side gives nullopt. The side is streamed so that a refused one names itself
        // in the failure.
        EXPECT_EQ(checker.problem(QString::fromUtf8(side), QLatin1Char(',')), std::nullopt) << side;
    }
}

TEST(SideCheckerTest, RefusedSidesSayWhy)
{
    // Each case pairs a side with the required opening of its refusal message.
    struct Case
    {
        const char* side;
        const char* reason; // the start of the reason
    };
    // Syntax refusals come first. The catalogue refusals after them only arise once the side reads
    // as references.
    const Case cases[] = {
        {"hello world", "«helloworld» не ссылка на ячейку и не константа"},
        {"zzz", "«zzz» не ссылка на ячейку"},
        {"5", "«5» не ссылка на ячейку"},
        {"abc(", "не закрыта скобка"},
        {"(30,1000,1,1", "не закрыта скобка"},
        {"30,1000,1,1)", "закрывающая скобка без открывающей"},
        {"(30,1000,1,1+(30,1000,2,1))", "скобка внутри скобки"},
        {"()", "пустые скобки"},
        {"", "часть условия пуста"},
        {"-30,1000,1,1", "часть условия или скобка не может начинаться со знака «-»"},
        {"(-30,1000,1,1)", "часть условия или скобка не может начинаться со знака «-»"},
        {"30,1000,1,3+", "после знака действия «+» ничего нет"},
        {"30,1000,1,3+*30,1000,2,3", "два знака действия подряд"},
        {"30,1000,1,3(30,1000,2,3)", "нет знака действия перед «(...)»"},
        {"30,1000,1,3\"2\"", "нет знака действия перед «\"2\"»"},
        {"30,1000,1,3+\"2", "не закрыта кавычка константы"},
        {"30,1000,1,3*\"2.5\"", "константа «2.5» не число"},
        {"30,1000,1", "«30,1000,1» не ссылка на ячейку"},
        {"ф30,1000,1,1", "номер формы «ф30» не число"},
        {"30,т1,1,1", "номер таблицы «т1» не число"},
        {"30,1000,1x,1", "строка «1x» не номер и не выражение строк"},
        {"30,1000,1,", "номер графы «» не число"},
        {"30,1000,1S5,1:3", "графы «1:3» не список номеров граф через точку"},
        {"30,1000,1S5,3.4+30,1000,1,1", "графы «3.4+30,1000,1,1» не список"},
        {"30,1000,5,3.4", "список граф читается только с выражением строк"},
        // The catalogue of the year.
        {"30,9999,1,4", "В каталоге 2024 года нет таблицы 9999 формы 30 (30,9999,1,4)"},
        {"31,1000,1,4", "В каталоге 2024 года нет таблицы 1000 формы 31"},
        {"30,1000,6,1", "В таблице 1000 формы 30 нет строки 6 (30,1000,6,1)"},
        {"30,3100,1S3,4", "В таблице 3100 формы 30 нет строки 3"},
        {"30,1000,1+2+7,1", "В таблице 1000 формы 30 нет строки 7"},
        {"30,1000,6:9,1", "В таблице 1000 формы 30 нет строк от 6 до 9"},
        {"30,1000,1,5", "В таблице 1000 формы 30 нет графы 5"},
        {"30,1000,1S5,3.9", "В таблице 1000 формы 30 нет графы 9"},
        {"30,1000,1,1+(30,3100,1,1)", "В таблице 3100 формы 30 нет графы 1"},
    };
    TwoTables catalogue;
    const SideChecker checker(&catalogue);
    for (const Case& c : cases) {
        // The same ',' separator is used as in the accepted sides, so "2.5" is refused as a
        // constant and "2,5" is not.
        const std::optional<QString> why = checker.problem(QString::fromUtf8(c.side), QLatin1Char(','));
        // ASSERT rather than EXPECT: a side accepted by mistake leaves why empty, and the next
        // line would dereference it.
        ASSERT_TRUE(why.has_value()) << c.side;
        // Only the start is compared, so a message may carry more text. For example, the
        // missing-row message for "30,1000,1+2+7,1" only has to begin with the row 7 wording.
        EXPECT_TRUE(why->startsWith(QString::fromUtf8(c.reason))) << c.side << ": " << why->toStdString();
    }
    // The catalogue is asked whatever the notation of the constants.
    EXPECT_EQ(checker.problem(QStringLiteral("30,9999,1,4*\"2.5\""), QLatin1Char('.')),
              QStringLiteral("В каталоге 2024 года нет таблицы 9999 формы 30 (30,9999,1,4)"));
    // Without a catalogue only the syntax is checked.
    EXPECT_EQ(SideChecker().problem(QStringLiteral("30,9999,1,4")), std::nullopt);
}
