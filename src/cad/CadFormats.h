#pragma once

// What the program keeps inside the CAD documents: the names, value types, defaults and
// encodings of its attribute sets, the execution tag of drawing views and the section
// folders of the browser, with their readers and writers. Other code calls these and spells
// none of the names again.

#include "platform/cadmodel/Model.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <cstdint>

class clsOccu;

namespace velto::cadfmt {

inline constexpr const char* kSetVelto = "Velto";
inline constexpr const char* kSetFinishedPaths = "VeltoFinishedPaths";
inline constexpr const char* kOccuPosition = "OccuPosition";
inline constexpr const char* kSubstituteRelativePath = "SubstituteRelativePath";
inline constexpr const char* kSubstitutePrim = "SubstitutePrim";
inline constexpr const char* kPoziAsPrev = "PoziAsPrev";
inline constexpr const char* kObozForWiring = "ObozForWiring";
inline constexpr const char* kPartOfBoughtArticle = "PartOfBoughtArticle";
inline constexpr const char* kQuantity = "Quantity";
inline constexpr const char* kPathPrefix = "Path";
inline constexpr const char* kOccuNaim = "OccuNaim";
inline constexpr const char* kOccuKoli = "OccuKoli";
inline constexpr const char* kBrowserPane = "AmBrowserArrangement";
inline constexpr const char* kLeaderNoteName = "{Leader Note}";

// The design-tracking property set and the position of its part-number property, where the
// designation of a component is written.
inline constexpr int kDesignPropertySet = 3;
inline constexpr int kPartNumberProperty = 2;
// Finished paths read from a blank's set at most.
inline constexpr int kMaxFinishedPaths = 1001;
// Section folders are made only from this major version of the CAD application on.
inline constexpr int kFoldersFromVersion = 14;
// Views whose names carry an execution tag.
inline constexpr int kTaggedViewType = cadm::kStandardDrawingViewType;

// A string as stored: " " for an empty one (or one of blanks only).
QString StoredText(const QString& value);

// The substitute's path as stored: relative to the projects folder when it begins with it
// (compared ignoring case; the leading folder is taken off once), else the full path.
QString SubstituteRelativePath(const QString& substitutePath, const QString& dirProjects);

// Reads the set "Velto" of an occurrence into the record, writing the defaults the reading
// writes: an occurrence without the set gets it with "OccuPosition" = the running number and
// four " "; a set without "OccuPosition" gets it. The record's OccuNumberOld is the stored
// position or the running number. A non-empty substitute path is joined to DirProjects, or kept
// as stored while the record does not know its projects folder yet.
// Gives the set as it stands after the reading, with what the walk takes from it besides.
struct OccurrenceSetRead {
    cadm::AttributeSet* set = nullptr;
    QString substitutePath;    // the stored "SubstituteRelativePath", trimmed
    bool storesWiring = false; // the set holds "ObozForWiring"
    bool wrote = false;        // the set, or its "OccuPosition", was added
};
OccurrenceSetRead ReadOccurrenceSet(cadm::AttributeSets& sets, std::int32_t runningNumber,
                                    clsOccu& record);
// The same for an occurrence whose sets may not be reached (null): nothing is written and
// OccuNumberOld is the running number.
void ReadOccurrenceSet(cadm::AttributeSets* sets, std::int32_t runningNumber, clsOccu& record);

// Rewrites the set "Velto" of an occurrence from the record, with "OccuPosition" = position.
// The new list is built first and swapped in: a refused write leaves the old set whole.
void WriteOccurrenceSet(cadm::AttributeSets& sets, const clsOccu& record, std::int32_t position);

// ---- The set "Velto" on the definition of a virtual component ----------------------------

// The stored quantity text, as stored (untrimmed); empty when absent or empty, and the
// bill-of-materials quantity is to be used instead.
QString ReadVirtualQuantity(const cadm::AttributeSets& definitionSets);
// Writes the quantity of a virtual component's record. With Pieces set the quantity belongs
// in the bill of materials: "Quantity" is deleted and the call returns true (the caller then
// writes Pieces there). Otherwise a non-empty Quantity is stored, the set made when missing.
bool WriteVirtualQuantity(cadm::AttributeSets& definitionSets, const clsOccu& record);

// ---- The set "VeltoFinishedPaths" on the definition of a virtual blank -------------------

// A path as stored: relative to the projects folder when it begins with it (compared
// exactly; the leading folder is taken off once), else the full path.
QString FinishedRelativePath(const QString& path, const QString& projectsFolder);
// Writes the record's finished paths: an empty first entry deletes the set; otherwise the
// non-empty entries become "Path0", "Path1", ... (no gaps). The new list is swapped in.
void WriteFinishedPaths(cadm::AttributeSets& definitionSets, const QStringList& finishedPaths,
                        const QString& projectsFolder);
// A stored path into a full one: a full path (a drive, a network share, or an absolute path
// that names an existing file where the joined one names none) as it stands; a relative path
// joined to the projects folder, and dropped (empty) when it climbs out of it.
QString StoredPathToFull(const QString& projectsFolder, const QString& stored);
// Reads the set into the record: every "Path…" attribute, trimmed and made full by
// StoredPathToFull, whose file exists (at most kMaxFinishedPaths). The record is a blank exactly
// when a path remains. With the set and no path FinishedPaths holds one empty entry; without the
// set it is empty.
void ReadFinishedPaths(const cadm::AttributeSets& definitionSets, const QString& projectsFolder,
                       clsOccu& record);

// ---- The set "Velto" on a leader note of an assembly drawing -----------------------------

// The position suffix of a note at a sheet position in centimetres: ": X = 120 мм  Y = 45 мм"
// (whole millimetres, halves away from zero).
QString LeaderNoteSuffix(const QPointF& positionCm);
// A stored "OccuNaim" with its suffix made afresh: the text before its last ":" followed by
// the suffix; a text without ":" gets the suffix appended.
QString LeaderNoteNaim(const QString& value, const QPointF& positionCm);
// The name part of "OccuNaim": the text before its last ":" (the whole text without one).
QString LeaderNoteNamePart(const QString& value);

// What an "OccuKoli" value stands for, tested in this order.
enum class KoliKind { Pieces, Mass, Length, Area, Volume, Other };
KoliKind ClassifyKoli(const QString& koli);
// Stores an "OccuKoli" value into the record's field of its kind (Other: Quantity "1").
void StoreKoli(const QString& koli, clsOccu& record);
// The quantity a note stores for a record: the first non-empty of Pieces, Mass, Lenght, Area,
// Volume and Quantity, else "1".
QString LeaderNoteKoli(const clsOccu& record);

// Tags a selected leader note as a specification item: a note without the set gets it with
// "OccuNaim" = "{Leader Note}" and the suffix and "OccuKoli" = "1"; a tagged note gets its
// present "OccuNaim" rewritten to the bare suffix and its present "OccuKoli" to "1". Returns
// true when the set was made.
bool TagLeaderNote(cadm::AttributeSets& noteSets, const QPointF& positionCm);

// The reading of a tagged note.
struct LeaderNoteItem {
    bool tagged = false;  // the note carries the set: it yields a record
    bool hasNaim = false; // the set holds "OccuNaim"
    QString line;         // "OccuNaim" with a fresh suffix (also stored back)
};
// Reads a note's set into the record made for it at recordIndex: "OccuNaim" rewritten with
// the current suffix, "OccuPosition" = recordIndex (added when absent) read back into
// OccuNumberOld, "OccuKoli" stored by its kind. A note without the set changes nothing.
LeaderNoteItem ReadLeaderNoteSet(cadm::AttributeSets& noteSets, const QPointF& positionCm,
                                 std::int32_t recordIndex, clsOccu& record);
// The drawing update of a note matched to the record: "OccuNaim" (when present, never added)
// = the record's LineNew with a fresh suffix, which also becomes its LineOld; "OccuPosition"
// = OccuNumber and "OccuKoli" = LeaderNoteKoli, each added when absent. False when the note
// holds no "OccuNaim" (nothing is written).
bool UpdateLeaderNoteSet(cadm::AttributeSets& noteSets, const QPointF& positionCm, clsOccu& record);

// ---- The part-number property --------------------------------------------------------------

// Property 2 of set 3 as text; empty when it cannot be read.
QString ReadPartNumber(const cadm::PropertySets& sets);
// Writes the designation there; false when the set or the property is not there.
bool WritePartNumber(cadm::PropertySets& sets, const QString& designation);

// The execution tag of a view name: code, "[Исп.=", number, "][Лит.=", litera, "]"; the
// literas without the commas that end them ("О1,," is written "О1").
QString ViewTag(const QString& code, const QString& number, const QString& litera);
// Reads a view name's tag; the number only when it matches "##", "###" or "##.##".
void ReadViewTag(const QString& viewName, QString& code, QString& number, QString& litera);
// The view name with another code in front of its tags: the name from its first "[" on
// follows the code; a name without tags becomes the code.
QString ViewNameWithCode(const QString& viewName, const QString& code);

// The browser folder of a section code, upper-cased with its leading blank.
QString SectionFolderName(const QString& sectionCode);
// The section codes of the folders in the order the folders are made; any other code goes
// to the folder of SectionFolderName(""), made last.
QStringList SectionFolderCodes();
// Deletes the folders of the previous run: those at the top level of the pane and those
// inside each top-level node. Their nodes take their places.
void DeleteSectionFolders(cadm::BrowserPane& pane);

} // namespace velto::cadfmt
