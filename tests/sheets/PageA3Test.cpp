#include "GorvixTestAccess.h"
#include "support/TestSupport.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace page_a3_test {

using FA = GorvixTestAccess;

namespace {

namespace xl = wb::xl;

// A document sheet whose attributes stand in row 12 of the list sheet; the specification
// language is English, which the A3 frames never follow.
struct Fixture : GorvixWorld {
    clsAttDoc rec;
    Fixture()
    {
        velto::ctx().settings->LanguageSpec = QStringLiteral("1");
        book->sheet(1)->setName(QStringLiteral("список"));
        book->addSheet(nullptr, book->sheet(1), QStringLiteral("Док"));
        for (int r = 1; r <= 40; ++r)
            doc().Cells(r, 3).setValue(QStringLiteral("строка %1").arg(r));
        FA::setCurrent(g, doc().shared_from_this());
    }
    wb::Worksheet& list() { return *book->sheet(1); }
    wb::Worksheet& doc() { return *book->sheet(2); }
    void attribute(const char* member, int col, const QString& value)
    {
        list().Cells(12, col).setConstant(value);
        rec.SetByName(QString::fromLatin1(member), QStringLiteral("=список!R12C%1").arg(col));
    }
    void first(bool account = true)
    {
        FA::pageA3First(g, &rec, account, QStringLiteral("Arial"), QString());
    }
    // the following page on the 36 rows from row 37, as the forming hands it
    void next(long number, const QString& sheetText = {})
    {
        wb::Range block(doc().shared_from_this(), wb::Area{37, 1, 72, wb::MaxCols});
        FA::pageA3Next(g, number, block, &rec, QStringLiteral("Arial"), sheetText);
    }
    // the first cell of the frame's cells (named in the frame's letters) on the A3 page grid
    wb::Range at(const char* a) { return doc().range(FA::a3(a)).Cells(1, 1); }
    QString text(const char* a) { return at(a).Text(); }
    QString r1c1(const char* a) { return at(a).FormulaR1C1(); }
    bool merged(const char* a)
    {
        const wb::Area want = wb::parseAddress(FA::a3(a));
        return std::find(doc().merges().begin(), doc().merges().end(), want) !=
               doc().merges().end();
    }
};

} // namespace

TEST(PageA3First, RowsLabelsMergesAndReferences)
{
    Fixture f;
    f.attribute("aObozRef", 3, QStringLiteral("АБВГ.468157.001"));
    f.attribute("aNaimRef", 4, QStringLiteral("Блок питания"));
    f.attribute("aIzmeRef", 10, QStringLiteral("3"));
    f.rec.SetByName(QStringLiteral("ObozLURef"), QStringLiteral("АБВГ.468157.001ЛУ"));
    f.rec.SetByName(QStringLiteral("aTdoc"), QStringLiteral("Ведомость\r\nспецификаций"));
    f.rec.SetByName(QStringLiteral("aIzmdRef"), QStringLiteral("=не ссылка"));
    f.first();
    EXPECT_TRUE(f.responder.messages().empty());
    EXPECT_EQ(f.text("C25"), QStringLiteral("строка 25"));
    EXPECT_EQ(f.text("C38"), QStringLiteral("строка 26")); // twelve rows lower
    // the block above the title block and the title block in millimetres; the footer line
    // under the frame stands in the 5-mm margin under it
    for (auto [row, mm] : {std::pair{26, 0.85}, {27, 12.1}, {28, 7.9}, {29, 5.0}})
        EXPECT_NEAR(f.doc().rowHeight(row) * 25.4 / 72, mm, 0.02) << row;
    EXPECT_EQ(f.doc().rowHeight(37), 13);

    // references become formulas that follow the list sheet; other texts stay as they are
    EXPECT_EQ(f.r1c1("AH29"), QStringLiteral("=список!R12C3"));
    EXPECT_EQ(f.text("AH29"), QStringLiteral("АБВГ.468157.001"));
    EXPECT_EQ(f.text("AH32"), QStringLiteral("Блок питания"));
    EXPECT_EQ(f.text("AB30"), QStringLiteral("3"));
    EXPECT_EQ(f.text("AG30"), QStringLiteral("=не ссылка"));
    EXPECT_EQ(f.text("AB26"), QStringLiteral("АБВГ.468157.001ЛУ")); // nothing put before it
    EXPECT_EQ(f.text("AH36"), QStringLiteral("Ведомость спецификаций"));
    for (const char* empty : {"AB29", "AC29", "AD29", "AQ33", "AS33"})
        EXPECT_EQ(f.text(empty), QString()) << empty;

    const std::pair<const char*, const char*> labels[] = {
        {"AB31", "Изм."},        {"AC31", "Лист"},        {"AD31", "№ докум."},
        {"AF31", "Подп."},       {"AG31", "Дата"},        {"AB32", "Разраб."},
        {"AB33", "Пров."},       {"AB35", "Н. контр."},   {"AB36", "Утв."},
        {"AN32", "Лит."},        {"AQ32", "Лист"},        {"AS32", "Листов"},
        {"AH37", "Копировал:"},  {"AN37", "Формат А3"},   {"A1", "Перв. примен."},
        {"A7", "Справ. №"},      {"A16", "Подп. и дата"}, {"A20", "Инв. № дубл."},
        {"A23", "Взам. инв. №"}, {"A27", "Подп. и дата"}, {"A32", "Инв. № подл."},
    };
    for (const auto& [cell, label] : labels)
        EXPECT_EQ(f.text(cell), QString::fromUtf8(label)) << cell;
    for (const char* m :
         {"C26:AA36",  "AB26:AG28", "AH26:AH27", "AI26:AL27", "AM26:AT27", "AH28:AT28",
          "AH29:AT31", "AH32:AM35", "AH36:AM36", "AD29:AE29", "AD36:AE36", "AB32:AC32",
          "AB36:AC36", "AN32:AP32", "AQ32:AR32", "AS32:AT32", "AQ33:AR33", "AS33:AT33",
          "AN34:AT36", "A37:AG37",  "AH37:AM37", "AN37:AT37", "A1:A6",     "B1:B6",
          "A14:B15",   "A23:A26",   "B23:B26",   "A32:A36",   "B32:B36"})
        EXPECT_TRUE(f.merged(m)) << m;
    EXPECT_EQ(f.at("AG30").NumberFormat(), QStringLiteral("dd.mm.yy"));
    EXPECT_EQ(f.at("AG32").HorizontalAlignment(), xl::Center);
    EXPECT_EQ(f.at("B16").VerticalAlignment(), xl::Top);
}

