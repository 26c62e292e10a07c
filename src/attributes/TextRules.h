#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace velto::attr {

// Every LF that does not follow a CR becomes CR LF: how the prompt reader stores line breaks.
QString CrLfLineBreaks(const QString& text);

// Splits at a separator into at most three parts; the third keeps every further separator.
QStringList SplitThree(const QString& text, QStringView sep);

} // namespace velto::attr
