/*
 * Checks the record calls of clsDesiDocDB: counting, finding, inserting, updating and deleting
 * rows, and keeping repeated reads. Rows are mostly prepared through f, which uses a connection of
 * its own, and then read or changed through db. Calls made without an open batch connect and
 * disconnect by themselves, while ConnIsExist with ConnEnd, or a ConnBracket, hold one connection
 * over several calls. DesiDocDBTestAccess gives the tests the helpers that number and write rows.
 * The last test mixes both ways of writing to show that kept lists do not go stale.
 */
#include "DbFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A null text for an empty literal: the calls under test take "no value" as QString().
QString text(const char* s)
{
    // fromUtf8 of an empty literal would give an empty text that is not null. The pointer is read
    // at once, so it must not be null.
    return *s ? QString::fromUtf8(s) : QString();
}

// Materials, names and documents as RecordsCount finds them, by case-insensitive comparison.
class DesiDocDBRecordsCount : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows 8 and 9 have names that differ only in letter case, so a search by name finds both.
        // Rows 9 and 10 set an empty MATEAI against a Null one.
        f.exec(QStringLiteral(
            "INSERT INTO MATES (MATE_ID, MATE, MATEAI) VALUES (7, 'Сталь 45', 'Сталь'), "
            "(8, 'сталь 20', 'Сталь'), (9, 'Сталь 20', ''), (10, 'Бронза', NULL)"));
        f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM) VALUES (3, 'Вал')"));
        f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM_ID, DOCUM) VALUES (4, 'гост')"));
    }
    DbFixture f;
};

TEST_F(DesiDocDBRecordsCount, OneMatchInAKeyedTableGivesItsKey)
{
    struct Case {
        const char* why;
        const char* table;
        const char* field;
        const char* value;
        int32_t count;
        int32_t key; // the key after the call; it was 99 before
    };
    const Case cases[] = {
        {"an empty value is not looked up", "MATES", "MATE", "", -1, 99},
        {"one match", "MATES", "MATE", "СТАЛЬ 45", 1, 7},
        {"two matches leave the key alone", "MATES", "MATE", "Сталь 20", 2, 99},
        {"NAIMS is not one of the keyed tables", "NAIMS", "NAIM", "вал", 1, 99},
        {"\"ГОСТ\" finds \"гост\"", "DOCUMS", "DOCUM", "ГОСТ", 1, 4},
    };
    clsDesiDocDB& db = f.db();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The value is set anew for each case and equals no id in the tables, so a key left
        // untouched shows as 99.
        int32_t rid = 99;
        // The four empty arguments are the second and third pairs of column and value; with no
        // column named they take no part in the search.
        EXPECT_EQ(db.RecordsCount(text(c.table), text(c.field), text(c.value), {}, {}, {}, {}, rid),
                  c.count);
        EXPECT_EQ(rid, c.key);
        // The call opened its own connection and must have closed it again.
        EXPECT_FALSE(db.isConnected());
    }
    EXPECT_TRUE(f.responder.messages().empty());
}

// The pairs are joined by AND. "Сталь 20" alone finds rows 8 and 9, and the empty MATEAI leaves
// only row 9. In the last case the three conditions share row 8 alone, and its integer key is
// matched by the text "8". An empty value is searched for here, whereas an empty value in a lone
// first pair gives -1.
TEST_F(DesiDocDBRecordsCount, EveryNamedPairTakesPart)
{
    struct Case {
        const char* why;
        const char* field1;
        const char* value1;
        const char* field2;
        const char* value2;
        const char* field3;
        const char* value3;
        int32_t count;
    };
    const Case cases[] = {
        {"a named column with an empty value matches the empty text", "MATE", "Сталь 20", "MATEAI",
         "", "", "", 1},
        {"a named column with an empty value does not match Null", "MATE", "Бронза", "MATEAI", "",
         "", "", 0},
        {"three pairs", "MATEAI", "сталь", "MATE", "сталь 20", "MATE_ID", "8", 1},
    };
    clsDesiDocDB& db = f.db();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), text(c.field1), text(c.value1),
                                  text(c.field2), text(c.value2), text(c.field3), text(c.value3)),
                  c.count);
        EXPECT_FALSE(db.isConnected());
    }
    EXPECT_TRUE(f.responder.messages().empty());
}

