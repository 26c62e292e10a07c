/*
 * Checks the text that says which parts a blank is made into. FinishedPathsToNames goes from a
 * record number to that record's finished paths, finds the components with those files in
 * ctx().OccuArray and joins their designations. BlankForText works on a finished line instead: it
 * replaces, adds or drops one designation in the bracketed text and hands back the references it
 * found. The first group of tests depends on the record order in OccuArray, the second on its
 * arguments alone.
 */
#include "specification/SpecBlanks.h"

#include "SpecTestSupport.h"
#include "cad/clsOccu.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

// An assembly of a blank (record 1) and the records given after it.
class BlanksFixture : public ::testing::Test {
protected:
    BlanksFixture()
    {
        // Record 0 is a filler, since records are counted from 1; the blank added next thus
        // becomes record 1, the number the tests pass.
        ctx().OccuArray = {std::make_shared<clsOccu>()};
        blank = add(u("Пруток 20 ГОСТ 2590-2006"), QString(), QString());
    }

    // A record with an empty varNumb belongs to the same execution as the blank, which is made
    // with an empty one too.
    std::shared_ptr<clsOccu> add(const QString& line, const QString& file, const QString& varNumb)
    {
        auto o = std::make_shared<clsOccu>();
        o->LineNew = line;
        o->FullFileName = file;
        o->VarNumb = varNumb;
        ctx().OccuArray.push_back(o);
        return o;
    }

    ContextScope scope;
    std::shared_ptr<clsOccu> blank;
};

TEST_F(BlanksFixture, PartsOfTheSameExecutionEachOnce)
{
    // Of the records here 003 is among the finished paths but has another execution, and 004 has
    // the right execution but is not among the paths. The leading dash and the ":1" of 002 are not
    // part of its designation and must go.
    add(u("АБВГ.741111.001 Вал"), u("C:/p/001.ipt"), QString());
    add(u("АБВГ.741111.003 Ось"), u("C:/p/003.ipt"), u("01")); // another execution
    add(u("—АБВГ.741111.002 Ось:1"), u("C:/p/002.ipt"), QString());
    add(u("АБВГ.741111.001 Вал:2"), u("C:/p/001.ipt"), QString());  // the same part again
    add(u("АБВГ.741111.004 Планка"), u("C:/p/004.ipt"), QString()); // not made from it
    blank->FinishedPaths({u("C:/p/001.ipt"), u("C:/p/002.ipt"), u("C:/p/003.ipt")});

    // The old text shows that the output argument is overwritten and not appended to.
    QString names = u("old");
    EXPECT_EQ(FinishedPathsToNames(1, names),
              u("(Заготовка для АБВГ.741111.001, АБВГ.741111.002)"));
    EXPECT_EQ(names, u("АБВГ.741111.001, АБВГ.741111.002"));
    EXPECT_TRUE(blank->ThisZagot);
}

TEST_F(BlanksFixture, NoFinishedPartFoundLeavesNoBlank)
{
    // An empty first path ends the search, even when a path that would match follows it.
    struct Case {
        const char* what;
        QStringList paths;
    } cases[] = {{"no finished paths", {QString()}},
                 {"paths that no component has", {u("C:/p/none.ipt")}},
                 {"an empty first path", {QString(), u("C:/p/001.ipt")}}};
    add(u("АБВГ.741111.001 Вал"), u("C:/p/001.ipt"), QString());
    // Its empty file name equals the empty path of the first case, so a plain comparison of the
    // two would wrongly make it a finished part.
    add(u("АБВГ.741111.009 Ось"), QString(), QString()); // no file: never a finished part
    for (const Case& c : cases) {
        blank->FinishedPaths(c.paths);
        // Set again before the call because the case before may have cleared it; otherwise "left
        // alone" could not be told from "cleared".
        blank->ThisZagot = true; // cleared once there is a path; left alone without one
        QString names = u("old");
        EXPECT_TRUE(FinishedPathsToNames(1, names).isEmpty()) << c.what;
        EXPECT_TRUE(names.isEmpty()) << c.what;
        // For the path that no component has, the flag must end false; for the two cases with an
        // empty first path it must still be true.
        EXPECT_EQ(blank->ThisZagot, c.paths.first().isEmpty()) << c.what;
    }
    // Record 99 is beyond the array and gives an empty text.
    QString names;
    EXPECT_TRUE(FinishedPathsToNames(99, names).isEmpty()) << "no such record";
}

TEST_F(BlanksFixture, EveryPartOfALargeBlankIsListed)
{
    // More than a hundred and one parts: none of them may be dropped.
    QStringList paths, expected;
    for (int k = 1; k <= 150; ++k) {
        // The number is padded to three digits, so k = 7 gives АБВГ.741111.007.
        const QString oboz = QStringLiteral("АБВГ.741111.%1").arg(k, 3, 10, QLatin1Char('0'));
        const QString file = QStringLiteral("C:/p/%1.ipt").arg(k);
        add(oboz + u(" Деталь"), file, QString());
        paths << file;
        expected << oboz;
    }
    blank->FinishedPaths(paths);
    QString names;
    EXPECT_EQ(FinishedPathsToNames(1, names),
              u("(Заготовка для ") + expected.join(u(", ")) + QLatin1Char(')'));
    EXPECT_EQ(names.split(u(", ")).size(), 150);
}

