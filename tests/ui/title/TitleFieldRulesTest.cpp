// The title-block editor's decisions on its central cells, pick lists and default texts, as
// plain functions.

#include "ui/title/TitleFieldRules.h"
#include "support/QtText.h"
#include "ui/title/TitlePickLists.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// Runs each literal through u(), in order, so expected lists can be written inline. An empty
// string stays an entry, which the pick list tests below need for their blank first line.
QStringList us(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << u(t);
    return list;
}

} // namespace

TEST(TitleFieldRules, SingleLineAndTheCatalogueCheckIgnoreCaseAndBreaks)
{
    EXPECT_EQ(SingleLine(QString()), QString());
    // The break and the blanks on both sides of it collapse to one blank and the outer whitespace
    // goes, so these two lines become "Крышка подшипника".
    EXPECT_EQ(SingleLine(u("  Крышка\r\n  подшипника \n")), u("Крышка подшипника"));
    // The third entry has a line break in it. It is still found by "Вал тихоходный", so the
    // entries are compared in their one-line form, whereas the text asked about is not normalised:
    // a trailing blank or a break in it is enough to miss.
    const TitleCatalogue names(us({"Корпус", "Крышка подшипника", "Вал\r\nтихоходный"}));
    struct Case {
        const char* text;
        bool held;
    } cases[] = {
        {"корпус", true},
        {"КРЫШКА ПОДШИПНИКА", true},
        {"Вал тихоходный", true},
        {"Кожух", false},
        {"", false},
        {"Корпус ", false},
        {"Вал\r\nтихоходный", false}, // the text is taken as it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemIsExist(names, u(c.text)), c.held) << c.text;
    // A default-built catalogue has no names, so even a name held by the catalogue above is not
    // found.
    EXPECT_FALSE(ItemIsExist(TitleCatalogue(), u("Корпус")));
    // The lookups work on a normalised form, but the catalogue must still compare equal to the
    // list it was made from, with the break in the third entry kept.
    EXPECT_EQ(names, us({"Корпус", "Крышка подшипника", "Вал\r\nтихоходный"}));
}

TEST(TitleFieldRules, FirstUseFromTheDesignation)
{
    // With a designation present the record's own first use wins. Without one in the record, the
    // first use comes only from a designation with a document code: the code goes, then everything
    // from the dash, so "АБВГ.123456.001-01.02 СБ" gives "АБВГ.123456.001". An empty designation
    // gives an empty first use even when the record has a value.
    struct Case {
        const char* oboz;
        const char* perv; // the record's
        const char* first;
    } cases[] = {
        {"АБВГ.123456.001-01 СБ", "", "АБВГ.123456.001"},
        {"АБВГ.123456.001-001 СБ", "", "АБВГ.123456.001"},
        {"АБВГ.123456.001-01.02 СБ", "", "АБВГ.123456.001"},
        {"АБВГ.123456.001 СБ", "", "АБВГ.123456.001"},
        {"АБВГ.123456.001", "", ""},
        {"", "АБВГ.100000.000", ""},
        {"АБВГ.123456.001 СБ", "АБВГ.100000.000", "АБВГ.100000.000"},
        {"АБВГ.123456.001", "АБВГ.100000.000", "АБВГ.100000.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrimaryUseFromOboz(u(c.oboz), u(c.perv)), u(c.first)) << c.oboz;

    // The designation is trimmed first. A bare one gets " ЛУ", one that already ends in a document
    // code gets "-ЛУ" joined to the code, and blanks alone give an empty result instead of a lone
    // suffix.
    EXPECT_EQ(ApprovalSheetDesignation(u("  АБВГ.123456.001  ")), u("АБВГ.123456.001 ЛУ"));
    EXPECT_EQ(ApprovalSheetDesignation(u("АБВГ.123456.001 СБ")), u("АБВГ.123456.001 СБ-ЛУ"));
    EXPECT_EQ(ApprovalSheetDesignation(u("  ")), QString());
    // The first use is held against the part of the designation before its document code. The
    // comparison is exact, so a trailing blank, lower case or an empty text is already wrong.
    EXPECT_FALSE(PrimaryUseWrong(u("АБВГ.123456.001"), u("АБВГ.123456.001 СБ")));
    for (const char* wrong : {"АБВГ.123456.001 ", "абвг.123456.001", ""})
        EXPECT_TRUE(PrimaryUseWrong(u(wrong), u("АБВГ.123456.001 СБ"))) << wrong;
    // This designation has no document code, so there is nothing to compare with and no complaint
    // is made even about arbitrary text.
    EXPECT_FALSE(PrimaryUseWrong(u("что угодно"), u("АБВГ.123456.001")));
}

TEST(TitleFieldRules, SuggestionsShowWhenTheyDifferFromTheFields)
{
    const QString file = u("АБВГ.123456.001(2) Корпус");
    // The file name against the designation, the change number and the name.
    TitleSuggestions s = TitleSuggestionsOf(u("АБВГ.123456.001"), u("Корпус"), u("2"), file,
                                            u("АБВГ.123456.001 Корпус"), true, false);
    // The designation, the change number in brackets and the name compose to "АБВГ.123456.001(2)
    // Корпус", exactly the file name, so nothing is offered. The tip is filled all the same, and
    // the model's description matches the designation and name without the change number.
    EXPECT_FALSE(s.fileShown);
    EXPECT_EQ(s.fileTip, file);
    EXPECT_FALSE(s.modelShown);
    // Only the name differs from the first call, which is enough to bring up the file suggestion.
    // The model's description is now empty while the fields are filled, so it counts as different
    // and is shown by a placeholder tip.
    s = TitleSuggestionsOf(u("АБВГ.123456.001"), u("Крышка"), u("2"), file, QString(), true, false);
    EXPECT_TRUE(s.fileShown);
    EXPECT_EQ(s.fileTip, file);
    EXPECT_TRUE(s.modelShown) << "a model without description offers an empty suggestion";
    EXPECT_EQ(s.modelTip, u("(пусто)"));
    // Letter case and the name's breaks do not count.
    s = TitleSuggestionsOf(u("абвг.123456.001"), u("\r\nкорпус"), QString(),
                           u("АБВГ.123456.001 Корпус"), QString(), false, false);
    // With no change number the brackets are left out of the comparison, so the file name without
    // "(2)" matches.
    EXPECT_FALSE(s.fileShown);
    EXPECT_FALSE(s.modelShown) << "a drawing's model that is neither part nor assembly";
    EXPECT_EQ(s.modelTip, QString());
    s = TitleSuggestionsOf(QString(), QString(), QString(), u("(пусто)"), QString(), true, false);
    EXPECT_FALSE(s.modelShown) << "both fields empty: the empty description is what they hold";
    // The last argument hides both suggestions although neither text agrees with the fields. The
    // window test sees the same result with OpenedFromSpec set.
    s = TitleSuggestionsOf(u("А"), u("Б"), QString(), u("В"), u("Г"), true, true);
    EXPECT_FALSE(s.fileShown);
    EXPECT_FALSE(s.modelShown);
}

TEST(TitleFieldRules, KindCodeIntoTheDesignationAndThePastedDesignation)
{
    EXPECT_EQ(DesignationDocCode(u("АБВГ.123456.001 СБ")), u("СБ"));
    EXPECT_EQ(DesignationDocCode(u("АБВГ.123456.001")), QString());
    struct Case {
        const char* oboz;
        const char* code;
        const char* result;
    } cases[] = {
        {"АБВГ.123456.001 СБ", "Э3", "АБВГ.123456.001 Э3"},
        {"АБВГ.123456.001 Э3", "Э3", "АБВГ.123456.001 Э3"},
        {"АБВГ.123456.001", "СБ", "АБВГ.123456.001 СБ"},
        {"АБВГ.123456.001 СБ", "", "АБВГ.123456.001 СБ"},
        {"АБВГ.123456.001 ПЭ3", "Э3", "АБВГ.123456.001 ПЭ3"}, // ends with the code already
    };
    // The new code takes the place of an existing one, or is added after a blank when there is
    // none. An empty code changes nothing, so clearing the kind does not strip the designation.
    for (const Case& c : cases)
        EXPECT_EQ(DesignationWithKindCode(u(c.oboz), u(c.code)), u(c.result)) << c.oboz;

    // Both are outputs that the function writes on success and on failure. The separator is a run
    // of at least five blanks: the single blank before "СБ" stays inside the designation, and the
    // seven blanks after it still split once, with the name trimmed.
    QString oboz, naim;
    EXPECT_TRUE(SplitPastedDesignation(u("АБВГ.123456.002     Крышка"), oboz, naim));
    EXPECT_EQ(oboz, u("АБВГ.123456.002"));
    EXPECT_EQ(naim, u("Крышка"));
    EXPECT_TRUE(SplitPastedDesignation(u("АБВГ.123456.002 СБ       Крышка   "), oboz, naim));
    EXPECT_EQ(oboz, u("АБВГ.123456.002 СБ"));
    EXPECT_EQ(naim, u("Крышка"));
    // Nothing before the blanks, only four blanks, and no text at all each refuse the split. The
    // outputs still hold the previous result when the loop starts, so finding them empty shows
    // that a failure clears them.
    for (const char* none : {"     Крышка", "АБВГ.123456.002    Крышка", ""}) {
        EXPECT_FALSE(SplitPastedDesignation(u(none), oboz, naim)) << none;
        EXPECT_EQ(oboz, QString());
        EXPECT_EQ(naim, QString());
    }
    // Five blanks after the first character are found there.
    EXPECT_TRUE(SplitPastedDesignation(u("А     Б"), oboz, naim));
    EXPECT_EQ(oboz, u("А"));
}

TEST(TitleFieldRules, DefaultCodesTheirMembersAndTheTextShown)
{
    // A wrong count stops the test here, because front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(DefaultCodes().size(), 22);
    EXPECT_EQ(DefaultCodes().front(), u("PROJ"));
    EXPECT_EQ(DefaultCodes().back(), u("ICUS"));
    // The member name is "a" followed by the code with only its first letter left capital, so PROJ
    // gives aProj and a digit stays as it is.
    EXPECT_EQ(DefaultCodeMember(u("PROJ")), u("aProj"));
    EXPECT_EQ(DefaultCodeMember(u("JOB7")), u("aJob7"));
    EXPECT_EQ(DefaultCodeMember(u("FAM9")), u("aFam9"));
    EXPECT_EQ(DefaultCodeMember(u("NAIM")), u("aNaim"));
    // Codes are matched with their letter case, so "proj" is refused. PERV belongs to a real field
    // but has no default, which is why the window test finds the first use cell disabled while
    // defaults are edited.
    for (const char* other : {"NODEF", "LBL", "", "PERV", "proj"}) {
        EXPECT_FALSE(IsDefaultCode(u(other))) << other;
        EXPECT_EQ(DefaultCodeMember(u(other)), QString()) << other;
    }
    // The flag lets the default overwrite the text, and then even an empty default wins, as the
    // last check shows. Without the flag the default only fills a text that is empty.
    EXPECT_EQ(AddTextByDef(u("Своё"), u("Умолч."), true), u("Умолч."));
    EXPECT_EQ(AddTextByDef(u("Своё"), u("Умолч."), false), u("Своё"));
    EXPECT_EQ(AddTextByDef(QString(), u("Умолч."), false), u("Умолч."));
    EXPECT_EQ(AddTextByDef(u("Своё"), QString(), true), QString());
}

TEST(TitlePickLists, EachFieldItsSourceAndEveryListAnEmptyLineFirst)
{
    struct Case {
        const char* field;
        PickSource kind;
        const char* table;
        const char* column;
        // The gesture that opens the list is decided apart from the source: txtIcus and txtMass
        // are both Editing, yet only the first opens on entry.
        PickOpening opening;
    } cases[] = {
        {"txtProj", PickSource::Distinct, "PROJS", "PROJ", PickOpening::FocusEntry},
        {"txtPerv", PickSource::PrimaryUse, "", "", PickOpening::FocusEntry},
        {"txtNdoc", PickSource::LastNotice, "", "", PickOpening::FocusEntry},
        {"txtAddb", PickSource::Distinct, "JOBS", "JOB4", PickOpening::FocusEntry},
        {"txtJob8", PickSource::Distinct, "JOBS", "JOB8", PickOpening::FocusEntry},
        {"txtDesi", PickSource::Distinct, "FAMIS", "FAM1", PickOpening::FocusEntry},
        {"txtChec", PickSource::Distinct, "FAMIS", "FAM2", PickOpening::FocusEntry},
        {"txtAddf", PickSource::Distinct, "FAMIS", "FAM4", PickOpening::FocusEntry},
        {"txtAppr", PickSource::Distinct, "FAMIS", "FAM6", PickOpening::FocusEntry},
        {"txtFam9", PickSource::Distinct, "FAMIS", "FAM9", PickOpening::FocusEntry},
        {"txtOboz", PickSource::Designations, "", "", PickOpening::DoubleClick},
        {"txtNaim", PickSource::Distinct, "NAIMS", "NAIM", PickOpening::DoubleClick},
        {"txtTdoc", PickSource::DocumentKinds, "", "", PickOpening::Click},
        {"txtMate", PickSource::Materials, "", "", PickOpening::DoubleClick},
        {"txtLite", PickSource::Distinct, "LITS", "LIT", PickOpening::DoubleClick},
        {"txtFirm", PickSource::Distinct, "FIRMS", "FIRM", PickOpening::DoubleClick},
        {"txtIcus", PickSource::Editing, "", "", PickOpening::FocusEntry},
        {"txtMass", PickSource::Editing, "", "", PickOpening::None},
    };
    // Table and column are filled just for the Distinct source. The column cannot be guessed from
    // the field's name: txtAddb reads JOB4, txtChec reads FAM2 and txtAddf reads FAM4.
    for (const Case& c : cases) {
        const PickListSource s = PickListSourceOf(u(c.field));
        EXPECT_EQ(s.kind, c.kind) << c.field;
        EXPECT_EQ(s.table, u(c.table)) << c.field;
        EXPECT_EQ(s.column, u(c.column)) << c.field;
        EXPECT_EQ(PickOpeningOf(u(c.field)), c.opening) << c.field;
    }
    // What lights up need not be named after the field: the checker's box lights lblJob2, the
    // designation names its own box, and a field without a highlight gives an empty name.
    EXPECT_EQ(FieldHighlightOf(u("txtChec")).label1, u("lblJob2"));
    EXPECT_EQ(FieldHighlightOf(u("txtOboz")).label1, u("txtOboz"));
    EXPECT_EQ(FieldHighlightOf(u("txtAddf")).label1, QString());

    // The blank line is put in front only when the list does not already start with one, so no
    // input ends up with two.
    EXPECT_EQ(PickListEntries({}), QStringList{QString()});
    EXPECT_EQ(PickListEntries({QString()}), QStringList{QString()});
    EXPECT_EQ(PickListEntries(us({"", "Кузнецов"})), us({"", "Кузнецов"}));
    EXPECT_EQ(PickListEntries(us({"Кузнецов"})), us({"", "Кузнецов"}));
}

TEST(TitlePickLists, FirstUseEntriesFromTheDesignation)
{
    // Counts the calls of the registry callback, to show that it runs only when its result is
    // needed.
    int asked = 0;
    const auto units = [&asked] {
        ++asked;
        return us({"ВЛТО.301122.001 Редуктор цилиндрический"});
    };
    EXPECT_EQ(PrimaryUseEntries(QString(), units), QStringList{QString()});
    EXPECT_EQ(PrimaryUseEntries(u("АБВГ.123456.001-01 СБ"), units),
              us({"АБВГ.123456.001", "АБВГ.123456.001-01"}));
    // The entries grow from the base designation by one part at a time, without the document code:
    // up to the dash, then "-01", then "-01.02".
    EXPECT_EQ(PrimaryUseEntries(u("АБВГ.123456.001-01.02 СБ"), units),
              us({"АБВГ.123456.001", "АБВГ.123456.001-01", "АБВГ.123456.001-01.02"}));
    EXPECT_EQ(PrimaryUseEntries(u("АБВГ.123456.001 СБ"), units), us({"АБВГ.123456.001"}));
    EXPECT_EQ(asked, 0) << "the registry is asked only without a document code";
    // With no document code the designation itself yields nothing, so the registry's lines are
    // passed on as they are, designation and name together.
    EXPECT_EQ(PrimaryUseEntries(u("АБВГ.123456.001"), units),
              us({"ВЛТО.301122.001 Редуктор цилиндрический"}));
    EXPECT_EQ(asked, 1);
}

TEST(TitlePickLists, WhatAChosenTextWrites)
{
    // Three blanks part the designation from the name, while the single blank before a document
    // code does not. Without the separator setsName stays false, which tells the caller to leave
    // the name cell alone.
    PickChoice c = PickChoiceOf(u("txtOboz"), u("АБВГ.123456.001   Корпус"));
    EXPECT_EQ(c.fieldText, u("АБВГ.123456.001"));
    EXPECT_TRUE(c.setsName);
    EXPECT_EQ(c.name, u("Корпус"));
    c = PickChoiceOf(u("txtOboz"), u("АБВГ.123456.001"));
    EXPECT_FALSE(c.setsName);
    // A designation keeps its document code, as an entry or as typed.
    c = PickChoiceOf(u("txtOboz"), u("АБВГ.301100.000 СБ   Привод"));
    EXPECT_EQ(c.fieldText, u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(c.name, u("Привод"));
    c = PickChoiceOf(u("txtOboz"), u("АБВГ.301100.000 СБ"));
    EXPECT_EQ(c.fieldText, u("АБВГ.301100.000 СБ"));
    EXPECT_FALSE(c.setsName);

    // The same separator is used for a notice, but here the second part is the change number and
    // goes out through its own flag and text.
    c = PickChoiceOf(u("txtNdoc"), u("АБВГ.12-25   3"));
    EXPECT_EQ(c.fieldText, u("АБВГ.12-25"));
    EXPECT_TRUE(c.setsChangeNumber);
    EXPECT_EQ(c.changeNumber, u("3"));

    // A first use is cut at the first blank, not at three, since the registry's lines join
    // designation and name with a single one.
    EXPECT_EQ(PickChoiceOf(u("txtPerv"), u("ВЛТО.301122.001 Редуктор")).fieldText,
              u("ВЛТО.301122.001"));
    // A chosen name or firm carries the same table its list is read from, while the checker's
    // choice below carries none.
    EXPECT_EQ(PickChoiceOf(u("txtNaim"), u("Корпус")).breaksTable, u("NAIMS"));
    EXPECT_EQ(PickChoiceOf(u("txtFirm"), u("ООО")).breaksTable, u("FIRMS"));
    // The reference is recognised in either letter case and with or without the blank, and comes
    // out in one spelling on two lines. An ordinary value such as "О1" passes unchanged.
    for (const char* ref : {"См. ТУ", "cm. ТУ", "СМ.ТУ"})
        EXPECT_EQ(PickChoiceOf(u("txtLite"), u(ref)).fieldText, u("См.\r\nТУ")) << ref;
    EXPECT_EQ(PickChoiceOf(u("txtLite"), u("О1")).fieldText, u("О1"));
    c = PickChoiceOf(u("txtChec"), u("Кузнецов"));
    EXPECT_EQ(c.fieldText, u("Кузнецов"));
    EXPECT_TRUE(c.breaksTable.isEmpty());

    const QString often = u("---Часто используемые материалы...");
    const QString rare = u("---Редко используемые материалы...");
    // The heading texts are passed in by the caller, so a line is a heading only if it equals one
    // of them. Anything else is a material to be written.
    EXPECT_EQ(MaterialHeadingOf(rare, often, rare), MaterialHeading::Infrequent);
    EXPECT_EQ(MaterialHeadingOf(often, often, rare), MaterialHeading::Frequent);
    EXPECT_EQ(MaterialHeadingOf(u("Сталь 45 ГОСТ 1050-2013"), often, rare), MaterialHeading::None);
}

TEST(TitlePickLists, HighlightedLabelsAndDateColours)
{
    // The prefix alone is not enough, as "lbl" and "lbl1" are refused, but a digit at the end of a
    // longer name does no harm.
    for (const char* name : {"lblProj", "lblJob1", "lblOboz", "lblIzmk2"})
        EXPECT_TRUE(HighlightedLabelName(u(name))) << name;
    for (const char* name : {"lbl1", "txtProj", "lbl", "Label"})
        EXPECT_FALSE(HighlightedLabelName(u(name))) << name;
    const QString today = u("14.05.24");
    // The text is trimmed before it is compared with today's date. Another well-formed date gets
    // 0xFF00FF, while an empty text and one that is no date share 0x0000FF.
    EXPECT_EQ(TitleDateColor(today, today), 0x000000u);
    EXPECT_EQ(TitleDateColor(u(" 14.05.24 "), today), 0x000000u);
    EXPECT_EQ(TitleDateColor(u("01.01.01"), today), 0xFF00FFu);
    EXPECT_EQ(TitleDateColor(QString(), today), 0x0000FFu);
    EXPECT_EQ(TitleDateColor(u("Иванов"), today), 0x0000FFu);
}
