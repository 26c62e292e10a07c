#include "core/SettingsLoad.h"
#include "core/Context.h"
#include "core/ListSettings.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velto;

namespace {

// A fresh context, a private settings store and an empty program folder for each test.
class SettingsLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.isValid() && program.isValid());
        scope.context().settingsStore = std::make_shared<sys::SettingsStore>(store.path());
        scope.context().ProgramFolder = program.path();
    }

    void put(const QString& key, const QString& value)
    {
        ASSERT_TRUE(scope.context().settingsStore->write(QStringLiteral("Velto"),
                                                         QStringLiteral("Settings"), key, value));
    }
    void siteProfile()
    {
        testing_support::writeFile(program.path() + QStringLiteral("/tevra.txt"), "");
    }
    Settings& s() { return *scope.context().settings; }
    // The start-up load into this test's context.
    void load()
    {
        Context& c = scope.context();
        GetSettingReg(*c.settings, c.ExeName, c.ProgramFolder, c.StandardPrefixes,
                      c.SelectedStandardPrefixes);
    }
    const QStringList& selectedPrefixes() { return scope.context().SelectedStandardPrefixes; }

    QTemporaryDir store, program;
    ContextScope scope;
    testing_support::ScriptedResponder responder;
};

TEST_F(SettingsLoadTest, EmptyStoreGivesEveryDefault)
{
    load();
    const Settings& v = s();
    EXPECT_FALSE(v.SiteProfile);
    for (int i = 0; i < Settings::CustomPropertyRows; ++i) {
        EXPECT_EQ(v.CustomProperties[i][1], i == 33 ? QString() : QStringLiteral("1")) << i;
        EXPECT_TRUE(v.CustomProperties[i][0].isEmpty());
    }
    struct Flag {
        bool value;
        bool expected;
        const char* key;
    } flags[] = {
        {v.SaveFile, true, "SaveFile"},
        {v.FindReferencesTT, true, "FindReferencesTT"},
        {v.AddLR, true, "AddLR"},
        {v.LinedLR, true, "LinedLR"},
        {v.CustomFields, true, "CustomFields"},
        {v.AccountFields, true, "AccountFields"},
        {v.ZoneFields, true, "ZoneFields"},
        {v.ReplaceXOnMultiplicationSign, false, "ReplaceX"},
        {v.New10LitInd, false, "New10LitInd"},
        {v.FontItalic, false, "FontItalic"},
        {v.PrimaryUsedFromObozDoc, true, "PrimaryUsedFromObozDoc"},
        {v.LogoAdd, false, "LogoAdd"},
        {v.Autosorting, true, "Autosorting"},
        {v.PedaWithNewPage, false, "PedaWithNewPage"},
        {v.ObozRecognition, true, "ObozRecognition"},
        {v.Exec552D, false, "Exec552D"},
        {v.MarkSymbols, true, "MarkSymbols"},
        {v.LenOnlyMetr, true, "LenOnlyMetr"},
        {v.RaisUnderHead, false, "RaisUnderHead"},
        {v.GroupStan, true, "GroupStan"},
        {v.GroupPrch, true, "GroupPrch"},
        {v.GroupMate, true, "GroupMate"},
        {v.ViewCodes, false, "ViewCodes"},
        {v.ShowMessage, true, "ShowMessage"},
        {v.CarryOfRecords, false, "CarryOfRecords"},
        {v.SpecByRamsolDoc, false, "SpecByRamsolDoc"},
        {v.SpecByDrawing, false, "SpecByDrawing"},
        {v.FindPartDraw, false, "FindPartDraw"},
        {v.OnlyKg, false, "OnlyKg"},
        {v.TTPointsWithPoints, false, "TTPointsWithPoints"},
        {v.TTIndentedLine, false, "TTIndentedLine"},
        {v.FindNewVer, false, "FindNewVer"},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(f.value, f.expected) << f.key;

    struct Text {
        QString value;
        const char* expected;
        const char* key;
    } texts[] = {
        {v.LinesExtWeight, "2", "LinesExtWeight"},
        {v.LinesIntWeight, "1", "LinesIntWeight"},
        {v.ExcelFontName, "Arial", "ExcelFontName"},
        {v.RenewProject, "1", "RenewProject"},
        {v.ProjIndexName, "Код", "ProjIndexName"},
        {v.RenewIzmeDate, "0", "RenewIzmeDate"},
        {v.RenewApprDate, "0", "RenewApprDate"},
        {v.IzmlValue, "Все", "IzmlValue"},
        {v.LogoPath, "", "LogoPath"},
        {v.FirstPageNumber, "1", "FirstPageNumber"},
        {v.VariantSpec, "0", "VariantSpec"},
        {v.LanguageSpec, "0", "LanguageSpec"},
        {v.PageApprovalNote, "Размножать по особому указанию", "PageApprovalNote"},
        {v.DocsForWiring, "СБ,МЭ,Э3,Э4,ТЭ4,ТБ", "DocsForWiring"},
        {v.MassForDetaLessDrawing, "1", "MassForDetaLessDrawing"},
        {v.MarkSymbolsType, "0", "MarkSymbolsType"},
        {v.SymbolOriginal, "0", "SymbolOriginal"},
        {v.SymbolBorrow, "1", "SymbolBorrow"},
        {v.SymbolPrimaryUsed, "0", "SymbolPrimaryUsed"},
        {v.SymbolSecondaryUsed, "1", "SymbolSecondaryUsed"},
        {v.Standards, "GOST,ГОСТ", "Standards"},
        {v.ObozSortBy, "0", "ObozSortBy"},
        {v.StanSortBy, "0", "StanSortBy"},
        {v.PrchSortBy, "0", "PrchSortBy"},
        {v.ObozNaimFrom, "1", "ObozNaimFrom"},
        {v.ObozNaimToPartNumber, "0", "ObozNaimToPartNumber"},
        {v.AttrToNaim, "0", "AttrToNaim"},
        {v.ViewDetaMass, "0", "ViewDetaMass"},
        {v.ViewDetaGeom, "0", "ViewDetaGeom"},
        {v.FormatLBH, "1", "FormatLBH"},
        {v.LBHSpaces, "1", "LBHSpaces"},
        {v.ViewNameLanguage, "0", "ViewNameLanguage"},
        {v.ShowViewScaleIf, "0", "ShowViewScaleIf"},
        {v.StatrtSpecWindow, "0", "StatrtSpecWindow"},
        {v.PartsListTitleForItem, "ITEM", "PartsListTitleForItem"},
        {v.PartsListTitleForPartNumber, "PART NUMBER", "PartsListTitleForPartNumber"},
        {v.PartsListTitleForDescription, "DESCRIPTION", "PartsListTitleForDescription"},
        {v.AttrNamesFor[0], "L,PL,G_L", "AttrNamesForLength"},
        {v.AttrNamesFor[4], "Volume", "AttrNamesForVolume"},
        {v.ViewChildCount, "0", "ViewChildCount"},
        {v.ViewPieces, "0", "ViewPieces"},
        {v.PoziSymbolWidth[0], "3", "PoziSymbolWidth0"},
        {v.PoziSymbolWidth[15], "3", "PoziSymbolWidth15"},
        {v.MostanLeaderElbowColor, "-1", "MostanLeaderElbowColor"},
        {v.FindNewVerType, "1", "FindNewVerType"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.value, QString::fromUtf8(t.expected)) << t.key;

    EXPECT_EQ(v.AddLRIfSheetsCountGreateThan, 2);
    EXPECT_EQ(v.FirstItem, 1);
    EXPECT_DOUBLE_EQ(v.TTLineSpacing, 1.0);
    for (int x : v.ItemsStepBeteenRecords)
        EXPECT_EQ(x, 1);
    for (int x : v.ItemsReserveBeteenSections)
        EXPECT_EQ(x, 0);
    for (int x : v.EmptyRowsBeteenRecords)
        EXPECT_EQ(x, 0);
    for (int x : v.EmptyRowsBeteenSections)
        EXPECT_EQ(x, 1);
    EXPECT_EQ(selectedPrefixes(), (QStringList{"GOST", "ГОСТ"}));
    EXPECT_TRUE(responder.messages().empty());
}

TEST_F(SettingsLoadTest, StoredValuesFollowTheirReadRules)
{
    const std::pair<const char*, const char*> stored[] = {
        {"SaveFile", ""},
        {"FontItalic", ""},
        {"LogoAdd", "True"},
        {"AddLR", "no"},
        {"LinesExtWeight", "5"},
        {"LinesIntWeight", "4"},
        {"ProjIndexName", "шифр"},
        {"RenewIzmeDate", "12"},
        {"RenewDesiDate", "2"},
        {"FirstPageNumber", "10"},
        {"AddLRIfSheetsCountGreateThan", "12"},
        {"PartsListTitleForItem", ""},
        {"ExcelFontName", "Нет такого шрифта"},
        {"TTLineSpacing", "abc"},
        {"PoziSymbolWidth5", "abc"},
        {"PoziSymbolWidth6", "2,50"},
        {"SpecByRamsolDoc", "1"},
        {"SpecByDrawing", "1"},
        {"AttrubuteToModel7", "Масса"},
        {"RenewProject", "x"},
        {"MarkSymbolsType", "2"},
        {"FirstItem", "5"},
        {"ItemsStepBeteenRecords", "1,2,3,4,5,6"},
        {"EmptyRowsBeteenSections", "0,1,1,1,1,1,1,1,2"},
        {"StanSortBy", "7"},
    };
    for (const auto& [k, val] : stored)
        put(QString::fromUtf8(k), QString::fromUtf8(val));
    load();
    const Settings& v = s();
    EXPECT_TRUE(v.SaveFile);
    EXPECT_FALSE(v.FontItalic);
    EXPECT_FALSE(v.LogoAdd);
    EXPECT_TRUE(v.AddLR);
    EXPECT_EQ(v.LinesExtWeight, "2");
    EXPECT_EQ(v.LinesIntWeight, "1");
    EXPECT_EQ(v.ProjIndexName, "Код");
    EXPECT_EQ(v.RenewIzmeDate, "0");
    EXPECT_EQ(v.RenewDesiDate, "2");
    EXPECT_EQ(v.FirstPageNumber, "1");
    EXPECT_EQ(v.AddLRIfSheetsCountGreateThan, 2);
    EXPECT_EQ(v.PartsListTitleForItem, "ITEM");
    EXPECT_EQ(v.ExcelFontName, "Arial");
    EXPECT_DOUBLE_EQ(v.TTLineSpacing, 1.0);
    EXPECT_EQ(v.PoziSymbolWidth[5], "3");
    EXPECT_EQ(v.PoziSymbolWidth[6], "2,50") << "a number stays exactly as stored";
    EXPECT_TRUE(v.SpecByRamsolDoc);
    EXPECT_FALSE(v.SpecByDrawing);
    EXPECT_EQ(v.CustomProperties[7][0], "Масса");
    EXPECT_EQ(v.RenewProject, "1");
    EXPECT_EQ(v.MarkSymbolsType, "0");
    EXPECT_EQ(v.StanSortBy, "1");
    EXPECT_EQ(v.FirstItem, 5);
    EXPECT_EQ(v.ItemsStepBeteenRecords[5], 6);
    EXPECT_EQ(v.EmptyRowsBeteenSections[0], 0);
    EXPECT_EQ(v.EmptyRowsBeteenSections[8], 2);
    EXPECT_TRUE(responder.messages().empty());

    // A second load without a change gives the same values.
    const Settings first = v;
    load();
    EXPECT_EQ(s().FirstItem, first.FirstItem);
    EXPECT_EQ(s().PoziSymbolWidth, first.PoziSymbolWidth);
    EXPECT_EQ(s().CustomProperties, first.CustomProperties);
}

TEST_F(SettingsLoadTest, SmallEdgeValues)
{
    put("AddLRIfSheetsCountGreateThan", "0");
    put("FirstPageNumber", "9");
    put("LinesExtWeight", "2");
    put("TTLineSpacing", "1,25");
    put("ProjIndexName", "Шифр");
    const QString installed = sys::InstalledFontFamilies().value(0);
    if (!installed.isEmpty()) put("ExcelFontName", installed);
    load();
    if (!installed.isEmpty()) {
        EXPECT_EQ(s().ExcelFontName, installed);
    }
    EXPECT_EQ(s().AddLRIfSheetsCountGreateThan, 0);
    EXPECT_EQ(s().FirstPageNumber, "9");
    EXPECT_EQ(s().LinesExtWeight, "2");
    EXPECT_DOUBLE_EQ(s().TTLineSpacing, 1.25);
    EXPECT_EQ(s().ProjIndexName, "Шифр");
    put("AddLRIfSheetsCountGreateThan", "");
    load();
    EXPECT_EQ(s().AddLRIfSheetsCountGreateThan, 2);
}

TEST_F(SettingsLoadTest, SiteProfileFixesTwelveSettings)
{
    siteProfile();
    put("ProjIndexName", "Код");
    put("SpecByRamsolDoc", "0");
    put("SpecByDrawing", "1");
    put("ExcelFontName", "DejaVu Sans");
    put("LinesExtWeight", "3");
    put("LinesIntWeight", "0");
    put("FontItalic", "1");
    put("IzmlValue", "Все");
    put("AddLRIfSheetsCountGreateThan", "5");
    put("LanguageSpec", "1");
    put("RaisUnderHead", "1");
    put("ReplaceXOnMultiplicationSign", "1");
    put("VariantSpec", "1");
    load();
    const Settings& v = s();
    EXPECT_TRUE(v.SiteProfile);
    EXPECT_EQ(v.ProjIndexName, "Шифр");
    EXPECT_TRUE(v.SpecByRamsolDoc);
    EXPECT_FALSE(v.SpecByDrawing);
    EXPECT_EQ(v.ExcelFontName, "Arial");
    EXPECT_EQ(v.LinesExtWeight, "2");
    EXPECT_EQ(v.LinesIntWeight, "1");
    EXPECT_FALSE(v.FontItalic);
    EXPECT_EQ(v.IzmlValue, "Зам.");
    EXPECT_EQ(v.AddLRIfSheetsCountGreateThan, 2);
    EXPECT_EQ(v.LanguageSpec, "0");
    EXPECT_FALSE(v.RaisUnderHead);
    EXPECT_FALSE(v.ReplaceXOnMultiplicationSign);
    EXPECT_EQ(v.VariantSpec, "1") << "keys outside the profile are read as stored";

    // The marker is looked for at every load.
    QFile::remove(program.path() + QStringLiteral("/tevra.txt"));
    load();
    EXPECT_FALSE(s().SiteProfile);
    EXPECT_EQ(s().ProjIndexName, "Код");
    EXPECT_EQ(s().LinesExtWeight, "3");
}

TEST_F(SettingsLoadTest, BadNumberFallsBackForItsKeyAloneWithOneMessage)
{
    // A bad "FirstItem" used to end the load and leave every later key unread.
    put("FirstItem", "abc");
    put("ItemsReserveBeteenSections", "5,0,x,1,1,1");
    put("VariantSpec", "1");
    put("FindNewVer", "1");
    load();
    EXPECT_EQ(s().FirstItem, 1);
    EXPECT_EQ(s().ItemsReserveBeteenSections, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s().VariantSpec, "1");
    EXPECT_TRUE(s().FindNewVer);
    ASSERT_EQ(responder.messages().size(), 1u);
    const QString text = responder.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("GetSettingReg: FirstItem: \"abc\"")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nItemsReserveBeteenSections: \"x\"")))
        << text.toStdString();
    EXPECT_EQ(responder.last().icon, wid::Icon::None);
    EXPECT_EQ(responder.last().title, scope.context().AppTitle);
}

