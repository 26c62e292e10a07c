// The settings dialog's decisions without widgets: the tracked settings and their marks, the
// tabs, the opening's list rules and the check-box recording and previews.

#include "ui/settings/OptionsRules.h"
#include "core/Settings.h"
#include "platform/widgets/ControlNames.h"
#include "support/QtText.h"
#include "ui/settings/OptionsLayout.h"
#include "ui/settings/OptionsState.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

namespace op = velto::options;
using op::Opt;

} // namespace

TEST(OptionsState, SixtyNineSettingsInTheirOrderWithTheirKeys)
{
    EXPECT_EQ(op::kOptCount, 69);
    const std::vector<std::pair<Opt, const char*>> cases = {
        {Opt::AddLR, "AddLR"},
        {Opt::ViewOfVeltoBar, "ViewOfVeltoBar"},
        {Opt::Admins, "Admins"},
        {Opt::FirstItem, "FirstItem"},
        {Opt::StatrtSpecWindow, "StatrtSpecWindow"},
        {Opt::TitleFieldMap, "AttrubuteToTitle"},
    };
    for (const auto& [opt, key] : cases)
        EXPECT_EQ(op::OptKeyName(opt), QString::fromLatin1(key)) << key;
    // The declared order: the ninth is the toolbar look, the eleventh the administrators.
    EXPECT_EQ(int(Opt::ViewOfVeltoBar), 8);
    EXPECT_EQ(int(Opt::Admins), 10);
    EXPECT_EQ(int(Opt::AttrNamesFor), 52);
    EXPECT_EQ(int(Opt::TitleFieldMap), 68);
}

TEST(OptionsState, AnyMarkEnablesApplyAndChangingBackClearsIt)
{
    op::OptionsState s;
    EXPECT_FALSE(s.ApplyEnabled());
    s.recordBool(Opt::AddLR, false, true);
    EXPECT_TRUE(s.changed(Opt::AddLR));
    EXPECT_TRUE(s.ApplyEnabled());
    s.recordText(Opt::IzmlValue, u("Все"), u("Все"));
    EXPECT_TRUE(s.ApplyEnabled()) << "another unchanged setting leaves the first mark";
    s.recordBool(Opt::AddLR, true, true);
    EXPECT_FALSE(s.changed(Opt::AddLR));
    EXPECT_EQ(s.pending(Opt::AddLR).toBool(), true);
    EXPECT_FALSE(s.ApplyEnabled());
    // Texts compare exactly.
    s.recordText(Opt::ProjIndexName, u("код"), u("Код"));
    EXPECT_TRUE(s.ApplyEnabled());
}

TEST(OptionsState, TheLoadGuardIsGivenBackItsEarlierValue)
{
    op::OptionsState s;
    {
        const op::LoadGuard outer(s);
        EXPECT_TRUE(s.loading());
        {
            const op::LoadGuard inner(s);
        }
        EXPECT_TRUE(s.loading()) << "an inner guard leaves the outer one set";
    }
    EXPECT_FALSE(s.loading());
}

TEST(OptionsRules, TabsOfTheHostShownAndTheOthersEmpty)
{
    const auto& tabs = op::OptionsTabs();
    const char* captions[8] = {"О&формление", "&ОН", "&Сп", "", "&Велто", "", "", "&Модели"};
    const char* tips[8] = {"Оформление", "Основная надпись",      "Спецификация", "", "Велто", "",
                           "",           "Что связано с моделями"};
    const char* keys[8] = {"form", "title", "sp", "pe", "velto", "zemo", "lurn", ""};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tabs[size_t(i)].caption, u(captions[i])) << i;
        EXPECT_EQ(tabs[size_t(i)].toolTip, u(tips[i])) << i;
        EXPECT_EQ(tabs[size_t(i)].key, u(keys[i])) << i;
        EXPECT_EQ(tabs[size_t(i)].shown, i != 3 && i != 5 && i != 6) << i;
    }
}

