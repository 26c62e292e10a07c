/*
 * Checks both directions of the title block against a clsAttDoc record: AttributeToAD takes the
 * text of a prompt into the record, and AttribValueByName turns the record back into prompt text
 * while filling column 2 of a CustomPropertyTable. The record holds a current and a loaded value
 * for a field, the loaded one under a name ending in First, and a difference between them is what
 * makes the field modified. Some tests set those values directly to isolate one direction, while
 * the last two read first and then write the same record. Expected strings use CRLF between lines.
 */
#include "attributes/TitlePrompts.h"

#include "attributes/clsAttDoc.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Error.h"
#include "support/QtText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using velto::AttributeToAD;
using velto::AttribValueByName;
using velto::CustomPropertyTable;
using velto::LiteraSplit;

// The unit is part of the model's mass text. The record keeps the full text in TrueMass, but the
// mass for the title block is expected without it, as "1,3".
const QString kMass = QStringLiteral("1,3 кг");
const QString kScale = QStringLiteral("1:1");

CustomPropertyTable allToTitle()
{
    // Column 1 decides whether a field goes to the title block: "1" lets it through, while an
    // empty cell or "0" stops it. Column 2 is left as constructed, so whatever a test finds there
    // came from the call under test or from the test itself.
    CustomPropertyTable t;
    // The row is taken by reference because a copy would leave the table unmarked, and fields
    // would then be held back from the title block.
    for (auto& row : t)
        row[1] = QStringLiteral("1");
    return t;
}

// The defaults describe a drawing of one sheet whose designation and approval note may both be
// taken over. Mass and scale are fixed here, so a test needing another model value calls
// AttributeToAD itself.
void read(clsAttDoc& rec, const QString& code, const QString& value, int sheets = 1,
          bool takeOboz = true, bool takeApproval = true)
{
    AttributeToAD(rec, code, value, kMass, kScale, sheets, takeOboz, takeApproval);
}

// Gathers the return value and the output arguments of one AttribValueByName call. A new one is
// made for every write, so nothing from an earlier call can be mistaken for a result.
struct Written {
    QString text;
    bool modified = false;
    bool standard = false;
    QString m1, m2, m3;
};

// The sheet being written is fixed at 1 and only the sheet count varies. Tests for a later sheet
// call AttribValueByName directly. The table is passed by reference because the call also stores
// property values in it.
Written write(clsAttDoc& rec, CustomPropertyTable& t, const QString& code, bool force,
              int sheets = 1)
{
    Written w;
    w.text =
        AttribValueByName(rec, t, code, w.modified, force, sheets, 1, w.standard, w.m1, w.m2, w.m3);
    return w;
}

// ---- Reading

TEST(AttributeToAD, LiteraCellsMergeIntoOneList)
{
    clsAttDoc rec;
    // The list holds three cells separated by commas. LITE fills the first cell, so "О1" is stored
    // as "О1,,", and L3 then turns that into "О1,,Р" without moving the others.
    read(rec, QStringLiteral("LITE"), QStringLiteral("О1"));
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("О1,,"));
    read(rec, QStringLiteral("L3"), QStringLiteral("Р"));
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("О1,,Р"));
    // An empty cell 2 must keep its comma. Dropping it would shift "Р" from the third place to the
    // second.
    read(rec, QStringLiteral("L2"), QString());
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("О1,,Р"));
    // L1 replaces the same first cell as LITE. The double blank inside the value stands for a line
    // break and becomes CRLF in the record.
    read(rec, QStringLiteral("L1"), QStringLiteral("А  Б"));
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("А") + CRLF + QStringLiteral("Б,,Р"));
    EXPECT_EQ(rec.aLite(), rec.aLiteFirst());
    EXPECT_FALSE(rec.aLiteModified());

    read(rec, QStringLiteral("L2"), QStringLiteral("Т"));
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("А\r\nБ,Т,Р")) << "exactly one CR before each LF";

    clsAttDoc lf;
    // This list has a bare line feed and a fourth cell. Rebuilding turns the line feed into CRLF
    // and drops "X", because only three cells are kept.
    lf.aLiteFirst(QStringLiteral("А\nБ,,,X"));
    velto::LiteraCellToAD(lf, {}, {}, {});
    EXPECT_EQ(lf.aLiteFirst(), QStringLiteral("А\r\nБ,,")) << "rebuilt to three cells";
}