TEST(BlankForText, ReplacesAddsAndDropsReferences)
{
    const QString line = u("Пруток 20 (Заготовка для АБВГ.741111.001, АБВГ.741111.002)");
    // The two references choose the action: both given replace, newRef alone adds, oldRef alone
    // drops. An empty separator keeps the separators of the line, while a given one is put between
    // the references in place of theirs. A missing closing bracket is supplied, but a replacement
    // on a line without blank text does not open one.
    struct Case {
        const char* what;
        QString line, newRef, oldRef, separator, expected;
    } cases[] = {
        {"the old designation replaced",
         line,
         u("АБВГ.741111.005"),
         u("АБВГ.741111.001"),
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.005, АБВГ.741111.002)")},
        {"text after the blank text stays after it",
         line + u(" [L=1,5 м]"),
         u("АБВГ.741111.005"),
         u("АБВГ.741111.002"),
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.001, АБВГ.741111.005) [L=1,5 м]")},
        {"a new designation added",
         line,
         u("АБВГ.741111.003"),
         {},
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.001, АБВГ.741111.002, АБВГ.741111.003)")},
        {"a designation dropped",
         line,
         {},
         u("АБВГ.741111.001"),
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.002)")},
        // The name keeps the blank that stood before the blank text.
        {"the last designation dropped takes the blank text with it",
         u("Пруток 20 (Заготовка для АБВГ.741111.001)"),
         {},
         u("АБВГ.741111.001"),
         {},
         u("Пруток 20 ")},
        {"an unknown old designation changes nothing",
         line,
         u("АБВГ.741111.005"),
         u("АБВГ.741111.009"),
         {},
         line},
        {"a line without blank text is kept",
         u("Пруток 20 ГОСТ 2590-2006"),
         u("АБВГ.741111.005"),
         u("АБВГ.741111.001"),
         {},
         u("Пруток 20 ГОСТ 2590-2006")},
        {"a blank text opened on a line without one",
         u("Пруток 20"),
         u("АБВГ.741111.005"),
         {},
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.005)")},
        {"a blank text without its closing bracket",
         u("Пруток 20 (Заготовка для АБВГ.741111.001"),
         u("АБВГ.741111.005"),
         u("АБВГ.741111.001"),
         {},
         u("Пруток 20 (Заготовка для АБВГ.741111.005)")},
        {"references separated by the word",
         u("Лист 2 (Заготовка для А.1 или А.2)"),
         u("А.3"),
         u("А.1"),
         {},
         u("Лист 2 (Заготовка для А.3 или А.2)")},
        {"mixed separators stay where they were",
         u("Лист 2 (Заготовка для А.1, А.2 или А.3)"),
         u("А.4"),
         u("А.2"),
         {},
         u("Лист 2 (Заготовка для А.1, А.4 или А.3)")},
        {"the separator override", line, u("АБВГ.741111.005"), u("АБВГ.741111.001"), u(";"),
         u("Пруток 20 (Заготовка для АБВГ.741111.005; АБВГ.741111.002)")},
        {"empty references between separators are skipped",
         u("Пруток 20 (Заготовка для А.1, , А.2,)"),
         u("А.5"),
         u("А.2"),
         {},
         u("Пруток 20 (Заготовка для А.1, А.5)")},
    };
    for (const Case& c : cases) {
        TextTable refs;
        EXPECT_EQ(BlankForText(c.line, c.newRef, c.oldRef, c.separator, refs), c.expected)
            << c.what;
    }
}

TEST(BlankForText, ReferenceTableHoldsReferencesAndTheirSeparators)
{
    // Row 1 of the table holds the references after the change and row 0 the separator that
    // follows each. The last reference has none after it and repeats the one before, hence "или"
    // twice. The stale cell must be gone.
    TextTable refs{{u("stale")}};
    BlankForText(u("Лист 2 (Заготовка для А.1, А.2 или А.3)"), u("А.9"), u("А.2"), QString(), refs);
    ASSERT_EQ(refs.size(), 2);
    EXPECT_EQ(refs[1], (QStringList{u("А.1"), u("А.9"), u("А.3")}));
    EXPECT_EQ(refs[0], (QStringList{u(","), u("или"), u("или")}));

    // The override fills the whole separator row, the last reference included.
    BlankForText(u("Лист 2 (Заготовка для А.1, А.2)"), u("А.9"), u("А.2"), u(";"), refs);
    EXPECT_EQ(refs[0], (QStringList{u(";"), u(";")}));

    // Without a blank text the table is one empty column.
    BlankForText(u("Лист 2"), u("А.9"), u("А.2"), QString(), refs);
    // Two rows with one empty cell each, so a caller can read both rows without finding the table
    // empty.
    EXPECT_EQ(refs, (TextTable{{QString()}, {QString()}}));
}

} // namespace
