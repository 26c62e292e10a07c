#pragma once

#include "core/Settings.h"
#include "ui/settings/OptionsState.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velto::options {

// The decisions of the settings dialog, without widgets.

// ---- Frame ----------------------------------------------------------------------------------

// One tab of the page strip: caption, key, tool tip, and whether its page is shown with the
// CAD application this program works with (tab k owns the page "fraOptions(k-1)").
struct OptionsTab {
    QString caption;
    QString key;
    QString toolTip;
    bool shown;
};
// The eight tabs of the strip: a tab whose page is not shown (the pages of other hosts) has
// neither caption nor tool tip, and the strip hides it, so that no tab a user can choose opens
// an empty page.
const std::array<OptionsTab, 8>& OptionsTabs();

// Where the dialog's window, `frame` with its title bar, stands so that all of it lies on the
// screen's free area: moved no further than it takes, to the area's top left where it is larger.
QPoint OptionsOnScreen(const QRect& frame, const QRect& available);

// The tab the dialog opens on from the stored last tab: a whole number 1 to 8 of a tab shown,
// else tab 1 (an empty text, a number out of range, a hidden tab or no number at all).
int LastTabFromStored(const QString& stored);

// Where a page lies in twips: the selected one at (240, 540) in the size of the first page,
// the others far to the left.
inline constexpr int kPageLeft = 240;
inline constexpr int kPageTop = 540;
inline constexpr int kPageWidth = 6600;
inline constexpr int kPageHeight = 7950;
inline constexpr int kPageAway = -20000;

// ---- Pages as they open ---------------------------------------------------------------------

// The list index a stored number selects in a list of `count` items whose first item stands
// for `first`; none for a text that is no whole number or lies outside the list.
std::optional<int> ListIndexOf(const QString& stored, int count, int first = 0);

// The fonts the design page offers: the installed families named exactly "Arial" or
// "ISOCPEUR", in the order they are listed.
QStringList FontChoices(const QStringList& installed);

// Whether the sheet count of the change-registration sheet can be changed: the sheet is added
// and the installation has no site profile or the user is an administrator of the database.
bool SheetCountEnabled(bool addLR, bool siteProfile, bool adminUser);

// The administrators box: the current administrators joined by ", " (no name listed: empty).
QString AdminsShown(const QStringList& admins);

// The lines of the standards' list: the built-in prefixes in their order, the two spellings of
// GOST as one line in Cyrillic, "ГОСТ", which stands for both (the setting keeps both, and both
// are read in designations).
QStringList StandardLines();
// Per line of the list, whether the "Standards" setting names it exactly (letter case counts;
// the line "ГОСТ" by either spelling).
QList<bool> StandardsChecked(const QStringList& lines, const QString& standards);

// The wiring document codes with ", " between them.
QString WiringCodesShown(const QString& stored);

// The parts-list column names are the program's defaults ("ITEM", "PART NUMBER",
// "DESCRIPTION", compared exactly).
bool PartsListTitlesAreDefault(const QString& item, const QString& partNumber,
                               const QString& description);

// The label of the CAD toolbar look ("0", "1", "2"; any other look: empty) and the button that
// shows it (button 0 for a look that is none of the three).
QString ToolbarLookCaption(const QString& look);
int ToolbarLookButton(const QString& look);

// The caption of the second dimension format: "L =", "B =", "H =" with blanks, else without,
// one a line.
QString FormatLBHCaption(bool spaces);

// The fixed captions of the 38 title fields, by field index.
const std::array<QString, Settings::CustomPropertyRows>& TitleFieldCaptions();

// The frequent materials of a frequent-materials list: the lines after its last heading line
// (all lines when it has none).
QStringList FrequentNames(const QStringList& frequentList, const QString& frequentHeading,
                          const QString& infrequentHeading);
// The rows of a material view (0 all, 1 frequent, 2 rarely used; another view none): the
// non-empty names of the catalogue in its order, each with whether it is frequent.
std::vector<std::pair<QString, bool>> MaterialRows(const QStringList& all,
                                                   const QStringList& frequent, int view);
// The three view captions with their counts: all, frequent (a name listed twice in the
// catalogue counts twice), rarely used.
std::array<QString, 3> MaterialViewCaptions(const QStringList& all, const QStringList& frequent);

// ---- Check-box settings ---------------------------------------------------------------------

// The preview pictures for the line weights (list indexes of the horizontal and the outline
// weights) and the boxes of the accounting, customer and zone columns.
struct PreviewKeys {
    QString drawing; // the drawing's title block ("ThinAccoNoCust")
    QString list;    // the list of elements' ("ThinAccoNoCustNoZona")
};
PreviewKeys PreviewKeysFor(int intWeightIndex, int extWeightIndex, bool accounting, bool customer,
                           bool zone);