// Opened over a window low on a screen of 1366 × 768 the dialog ran off its foot (and over one
// high, off its top): it is moved onto the screen's free area, no further than it takes.
TEST(OptionsRules, TheDialogStandsOnTheScreen)
{
    const QRect screen(0, 0, 1366, 740);
    const struct {
        QRect frame;
        QPoint at;
    } cases[] = {
        {{364, 163, 472, 645}, {364, 95}}, {{215, -82, 472, 645}, {215, 0}},
        {{1200, 50, 472, 645}, {894, 50}}, {{-40, 50, 472, 645}, {0, 50}},
        {{100, 50, 472, 645}, {100, 50}},  {{100, 50, 472, 900}, {100, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(op::OptionsOnScreen(c.frame, screen), c.at) << c.frame.y();
}

TEST(OptionsRules, StoredLastTab)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 1},   {"1", 1}, {"3", 3},   {"8", 8}, {"9", 1}, {"0", 1},
        {"-2", 1}, {"x", 1}, {"2.5", 1}, {"4", 1}, {"6", 1}, {"7", 1}, // a hidden tab
    };
    for (const auto& [stored, tab] : cases)
        EXPECT_EQ(op::LastTabFromStored(QString::fromLatin1(stored)), tab) << stored;
}

TEST(OptionsRules, ListIndexOfAStoredNumber)
{
    struct Case {
        const char* stored;
        int count, first;
        std::optional<int> index;
    };
    const std::vector<Case> cases = {
        {"2", 4, 0, 2},
        {"0", 4, 0, 0},
        {"3", 4, 0, 3},
        {"4", 4, 0, std::nullopt},
        {"-1", 4, 0, std::nullopt},
        {"", 4, 0, std::nullopt},
        {"x", 9, 1, std::nullopt},
        {"1", 9, 1, 0},
        {"9", 9, 1, 8},
        {"0", 9, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(op::ListIndexOf(QString::fromLatin1(c.stored), c.count, c.first), c.index)
            << c.stored << " of " << c.count;
}

TEST(OptionsRules, FontsOfferedAreArialAndIsocpeurExactly)
{
    EXPECT_EQ(op::FontChoices({"DejaVu Sans", "ISOCPEUR", "arial", "Arial", "Arial Black"}),
              (QStringList{"ISOCPEUR", "Arial"}));
    EXPECT_TRUE(op::FontChoices({"DejaVu Sans", "Liberation Sans"}).isEmpty());
}

// The sheet count is one rule at the opening and at every click: at a site profile only an
// administrator of the database may change it.
TEST(OptionsRules, SheetCount)
{
    struct Case {
        bool addLR, site, admin, enabled;
    };
    const std::vector<Case> cases = {
        {true, false, false, true},  {true, true, false, false}, {true, true, true, true},
        {false, false, true, false}, {false, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(op::SheetCountEnabled(c.addLR, c.site, c.admin), c.enabled)
            << c.addLR << c.site << c.admin;
}

TEST(OptionsRules, TextsShownAtTheOpening)
{
    EXPECT_EQ(op::AdminsShown({"ivanov", "petrov"}), u("ivanov, petrov"));
    EXPECT_EQ(op::AdminsShown({QString()}), QString()) << "no administrator named";
    EXPECT_EQ(op::AdminsShown({}), QString());
    EXPECT_EQ(op::WiringCodesShown(u("СБ,МЭ,Э3")), u("СБ, МЭ, Э3"));
    EXPECT_EQ(op::WiringCodesShown(QString()), QString());
    EXPECT_TRUE(op::PartsListTitlesAreDefault("ITEM", "PART NUMBER", "DESCRIPTION"));
    EXPECT_FALSE(op::PartsListTitlesAreDefault("Item", "PART NUMBER", "DESCRIPTION"));
    EXPECT_FALSE(op::PartsListTitlesAreDefault("ITEM", "PART NUMBER", "DESCRIPTION "));
    EXPECT_EQ(op::FormatLBHCaption(true), QStringLiteral("L =\nB =\nH ="));
    EXPECT_EQ(op::FormatLBHCaption(false), QStringLiteral("L=\nB=\nH="));
    const auto& captions = op::TitleFieldCaptions();
    EXPECT_EQ(captions[0], u("Индекс (код, шифр) проекта"));
    EXPECT_EQ(captions[4], captions[7]);
    EXPECT_EQ(captions[9], captions[32]);
    EXPECT_EQ(captions[23], u("Дата Н. котр."));
    EXPECT_EQ(captions[37], u("Номер решения и год утверждения документации"));
}

TEST(OptionsRules, ToolbarLook)
{
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"0", "(с надписями):", 0},
        {"1", "(без надписей):", 1},
        {"2", "(с выпадающими кнопками):", 2},
        {"5", "", 0},
        {"", "", 0},
    };
    for (const auto& [look, caption, button] : cases) {
        EXPECT_EQ(op::ToolbarLookCaption(QString::fromLatin1(look)), u(caption)) << look;
        EXPECT_EQ(op::ToolbarLookButton(QString::fromLatin1(look)), button) << look;
    }
}

// The list showed the Latin «GOST» beside «ГОСТ»: one line «ГОСТ» stands for both spellings,
// which the setting keeps and the designations are read by.
TEST(OptionsRules, StandardsCheckedByExactEntries)
{
    EXPECT_EQ(op::StandardLines(), u("ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS").split(','));
    const QStringList lines = {u("ГОСТ"), u("ОСТ"), "DIN"};
    const std::vector<std::pair<QString, QList<bool>>> cases = {
        {u("GOST,ГОСТ"), {true, false, false}}, {u("GOST"), {true, false, false}},
        {u("ГОСТ"), {true, false, false}},      {u("гост"), {false, false, false}},
        {u("XYZ"), {false, false, false}},      {u("DIN,ОСТ"), {false, true, true}},
        {QString(), {false, false, false}},     {u(" GOST"), {false, false, false}},
    };
    for (const auto& [standards, checked] : cases)
        EXPECT_EQ(op::StandardsChecked(lines, standards), checked) << standards.toStdString();
}

TEST(OptionsRules, MaterialViewsAndCounts)
{
    const QString freqHead = u("---Часто используемые материалы...");
    const QString rareHead = u("---Редко используемые материалы...");
    // The names after the last heading are the frequent ones; without a heading every line.
    EXPECT_EQ(op::FrequentNames({"mapped", freqHead, "A", rareHead, "B"}, freqHead, rareHead),
              QStringList{"B"});
    EXPECT_EQ(op::FrequentNames({"A", "B"}, freqHead, rareHead), (QStringList{"A", "B"}));
    EXPECT_TRUE(op::FrequentNames({rareHead}, freqHead, rareHead).isEmpty());

    const QStringList all = {"A", "", "B", "C", "A"};
    const QStringList frequent = {"A"};
    auto names = [](const std::vector<std::pair<QString, bool>>& rows) {
        QStringList out;
        for (const auto& [n, on] : rows)
            out << n + (on ? "+" : "-");
        return out;
    };
    EXPECT_EQ(names(op::MaterialRows(all, frequent, 0)), (QStringList{"A+", "B-", "C-", "A+"}));
    EXPECT_EQ(names(op::MaterialRows(all, frequent, 1)), (QStringList{"A+", "A+"}));
    EXPECT_EQ(names(op::MaterialRows(all, frequent, 2)), (QStringList{"B-", "C-"}));
    EXPECT_TRUE(op::MaterialRows(all, frequent, 3).empty());
    const auto captions = op::MaterialViewCaptions(all, frequent);
    EXPECT_EQ(captions[0], u("&Все (4)"));
    EXPECT_EQ(captions[1], u("&Часто (2)")) << "a name listed twice counts twice";
    EXPECT_EQ(captions[2], u("Р&едко (2)"));
    EXPECT_EQ(op::MaterialViewCaptions({}, {})[1], u("&Часто (0)"));
}

TEST(OptionsRules, PreviewKeys)
{
    struct Case {
        int intIndex, extIndex;
        bool acco, cust, zone;
        const char* drawing;
        const char* list;
    };
    const std::vector<Case> cases = {
        {1, 2, true, false, false, "ThinAccoNoCust", "ThinAccoNoCustNoZona"},
        {2, 2, true, false, false, "ThickAccoNoCust", "ThickAccoNoCustNoZona"},
        {3, 1, false, true, true, "ThickNoAccoCust", "ThickNoAccoCustZona"},
        {0, 3, false, false, false, "ThinNoAccoNoCust", "ThinNoAccoNoCustNoZona"},
    };
    for (const Case& c : cases) {
        const op::PreviewKeys k =
            op::PreviewKeysFor(c.intIndex, c.extIndex, c.acco, c.cust, c.zone);
        EXPECT_EQ(k.drawing, QString::fromLatin1(c.drawing));
        EXPECT_EQ(k.list, QString::fromLatin1(c.list));
    }
    const QStringList keys = op::PreviewImageKeys();
    EXPECT_EQ(keys.size(), 25);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 25);
    for (const Case& c : cases) {
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.drawing)));
        EXPECT_TRUE(keys.contains(QString::fromLatin1(c.list)));
    }
}

