// Splitting the list strings of the selection procedures.
#include "catalog/ListReader.h"

#include <gtest/gtest.h>

using catalog::ListReader;

TEST(ListReaderTest, ColonLists)
{
    const QList<std::pair<QString, QStringList>> cases = {
        {":A:B:C:", {"A", "B", "C"}},
        {":", {}},
        {"", {}},
        {":A::C:", {"A", "", "C"}},                  // empty items keep their place in parallel lists
        {":ГБУ \"Б\":  x :", {"ГБУ \"Б\"", "  x "}}, // texts as they come
        {":A:B", {"A"}},                             // a tail without ":" is no item
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(ListReader::colonList(text), items) << text.toStdString();
}

TEST(ListReaderTest, SemicolonLists)
{
    const QList<std::pair<QString, QStringList>> cases = {
        {"1000;3100;", {"1000", "3100"}}, {"1;", {"1"}}, {"", {}}, {"1;2", {"1"}}, {";1;", {"", "1"}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(ListReader::semicolonList(text), items) << text.toStdString();
}
