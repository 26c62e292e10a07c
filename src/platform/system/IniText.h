#pragma once

// The sections of an INI file's text, found by the rules QSettings reads its lines by (but for a
// quote, which ends with its line), and the text with one section written anew and every other
// byte as it was. Internal to the settings store.

#include <QByteArray>
#include <QString>
#include <vector>

namespace sys::ini {

// One part of the text that the section heads: from its header's "[" to where the next header
// begins (the line breaks, blanks and comments before that belong to it). For the keys of no
// section, the part before the first header is one too.
struct Part {
    qsizetype begin = 0, end = 0;
};

// How QSettings writes the header of a group at the top of a key path ("Settings", a name with
// other characters than letters, digits and "_-." in its %-escapes); empty for the keys of no
// section ("General").
QByteArray headerOf(const QString& section);

// The parts of the text that the section holds, in their order: those under a header that
// QSettings reads as its name; for the keys of no section (an empty name), the part before the
// first header and those headed "[General]" in any letter case. One walk over the text.
std::vector<Part> partsOf(const QByteArray& text, const QString& section);

// Whether a line of the text, read line by line, heads the section: where partsOf finds none,
// a header hidden within the line before it (continued after a "\"), which QSettings does not
// read as a header either.
bool headerHidden(const QByteArray& text, const QString& section);

// The text of the section's parts, one after the other, each ending with a line break; a quote
// left open at a line's end closed there, as the store reads the line.
QByteArray sectionText(const QByteArray& text, const std::vector<Part>& parts);

// The text with the section's parts replaced by `written` (a section as QSettings writes it:
// its header, then its keys): in the place of its first part, keeping the blank lines that
// followed it, the other parts of it left out; after the rest when the text had none (before
// it for the keys of no section). Every byte of the other sections stays as it was. `now`, when
// given, takes the section's parts in the text made.
QByteArray replaced(const QByteArray& text, const std::vector<Part>& parts, const QString& section,
                    const QByteArray& written, std::vector<Part>* now = nullptr);

} // namespace sys::ini