namespace {

// The states of the boxes as the settings show them.
std::vector<int> BoxesOf(const velto::Settings& s)
{
    std::vector<int> boxes(size_t(op::BoxCount()));
    for (const op::BoxSetting& b : op::BoxSettings())
        boxes[size_t(b.box)] = op::BoxValueFor(s, b);
    return boxes;
}

velto::Settings SomeSettings()
{
    velto::Settings s;
    s.AddLR = true;
    s.LinedLR = true;
    s.AccountFields = true;
    s.ViewDetaMass = "1";
    s.ViewDetaGeom = "0";
    s.LBHSpaces = "1";
    s.ViewChildCount = "0";
    return s;
}

} // namespace

TEST(OptionsRules, TwentySixBoxesEachWithItsSetting)
{
    EXPECT_EQ(op::BoxSettings().size(), 26u);
    EXPECT_FALSE(op::BoxSettingOf(0));
    EXPECT_FALSE(op::BoxSettingOf(18));
    QSet<int> opts;
    for (const op::BoxSetting& b : op::BoxSettings())
        opts.insert(int(b.opt));
    EXPECT_EQ(opts.size(), 26);
    for (int text : {7, 14, 15, 17})
        EXPECT_TRUE(op::BoxSettingOf(text)->text) << text;
}

