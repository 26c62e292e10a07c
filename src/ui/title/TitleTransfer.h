#pragma once

// Moving values between the title-block editor and the attribute record: the window is filled
// from the record, copied back into it and coloured by the record's modified tests. The
// decisions (substitutes, dates, colours, mass and scale texts, literas, sheet format) are
// plain functions of texts and states; the procedures reach record members and controls by
// their names.

#include <QDate>
#include <QString>

class clsAttDoc;
class frmTitle1;

namespace wid {
class Label;
class TextBox;
class TriStateCheck;
} // namespace wid

namespace velto {

// Field colours, &HBBGGRR.
inline constexpr quint32 TitleFieldWhite = 0xFFFFFF;
inline constexpr quint32 TitleFieldChanged = 0xC0FFC0;
inline constexpr quint32 TitleFieldBlank = 0xFFCD99; // unchanged, loaded as a blank ("Загот")
inline constexpr quint32 TitleTextRed = 0x0000FF;    // a mass or scale typed by hand

// The background of an unchanged field whose loaded value names a blank.
quint32 BlankFieldColor();

// Today as the editor's dates take it (the context's clock when a test set one) and a date
// as the title block writes it, "dd.mm.yy".
QDate TitleToday();
QString TitleDateText(const QDate& date);

// The text itself, or, when it is blank, the model property's value mirrored by the field
// (its one-line value); throws rt::Error for an index outside 0..37.
QString FieldOrDrawingValue(const QString& text, int index);

// The date a signature or change row shows: check 1 with a name gives today; check 2 gives
// today only for a name without date; any other state keeps the date given.
QString TitleDateDecision(int checkValue, const QString& nameText, const QString& dateText,
                          const QString& today);
// A field's background against its loaded value, compared on one line.
quint32 TitleFieldColor(const QString& boxText, const QString& loaded, bool keepWhite);
// The material field's background unless it is changed: light blue for a blank, else white.
quint32 MaterialFieldColor(quint32 current, const QString& boxText);
// The mass or scale to store from the box: a red (typed) value between single blanks, else
// the value as it stands; an empty result takes the model's value without "кг" (`fromModel`
// says so, and the box then shows it).
QString MassStoredText(const QString& boxText, bool red, const QString& modelValue,
                       bool& fromModel);
// The mass the box shows for a stored mass: a typed value (" 12,5 ") and a reference ("См.
// табл. 1") stay, any other value is the model's; "кг" removed, trimmed.
QString MassShownText(const QString& stored, const QString& modelMass);
// The scale the box shows: a typed value stays, any other is the model's; trimmed.
QString ScaleShownText(const QString& stored, const QString& modelScale);
// Three litera cells: "" -> ",,", "О" -> "О,,", "О,А" -> "О,А,", more than three cut.
QString LiterasText(const QString& text);
// The sheet format of a title-block definition: the two characters from its first Latin "A".
QString SheetFormatOf(const QString& definitionName);
// Designation and name taken from a document's file name: after the last folder separator,
// before the first blank the designation and the rest (without extension) the name; without
// a blank the whole name without extension is the designation.
void FileNameSubstitutes(const QString& file, QString& oboz, QString& naim);

// Procedures over the controls; a control's Text set here runs its change handling.
QString SetTodayDate(wid::TextBox& dateBox);
QString TitleDateField(wid::TextBox& nameBox, wid::TextBox& dateBox, wid::TriStateCheck& check,
                       const QString& dateText);
quint32 TitleFieldBackColor(wid::TextBox& box, const QString& loaded, bool keepWhite,
                            wid::TriStateCheck* check = nullptr, wid::TextBox* dateBox = nullptr,
                            wid::Label* label = nullptr);
QString MassFieldText(wid::TextBox& box, const QString& modelValue);

// Fills the window from the record; a failure is shown as "AttribsToForm: " and its
// description, the fields filled so far staying.
void AttribsToForm(frmTitle1& form, clsAttDoc& rec, QString& frameName);
// Copies the window into the record. `specTitle`: the specification's own title is edited.
// The file name is the one the window read, none for a part or an assembly.
void TitleFormToAttribs(frmTitle1& form, clsAttDoc& rec, QString& frameName, bool& specTitle);
// Colours every field light green when the record counts it modified, else white.
void MarkModifiedTitleFields(frmTitle1& form, const clsAttDoc& rec, const QString& frameName);

} // namespace velto
