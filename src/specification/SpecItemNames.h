#pragma once

#include <QString>

namespace velto {

// Splitting of item names that several steps of the specification share: the name of a
// standard item, other item or material into its kind, size and normative document, and the
// number-with-unit texts of quantities and masses.

// The parts of an item name: the kind word or words the catalogue knows (name part), the
// normative document (document part) and what stands between them (size part, returned,
// trimmed). The document part is the catalogue's document of the name, else the one the
// standard and technical-conditions rules find with the active standard prefixes. A name whose
// kind the catalogue does not know has no parts at all. Without a database object every part
// is empty.
QString SplitStandardName(const QString& name, QString& namePart, QString& docPart);

// While one lives, SplitStandardName keeps the parts of each name it splits and gives them again
// for the same name, as long as the database object, its names and documents and the standard
// prefixes are those of the first split. A split that failed and was reported is not kept, so
// it is reported again as before. Made while another lives, it does nothing.
class StandardNameSplitsKept {
public:
    StandardNameSplitsKept();
    ~StandardNameSplitsKept();
    StandardNameSplitsKept(const StandardNameSplitsKept&) = delete;
    StandardNameSplitsKept& operator=(const StandardNameSplitsKept&) = delete;

private:
    bool m_owner = false;
};

// The number and unit of a text such as "2,5 кг": the number before the first blank (decimal
// comma or point) and the text after it as the unit. A text without a blank after its first
// character gives 0 and no unit; so does a number part that is not a number, with *ok false.
float NumberAndUnit(const QString& text, QString& unit, bool* ok = nullptr);

// The quantity written in square brackets of a text (a file name "Лента [L=1,5 м].ipt"): the
// value after "L=" of the last bracket, else after "L =", "S=", "S =", "V=", "V =" anywhere, up
// to the last "]"; the number, a blank and the unit when there is one; empty when none is found.
QString QuantityFromBracketText(const QString& text);

// An item taken from a kit or from the composition of another item ("из комплекта", "из
// состава", letter case ignored): its quantity is shown as "0".
bool IsFromKitOrComposition(const QString& name);

} // namespace velto
