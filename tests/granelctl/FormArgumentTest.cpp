// The reader of --form/--forms: a form by its number or short name, refused when it names none or
// two forms.
#include "granelctl/FormArgument.h"

#include <gtest/gtest.h>

namespace {

using granelctl::FormCatalogue;
using granelctl::NamedForm;

// Form 30 renamed its short name in 2024; form 130 is called "30", the number of another form;
// forms 121 and 122 share a short name.
const FormCatalogue catalogue({{12, 2021, "ф.12"},
                               {30, 2021, "ф.30"},
                               {30, 2024, "ф.30-новая"},
                               {130, 2021, " 30 "},
                               {121, 2021, "ф.12-Д-1 ГОДовая"},
                               {122, 2021, "ф.12-Д-1 ГОДовая"}});

// Each case reads a text in a year: a found form must match the number and short name and carry
// the expected note or none; a refused one gives no form and a reason that contains says.
TEST(FormArgument, ANumberOrAShortNameNamesOneForm)
{
    struct Case
    {
        const char* text;
        int year;
        NamedForm form;   // number 0: refused
        const char* says; // the reason of a refusal, or a note ("" for none)
    };
    // Spaces round the text and letter case are ignored. The short name returned is the one in
    // force in the year, the newest one before the first version, whichever version's name was
    // typed. A number wins over an equal short name, with a note. "ф.3" matches no form by prefix.
    const Case cases[] = {
        {"12", 2023, {12, "ф.12"}, ""},
        {"ф.12", 2023, {12, "ф.12"}, ""},
        {" Ф.12 ", 2023, {12, "ф.12"}, ""},
        {"ф.30", 2023, {30, "ф.30"}, ""},
        {"ф.30", 2025, {30, "ф.30-новая"}, ""},
        {"ф.30-новая", 2022, {30, "ф.30"}, ""},
        {"ф.30", 2000, {30, "ф.30-новая"}, ""}, // before the first version: the newest
        {"130", 2023, {130, "30"}, ""},
        {"30",
         2023,
         {30, "ф.30"},
         "\"30\" понята как форма 30 (ф.30); это также краткое имя формы 130 (30): чтобы выбрать ту "
         "форму, укажите её номер"},
        {"ф.12-д-1 годовая",
         2023,
         {},
         "\"ф.12-д-1 годовая\" — краткое имя нескольких форм: 121 (ф.12-Д-1 ГОДовая), 122 (ф.12-Д-1 "
         "ГОДовая)"},
        {"999", 2023, {}, "формы \"999\" нет в каталоге"},
        {"ф.999", 2023, {}, "формы \"ф.999\""},
        {"ф.3", 2023, {}, "формы \"ф.3\""},
        {"  ", 2023, {}, "форма не указана"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString why;
        QStringList notes;
        // why is read only on refusal; notes collects remarks on an accepted form.
        const auto form = catalogue.find(QString::fromUtf8(c.text), c.year, why, &notes);
        const QString says = QString::fromUtf8(c.says);
        if (c.form.number) {
            ASSERT_TRUE(form) << why.toStdString();
            EXPECT_EQ(form->number, c.form.number);
            EXPECT_EQ(form->shortName, c.form.shortName);
            if (says.isEmpty())
                EXPECT_TRUE(notes.isEmpty()) << notes.join('|').toStdString();
            else
                EXPECT_TRUE(notes.size() == 1 && notes[0].contains(says)) << notes.join('|').toStdString();
        } else {
            EXPECT_FALSE(form);
            EXPECT_TRUE(why.contains(says)) << why.toStdString();
        }
    }
}

// A list is split at commas with spaces trimmed; a form named again, by number or short name, is
// kept once in its first place, and only "30" earns a note.
TEST(FormArgument, AListNamesEachFormOnceOrIsRefusedAtItsFirstUnknownItem)
{
    QString why;
    QStringList notes;
    auto forms = catalogue.findAll(QStringLiteral("12,ф.30, 12,ф.12,30"), 2023, why, &notes);
    ASSERT_TRUE(forms) << why.toStdString();
    EXPECT_EQ(*forms, (QList<NamedForm>{{12, "ф.12"}, {30, "ф.30"}}));
    EXPECT_EQ(notes.size(), 1) << "the note on \"30\"";

    // "999" refuses the whole list, even though 12 and 30 are known.
    EXPECT_FALSE(catalogue.findAll(QStringLiteral("12,999,30"), 2023, why));
    EXPECT_TRUE(why.contains("\"999\"")) << why.toStdString();
    // A list whose items are all empty names no form.
    EXPECT_FALSE(catalogue.findAll(QStringLiteral(","), 2023, why));
    EXPECT_EQ(why, "форма не указана");
}

} // namespace
