#include "platform/workbook/Snapshot.h"
#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace wb;

namespace {

struct Sheet {
    Application app;
    Workbook* book = app.addWorkbook();
    Worksheet& ws = *book->sheet(1);
    std::optional<WorksheetSnapshot> snapshot;

    Sheet()
    {
        ws.range(QStringLiteral("B2")).setValue(QStringLiteral("a"));
        ws.range(QStringLiteral("D5")).setValue(QStringLiteral("b"));
    }
};

// The used block walked afresh from what the sheet holds, to hold the kept one against.
QString walkedUsedAddress(const Worksheet& ws)
{
    if (ws.cells().empty()) return QStringLiteral("$A$1");
    Area a{MaxRows, MaxCols, 1, 1};
    auto take = [&](const Area& b) {
        a = {std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2),
             std::max(a.c2, b.c2)};
    };
    for (const auto& [k, cell] : ws.cells())
        take({Worksheet::keyRow(k), Worksheet::keyCol(k), Worksheet::keyRow(k),
              Worksheet::keyCol(k)});
    for (const Area& m : ws.merges())
        take(m);
    return a.address();
}

} // namespace

// The used block is kept between changes; each kind of change must make it walked again, or
// a loop reading it (or its last row) at every row stops short of (or runs past) what the
// sheet now holds.
TEST(UsedRange, FollowsEveryKindOfChangeAfterItWasRead)
{
    using Edit = std::function<void(Sheet&)>;
    struct Case {
        const char* name;
        Edit prepare; // before the used block is read
        Edit edit;    // after it was read
        const char* expected;
    };
    const Edit nothing = [](Sheet&) {};
    auto at = [](Sheet& s, const char* a) { return s.ws.range(QString::fromLatin1(a)); };
    const Case cases[] = {
        {"value beyond", nothing, [&](Sheet& s) { at(s, "F9").setValue(1); }, "$B$2:$F$9"},
        {"formula beyond", nothing, [&](Sheet& s) { at(s, "A7").setFormula("=B2"); }, "$A$2:$D$7"},
        {"format beyond", nothing, [&](Sheet& s) { at(s, "K1").Font().setBold(true); },
         "$B$1:$K$5"},
        {"link beyond", nothing,
         [&](Sheet& s) { s.ws.addHyperlink(at(s, "E12"), "", "'Лист1'!A1", "", "x"); },
         "$B$2:$E$12"},
        {"cell removed", nothing, [&](Sheet& s) { s.ws.removeCell(5, 4); }, "$B$2"},
        {"corner cleared", nothing, [&](Sheet& s) { at(s, "D5").Clear(); }, "$B$2"},
        {"contents cleared", nothing, [&](Sheet& s) { at(s, "C3:D5").ClearContents(); }, "$B$2"},
        {"formats cleared", [&](Sheet& s) { at(s, "H8").Font().setBold(true); },
         [&](Sheet& s) { at(s, "H8").ClearFormats(); }, "$B$2:$D$5"},
        {"sheet cleared", nothing, [&](Sheet& s) { s.ws.Cells().Clear(); }, "$A$1"},
        {"rows inserted", nothing, [&](Sheet& s) { s.ws.Rows(1, 2).Insert(); }, "$B$4:$D$7"},
        {"rows deleted", nothing, [&](Sheet& s) { s.ws.Rows(3).Delete(); }, "$B$2:$D$4"},
        {"last row deleted", nothing, [&](Sheet& s) { s.ws.Rows(5).Delete(); }, "$B$2"},
        {"columns inserted", nothing, [&](Sheet& s) { s.ws.Columns(1).Insert(); }, "$C$2:$E$5"},
        {"columns deleted", nothing, [&](Sheet& s) { s.ws.Columns(3).Delete(); }, "$B$2:$C$5"},
        {"merged beyond", nothing, [&](Sheet& s) { at(s, "D5:G7").Merge(); }, "$B$2:$G$7"},
        {"copied beyond", nothing, [&](Sheet& s) { at(s, "B2").Copy(at(s, "H12")); }, "$B$2:$H$12"},
        {"snapshot put back",
         [&](Sheet& s) {
             s.snapshot.emplace(s.ws);
             at(s, "Z40").setValue(1);
             s.ws.Rows(1).Delete();
         },
         [&](Sheet& s) { s.snapshot->restore(s.ws); }, "$B$2:$D$5"},
    };
    for (const Case& c : cases) {
        Sheet s;
        c.prepare(s);
        const QString before = s.ws.UsedRange().Address();
        EXPECT_EQ(before, walkedUsedAddress(s.ws)) << c.name;
        c.edit(s);
        // the last row alone, asked before the block is walked again and after
        const int lastRow = parseAddress(QString::fromLatin1(c.expected)).r2;
        EXPECT_EQ(s.ws.lastUsedRow(), lastRow) << c.name;
        EXPECT_EQ(s.ws.UsedRange().Address(), QString::fromLatin1(c.expected)) << c.name;
        EXPECT_EQ(s.ws.lastUsedRow(), lastRow) << c.name;
        EXPECT_EQ(s.ws.UsedRange().Address(), walkedUsedAddress(s.ws)) << c.name;
    }
}

// A cell of the used block that only changes its value or format leaves the block as it was,
// and reading text does not move it.
TEST(UsedRange, StaysTheSameForChangesInsideIt)
{
    Sheet s;
    EXPECT_EQ(s.ws.UsedRange().Address(), QStringLiteral("$B$2:$D$5"));
    s.ws.range(QStringLiteral("C3")).setValue(7);
    s.ws.range(QStringLiteral("B2:D5")).Font().setItalic(true);
    EXPECT_EQ(s.ws.range(QStringLiteral("D5")).Text(), QStringLiteral("b"));
    EXPECT_EQ(s.ws.UsedRange().Address(), walkedUsedAddress(s.ws));
    EXPECT_EQ(s.ws.UsedRange().Address(), QStringLiteral("$B$2:$D$5"));
}
