#pragma once

// The title-block editor's material picker and material cell as plain functions: the entries
// of the picker in its two layouts, a material given as a blank and the keys that may break
// or join its lines, and the split of a designation suggestion into designation and name.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace velto {

// A part's material library as the CAD connection gives it: field 0 the names, field 1 the
// densities as text, one entry per material.
using MaterialTable = QVector<QStringList>;

// One entry of the material picker: what it shows and its tag, the material's name.
struct MaterialEntry {
    QString text;
    QString tag;
};
struct MaterialEntries {
    QList<MaterialEntry> entries;
    int selected = 0; // the entry to select, counted from 1; 0 selects none
};

// The name-first entry: the name padded with blanks until its width exceeds `padLimit` (not
// padded when it does already), three blanks and the density, a blank before a density that
// does not begin with one. `widthOf` measures a text in the units of the limit.
QString MaterialNameFirstText(const QString& name, const QString& density, double padLimit,
                              const std::function<double(const QString&)>& widthOf);
// The density-first entry: the density, five blanks, the name.
QString MaterialDensityFirstText(const QString& name, const QString& density);

// The picker's entries: name-first from the library sorted by name (letter case ignored),
// density-first in the order of `sortedList`. The entry selected is the first that shows
// `current`: a name-first text beginning with it and three blanks, a density-first text
// holding three blanks and it; none for an empty `current`.
MaterialEntries MaterialComboEntries(const MaterialTable& list, const MaterialTable& sortedList,
                                     const QString& current, bool densityFirst, double padLimit,
                                     const std::function<double(const QString&)>& widthOf);
// Whether a picker text is in the density-first layout (it begins with a digit).
bool MaterialTextIsDensityFirst(const QString& text);

// A material given as a blank: its one-line form, without any blank, holds "Загот".
bool MaterialIsBlank(const QString& mateDB);

// The keys that edit a blank's text.
enum class BlankKey {
    Enter,     // breaks the line at a blank beside the caret
    Backspace, // joins the lines of a break just before the caret
    Delete,    // joins the lines of a break just after the caret
    Character, // any key that types: deletes the selection, types nothing
};
// What a key does to a blank's text (line breaks CR LF, the caret and the selection counted in
// that text): `edited` false leaves text and caret as they were; else the new text, its blanks
// and breaks tidied, and the caret where the key leaves it.
struct BlankEdit {
    bool edited = false;
    QString text;
    int caret = 0;
};
BlankEdit BlankMaterialKey(const QString& text, int caret, int selectionLength, BlankKey key);

// A designation suggestion split into designation and name: at the first blank, or, unless
// `firstWordOnly` (a part, or the specification's title), at the second blank, so that a
// document code stays with the designation. "(пусто)" gives two empty texts.
void SuggestionSplit(const QString& suggestion, bool firstWordOnly, QString& oboz, QString& naim);

} // namespace velto
