/*
 * Exercises how the database object reads, renumbers and sorts the document kinds of TDOCS, and
 * how it keeps administrator flags in USERS. Apart from the sort test, which calls a static
 * member, each test builds its own DbFixture, works through f.db() and compares the answers or the
 * stored rows. Rows come from SQL run by f.exec or from the seed. DocTypeFromDB is the common
 * entry for kinds, and its table form also feeds DocTypeShift. For administrators and kinds alike,
 * a list holding one empty string means that nothing was found, which differs from a list without
 * elements.
 */
#include "DbFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(DesiDocDBDocKinds, ListsTableAndLookups)
{
    DbFixture f;
    // The rows differ in what the filters look at: ids 1 and 2 have WDOC 100 and 200, ids 3 to 6
    // have 2100 and more, and id 6 alone has SPDS 1. Ids 4 and 5 share one kind under two codes,
    // which makes that kind ambiguous.
    f.exec(QStringLiteral(
        "INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, SDOC, GDOC, NUMB, WDOC, SP, SPDS) VALUES "
        "(1, 'Сборочный чертеж', 'СБ', 's', 'g', '000', '100', '', 0),"
        "(2, 'Схема электрическая принципиальная', 'Э3', '', '', '001', '200', '6', 0),"
        "(3, 'Перечень элементов', 'ПЭ3', '', '', '002', '2100', '', 0),"
        "(4, 'Ведомость', 'ВП', '', '', '003', '3400', '', 0),"
        "(5, 'Ведомость', 'ВЭ', '', '', '004', '4200', '', 0),"
        "(6, 'Рабочие чертежи', 'КМ', '', '', '005', '5000', '', 1)"));
    clsDesiDocDB& db = f.db();
    const auto cad = db.DocTypeFromDB(QStringLiteral("TDOC"), true, false, false, false);
    EXPECT_FALSE(cad.isTable);
    EXPECT_EQ(cad.list, (QStringList{QStringLiteral("Сборочный чертеж"),
                                     QStringLiteral("Схема электрическая принципиальная")}));
    // A kind that occurs twice gets three blanks and its code appended, so that a text picked from
    // the list still points to one row. DocumCodeByDocumType takes the code back out of such a
    // text further down.
    const auto spec = db.DocTypeFromDB(QStringLiteral("TDOC"), false, true, false, false);
    EXPECT_EQ(spec.list,
              (QStringList{QStringLiteral("Перечень элементов"), QStringLiteral("Ведомость   ВП"),
                           QStringLiteral("Ведомость   ВЭ"), QStringLiteral("Рабочие чертежи")}));
    EXPECT_EQ(db.DocTypeFromDB(QStringLiteral("TDOC"), false, false, true, false).list, spec.list);
    EXPECT_EQ(db.DocTypeFromDB(QStringLiteral("TDOC"), false, false, false, true).list,
              QStringList{QStringLiteral("Рабочие чертежи")});
    EXPECT_EQ(db.DocTypeFromDB(QStringLiteral("TDOC"), false, false, false, false).list.size(), 6);
    // An empty field name asks for whole rows instead of one column; the result is then in table
    // and isTable is set.
    const auto table = db.DocTypeFromDB(QString(), true, true, false, false);
    ASSERT_TRUE(table.isTable);
    ASSERT_EQ(table.table.size(), 5);
    // Of the twelve columns, 0 is the id, 4 the code, 5 the kind, 6 the kind with its line break,
    // 7 SDOC, 9 GDOC, 10 NUMB and 11 WDOC. Columns 5 and 6 are equal here because SP is empty.
    EXPECT_EQ(table.table[0],
              (QStringList{QStringLiteral("1"), QString(), QString(), QString(),
                           QStringLiteral("СБ"), QStringLiteral("Сборочный чертеж"),
                           QStringLiteral("Сборочный чертеж"), QStringLiteral("s"), QString(),
                           QStringLiteral("g"), QStringLiteral("000"), QStringLiteral("100")}));
    // SP is the one-based place of the blank that turns into the line break: SP is 6 for this row,
    // the blank after the five letters of the first word.
    EXPECT_EQ(table.table[1][6], QStringLiteral("Схема\r\nэлектрическая принципиальная"));

    // The call below passes X as the code to fall back on. An unknown kind does not get it: the
    // answer for that one is an empty text.
    const std::pair<const char*, const char*> codes[] = {
        {"Ведомость   ВЭ", "ВЭ"},
        {"Ведомость", "X"}, // a kind of several codes keeps the given one
        {"сборочный чертеж", "СБ"},
        {"Нет", ""},
    };
    for (const auto& [kind, code] : codes)
        EXPECT_EQ(db.DocumCodeByDocumType(QString::fromUtf8(kind), QStringLiteral("X")),
                  QString::fromUtf8(code))
            << kind;
    const std::pair<const char*, const char*> kindsOfCodes[] = {
        {"пэ3", "Перечень элементов"},
        {"ZZ", ""},
    };
    for (const auto& [code, kind] : kindsOfCodes)
        EXPECT_EQ(db.DocumTypeByDocumCode(QString::fromUtf8(code)), QString::fromUtf8(kind))
            << code;
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBDocKinds, EmptyConstructionListAndRenumbering)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, NUMB, WDOC) VALUES "
                          "(1, 'А', '000', '30'), (2, 'Б', '001', '010'), (3, 'В', '002', '200'), "
                          "(4, 'Г', '003', '100')"));
    clsDesiDocDB& db = f.db();
    // No row has SPDS set, and the list then holds one empty string instead of being empty.
    EXPECT_EQ(db.DocTypeFromDB(QStringLiteral("TDOC"), false, false, false, true).list,
              QStringList{QString()});
    TextTable kinds = db.DocTypeFromDB(QString(), true, true, false, false).table;
    ASSERT_EQ(kinds.size(), 4);
    // The new order goes by WDOC compared as text, so 30 comes after 200: 010, 100, 200, 30 are
    // ids 2, 4, 3, 1, and these get NUMB 000 to 003.
    EXPECT_EQ(db.DocTypeShift(QStringLiteral("1"), QString(), kinds), 4)
        << "an id without a number renumbers all";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT group_concat(TDOC_ID || ':' || NUMB, ' ') FROM "
                                      "(SELECT * FROM TDOCS ORDER BY NUMB)"))
                  .toString(),
              QStringLiteral("2:000 4:001 3:002 1:003"));
    // With a number given, that number is written to the row of the id. It need not continue the
    // sequence: 009 is taken although the highest so far is 003.
    EXPECT_EQ(db.DocTypeShift(QStringLiteral("3"), QStringLiteral("009"), kinds), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT NUMB FROM TDOCS WHERE TDOC_ID = 3")).toString(),
              QStringLiteral("009"));
}

