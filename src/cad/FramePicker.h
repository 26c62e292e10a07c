#pragma once

// The decisions of the frame window: the picture's scale and the window's size per format,
// the moves between formats that the pointer gestures make, the text that names a choice,
// the definition name built from the picture's texts, the title-block names the window
// recognises, and the items of the sheet-choice lists. The window moves values between
// these functions and its controls; tests call them directly.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace velto::frame {

// A choice on the picture: format code ("A3", "A4x3"), orientation ("v" portrait, "h"
// landscape) and sheet kind ("1" first sheet, "2" next sheet).
struct Choice {
    QString format;
    QString orientation;
    QString sheetKind;
    bool operator==(const Choice&) const = default;
};

// ---- Scale and window size --------------------------------------------------------------

// Width and height of a picture in points by its key (format followed by orientation,
// compared exactly); 0 for any other key.
float FrameWidth(const QString& key);
float FrameHeight(const QString& key);

// The window's outer size in twips for the key of the sheet picture; false when the window
// keeps whatever size it has (A4, A5, A4x6 to A4x9, unknown keys).
bool WindowSizeForKey(const QString& key, int& widthTwips, int& heightTwips);

// The window's outer size (twips) held to the screen's available area: a window larger than the
// area takes its width or height.
QSize FitWindowTwips(QSize outerTwips, QSize availableTwips);
// The scale the sheet picture is drawn at in a window of that size (points): 1 while it fits
// with the room above and to the left of it that the pointer's gestures need, else smaller, so
// that a window held to a small screen still shows the whole picture.
double PictureScale(double pictureWidth, double pictureHeight, double windowWidth,
                    double windowHeight);

// "Портрет  A3" or "Альбом  A3" (two blanks) for a format and an orientation, or empty
// text. The A5 picture is square-cornered the same both ways and is always named portrait.
QString OrientationText(const QString& format, const QString& orientation);

// ---- Moves between formats --------------------------------------------------------------

// The next longer multiple of a format (A3 → A4x3, A4x3 → A4x4); unchanged at the longest.
QString LongerMultiple(const QString& format);
// The same, and A5 → A4: the move upwards from a portrait picture.
QString LongerMultipleUpwards(const QString& format);
// The next larger standard format (A4 → A3 … A0 → A0x2) with the orientation turned; a
// format without one is left as it is (orientation included).
void NextLarger(QString& format, QString& orientation);
// The next smaller format (A3 → A4, A4x3 → A3, A5 → A5); false, with `smaller` untouched,
// for a format the table does not know.
bool NextSmaller(const QString& format, QString& smaller);

// Where the pointer is relative to the sheet picture (window positions in points).
enum class Region { Left, UpperLeft, Above, Elsewhere };
Region RegionOf(double x, double y, double pictureLeft, double pictureTop, double pictureHeight);

// The change that releasing the button in a region makes to format and orientation.
void ApplyRegion(Region region, QString& format, QString& orientation);

// ---- Names -------------------------------------------------------------------------------

// The choice read back from the picture's three texts: the format label ("Формат A3"), the
// sheet picture ("Портрет  A3") and the title-block picture ("Лист 1"). A text that names
// no orientation or sheet kind leaves that part of `choice` as it was.
void ChoiceFromTexts(const QString& formatText, const QString& orientationText,
                     const QString& titleText, Choice& choice);
// "ESKD_" + format + orientation + sheet kind.
QString DefinitionName(const Choice& choice);
// The definition name the picture's texts give for a choice: an A5 landscape key is named
// portrait, as its picture is.
QString ShownDefinitionName(const Choice& choice);
// The choice a gesture offers, so that no choice is offered whose frame cannot be inserted:
// the one asked for when `held` says the master drawing holds its frame, else the same format
// and sheet kind turned the other way when that is held (an A4 sheet stands upright only),
// else the choice made before. Without `held` (the master drawing's frames unknown) the choice
// asked for.
Choice OfferedChoice(const Choice& asked, const Choice& before,
                     const std::function<bool(const QString& definitionName)>& held);

// True for the definition names of the master drawing: "ESKD_A[0-4][vVhH][12]",
// "ESKD_A[0-4]x[2-9][vVhH][12]", "ESKD_A5[vV][12]".
bool IsRecognisedName(const QString& name);
// The choice a recognised name stands for (orientation in lower case); `shortName` is the
// text after the first "_" ("A4x3H2"). False, leaving both alone, for any other name.
bool ChoiceFromName(const QString& name, Choice& choice, QString& shortName);
// The choice shown when the active sheet carries no recognised title block.
Choice DefaultChoice();

// What inserting a frame says when the master drawing (named by its file name) does not hold
// its definition, or is not there at all: the frame named as the picture names the choice
// («Альбом A4, лист 2»; a name the window does not know as it stands), and what to do.
QString FrameNotHeldText(const QString& definitionName, const QString& masterName,
                         bool masterFound);

// ---- Sheet-choice lists ------------------------------------------------------------------

// The items of a sheet-choice list for a drawing of n sheets: "Текущий", "Первый",
// "Последний", then "1" to n, and n + 1 as well for the Add list.
QStringList SheetChoiceItems(int sheetCount, bool addList);
// The index a list shows after filling: "Последний" for the Add list, else `defaultIndex`.
int SheetChoiceSelection(bool addList, int defaultIndex);

} // namespace velto::frame
