// GetSettingReg: every start-up setting read with its default and read rule, the site profile and
// the standard prefixes; the window-settings keys.

#include "core/SettingsLoad.h"

#include "core/Context.h"
#include "core/FileHelpers.h"
#include "core/ListSettings.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/system/Fonts.h"
#include "platform/system/SettingsStore.h"

#include <initializer_list>

namespace velto {

namespace {

// Reads the start-up keys of one program's store by their read rules.
class StoreReader {
public:
    explicit StoreReader(const QString& exeName) : m_exeName(exeName) {}

    QString text(const char16_t* key, const char16_t* defaultText) const
    {
        return ReadSettingText(m_exeName, QString::fromUtf16(key), QString::fromUtf16(defaultText));
    }

    // False only for exactly "0".
    bool flagF0(const char16_t* key, const char16_t* def) const
    {
        return text(key, def) != QLatin1String("0");
    }
    // True only for exactly "1".
    bool flagF1(const char16_t* key, const char16_t* def) const
    {
        return text(key, def) == QLatin1String("1");
    }

    QString oneOf(const char16_t* key, const char16_t* def,
                  std::initializer_list<const char16_t*> allowed, const char16_t* otherwise) const
    {
        const QString v = text(key, def);
        for (const char16_t* a : allowed)
            if (v == QString::fromUtf16(a)) return v;
        return QString::fromUtf16(otherwise);
    }

    // "0" stays "0", anything else "1".
    QString notZeroToOne(const char16_t* key, const char16_t* def) const
    {
        return text(key, def) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    }

    // "1" stays "1", anything else "0".
    QString notOneToZero(const char16_t* key, const char16_t* def) const
    {
        return text(key, def) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    }

    QString nonEmpty(const char16_t* key, const char16_t* def) const
    {
        const QString v = text(key, def);
        return v.isEmpty() ? QString::fromUtf16(def) : v;
    }

    QString pattern(const char16_t* key, const char16_t* def, const char16_t* p) const
    {
        const QString v = text(key, def);
        return rt::Like(v, QString::fromUtf16(p)) ? v : QString::fromUtf16(def);
    }

private:
    QString m_exeName;
};

bool markerFilePresent(const QString& programFolder)
{
    try {
        return FileExists(PathCombine(programFolder, QStringLiteral("tevra.txt")));
    } catch (...) {
        return false;
    }
}

} // namespace

QString EffectiveStandards(const QString& stored)
{
    const QStringList wanted = stored.split(QLatin1Char(','));
    // An empty first entry selects no prefix at all, whatever follows it.
    if (wanted.value(0).isEmpty()) return QStringLiteral("GOST,ГОСТ");
    for (const QString& prefix : kBuiltInStandards.split(QLatin1Char(',')))
        if (wanted.contains(prefix)) return stored;
    return QStringLiteral("GOST,ГОСТ");
}

void GetSettingReg(Settings& s, const QString& exeName, const QString& programFolder,
                   QStringList& standardPrefixes, QStringList& selectedStandardPrefixes)
{
    const StoreReader store(exeName);
    // The many keys are read from the store's file opened once.
    const std::shared_ptr<sys::SettingsStore> opened = ctx().settingsStore;
    const sys::SettingsStore::Batch batch(*opened);
    QStringList failures; // conversion failures, reported together after the load

    auto guarded = [&failures](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            failures << DescriptionOf(e);
        }
    };

    s.SiteProfile = markerFilePresent(programFolder);
    const bool site = s.SiteProfile;

    for (int i = 0; i < Settings::CustomPropertyRows; ++i) {
        auto& row = s.CustomProperties[std::size_t(i)];
        // The sheet count is never written into a title block.
        row[Settings::ToTitleFlag] = i == TitleFieldPags ? QString() : QStringLiteral("1");
        row[Settings::ModelParamName] =
            ReadSettingText(exeName, QStringLiteral("AttrubuteToModel%1").arg(i), QString());
    }