TEST(PageA3First, FirstUseCell)
{
    struct Case {
        const char* perv;
        const char* proj;
        const char* r1c1; // nullptr: a constant, shown as text
        const char* text;
    };
    const Case cases[] = {
        {"=список!R12C6", "список!R12C5", "=CONCATENATE(список!R12C6,\"     \",список!R12C5)",
         "АБВГ.468100.001     П1"},
        {"АБВГ.1", "П2", nullptr, "АБВГ.1     П2"},
        {"АБВГ.1", "", nullptr, "АБВГ.1"},
        {"", "П2", nullptr, "П2"},
        {"", "", nullptr, ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.list().Cells(12, 6).setConstant(QStringLiteral("АБВГ.468100.001"));
        f.list().Cells(12, 5).setConstant(QStringLiteral("П1"));
        f.rec.SetByName(QStringLiteral("aPervRef"), QString::fromUtf8(c.perv));
        f.rec.SetByName(QStringLiteral("aProjRef"), QString::fromUtf8(c.proj));
        f.first();
        if (c.r1c1) {
            EXPECT_EQ(f.r1c1("B1"), QString::fromUtf8(c.r1c1));
        }
        EXPECT_EQ(f.text("B1"), QString::fromUtf8(c.text)) << c.perv << '|' << c.proj;
    }
}

// A surname that shows 15 characters or more also covers the signature column.
TEST(PageA3First, LongSurnameCoversTheSignature)
{
    for (auto [surname, wide] :
         {std::pair{"Константинопол", false}, std::pair{"Константинополь", true}}) {
        Fixture f;
        f.rec.SetByName(QStringLiteral("aDesiRef"), QString::fromUtf8(surname));
        f.first();
        EXPECT_EQ(f.merged("AD32:AF32"), wide) << surname;
        EXPECT_EQ(f.merged("AD32:AE32"), !wide) << surname;
        EXPECT_TRUE(f.merged("AD33:AE33"));
    }
}

// Without the account fields the stamp cells of the frame rows are white; the rows above
// keep the colour of the margin columns.
TEST(PageA3First, AccountFieldsOffWhitensTheFrameRowsOfTheStamp)
{
    for (bool account : {true, false}) {
        Fixture f;
        f.first(account);
        EXPECT_EQ(f.at("A27").Font().Color(), account ? 0 : 16777215);
        EXPECT_EQ(f.at("B32").Font().Color(), account ? 0 : 16777215);
        EXPECT_EQ(f.at("A20").Font().Color(), 0);
        EXPECT_EQ(f.text("A27"), QStringLiteral("Подп. и дата"));
    }
}

TEST(PageA3Next, HeaderTitleBlockAndStampOfAFollowingPage)
{
    Fixture f;
    f.doc().Cells(1, 4).setConstant(QStringLiteral("Обозначение"));
    f.doc().Cells(2, FA::a3Column("AD")).setConstant(QStringLiteral("Кол."));
    f.attribute("aObozRef", 3, QStringLiteral("АБВГ.468157.001"));
    f.attribute("aInddRef", 8, QStringLiteral("Подпись дубл."));
    f.first();
    f.next(2);
    EXPECT_TRUE(f.responder.messages().empty());
    for (int c = 3; c <= gorvix_layout::a3Page().grid.columns(); ++c) {
        EXPECT_EQ(f.doc().textAt(38, c), f.doc().textAt(1, c)) << c;
        EXPECT_EQ(f.doc().textAt(39, c), f.doc().textAt(2, c)) << c;
    }
    EXPECT_EQ(f.text("C40"), QStringLiteral("строка 26")); // the page's first table row
    // the header and the title block of form 2a in millimetres, the footer line
    const std::pair<int, double> heights[] = {{38, 8.6}, {39, 17.4}, {68, 5},
                                              {69, 2},   {70, 3},    {71, 5}};
    for (auto [row, mm] : heights)
        EXPECT_NEAR(f.doc().rowHeight(row) * 25.4 / 72, mm, 0.02) << row;
    EXPECT_EQ(f.doc().rowHeight(72), 13);
    EXPECT_EQ(f.at("AT70").Value().toDouble(), 2);
    EXPECT_EQ(f.text("AT68"), QStringLiteral("Лист"));
    EXPECT_EQ(f.r1c1("AH68"), QStringLiteral("=список!R12C3"));
    const std::pair<const char*, const char*> labels[] = {
        {"AB71", "Изм."},        {"AC71", "Лист"},         {"AD71", "№ докум."},
        {"AF71", "Подп."},       {"AG71", "Дата"},         {"A67", "Инв. № подл."},
        {"A63", "Подп. и дата"}, {"A60", "Взам. инв. №"},  {"A53", "Подп. и дата"},
        {"A57", "Инв. № дубл."}, {"B53", "Подпись дубл."},
    };
    for (const auto& [cell, label] : labels)
        EXPECT_EQ(f.text(cell), QString::fromUtf8(label)) << cell;
    EXPECT_EQ(f.r1c1("B53"), QStringLiteral("=список!R12C8"));
    for (const char* m : {"C68:AA71", "AB69:AB70", "AD69:AE70", "AG69:AG70", "AH68:AS71",
                          "AT68:AT69", "AT70:AT71", "A67:A71", "B63:B66", "A60:A62"})
        EXPECT_TRUE(f.merged(m)) << m;
    // the change dates are not centred
    EXPECT_EQ(f.at("AG68").HorizontalAlignment(), xl::General);
    EXPECT_EQ(f.at("AG69").HorizontalAlignment(), xl::General);
    EXPECT_EQ(f.at("AG69").NumberFormat(), QStringLiteral("dd.mm.yy"));

    Fixture labelled;
    labelled.first();
    labelled.next(2, QStringLiteral("2а"));
    EXPECT_EQ(labelled.at("AT70").Value().toString(), QStringLiteral("2а"));
}

// The change shows on the following pages only when it concerns some sheets; plain values
// show unconditionally.
TEST(PageA3Next, ChangeBlockFollowsTheChangedSheets)
{
    struct Case {
        const char* marker;
        bool references;
        const char* shown;
    };
    const Case cases[] = {
        {"Зам.", true, "7"}, {"Все", true, ""}, {"—", true, ""}, {"Все", false, "7"}};
    for (const Case& c : cases) {
        Fixture f;
        if (c.references) {
            f.attribute("aIzmlRef", 12, QString::fromUtf8(c.marker));
            f.attribute("aIzmeRef", 10, QStringLiteral("7"));
        } else {
            f.rec.SetByName(QStringLiteral("aIzmlRef"), QString::fromUtf8(c.marker));
            f.rec.SetByName(QStringLiteral("aIzmeRef"), QStringLiteral("7"));
        }
        f.first();
        f.next(2);
        EXPECT_EQ(f.text("AB69"), QString::fromUtf8(c.shown)) << c.marker << c.references;
    }
}

} // namespace page_a3_test
