#pragma once

// The row heights that make a formed page print its frame at its true size: 287 mm high on an
// A4 sheet and on an A3 sheet turned landscape, 185 mm on the turned A4 sheet of the
// variant-B specification (GOST 2.301, 2.104). The rows of a frame's header, title block and
// stamp keep their heights; the table rows of each kind of page share what they leave, in whole
// twentieths of a point, which the package and the applications that print it keep as given.
// The print setup (PagedForming.h) then puts the frame 20 mm from the paper's binding edge and
// 5 mm from the others.

#include <array>
#include <cmath>

namespace gorvix_layout {

// The frame's height on the paper, in points.
inline constexpr double kPointsPerMm = 72.0 / 25.4;
inline constexpr double kFrameHeightPt = 287 * kPointsPerMm;       // 813.5
inline constexpr double kTurnedFrameHeightPt = 185 * kPointsPerMm; // 524.4

// Table rows, in points, and the frame they complete:
// the first A4 page: its header 43, 23 table rows, the spacer and the block above the title
// block 76.5, the title block 8 x 15: 813.35 points, 286.9 mm;
inline constexpr double kTableRowA4First = 24.95;
// a following A4 page: its header 43, 29 table rows, its title block 15 + 6 + 9 + 15: 814.45,
// 287.3 mm (LibreOffice lays every row in whole hundredths of a millimetre, dropping the rest:
// 29 such rows print 0.3 mm short);
inline constexpr double kTableRowA4Next = 25.05;
// the first A3 page: its header 24 + 50, 23 table rows, the title band 5 + 37 + 23 + 8 x 15:
// 813.3, 286.9 mm;
inline constexpr double kTableRowA3First = 24.1;
// a following A3 page: its header 24 + 50, 28 table rows, its title block 45: 813.4, 286.95 mm;
inline constexpr double kTableRowA3Next = 24.8;
// the first page of the variant-B specification: its header 20 + 23, 8 table rows, the
// executions rows 15 x 3 + 57 and the title block 40 + 23 + 8 x 15: 524.4, 185 mm;
inline constexpr double kTableRowSpbFirst = 24.55;
// a following variant-B page: its header 20 + 23, 17 table rows, its title block 45: 524.05,
// 184.9 mm.
inline constexpr double kTableRowSpbNext = 25.65;

// The 26 register rows of the change-registration sheet, under its heads 118.8 and over the
// title block of a following page 45: 813.8 points, 287.1 mm.
inline constexpr double kRegisterRow = 25;

// Every table-row height above (the register goes whole in the rollback): a formed sheet's rows of
// one of these heights are its table rows, which the rollback keeps and gives the edit height back.
inline constexpr std::array<double, 6> kFormedTableRows{kTableRowA4First,  kTableRowA4Next,
                                                        kTableRowA3First,  kTableRowA3Next,
                                                        kTableRowSpbFirst, kTableRowSpbNext};

inline bool isFormedTableRowHeight(double h)
{
    for (double t : kFormedTableRows)
        if (std::fabs(h - t) < 0.01) return true;
    return false;
}

// The title page's rows 2 to 31 alternate 26.5 points with this (15 x 51.25 and its bottom 45:
// 813.75 points, 287.1 mm); both differ from the edit height and from every table row, so that
// the rollback removes them.
inline constexpr double kTitlePageOddRow = 24.75;

// The register rows of the turned change sheet of variant B, 15 points elsewhere on that
// sheet: 34 of them and its other rows 6 + 24 + 9 make 525.2 points, 185.3 mm.
inline constexpr double kTurnedRegisterRow = 14.3;

// The footer line under a frame ("Копировал:", "Формат А4") stands in the 5-mm margin under
// it: 13 points, 4.6 mm.
inline constexpr double kFooterRowHeight = 13;

} // namespace gorvix_layout