    s.SaveFile = store.flagF0(u"SaveFile", u"1");
    s.FindReferencesTT = store.flagF0(u"FindReferencesTT", u"1");
    s.AddLR = store.flagF0(u"AddLR", u"1");
    s.LinedLR = store.flagF0(u"LinedLR", u"1");
    s.CustomFields = store.flagF0(u"CustomFields", u"1");
    s.AccountFields = store.flagF0(u"AccountFields", u"1");
    s.ZoneFields = store.flagF0(u"ZoneFields", u"1");
    s.ReplaceXOnMultiplicationSign =
        site ? false : store.flagF0(u"ReplaceXOnMultiplicationSign", u"0");
    s.New10LitInd = store.flagF0(u"New10LitInd", u"0");
    s.LinesExtWeight =
        site ? QStringLiteral("2") : store.oneOf(u"LinesExtWeight", u"2", {u"0", u"1", u"3"}, u"2");
    s.LinesIntWeight =
        site ? QStringLiteral("1") : store.oneOf(u"LinesIntWeight", u"1", {u"0", u"2", u"3"}, u"1");
    s.FontItalic = site ? false : store.flagF1(u"FontItalic", u"0");
    if (site) {
        s.ExcelFontName = QStringLiteral("Arial");
    } else {
        s.ExcelFontName = store.text(u"ExcelFontName", u"Arial");
        if (!sys::InstalledFontFamilies().contains(s.ExcelFontName, Qt::CaseSensitive))
            s.ExcelFontName = QStringLiteral("Arial");
    }
    s.RenewProject = store.notZeroToOne(u"RenewProject", u"1");
    s.ProjIndexName =
        site ? QStringLiteral("Шифр") : store.oneOf(u"ProjIndexName", u"Код", {u"Шифр"}, u"Код");
    s.RenewIzmeDate = store.pattern(u"RenewIzmeDate", u"0", u"[12]");
    s.RenewDesiDate = store.pattern(u"RenewDesiDate", u"0", u"[12]");
    s.RenewChecDate = store.pattern(u"RenewChecDate", u"0", u"[12]");
    s.RenewTconDate = store.pattern(u"RenewTconDate", u"0", u"[12]");
    s.RenewAddfDate = store.pattern(u"RenewAddfDate", u"0", u"[12]");
    s.RenewNconDate = store.pattern(u"RenewNconDate", u"0", u"[12]");
    s.RenewApprDate = store.pattern(u"RenewApprDate", u"0", u"[12]");
    s.PrimaryUsedFromObozDoc = store.flagF1(u"PrimaryUsedFromObozDoc", u"1");
    s.IzmlValue =
        site ? QStringLiteral("Зам.") : store.oneOf(u"IzmlValue", u"Все", {u"Зам."}, u"Все");
    s.LogoAdd = store.flagF1(u"LogoAdd", u"0");
    s.LogoPath = store.text(u"LogoPath", u"");
    s.AddLRIfSheetsCountGreateThan =
        site ? std::int16_t(2)
             : std::int16_t(
                   store.pattern(u"AddLRIfSheetsCountGreateThan", u"2", u"[0-9]").toShort());
    s.FirstPageNumber = store.pattern(u"FirstPageNumber", u"1", u"[1-9]");
    s.Autosorting = store.flagF0(u"Autosorting", u"1");
    s.PedaWithNewPage = store.flagF0(u"PedaWithNewPage", u"0");
    s.ObozRecognition = store.flagF0(u"ObozRecognition", u"1");

    guarded([&] {
        const QString stored = store.text(u"FirstItem", u"1");
        try {
            s.FirstItem = rt::CLng(stored);
        } catch (const rt::Error& e) {
            s.FirstItem = 1;
            throw rt::Error(QStringLiteral("FirstItem: \"%1\" — %2").arg(stored, e.description()),
                            e.number());
        }
    });
    guarded([&] { LoadItemsStep(s, exeName, 1); });
    guarded([&] { LoadItemsReserve(s, exeName, 0); });

    s.VariantSpec = store.oneOf(u"VariantSpec", u"0", {u"0", u"1"}, u"0");
    s.LanguageSpec =
        site ? QStringLiteral("0") : store.oneOf(u"LanguageSpec", u"0", {u"0", u"1"}, u"0");
    guarded([&] { LoadEmptyRowsBetweenRecords(s, exeName, 0); });
    guarded([&] { LoadEmptyRowsBetweenSections(s, exeName, 1); });