TEST(AttributeToAD, CodesOutsideTheTableChangeNothing)
{
    clsAttDoc rec;
    rec.aObozFirst(QStringLiteral("A"));
    rec.aPagsFirst(QStringLiteral("2"));
    // Codes are matched exactly, so lower-case "oboz" is not OBOZ. PAGS is a code for writing but
    // not for reading. The value "Z" would show up in a checked field if one of these codes were
    // accepted.
    for (const char* code : {"", "IZMK", "PAGS", "TDOC1", "OBLU", "FRMT", "oboz", "XYZ"})
        read(rec, QString::fromLatin1(code), QStringLiteral("Z"));
    EXPECT_EQ(rec.aOboz(), QStringLiteral("A"));
    EXPECT_EQ(rec.aIzmk(), QString());
    EXPECT_EQ(rec.aPagsFirst(), QStringLiteral("2"));
    EXPECT_EQ(rec.aTdoc1(), QString());
}

TEST(AttributeToAD, DesignationAndApprovalFollowTheirFlags)
{
    clsAttDoc rec;
    rec.aObozFirst(QStringLiteral("OLD"));
    // With takeOboz false the old designation must survive. The same text is then read with the
    // flag on, which shows that the flag alone made the difference and that the outer blanks are
    // trimmed.
    read(rec, QStringLiteral("OBOZ"), QStringLiteral(" АБВГ.123456.001 "), 1, false);
    EXPECT_EQ(rec.aOboz(), QStringLiteral("OLD"));
    read(rec, QStringLiteral("OBOZ"), QStringLiteral(" АБВГ.123456.001 "));
    EXPECT_EQ(rec.aObozFirst(), QStringLiteral("АБВГ.123456.001"));

    // The note has a heading line and a designation line. Only the second is stored, since writing
    // APLU puts the heading back in front of it.
    const QString note = QStringLiteral("Утвержден\r\nАБВГ.123456.001ЛУ");
    read(rec, QStringLiteral("APLU"), note, 1, true, false);
    EXPECT_EQ(rec.ObozLU(), QString());
    read(rec, QStringLiteral("APLU"), note);
    EXPECT_EQ(rec.ObozLUFirst(), QStringLiteral("АБВГ.123456.001ЛУ"));
}