// The settings table and the dialog agree: every tracked setting has one row, no key or box is
// given twice, every control a row names is made by the layout, and a row that Apply takes over
// by its rule has a global to take it into.
TEST(OptionsRules, TheSettingsTableMeetsTheDialog)
{
    QSet<QString> made, arrays;
    for (const wid::ControlRow& r : op::OptionsLayout()) {
        made.insert(wid::ControlName(r.name, r.index));
        arrays.insert(r.name);
    }
    QSet<QString> keys;
    QSet<int> opts, boxes;
    for (const velto::SettingRow& row : velto::SettingRows()) {
        const std::string what =
            row.key.isEmpty() ? std::string("(every Apply)") : row.key.toStdString();
        if (!row.key.isEmpty()) {
            EXPECT_FALSE(keys.contains(row.key)) << what;
            keys.insert(row.key);
        }
        if (row.opt) {
            EXPECT_FALSE(opts.contains(int(*row.opt))) << what;
            opts.insert(int(*row.opt));
            EXPECT_EQ(&velto::SettingRowOf(*row.opt), &row) << what;
        }
        const velto::SettingControl& c = row.control;
        if (c.kind == velto::SettingControl::Box) {
            EXPECT_FALSE(boxes.contains(c.index)) << what;
            boxes.insert(c.index);
            EXPECT_TRUE(made.contains(wid::ControlName(c.name, c.index))) << what;
        } else if (c.kind != velto::SettingControl::None) {
            EXPECT_TRUE(arrays.contains(c.name)) << what;
        }
        if (row.take != velto::SettingTake::None && row.take != velto::SettingTake::Own) {
            EXPECT_TRUE(row.flag || row.textIn(velto::Settings{}) || row.list) << what;
        }
    }
    EXPECT_EQ(opts.size(), op::kOptCount);
    EXPECT_EQ(boxes.size() + 2, size_t(op::BoxCount())) << "all but the two boxes without one";
}

