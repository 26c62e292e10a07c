#pragma once

#include <QString>

namespace velto {

// The column-limit markers: thin bars over the text boxes of a specification record (name,
// note, notes) that mark how far a line of the box fits its column of the printed
// specification. Positions are in twips relative to the window, in single precision; a
// marker's position is kept in the settings as its offset from the left edge of its box.

struct TwipsRect {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// Which column a marker belongs to.
enum LimitMarkerIndex : int {
    LimitMarkerName = 0,  // the name box
    LimitMarkerNote = 1,  // the note box; carries the form letter
    LimitMarkerNotes = 2, // the notes box (sections dialog only)
};

struct LimitMarker : TwipsRect {
    int Index = LimitMarkerName;
};

// The window whose keys are the "…Spec…" ones; every other window has the "…Sect…" keys.
inline constexpr const char* kSpecWindowName = "frmSpec";

// The settings key of a marker of a window under a form of the specification (the setting
// "VariantSpec": "0" form A, any other form B); empty for an index without a key.
QString LimitMarkerKey(int index, const QString& windowName, const QString& variantSpec);
// The letter of the form: "А" for "0", "Б" otherwise.
QString LimitMarkerLetter(const QString& variantSpec);
// The mask column of the note's stored line breaks for the form.
QString LimitMarkerNoteMask(const QString& variantSpec);

// Places the marker over its box at the offset stored under the key (half the box's width
// when there is none, or when the stored text is no number); the marker takes the box's top
// and height and keeps its width. With a letter, it receives the letter of the current form.
void LimitMarkerLoad(LimitMarker& marker, const TwipsRect& box, const QString& key,
                     QString* letter = nullptr);
// Centres the letter picture on the marker, its bottom 30 twips above the marker's bottom.
void LimitMarkerPlace(const LimitMarker& marker, TwipsRect& picture);
// Applies the current form to the note column: the note text made single-line and broken
// again by the breaks learnt for the form, the marker at the form's offset, the letter, and
// the letter picture placed. Writes nothing to the settings.
void LimitMarkerVariant(LimitMarker& marker, const TwipsRect& noteBox, QString& noteText,
                        TwipsRect& picture, QString& letter, const QString& windowName);
// Stores the marker's offset from its box under its key for the window (and, for the note
// marker, the current form) as a single-precision number with the decimal comma.
void LimitMarkerSave(const LimitMarker& marker, const TwipsRect& nameBox, const TwipsRect& noteBox,
                     const QString& windowName, const TwipsRect& notesBox);
// A mouse move while the marker is dragged, the pointer at x within the marker: the marker
// follows over its box; the letter picture follows the note marker.
void LimitMarkerDrag(LimitMarker& marker, TwipsRect& picture, const TwipsRect& nameBox,
                     const TwipsRect& noteBox, float x, const TwipsRect& notesBox);
// Moves the marker's left edge to the pointer, kept over the box.
void LimitMarkerMove(LimitMarker& marker, const TwipsRect& box, float x);

} // namespace velto
