#include "cad/DrawingEdit.h"

#include <gtest/gtest.h>

namespace {

// A frame change gives a sheet the CAD size code of its format and reads a sheet's format back
// from the code; both ways go through one table, so each standard format must come back as
// itself and every other text must stay a custom size.
TEST(DrawingEdit, StandardSheetSizesBothWays)
{
    const struct {
        int code;
        const char* format;
    } standard[] = {
        {cadm::kA0DrawingSheetSize, "A0"}, {cadm::kA1DrawingSheetSize, "A1"},
        {cadm::kA2DrawingSheetSize, "A2"}, {cadm::kA3DrawingSheetSize, "A3"},
        {cadm::kA4DrawingSheetSize, "A4"},
    };
    for (const auto& s : standard) {
        EXPECT_EQ(velto::cad::StandardSheetFormat(s.code), QLatin1String(s.format));
        EXPECT_EQ(velto::cad::StandardSheetSizeCode(QLatin1String(s.format)), s.code) << s.format;
    }
    for (const char* other : {"A5", "A4x3", "A0x2", "a3", "A3 ", ""})
        EXPECT_EQ(velto::cad::StandardSheetSizeCode(QLatin1String(other)),
                  cadm::kCustomDrawingSheetSize)
            << other;
    EXPECT_EQ(velto::cad::StandardSheetFormat(cadm::kCustomDrawingSheetSize), QString());
    EXPECT_EQ(velto::cad::StandardSheetFormat(0), QString());
}

} // namespace
