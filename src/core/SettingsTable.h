#pragma once

// The settings as one table: a row a setting with its key, its global, its default and read
// rule, and, for a setting the settings dialog edits, its tracked setting, its control, how
// applying takes it over and what else that touches.

#include "core/Settings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velto {

// The settings the settings dialog tracks, in the order the dialog declares them: one pending
// value and one changed mark each. A group (the administrators, the five parameter-name lists,
// the three parts-list titles, the sixteen symbol widths, the title-field map) has one mark for
// all its keys.
enum class Opt : int {
    AddLR,
    LinedLR,
    CustomFields,
    AccountFields,
    ZoneFields,
    ReplaceXOnMultiplicationSign,
    New10LitInd,
    FontItalic,
    ViewOfVeltoBar,
    PedaWithNewPage,
    Admins,
    ObozRecognition,
    CarryOfRecords,
    FirstItem,
    ItemsStepBeteenRecords,
    ItemsReserveBeteenSections,
    VariantSpec,
    EmptyRowsBeteenRecords,
    EmptyRowsBeteenSections,
    Exec552D,
    MarkSymbols,
    MarkSymbolsType,
    SymbolOriginal,
    SymbolBorrow,
    SymbolPrimaryUsed,
    SymbolSecondaryUsed,
    LenOnlyMetr,
    RaisUnderHead,
    PageApprovalNote,
    DocsForWiring,
    MassForDetaLessDrawing,
    GroupStan,
    GroupPrch,
    GroupMate,
    Standards,
    PrimaryUsedFromObozDoc,
    IzmlValue,
    LogoAdd,
    LogoPath,
    OnlyKg,
    LinesIntWeight,
    LinesExtWeight,
    ExcelFontName,
    AddLRIfSheetsCountGreateThan,
    ProjIndexName,
    FirstPageNumber,
    ObozSortBy,
    StanSortBy,
    PrchSortBy,
    ObozNaimToPartNumber,
    ObozNaimFrom,
    AttrToNaim,
    AttrNamesFor,
    PartsListTitles,
    PoziSymbolWidth,
    MostanLeaderElbowColor,
    LanguageSpec,
    ViewDetaMass,
    ViewDetaGeom,
    FormatLBH,
    LBHSpaces,
    ViewChildCount,
    ViewPieces,
    FindNewVer,
    FindNewVerType,
    ViewNameLanguage,
    ShowViewScaleIf,
    StatrtSpecWindow,
    TitleFieldMap,
};

inline constexpr int kOptCount = int(Opt::TitleFieldMap) + 1;

// How the start-up load turns the text of a key (its default when the key is not stored) into
// its global.
enum class SettingRead {
    Text,          // as it is
    NotZero,       // a flag: on unless the text is "0"
    One,           // a flag: on only for the text "1"
    OneOf,         // kept when it is one of `kept`, else `otherwise`
    NonEmpty,      // the default in place of an empty text
    Like,          // kept when it is like the pattern `kept`, else the default
    InstalledFont, // kept when a font family of that name is installed, else the default
    List,          // a list setting read by `list`, `otherwise` its fallback
    Own,           // read by a step of its own
};

// How applying the settings dialog takes a changed setting over into its global.
enum class SettingTake {
    None,        // the dialog does not edit it
    Direct,      // written, then the global takes the pending value
    GlobalFirst, // the global takes the pending value, then it is written from the global
    Read,        // written and read back into the global; the mark stays set when the text
                 // read is not the text written
    Reread,      // written and read back by the read rule (without the site profile)
    Own,         // by a step of its own
};

// The control of the settings dialog that edits a setting.
struct SettingControl {
    enum Kind {
        None,
        Box,       // the check box `index` of the array "chkBox"
        Options,   // an array of option buttons: the index of the selected one, as text
        ListIndex, // a drop-down list: the index of the chosen item, as text
        ListText,  // a drop-down list: the text of the chosen item
        Own,       // a control with handlers of its own
    };
    Kind kind = None;
    QString name;
    int index = -1;
};

// What applying a changed setting touches besides its key and its global.
enum class SettingTouch {
    Nothing,
    ZonePreview,       // the dialog's preview of the list of elements, redrawn
    SymbolTexts,       // the dialog's two symbol boxes, refilled for the kind
    SpecRefill,        // the open specification window, refilled with its selection
    SheetHeading,      // the heading row of an editable variant A sheet, laid out again
    SpecAttrLabel,     // the open specification window's attributes-into-name command, relabelled
    SpecCodeView,      // the open specification window's execution-codes box, recaptioned
    TitleDesignation,  // the open title-block editor's designation, evaluated again
    TitleChangeSheet,  // the open title-block editor's sheet column of the change block
    SpecRefreshAlways, // a row without a setting: on every Apply, the specification window
                       // refilled when the dialog was opened over it (SettingRows())
};

// One setting.
struct SettingRow {
    // The key in section "Settings"; a group's row has the word its keys share.
    QString key;
    // The global: a flag, a text, or an element of a list of texts (or none: a group, or a
    // global read by a step of its own).
    bool Settings::*flag = nullptr;
    QString Settings::*text = nullptr;
    QString& (*textOf)(Settings&) = nullptr;
    QString defaultText;
    SettingRead read = SettingRead::Own;
    QStringList kept;  // OneOf: the texts kept; Like: the pattern
    QString otherwise; // OneOf: what any other text becomes; List: the fallback
    void (*list)(Settings&, const QString& exeName, const std::int32_t& fallback) = nullptr;
    // The text a site profile fixes in place of the stored one.
    std::optional<QString> site;

    // The settings dialog: the tracked setting, its control, how Apply takes it over and what
    // else that touches.
    std::optional<Opt> opt;
    SettingControl control;
    SettingTake take = SettingTake::None;
    SettingTouch touch = SettingTouch::Nothing;

    // The text global in the settings, or none.
    QString* textIn(Settings& s) const;
    const QString* textIn(const Settings& s) const;
};

// Every start-up setting. Those the settings dialog edits come first, in the order its Apply
// takes them over (rows of its own steps among them); a row with neither key nor setting is a
// step Apply runs every time. The keys only single windows read follow.
const std::vector<SettingRow>& SettingRows();
// The row of a tracked setting (every one has a row).
const SettingRow& SettingRowOf(Opt opt);
// The row of a global.
const SettingRow& SettingRowOf(bool Settings::*flag);
const SettingRow& SettingRowOf(QString Settings::*text);

// The rows of the five parameter-name lists of the model dimensions, by kind: length, width,
// height, area, volume (the elements of AttrNamesFor).
const std::array<const SettingRow*, 5>& AttrNamesRows();
// The rows of the three parts-list titles: item, part number, description.
const std::array<const SettingRow*, 3>& PartsListTitleRows();
// The word of the keys that map a title field to a model parameter, numbered by the field
// (the row of the title-field map names the word of its to-title flags).
inline const QString kTitleFieldModelKey = QStringLiteral("AttrubuteToModel");

// Reads the key of a row (not of its own steps) from the store of the program named exeName
// into its global by the row's read rule; with the site profile on, a row's site text stands
// for the stored one. A list that cannot be read throws rt::Error (ListSettings.h).
void ReadSettingRow(Settings& s, const SettingRow& row, const QString& exeName, bool siteProfile);

} // namespace velto
