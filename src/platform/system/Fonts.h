#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The family name the documents use for the drawing font (ISO 3098 lettering).
inline const QString kDrawingFontFamily = QStringLiteral("ISOCPEUR");

// Registers a font file with the program; returns the families it holds (empty on failure).
QStringList RegisterFontFile(const QString& path);

// The installed ISO 3098 font file that stands for the drawing font, or empty text.
QString DrawingFontFile();

// Registers the drawing font under kDrawingFontFamily; true when a font was found and taken.
bool RegisterDrawingFont();

// The font families the program can use: the installed ones and the drawing font's name
// once it is registered.
QStringList InstalledFontFamilies();

} // namespace sys
