#pragma once

#include <QString>

// Text rules of the attribute record and the prompt mapping.
namespace velto::attr {

// Runs of blanks become one blank, a blank next to a CR LF goes, then trimmed. In place.
void CollapseBlanks(QString& text);

// Every CR LF becomes a blank, then CollapseBlanks. A lone CR or LF stays.
QString OneLine(const QString& text);

} // namespace velto::attr

namespace velto::attr {

// Every LF that does not follow a CR becomes CR LF.
QString CrLfLineBreaks(const QString& text);

// The designation in an approval note: the text after the first "Утвержден" (or, when that is
// missing, after the first "Approved") of the trimmed note, without line breaks, trimmed.
QString ApprovedDocFromNote(const QString& note);

// A material of three lines, a non-empty first line and "ГОСТ" in lines 2 and 3: true, with the
// trimmed lines; otherwise false with empty lines.
bool SplitStandardLines(const QString& text, QString& line1, QString& line2, QString& line3);

// The program's message box: OK, exclamation icon, program title.
void ProgramMessage(const QString& text);

} // namespace velto::attr