TEST(AttributeToAD, FirstUseCarriesTheProjectIndex)
{
    clsAttDoc rec;
    // INDE fills the same project index that PERV can change, so the order of reading matters: the
    // empty first use that follows clears the "ПР" just stored.
    read(rec, QStringLiteral("INDE"), QStringLiteral("ПР"));
    read(rec, QStringLiteral("PERV"), QString());
    EXPECT_EQ(rec.aPervFirst(), QString());
    EXPECT_EQ(rec.aProjFirst(), QString()) << "an empty first use empties the project index";

    read(rec, QStringLiteral("PROJ"), QStringLiteral("X"));
    // The text before the first blank is the first use. The remainder loses its blanks and is
    // appended to the index already read, so "X" with "12 34" gives "X1234".
    read(rec, QStringLiteral("PERV"), QStringLiteral("АБВГ.123456.001 12 34"));
    EXPECT_EQ(rec.aPervFirst(), QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(rec.aProjFirst(), QStringLiteral("X1234"));

    clsAttDoc lead;
    // A leading blank makes the part before the first blank empty, so the whole designation lands
    // in the project index. PERV text is therefore not trimmed before it is split.
    read(lead, QStringLiteral("PERV"), QStringLiteral(" АБВГ"));
    EXPECT_EQ(lead.aPervFirst(), QString());
    EXPECT_EQ(lead.aProjFirst(), QStringLiteral("АБВГ"));

    // Without a blank there is nothing to append, and the index read earlier stays "P". Only an
    // empty first use clears it.
    clsAttDoc one;
    read(one, QStringLiteral("PROJ"), QStringLiteral("P"));
    read(one, QStringLiteral("PERV"), QStringLiteral("АБВГ"));
    EXPECT_EQ(one.aProjFirst(), QStringLiteral("P"));
}

TEST(AttributeToAD, MassAndScaleFollowTheModelUnlessTypedByHand)
{
    clsAttDoc rec;
    // The loaded value is what the drawing shows, "1,25", and the current one is the model's
    // "1,3". Their difference marks the mass as modified, so a later write replaces the outdated
    // figure.
    read(rec, QStringLiteral("MASS"), QStringLiteral("1,25"));
    EXPECT_EQ(rec.TrueMass, QStringLiteral("1,3 кг"));
    EXPECT_EQ(rec.aMassFirst(), QStringLiteral("1,25"));
    EXPECT_EQ(rec.aMass(), QStringLiteral("1,3"));
    EXPECT_TRUE(rec.aMassModified());

    // Blanks at both ends mark a value typed by hand. It is kept with its blanks in both places
    // and the model's mass does not replace it. Trimming here would lose the mark.
    read(rec, QStringLiteral("MASS"), QStringLiteral(" 1,25 "));
    EXPECT_EQ(rec.aMass(), QStringLiteral(" 1,25 "));
    EXPECT_EQ(rec.aMassFirst(), QStringLiteral(" 1,25 "));

    read(rec, QStringLiteral("MASS"), QStringLiteral(" "));
    EXPECT_EQ(rec.aMassFirst(), QString()) << "one blank is not typed by hand";
    EXPECT_EQ(rec.aMass(), QStringLiteral("1,3"));

    // Calls the function directly to supply another mass. The unit is removed in capitals too, so
    // "2 КГ" gives "2", and the bare line feed in the shown text is stored as CRLF.
    AttributeToAD(rec, QStringLiteral("MASS"), QStringLiteral("a\nb"), QStringLiteral("2 КГ"),
                  kScale, 1, true, true);
    EXPECT_EQ(rec.aMassFirst(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(rec.aMass(), QStringLiteral("2"));

    read(rec, QStringLiteral("SCAL"), QStringLiteral("1:2"));
    EXPECT_EQ(rec.TrueScal, QStringLiteral("1:1"));
    EXPECT_EQ(rec.aScalFirst(), QStringLiteral("1:2"));
    EXPECT_EQ(rec.aScal(), QStringLiteral("1:1"));
}

TEST(AttributeToAD, SheetNumberAndCount)
{
    clsAttDoc rec;
    rec.aPagsFirst(QStringLiteral("7"));
    // The number shown, trimmed to "2", becomes the loaded value, while the current one is worked
    // out from the sheet count: empty for a single sheet and "1" for three. The count is set on
    // the same call, but its loaded value "7" stays, so the change can still be noticed.
    read(rec, QStringLiteral("PAGE"), QStringLiteral(" 2 "), 1);
    EXPECT_EQ(rec.aPageFirst(), QStringLiteral("2"));
    EXPECT_EQ(rec.aPage(), QString());
    EXPECT_EQ(rec.aPags(), QStringLiteral("1"));
    EXPECT_EQ(rec.aPagsFirst(), QStringLiteral("7"));
    read(rec, QStringLiteral("PAGE"), QString(), 3);
    EXPECT_EQ(rec.aPage(), QStringLiteral("1"));
    EXPECT_EQ(rec.aPags(), QStringLiteral("3"));
}

TEST(AttributeToAD, MaterialInFractionForm)
{
    clsAttDoc rec;
    // Three leading blanks and a second line between dashes mark a fraction. The dashes go and the
    // first two lines change places, giving B, A, C. The next two readings each lack one
    // condition, the leading blanks or the third line, and keep their order and dashes.
    read(rec, QStringLiteral("MATE"), QStringLiteral("   A\r\n——B——\r\nC"));
    EXPECT_EQ(rec.aMateFirst(), QStringLiteral("B\r\nA\r\nC"));
    read(rec, QStringLiteral("MATE"), QStringLiteral("A\r\n——B——\r\nC"));
    EXPECT_EQ(rec.aMateFirst(), QStringLiteral("A\r\n——B——\r\nC"));
    read(rec, QStringLiteral("MATE"), QStringLiteral("   A\r\n——B—— "));
    EXPECT_EQ(rec.aMateFirst(), QStringLiteral("A\r\n——B——"));
}

// ---- Writing

TEST(AttribValueByName, DesignationIsAlwaysWrittenAndTheModelGetsItsBase)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    rec.aObozFirst(QStringLiteral("АБВГ.123456.001 СБ"));
    // Loaded and current values agree and force is off, yet the designation is reported as
    // modified. The prompt gets the full text, while the property in row 25 gets only the part
    // before the blank, without "СБ".
    const Written w = write(rec, t, QStringLiteral("OBOZ"), false);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("АБВГ.123456.001 СБ"));
    EXPECT_EQ(t[25][2], QStringLiteral("АБВГ.123456.001"));
    EXPECT_EQ(rec.aObozFirst(), QStringLiteral("АБВГ.123456.001 СБ"));

    // With a leading blank the part before it would be empty, so the whole text goes to the
    // property instead. The write also makes the current value the loaded one, which clears the
    // modified state.
    rec.aOboz(QStringLiteral(" АБВГ"));
    write(rec, t, QStringLiteral("OBOZ"), false);
    EXPECT_EQ(t[25][2], QStringLiteral(" АБВГ"));
    EXPECT_FALSE(rec.aObozModified());
}

TEST(AttribValueByName, WorksOnASharedRecordThatMustExist)
{
    auto record = std::make_shared<clsAttDoc>();
    CustomPropertyTable t = allToTitle();
    record->aObozFirst(QStringLiteral("АБВГ.123456.001 СБ"));

    // Both flags start as true so that a value left over from the caller would be seen: standard
    // has to come back false for a designation.
    bool modified = true, standard = true;
    QString m1, m2, m3;
    const QString text = AttribValueByName(record, t, QStringLiteral("OBOZ"), modified, false, 1, 1,
                                           standard, m1, m2, m3);
    EXPECT_EQ(text, QStringLiteral("АБВГ.123456.001 СБ"));
    EXPECT_TRUE(modified);
    EXPECT_FALSE(standard);
    EXPECT_EQ(t[25][2], QStringLiteral("АБВГ.123456.001"));

    // An empty pointer is reported as rt::Error.
    record.reset();
    EXPECT_THROW(AttribValueByName(record, t, QStringLiteral("OBOZ"), modified, false, 1, 1,
                                   standard, m1, m2, m3),
                 rt::Error);
}

TEST(AttribValueByName, FieldNotForTheTitleChangesNothing)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // Row 33 belongs to PAGS and row 2 to SPRA. One is emptied and the other set to "0" to cover
    // both ways of keeping a field out, and neither force nor five sheets may override them.
    t[33][1].clear();
    t[2][1] = QStringLiteral("0");
    t[2][2] = QStringLiteral("keep");
    rec.aSpra(QStringLiteral("123"));
    for (const char* code : {"SPRA", "PAGS"}) {
        const Written w = write(rec, t, QString::fromLatin1(code), true, 5);
        EXPECT_EQ(w.text, QString()) << code;
        EXPECT_FALSE(w.modified) << code;
    }
    EXPECT_EQ(t[2][2], QStringLiteral("keep"));
    // A skipped field keeps its pending change. Had the loaded value been updated here, the new
    // value would not be written once the field was allowed in the title again.
    EXPECT_TRUE(rec.aSpraModified());
    EXPECT_EQ(rec.aPagsFirst(), QString());

    t[33][1] = QStringLiteral("1");
    const Written pags = write(rec, t, QStringLiteral("PAGS"), false, 5);
    EXPECT_EQ(pags.text, QStringLiteral("5"));
    EXPECT_EQ(rec.aPagsFirst(), QStringLiteral("5"));
}

