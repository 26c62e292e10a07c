#pragma once

#include "core/SpecSection.h"
#include "core/TitleFieldIndex.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>

namespace velto {

// The start-up settings: one member a key, named after the key, loaded by GetSettingReg.
// Before the first load every text is empty, every flag false and every number 0.
struct Settings {
    // True when the site-profile marker file lies in the program folder at the last load.
    bool SiteProfile = false;

    // Custom-property table: one row per title field (TitleField), four texts a row:
    // model property name, to-title flag, run-time value, caption.
    static constexpr int CustomPropertyRows = TitleFieldCount;
    static constexpr int CustomPropertyCols = 4;
    using TitleFields = std::array<std::array<QString, CustomPropertyCols>, CustomPropertyRows>;
    // The columns of a row of the table.
    enum TitleFieldColumn : std::size_t {
        ModelParamName = 0, // the model's user-defined property mirroring the field; empty: none
        ToTitleFlag = 1,    // "1": the field is written into the drawing's title block
        OneLineValue = 2,   // the field on one line, as last read from or written to the model
        FieldCaption = 3,   // the caption the settings dialog shows
    };
    TitleFields CustomProperties;

    bool SaveFile = false;
    bool FindReferencesTT = false;
    bool AddLR = false;
    bool LinedLR = false;
    bool CustomFields = false;
    bool AccountFields = false;
    bool ZoneFields = false;
    bool ReplaceXOnMultiplicationSign = false;
    bool New10LitInd = false;
    QString LinesExtWeight;
    QString LinesIntWeight;
    bool FontItalic = false;
    QString ExcelFontName;
    QString RenewProject;
    QString ProjIndexName;
    QString RenewIzmeDate;
    QString RenewDesiDate;
    QString RenewChecDate;
    QString RenewTconDate;
    QString RenewAddfDate;
    QString RenewNconDate;
    QString RenewApprDate;
    bool PrimaryUsedFromObozDoc = false;
    QString IzmlValue;
    bool LogoAdd = false;
    QString LogoPath;
    std::int16_t AddLRIfSheetsCountGreateThan = 0;
    QString FirstPageNumber;
    bool Autosorting = false;
    bool PedaWithNewPage = false;
    bool ObozRecognition = false;
    std::int32_t FirstItem = 0;

    // List settings, one whole number per section, each stored as one comma-joined list whose
    // entries stand for the sections named here, in this order. Read an entry by its section
    // through the accessors below: they alone know where each list begins.
    static constexpr std::array<SpecSection, 6> ItemsStepSections{
        SpecSection::Complexes,     SpecSection::Assemblies, SpecSection::Parts,
        SpecSection::StandardItems, SpecSection::OtherItems, SpecSection::Materials};
    static constexpr std::array<SpecSection, 6> ItemsReserveSections{
        SpecSection::Assemblies, SpecSection::Parts,     SpecSection::StandardItems,
        SpecSection::OtherItems, SpecSection::Materials, SpecSection::Wiring};
    // Both empty-rows lists; the rows before the headings have the rows before the notes last.
    static constexpr std::array<SpecSection, 8> EmptyRowsSections{
        SpecSection::Documentation, SpecSection::Complexes,     SpecSection::Assemblies,
        SpecSection::Parts,         SpecSection::StandardItems, SpecSection::OtherItems,
        SpecSection::Materials,     SpecSection::Kits};
    std::array<std::int32_t, ItemsStepSections.size()> ItemsStepBeteenRecords{};
    std::array<std::int32_t, ItemsReserveSections.size()> ItemsReserveBeteenSections{};
    std::array<std::int32_t, EmptyRowsSections.size()> EmptyRowsBeteenRecords{};
    std::array<std::int32_t, EmptyRowsSections.size() + 1> EmptyRowsBeteenSections{};

    // Each throws std::out_of_range for a section its list holds no entry for.
    // The step between the item numbers of a section ("1" to "6").
    std::int32_t itemsStep(SpecSection section) const;
    // The item numbers left free before a section ("2" to "6") or before each wiring group.
    std::int32_t itemsReserve(SpecSection section) const;
    // The empty rows between two lines of a section ("0" to "7").
    std::int32_t emptyRowsBetweenRecords(SpecSection section) const;
    // The empty rows before the heading of a section ("0" to "7").
    std::int32_t emptyRowsBeforeHeading(SpecSection section) const;
    // The empty rows before the block of notes.
    std::int32_t emptyRowsBeforeNotes() const;

    QString VariantSpec;
    QString LanguageSpec;
    QString PageApprovalNote;
    QString DocsForWiring;
    QString MassForDetaLessDrawing;
    bool Exec552D = false;
    bool MarkSymbols = false;
    QString MarkSymbolsType;
    QString SymbolOriginal;
    QString SymbolBorrow;
    QString SymbolPrimaryUsed;
    QString SymbolSecondaryUsed;
    bool LenOnlyMetr = false;
    bool RaisUnderHead = false;
    bool GroupStan = false;
    bool GroupPrch = false;
    bool GroupMate = false;
    QString Standards;
    QString ObozSortBy;
    QString StanSortBy;
    QString PrchSortBy;
    bool ViewCodes = false;
    bool ShowMessage = false;
    bool CarryOfRecords = false;
    bool SpecByRamsolDoc = false;
    bool SpecByDrawing = false;
    bool FindPartDraw = false;
    QString ObozNaimFrom;
    QString ObozNaimToPartNumber;
    QString AttrToNaim;
    bool OnlyKg = false;
    QString ViewDetaMass;
    QString ViewDetaGeom;
    QString FormatLBH;
    QString LBHSpaces;
    QString ViewNameLanguage;
    QString ShowViewScaleIf;
    QString StatrtSpecWindow;
    QString PartsListTitleForItem;
    QString PartsListTitleForPartNumber;
    QString PartsListTitleForDescription;

    // Attribute names of the model dimensions: length, width, height, area, volume.
    std::array<QString, 5> AttrNamesFor;

    bool TTPointsWithPoints = false;
    bool TTIndentedLine = false;
    double TTLineSpacing = 0;
    QString ViewChildCount;
    QString ViewPieces;

    // Widths in millimetres of the sixteen item-number symbols, as stored.
    std::array<QString, 16> PoziSymbolWidth;

    QString MostanLeaderElbowColor;
    bool FindNewVer = false;
    QString FindNewVerType;
};

} // namespace velto
