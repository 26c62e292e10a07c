/*
 * Checks the table that ties each title field's index to its code, record member, text box and
 * caption, together with the lookups built on it. The index is the key to everything: groups,
 * signature and date pairs, and the control on the form are all reached through it, so a row
 * inserted in the middle shifts the numbers pinned here. Two kinds of miss are kept apart. An
 * index outside the table throws rt::Error, while a valid index without a partner gives -1 and a
 * control absent from the form gives null.
 */
#include "ui/title/TitleFields.h"

#include "platform/runtime/Error.h"

#include <QLineEdit>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velto;

TEST(TitleFields, RowsAreNumberedInOrderAndNamedAfterTheirCodes)
{
    const auto& rows = TitleFieldRows();
    QSet<QString> codes;
    // Rows are fetched by position throughout these tests, so each stored index must equal its
    // place. A repeated code would leave the set smaller than the table.
    for (int i = 0; i < TitleFieldCount; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].index, i);
        codes.insert(QString::fromLatin1(rows[std::size_t(i)].code));
    }
    EXPECT_EQ(codes.size(), TitleFieldCount) << "every field has its own code";

    struct Case {
        int index;
        const char* member;
        const char* textBox;
        const char* caption;
    } cases[] = {
        {0, "aProj", "txtProj", "Индекс (код, шифр) проекта"},
        {11, "aIzmd", "txtIzmd", "Дата Изм."},
        {23, "aNcod", "txtNcod", "Дата Н. котр."},
        {25, "aOboz", "txtOboz", "Обозначение"},
        {33, "aPags", "txtPags", "Листов"},
        {37, "aAdoc", "txtAdoc", "Номер решения и год утверждения документации"},
    };
    for (const Case& c : cases) {
        const TitleFieldRow& row = rows[std::size_t(c.index)];
        EXPECT_EQ(row.member(), QLatin1String(c.member)) << c.index;
        EXPECT_EQ(row.textBox(), QLatin1String(c.textBox)) << c.index;
        EXPECT_EQ(QString::fromUtf8(row.caption), QString::fromUtf8(c.caption)) << c.index;
    }
}

TEST(TitleFields, RowsSharingACaptionAreStillDistinctFields)
{
    const auto& rows = TitleFieldRows();
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare their addresses.
    EXPECT_STREQ(rows[4].caption, rows[7].caption);
    EXPECT_STREQ(rows[9].caption, rows[32].caption);
    EXPECT_NE(TitleFieldByIndex(4).member, TitleFieldByIndex(7).member);
    EXPECT_NE(TitleFieldByIndex(9).control, TitleFieldByIndex(32).control);
    EXPECT_EQ(TitleFieldByIndex(9).control, QStringLiteral("txtIzml"));
    EXPECT_EQ(TitleFieldByIndex(32).control, QStringLiteral("txtPage"));
}

TEST(TitleFields, EveryRowReachesItsOwnRecordMember)
{
    clsAttDoc rec;
    for (int i = 0; i < TitleFieldCount; ++i) {
        const TitleFieldBinding b = TitleFieldByIndex(i);
        EXPECT_EQ(clsAttDoc::MemberName(b.member), TitleFieldRows()[std::size_t(i)].member());
        // All rows are written before any is read back, so a member shared by two rows would hold
        // the later text and fail the check below. The leading "v" keeps "v13" from passing as
        // "v3".
        rec.Set(b.member, QStringLiteral("v%1").arg(i));
    }
    // No two rows write the same member (a three-line member keeps the text as its last line).
    for (int i = 0; i < TitleFieldCount; ++i)
        EXPECT_TRUE(
            rec.Get(TitleFieldByIndex(i).member).toString().endsWith(QStringLiteral("v%1").arg(i)))
            << i;
    EXPECT_EQ(rec.TextByName(QStringLiteral("aMass")), QStringLiteral("v30"));
}

TEST(TitleFields, GroupsAndSignatureDatePairs)
{
    // Each group is probed at its first and last index, which fixes the ranges 0-7, 8-11, 12-18,
    // 19-24 and 25-37.
    struct Case {
        int index;
        TitleFieldGroup group;
    } groups[] = {
        {0, TitleFieldGroup::Margin},         {7, TitleFieldGroup::Margin},
        {8, TitleFieldGroup::Change},         {11, TitleFieldGroup::Change},
        {12, TitleFieldGroup::Signature},     {18, TitleFieldGroup::Signature},
        {19, TitleFieldGroup::SignatureDate}, {24, TitleFieldGroup::SignatureDate},
        {25, TitleFieldGroup::Main},          {37, TitleFieldGroup::Main},
    };
    for (const Case& c : groups)
        EXPECT_EQ(TitleFieldGroupOf(c.index), c.group) << c.index;

    // DESD-DESI, CHED-CHEC, TCOD-TCON, ADDD-ADDF, NCOD-NCON, APPD-APPR.
    const std::pair<const char*, const char*> pairs[] = {
        {"DESD", "DESI"}, {"CHED", "CHEC"}, {"TCOD", "TCON"},
        {"ADDD", "ADDF"}, {"NCOD", "NCON"}, {"APPD", "APPR"},
    };
    // Finds the index by code, so the pairs do not depend on row numbers; an unknown code gives
    // -1.
    const auto indexOf = [](const char* code) {
        for (const auto& row : TitleFieldRows())
            if (qstrcmp(row.code, code) == 0) return row.index;
        return -1;
    };
    for (const auto& [date, row] : pairs) {
        EXPECT_EQ(SignatureRowOfDate(indexOf(date)), indexOf(row)) << date;
        EXPECT_EQ(SignatureDateField(indexOf(row)), indexOf(date)) << row;
    }
    // The added row's label shares the date of its surname.
    EXPECT_EQ(SignatureDateField(indexOf("ADDB")), indexOf("ADDD"));
    // 11 and 25 lie just outside the signature and date rows. 18 is a signature row, not a date,
    // so asking it for its signature also gives -1.
    EXPECT_EQ(SignatureDateField(11), -1);
    EXPECT_EQ(SignatureDateField(25), -1);
    EXPECT_EQ(SignatureRowOfDate(18), -1);
    EXPECT_EQ(SignatureRowOfDate(25), -1);
}

TEST(TitleFields, AnIndexOutsideTheListIsAnError)
{
    // The nearest indexes on either side of the valid range 0 to 37.
    for (int bad : {-1, 38}) {
        EXPECT_THROW(TitleFieldByIndex(bad), rt::Error) << bad;
        EXPECT_THROW(TitleFieldGroupOf(bad), rt::Error) << bad;
        EXPECT_THROW(SignatureDateField(bad), rt::Error) << bad;
    }
}

TEST(TitleFields, TheControlIsFoundByItsName)
{
    QWidget form;
    // Parented widgets are deleted with the form, so nothing here is freed by hand.
    auto* inner = new QWidget(&form);
    auto* oboz = new QLineEdit(inner);
    oboz->setObjectName(QStringLiteral("txtOboz"));
    EXPECT_EQ(TitleFieldControl(form, 25), oboz) << "nested children are found too";
    // Index 26 is a valid field whose box was not created on this form, so the result is null and
    // not an error.
    EXPECT_EQ(TitleFieldControl(form, 26), nullptr);
}