TEST(AttribValueByName, PlainRuleWritesOnlyWhatChanged)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // The First setter sets both values, so the field counts as unchanged and the prompt gets no
    // text. The property in row 2 is filled all the same, because it follows the record and not
    // the modified state.
    rec.aSpraFirst(QStringLiteral("123"));
    Written w = write(rec, t, QStringLiteral("SPRA"), false);
    EXPECT_EQ(w.text, QString());
    EXPECT_FALSE(w.modified);
    EXPECT_EQ(t[2][2], QStringLiteral("123"));
    w = write(rec, t, QStringLiteral("SPRA"), true);
    EXPECT_EQ(w.text, QStringLiteral("123"));

    // This setter changes only the current value, which makes the field modified. After the write
    // both values are "456", so a second write without force would have nothing to do.
    rec.aSpra(QStringLiteral("456"));
    w = write(rec, t, QStringLiteral("SPRA"), false);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("456"));
    EXPECT_FALSE(rec.aSpraModified()) << "re-based on what was written";

    // The project index is written back under INDE alone. PROJ yields no text even when forced,
    // although both codes can be read.
    rec.aProjFirst(QStringLiteral("ПР"));
    EXPECT_EQ(write(rec, t, QStringLiteral("INDE"), true).text, QStringLiteral("ПР"));
    EXPECT_EQ(write(rec, t, QStringLiteral("PROJ"), true).text, QString());

    // The prompt keeps the line break, but the property holds one line: the CRLF disappears and a
    // single blank remains between number and unit.
    rec.aMass(QStringLiteral("1,3\r\n кг"));
    w = write(rec, t, QStringLiteral("MASS"), true);
    EXPECT_EQ(w.text, QStringLiteral("1,3\r\n кг"));
    EXPECT_EQ(t[30][2], QStringLiteral("1,3 кг"));
}

