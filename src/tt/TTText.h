#pragma once

// Requirement points between their stored form (line break CR LF) and their list form (line
// break " ¶ "), and the recognition of a point as a point of the catalogue.

#include <QString>
#include <QStringList>
#include <QVector>

namespace velto {

// Every occurrence of find replaced by replacement (exact), runs of blanks collapsed to one
// blank before and after, and the blanks at both ends removed.
QString ReplaceString(const QString& text, const QString& find, const QString& replacement);

// The recognition mask of a catalogue text in stored form, in upper case: the list form of the
// text in which an asterisk matches only an asterisk, "?" and "#" (the places the designer fills
// in) match any run of characters, and every other character, "[" and "]" among them, matches
// itself.
QString MaskPoint(const QString& text);

// True when the point in list form (blanks at its ends and letter case aside) is the catalogue
// text with its places filled in. A mask that cannot be matched is no match.
bool PointMatchesCatalogue(const QString& point, const QString& catalogueText);

// The row of the catalogue (rows {TT_ID, TT, GRP_NUMB}) whose text the point in list form
// shows: the catalogue text in its list form, or as written onto a sheet and read back (where a
// "<Br/>" of the text is a line break as well), equals the point; -1 for none. A point whose
// list form holds the break mark therefore finds the catalogue text it came from, whether that
// text held a line break or the mark itself.
int CatalogueRowShown(const QString& point, const QVector<QStringList>& catalogue);

} // namespace velto
