#pragma once

#include <QString>

namespace velto::attr {

// Every LF that does not follow a CR becomes CR LF: how the prompt reader stores line breaks.
QString CrLfLineBreaks(const QString& text);

} // namespace velto::attr