// Every key of the preview image list: "LR" and the 24 title-block pictures.
QStringList PreviewImageKeys();

// The setting a check box records and whether it is recorded as text ("0", "1", "2"), from
// the rows of the settings table whose control is a box; none for the two boxes without a
// setting below.
struct BoxSetting {
    int box;
    Opt opt;
    bool text;
};
const std::vector<BoxSetting>& BoxSettings();
std::optional<BoxSetting> BoxSettingOf(int box);
// The index in the array "chkBox" of the box that edits a box-backed setting.
int BoxOf(Opt opt);
// The boxes without a setting: "Указывать длину только в метрах" on the dialog itself, kept
// hidden, and the explanation of the automatic mass units on the title-block page.
inline constexpr int kUnboundMetresBox = 0;
inline constexpr int kMassUnitsBox = 18;

// The value a box of that setting shows for its current setting (0 or 1; a text setting
// other than "0" and "1" counts as its number; the lined sheet is shown off while the sheet
// itself is off).
int BoxValueFor(const Settings& s, const BoxSetting& b);

// Records every box-backed setting from the states of all boxes (0 clear, 1 checked, 2 grey):
// a Boolean is on exactly when its box is checked, a text setting is the state as text;
// "LinedLR" is on only while "AddLR" is pending on. Each mark compares with the current
// setting.
void RecordCheckBoxes(OptionsState& state, const std::vector<int>& boxes, const Settings& s);

// ---- Numbering, blank rows and variant --------------------------------------------------------

// A first item number is a whole number 1 to 999 without a leading zero.
bool FirstItemAccepted(const QString& text);
// Records the first item number typed; an entry that is not accepted keeps the current number
// pending. Returns whether the entry was accepted (else the box shows it in red).
bool RecordFirstItem(OptionsState& state, const QString& text, std::int32_t current);

// A box of the per-section lists takes a whole number 0 to 99 without a leading zero.
bool ItemRowAccepted(const QString& text);
// Records a per-section list from all its boxes: while any box is red the stored list stays
// pending; else the boxes' texts joined with ",". Marked when the pending list differs from
// the stored one.
void RecordItemRows(OptionsState& state, Opt opt, const QStringList& boxes, const QList<bool>& red,
                    const QString& stored);

// ---- Design page -------------------------------------------------------------------------------

// The font preview for the family the preview label got: its point size and how far it stands
// above the font list (twips); none for a family other than "Arial" and "ISOCPEUR".
struct FontPreview {
    int pointSize;
    int raiseTwips;
};
std::optional<FontPreview> FontPreviewFor(const QString& family);

// The administrators typed: blanks removed, runs of commas made one, a comma at the end and
// then one at the start dropped; one empty login for an empty text.
QStringList CleanAdmins(const QString& typed);
// Whether the typed administrators differ from the current ones: not when both name nobody;
// else when the counts differ or not every current login is among the typed ones (letter case
// counts).
bool AdminsChanged(const QStringList& pending, const QStringList& current);

// ---- Title-block page
// ----------------------------------------------------------------------------

// The picture filters of the logo selection, in the order the dialog offers them.
const std::vector<std::pair<QString, QString>>& LogoFilters();
// A logo file is taken when it is a file and its path holds a ".".
bool LogoFileFound(const QString& path);
// The change-table value of a list item: "Все" or "Зам." after the opening quote; none for
// another item (the pending value then stays as it was).
std::optional<QString> IzmlValueOf(const QString& item);

// ---- Specification page
// --------------------------------------------------------------------------

// The "Standards" value of the list's lines: the two spellings of GOST always, then every
// further checked line in list order.
QString StandardsOf(const QStringList& lines, const QList<bool>& checked);
// The approval note as it is kept: trimmed, runs of line breaks and of blanks made one, no
// blank beside a line break.
QString ApprovalNoteOf(const QString& typed);
// The wiring document codes without blanks.
QString WiringCodesOf(const QString& typed);

// ---- CAD pages ---------------------------------------------------------------------------------

// The toolbar view after the one whose button was clicked ("0" to "1" to "2" to "0").
QString NextToolbarLook(int clickedButton);
// The letters of view names in the chosen language (0 Cyrillic, 1 Latin).
QString ViewNameLetters(int language);
// The parameter names typed: no comma at either end, no blank beside a comma, single blanks;
// an empty result gives the kind's default.
QString AttrNamesOf(const QString& typed, const QString& defaultNames);

// ---- Title-field map
// -----------------------------------------------------------------------------

// Whether a model parameter name is already given to another row of the map (exact
// comparison; an empty name never is).
bool TitleMapNameTaken(const Settings::TitleFields& map, int row, const QString& name);
// Whether the map's parameter names or to-title flags differ from the table's.
bool TitleMapDiffers(const Settings::TitleFields& pending, const Settings::TitleFields& table);

} // namespace velto::options
