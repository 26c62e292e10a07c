// The settings table: every start-up setting with its key, global, default and read rule, and
// how the settings dialog edits and applies it; reading one row from the store.

#include "core/SettingsTable.h"

#include "core/ListSettings.h"
#include "platform/runtime/Like.h"
#include "platform/system/Fonts.h"

#include <algorithm>
#include <initializer_list>

namespace velto {

namespace {

using Read = SettingRead;
using Take = SettingTake;
using Touch = SettingTouch;
using Kind = SettingControl::Kind;

// A row in the making: the read part first, then what the dialog does with it.
struct Row {
    // The finished row, and the only part of the builder that outlives makeRows. The chained calls
    // below return a reference to the same Row, which is copied into the list before the temporary
    // it refers to goes away.
    SettingRow r;

    // Replaces the read rule the row was started with. The row must come from text(), because the
    // OneOf branch of ReadSettingRow writes through the text global. The text in otherwise need
    // not be among the kept ones: LinesExtWeight keeps "0", "1" and "3" and falls back to "2", so
    // a stored "2" ends as "2" by way of the fallback.
    Row& oneOf(std::initializer_list<const char16_t*> kept, const char16_t* otherwise)
    {
        r.read = Read::OneOf;
        // Appends instead of assigning, so a second call on one row would widen the kept texts
        // while replacing the fallback.
        for (const char16_t* k : kept)
            r.kept << QString::fromUtf16(k);
        r.otherwise = QString::fromUtf16(otherwise);
        return *this;
    }
    // "1" stays "1", any other text becomes "0".
    Row& oneElseZero() { return oneOf({u"1"}, u"0"); }
    // "0" stays "0", any other text becomes "1".
    Row& zeroElseOne() { return oneOf({u"0"}, u"1"); }
    // Unlike oneOf, this leaves otherwise unset: a text that does not match falls back to the
    // row's default. FirstPageNumber with "[1-9]" keeps "7" and turns "0" into its default "1".
    // The default need not match the pattern itself, as with RenewIzmeDate, whose pattern is
    // "[12]" and whose default is "0".
    Row& like(const char16_t* pattern)
    {
        r.read = Read::Like;
        r.kept = QStringList{QString::fromUtf16(pattern)};
        return *this;
    }
    // Gives the row a fixed text for the site profile. Rows without this call keep reading the
    // store even when the profile is on. The text bypasses the read rule, so it has to be a value
    // the program can use as it stands; for a flag, only "1" means on.
    Row& site(const char16_t* text)
    {
        r.site = QString::fromUtf16(text);
        return *this;
    }
    // Ties the row to a tracked setting, which is how SettingRowOf(Opt) finds it. Use each Opt on
    // one row only, since a later row with the same Opt would replace the earlier one in that
    // lookup. The position of the row in makeRows is part of its meaning too, as Apply follows it.
    Row& edit(Opt opt, SettingControl control, Take take, Touch touch = Touch::Nothing)
    {
        r.opt = opt;
        r.control = std::move(control);
        r.take = take;
        r.touch = touch;
        return *this;
    }
};

// The base of the other keyed builders, which pass a null member and then fill in their own
// target. The default is a text because it goes through the same read rule as a stored value. The
// choice of rule decides what an unexpected text such as "x" does: NotZero turns the flag on, One
// turns it off.
Row flag(const char16_t* key, bool Settings::*member, const char16_t* defaultText,
         Read read = Read::NotZero)
{
    Row row;
    row.r.key = QString::fromUtf16(key);
    row.r.flag = member;
    row.r.defaultText = QString::fromUtf16(defaultText);
    row.r.read = read;
    return row;
}

// Starts a row with a text global. The rule given here is provisional when oneOf or like follows
// in the chain, as both overwrite it. "Standards" passes Own, so ReadSettingRow skips it although
// the row still names its global for textIn.
Row text(const char16_t* key, QString Settings::*member, const char16_t* defaultText,
         Read read = Read::Text)
{
    Row row = flag(key, nullptr, defaultText, read);
    row.r.text = member;
    return row;
}

// A parameter-name list of the model dimensions: one element of AttrNamesFor.
template <std::size_t I> QString& attrNames(Settings& s)
{
    // A pointer to member cannot name a single element of an array member, so each element gets a
    // function of its own. Every index instantiates a distinct function, and AttrNamesRows relies
    // on those distinct addresses to recognise the rows.
    return s.AttrNamesFor[I];
}

// Makes a row that is read at start-up but carries no Opt. For the dialog, the five lists are
// tracked together by the group row "AttrNamesFor", which has no global of its own.
Row element(const char16_t* key, QString& (*member)(Settings&), const char16_t* defaultText)
{
    Row row = flag(key, nullptr, defaultText, Read::Text);
    row.r.textOf = member;
    return row;
}

// A list setting: its loader (ListSettings.h) and the fallback of its entries.
Row list(const char16_t* key, const char16_t* defaultText,
         void (*load)(Settings&, const QString&, const std::int32_t&), const char16_t* fallback)
{
    Row row = flag(key, nullptr, defaultText, Read::List);
    row.r.list = load;
    // The fallback travels as text in the field OneOf also uses, and ReadSettingRow converts it to
    // a number when it calls the loader. It must be a decimal integer, because QString::toInt
    // gives 0 for anything else.
    row.r.otherwise = QString::fromUtf16(fallback);
    return row;
}

// A setting read or applied by steps of their own; a group names the word its keys share.
Row own(const char16_t* key, const char16_t* defaultText = u"")
{
    // ReadSettingRow returns at once for such a row, so the default given here takes effect only
    // where another step uses it.
    return flag(key, nullptr, defaultText, Read::Own);
}

// A step that Apply runs every time, in its place among the settings.
Row everyApply(Touch touch)
{
    // With no key, no Opt and the read rule left at Own, the row is passed over by ReadSettingRow
    // and by SettingRowOf(Opt). Only code that walks SettingRows() in order meets it.
    Row row;
    row.r.touch = touch;
    return row;
}

// The check boxes share one control name and are told apart by the index; the other control makers
// leave the index at -1.
SettingControl box(int index)
{
    return {Kind::Box, QStringLiteral("chkBox"), index};
}
SettingControl options(const char* name)
{
    return {Kind::Options, QString::fromLatin1(name), -1};
}
SettingControl listIndex(const char* name)
{
    return {Kind::ListIndex, QString::fromLatin1(name), -1};
}
SettingControl listText(const char* name)
{
    return {Kind::ListText, QString::fromLatin1(name), -1};
}
SettingControl ownControl(const char* name)
{
    return {Kind::Own, QString::fromLatin1(name), -1};
}
// Stands for a tracked setting without a control: the row still needs its Opt, because
// SettingRowOf(Opt) must find a row for each enumerator.
const SettingControl noControl{};

std::vector<SettingRow> makeRows()
{
    // The order of the first part is behaviour, not layout: Apply works down it, and several rows
    // depend on what earlier ones have already saved or redrawn. Insert a new dialog setting where
    // its side effects fit, and add its Opt in the header as well. The rows after the second
    // heading have no Opt.
    const std::vector<Row> rows = {
        // ---- Edited by the settings dialog, in the order its Apply takes them over.
        flag(u"AddLR", &Settings::AddLR, u"1").edit(Opt::AddLR, box(4), Take::Direct),
        flag(u"LinedLR", &Settings::LinedLR, u"1").edit(Opt::LinedLR, box(21), Take::Direct),
        flag(u"CustomFields", &Settings::CustomFields, u"1")
            .edit(Opt::CustomFields, box(1), Take::Reread),
        flag(u"AccountFields", &Settings::AccountFields, u"1")
            .edit(Opt::AccountFields, box(20), Take::Reread),
        flag(u"FontItalic", &Settings::FontItalic, u"0", Read::One)
            .site(u"0")
            .edit(Opt::FontItalic, box(25), Take::Direct),
        text(u"ExcelFontName", &Settings::ExcelFontName, u"Arial", Read::InstalledFont)
            .site(u"Arial")
            .edit(Opt::ExcelFontName, listText("cboFonts"), Take::GlobalFirst),
        flag(u"ReplaceXOnMultiplicationSign", &Settings::ReplaceXOnMultiplicationSign, u"0")
            .site(u"0")
            .edit(Opt::ReplaceXOnMultiplicationSign, box(12), Take::Direct),
        flag(u"New10LitInd", &Settings::New10LitInd, u"0")
            .edit(Opt::New10LitInd, box(6), Take::Reread),
        own(u"Admins").edit(Opt::Admins, ownControl("txtAdmins"), Take::Own),
        flag(u"ZoneFields", &Settings::ZoneFields, u"1")
            .edit(Opt::ZoneFields, box(2), Take::Reread, Touch::ZonePreview),
        // Read by the CAD add-in, which draws the toolbar, from its own settings.
        own(u"ViewOfVeltoBar", u"0")
            .edit(Opt::ViewOfVeltoBar, ownControl("cmdViewOfVeltoBar"), Take::Own),
        flag(u"CarryOfRecords", &Settings::CarryOfRecords, u"0")
            .edit(Opt::CarryOfRecords, box(19), Take::Reread),
        own(u"FirstItem", u"1").edit(Opt::FirstItem, ownControl("txtFirstItem"), Take::Own),
        list(u"ItemsStepBeteenRecords", u"1,1,1,1,1,1", &LoadItemsStep, u"1")
            .edit(Opt::ItemsStepBeteenRecords, ownControl("txtItemStep"), Take::Reread),
        list(u"ItemsReserveBeteenSections", u"0,0,0,0,0,0", &LoadItemsReserve, u"0")
            .edit(Opt::ItemsReserveBeteenSections, ownControl("txtItemReserve"), Take::Reread),
        text(u"VariantSpec", &Settings::VariantSpec, u"0")
            .oneOf({u"0", u"1"}, u"0")
            .edit(Opt::VariantSpec, options("optVarSp"), Take::Reread),
        list(u"EmptyRowsBeteenRecords", u"0,0,0,0,0,0,0,0", &LoadEmptyRowsBetweenRecords, u"0")
            .edit(Opt::EmptyRowsBeteenRecords, ownControl("txtEmptyRowsRec"), Take::Reread),
        // The default holds seven items where nine are read, so an absent key gives all nine
        // entries the fallback.
        list(u"EmptyRowsBeteenSections", u"1,1,1,1,1,1,1", &LoadEmptyRowsBetweenSections, u"1")
            .edit(Opt::EmptyRowsBeteenSections, ownControl("txtEmptyRowsSect"), Take::Reread),
        flag(u"Exec552D", &Settings::Exec552D, u"0", Read::One)
            .edit(Opt::Exec552D, box(24), Take::Direct),
        flag(u"MarkSymbols", &Settings::MarkSymbols, u"1")
            .edit(Opt::MarkSymbols, box(3), Take::Direct),
        text(u"SymbolOriginal", &Settings::SymbolOriginal, u"0")
            .edit(Opt::SymbolOriginal, ownControl("txtSym"), Take::GlobalFirst),
        text(u"SymbolBorrow", &Settings::SymbolBorrow, u"1")
            .edit(Opt::SymbolBorrow, ownControl("txtSym"), Take::GlobalFirst),
        text(u"SymbolPrimaryUsed", &Settings::SymbolPrimaryUsed, u"0")
            .edit(Opt::SymbolPrimaryUsed, ownControl("txtSym"), Take::GlobalFirst),
        text(u"SymbolSecondaryUsed", &Settings::SymbolSecondaryUsed, u"1")
            .edit(Opt::SymbolSecondaryUsed, ownControl("txtSym"), Take::GlobalFirst),
        // After the four symbols: their marks are clear by then, so the refilled boxes show the
        // symbols just saved.
        text(u"MarkSymbolsType", &Settings::MarkSymbolsType, u"0")
            .oneElseZero()
            .edit(Opt::MarkSymbolsType, options("optSym"), Take::GlobalFirst, Touch::SymbolTexts),
        flag(u"PedaWithNewPage", &Settings::PedaWithNewPage, u"0")
            .edit(Opt::PedaWithNewPage, box(11), Take::Reread),
        flag(u"ObozRecognition", &Settings::ObozRecognition, u"1")
            .edit(Opt::ObozRecognition, box(8), Take::Own),
        text(u"PageApprovalNote", &Settings::PageApprovalNote, u"Размножать по особому указанию")
            .edit(Opt::PageApprovalNote, ownControl("txtPageApprNote"), Take::Own),
        flag(u"LenOnlyMetr", &Settings::LenOnlyMetr, u"1")
            .edit(Opt::LenOnlyMetr, box(13), Take::Direct, Touch::SpecRefill),
        flag(u"RaisUnderHead", &Settings::RaisUnderHead, u"0")
            .site(u"0")
            .edit(Opt::RaisUnderHead, box(23), Take::Direct, Touch::SpecRefill),
        // Laid out again in the font taken over above.
        text(u"LanguageSpec", &Settings::LanguageSpec, u"0")
            .oneOf({u"0", u"1"}, u"0")
            .site(u"0")
            .edit(Opt::LanguageSpec, options("optLangSp"), Take::Read, Touch::SheetHeading),
        text(u"DocsForWiring", &Settings::DocsForWiring, u"СБ,МЭ,Э3,Э4,ТЭ4,ТБ")
            .edit(Opt::DocsForWiring, ownControl("txtDocsForWiring"), Take::Read),
        text(u"MassForDetaLessDrawing", &Settings::MassForDetaLessDrawing, u"1")
            .oneOf({u"0", u"1", u"2"}, u"1")
            .edit(Opt::MassForDetaLessDrawing, listIndex("cboMassBCH"), Take::Read),
        flag(u"GroupStan", &Settings::GroupStan, u"1").edit(Opt::GroupStan, box(5), Take::Reread),
        flag(u"GroupPrch", &Settings::GroupPrch, u"1").edit(Opt::GroupPrch, box(9), Take::Reread),
        flag(u"GroupMate", &Settings::GroupMate, u"1").edit(Opt::GroupMate, box(10), Take::Reread),
        text(u"Standards", &Settings::Standards, u"GOST,ГОСТ", Read::Own)
            .edit(Opt::Standards, ownControl("lstStan"), Take::Own),
        text(u"ObozNaimFrom", &Settings::ObozNaimFrom, u"1")
            .oneOf({u"0", u"1", u"2", u"3"}, u"1")
            .edit(Opt::ObozNaimFrom, listIndex("cboObozNaimFrom"), Take::GlobalFirst),
        text(u"ObozNaimToPartNumber", &Settings::ObozNaimToPartNumber, u"0")
            .oneOf({u"0", u"1", u"2", u"3"}, u"0")
            .edit(Opt::ObozNaimToPartNumber, listIndex("cboToPnum"), Take::Reread),
        text(u"AttrToNaim", &Settings::AttrToNaim, u"0")
            .oneOf({u"0", u"1", u"2"}, u"0")
            .edit(Opt::AttrToNaim, listIndex("cboAttrToNaim"), Take::Reread, Touch::SpecAttrLabel),
        flag(u"PrimaryUsedFromObozDoc", &Settings::PrimaryUsedFromObozDoc, u"1", Read::One)
            .edit(Opt::PrimaryUsedFromObozDoc, box(26), Take::Reread, Touch::TitleDesignation),
        text(u"IzmlValue", &Settings::IzmlValue, u"Все")
            .oneOf({u"Зам."}, u"Все")
            .site(u"Зам.")
            .edit(Opt::IzmlValue, ownControl("cboIzml"), Take::Reread, Touch::TitleChangeSheet),
        // The logo: both saved first, then the open title-block editor redraws it once.
        flag(u"LogoAdd", &Settings::LogoAdd, u"0", Read::One)
            .edit(Opt::LogoAdd, box(27), Take::Own),
        text(u"LogoPath", &Settings::LogoPath, u"")
            .edit(Opt::LogoPath, ownControl("txtLogoPath"), Take::Own),
        flag(u"OnlyKg", &Settings::OnlyKg, u"0").edit(Opt::OnlyKg, box(16), Take::Direct),
        text(u"LinesExtWeight", &Settings::LinesExtWeight, u"2")
            .oneOf({u"0", u"1", u"3"}, u"2")
            .site(u"2")
            .edit(Opt::LinesExtWeight, listIndex("cboLinesExtWeight"), Take::GlobalFirst),
        text(u"LinesIntWeight", &Settings::LinesIntWeight, u"1")
            .oneOf({u"0", u"2", u"3"}, u"1")
            .site(u"1")
            .edit(Opt::LinesIntWeight, listIndex("cboLinesIntWeight"), Take::GlobalFirst),
        text(u"ProjIndexName", &Settings::ProjIndexName, u"Код")
            .oneOf({u"Шифр"}, u"Код")
            .site(u"Шифр")
            .edit(Opt::ProjIndexName, listText("cboProjIndexName"), Take::Reread,
                  Touch::SpecCodeView),
        own(u"AddLRIfSheetsCountGreateThan", u"2")
            .edit(Opt::AddLRIfSheetsCountGreateThan, ownControl("cboLRSheets"), Take::Own),
        text(u"FirstPageNumber", &Settings::FirstPageNumber, u"1")
            .like(u"[1-9]")
            .edit(Opt::FirstPageNumber, listText("cboFirstPageNumber"), Take::Reread),
        text(u"ObozSortBy", &Settings::ObozSortBy, u"0")
            .oneOf({u"1", u"2"}, u"0")
            .edit(Opt::ObozSortBy, options("optObozSortBy"), Take::GlobalFirst),
        text(u"StanSortBy", &Settings::StanSortBy, u"0")
            .zeroElseOne()
            .edit(Opt::StanSortBy, options("optStanSortBy"), Take::GlobalFirst),
        text(u"PrchSortBy", &Settings::PrchSortBy, u"0")
            .zeroElseOne()
            .edit(Opt::PrchSortBy, options("optPrchSortBy"), Take::GlobalFirst),
        // Before the settings below, which the refill would otherwise show already.
        everyApply(Touch::SpecRefreshAlways),
        text(u"ViewDetaMass", &Settings::ViewDetaMass, u"0")
            .oneElseZero()
            .edit(Opt::ViewDetaMass, box(14), Take::Reread),
        text(u"ViewDetaGeom", &Settings::ViewDetaGeom, u"0")
            .oneElseZero()
            .edit(Opt::ViewDetaGeom, box(15), Take::Reread),
        text(u"FormatLBH", &Settings::FormatLBH, u"1")
            .oneElseZero()
            .edit(Opt::FormatLBH, options("optFormatLBH"), Take::Reread),
        text(u"ViewChildCount", &Settings::ViewChildCount, u"0")
            .oneElseZero()
            .edit(Opt::ViewChildCount, box(7), Take::GlobalFirst),
        // No control of this build edits it.
        text(u"ViewPieces", &Settings::ViewPieces, u"0")
            .oneElseZero()
            .edit(Opt::ViewPieces, noControl, Take::Reread),
        text(u"LBHSpaces", &Settings::LBHSpaces, u"1")
            .oneElseZero()
            .edit(Opt::LBHSpaces, box(17), Take::Reread),
        text(u"ViewNameLanguage", &Settings::ViewNameLanguage, u"0")
            .oneElseZero()
            .edit(Opt::ViewNameLanguage, listIndex("cboViewNameLang"), Take::GlobalFirst),
        text(u"ShowViewScaleIf", &Settings::ShowViewScaleIf, u"0")
            .oneElseZero()
            .edit(Opt::ShowViewScaleIf, options("optShowScaleIf"), Take::Reread),
        text(u"StatrtSpecWindow", &Settings::StatrtSpecWindow, u"0")
            .oneElseZero()
            .edit(Opt::StatrtSpecWindow, options("optStartSpecWin"), Take::GlobalFirst),
        // Sixteen keys, the symbol's number after the word, each a decimal number.
        own(u"PoziSymbolWidth", u"3").edit(Opt::PoziSymbolWidth, noControl, Take::Own),
        text(u"MostanLeaderElbowColor", &Settings::MostanLeaderElbowColor, u"-1")
            .edit(Opt::MostanLeaderElbowColor, noControl, Take::GlobalFirst),
        flag(u"FindNewVer", &Settings::FindNewVer, u"0", Read::One)
            .edit(Opt::FindNewVer, box(22), Take::GlobalFirst),
        // No control of this build edits it.
        text(u"FindNewVerType", &Settings::FindNewVerType, u"1")
            .oneElseZero()
            .edit(Opt::FindNewVerType, noControl, Take::GlobalFirst),
        // The five parameter-name lists, by the kind chosen in "cboAttrNamesFor".
        own(u"AttrNamesFor").edit(Opt::AttrNamesFor, ownControl("txtAttrNames"), Take::Own),
        element(u"AttrNamesForLength", &attrNames<0>, u"L,PL,G_L"),
        element(u"AttrNamesForWidth", &attrNames<1>, u"Width"),
        element(u"AttrNamesForHeight", &attrNames<2>, u"Height"),
        element(u"AttrNamesForArea", &attrNames<3>, u"Area"),
        element(u"AttrNamesForVolume", &attrNames<4>, u"Volume"),
        // The three parts-list titles, in the boxes "txtPartsListTitle(0)" to "(2)".
        own(u"PartsListTitleFor")
            .edit(Opt::PartsListTitles, ownControl("txtPartsListTitle"), Take::Own),
        text(u"PartsListTitleForItem", &Settings::PartsListTitleForItem, u"ITEM", Read::NonEmpty),
        text(u"PartsListTitleForPartNumber", &Settings::PartsListTitleForPartNumber, u"PART NUMBER",
             Read::NonEmpty),
        text(u"PartsListTitleForDescription", &Settings::PartsListTitleForDescription,
             u"DESCRIPTION", Read::NonEmpty),
        // "AttrubuteToTitle" and "AttrubuteToModel" numbered by the title field.
        own(u"AttrubuteToTitle").edit(Opt::TitleFieldMap, ownControl("lvParam"), Take::Own),

        // ---- Read at start-up, edited by single windows only.
        flag(u"SaveFile", &Settings::SaveFile, u"1"),
        flag(u"FindReferencesTT", &Settings::FindReferencesTT, u"1"),
        text(u"RenewProject", &Settings::RenewProject, u"1").zeroElseOne(),
        text(u"RenewIzmeDate", &Settings::RenewIzmeDate, u"0").like(u"[12]"),
        text(u"RenewDesiDate", &Settings::RenewDesiDate, u"0").like(u"[12]"),
        text(u"RenewChecDate", &Settings::RenewChecDate, u"0").like(u"[12]"),
        text(u"RenewTconDate", &Settings::RenewTconDate, u"0").like(u"[12]"),
        text(u"RenewAddfDate", &Settings::RenewAddfDate, u"0").like(u"[12]"),
        text(u"RenewNconDate", &Settings::RenewNconDate, u"0").like(u"[12]"),
        text(u"RenewApprDate", &Settings::RenewApprDate, u"0").like(u"[12]"),
        flag(u"Autosorting", &Settings::Autosorting, u"1"),
        flag(u"ViewCodes", &Settings::ViewCodes, u"0"),
        flag(u"ShowMessage", &Settings::ShowMessage, u"1"),
        // The two sources of a specification exclude each other (GetSettingReg).
        flag(u"SpecByRamsolDoc", &Settings::SpecByRamsolDoc, u"0", Read::One).site(u"1"),
        flag(u"SpecByDrawing", &Settings::SpecByDrawing, u"0", Read::One).site(u"0"),
        flag(u"FindPartDraw", &Settings::FindPartDraw, u"0"),
        flag(u"TTPointsWithPoints", &Settings::TTPointsWithPoints, u"0", Read::One),
        flag(u"TTIndentedLine", &Settings::TTIndentedLine, u"0"),
    };
    // Strips the builder and keeps the plain rows. This happens before anyone can hold a pointer
    // to a row, so copying them here is harmless.
    std::vector<SettingRow> out;
    out.reserve(rows.size());
    for (const Row& row : rows)
        out.push_back(row.r);
    return out;
}

// Finds the first row that satisfies the match by walking the table. Without a match it yields the
// front row, that of AddLR, so a global added without a row would get the key and rule of AddLR
// instead of an error.
template <class Match> const SettingRow& rowWhere(Match match)
{
    const std::vector<SettingRow>& rows = SettingRows();
    const auto it = std::find_if(rows.begin(), rows.end(), match);
    return it != rows.end() ? *it : rows.front(); // every global asked for has its row
}

} // namespace

// Resolves the two ways a row can name its text, a direct member or an element function. The
// result is null for flags, list settings, group rows and the step without a setting, so callers
// must check it unless the read rule guarantees a text. The pointer leads into s and lives no
// longer than s does.
QString* SettingRow::textIn(Settings& s) const
{
    if (text) return &(s.*text);
    if (textOf) return &textOf(s);
    return nullptr;
}

const QString* SettingRow::textIn(const Settings& s) const
{
    // The cast is needed because textOf takes a non-const Settings. The lookup itself changes
    // nothing, and the result goes out as a pointer to const.
    return textIn(const_cast<Settings&>(s));
}

const std::vector<SettingRow>& SettingRows()
{
    // Built on the first call and not changed afterwards, so the addresses of the rows stay valid.
    // The lookup tables below store such addresses; making this vector modifiable would leave them
    // dangling after a reallocation.
    static const std::vector<SettingRow> rows = makeRows();
    return rows;
}

const SettingRow& SettingRowOf(Opt opt)
{
    // Turns the search into an index by the enumerator's number. Its size comes from kOptCount,
    // which is computed from TitleFieldMap, so that enumerator must remain the last one, or the
    // numbers after it would fall outside the vector.
    static const std::vector<const SettingRow*> byOpt = [] {
        std::vector<const SettingRow*> v(std::size_t(kOptCount), nullptr);
        // The test asks whether an Opt is present, not what it is worth: AddLR has the number 0
        // and is still entered. Element rows, single-window rows and the step without a setting
        // are left out.
        for (const SettingRow& row : SettingRows())
            if (row.opt) v[std::size_t(*row.opt)] = &row;
        return v;
    }();
    // Requires a row for the Opt asked for; an enumerator without one would leave a null entry
    // here.
    return *byOpt[std::size_t(opt)];
}

// Compares pointers to member, so the flag must belong to one row only. A null argument would
// match the first row that has no flag.
const SettingRow& SettingRowOf(bool Settings::*flag)
{
    return rowWhere([flag](const SettingRow& r) { return r.flag == flag; });
}

// Finds only rows that name their text directly. The parameter-name lists leave that member null
// and are reached through AttrNamesRows.
const SettingRow& SettingRowOf(QString Settings::*text)
{
    return rowWhere([text](const SettingRow& r) { return r.text == text; });
}

const std::array<const SettingRow*, 5>& AttrNamesRows()
{
    // The position in the array equals the template index, and so the element of AttrNamesFor.
    // Changing the order here would pair a kind with the key of another.
    static const std::array<const SettingRow*, 5> rows = {
        &rowWhere([](const SettingRow& r) { return r.textOf == &attrNames<0>; }),
        &rowWhere([](const SettingRow& r) { return r.textOf == &attrNames<1>; }),
        &rowWhere([](const SettingRow& r) { return r.textOf == &attrNames<2>; }),
        &rowWhere([](const SettingRow& r) { return r.textOf == &attrNames<3>; }),
        &rowWhere([](const SettingRow& r) { return r.textOf == &attrNames<4>; }),
    };
    return rows;
}

const std::array<const SettingRow*, 3>& PartsListTitleRows()
{
    // The group row "PartsListTitleFor" holds no global, so the three titles are looked up by
    // their own members. Callers rely on this order to tell them apart.
    static const std::array<const SettingRow*, 3> rows = {
        &SettingRowOf(&Settings::PartsListTitleForItem),
        &SettingRowOf(&Settings::PartsListTitleForPartNumber),
        &SettingRowOf(&Settings::PartsListTitleForDescription),
    };
    return rows;
}

// Brings one row's value into s. The order of the checks matters: rows with steps of their own
// leave first, then lists go to their loader, then the site text takes precedence, and only what
// remains is read from the store and put through the read rule. Nothing is written back to the
// store here.
void ReadSettingRow(Settings& s, const SettingRow& row, const QString& exeName, bool siteProfile)
{
    if (row.read == Read::Own || row.key.isEmpty()) return;
    // Handled before the site text and the switch, because a list row has neither a flag nor a
    // text global to write to. The site profile therefore has no effect on lists.
    if (row.read == Read::List) {
        // For "ItemsStepBeteenRecords" the fallback text "1" arrives as the number 1. The loader
        // takes it by reference to a temporary that lasts only for this call.
        row.list(s, exeName, row.otherwise.toInt());
        return;
    }
    // Null for a flag row, which is why the site branch tests both targets. The text cases of the
    // switch use it unchecked and depend on the builders pairing those rules with a text.
    QString* global = row.textIn(s);
    // Leaves without touching the store, so a stored value is ignored while the profile is on.
    // SpecByRamsolDoc with "1" becomes true and SpecByDrawing with "0" becomes false, whatever the
    // user had saved.
    if (siteProfile && row.site) {
        if (row.flag) s.*row.flag = *row.site == QLatin1String("1");
        if (global) *global = *row.site;
        return;
    }
    // An absent key yields the default, which then passes through the rule like a stored text. For
    // a OneOf row the two fallbacks can differ: StanSortBy gives "0" when the key is absent, but
    // "1" when the stored text is "x".
    const QString v = ReadSettingText(exeName, row.key, row.defaultText);
    switch (row.read) {
    // An empty or unexpected text counts as on; just the exact text "0" switches the flag off.
    case Read::NotZero:
        s.*row.flag = v != QLatin1String("0");
        return;
    // The opposite bias: "true", "01" or an empty text leave the flag off.
    case Read::One:
        s.*row.flag = v == QLatin1String("1");
        return;
    case Read::Text:
        *global = v;
        return;
    // The comparison is exact, including case and spaces, so " 1" is not "1" and becomes the row's
    // otherwise text.
    case Read::OneOf:
        *global = row.kept.contains(v) ? v : row.otherwise;
        return;
    // Only a text of length zero is replaced; a title made of blanks is kept.
    case Read::NonEmpty:
        *global = v.isEmpty() ? row.defaultText : v;
        return;
    // The pattern is the first entry of kept, put there by like(). Using value(0) yields an empty
    // pattern instead of an out-of-range access if a row has none.
    case Read::Like:
        *global = rt::Like(v, row.kept.value(0)) ? v : row.defaultText;
        return;
    // The name must match an installed family in upper and lower case as well. The default is
    // taken without being looked up, so it can name a font the machine lacks.
    case Read::InstalledFont:
        *global = sys::InstalledFontFamilies().contains(v, Qt::CaseSensitive) ? v : row.defaultText;
        return;
    // Both rules have already returned above. Naming them keeps the switch complete without a
    // default branch, so a compiler that warns about unhandled enumerators can point out a newly
    // added rule.
    case Read::List:
    case Read::Own:
        return;
    }
}

} // namespace velto
