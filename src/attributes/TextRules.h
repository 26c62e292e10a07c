#pragma once

#include <QString>

// Text rules of the attribute record and the prompt mapping.
namespace velto::attr {

// Runs of blanks become one blank, a blank next to a CR LF goes, then trimmed. In place.
void CollapseBlanks(QString& text);

// Every CR LF becomes a blank, then CollapseBlanks. A lone CR or LF stays.
QString OneLine(const QString& text);

} // namespace velto::attr