TEST(AttribValueByName, SurnamesAreWrittenTrimmed)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // Only the prompt text is trimmed. The record and the property in row 12 keep the blanks, so
    // trimming alone does not change the stored name.
    rec.aDesiFirst(QStringLiteral(" Первый "));
    const Written w = write(rec, t, QStringLiteral("DESI"), true);
    EXPECT_EQ(w.text, QStringLiteral("Первый"));
    EXPECT_EQ(rec.aDesiFirst(), QStringLiteral(" Первый "));
    EXPECT_EQ(t[12][2], QStringLiteral(" Первый "));
}

TEST(AttribValueByName, ApprovalNote)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    EXPECT_EQ(write(rec, t, QStringLiteral("APLU"), false).text, QString());
    // Forcing an empty note counts as a modification with empty text, which lets the caller clear
    // the prompt. The heading is added only when there is a designation to follow it.
    const Written empty = write(rec, t, QStringLiteral("APLU"), true);
    EXPECT_TRUE(empty.modified);
    EXPECT_EQ(empty.text, QString());
    rec.ObozLUFirst(QStringLiteral("АБВГ.123456.001ЛУ"));
    EXPECT_EQ(write(rec, t, QStringLiteral("APLU"), true).text,
              QStringLiteral("Утвержден\r\nАБВГ.123456.001ЛУ"));
}

TEST(AttribValueByName, ChangeBlockAndMarginOnDocumentsOfSeveralSheets)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // On a single sheet an unchanged IZME is not modified, but its text is returned anyway, unlike
    // SPRA. Callers have to look at the flag and not at whether the text is empty.
    rec.aIzmeFirst(QStringLiteral("2"));
    Written w = write(rec, t, QStringLiteral("IZME"), false, 1);
    EXPECT_FALSE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("2")) << "the value whether modified or not";
    EXPECT_EQ(t[8][2], QStringLiteral("2"));

    // With three sheets the prompt is written and the loaded value updated, but the property must
    // stay out of it. The marker text shows that row 8 was not touched.
    t[8][2] = QStringLiteral("untouched");
    rec.aIzme(QStringLiteral("3"));
    w = write(rec, t, QStringLiteral("IZME"), false, 3);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("3"));
    EXPECT_EQ(t[8][2], QStringLiteral("untouched"));
    EXPECT_EQ(rec.aIzmeFirst(), QStringLiteral("3"));

    // INPO is unchanged in both calls. Only the sheet count differs, and several sheets are enough
    // to have it written without force.
    rec.aInpoFirst(QStringLiteral("1234"));
    EXPECT_FALSE(write(rec, t, QStringLiteral("INPO"), false, 1).modified);
    w = write(rec, t, QStringLiteral("INPO"), false, 3);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("1234"));
}

