#pragma once

// Dimensions marked with one to four final asterisks and the requirement points that name them
// ("*Размеры для справок." for the dimensions marked "*"): the groups of a dimension text and of
// a point, the singular or plural word of a point, and the questions and the warning that keep
// the two sides consistent.

#include <QString>
#include <QStringList>

namespace velto {

// The group 1 to 4 of a dimension text: a character other than "*" followed by exactly that
// many asterisks, optionally followed by "}"; 0 for any other text.
int TT_DimensionAsteriskGroup(const QString& dimensionText);

// The group 1 to 4 a point names: exactly that many leading asterisks, an optional blank and
// "Размер"; 0 for a point that names none.
int TT_PointAsteriskGroup(const QString& point);

// The number of "*" at the start of the text.
int TT_LeadingAsterisksCount(const QString& text);

// "*Размер" becomes "*Размеры" for more than one dimension, "*Размеры" becomes "*Размер" for
// one; a blank between the asterisks and the word leaves the point as it is.
void TT_DimensionWordNumber(QString& point, int count);

// Whether the check of the point asks the user about it: it names a group of which the drawing
// has no dimension.
bool TT_PointAsksAboutDimensions(const QString& point, int total, int a1c, int a2c, int a3c,
                                 int a4c);

// The point fitted to the drawing's dimensions (the total with a text, and the counts of the
// four groups): a point that names a group with dimensions gets the word of their number; one
// whose dimensions are missing is offered for removal (Yes gives the empty text).
QString TT_PointAsterisksCheck(const QString& point, int total, int a1c, int a2c, int a3c, int a4c);

// Warns once about every group whose point or whose dimensions are missing; gives the text
// shown, empty when all groups agree. The groups of `asked` (bit k for group k) were asked
// about point by point already: their missing dimensions are not told again.
QString TT_AsterisksCrossCheck(const QStringList& points, int a1c, int a2c, int a3c, int a4c,
                               int asked = 0);

} // namespace velto
