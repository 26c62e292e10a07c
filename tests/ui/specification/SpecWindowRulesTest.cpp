// The specification window's decisions without widgets: placement at start and close, the
// caption and the documents entry of a load, blank texts of virtual components, and the
// toolbar's dispatch by key.

#include "ui/specification/SpecWindowRules.h"
#include "support/QtText.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace sp = velto::specification;

namespace {

// A 1920 × 1080 screen in twips.
constexpr float kScreenW = 28800;
// Both sizes are pixels times 15: 1920 × 15 = 28800 and 1080 × 15 = 16200.
constexpr float kScreenH = 16200;

} // namespace

TEST(SpecPlacement, StoredFourNumbersAreUsedAsTheyAre)
{
    // The text holds left, top, width and height in this order, in twips, and the screen size
    // plays no part once all four can be read.
    const sp::Placement p =
        sp::PlacementFromSetting(QStringLiteral("100,200,14000,11000"), kScreenW, kScreenH);
    EXPECT_EQ(p, (sp::Placement{100, 200, 14000, 11000}));
}

TEST(SpecPlacement, AnythingButFourNumbersGivesTheCentredDefault)
{
    // On this screen the centre works out to left (28800 − 13575) / 2 = 7612.5 and top (16200 −
    // 13500) / 2 = 1350.
    const sp::Placement centred{(kScreenW - 13575) / 2, (kScreenH - 13500) / 2, 13575, 13500};
    // One bad part rejects the whole text, so good numbers beside it are not kept. The list covers
    // too few and too many parts, letters, a blank third part, and a last part with a stray space
    // and letter.
    for (const char* stored : {"", "100,200,14000", "100,200,14000,11000,5", "a,b,c,d",
                               "100,200,,11000", "100,200,14000,11 000x"}) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(sp::PlacementFromSetting(QString::fromUtf8(stored), kScreenW, kScreenH), centred);
    }
}