TEST(AttribValueByName, SheetNumber)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // A drawing of one sheet carries no sheet number. With five sheets the first gets "1", and the
    // number is stored in the record as well.
    EXPECT_EQ(write(rec, t, QStringLiteral("PAGE"), false, 1).text, QString());
    EXPECT_EQ(rec.aPage(), QString());
    const Written w = write(rec, t, QStringLiteral("PAGE"), false, 5);
    EXPECT_TRUE(w.modified);
    EXPECT_EQ(w.text, QStringLiteral("1"));
    EXPECT_EQ(rec.aPage(), QStringLiteral("1"));

    // A title block of a later sheet carries that sheet's number.
    bool modified = false, standard = false;
    QString m1, m2, m3;
    EXPECT_EQ(AttribValueByName(rec, t, QStringLiteral("PAGE"), modified, false, 5, 3, standard, m1,
                                m2, m3),
              QStringLiteral("3"));
    // Sheet 0 is not a valid position, so the result is empty even though the document has five
    // sheets.
    EXPECT_EQ(AttribValueByName(rec, t, QStringLiteral("PAGE"), modified, false, 5, 0, standard, m1,
                                m2, m3),
              QString());
}

TEST(AttribValueByName, LiteraCells)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    rec.aLite(QStringLiteral("О1,Т,Р"));
    // Writing one cell returns only that cell but makes the whole list the loaded value. LITE then
    // returns the complete list although nothing is modified any more.
    EXPECT_EQ(write(rec, t, QStringLiteral("L2"), false).text, QStringLiteral("Т"));
    EXPECT_EQ(rec.aLiteFirst(), QStringLiteral("О1,Т,Р"));
    EXPECT_EQ(write(rec, t, QStringLiteral("LITE"), false).text, QStringLiteral("О1,Т,Р"));
    // A cell missing from a short list gives empty text. Extra cells do not shift the others, so
    // L3 of "a,b,c,d" is "c", and the code is case-sensitive.
    EXPECT_EQ(LiteraSplit(QStringLiteral("О1"), QStringLiteral("L2")), QString());
    EXPECT_EQ(LiteraSplit(QString(), QStringLiteral("LITE")), QString());
    EXPECT_EQ(LiteraSplit(QStringLiteral("a,b,c,d"), QStringLiteral("L3")), QStringLiteral("c"));
    EXPECT_EQ(LiteraSplit(QStringLiteral("a,b,c"), QStringLiteral("l1")), QString());
}

TEST(AttribValueByName, ThreeLineAttributes)
{
    clsAttDoc rec;
    CustomPropertyTable t = allToTitle();
    // The lines are trimmed and the empty one dropped, leaving two. The property joins them with a
    // blank even when the prompt is not written, and the forced write stores the tidied form in
    // the record.
    rec.aNaimFirst(QStringLiteral(" Вал \r\n\r\n приводной"));
    EXPECT_FALSE(write(rec, t, QStringLiteral("NAIM"), false).modified);
    EXPECT_EQ(t[26][2], QStringLiteral("Вал приводной"));
    const Written w = write(rec, t, QStringLiteral("NAIM"), true);
    EXPECT_EQ(w.text, QStringLiteral("Вал\r\nприводной"));
    EXPECT_EQ(rec.aNaimFirst(), QStringLiteral("Вал\r\nприводной"));

    rec.aMate(QStringLiteral("A\r\nB ГОСТ 1\r\nC ГОСТ 2"));
    Written m = write(rec, t, QStringLiteral("MATE"), false);
    EXPECT_TRUE(m.modified);
    EXPECT_TRUE(m.standard);
    EXPECT_EQ(m.m1, QStringLiteral("A"));
    EXPECT_EQ(m.m2, QStringLiteral("B ГОСТ 1"));
    EXPECT_EQ(m.m3, QStringLiteral("C ГОСТ 2"));
    EXPECT_EQ(m.text, QStringLiteral("A\r\nB ГОСТ 1\r\nC ГОСТ 2\r\n—\r\n —"));
    EXPECT_EQ(rec.aMateFirst(), rec.aMate());
    EXPECT_EQ(t[28][2], QStringLiteral("A B ГОСТ 1 C ГОСТ 2"));

    // Without a ГОСТ the lines are returned as plain text and the separate parts stay empty.
    // Repeating the write gives no text, but the property still holds "A B".
    rec.aMate(QStringLiteral("A\r\nB"));
    m = write(rec, t, QStringLiteral("MATE"), false);
    EXPECT_FALSE(m.standard);
    EXPECT_EQ(m.text, QStringLiteral("A\r\nB"));
    EXPECT_EQ(m.m1, QString());

    m = write(rec, t, QStringLiteral("MATE"), false);
    EXPECT_FALSE(m.modified);
    EXPECT_EQ(m.text, QString());
    EXPECT_EQ(t[28][2], QStringLiteral("A B"));
}

