#pragma once

// The sheet formats of GOST 2.301, the title-block definition names of the master drawing and
// the frame window's sheet choice.

#include <QString>
#include <QStringList>
#include <array>

namespace velto {

struct SheetFormat {
    QString name;
    double shortSide = 0; // mm
    double longSide = 0;  // mm
};

inline constexpr int kSheetFormatCount = 25;

// The table, index 0 to 24: a constant built at its first use (SheetFormatsInit builds it
// ahead of that).
const std::array<SheetFormat, kSheetFormatCount>& SheetFormatTable();
void SheetFormatsInit();

// The format whose sides both lie less than 2 mm from the given ones, in either orientation;
// "" when none does or a side is 0.
QString SheetFormatBySize(double side1, double side2);

// The 95 slots: index 0 empty, 1 to 94 the definition names "ESKD_" + format + h/v + 1/2.
QStringList FrameStyleNames();

// The 1-based sheet a choice of the frame window means (0 current, 1 first, 2 last, n ≥ 3
// sheet n − 2), or 0 after "Выбранный лист не найден" when such a sheet is missing.
long SheetNumberByChoice(long currentSheet, long sheetCount, long choice, bool append);

} // namespace velto