TEST_F(SettingsLoadTest, StandardsFallBackWhenNoPrefixIsLeft)
{
    put("Standards", "");
    load();
    EXPECT_EQ(s().Standards, "GOST,ГОСТ");
    put("Standards", " ");
    load();
    EXPECT_EQ(s().Standards, "GOST,ГОСТ") << "a value naming no prefix would leave empty prefixes";
    EXPECT_EQ(selectedPrefixes(), (QStringList{"GOST", "ГОСТ"}));
    put("Standards", ",ГОСТ");
    load();
    EXPECT_EQ(s().Standards, "GOST,ГОСТ") << "an empty first entry selects no prefix";
    EXPECT_EQ(selectedPrefixes(), (QStringList{"GOST", "ГОСТ"}));
    put("Standards", "ISO,ГОСТ");
    load();
    EXPECT_EQ(s().Standards, "ISO,ГОСТ");
    EXPECT_EQ(selectedPrefixes(), (QStringList{"ГОСТ", "ISO"}));
}

// The load works on what it is given: the store of the named program, the marker of the given
// folder, and the settings and prefix lists passed in; the context's stay as they were.
TEST_F(SettingsLoadTest, LoadsIntoWhatItIsGivenFromTheNamedStore)
{
    siteProfile();
    put("ProjIndexName", "Шифр");
    put("Standards", "ISO");
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    Settings own;
    QStringList all, selected;
    GetSettingReg(own, QStringLiteral("Other"), elsewhere.path(), all, selected);
    EXPECT_FALSE(own.SiteProfile) << "the marker lies in another folder";
    EXPECT_EQ(own.ProjIndexName, "Код") << "another program's store holds no key";
    EXPECT_EQ(own.Standards, "GOST,ГОСТ");
    EXPECT_EQ(selected, (QStringList{"GOST", "ГОСТ"}));
    EXPECT_EQ(all.size(), 11);

    GetSettingReg(own, QStringLiteral("Velto"), program.path(), all, selected);
    EXPECT_TRUE(own.SiteProfile);
    EXPECT_EQ(own.Standards, "ISO");
    EXPECT_EQ(selected, QStringList{"ISO"});
    EXPECT_FALSE(s().SiteProfile);
    EXPECT_TRUE(scope.context().SelectedStandardPrefixes.isEmpty());
}

