#include "GorvixTestAccess.h"

#include "platform/workbook/Workbook.h"

#include <gtest/gtest.h>
#include <vector>

// The names of this file's own, kept apart from the sources compiled with it in one unit.
namespace sheet_refs_update_test {

using GA = GorvixTestAccess;

namespace {

const QString kFont = QStringLiteral("Arial");
const QString kBearings = QStringLiteral("Подшипники");
const QString kFasteners = QStringLiteral("Крепёж");

// A purchased-items list in edit form; the section summary on top refers to the sections by
// name in column B and "Лист" in column D.
struct Fixture : GorvixWorld {
    clsGorvix::Sheet sheet = book->sheet(1)->shared_from_this();
    Fixture()
    {
        g.Blank_VPA(sheet, kFont, false);
        GA::setCurrent(g, sheet);
    }
    void put(int row, int col, const QString& text) { sheet->Cells(row, col).setValue(text); }
    QString text(int row, int col) { return sheet->textAt(row, col); }
    void reference(int row, const QString& name)
    {
        put(row, 2, name);
        put(row, 4, QStringLiteral("Лист"));
    }
    void heading(int row, const QString& name)
    {
        put(row, 2, QLatin1Char(' ') + name + QLatin1Char(' '));
    }
    void entries(int from, int to)
    {
        for (int r = from; r <= to; ++r)
            put(r, 2, QStringLiteral("Изделие %1").arg(r));
    }
};

} // namespace

TEST(SheetRefsUpdate, EachSectionGetsTheSheetsItLiesOn)
{
    struct Case {
        const char* what;
        int bearingsEnd, fastenersAt, fastenersEnd; // the bearings section begins on row 10
        long firstPage;
        const char *bearings, *fasteners;
    };
    const Case cases[] = {
        // rows 11 to 40, row 41 empty: pages 1 to the page of row 41
        {"closed by an empty row", 40, 42, 50, 1, "Листы 1—2", "Лист 2"},
        {"sheets from the document's first", 40, 42, 50, 3, "Листы 3—4", "Лист 4"},
        // no empty row: the next heading's page; the last section: the last row's page
        {"next heading follows at once", 53, 54, 60, 1, "Листы 1—3", "Лист 3"},
        {"whole on page 1", 20, 22, 25, 1, "Лист 1", "Лист 1"},
        {"last section runs on", 20, 22, 90, 1, "Лист 1", "Листы 1—4"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.reference(3, kBearings);
        f.reference(4, kFasteners);
        f.heading(10, kBearings);
        f.entries(11, c.bearingsEnd);
        f.heading(c.fastenersAt, kFasteners);
        f.entries(c.fastenersAt + 1, c.fastenersEnd);
        GA::sheetRefs(f.g, c.firstPage);
        EXPECT_EQ(f.text(3, 4), QString::fromUtf8(c.bearings)) << c.what;
        EXPECT_EQ(f.text(4, 4), QString::fromUtf8(c.fasteners)) << c.what;
        EXPECT_TRUE(f.responder.messages().empty()) << c.what;
    }
}

TEST(SheetRefsUpdate, OnlyRowsNamingTheSectionExactlyAreReferences)
{
    Fixture f;
    f.reference(3, kBearings);
    // kept blanks make it a heading, another letter case another name
    f.reference(4, QLatin1Char(' ') + kBearings + QLatin1Char(' '));
    f.reference(5, QStringLiteral("подшипники"));
    f.heading(10, kBearings);
    f.entries(11, 12);
    GA::sheetRefs(f.g, 1);
    EXPECT_EQ(f.text(3, 4), QStringLiteral("Лист 1"));
    EXPECT_EQ(f.text(4, 4), QStringLiteral("Лист"));
    EXPECT_EQ(f.text(5, 4), QStringLiteral("Лист"));
}

TEST(SheetRefsUpdate, AListThatDoesNotBeginWithAReferenceIsLeftAlone)
{
    Fixture f;
    f.put(3, 2, QStringLiteral("Шарикоподшипник"));
    f.put(3, 4, QStringLiteral("ГОСТ 8338-75"));
    f.reference(5, kBearings);
    f.heading(10, kBearings);
    f.entries(11, 12);
    GA::sheetRefs(f.g, 1);
    EXPECT_EQ(f.text(5, 4), QStringLiteral("Лист"));
}

TEST(SheetRefsUpdate, AFailureShowsItsDescriptionUnderTheObjectsTitle)
{
    Fixture f;
    GA::setCurrent(f.g, nullptr);
    GA::sheetRefs(f.g, 1);
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_EQ(f.responder.last().title, QStringLiteral("Gorvix.dll"));
    EXPECT_EQ(f.responder.last().text, QStringLiteral("Лист не задан"));
}

TEST(SheetRefsUpdate, ARowIsEmptyWhenNoneOfItsValuesHoldsAnything)
{
    using V = wb::Value;
    const GA::CellValues arr = {
        {V{}, V{}, V{}}, {V{}, V::str(QStringLiteral("x")), V{}}, {V{}, V{}, V::num(0)}};
    EXPECT_TRUE(GA::rowIsEmpty(arr, 1));
    EXPECT_FALSE(GA::rowIsEmpty(arr, 2));
    EXPECT_FALSE(GA::rowIsEmpty(arr, 3));
}

} // namespace sheet_refs_update_test
