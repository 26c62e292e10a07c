/*
 * Checks the designation of a change notice and two questions asked about a document: which
 * pending notice changes it last, and whether an issued notice annuls it. NotiByParts needs no
 * database. The other two calls join the notices in ECO_ATTR to their contents in ECO_CONT, and
 * the VYPD column decides whether a notice counts as issued.
 */
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

// The set part "1/3" appears only when the set has more than one sheet group, so a ckit of 1, 0 or
// less is left out in the cases here. A code with a suffix, as АБВГ.1Д, is joined by a dash and
// drops the year. Lower case, Ё or a code of three letters gives an empty result.
TEST(DesiDocDBNotices, NoticeDesignationFromItsParts)
{
    const struct {
        const char *code, *numb, *nkit, *ckit, *yy, *result;
    } cases[] = {
        {"АБВГ", "12", "1", "3", "15", "АБВГ.12.1/3-15"},
        {"АБВГ", "12", "1", "1", "", "АБВГ.12"},
        {"АБВГ", "12", "2", "10", "", "АБВГ.12.2/10"},
        {"АБВГ", "12", "", "0", "15", "АБВГ.12-15"},
        {"АБВГ.1Д", "7", "1", "2", "15", "АБВГ.1Д-7.1/2"},
        {"абвг", "12", "1", "3", "15", ""},
        {"АБЁГ", "12", "1", "3", "15", ""},
        {"АБВ", "12", "1", "3", "15", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsDesiDocDB::NotiByParts(QString::fromUtf8(c.code), QString::fromUtf8(c.numb),
                                            QString::fromUtf8(c.nkit), QString::fromUtf8(c.ckit),
                                            QString::fromUtf8(c.yy)),
                  QString::fromUtf8(c.result))
            << c.code << " " << c.ckit;
}

class NoticesDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Notices 1 and 2 not issued, 3 to 5 issued.
        f.exec(QStringLiteral(
            "INSERT INTO ECO_ATTR (ECO_ID, CODE, NUMB, NKIT, CKIT, YY, VYPD) VALUES "
            "(1, 'АБВГ', '10', '1', '1', '24', NULL), (2, 'АБВГ', '11', '1', '2', '24', 'нет'), "
            "(3, 'АБВГ', '12', '1', '1', '', '2024-03-01'), (4, 'АБВГ', '13', '', '', '', "
            "'01.04.2024'), "
            "(5, 'АБВГ', '14', '', '', '', '2024-05-01')"));
        // The change numbers sit on both sides of the limits: 999 against 1000, and -1. Document
        // 001 is in pending and issued notices alike, and 005 is twice in notice 5.
        f.exec(QStringLiteral(
            "INSERT INTO ECO_CONT (ECO_ID, OBOZ, IZME) VALUES "
            "(1, 'АБВГ.123456.001', 3), (2, 'АБВГ.123456.001', 2), (3, 'АБВГ.123456.001', 1), "
            "(3, 'АБВГ.123456.002', 999), (4, 'АБВГ.123456.003', 1000), "
            "(4, 'АБВГ.123456.004', -1), (5, 'АБВГ.123456.005', -1), (5, 'АБВГ.123456.005', 4)"));
    }
    DbFixture f;
};

TEST_F(NoticesDb, LastNoticeNotYetIssued)
{
    clsDesiDocDB& db = f.db();
    // Pending notices 1 and 2 hold changes 3 and 2, and the higher change is taken although its
    // notice has the lower id. The year is appended, the single set is left out, and three blanks
    // precede the change number.
    EXPECT_EQ(db.LastEcoIzme(QStringLiteral("абвг.123456.001")), QStringLiteral("АБВГ.10-24   3"));
    EXPECT_EQ(db.LastEcoIzme(QStringLiteral("АБВГ.123456.002")), QString())
        << "only in issued notices";
    EXPECT_EQ(db.LastEcoIzme(QString()), QString());
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST_F(NoticesDb, AnnulledByIssuedNotice)
{
    clsDesiDocDB& db = f.db();
    // Only issued notices hold the annulling changes here. For document 005 the largest change is
    // 4, so looking at the maximum alone would miss the -1.
    const struct {
        const char* oboz;
        bool annulled;
        const char* why;
    } cases[] = {
        {"АБВГ.123456.001", false, "ordinary changes only"},
        {"АБВГ.123456.002", false, "999 is an ordinary change"},
        {"абвг.123456.003", true, "1000 annuls; letter case ignored"},
        {"АБВГ.123456.004", true, "a negative change annuls"},
        // Regression: a negative annulment with a higher ordinary change beside it still annuls.
        {"АБВГ.123456.005", true, "a negative change beside a higher ordinary one"},
        {"АБВГ.999999.999", false, "in no notice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.ECO_ObozIsAnn(QString::fromUtf8(c.oboz)), c.annulled)
            << c.oboz << ": " << c.why;
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBNoticesMissing, WithoutTablesNothingAndNoMessage)
{
    DbFixture f;
    // A missing table gives the same answers as a document in no notice, so a caller cannot tell
    // the two apart.
    f.exec(QStringLiteral("DROP TABLE ECO_CONT"));
    clsDesiDocDB& db = f.db();
    EXPECT_FALSE(db.ECO_ObozIsAnn(QStringLiteral("А")));
    EXPECT_EQ(db.LastEcoIzme(QStringLiteral("А")), QString());
    EXPECT_TRUE(f.responder.messages().empty());
}

} // namespace