TEST_F(SettingsLoadTest, ListLoadersCountItemsAndFallBack)
{
    auto& v = s();
    put("ItemsStepBeteenRecords", "2,2,2,2,2");
    LoadItemsStep(v, QStringLiteral("Velto"), 1);
    EXPECT_EQ(v.ItemsStepBeteenRecords, (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
    put("ItemsStepBeteenRecords", "2,2,2,2,2,2,");
    LoadItemsStep(v, QStringLiteral("Velto"), 1);
    EXPECT_EQ(v.ItemsStepBeteenRecords, (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
    put("ItemsStepBeteenRecords", "");
    LoadItemsStep(v, QStringLiteral("Velto"), 7);
    EXPECT_EQ(v.ItemsStepBeteenRecords, (std::array<std::int32_t, 6>{7, 7, 7, 7, 7, 7}));
    LoadEmptyRowsBetweenSections(v, QStringLiteral("Velto"),
                                 1); // the seven-item default counts as wrong
    EXPECT_EQ(v.EmptyRowsBeteenSections, (std::array<std::int32_t, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    put("EmptyRowsBeteenRecords", "0,1,2,3,4,5,6,7,");
    LoadEmptyRowsBetweenRecords(v, QStringLiteral("Velto"), 0);
    EXPECT_EQ(v.EmptyRowsBeteenRecords[7], 0);
    put("EmptyRowsBeteenRecords", "0,1,2,,4,5,6,7");
    EXPECT_THROW(LoadEmptyRowsBetweenRecords(v, QStringLiteral("Velto"), 0), rt::Error)
        << "the caller reports an empty item";
    EXPECT_EQ(v.EmptyRowsBeteenRecords, (std::array<std::int32_t, 8>{}));
}

// Each list stores its entries from a section of its own: a section reads the entry the stored
// text holds for it, and a section the list has no entry for is refused with its code.
TEST_F(SettingsLoadTest, EachSectionReadsItsEntryOfEachStoredList)
{
    put("ItemsStepBeteenRecords", "11,12,13,14,15,16");
    put("ItemsReserveBeteenSections", "22,23,24,25,26,20");
    put("EmptyRowsBeteenRecords", "30,31,32,33,34,35,36,37");
    put("EmptyRowsBeteenSections", "40,41,42,43,44,45,46,47,48");
    load();
    const Settings& v = s();
    constexpr int none = -1;
    struct Case {
        SpecSection section;
        int step, reserve, betweenRecords, beforeHeading;
    };
    const Case cases[] = {
        {SpecSection::Documentation, none, none, 30, 40},
        {SpecSection::Complexes, 11, none, 31, 41},
        {SpecSection::Assemblies, 12, 22, 32, 42},
        {SpecSection::Parts, 13, 23, 33, 43},
        {SpecSection::StandardItems, 14, 24, 34, 44},
        {SpecSection::OtherItems, 15, 25, 35, 45},
        {SpecSection::Materials, 16, 26, 36, 46},
        {SpecSection::Kits, none, none, 37, 47},
        {SpecSection::Unresolved, none, none, none, none},
        {SpecSection::Wiring, none, 20, none, none},
    };
    const auto expect = [](int expected, auto read, SpecSection section) {
        if (expected == none) {
            try {
                read();
                ADD_FAILURE() << "section " << int(section) << " has no entry";
            } catch (const std::out_of_range& e) {
                EXPECT_TRUE(std::string(e.what()).ends_with(" " + std::to_string(int(section))))
                    << e.what();
            }
        } else {
            EXPECT_EQ(read(), expected) << "section " << int(section);
        }
    };
    for (const Case& c : cases) {
        expect(
            c.step, [&] { return v.itemsStep(c.section); }, c.section);
        expect(
            c.reserve, [&] { return v.itemsReserve(c.section); }, c.section);
        expect(
            c.betweenRecords, [&] { return v.emptyRowsBetweenRecords(c.section); }, c.section);
        expect(
            c.beforeHeading, [&] { return v.emptyRowsBeforeHeading(c.section); }, c.section);
    }
    EXPECT_EQ(v.emptyRowsBeforeNotes(), 48);
}

TEST(WindowSettingKeys, ListsTheKeysOfSingleWindows)
{
    const auto& keys = WindowSettingKeys();
    auto find = [&](const char* window, const char* key) {
        for (const auto& k : keys)
            if (k.window == QLatin1String(window) && k.key == QString::fromUtf8(key)) return &k;
        return static_cast<const WindowSettingKey*>(nullptr);
    };
    ASSERT_NE(find("frmTT", "CATSheetViewTT"), nullptr);
    EXPECT_EQ(find("frmTT", "CATSheetViewTT")->defaultText, "Main View");
    ASSERT_NE(find("frmExec", "OccurencesUpdateOrig"), nullptr);
    EXPECT_EQ(find("frmExec", "OccurencesUpdateOrig")->defaultText, "1");
    ASSERT_NE(find("frmTitle1", "RenewApprDate"), nullptr);
    EXPECT_TRUE(find("frmTitle1", "RenewApprDate")->writtenOnly);
    ASSERT_NE(find("frmOptions", "EmptyRowsBeteenSections"), nullptr)
        << "the dialog writes the list keys";
    EXPECT_TRUE(find("frmOptions", "EmptyRowsBeteenSections")->writtenOnly);
}

TEST_F(SettingsLoadTest, TitleFieldPropertyNamesAreKeyedByThePlainRowIndex)
{
    put("AttrubuteToModel0", "Проект");
    put("AttrubuteToModel37", "Решение");
    put("AttrubuteToModel01", "лишний ноль");
    put("AttrubuteToModel38", "за списком");
    load();
    const auto& t = s().CustomProperties;
    EXPECT_EQ(t[0][Settings::ModelParamName], "Проект");
    EXPECT_EQ(t[37][Settings::ModelParamName], "Решение");
    EXPECT_TRUE(t[1][Settings::ModelParamName].isEmpty()) << "no zeros in front of the index";
    EXPECT_TRUE(t[3][Settings::ModelParamName].isEmpty()) << "the key of row 3 is not row 38's";
    EXPECT_TRUE(t[33][Settings::ToTitleFlag].isEmpty());
    EXPECT_EQ(t[32][Settings::ToTitleFlag], "1");
    EXPECT_EQ(t[0][Settings::ToTitleFlag], "1");
}

} // namespace

// A pipe in the settings file's place kept the program from starting: the load waited for a
// writer for good. The load of a settings file that is no regular file reads nothing: the
// settings take their defaults, and the first load says why, once.
TEST_F(SettingsLoadTest, ASettingsFileThatIsNoFileIsSaidOnceAndTheDefaultsTaken)
{
    const QString file = scope.context().settingsStore->file(QStringLiteral("Velto"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // Should a load wait on the pipe, a writer that comes and goes ends each wait.
    std::atomic<bool> loaded = false;
    std::thread rescue([&] {
        for (int i = 0; !loaded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i < 50) continue;
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    QElapsedTimer clock;
    clock.start();
    load();
    load(); // as the start-up loads again once the CAD application is attached
    loaded = true;
    rescue.join();
    EXPECT_LT(clock.elapsed(), 4000) << "the load waited on the pipe";
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_TRUE(responder.last().text.contains(file) &&
                responder.last().text.contains(QStringLiteral("не обычный файл")) &&
                responder.last().text.endsWith(
                    QStringLiteral("Программа работает с параметрами по умолчанию")))
        << responder.last().text.toStdString();
    EXPECT_TRUE(s().SaveFile);
    EXPECT_EQ(s().Standards, QStringLiteral("GOST,ГОСТ"));
    EXPECT_EQ(s().FirstItem, 1);
    EXPECT_EQ(QFileInfo(file).isFile(), false) << "the pipe stays as it was";
}

// A settings section that does not read (its header without the "]", or hidden within the line
// before it) gave every default and said nothing until the first Apply. The first load says the
// file is damaged, once, and the settings take their defaults.
TEST_F(SettingsLoadTest, ASettingsSectionThatDoesNotReadIsSaidOnce)
{
    for (const QByteArray& text : {QByteArray("[Settings\nAddLR=0\n"),
                                   QByteArray("[Other]\nDir=C:\\\n[Settings]\nAddLR=0\n")}) {
        SCOPED_TRACE(text.toStdString());
        const QString file = scope.context().settingsStore->file(QStringLiteral("Velto"));
        testing_support::writeFile(file, text);
        scope.context().settingsStore =
            std::make_shared<sys::SettingsStore>(scope.context().settingsStore->folder());
        responder.clear();
        load();
        load();
        ASSERT_EQ(responder.messages().size(), 1u) << responder.texts().join('|').toStdString();
        EXPECT_EQ(responder.last().text,
                  QStringLiteral("Файл настроек повреждён: %1\r\nПрограмма работает с "
                                 "параметрами по умолчанию")
                      .arg(file));
        EXPECT_TRUE(s().AddLR);
        EXPECT_EQ(testing_support::readFile(file), text);
    }
}
