#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The family name the documents use for the drawing font (ISO 3098 lettering).
inline const QString kDrawingFontFamily = QStringLiteral("ISOCPEUR");

// Registers a font file with the program; returns the families it holds (empty on failure).
QStringList RegisterFontFile(const QString& path);

// The installed ISO 3098 font file that stands for the drawing font, or empty text: the
// derived "Velto osifont" where it is installed, else osifont.
QString DrawingFontFile();

// Registers the drawing font under kDrawingFontFamily; true when a font was found and taken.
bool RegisterDrawingFont();

// The font families the program can use: the installed ones and, when the drawing font can be
// registered, its document name.
QStringList InstalledFontFamilies();

// How wide a one-line text is, in points, set in the family at the point size as Qt lays it out
// (with the fonts that stand in for characters the family lacks); the drawing font's document
// name measures in the font registered for it. 0 without a graphical application.
double TextWidthPoints(const QString& text, const QString& family, double pointSize, bool italic);

} // namespace sys