// The default is 900 pixels high: on a screen of 768 it reached beyond the screen's bottom with
// its status bar and above its top with its title bar.
TEST(SpecPlacement, ADefaultThatTheScreenCannotHoldIsFittedToIt)
{
    struct Case {
        const char* screen;
        // The last two numbers are the frame's total width and height: 2 pixels × 15 = 30 and 25
        // pixels × 15 = 375. The frame has to fit into the area together with the window's own
        // size.
        sp::ScreenArea area; // twips, the frame 1 + 1 and 20 + 5 pixels
        sp::Placement want;
    };
    // At 1366 x 768 the centred top would be (11520 − 13500) / 2 = −990, so it moves to 0 and the
    // height shrinks to 11520 − 375 = 11145. Below the panel the height is 10920 − 375 = 10545 and
    // the top is the area's 600. At 800 x 600 the width stops at 13545, although 12000 − 30 =
    // 11970 is all that the area offers.
    const Case cases[] = {
        {"1920 x 1080: the default", {0, 0, 28800, 16200, 30, 375}, {7612.5f, 1350, 13575, 13500}},
        {"1366 x 768: as high as the screen",
         {0, 0, 20490, 11520, 30, 375},
         {3457.5f, 0, 13575, 11145}},
        {"a panel of 40 pixels at the top",
         {0, 600, 20490, 10920, 30, 375},
         {3457.5f, 600, 13575, 10545}},
        {"800 x 600: the smallest size, at the area's corner",
         {0, 0, 12000, 9000, 30, 375},
         {0, 0, 13545, 8625}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Height plus Top gives back the height of the whole screen, 10920 + 600 = 11520 in the
        // panel case. The default is centred on the screen first, and the fitting to the free area
        // follows as a separate step.
        const sp::Placement p =
            sp::FitToScreen(sp::DefaultPlacement(c.area.Width, c.area.Height + c.area.Top), c.area);
        EXPECT_EQ(p, c.want);
    }
    // A stored placement is the user's: it is taken as it is, and only the default is fitted.
    EXPECT_EQ(sp::StoredPlacement(QStringLiteral("0,0,13575,13500")),
              (sp::Placement{0, 0, 13575, 13500}));
    // An unusable text gives an empty optional instead of the default, so a caller can tell a
    // stored placement from a missing one and fit just the default.
    EXPECT_FALSE(sp::StoredPlacement(QStringLiteral("0,0,13575")).has_value());
}

TEST(SpecPlacement, ClosingMaximisedStoresNinetyPercentCentred)
{
    // The placement handed in is ignored for a maximised window; the result is derived from the
    // screen size alone.
    const sp::ClosingPlacement c = sp::PlacementAtClose(
        sp::WindowState::Maximised, {0, 0, kScreenW, kScreenH}, 9000, kScreenW, kScreenH);
    // 0.9 × 28800 = 25920 and 0.9 × 16200 = 14580; the left is (28800 − 25920) / 2 = 1440 and the
    // top (16200 − 14580) / 2 = 810. The splitter shrinks by the same factor, 9000 × 0.9 = 8100.
    EXPECT_EQ(c.placement, (sp::Placement{1440, 810, 25920, 14580}));
    EXPECT_FLOAT_EQ(c.specLeft, 8100);
}

TEST(SpecPlacement, ClosingMinimisedStoresTheDefaultAndEightyFivePercentSplitter)
{
    const sp::ClosingPlacement c = sp::PlacementAtClose(
        sp::WindowState::Minimised, {300, 400, 14000, 11000}, 9000, kScreenW, kScreenH);
    EXPECT_EQ(c.placement, sp::DefaultPlacement(kScreenW, kScreenH));
    // The splitter is taken from the window's width of 14000, which gives 11900; the 9000 passed
    // in is dropped.
    EXPECT_FLOAT_EQ(c.specLeft, 0.85f * 14000);
    const sp::ClosingPlacement n = sp::PlacementAtClose(
        sp::WindowState::Normal, {300, 400, 14000, 11000}, 6000, kScreenW, kScreenH);
    EXPECT_EQ(n.placement, (sp::Placement{300, 400, 14000, 11000}));
    EXPECT_FLOAT_EQ(n.specLeft, 6000);
}

// Regression: a fraction written with the decimal comma split into five parts, and the window
// opened at the default place after a close from the maximised state.
TEST(SpecPlacement, StoredTextOfAFractionalPlacementReadsBackTheSame)
{
    // The odd width brings in fractions: 0.9 × 28815 = 25933.5, and the left is (28815 − 25933.5)
    // / 2 = 1440.75.
    const sp::ClosingPlacement c =
        sp::PlacementAtClose(sp::WindowState::Maximised, {0, 0, 13575, 13500}, 5000, 28815, 16200);
    const QString text = sp::PlacementText(c.placement);
    EXPECT_EQ(text.split(QLatin1Char(',')).size(), 4) << text.toStdString();
    // The 1 × 1 screen makes a fallback visible: its centred default has a negative left and top
    // and could not equal the stored placement by chance.
    EXPECT_EQ(sp::PlacementFromSetting(text, 1, 1), c.placement);
}

TEST(SpecPlacement, SplitterSettingThatIsNoNumberGivesItsDefault)
{
    EXPECT_FLOAT_EQ(sp::SpecLeftFromSetting(QStringLiteral("abc"), 15795), 0.85f * 15795);
    EXPECT_FLOAT_EQ(sp::SpecLeftFromSetting(QString(), 15795), 0.85f * 15795);
    // A decimal comma is accepted here because the setting holds a single number, while in the
    // placement text the comma separates the parts.
    EXPECT_FLOAT_EQ(sp::SpecLeftFromSetting(QStringLiteral("4500,5"), 15795), 4500.5f);
}

TEST(SpecStartTexts, AttributeTextCodeCaptionAndForm)
{
    EXPECT_EQ(sp::AttrToNaimText(QStringLiteral("1")),
              QStringLiteral("Part Number + Description — в Наименование"));
    EXPECT_EQ(sp::AttrToNaimText(QStringLiteral("3")), QString());
    EXPECT_EQ(sp::CodeViewCaption(QStringLiteral("Код")),
              QStringLiteral("Показывать коды исполнений"));
    EXPECT_EQ(sp::CodeViewCaption(QStringLiteral("Индекс")),
              QStringLiteral("Показывать индексы исполнений"));
    // The second argument is the text returned for a value without a label of its own, as "2"
    // shows.
    EXPECT_EQ(sp::VariantLabel(QStringLiteral("1"), QStringLiteral("x")),
              QStringLiteral("Вариант Б"));
    EXPECT_EQ(sp::VariantLabel(QStringLiteral("2"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(sp::ObozRecognitionIndicator(false).colour, 0x0000C0u);
    EXPECT_EQ(sp::AutoSortIndicator(true).text,
              QStringLiteral("Автосортировка записей — ВКЛЮЧЕНО"));
}

TEST(SpecLoadCaption, StagesStopAtTheirFirstEmptyPart)
{
    const QString title = QStringLiteral("Велто 3.07");
    // Designation and name are joined by a space in the specification stage, the designation first
    // although it is the last argument. An empty project ends the first stage before its closing
    // bracket, yet the second stage still follows. An empty name leaves the bracket after the
    // designation, whereas an empty designation drops the name and the bracket with it.
    EXPECT_EQ(sp::LoadCaption(title, QStringLiteral("Привод"), QStringLiteral("Привод"),
                              QStringLiteral("АБВГ.301100.000")),
              QStringLiteral("Велто 3.07 Спецификация   [Проект — Привод] [Спецификация — "
                             "АБВГ.301100.000 Привод]"));
    EXPECT_EQ(sp::LoadCaption(title, QString(), QString(), QStringLiteral("АБВ")),
              QStringLiteral("Велто 3.07 Спецификация   [Проект — [Спецификация — АБВ]"));
    EXPECT_EQ(sp::LoadCaption(title, QStringLiteral("П"), QStringLiteral("Имя"), QString()),
              QStringLiteral("Велто 3.07 Спецификация   [Проект — П] [Спецификация —"));
    // Text beyond 512 characters is dropped, the later stages' parts with it.
    const QString longName(600, QChar(u'П'));
    // The 600 letters alone exceed the limit, so the cut falls inside the project name and the
    // last character kept is one of its letters.
    const QString cut =
        sp::LoadCaption(title, longName, QStringLiteral("Имя"), QStringLiteral("А"));
    EXPECT_EQ(cut.size(), 512);
    EXPECT_TRUE(cut.endsWith(QChar(u'П')));
}

TEST(SpecLoad, DesignationTakesTheExecutionNumberUnlessAllZeros)
{
    // An execution number of zeros stands for the base execution and adds nothing, just like an
    // empty number; "01" is appended after a hyphen.
    EXPECT_EQ(sp::LoadOboz(QStringLiteral("АБВ.001"), QStringLiteral("00")),
              QStringLiteral("АБВ.001"));
    EXPECT_EQ(sp::LoadOboz(QStringLiteral("АБВ.001"), QString()), QStringLiteral("АБВ.001"));
    EXPECT_EQ(sp::LoadOboz(QStringLiteral("АБВ.001"), QStringLiteral("01")),
              QStringLiteral("АБВ.001-01"));
}

TEST(SpecLoad, AssemblyDrawingKindComesFromItsRowOrTheFixedValues)
{
    EXPECT_EQ(sp::AssemblyDrawingKindFields({}),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("000"),
                           QStringLiteral("1,1")}));
    // Both rows carry the same code in column 4, so the name in column 5 decides, and the match is
    // found although it comes second. The result takes columns 0, 9, 10 and 11 in that order.
    // Their values differ from the fixed ones above, so a fallback would show up here.
    QStringList other(12), sb(12);
    other[4] = QStringLiteral("СБ");
    other[5] = QStringLiteral("Сборочный чертёж"); // not the exact name
    sb[0] = QStringLiteral("7");
    sb[4] = QStringLiteral("СБ");
    sb[5] = QStringLiteral("Сборочный чертеж");
    sb[9] = QStringLiteral("3");
    sb[10] = QStringLiteral("004");
    sb[11] = QStringLiteral("1,2");
    EXPECT_EQ(sp::AssemblyDrawingKindFields({other, sb}),
              (QStringList{QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("004"),
                           QStringLiteral("1,2")}));
}

TEST(SpecLoad, VirtualComponentBlankTextIsBroughtUpToDate)
{
    const QString oldPart = QStringLiteral("(Заготовка для А.1)");
    const QString newPart = QStringLiteral("(Заготовка для А.1, А.2)");
    // The old bracketed part is exchanged for the new one, not followed by it. Without an old part
    // the new one is appended after a space, and with neither the line stays as it was.
    EXPECT_EQ(sp::VirtualBlankLine(QStringLiteral("Пруток ") + oldPart, QStringLiteral("Пруток"),
                                   oldPart, newPart),
              QStringLiteral("Пруток ") + newPart);
    EXPECT_EQ(sp::VirtualBlankLine(QStringLiteral("Пруток"), QStringLiteral("Пруток"), QString(),
                                   QString()),
              QStringLiteral("Пруток"));
    EXPECT_EQ(sp::VirtualBlankLine(QStringLiteral("Пруток"), QStringLiteral("Пруток"), QString(),
                                   newPart),
              QStringLiteral("Пруток ") + newPart);
}

TEST(SpecToolbar, KeysDispatchExactly)
{
    // Keys are case-sensitive, and buttons and menu entries are looked up separately: "execute" is
    // a button but no menu entry. A key need not resemble its command, as "sect" gives SectDoku
    // and "lists" gives DataEdit.
    EXPECT_EQ(sp::ToolbarButtonCommand(QStringLiteral("wtop")), sp::ToolbarCommand::OnTop);
    EXPECT_EQ(sp::ToolbarButtonCommand(QStringLiteral("Wtop")), sp::ToolbarCommand::None);
    EXPECT_EQ(sp::ToolbarButtonCommand(QStringLiteral("sect")), sp::ToolbarCommand::SectDoku);
    EXPECT_EQ(sp::ToolbarButtonCommand(QStringLiteral("doku")), sp::ToolbarCommand::None);
    EXPECT_EQ(sp::ToolbarMenuCommand(QStringLiteral("note")), sp::ToolbarCommand::SectNote);
    EXPECT_EQ(sp::ToolbarMenuCommand(QStringLiteral("lists")), sp::ToolbarCommand::DataEdit);
    EXPECT_EQ(sp::ToolbarMenuCommand(QStringLiteral("execute")), sp::ToolbarCommand::None);
    QStringList keys;
    for (const auto& b : sp::ToolbarButtons())
        keys << b.key;
    // The lists are compared in order, so moving a button fails here as well as adding or renaming
    // one.
    EXPECT_EQ(keys, (QStringList{"execute", "load", "refresh", "sect", "title", "dataedit", "wtop",
                                 "autosort", "itemslock", "sett", "about"}));
}
