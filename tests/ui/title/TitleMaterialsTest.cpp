// The title-block editor's material picker, a blank's line breaks and the designation
// suggestions, as plain functions.

#include "ui/title/TitleMaterials.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// Every character one unit wide.
double length(const QString& text)
{
    return double(text.size());
}

// A library as the CAD connection lists it: names, densities.
MaterialTable library(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    MaterialTable t(2);
    for (const auto& [name, density] : rows) {
        t[0] << u(name);
        t[1] << u(density);
    }
    return t;
}

QStringList texts(const MaterialEntries& e)
{
    QStringList out;
    for (const MaterialEntry& m : e.entries)
        out << m.text;
    return out;
}

QStringList tags(const MaterialEntries& e)
{
    QStringList out;
    for (const MaterialEntry& m : e.entries)
        out << m.tag;
    return out;
}

} // namespace

TEST(TitleMaterials, NameFirstEntriesAreSortedPaddedAndTaggedWithTheirNames)
{
    const MaterialTable list =
        library({{"Сталь 45", "  7,85"}, {"Алюминий АК12", "  2,65"}, {"Бронза", "  8,80"}});
    const MaterialTable sorted =
        library({{"Алюминий АК12", "  2,65"}, {"Бронза", "  8,80"}, {"Сталь 45", "  7,85"}});
    const MaterialEntries e = MaterialComboEntries(list, sorted, u("Сталь 45"), false, 14, length);
    EXPECT_EQ(tags(e), QStringList({u("Алюминий АК12"), u("Бронза"), u("Сталь 45")}));
    // Every name padded past the limit: the densities stand in one column.
    for (const QString& t : texts(e))
        EXPECT_EQ(t.indexOf(QLatin1Char(',')), 15 + 3 + 3) << t.toStdString();
    EXPECT_EQ(texts(e).front(), u("Алюминий АК12       2,65"));
    EXPECT_EQ(e.selected, 3);
    EXPECT_FALSE(MaterialTextIsDensityFirst(texts(e).front()));

    const MaterialEntries d = MaterialComboEntries(list, sorted, u("Сталь 45"), true, 14, length);
    EXPECT_EQ(texts(d), QStringList({u("  2,65     Алюминий АК12"), u("  8,80     Бронза"),
                                     u("  7,85     Сталь 45")}));
    EXPECT_EQ(tags(d), tags(e));
    EXPECT_EQ(d.selected, 3);
    EXPECT_TRUE(MaterialTextIsDensityFirst(texts(d).front().trimmed()));

    // Letter case does not order the names; nothing is selected for no material.
    const MaterialTable mixed = library({{"сталь", "  7,85"}, {"Бронза", "  8,80"}});
    const MaterialEntries m = MaterialComboEntries(mixed, mixed, QString(), false, 3, length);
    EXPECT_EQ(tags(m), QStringList({u("Бронза"), u("сталь")}));
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(MaterialComboEntries(MaterialTable(), MaterialTable(), u("Бронза"), false, 3, length)
                  .entries.size(),
              0);
}

TEST(TitleMaterials, ANameWiderThanThePaddingKeepsFewerThanFiveBlanksBeforeItsDensity)
{
    EXPECT_EQ(MaterialNameFirstText(u("Сталь 12Х18Н10Т"), u("  7,90"), 5, length),
              u("Сталь 12Х18Н10Т     7,90"));
    // A density without leading blanks: three blanks and one more.
    const QString wide = MaterialNameFirstText(u("Сталь 12Х18Н10Т"), u("12,50"), 5, length);
    EXPECT_EQ(wide, u("Сталь 12Х18Н10Т    12,50"));
    EXPECT_FALSE(wide.contains(QString(5, QLatin1Char(' '))));
    EXPECT_EQ(MaterialNameFirstText(u("Ст3"), u("  7,85"), 5, length), u("Ст3        7,85"));
    EXPECT_EQ(MaterialDensityFirstText(u("Ст3"), u("  7,85")), u("  7,85     Ст3"));
}

TEST(TitleMaterials, ABlankIsKnownByItsOneLineFormWithoutBlanks)
{
    for (const char* blank : {"Заготовка Круг 30 ГОСТ 2590-2006", "Загот. Лист 2", "За готовка"})
        EXPECT_TRUE(MaterialIsBlank(u(blank))) << blank;
    for (const char* other : {"заготовка Круг 30", "Сталь 45 ГОСТ 1050-2013", ""})
        EXPECT_FALSE(MaterialIsBlank(u(other))) << other;
}

TEST(TitleMaterials, ABlanksKeysOnlyBreakAndJoinItsLines)
{
    const QString two = u("Заготовка\r\nКруг 30 ГОСТ 2590-2006");
    const QString one = u("Заготовка Круг 30 ГОСТ 2590-2006");
    struct Case {
        const char* what;
        QString text;
        int caret;
        int selection;
        BlankKey key;
        bool edited;
        QString result;
        int caretAfter;
    } cases[] = {
        {"Backspace at the start of line 2", two, 11, 0, BlankKey::Backspace, true, one, 10},
        {"Delete at the end of line 1", two, 9, 0, BlankKey::Delete, true, one, 9},
        {"Enter after a blank", one, 10, 0, BlankKey::Enter, true, two, 11},
        {"Enter before a blank", one, 9, 0, BlankKey::Enter, true, two, 11},
        {"Enter between two letters", one, 4, 0, BlankKey::Enter, false, one, 4},
        {"Backspace inside a line", two, 5, 0, BlankKey::Backspace, false, two, 5},
        {"Backspace at the start", two, 0, 0, BlankKey::Backspace, false, two, 0},
        {"Delete inside a line", two, 12, 0, BlankKey::Delete, false, two, 12},
        {"Delete at the end", two, int(two.size()), 0, BlankKey::Delete, false, two,
         int(two.size())},
        {"a letter", two, 12, 0, BlankKey::Character, true, two, 12},
        {"a letter over a selected word", one, 10, 4, BlankKey::Character, true,
         u("Заготовка 30 ГОСТ 2590-2006"), 10},
    };
    for (const Case& c : cases) {
        const BlankEdit e = BlankMaterialKey(c.text, c.caret, c.selection, c.key);
        EXPECT_EQ(e.edited, c.edited) << c.what;
        EXPECT_EQ(e.text, c.result) << c.what;
        EXPECT_EQ(e.caret, c.caretAfter) << c.what;
    }
}

TEST(TitleMaterials, ASuggestionSplitsAfterTheDocumentCodeUnlessTheFirstWordIsTheDesignation)
{
    struct Case {
        const char* suggestion;
        bool firstWordOnly;
        const char* oboz;
        const char* naim;
    } cases[] = {
        {"АБВГ.123456.001 СБ Привод", false, "АБВГ.123456.001 СБ", "Привод"},
        {"АБВГ.123456.001 СБ Привод", true, "АБВГ.123456.001", "СБ Привод"},
        {"АБВГ.123456.001 Корпус", false, "АБВГ.123456.001", "Корпус"},
        {"АБВГ.123456.001", false, "АБВГ.123456.001", ""},
        {"(пусто)", false, "", ""},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        QString oboz = u("прежнее"), naim = u("прежнее");
        SuggestionSplit(u(c.suggestion), c.firstWordOnly, oboz, naim);
        EXPECT_EQ(oboz, u(c.oboz)) << c.suggestion;
        EXPECT_EQ(naim, u(c.naim)) << c.suggestion;
    }
}
