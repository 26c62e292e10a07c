#pragma once

// The floating pick list of the title-block editor as plain functions: which entries a field
// gets (the database answers come in as lists), how the list begins, how a field's label is
// highlighted when the field is entered, what a chosen text writes where, and the colour of a
// date field.

#include <QString>
#include <QStringList>
#include <functional>

namespace velto {

// Where a field's entries come from.
enum class PickSource {
    Editing,       // no catalogue: one empty entry, the list only edits the text
    Distinct,      // the distinct values of a table's column in ascending order
    PrimaryUse,    // built from the designation (PrimaryUseEntries)
    LastNotice,    // the last open change notice of the designation
    Designations,  // every registered designation with its name
    DocumentKinds, // the document kinds of drawings
    Materials,     // the frequent or rare materials after those of the part's CAD material
};
struct PickListSource {
    PickSource kind = PickSource::Editing;
    QString table;
    QString column;
};
// The source of a field's list by the field's name; a field without a list of its own edits.
PickListSource PickListSourceOf(const QString& field);

// The list as it opens: an empty line first (the way to empty the field), then the entries.
QStringList PickListEntries(const QStringList& built);

// The first-use entries of a designation: none but an empty one for an empty designation;
// for one with a document code, the designation before it with the execution suffix cut
// off, step by step ("-01", "-01.02"); for one without, the registered assembly units
// (`assemblyUnits`, asked only then), each a designation, a blank and a name.
QStringList PrimaryUseEntries(const QString& oboz,
                              const std::function<QStringList()>& assemblyUnits);

// How entering or clicking a field opens its list and which labels it highlights.
enum class PickOpening { None, FocusEntry, DoubleClick, Click };
struct FieldHighlight {
    QString label1; // highlighted when `useLabel1`; the field itself where it is its own label
    QString label2;
    bool useLabel1 = true;
};
PickOpening PickOpeningOf(const QString& field);
// The labels a field highlights when it is entered (or clicked, for the document kind).
FieldHighlight FieldHighlightOf(const QString& field);

// What a text chosen or typed in the list writes: the field's text, and where named the name
// or the change number written first. A name, organisation or material is looked up in its
// catalogue table (`breaksTable`) to take its stored line breaks.
struct PickChoice {
    QString fieldText;
    QString breaksTable; // "NAIMS", "FIRMS", "MATES" or empty: the field takes the text itself
    bool setsName = false;
    QString name; // looked up in NAIMS, written into the name field before the designation
    bool setsChangeNumber = false;
    QString changeNumber;
};
PickChoice PickChoiceOf(const QString& field, const QString& text);

// The material list's two headings: choosing one opens the list again with the other kind.
enum class MaterialHeading { None, Frequent, Infrequent };
MaterialHeading MaterialHeadingOf(const QString& text, const QString& frequentHeading,
                                  const QString& infrequentHeading);

// Whether a label takes part in the highlighting ("lbl" and a character other than "1").
bool HighlightedLabelName(const QString& controlName);

// A date field's text colour, &HBBGGRR: black for today ("dd.mm.yy"), magenta for another
// date, red for a text that is no date or none.
quint32 TitleDateColor(const QString& text, const QString& today);

} // namespace velto