// The kinds read are kept while the file reads as it did; every change is read again: another
// connection's, the object's own write through another member, a file put in the database's
// place.
TEST(DesiDocDBDocKinds, KindsReadAgainAfterEveryChange)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, CDOC, NUMB, WDOC) VALUES "
                          "(1, 'А', 'СБ', '000', '100'), (2, 'Б', 'Э3', '001', '200')"));
    clsDesiDocDB& db = f.db();
    // The table form and the one-column form are both asked after each change, since either could
    // hold on to what it read before.
    const auto table = [&db] {
        QStringList kinds;
        for (const QStringList& row : db.DocTypeFromDB(QString(), true, true, false, false).table)
            kinds << row[5];
        return kinds;
    };
    const auto list = [&db] {
        return db.DocTypeFromDB(QStringLiteral("TDOC"), true, false, false, false).list;
    };
    const QStringList ab{QStringLiteral("А"), QStringLiteral("Б")};
    {
        // One connection throughout, as a load's batch keeps it.
        const clsDesiDocDB::ConnBracket bracket(db);
        EXPECT_EQ(table(), ab);
        EXPECT_EQ(list(), ab);
        EXPECT_EQ(table(), ab);
        // This write arrives while the bracket still holds db's connection open, so the change has
        // to be noticed without reconnecting.
        f.exec(QStringLiteral("UPDATE TDOCS SET TDOC = 'В' WHERE TDOC_ID = 2"));
        EXPECT_EQ(table(), (QStringList{QStringLiteral("А"), QStringLiteral("В")}));
        EXPECT_EQ(list(), (QStringList{QStringLiteral("А"), QStringLiteral("В")}));
        // An empty table is enough for moving a single row. Id 1 goes from 000 to 002, behind id 2
        // at 001, so the order turns round while the texts stay the same.
        TextTable kinds;
        EXPECT_EQ(db.DocTypeShift(QStringLiteral("1"), QStringLiteral("002"), kinds), 1);
        EXPECT_EQ(table(), (QStringList{QStringLiteral("В"), QStringLiteral("А")}));
        EXPECT_EQ(list(), (QStringList{QStringLiteral("В"), QStringLiteral("А")}));
    }
    // Between brackets the connection waits in the pool; another file in the database's place
    // is read afresh.
    EXPECT_EQ(table(), (QStringList{QStringLiteral("В"), QStringLiteral("А")}));
    const QString other = f.dir.filePath(QStringLiteral("other.db"));
    dbc::createDatabase(other, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
    {
        // The inner scope ends this connection before its file is moved.
        dbc::Connection c(other);
        c.execute(QStringLiteral("INSERT INTO TDOCS (TDOC_ID, TDOC, NUMB, WDOC) VALUES "
                                 "(1, 'Г', '000', '100')"));
    }
    // QFile::rename does not overwrite an existing file, so the old database has to be removed
    // first.
    ASSERT_TRUE(QFile::remove(f.dbPath));
    ASSERT_TRUE(QFile::rename(other, f.dbPath));
    EXPECT_EQ(table(), QStringList{QStringLiteral("Г")});
    EXPECT_EQ(list(), QStringList{QStringLiteral("Г")});
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBDocKinds, SortPicksTheBankersMiddle)
{
    // Rows 0..1: pivot row 0 (0.5 rounds to 0); rows 1..2: pivot row 2 (1.5 rounds to 2).
    auto row = [](const char* w) {
        // The sort compares column 11, the place of WDOC in the table form of DocTypeFromDB, so a
        // row needs all twelve columns.
        QStringList r(12);
        r[11] = QString::fromLatin1(w);
        return r;
    };
    TextTable t{row("b"), row("a"), row("c")};
    // Both bounds are row indexes and inclusive: 0 and 2 for three rows.
    clsDesiDocDB::SortTDocByWeight(t, 0, 2);
    EXPECT_EQ(t[0][11] + t[1][11] + t[2][11], QStringLiteral("abc"));
    // Weights compare as text, which puts 30 behind 200, and the two equal ones must both survive.
    TextTable u{row("30"), row("010"), row("200"), row("100"), row("30")};
    clsDesiDocDB::SortTDocByWeight(u, 0, 4);
    QStringList got;
    for (const auto& r : u)
        got << r[11];
    EXPECT_EQ(got, (QStringList{QStringLiteral("010"), QStringLiteral("100"), QStringLiteral("200"),
                                QStringLiteral("30"), QStringLiteral("30")}));
}

