#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DesiDocDBRecords, RecordsCountAndKeys)
{
    DbFixture f;
    f.exec(
        QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI) VALUES (7, 'Сталь 45', 'Сталь'), "
                       "(8, 'сталь 20', 'Сталь'), (9, 'Сталь 20', ''), (10, 'Бронза', NULL)"));
    f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM) VALUES (3, 'Вал')"));
    f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM_ID, DOCUM) VALUES (4, 'гост')"));
    clsDesiDocDB& db = f.db();
    int32_t rid = 99;
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QString(), {}, {},
                              {}, {}, rid),
              -1);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("СТАЛЬ 45"), {}, {}, {}, {}, rid),
              1);
    EXPECT_EQ(rid, 7);
    rid = 99;
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("Сталь 20"), {}, {}, {}, {}, rid),
              2);
    EXPECT_EQ(rid, 99) << "two matches leave the key alone";
    EXPECT_EQ(db.RecordsCount(QStringLiteral("NAIMS"), QStringLiteral("NAIM"),
                              QStringLiteral("вал"), {}, {}, {}, {}, rid),
              1);
    EXPECT_EQ(rid, 99) << "NAIMS is not one of the keyed tables";
    EXPECT_EQ(db.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"),
                              QStringLiteral("ГОСТ"), {}, {}, {}, {}, rid),
              1);
    EXPECT_EQ(rid, 4) << "\"ГОСТ\" finds \"гост\"";
    // A named second column with an empty value matches the empty text, not Null.
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("Сталь 20"), QStringLiteral("MATEAI"), QString()),
              1);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("Бронза"), QStringLiteral("MATEAI"), QString()),
              0);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATEAI"),
                              QStringLiteral("сталь"), QStringLiteral("MATE"),
                              QStringLiteral("сталь 20"), QStringLiteral("MATE_ID"),
                              QStringLiteral("8")),
              1);
    EXPECT_TRUE(f.responder.messages().empty());
    EXPECT_FALSE(db.isConnected());
}

TEST(DesiDocDBRecords, NamesOutsideTheVocabularyAreRefused)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.RecordsCount(QStringLiteral("MATES; DROP TABLE DOCUS"), QStringLiteral("MATE"),
                              QStringLiteral("x")),
              -1);
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordsCount: ")));
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("DOCUS"), QStringLiteral("OBOZ = OBOZ OR 1"),
                                   QStringLiteral("x")),
              -1);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordDeleteByVal: ")));
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("DOCUS")));
}

TEST(DesiDocDBRecords, DocumIsExist)
{
    DbFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI) VALUES "
        "(5, 'ВЛТО.301122.001', 'РЦ-100', 'a.iam'), "
        "(3, 'ВЛТО.303614.001', 'П1', 'k.ipt'), (4, 'влто.303614.001', 'П2', 'x.ipt'), "
        "(9, 'ВЛТО.303614.001', 'П3', 'y.ipt'), "
        "(11, NULL, 'РЦ-100', 'b.ipt')"));
    clsDesiDocDB& db = f.db();
    int32_t rid = -5;
    EXPECT_EQ(db.DocumIsExist(QStringLiteral("другой"), QStringLiteral("ВЛТО.301122.001"),
                              QStringLiteral("z"), rid),
              1);
    EXPECT_EQ(rid, 5) << "a designation is looked up alone";
    EXPECT_EQ(db.DocumIsExist(QStringLiteral("рц-100"), QString(), QStringLiteral("B.IPT"), rid),
              1);
    EXPECT_EQ(rid, 11);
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
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 3);
}

TEST(DesiDocDBRecords, DeleteExistIdAndQuotes)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH) VALUES (1, ?1), (2, ?2), (3, ?2)"),
           {QStringLiteral("Гайка М12 \"it's\""), QStringLiteral("'; DROP TABLE DOCUS;--")});
    clsDesiDocDB& db = f.db();
    const QString quoted = QStringLiteral("Гайка м12 \"IT'S\"");
    EXPECT_EQ(db.RecordIsExist(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), quoted), 1);
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), quoted),
              1);
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), QString()),
              -1);
    EXPECT_EQ(db.IDFromDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"),
                          QStringLiteral("PRCH"), QStringLiteral("нет")),
              -1);
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("PRCHS"), QStringLiteral("PRCH"), quoted), 1);
    EXPECT_EQ(db.RecordDeleteByVal(QStringLiteral("PRCHS"), QStringLiteral("PRCH"),
                                   QStringLiteral("'; DROP TABLE DOCUS;--")),
              2);
    EXPECT_TRUE(db.TableIsExist(QStringLiteral("docus")));
    EXPECT_EQ(db.RecordIsDelete(QStringLiteral("PRCHS"), QStringLiteral("PRCH_ID"), 42), 0);
    EXPECT_FALSE(db.TableIsExist(QStringLiteral("NOPE")));
    EXPECT_FALSE(db.FieldIsExist(QStringLiteral("PRCHS"), QStringLiteral("PRCH")));
    EXPECT_EQ(DesiDocDBTestAccess::SqlQuote(QStringLiteral("it's")), QStringLiteral("it''s"));
    EXPECT_EQ(DesiDocDBTestAccess::SqlQuote(QStringLiteral("Вал")), QStringLiteral("Вал"));
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBRecords, CountersAndWritesInOneTransaction)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(DesiDocDBTestAccess::MaxCounterValue(db, QStringLiteral("REGISTRY"),
                                                   QStringLiteral("REG_ID")),
              -1);
    bool bConn = false;
    ASSERT_TRUE(db.ConnIsExist(bConn));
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
    const QStringList ins{QStringLiteral("OBOZ"), QStringLiteral("NAIM")};
    EXPECT_EQ(DesiDocDBTestAccess::UpdateElseInsert(
                  db, QStringLiteral("DOCUS"), set, {QStringLiteral("Вал")}, where,
                  {QStringLiteral("А.1")}, ins, {QStringLiteral("А.1"), QStringLiteral("Вал")}),
              1);
    f.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ) VALUES ('а.1')"));
    EXPECT_EQ(DesiDocDBTestAccess::UpdateElseInsert(
                  db, QStringLiteral("DOCUS"), set, {QStringLiteral("Ось")}, where,
                  {QStringLiteral("А.1")}, ins, {QStringLiteral("А.1"), QStringLiteral("Ось")}),
              2);
    db.ConnEnd(bConn);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE NAIM = 'Ось'")).toInt(), 2);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 2);
}

} // namespace
