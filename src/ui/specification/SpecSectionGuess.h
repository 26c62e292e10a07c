#pragma once

// The section of a loaded record guessed from its text (designation and name in one line),
// and the walk over the loaded records that brings their section markers in line with the
// designation-recognition setting, sets their sections and takes the records that fit no
// section out of the specification.

#include "core/clsFunc.h" // velto::TextTable

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

// What the guess looks the names up in: the window's catalogue lists of materials and of other
// items (one entry a row, field 2 the stored name, compared without regard to letter case) and
// the selected standard prefixes (compared exactly).
struct SpecSectionCatalogues {
    bool recognition = false; // the setting "ObozRecognition"
    const TextTable* materials = nullptr;
    const TextTable* others = nullptr;
    QStringList standards;
};

// The section code of a record text: with recognition the shape of its first word ("2", "3"
// decide at once), else a "СБ " or "ДЕ " marker; then the name: a material "6", a standard
// item "4", another item "5"; otherwise "9" or what the shape gave. Leading "—" marks are
// passed over.
QString SpecSectionOfText(QString text, const SpecSectionCatalogues& catalogues);

// The section a record keeps when its text is edited: the section the new text names for
// certain (a designation's shape or a section marker, a name the materials or the other-items
// catalogue holds); a standard item's prefix places only a record of no section ("9" or none).
// Otherwise the record stays in its section: a sealant of the materials whose name gains a
// word stays a material although its standard's prefix would make it a standard item.
QString SpecEditedSection(const QString& text, const QString& current,
                          const SpecSectionCatalogues& catalogues);

// The text of a record with its section markers as the setting wants them: with recognition
// a leading "СБ " or "ДЕ " (after any "—" marks, which stay) is taken away; without it a
// record of section "2" or "3" gets its marker in front when it lacks it.
QString SpecMarkedText(const QString& text, const QString& section, bool recognition);

// Records 1..n (record 0 stays): markers in line with the setting, sections from their texts,
// a record that fits no section ("9") excluded with "—" in front, together with the blank
// record (ZagotID) of a part made from a blank. A failure stops the walk: the records done
// keep their changes and the failure goes on to the caller.
void ProcessSpecRecords(std::vector<std::shared_ptr<clsOccu>>& records,
                        const SpecSectionCatalogues& catalogues);

} // namespace velto
