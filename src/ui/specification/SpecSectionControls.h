#pragma once

// What the section buttons and the component menu allow for the row the record editor shows,
// as plain rules over the row's icon key and the record's flags, and which row a right press
// on the list means.

#include "core/clsFunc.h" // velto::TextTable

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace velto {

// The words of the six section buttons, in the order optSbor, optDeta, optStan, optPrch,
// optMate, optOthe.
inline constexpr std::array<const char*, 6> kSpecSectionWords = {"sbor", "deta", "stan",
                                                                 "prch", "mate", "othe"};

// What the buttons' states depend on.
struct SpecSectionInput {
    QString iconKey;
    bool recognition = false; // designation recognition
    bool standard = false;    // the name is a standard product
    bool nameHasEquals = false;
    bool zagot = false;      // the record is a blank
    bool substitute = false; // the record is a permitted substitute
};

struct SpecSectionButton {
    bool pressed = false;
    bool enabled = false;
};

// The six buttons: pressed when the key holds the button's word, enabled by the window's table.
std::array<SpecSectionButton, 6> SpecSectionButtons(const SpecSectionInput& in);

// A section entry's caption: lower case but its first two characters, all upper case when its
// button is pressed ("&Детали", "&ДЕТАЛИ").
QString SpecSectionEntryCaption(const QString& caption, bool pressed);

struct SpecEntryState {
    bool enabled = false;
    bool checked = false;
    bool visible = true;
};

// "Item number as the preceding record's": with more than one execution, an item number that
// holds a digit 1 to 9 and a record not of the common data; checked when enabled and the
// record takes the preceding number.
SpecEntryState SpecPoziAsPrevEntry(int executions, const QString& itemNumber, bool constData,
                                   bool poziAsPrev);

// The substitute entries of an assembly unit, a part or a record of no section.
struct SpecSubstituteEntries {
    SpecEntryState menu, add, del;
};
SpecSubstituteEntries SpecSubstituteEntriesOf(bool hasSubstitute, bool isSubstitute);

// "Part of a bought article" of another item: not for a derived record ("_lock"), only for a
// part or an assembly file or a virtual component, never for an adapted assembly. Outside the
// other items it is disabled and unchecked.
SpecEntryState SpecBoughtArticleEntry(const QString& iconKey, const QString& fullPath,
                                      bool adaptedAssembly, bool partOfBoughtArticle);

// "Blank for...": enabled and shown for a virtual component of the other items, checked when it
// is a blank too; disabled and hidden otherwise.
SpecEntryState SpecZagotForEntry(const QString& iconKey, bool virtualComponent, bool zagot);

// The catalogue rows a standard item is offered: those whose stored name (field 2 of a row)
// holds the item's standard designation and, when the file name gives one, its size
// "M<number>".
QStringList SpecStandardChoices(const QString& name, const QString& fileName,
                                const TextTable& standards, const QStringList& prefixes);

// One name the choice box imcNaim offers, with its picture key.
struct SpecNaimChoice {
    QString text;
    QString picture;
};

// The catalogues the name choices come from, the window's lists (one entry a row): assembly
// units and parts (field 1 designation, field 2 name), standard items, other items and
// materials (field 2 the stored name).
struct SpecNaimCatalogues {
    const TextTable* sbor = nullptr;
    const TextTable* deta = nullptr;
    const TextTable* stan = nullptr;
    const TextTable* prch = nullptr;
    const TextTable* mate = nullptr;
};

// The names offered for a row by the first section word its icon key holds: assembly units
// and parts as designation and name (pictured by their designation's shape, else "othe"), the
// standard rows of the item (SpecStandardChoices), other items and materials by their stored
// name; nothing for a record of no section.
std::vector<SpecNaimChoice> SpecNaimChoicesOf(const QString& iconKey, const QString& name,
                                              const QString& fileName,
                                              const SpecNaimCatalogues& catalogues,
                                              const QStringList& prefixes);

// The component menu's entries that depend on the kind of row.
struct SpecRowMenuEntries {
    bool applyCur = true, fileToNaim = true, attrToNaim = true, separator = false,
         changeQuantity = false;
};
SpecRowMenuEntries SpecRowMenuEntriesOf(const QString& iconKey, bool leaderNote,
                                        bool virtualComponent);

// The row (from 1) under a right press at `y` twips from the list's top, the header strip
// counted as one row: the first visible row is `top` (from 0); below the last row the last.
// 0 for a press on the header strip of a list scrolled to its top.
int SpecRowUnderPress(int top, double y, double twipsPerPixel, double rowHeight, int rows);

} // namespace velto