TEST(OptionsRules, RecordingTheBoxesAsTheSettingsShowThemMarksNothing)
{
    const velto::Settings s = SomeSettings();
    op::OptionsState state;
    op::RecordCheckBoxes(state, BoxesOf(s), s);
    EXPECT_FALSE(state.ApplyEnabled());
    EXPECT_EQ(state.pending(Opt::ViewDetaMass).toString(), QStringLiteral("1"));
    EXPECT_EQ(state.pending(Opt::AddLR).toBool(), true);
}

TEST(OptionsRules, RecordingFromTheBoxes)
{
    struct Case {
        const char* what;
        int box;
        int value;
        Opt opt;
        QVariant pending;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"box 4 cleared: LinedLR off though box 21 stays", 4, 0, Opt::LinedLR, false, true},
        {"box 4 cleared", 4, 0, Opt::AddLR, false, true},
        {"a greyed box 14 against a stored 1", 14, 2, Opt::ViewDetaMass, QStringLiteral("2"), true},
        {"box 15 checked", 15, 1, Opt::ViewDetaGeom, QStringLiteral("1"), true},
        {"box 20 cleared", 20, 0, Opt::AccountFields, false, true},
        {"box 0 changes nothing", 0, 1, Opt::AddLR, true, false},
        {"box 18 changes nothing", 18, 1, Opt::LinedLR, true, false},
        {"a greyed Boolean box is off", 27, 2, Opt::LogoAdd, false, false},
    };
    for (const Case& c : cases) {
        const velto::Settings s = SomeSettings();
        auto boxes = BoxesOf(s);
        boxes[size_t(c.box)] = c.value;
        op::OptionsState state;
        op::RecordCheckBoxes(state, boxes, s);
        EXPECT_EQ(state.pending(c.opt), c.pending) << c.what;
        EXPECT_EQ(state.changed(c.opt), c.changed) << c.what;
        EXPECT_EQ(state.ApplyEnabled(), c.changed || c.box == 4) << c.what;
    }
}

TEST(OptionsRules, LinedLRStoredOnWithAddLROffIsMarkedByTheFirstClick)
{
    velto::Settings s = SomeSettings();
    s.AddLR = false;
    s.LinedLR = true;
    auto boxes = BoxesOf(s);
    boxes[21] = 0; // the opening shows box 21 clear while AddLR is off
    op::OptionsState state;
    op::RecordCheckBoxes(state, boxes, s);
    EXPECT_EQ(state.pending(Opt::LinedLR).toBool(), false);
    EXPECT_TRUE(state.changed(Opt::LinedLR));
    EXPECT_FALSE(state.changed(Opt::AddLR));
}

TEST(OptionsRules, EntriesOfTheNumberBoxes)
{
    const std::vector<std::tuple<const char*, bool, bool>> cases = {
        // text, first item accepted, list box accepted
        {"0", false, true},   {"1", true, true},     {"9", true, true},    {"10", true, true},
        {"99", true, true},   {"100", true, false},  {"999", true, false}, {"1000", false, false},
        {"01", false, false}, {"007", false, false}, {"", false, false},   {" 1", false, false},
        {"1a", false, false}, {"-1", false, false},
    };
    for (const auto& [text, first, row] : cases) {
        EXPECT_EQ(op::FirstItemAccepted(QString::fromLatin1(text)), first) << text;
        EXPECT_EQ(op::ItemRowAccepted(QString::fromLatin1(text)), row) << text;
    }
}

