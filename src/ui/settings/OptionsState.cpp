// The settings the dialog tracks: each setting's key and pending value recorded with its changed
// mark, and whether applying is enabled.

#include "ui/settings/OptionsState.h"

#include <algorithm>

namespace velto::options {

QString OptKeyName(Opt opt)
{
    static const std::array<const char*, kOptCount> names = {
        "AddLR",
        "LinedLR",
        "CustomFields",
        "AccountFields",
        "ZoneFields",
        "ReplaceXOnMultiplicationSign",
        "New10LitInd",
        "FontItalic",
        "ViewOfVeltoBar",
        "PedaWithNewPage",
        "Admins",
        "ObozRecognition",
        "CarryOfRecords",
        "FirstItem",
        "ItemsStepBeteenRecords",
        "ItemsReserveBeteenSections",
        "VariantSpec",
        "EmptyRowsBeteenRecords",
        "EmptyRowsBeteenSections",
        "Exec552D",
        "MarkSymbols",
        "MarkSymbolsType",
        "SymbolOriginal",
        "SymbolBorrow",
        "SymbolPrimaryUsed",
        "SymbolSecondaryUsed",
        "LenOnlyMetr",
        "RaisUnderHead",
        "PageApprovalNote",
        "DocsForWiring",
        "MassForDetaLessDrawing",
        "GroupStan",
        "GroupPrch",
        "GroupMate",
        "Standards",
        "PrimaryUsedFromObozDoc",
        "IzmlValue",
        "LogoAdd",
        "LogoPath",
        "OnlyKg",
        "LinesIntWeight",
        "LinesExtWeight",
        "ExcelFontName",
        "AddLRIfSheetsCountGreateThan",
        "ProjIndexName",
        "FirstPageNumber",
        "ObozSortBy",
        "StanSortBy",
        "PrchSortBy",
        "ObozNaimToPartNumber",
        "ObozNaimFrom",
        "AttrToNaim",
        "AttrNamesFor",
        "PartsListTitleFor",
        "PoziSymbolWidth",
        "MostanLeaderElbowColor",
        "LanguageSpec",
        "ViewDetaMass",
        "ViewDetaGeom",
        "FormatLBH",
        "LBHSpaces",
        "ViewChildCount",
        "ViewPieces",
        "FindNewVer",
        "FindNewVerType",
        "ViewNameLanguage",
        "ShowViewScaleIf",
        "StatrtSpecWindow",
        "AttrubuteToTitle",
    };
    return QString::fromLatin1(names[size_t(opt)]);
}

void OptionsState::record(Opt opt, const QVariant& value, bool changed)
{
    m_pending[size_t(opt)] = value;
    m_changed[size_t(opt)] = changed;
}

bool OptionsState::ApplyEnabled() const
{
    return std::any_of(m_changed.begin(), m_changed.end(), [](bool on) { return on; });
}

} // namespace velto::options