    s.PageApprovalNote = store.text(u"PageApprovalNote", u"Размножать по особому указанию");
    s.DocsForWiring = store.text(u"DocsForWiring", u"СБ,МЭ,Э3,Э4,ТЭ4,ТБ");
    s.MassForDetaLessDrawing =
        store.oneOf(u"MassForDetaLessDrawing", u"1", {u"0", u"1", u"2"}, u"1");
    s.Exec552D = store.flagF1(u"Exec552D", u"0");
    s.MarkSymbols = store.flagF0(u"MarkSymbols", u"1");
    s.MarkSymbolsType = store.notOneToZero(u"MarkSymbolsType", u"0");
    s.SymbolOriginal = store.text(u"SymbolOriginal", u"0");
    s.SymbolBorrow = store.text(u"SymbolBorrow", u"1");
    s.SymbolPrimaryUsed = store.text(u"SymbolPrimaryUsed", u"0");
    s.SymbolSecondaryUsed = store.text(u"SymbolSecondaryUsed", u"1");
    s.LenOnlyMetr = store.flagF0(u"LenOnlyMetr", u"1");
    s.RaisUnderHead = site ? false : store.flagF0(u"RaisUnderHead", u"0");
    s.GroupStan = store.flagF0(u"GroupStan", u"1");
    s.GroupPrch = store.flagF0(u"GroupPrch", u"1");
    s.GroupMate = store.flagF0(u"GroupMate", u"1");
    s.Standards = EffectiveStandards(store.nonEmpty(u"Standards", u"GOST,ГОСТ"));
    LoadStandardPrefixes(s.Standards, standardPrefixes, selectedStandardPrefixes);
    s.ObozSortBy = store.oneOf(u"ObozSortBy", u"0", {u"1", u"2"}, u"0");
    s.StanSortBy = store.notZeroToOne(u"StanSortBy", u"0");
    s.PrchSortBy = store.notZeroToOne(u"PrchSortBy", u"0");
    s.ViewCodes = store.flagF0(u"ViewCodes", u"0");
    s.ShowMessage = store.flagF0(u"ShowMessage", u"1");
    s.CarryOfRecords = store.flagF0(u"CarryOfRecords", u"0");
    s.SpecByRamsolDoc = site ? true : store.flagF1(u"SpecByRamsolDoc", u"0");
    s.SpecByDrawing = site ? false : store.flagF1(u"SpecByDrawing", u"0");
    if (s.SpecByRamsolDoc) s.SpecByDrawing = false; // the two sources exclude each other
    s.FindPartDraw = store.flagF0(u"FindPartDraw", u"0");
    s.ObozNaimFrom = store.oneOf(u"ObozNaimFrom", u"1", {u"0", u"1", u"2", u"3"}, u"1");
    s.ObozNaimToPartNumber =
        store.oneOf(u"ObozNaimToPartNumber", u"0", {u"0", u"1", u"2", u"3"}, u"0");
    s.AttrToNaim = store.oneOf(u"AttrToNaim", u"0", {u"0", u"1", u"2"}, u"0");
    s.OnlyKg = store.flagF0(u"OnlyKg", u"0");
    s.ViewDetaMass = store.notOneToZero(u"ViewDetaMass", u"0");
    s.ViewDetaGeom = store.notOneToZero(u"ViewDetaGeom", u"0");
    s.FormatLBH = store.notOneToZero(u"FormatLBH", u"1");
    s.LBHSpaces = store.notOneToZero(u"LBHSpaces", u"1");
    s.ViewNameLanguage = store.notOneToZero(u"ViewNameLanguage", u"0");
    s.ShowViewScaleIf = store.notOneToZero(u"ShowViewScaleIf", u"0");
    s.StatrtSpecWindow = store.notOneToZero(u"StatrtSpecWindow", u"0");
    s.PartsListTitleForItem = store.nonEmpty(u"PartsListTitleForItem", u"ITEM");
    s.PartsListTitleForPartNumber = store.nonEmpty(u"PartsListTitleForPartNumber", u"PART NUMBER");
    s.PartsListTitleForDescription =
        store.nonEmpty(u"PartsListTitleForDescription", u"DESCRIPTION");
    s.AttrNamesFor[0] = store.text(u"AttrNamesForLength", u"L,PL,G_L");
    s.AttrNamesFor[1] = store.text(u"AttrNamesForWidth", u"Width");
    s.AttrNamesFor[2] = store.text(u"AttrNamesForHeight", u"Height");
    s.AttrNamesFor[3] = store.text(u"AttrNamesForArea", u"Area");
    s.AttrNamesFor[4] = store.text(u"AttrNamesForVolume", u"Volume");
    s.TTPointsWithPoints = store.flagF1(u"TTPointsWithPoints", u"0");
    s.TTIndentedLine = store.flagF0(u"TTIndentedLine", u"0");
    s.TTLineSpacing = 1;
    double spacing = 0;
    if (rt::TryCDbl(store.text(u"TTLineSpacing", u"1"), spacing)) s.TTLineSpacing = spacing;
    s.ViewChildCount = store.notOneToZero(u"ViewChildCount", u"0");
    s.ViewPieces = store.notOneToZero(u"ViewPieces", u"0");
    for (int i = 0; i < 16; ++i) {
        const QString v = ReadSettingText(exeName, QStringLiteral("PoziSymbolWidth%1").arg(i),
                                          QStringLiteral("3"));
        double width = 0;
        s.PoziSymbolWidth[std::size_t(i)] = rt::TryCDbl(v, width) ? v : QStringLiteral("3");
    }
    s.MostanLeaderElbowColor = store.text(u"MostanLeaderElbowColor", u"-1");
    s.FindNewVer = store.flagF1(u"FindNewVer", u"0");
    s.FindNewVerType = store.notOneToZero(u"FindNewVerType", u"1");

    if (!failures.isEmpty())
        ReportFailure(QStringLiteral("GetSettingReg"), failures.join(QStringLiteral("\r\n")),
                      FailureBox::Plain);
}

