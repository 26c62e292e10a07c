/*
 * Runs the catalogue writes of clsDesiDocDB against a temporary database file and compares the
 * returned number, the stored rows and the messages. Each test builds its own DbFixture, stores
 * through the object from db(), and reads the outcome back with scalar(), which uses a separate
 * connection. The expected returns are a count for a write that went through, 0 where the tables
 * are to stay as they were, and -1 for a refused or failed write.
 */
#include "DbFixture.h"
#include "support/QtText.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TEST(DesiDocDBCatalogueWrite, OneCatalogueTextByValueOrKey)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO PRCHS (PRCH_ID, PRCH, SP) VALUES (5, 'Реле РЭС-22', NULL), "
                          "(6, 'болт м8', '5')"));
    clsDesiDocDB& db = f.db();
    const QString prchs = QStringLiteral("PRCHS"), prch = QStringLiteral("PRCH"),
                  sp = QStringLiteral("SP");
    // By value: a catalogued text takes the new letter case and break list, no row is added.
    EXPECT_EQ(
        db.RecordInToDB(prchs, prch, sp, QStringLiteral("Болт") + CRLF + QStringLiteral("М8"), 0),
        1);
    // The line break is stored as one space. Болт has four letters, so the break stands at
    // character 5, counted from 1, and SP is 5.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT PRCH || '|' || SP FROM PRCHS WHERE PRCH_ID = 6"))
                  .toString(),
              QStringLiteral("Болт М8|5"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT SP FROM MASKS")).toString(), QStringLiteral("5"))
        << "the breaks are learnt";
    // Quotes and the pattern characters %, _ and [ have to reach the table as plain text. The
    // check binds the text as a parameter, so its own quoting plays no part.
    EXPECT_EQ(db.RecordInToDB(prchs, prch, sp, QStringLiteral("Винт 'А' 50%_[1]"), 0), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS WHERE PRCH = ?1"),
                       {QStringLiteral("Винт 'А' 50%_[1]")})
                  .toInt(),
              1);
    // By key, and an empty text deletes the row of its key.
    EXPECT_EQ(db.RecordInToDB(prchs, prch, sp, QStringLiteral("Реле РЭС-22А"), 5), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT PRCH FROM PRCHS WHERE PRCH_ID = 5")).toString(),
              QStringLiteral("Реле РЭС-22А"));
    // With key 0 an empty text names no row and changes nothing. With key 5 it deletes that row,
    // which leaves key 6 and the Винт row.
    EXPECT_EQ(db.RecordInToDB(prchs, prch, sp, QString(), 0), 0);
    EXPECT_EQ(db.RecordInToDB(prchs, prch, sp, QString(), 5), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS")).toInt(), 2);
    EXPECT_TRUE(f.responder.messages().empty());
    EXPECT_EQ(db.RecordInToDB(prchs, prch, sp, QStringLiteral("Х"), -1), -1);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordInToDB: ")));
}

TEST(DesiDocDBCatalogueWrite, DuplicatesAreNotMultiplied)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM) VALUES ('Вал'), ('вал')"));
    clsDesiDocDB& db = f.db();
    // The third spelling matches both rows, hence 2. SQLite's built-in case folding covers ASCII
    // letters alone by default, so matching Cyrillic text needs folding supplied from elsewhere.
    EXPECT_EQ(db.RecordInToDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"),
                              QStringLiteral("ВАЛ"), 0),
              2);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM NAIMS")).toInt(), 2);
}

TEST(DesiDocDBCatalogueWrite, NormativeDocumentWords)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES ('ОСТ'), ('ОСТ')"));
    clsDesiDocDB& db = f.db();
    // An empty second argument adds or refreshes the word; a filled one names the word to be
    // replaced.
    EXPECT_EQ(db.DocumToDB(QStringLiteral("гост"), QString()), 1);
    EXPECT_TRUE(db.documWords().contains(QStringLiteral("гост")));
    EXPECT_EQ(db.DocumToDB(QStringLiteral("ГОСТ"), QString()), 1) << "refreshes the letter case";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMS WHERE DOCUM = 'ГОСТ'")).toInt(),
              1);
    EXPECT_TRUE(db.documWords().contains(QStringLiteral("ГОСТ")));
    EXPECT_EQ(db.DocumToDB(QStringLiteral("ОСТ"), QString()), 0) << "a word that exists twice";
    EXPECT_EQ(db.DocumToDB(QStringLiteral("СТО"), QStringLiteral("ТУ")), -1)
        << "renaming a missing word";
    // The old word is given as гост while the table holds ГОСТ, so the rename ignores letter case
    // too. It replaces the row, so ОСТ, ОСТ and СТП make 3.
    EXPECT_EQ(db.DocumToDB(QStringLiteral("СТП"), QStringLiteral("гост")), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUMS")).toInt(), 3);
    EXPECT_TRUE(db.documWords().contains(QStringLiteral("СТП")));
    EXPECT_EQ(db.documWords(),
              (QStringList{QStringLiteral("ОСТ"), QStringLiteral("ОСТ"), QStringLiteral("СТП")}))
        << "a change reloads every word, duplicates kept";
}

