#pragma once

// The decisions of the title-page dialog as plain functions of texts: what a field shows and
// stores against its grey placeholder, the name label, whether a signature block is on and
// the text of its heading.

#include <QString>

namespace velto {

// The placeholders of the page's fields.
QString TitlePageDepaPlaceholder(); // "Наименование" CR LF "ведомства"
QString TitlePageCodePlaceholder();
QString TitlePageMarkPlaceholder();
QString TitlePageYearPlaceholder();
QString TitlePagePostPlaceholder();
QString TitlePagePostfPlaceholder();
QString TitlePagePostdPlaceholder();

// What a field shows for a stored value: the value as it stands, or the placeholder when the
// value is blank.
QString TitlePageShownText(const QString& value, const QString& placeholder);
// What a field stores: its text as typed, or an empty text when it is the placeholder itself.
QString TitlePageStoredText(const QString& text, const QString& placeholder);

// The name label: a one-line name on the label's second line, two or three lines from the
// top, any other count of lines (an empty name too) empty; in upper case.
QString TitlePageNameLabel(const QString& naim);

// A block is on with its heading, or with a post or a surname of its own; a date alone does
// not switch it on.
bool TitlePageBlockOn(const QString& stamp, const QString& post, const QString& postf);

// The heading of block 0 "УТВЕРЖДАЮ", of blocks 1 to 5 "СОГЛАСОВАНО".
QString TitlePageHeading(int block);

} // namespace velto