// Every prompt code: the prompt's text goes into the record, and writing the title block back
// gives the prompt its text again.
TEST(TitlePrompts, EveryPromptCodeRoundTrips)
{
    // The reading and writing codes differ where several prompts share a field: PROJ goes back
    // through INDE, NAIM1 to NAIM3 through NAIM, and LITE through L1, as LITE itself would return
    // "О1,,". MASS and SCAL have outer blanks because the model's values would otherwise replace
    // them. "ПР_1" loses everything from the underscore on.
    const struct {
        const char* code;
        const char16_t* shown;   // what the drawing's box shows
        const char* member;      // where the record keeps it
        const char16_t* stored;  // as the record keeps it
        const char* writeCode;   // the code that writes the field back
        const char16_t* written; // what the prompt gets
    } cases[] = {
        {"PROJ", u" ПР ", "aProjFirst", u"ПР", "INDE", u"ПР"},
        {"INDE", u"ПР_1", "aProj", u"ПР", "INDE", u"ПР"},
        {"PERV", u"АБВГ.100", "aPervFirst", u"АБВГ.100", "PERV", u"АБВГ.100"},
        {"SPRA", u" 12 ", "aSpra", u"12", "SPRA", u"12"},
        {"IZME", u"1", "aIzmeFirst", u"1", "IZME", u"1"},
        {"IZML", u"Зам.", "aIzml", u"Зам.", "IZML", u"Зам."},
        {"NDOC", u"АБ.12-26", "aNdoc", u"АБ.12-26", "NDOC", u"АБ.12-26"},
        {"IZMD", u"02.26", "aIzmd", u"02.26", "IZMD", u"02.26"},
        {"DESI", u"Иванов", "aDesi", u"Иванов", "DESI", u"Иванов"},
        {"CHEC", u"Петров", "aChec", u"Петров", "CHEC", u"Петров"},
        {"TCON", u"Сидоров", "aTcon", u"Сидоров", "TCON", u"Сидоров"},
        {"ADDB", u"Согл.", "aAddb", u"Согл.", "ADDB", u"Согл."},
        {"ADDF", u"Козлов", "aAddf", u"Козлов", "ADDF", u"Козлов"},
        {"NCON", u"Орлов", "aNcon", u"Орлов", "NCON", u"Орлов"},
        {"APPR", u"Волков", "aAppr", u"Волков", "APPR", u"Волков"},
        {"DESD", u"01.26", "aDesd", u"01.26", "DESD", u"01.26"},
        {"CHED", u"01.26", "aChed", u"01.26", "CHED", u"01.26"},
        {"TCOD", u"01.26", "aTcod", u"01.26", "TCOD", u"01.26"},
        {"ADDD", u"01.26", "aAddd", u"01.26", "ADDD", u"01.26"},
        {"NCOD", u"01.26", "aNcod", u"01.26", "NCOD", u"01.26"},
        {"APPD", u"01.26", "aAppd", u"01.26", "APPD", u"01.26"},
        {"OBOZ", u"АБВГ.123456.001 СБ", "aOboz", u"АБВГ.123456.001 СБ", "OBOZ",
         u"АБВГ.123456.001 СБ"},
        {"NAIM1", u"Корпус", "aNaim1", u"Корпус", "NAIM", u"Корпус"},
        {"NAIM2", u"Корпус", "aNaim2First", u"Корпус", "NAIM", u"Корпус"},
        {"NAIM3", u"Корпус", "aNaim3", u"Корпус", "NAIM", u"Корпус"},
        {"TDOC", u"Сборочный чертёж", "aTdoc", u"Сборочный чертёж", "TDOC", u"Сборочный чертёж"},
        {"MATE1", u"Сталь 45", "aMate1", u"Сталь 45", "MATE", u"Сталь 45"},
        {"MATE2", u"Сталь 45", "aMate2", u"Сталь 45", "MATE", u"Сталь 45"},
        {"MATE3", u"Сталь 45", "aMate3First", u"Сталь 45", "MATE", u"Сталь 45"},
        {"LITE", u"О1", "aLite", u"О1,,", "L1", u"О1"},
        {"L2", u"Т", "aLite", u",Т,", "L2", u"Т"},
        {"L3", u"Р", "aLiteFirst", u",,Р", "L3", u"Р"},
        {"MASS", u" 0,5 ", "aMass", u" 0,5 ", "MASS", u" 0,5 "},
        {"SCAL", u" 2:1 ", "aScal", u" 2:1 ", "SCAL", u" 2:1 "},
        {"PAGE", u"", "aPage", u"", "PAGE", u""},
        {"FIRM1", u"ООО «Завод»", "aFirm1", u"ООО «Завод»", "FIRM", u"ООО «Завод»"},
        {"FIRM2", u"ООО «Завод»", "aFirm2", u"ООО «Завод»", "FIRM", u"ООО «Завод»"},
        {"FIRM3", u"ООО «Завод»", "aFirm3", u"ООО «Завод»", "FIRM", u"ООО «Завод»"},
        {"INPO", u"1234", "aInpo", u"1234", "INPO", u"1234"},
        {"INPD", u"Подпись", "aInpd", u"Подпись", "INPD", u"Подпись"},
        {"INVZ", u"1200", "aInvz", u"1200", "INVZ", u"1200"},
        {"INDU", u"77", "aIndu", u"77", "INDU", u"77"},
        {"INDD", u"Подпись", "aIndd", u"Подпись", "INDD", u"Подпись"},
        {"ALIT", u"№ 5 от 2026", "aAlit", u"№ 5 от 2026", "ALIT", u"№ 5 от 2026"},
        {"ADOC", u"№ 6 от 2026", "aAdoc", u"№ 6 от 2026", "ADOC", u"№ 6 от 2026"},
        {"ICUS", u"ЗК-1", "aIcus", u"ЗК-1", "ICUS", u"ЗК-1"},
    };
    // Guards against a row being lost by accident. A code added to or removed from the table needs
    // this number changed with it.
    ASSERT_EQ(std::size(cases), 46u);

    // Lives through the whole loop, so the final check covers every case: no conversion may raise
    // a message.
    testing_support::ScriptedResponder responder;
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        // A new record for each case keeps values from running into the next, which matters for
        // codes that share a field.
        clsAttDoc rec;
        read(rec, code, QString::fromUtf16(c.shown));
        EXPECT_EQ(rec.TextByName(QString::fromLatin1(c.member)), QString::fromUtf16(c.stored));

        CustomPropertyTable t = allToTitle();
        // Force is needed because most readings leave current and loaded values equal, and the
        // plain rule would then return nothing.
        const Written w = write(rec, t, QString::fromLatin1(c.writeCode), true);
        EXPECT_TRUE(w.modified);
        EXPECT_EQ(w.text, QString::fromUtf16(c.written));
    }
    EXPECT_TRUE(responder.messages().empty());
}

// What one reading of a title block leaves: current and loaded values agree, so nothing but
// the always-written prompts needs writing again.
TEST(TitlePrompts, UnchangedTitleBlockNeedsNoRewrite)
{
    clsAttDoc rec;
    read(rec, QStringLiteral("DESI"), QStringLiteral("Иванов"));
    read(rec, QStringLiteral("NAIM1"), QStringLiteral("Корпус"));
    read(rec, QStringLiteral("NAIM2"), QStringLiteral("левый"));
    read(rec, QStringLiteral("MATE1"), QStringLiteral("Сталь 45"));
    // The scale equals the model's, "1:1". Another value would leave the field modified and the
    // check below would fail.
    read(rec, QStringLiteral("SCAL"), QStringLiteral("1:1"));
    CustomPropertyTable t = allToTitle();
    for (const char* code : {"DESI", "NAIM", "MATE", "SCAL", "FIRM", "TDOC"})
        EXPECT_FALSE(write(rec, t, QString::fromLatin1(code), false).modified) << code;
    // The property is still put together from both name lines, although no prompt had to be
    // rewritten.
    EXPECT_EQ(t[26][2], QStringLiteral("Корпус левый"));
}

} // namespace
