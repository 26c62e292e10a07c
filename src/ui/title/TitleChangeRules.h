#pragma once

// The decisions of the title-block editor's change block, date boxes and right-hand cells, as
// plain functions of texts and numbers: the change-number cascade and its spinner, the sheet
// cycle, the three-state step of the date boxes, and the mass and scale compared with the
// model's.

#include <QString>
#include <optional>

namespace velto {

// ---- Change block ------------------------------------------------------------------------------

// What a new change number does to its row: an empty number empties the sheet, the change
// document number and the date; "—" (a new document) writes the sheet "Нов.", any other text
// the sheet setting's text.
struct ChangeCascade {
    bool clearRow = false;
    QString sheet; // the sheet's new text when the row is not cleared
};
ChangeCascade ChangeCascadeOf(const QString& changeNumber, const QString& izmlValue);

// The spinner beside the change number: 0 an empty number, 1 "—", k + 1 the number k.
inline constexpr int ChangeSpinnerMin = 0;
inline constexpr int ChangeSpinnerMax = 32767;
QString ChangeNumberOfSpinner(int value);

// Entering the change number: the text is kept when it is empty, "—" or a number, and emptied
// otherwise; the spinner is preset to the text's place, kept inside the spinner's range.
struct ChangeNumberEntry {
    bool empty = false; // the field is emptied (and its row with it)
    int spinner = 0;
};
ChangeNumberEntry ChangeNumberEntryOf(const QString& changeNumber);

// The sheet field's double click: "" -> "Все" -> "Зам." -> "—" -> ""; any other text stays.
QString NextChangeSheet(const QString& sheet);

// The spinner's place beside the change number, twips: it straddles the field's right edge.
struct SpinnerPlace {
    int left = 0;
    int top = 0;
};
SpinnerPlace ChangeSpinnerPlace(int fieldLeft, int fieldTop, int fieldWidth, int spinnerWidth);
// Whether the spinner stands where the change number puts it, compared as single-precision
// numbers.
bool SpinnerBesideChangeNumber(int spinnerLeft, int spinnerWidth, int fieldLeft, int fieldWidth);

// ---- Date boxes
// ----------------------------------------------------------------------------------

// The state a date box takes at a click, one step on from the stored code: "0" -> 1
// (checked), "1" -> 2 (grey), "2" -> 0; any other number, or a code that is no number, gives
// nothing: the box stays as the click left it.
std::optional<int> CheckBoxNextState(const QString& code);
// A date box's state from its stored setting at load: "1" checked, "2" grey, else unchecked.
int DateBoxValueOfSetting(const QString& setting);

// ---- Mass and scale
// --------------------------------------------------------------------------------

// The mass typed equals the model's: both without "кг" and trimmed, letter case ignored.
bool MassMatchesModel(const QString& field, const QString& modelMass);
// The scale typed equals the model's: both without blanks, the field's closing "*" dropped
// (1:2* is 1 : 2), compared exactly.
bool ScaleMatchesModel(const QString& field, const QString& modelScale);
QString MassToolTip(const QString& modelMass);
QString ScaleToolTip(const QString& modelScale);

} // namespace velto
