// A control drawn at rest from a picture of its look kept for the run: the same control in the same
// state over the same pixels is drawn by its class once.

#pragma once

#include <QtGlobal>

class QWidget;

namespace wid {

// From now on the control, when it is drawn whole at rest (no pointer over it, no button down, no
// focus) by a style that runs no animations of its own, copies the pixels its own drawing gave the
// first time it was drawn in that state over the same pixels: its class, size, palette, font,
// style, caption and every value its class draws. Kept for labels, push buttons, check boxes,
// option buttons, line edits (not a drawing that scrolls the text), combo boxes, tab strips whose
// tabs all fit, frames and group frames of exactly those classes (a class of their own may draw
// otherwise); any other control is left as it is and false is returned. The pixels under the
// control are part of the key, so a look blended over its window's ground is the same as drawn
// there.
bool KeepControlLook(QWidget* control);

// How many looks the run keeps (for tests).
qsizetype ControlLooksKept();

} // namespace wid