// Table and column names become part of the statement and cannot be bound like values, so a name
// that is not known is refused with -1. Unlike the -1 for an empty value, this one comes with a
// message that starts with the name of the call.
TEST(DesiDocDBRecords, NamesOutsideTheVocabularyAreRefused)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES; DROP TABLE DOCUS"), QStringLiteral("MATE"),
                              QStringLiteral("x")),
              -1);
    // The count is asserted because last() below needs a message to return.
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordsCount: ")));
    // Here the table is known and only the column is refused. Taken as SQL, the condition would
    // hold for any row.
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("DOCUS"), QStringLiteral("OBOZ = OBOZ OR 1"),
                                   QStringLiteral("x")),
              -1);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordDeleteByVal: ")));
    // DOCUS must have survived both refused calls.
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("DOCUS")));
}

TEST(DesiDocDBRecords, DocumIsExist)
{
    DbFixture f;
    // Project РЦ-100 has two documents, so it needs the file name to tell them apart. Rows 3, 4
    // and 9 share one designation apart from letter case.
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI) VALUES "
        "(5, 'ВЛТО.301122.001', 'РЦ-100', 'a.iam'), "
        "(3, 'ВЛТО.303614.001', 'П1', 'k.ipt'), (4, 'влто.303614.001', 'П2', 'x.ipt'), "
        "(9, 'ВЛТО.303614.001', 'П3', 'y.ipt'), "
        "(11, NULL, 'РЦ-100', 'b.ipt')"));
    clsDesiDocDB& db = f.db();
    int32_t rid = -5;
    // Project and file match no row, yet document 5 is found, since a given designation is the
    // only key used.
    EXPECT_EQ(db.DocumIsExist(QStringLiteral("другой"), QStringLiteral("ВЛТО.301122.001"),
                              QStringLiteral("z"), rid),
              1);
    EXPECT_EQ(rid, 5) << "a designation is looked up alone";
    // With no designation, project and file name are compared together, ignoring letter case: the
    // project fits rows 5 and 11, and the file leaves 11.
    EXPECT_EQ(db.DocumIsExist(QStringLiteral("рц-100"), QString(), QStringLiteral("B.IPT"), rid),
              1);
    EXPECT_EQ(rid, 11);
    // A project alone does not identify a document, so the answer is -1 and not the 0 of a search
    // that finds nothing.
    EXPECT_EQ(db.DocumIsExist(QStringLiteral("РЦ-100"), QString(), QString(), rid), -1);
    EXPECT_FALSE(db.isConnected());
    EXPECT_EQ(db.DocumIsExist(QString(), QStringLiteral("ВЛТО.000000.000"), QString(), rid), 0);
    // Duplicates: the lowest id stays, only the surplus goes.
    EXPECT_EQ(db.DocumIsExist(QString(), QStringLiteral("ВЛТО.303614.001"), QString(), rid), 1);
    EXPECT_EQ(rid, 3);
    EXPECT_EQ(
        f.scalar(QStringLiteral(
                     "SELECT group_concat(DOCU_ID) FROM DOCUS WHERE OBOZ LIKE 'ВЛТО.303614.001'"))
            .toString(),
        QStringLiteral("3"));
    // Five rows less the two duplicates; documents 5 and 11 are untouched.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 3);
}

