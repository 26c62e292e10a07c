#pragma once

#include <QFont>
#include <QString>
#include <functional>

namespace wid {

// The width in twips of a text written in a font. The painting of the grids asks it whether a
// text fits its cell; tests hand in a fixed measure so that the results do not hang on the
// fonts of the machine.
using TextMeasure = std::function<double(const QFont& font, const QString& text)>;

// The screen measure: the font's metrics in pixels, 15 twips a pixel. The widths measured are
// kept for the later measures of the program (for the same screen resolution and fonts).
TextMeasure screenTextMeasure();

} // namespace wid
