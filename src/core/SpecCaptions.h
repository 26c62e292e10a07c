#pragma once

// Column captions that the specification and the lists laid out like it share, written once:
// the sheet array A, the grids and the edit-form headers write them, the recognition of a sheet
// and the search of a worksheet's columns look for them, the English headers translate them.

#include <QStringView>

namespace velto {

// The caption of a narrow note column: "Приме-", a line feed alone (no carriage return) and
// "чание".
inline constexpr QStringView kNoteCaption = u"Приме-\nчание";

} // namespace velto
