/*
 * Checks how line breaks are learnt from one text and applied to others of the same shape.
 * MaskToDB takes a text with CR LF, reduces its one-line form to a mask and stores the break
 * positions in MASKS under the named column. StringWithBreak2 looks up the mask of a new text and
 * puts breaks at the stored positions. Both work with a cache of the table, whose size and last
 * row are checked as well.
 */
#include "DbFixture.h"
#include "support/QtText.h"

#include <gtest/gtest.h>

namespace {

// The mask has one character for each character of the text, so positions learnt on one text fit
// another. In the first case М becomes W, т becomes w, the digit 1 stays, and 2 and 5 become 0.
// The comma is kept, but a single quote becomes i.
TEST(DesiDocDBMasks, MaskKeepsLengthBlanksAndPunctuation)
{
    const struct {
        const char* text;
        const char* mask;
    } cases[] = {
        {"Болт М12х1,25", "Xxxw W10x1,00"},
        {"Тт Ll Mm IJqtw", "Xw Xi Ww IJqtw"},
        {"Ёё ЖжФфШшЩщ 'x'", "Xx WwWwWwWw ixi"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesiDocDBTestAccess::TextMask(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.mask))
            << c.text;
}

TEST(DesiDocDBMasks, StoredFormOfMultiLineText)
{
    QString one, list;
    // Positions count from 1 in the text with its breaks restored. The first CR stands at 3; as CR
    // LF takes two places, В is at 5 and the second CR at 6, though the second blank of the
    // one-line text is at 5.
    clsDesiDocDB::CrLfToBreaks(
        QStringLiteral("АБ") + CRLF + QStringLiteral("В") + CRLF + QStringLiteral("Г"), one, list);
    EXPECT_EQ(one, QStringLiteral("АБ В Г"));
    EXPECT_EQ(list, QStringLiteral("3,6"));
    EXPECT_EQ(clsDesiDocDB::BreaksToCrLf(one, list),
              QStringLiteral("АБ") + CRLF + QStringLiteral("В") + CRLF + QStringLiteral("Г"));
}

TEST(DesiDocDBMasks, LearntOnOneTextAppliedToAnotherOfTheSameShape)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(
        db.MaskToDB(QStringLiteral("Болт") + CRLF + QStringLiteral("М12х60"), QStringLiteral("SP")),
        1);
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT SP FROM MASKS WHERE MASK = 'Xxxw W10x00'")).toString(),
        QStringLiteral("5"));
    // "Винт М16х80" has the same mask as the learnt bolt, Xxxw W10x00, so its blank at position 5
    // becomes the break.
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Винт М16х80"), QStringLiteral("SP")),
              QStringLiteral("Винт") + CRLF + QStringLiteral("М16х80"));
    // The breaks were stored under SP only, so asking by another column returns the text
    // unchanged.
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Винт М16х80"), QStringLiteral("SP_PRMA")),
              QStringLiteral("Винт М16х80"));
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Винт М16х80"), QStringLiteral("NAIM")),
              QStringLiteral("Винт М16х80"));
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Шайба 12"), QStringLiteral("SP")),
              QStringLiteral("Шайба 12"));

    // A known shape: only the named column of its row and of its cache row change.
    EXPECT_EQ(db.MaskToDB(QStringLiteral("Винт") + CRLF + QStringLiteral("М16х80"),
                          QStringLiteral("SP_PRMA")),
              1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MASKS")).toInt(), 1);
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Болт М12х60"), QStringLiteral("SP_PRMA")),
              QStringLiteral("Болт") + CRLF + QStringLiteral("М12х60"));

    // Masks that differ in letter case only share one row: "Вал" (Xxx) and "ВАЛ" (XXX).
    EXPECT_EQ(
        db.MaskToDB(QStringLiteral("Вал") + CRLF + QStringLiteral("12"), QStringLiteral("SP")), 1);
    // The masks are Xxx 10 and XXX 10, and the position learnt from "Вал" is 4.
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("ВАЛ 15"), QStringLiteral("SP")),
              QStringLiteral("ВАЛ") + CRLF + QStringLiteral("15"));
    EXPECT_EQ(db.MaskToDB(QStringLiteral("ВАЛ 12"), QStringLiteral("SP")), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MASKS")).toInt(), 2);
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Вал 15"), QStringLiteral("SP")),
              QStringLiteral("Вал 15"))
        << "a text without breaks stores the empty list, which stops the applying";

    // The empty text writes a row the cache never loads.
    EXPECT_EQ(db.MaskToDB(QString(), QStringLiteral("SP")), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MASKS")).toInt(), 3);
    // Two real shapes and one blank row make 3; the row of the empty text is not among them.
    EXPECT_EQ(db.maskCache().size(), 3);
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBMasks, ApplyingDropsTheCharacterAtEachBreakAndSkipsBadItems)
{
    DbFixture f;
    // Positions past the end append CR LF; an item that is no position is passed over.
    f.exec(
        QStringLiteral("INSERT INTO MASKS (MASK, SP) VALUES ('Xxx0x0', '2,x,9'), ('XX', '-1,0')"));
    clsDesiDocDB& db = f.db();
    // Position 2 replaces "а" with CR LF, which makes the text 7 characters long, so 9 lies past
    // the end and appends a break. The x between them is skipped.
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("Вал5а6"), QStringLiteral("SP")),
              QStringLiteral("В") + CRLF + QStringLiteral("л5а6") + CRLF);
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("АБ"), QStringLiteral("SP")),
              QStringLiteral("АБ"));
}

TEST(DesiDocDBMasks, LargeMaskTableGrowsTheCache)
{
    DbFixture f;
    {
        // The rows are committed and the connection closed before f.db() is first called. Without
        // the commit they would be rolled back.
        dbc::Connection c(f.dbPath);
        dbc::Transaction tx(c);
        for (int i = 0; i < 2500; ++i)
            c.execute(QStringLiteral("INSERT INTO MASKS (MASK, SP) VALUES (?1, '1')"),
                      {QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0'))});
        tx.commit();
    }
    clsDesiDocDB& db = f.db();
    // 2500 masks and the blank row of six columns that ends the cache.
    ASSERT_EQ(db.maskCache().size(), 2501);
    EXPECT_EQ(db.maskCache().last(), QStringList(6));
}

TEST(DesiDocDBMasks, NoDatabase)
{
    velto::ContextScope context;
    testing_support::ScriptedResponder responder;
    clsDesiDocDB db;
    // With no database to open, writing reports -1 while reading hands the text back, and neither
    // shows a message.
    db.ThisAppPath(QStringLiteral("/nonexistent/velto"));
    EXPECT_EQ(db.MaskToDB(QStringLiteral("А"), QStringLiteral("SP")), -1);
    EXPECT_EQ(db.StringWithBreak2(QStringLiteral("А"), QStringLiteral("SP")), QStringLiteral("А"));
    EXPECT_TRUE(responder.messages().empty());
}

} // namespace