TEST(DesiDocDBCatalogueWrite, DocumentsOfASpecificationAndTheirRegistration)
{
    DbFixture f;
    // Keys 9 and 10 have no designation, as NULL and as an empty string, and must not match the
    // pair without one below. Key 10 is the highest, so the next new row gets 11.
    f.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM, CMPU) VALUES (4, "
                          "'АБВГ.123456.001', 'Старое', 'PC-0'), "
                          "(9, NULL, 'Без обозначения', NULL), (10, '', 'Пустое', NULL)"));
    clsDesiDocDB& db = f.db();
    const TextTable docs{{QStringLiteral("АБВГ.123456.001"), QStringLiteral("Корпус")},
                         {QStringLiteral("АБВГ.123456.002СБ"), QStringLiteral("Сборка")},
                         {QString(), QStringLiteral("Ничей")},
                         {QStringLiteral("аБВГ.123456.003"), QStringLiteral("Малая буква")},
                         {QStringLiteral("ЁБВГ.123456.004"), QStringLiteral("Ё")}};
    // The return counts documents already in DOCUS, not those added. One of the five pairs has no
    // designation and is passed over, the first finds key 4, and three are inserted: the result is
    // 1 and the rows go from 3 to 6. The repeat below finds all four and returns 4.
    EXPECT_EQ(db.DocsToDB(docs, QStringLiteral("PC-1"), QStringLiteral("user")), 1);
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT NAIM || CMPU FROM DOCUS WHERE DOCU_ID = 4")).toString(),
        QStringLiteral("КорпусPC-0"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT DOCU_ID FROM DOCUS WHERE OBOZ = 'АБВГ.123456.002СБ'"))
                  .toInt(),
              11);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT NAIM FROM DOCUS WHERE DOCU_ID = 10")).toString(),
              QStringLiteral("Пустое"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 6);
    // The designations that begin with a small а and with Ё have DOCUS rows but are not
    // registered. The suffix СБ is dropped, so 002СБ is entered as 002.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(FIRM || '.' || CODE || '.' || NUMB || ' "
                                      "' || NAIM, ';') FROM REGISTRY"))
                  .toString(),
              QStringLiteral("АБВГ.123456.001 Корпус;АБВГ.123456.002 Сборка"));
    EXPECT_EQ(db.DocsToDB(docs, QStringLiteral("PC-1"), QStringLiteral("user")), 4);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRY")).toInt(), 2);
    EXPECT_EQ(db.DocsToDB(TextTable{{QString(), QStringLiteral("x")}}, {}, {}), 0);
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBCatalogueWrite, PurchasedItemsMaterialsAndFrequentMark)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO MATES (MATE, SP) VALUES ('сталь 45', '6')"));
    clsDesiDocDB& db = f.db();
    // When materials are given the purchased items are passed over, so Реле is not stored until
    // the later call with an empty material list. Empty strings are not counted.
    EXPECT_EQ(
        db.PrchMateToDB({QString(), QStringLiteral("Реле")},
                        {QStringLiteral("Сталь 45"),
                         QStringLiteral("Бронза") + CRLF + QStringLiteral("БрАЖ"), QString()}),
        2);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS")).toInt(), 0)
        << "only materials";
    // Сталь 45 comes without a break, yet its row keeps SP 6 while taking the new letter case.
    // Бронза has six letters, so its break is at 7.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(MATE || '|' || SP, ';') FROM MATES"))
                  .toString(),
              QStringLiteral("Сталь 45|6;Бронза БрАЖ|7"));
    EXPECT_EQ(db.PrchMateToDB({QStringLiteral("Реле")}, {}), 1);

    EXPECT_EQ(db.FrequentToDB(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("Титан"), true),
              1);
    // The row is found despite the letter case and gets the mark, but its stored spelling stays,
    // unlike with RecordInToDB.
    EXPECT_EQ(db.FrequentToDB(QStringLiteral("MATES"), QStringLiteral("MATE"),
                              QStringLiteral("бронза брАЖ"), true),
              1);
    EXPECT_EQ(db.FrequentToDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QString(), true), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(MATE, ';') FROM MATES WHERE FREQUENT"))
                  .toString(),
              QStringLiteral("Бронза БрАЖ;Титан"));
    EXPECT_TRUE(f.responder.messages().empty());
}

// One store under another program's lock waited twice, once for the breaks it learns and once
// for the text, and said so twice ("MaskToDB: …", "RecordInToDB: …"). It is one operation: one
// wait, one message, and nothing of it is stored.
TEST(DesiDocDBCatalogueWrite, OneStoreUnderAForeignLockWaitsOnceAndSaysSoOnce)
{
    DbFixture f;
    // Built ahead of the lock, so that loading its caches does not run into it.
    clsDesiDocDB& db = f.db();
    dbc::Connection peer(f.dbPath);
    peer.execute(QStringLiteral("BEGIN IMMEDIATE"));
    constexpr int kWait = 400;
    QElapsedTimer clock;
    {
        const dbc::StartupScope shortWait(kWait);
        clock.start();
        EXPECT_EQ(db.RecordInToDB(QStringLiteral("PRCHS"), QStringLiteral("PRCH"),
                                  QStringLiteral("SP"), QStringLiteral("Болт") + CRLF + "М8", 0),
                  -1);
    }
    EXPECT_LT(clock.elapsed(), 2 * kWait) << "ms";
    EXPECT_EQ(f.responder.texts(),
              QStringList{QStringLiteral("RecordInToDB: База данных «%1» занята другой программой")
                              .arg(QDir::cleanPath(f.dbPath))});
    // The peer wrote nothing, so its commit just gives up the lock; a row counted below could come
    // only from the failed store.
    peer.execute(QStringLiteral("COMMIT"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM PRCHS")).toInt(), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MASKS")).toInt(), 0);
}

} // namespace
