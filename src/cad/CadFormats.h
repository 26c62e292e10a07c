#pragma once

// What the program keeps inside the CAD documents: the names, value types, defaults and
// encodings of its attribute sets, the execution tag of drawing views and the section
// folders of the browser, with their readers and writers. Other code calls these and spells
// none of the names again.

#include "platform/cadmodel/Model.h"

#include <QString>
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

// A string as stored: " " for an empty one.
QString StoredText(const QString& value);

// The substitute's path as stored: relative to the projects folder when it begins with it
// (compared ignoring case; the leading folder is taken off once), else the full path.
QString SubstituteRelativePath(const QString& substitutePath, const QString& dirProjects);

// Reads the set "Velto" of an occurrence into the record, writing the defaults the reading
// writes: an occurrence without the set gets it with "OccuPosition" = the running number and
// four " "; a set without "OccuPosition" gets it. The record's OccuNumberOld is the stored
// position or the running number. A non-empty substitute path is joined to DirProjects.
void ReadOccurrenceSet(cadm::AttributeSets& sets, std::int32_t runningNumber, clsOccu& record);

// Rewrites the set "Velto" of an occurrence from the record, with "OccuPosition" = position.
// The new list is built first and swapped in: a refused write leaves the old set whole.
void WriteOccurrenceSet(cadm::AttributeSets& sets, const clsOccu& record, std::int32_t position);

// The execution tag of a view name: code, "[Исп.=", number, "][Лит.=", litera, "]".
QString ViewTag(const QString& code, const QString& number, const QString& litera);
// Reads a view name's tag; the number only when it matches "##", "###" or "##.##".
void ReadViewTag(const QString& viewName, QString& code, QString& number, QString& litera);

// The browser folder of a section code, upper-cased with its leading blank.
QString SectionFolderName(const QString& sectionCode);

} // namespace velto::cadfmt
