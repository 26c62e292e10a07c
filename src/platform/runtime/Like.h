#pragma once

#include <QString>

namespace rt {

// The BASIC "Like" operator: the pattern must match the whole text.
//   *      any run of characters, also none
//   ?      one character
//   #      one decimal digit 0-9
//   [abc]  one character of the class; ranges by code point ("[А-Я]" does not hold "Ё")
//   [!abc] one character not in the class
// "[[]", "[*]", "[?]" and "[#]" stand for the character itself; "-" first or last in a
// class is itself; "!" other than first is itself; "[]" matches no character (zero length).
// Case-sensitive unless told otherwise. An unclosed "[" or a descending range throws rt::Error
// ("Invalid pattern string", 93).
bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace rt