const std::vector<WindowSettingKey>& WindowSettingKeys()
{
    static const std::vector<WindowSettingKey> keys = [] {
        std::vector<WindowSettingKey> k;
        auto reads = [&k](const QString& window,
                          std::initializer_list<std::pair<const char16_t*, const char16_t*>> list) {
            for (const auto& [key, def] : list)
                k.push_back({window, QString::fromUtf16(key), QString::fromUtf16(def), false});
        };
        auto writes = [&k](const QString& window, std::initializer_list<const char16_t*> list) {
            for (const char16_t* key : list)
                k.push_back({window, QString::fromUtf16(key), QString(), true});
        };
        const QString tt = QStringLiteral("frmTT");
        reads(tt, {{u"TtWinFontSize", u""},
                   {u"TTFirstXOffset1", u"0"},
                   {u"TTFirstXOffset1ForA4Only", u"0"},
                   {u"ObjectTT", u"1"},
                   {u"ModelTT", u"0"},
                   {u"CATSheetViewTT", u"Main View"},
                   {u"TtSplitUpperY", u"3360"},
                   {u"TtSplitUnderY", u"4560"},
                   {u"TtWinPos", u""}});
        writes(tt, {u"SaveFile", u"FindReferencesTT", u"TTPointsWithPoints", u"TTIndentedLine",
                    u"TTLineSpacing"});
        writes(QStringLiteral("frmTitle1"), {u"RenewProject", u"RenewIzmeDate", u"RenewDesiDate",
                                             u"RenewChecDate", u"RenewTconDate", u"RenewAddfDate",
                                             u"RenewNconDate", u"RenewApprDate", u"SaveFile"});
        const QString spec = QStringLiteral("frmSpec");
        reads(spec, {{u"WindowPosition", u""},
                     {u"SpecLeft", u""},
                     {u"ViewOccureces", u"1"},
                     {u"LimitForNaimSpec", u""},
                     {u"LimitForPrimSpecA", u""},
                     {u"LimitForPrimSpecB", u""},
                     {u"LimitForNoteSpec", u""}});
        writes(spec, {u"NaimToPartNumber", u"ViewCodes", u"Autosorting"});
        reads(QStringLiteral("frmSect"), {{u"LimiterLeft", u""},
                                          {u"LimiterVar", u""},
                                          {u"LimitForNaimSect", u""},
                                          {u"LimitForPrimSectA", u""},
                                          {u"LimitForPrimSectB", u""},
                                          {u"LimitForNoteSect", u""}});
        writes(QStringLiteral("frmLoad"), {u"ViewCodes", u"ShowMessage", u"FindPartDraw",
                                           u"SpecByRamsolDoc", u"SpecByDrawing"});
        const QString exec = QStringLiteral("frmExec");
        reads(exec, {{u"GetSpecification", u"0"},
                     {u"SpecificationFor", u""},
                     {u"AsseUpdate", u"0"},
                     {u"AsseSaveAfterUpdate", u"0"},
                     {u"AssePrevVerDeleteAfterSave", u"0"},
                     {u"NaimToPartNumber", u"0"},
                     {u"OccurencesUpdateOrig", u"1"},
                     {u"OccurencesUpdateBorr", u"0"},
                     {u"OccurencesUpdateLibr", u"0"},
                     {u"OccuSaveAfterUpdate", u"0"},
                     {u"OccuPrevVerDeleteAfterSave", u"0"},
                     {u"RenameOccurences", u"0"},
                     {u"CompInSequence", u"0"},
                     {u"PoziUpdate", u"0"},
                     {u"PoziNotesUpdate", u"0"},
                     {u"PoziSymbolsUpdate", u"0"},
                     {u"PoziTablesUpdate", u"0"},
                     {u"TableUpdate", u"0"},
                     {u"BaseViewNamesUpdate", u"0"}});
        writes(exec, {u"SpecByRamsolDoc", u"SpecByDrawing"});
        reads(QStringLiteral("frmSS"), {{u"ReplaceSketchedSymbolsDefinition", u"0"},
                                        {u"RemoveUnusedSketchedSymbolsDefinition", u"1"},
                                        {u"SketchedSymbolAttachToView", u"1"},
                                        {u"SketchedSymbolsDrawingPath#", u""}});
        const QString options = QStringLiteral("frmOptions");
        reads(options, {{u"LastTabOptionsSelecteted", u""}, {u"ViewOfVeltoBar", u"0"}});
        writes(options,
               {u"AttrubuteToTitle#", u"ItemsStepBeteenRecords", u"ItemsReserveBeteenSections",
                u"EmptyRowsBeteenRecords", u"EmptyRowsBeteenSections"});
        return k;
    }();
    return keys;
}

} // namespace velto