TEST(DesiDocDBUsers, AdministratorList)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    const QString col = QStringLiteral("VELTO_ADMIN");
    // While nobody is set as administrator the read gives one empty string, and IsAdministrator
    // then accepts any login. Losing that element would lock everyone out, since a list without
    // elements admits nobody.
    EXPECT_EQ(db.AdminsFromDB(col), QStringList{QString()});
    EXPECT_TRUE(clsDesiDocDB::IsAdministrator(db.AdminsFromDB(col), QStringLiteral("anyone")));
    EXPECT_FALSE(clsDesiDocDB::IsAdministrator({}, QStringLiteral("anyone")))
        << "a failed read makes no one an administrator";

    f.exec(QStringLiteral("INSERT INTO USERS (LOGIN, LAST_NAME, VELTO_ADMIN, NIMPO_ADMIN) VALUES "
                          "('Ivanov', 'Иванов', 0, 1), ('petrov', 'Петров', 1, 0)"));
    // Logins match without regard to case and come back as stored, so ivanov returns as Ivanov.
    // The empty entry is dropped, o'brien has no row yet and gets one, and petrov loses the flag
    // because the list omits him.
    EXPECT_EQ(db.AdminsToDB({QStringLiteral("ivanov"), QString(), QStringLiteral("o'brien")}, col,
                            QStringLiteral("KB-01"), QStringLiteral("admin")),
              (QStringList{QStringLiteral("Ivanov"), QStringLiteral("o'brien")}));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt(), 3);
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT VELTO_ADMIN FROM USERS WHERE LOGIN = 'petrov'")).toInt(),
        0);
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT NIMPO_ADMIN FROM USERS WHERE LOGIN = 'Ivanov'")).toInt(), 1)
        << "the other programs' flags are untouched";
    // The inserted row has no last name and carries the last two arguments of AdminsToDB in CMPU
    // and USR. The doubled quote is how SQL writes an apostrophe inside a text.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COALESCE(LAST_NAME, '') || '|' || CMPU || '|' || USR "
                                      "FROM USERS WHERE LOGIN = 'o''brien'"))
                  .toString(),
              QStringLiteral("|KB-01|admin"));
    // The row whose flag was cleared has a date too, although the insert above gave it no NOW.
    EXPECT_TRUE(dbc::isDateText(
        f.scalar(QStringLiteral("SELECT NOW FROM USERS WHERE LOGIN = 'petrov'")).toString()));
    EXPECT_TRUE(clsDesiDocDB::IsAdministrator(db.AdminsFromDB(col), QStringLiteral("IVANOV")));
    EXPECT_FALSE(clsDesiDocDB::IsAdministrator(db.AdminsFromDB(col), QStringLiteral("petrov")));

    EXPECT_EQ(db.AdminsToDB({QString()}, col, {}, {}), QStringList{QString()})
        << "an empty list clears every flag";
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT SUM(VELTO_ADMIN) FROM USERS")).toInt(), 0);
    EXPECT_TRUE(f.responder.messages().empty());

    // An unknown column gives a list without elements and a report, so a caller can tell it from a
    // column in which no flag is set.
    EXPECT_TRUE(db.AdminsFromDB(QStringLiteral("NO_SUCH_ADMIN")).isEmpty());
    ASSERT_FALSE(f.responder.messages().empty());
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("AdminsFromDB: ")));
    EXPECT_EQ(f.responder.last().icon, wid::Icon::None);
}

TEST(DesiDocDBDemo, SeedCatalogueServesTheObject)
{
    // The argument true fills the database with the seed catalogue; the values expected below are
    // the seed's and change with it.
    DbFixture f(true);
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), 2);
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.301122.002")), 1);
    EXPECT_EQ(db.AdminsFromDB(QStringLiteral("VELTO_ADMIN")),
              QStringList{QStringLiteral("ivanov")});
    EXPECT_TRUE(db.documWords().contains(QStringLiteral("ГОСТ 7798-70")));
    EXPECT_GE(db.naimsCache().size(), 20);
    QString dens;
    // The density comes back through the second argument as text with a decimal comma.
    EXPECT_EQ(db.MateAIByObozMate(QStringLiteral("Сталь 45 ГОСТ 1050-2013"), dens),
              QStringLiteral("Сталь 45"));
    EXPECT_EQ(dens, QStringLiteral("7,85"));
    TextTable list;
    db.ExtractObozNaim(list, QStringLiteral("Детали"));
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list[0][3], QStringLiteral("Крышка\r\nподшипника"));
    EXPECT_TRUE(f.responder.messages().empty()) << f.responder.texts().join(u'|').toStdString();
}

} // namespace