TEST(OptionsRules, FontPreviewSizes)
{
    ASSERT_TRUE(op::FontPreviewFor("Arial"));
    EXPECT_EQ(op::FontPreviewFor("Arial")->pointSize, 10);
    EXPECT_EQ(op::FontPreviewFor("Arial")->raiseTwips, 0);
    ASSERT_TRUE(op::FontPreviewFor("ISOCPEUR"));
    EXPECT_EQ(op::FontPreviewFor("ISOCPEUR")->pointSize, 12);
    EXPECT_EQ(op::FontPreviewFor("ISOCPEUR")->raiseTwips, 40);
    EXPECT_FALSE(op::FontPreviewFor("DejaVu Sans"));
}

TEST(OptionsRules, SpecificationPageValues)
{
    const QStringList lines = op::StandardLines();
    QList<bool> checked(lines.size(), false);
    checked[1] = true; // ОСТ
    checked[6] = true; // DIN
    EXPECT_EQ(op::StandardsOf(lines, checked), u("GOST,ГОСТ,ОСТ,DIN"));
    EXPECT_EQ(op::StandardsOf(lines, QList<bool>(lines.size(), false)), u("GOST,ГОСТ"));
    EXPECT_EQ(op::StandardsOf(lines, QList<bool>(lines.size(), true)),
              u("GOST,ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS"));

    const std::vector<std::pair<const char*, const char*>> notes = {
        {"Размножать\r\n\r\nпо  указанию ", "Размножать\r\nпо указанию"},
        {"  a \r\n b  ", "a\r\nb"},
        {"a\r\n\r\n\r\nb", "a\r\nb"},
        {"", ""},
    };
    for (const auto& [typed, kept] : notes)
        EXPECT_EQ(op::ApprovalNoteOf(u(typed)), u(kept)) << typed;
    EXPECT_EQ(op::WiringCodesOf(u("СБ, МЭ")), u("СБ,МЭ"));
    EXPECT_EQ(op::WiringCodesOf(u(" Э 3 ")), u("Э3"));
}

TEST(OptionsRules, TitleBlockPageValues)
{
    ASSERT_EQ(op::LogoFilters().size(), 15u);
    EXPECT_EQ(op::LogoFilters()[1].first, u("Расширенный метафайл Windows (*.emf)"));
    EXPECT_TRUE(op::LogoFilters()[0].first.startsWith(u("Все рисунки (*.emf;*.wmf;")));
    EXPECT_EQ(op::LogoFilters()[0].first.mid(13, op::LogoFilters()[0].second.size()),
              op::LogoFilters()[0].second);
    EXPECT_EQ(op::LogoFilters()[13].first, u("Формат Macintosh PICT  (*.pct;*.pict)"));
    EXPECT_EQ(op::IzmlValueOf(u("\"Все\" на заглавном листе")), u("Все"));
    EXPECT_EQ(op::IzmlValueOf(u("\"Зам.\" на всех листах")), u("Зам."));
    EXPECT_FALSE(op::IzmlValueOf(u("\"—\" на заглавном листе")));
    EXPECT_FALSE(op::LogoFileFound(QString()));
}

TEST(OptionsRules, CadPageValues)
{
    EXPECT_EQ(op::NextToolbarLook(0), u("1"));
    EXPECT_EQ(op::NextToolbarLook(1), u("2"));
    EXPECT_EQ(op::NextToolbarLook(2), u("0"));
    const std::vector<std::pair<const char*, const char*>> names = {
        {", L , PL,,G_L ,", "L,PL,,G_L"},
        {"", "DEF"},
        {",", "DEF"},
        {" , , ", "DEF"},
        {"A  B", "A B"},
        {"Width", "Width"},
    };
    for (const auto& [typed, kept] : names)
        EXPECT_EQ(op::AttrNamesOf(u(typed), u("DEF")), u(kept)) << typed;
}