TEST(DesiDocDBRecords, DeleteExistIdAndQuotes)
{
    DbFixture f;
    // ?2 is used twice, so rows 2 and 3 hold the same text. Values are bound, which lets both
    // kinds of quote and the semicolons go in as plain data.
    f.exec(QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (1, ?1), (2, ?2), (3, ?2)"),
           {QStringLiteral("Гайка М12 \"it's\""), QStringLiteral("'; DROP TABLE DOCUS;--")});
    clsDesiDocDB& db = f.db();
    // Differs from row 1 in letter case only, so the calls below must handle the quotes and ignore
    // case at once.
    const QString quoted = QStringLiteral("Гайка м12 \"IT'S\"");
    EXPECT_EQ(db.RecordIsExist(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), quoted), 1);
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), quoted),
              1);
    // A null value and a value that is not found both give -1.
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), QString()),
              -1);
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), QStringLiteral("нет")),
              -1);
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), quoted), 1);
    // The result is the number of rows deleted, here rows 2 and 3. The text is compared as a
    // value, and the next check finds DOCUS still there, under a name in lower case.
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("PRCHS"), QStringLiteral("PRCH"),
                                   QStringLiteral("'; DROP TABLE DOCUS;--")),
              2);
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("docus")));
    // No row has id 42, so nothing is deleted and the result is 0, not an error.
    EXPECT_EQ(db.RecordIsDelete(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"), 42), 0);
    EXPECT_FALSE(db.TableIsExist(QStringLiteral("NOPE")));
    EXPECT_FALSE(db.FieldIsExist(QStringLiteral("PRCHS"), QStringLiteral("PRCH")));
    // The quote inside is doubled, but no quotes are put around the text; the caller has to add
    // them.
    EXPECT_EQ(DesiDocDBTestAccess::SqlQuote(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(DesiDocDBTestAccess::SqlQuote(QStringLiteral("Вал")), QStringLiteral("Вал"));
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBRecords, CountersAndWritesInOneTransaction)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    // An empty table gives -1, so that adding one makes 0 the first id.
    EXPECT_EQ(DesiDocDBTestAccess::MaxCounterValue(db, QStringLiteral("REGISTRY"),
                                                   QStringLiteral("REG_ID")),
              -1);
    bool bConn = false;
    // bConn carries the state from here to ConnEnd below, and the writes between them share one
    // connection. The test stops here if the connection cannot be opened.
    ASSERT_TRUE(db.ConnIsExist(bConn));
    // The result is the id given to the new row: -1 + 1 = 0, and then 1 for the second row,
    // although both hold the same FIRM.
    EXPECT_EQ(DesiDocDBTestAccess::InsertWithNextId(
                  db, QStringLiteral("REGISTRY"), QStringLiteral("REG_ID"),
                  {QStringLiteral("FIRM")}, {QStringLiteral("ВЛТО")}),
              0);
    EXPECT_EQ(DesiDocDBTestAccess::InsertWithNextId(
                  db, QStringLiteral("REGISTRY"), QStringLiteral("REG_ID"),
                  {QStringLiteral("FIRM")}, {QStringLiteral("ВЛТО")}),
              1);
    EXPECT_EQ(DesiDocDBTestAccess::MaxCounterValue(db, QStringLiteral("REGISTRY"),
                                                   QStringLiteral("REG_ID")),
              1);
    // Update, else insert: inserts only when no row changed; two matches update both.
    const QStringList set{QStringLiteral("NAIM")}, where{QStringLiteral("OBOZ")};
    // The insert list repeats the key column, since a new row needs OBOZ as well as the value
    // being set.
    const QStringList ins{QStringLiteral("OBOZ"), QStringLiteral("NAIM")};
    // No row has this designation yet, so the update changes nothing and one row is inserted.
    EXPECT_EQ(DesiDocDBTestAccess::UpdateElseInsert(
                  db, QStringLiteral("DOCUS"), set, {QStringLiteral("Вал")}, where,
                  {QStringLiteral("А.1")}, ins, {QStringLiteral("А.1"), QStringLiteral("Вал")}),
              1);
    // The same designation in lower case, which the next update must match too.
    f.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ) VALUES ('а.1')"));
    EXPECT_EQ(DesiDocDBTestAccess::UpdateElseInsert(
                  db, QStringLiteral("DOCUS"), set, {QStringLiteral("Ось")}, where,
                  {QStringLiteral("А.1")}, ins, {QStringLiteral("А.1"), QStringLiteral("Ось")}),
              2);
    db.ConnEnd(bConn);
    // Both rows hold the new name and the total is still 2, so the second call inserted nothing.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE NAIM = 'Ось'")).toInt(), 2);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 2);
}

// The reads a load repeats (the catalogue lists, the parts list, the first uses, the document
// kinds) are kept while the file reads as it did; a change by another connection and one written
// through the object itself are both read again, within one batch's connection and between
// batches.
TEST(DesiDocDBKeptReads, EveryChangeIsReadAgain)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    const QStringList standards{QStringLiteral("ГОСТ")};
    // Reduces a table to one column, so that the comparisons do not depend on the other fields of
    // a row.
    const auto column = [](const TextTable& t, int c) {
        QStringList out;
        for (const QStringList& row : t)
            out << row.value(c);
        return out;
    };
    const auto standard = [&] {
        TextTable t;
        db.StanPrchMateFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), QStringLiteral("SP"),
                              t, standards, true);
        return column(t, 2);
    };
    const auto parts = [&] {
        TextTable t;
        db.ExtractObozNaimFromDocus(t, QStringLiteral("Детали"));
        return column(t, 1);
    };
    const auto firstUses = [&] { return column(db.PrimaryUsed(), 1); };
    const auto kinds = [&] {
        return db.DocTypeFromDB(QStringLiteral("TDOC"), false, false, false, false).list;
    };
    // The order fixes the indexes used below: 0 standard items, 1 parts, 2 first uses, 3 document
    // kinds.
    const auto all = [&] { return QList<QStringList>{standard(), parts(), firstUses(), kinds()}; };
    // Writes through the object itself, unlike f.exec. The bracket provides a connection in both
    // rounds: inside the outer batch in the first, on its own in the second.
    const auto insert = [&db](const char* table, const char* id, const QStringList& columns,
                              const dbc::Params& values) {
        const clsDesiDocDB::ConnBracket write(db);
        DesiDocDBTestAccess::InsertWithNextId(db, QString::fromLatin1(table),
                                              QString::fromLatin1(id), columns, values);
    };
    const QString bolt = QStringLiteral("Болт М8 ГОСТ 7798-70");
    const QString nut = QStringLiteral("Гайка М8 ГОСТ 5915-70");
    const QString part = QStringLiteral("АБВ.761122.005");
    const QString other = QStringLiteral("АБВ.761122.006");
    for (const bool oneBatch : {true, false}) {
        SCOPED_TRACE(oneBatch ? "one batch" : "batch by batch");
        // Filled only in the first round, where it keeps one connection open until the end of the
        // loop body. In the second round it stays empty and the calls connect one by one.
        std::optional<clsDesiDocDB::ConnBracket> batch;
        if (oneBatch) batch.emplace(db);
        // The second round would otherwise start with the rows of the first, and the fixed ids 1
        // would be taken.
        f.exec(QStringLiteral("DELETE FROM PRCHS"));
        f.exec(QStringLiteral("DELETE FROM DOCUS"));
        f.exec(QStringLiteral("DELETE FROM TDOCS"));
        // The first reading gives the lists something to keep, and the second must agree with it.
        // The inserts that follow then have to replace lists already read.
        const QList<QStringList> empty = all();
        EXPECT_EQ(all(), empty);
        // Another connection's rows.
        f.exec(QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (1, ?1)"), {bolt});
        f.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM, PERV) VALUES (1, ?1, 'Вал', "
                              "'П')"),
               {part});
        f.exec(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, NUMB) VALUES (1, 'Схема', '0')"));
        const QList<QStringList> others = all();
        EXPECT_EQ(others[0], (QStringList{bolt}));
        // Only the head of the list is compared; what may follow it is left open.
        EXPECT_EQ(others[1].mid(0, 1), (QStringList{part}));
        EXPECT_EQ(others[2].mid(0, 1), (QStringList{QStringLiteral("П")}));
        EXPECT_EQ(others[3], (QStringList{QStringLiteral("Схема")}));
        // The object's own rows.
        insert("PRCHS", "PRCH_ID", {QStringLiteral("PRCH")}, {nut});
        // Both lists were read just before the insert, so a stale one would lack the nut. It comes
        // first because 5915 is lower than 7798.
        EXPECT_EQ(standard(), (QStringList{nut, bolt})); // by the standard's number
        insert("DOCUS", "DOCU_ID", {QStringLiteral("OBOZ"), QStringLiteral("NAIM")},
               {other, QStringLiteral("Ось")});
        EXPECT_EQ(parts().mid(0, 2), (QStringList{part, other}));
        // A second row for the same designation, this time with a first use.
        insert("DOCUS", "DOCU_ID", {QStringLiteral("OBOZ"), QStringLiteral("PERV")},
               {other, QStringLiteral("Р")});
        EXPECT_EQ(firstUses().mid(0, 2), (QStringList{QStringLiteral("П"), QStringLiteral("Р")}));
        insert("TDOCS", "TDOC_ID", {QStringLiteral("TDOC"), QStringLiteral("NUMB")},
               {QStringLiteral("Ведомость"), QStringLiteral("1")});
        // The order is not alphabetical: "Схема" has NUMB 0 and "Ведомость" 1.
        EXPECT_EQ(kinds(), (QStringList{QStringLiteral("Схема"), QStringLiteral("Ведомость")}));
    }
    // What a transaction read is not kept: it may be rolled back.
    {
        // Holds the connection open, since the transaction below is started on db.connection().
        const clsDesiDocDB::ConnBracket batch(db);
        const QStringList before = standard();
        {
            // It is never committed, so leaving the block rolls the insert back.
            dbc::Transaction undone(db.connection());
            insert("PRCHS", "PRCH_ID", {QStringLiteral("PRCH")},
                   {QStringLiteral("Шайба 8 ГОСТ 11371-78")});
            // Inside the transaction the new washer must be visible, so the list read before it
            // cannot simply be returned.
            EXPECT_EQ(standard().size(), before.size() + 1);
        }
        // Had the reading with the washer been kept, it would appear here although its row is
        // gone.
        EXPECT_EQ(standard(), before);
    }
    EXPECT_TRUE(f.responder.messages().empty()) << f.responder.texts().join(u'|').toStdString();
}

} // namespace
