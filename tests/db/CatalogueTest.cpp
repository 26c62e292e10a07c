/*
 * Fills the catalogue tables with a few rows and checks the lists and texts read from them: single
 * columns, frequent materials, names with their plurals, and multi-line texts rebuilt from stored
 * break positions. Expected lists are compared whole, so order, duplicates and blank entries are
 * part of what is fixed here. Comparisons of stored texts ignore letter case, and an empty result
 * usually comes as one empty text, while an empty list marks a failed query.
 */
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DesiDocDBCatalogue, ExtractFromField)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), {}),
              QStringList{QString()});
    f.exec(QStringLiteral("INSERT INTO DOCUMS (DOCUM_ID, DOCUM) VALUES (1, 'ОСТ'), (2, 'ГОСТ'), "
                          "(3, 'ГОСТ'), (4, NULL), (5, 'гост')"));
    // Without an order column the values come sorted and free of repeats: the three spellings of
    // ГОСТ give one entry and the Null is dropped.
    EXPECT_EQ(db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), {}),
              (QStringList{QStringLiteral("ГОСТ"), QStringLiteral("ОСТ")}));
    EXPECT_EQ(
        db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"),
                            QStringLiteral("DOCUM"))
            .mid(0, 3),
        (QStringList{QStringLiteral("ГОСТ"), QStringLiteral("ГОСТ"), QStringLiteral("гост")}));
    // Naming an order column keeps the repeats: rows 1, 2, 3 and 5 are returned, and only the Null
    // of row 4 is left out.
    EXPECT_EQ(db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"),
                                  QStringLiteral("DOCUM"))
                  .size(),
              4);
    f.exec(QStringLiteral("DELETE FROM DOCUMS WHERE DOCUM IS NOT NULL"));
    EXPECT_EQ(db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), {}),
              QStringList{QString()})
        << "only Null values: one empty text";
    EXPECT_TRUE(
        db.ExtractFromField(QStringLiteral("DOCUMS"), QStringLiteral("NOPE"), {}).isEmpty());
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("ExtractFromField: ")));
}

TEST(DesiDocDBCatalogue, FrequentMaterialsAndCadLookups)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI, DENSAI, FREQUENT) VALUES "
                          "(1, 'Сталь 45 ГОСТ 1050-2013', 'Сталь 45', '7,85', 1), "
                          "(2, 'Круг 40 / 45 ГОСТ 1050-2013', 'Сталь 45', '7,85', 0), "
                          "(3, 'Ст3сп ГОСТ 380-2005', 'Ст3', NULL, 1), "
                          "(4, 'Бронза', NULL, NULL, 0)"));
    clsDesiDocDB& db = f.db();
    // The frequent list opens with the entry that leads to the infrequent materials, followed by
    // rows 3 and 1 in text order: "Ст3" sorts before "Ста" because digits precede letters.
    EXPECT_EQ(db.ExtractFrequent(QStringLiteral("MATES"), QStringLiteral("MATE"), true, QString()),
              (QStringList{db.INFREQUENT_MATES(), QStringLiteral("Ст3сп ГОСТ 380-2005"),
                           QStringLiteral("Сталь 45 ГОСТ 1050-2013")}));
    // The texts linked to the CAD material come first, whatever their frequency; "Круг" is found
    // through MATEAI, as its text has no "Сталь 45". After the switching entry come the infrequent
    // ones in order, so "Круг" is listed twice.
    EXPECT_EQ(
        db.ExtractFrequent(QStringLiteral("MATES"), QStringLiteral("MATE"), false,
                           QStringLiteral("сталь 45")),
        (QStringList{QStringLiteral("Сталь 45 ГОСТ 1050-2013"),
                     QStringLiteral("Круг 40 / 45 ГОСТ 1050-2013"),
                     QStringLiteral("---Часто используемые материалы..."), QStringLiteral("Бронза"),
                     QStringLiteral("Круг 40 / 45 ГОСТ 1050-2013")}));
    // The density is an output argument; the old text in it must be replaced when the material is
    // found.
    QString dens = QStringLiteral("old");
    EXPECT_EQ(db.MateAIByObozMate(QStringLiteral("сталь 45 гост 1050-2013"), dens),
              QStringLiteral("Сталь 45"));
    EXPECT_EQ(dens, QStringLiteral("7,85"));
    EXPECT_EQ(db.MateAIByObozMate(QStringLiteral("Ст3сп ГОСТ 380-2005"), dens),
              QStringLiteral("Ст3"));
    EXPECT_EQ(dens, QString()) << "Null density reads as the empty text";
    EXPECT_EQ(db.MateAIByObozMate(QStringLiteral("Нет такого"), dens), QString());
    // An empty CAD material must not pick up "Бронза", whose MATEAI is Null.
    EXPECT_EQ(db.MateObozByMateAI(QString()), QStringList{QString()});
    EXPECT_EQ(db.MateObozByMateAI(QStringLiteral("Титан")), QStringList{QString()});
    EXPECT_EQ(db.MateObozByMateAI(QStringLiteral("Ст3")),
              QStringList{QStringLiteral("Ст3сп ГОСТ 380-2005")});
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBCatalogue, NamesCache)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Вал', 'Валы', NULL), "
                          "('Болт', 'Болты', 'Крепеж'), ('Шайба', 'Шайбы', ''), ('Ось', '', ''), "
                          "('Втулка', NULL, ''), ('вал', 'валы', NULL)"));
    clsDesiDocDB& db = f.db();
    // A name needs a filled plural to enter the cache, so "Ось" and "Втулка" are left out. "вал"
    // merges with "Вал", and a Null or empty section reads as the empty text.
    EXPECT_EQ(
        db.naimsCache(),
        (TextTable{{QStringLiteral("Болт"), QStringLiteral("Болты"), QStringLiteral("Крепеж")},
                   {QStringLiteral("Вал"), QStringLiteral("Валы"), QString()},
                   {QStringLiteral("Шайба"), QStringLiteral("Шайбы"), QString()}}));
    EXPECT_EQ(db.documWords(), QStringList{QString()});
}

TEST(DesiDocDBCatalogue, StoredBreaks)
{
    // A text of several lines is stored as one line and the positions of its breaks.
    const struct {
        const char *text, *line, *breaks;
    } stored[] = {
        {"Болт\r\nМ12", "Болт М12", "5"},
        {"АБ\r\nВ\r\nГ", "АБ В Г", "3,6"},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.line);
        QString one, breaks;
        // Positions count from 1 in the text with its breaks, where each CRLF takes two
        // characters. In "АБ\r\nВ\r\nГ" the breaks start at 3 and 6, although the second space of
        // "АБ В Г" is its fifth character. Rebuilding therefore has to go from left to right.
        clsDesiDocDB::CrLfToBreaks(QString::fromUtf8(c.text), one, breaks);
        EXPECT_EQ(one, QString::fromUtf8(c.line));
        EXPECT_EQ(breaks, QString::fromUtf8(c.breaks));
        EXPECT_EQ(clsDesiDocDB::BreaksToCrLf(one, breaks), QString::fromUtf8(c.text));
    }
    // The whole run of spaces at the position gives way to the break, so the second line does not
    // start with blanks.
    EXPECT_EQ(clsDesiDocDB::BreaksToCrLf(QStringLiteral("А   Б"), QStringLiteral("2")),
              QStringLiteral("А\r\nБ"));

    DbFixture f;
    // In row 1 the empty item after the comma adds nothing. In row 2 position 40 lies past the end
    // and gives a closing break. In row 3, after breaks at 2 and 5, position 7 falls on the letter
    // В and makes no break.
    f.exec(QStringLiteral(
        "INSERT INTO NAIMS (NAIM_ID, NAIM, SP) VALUES (1, 'Крышка подшипника', '7,'), "
        "(2, 'Колесо зубчатое прямое', '7,40'), (3, 'А Б В Г', '2,5,7')"));
    clsDesiDocDB& db = f.db();
    const struct {
        const char *text, *shown;
        int32_t key; // 77 before the call
    } read[] = {
        {"крышка подшипника", "Крышка\r\nподшипника", 1},
        {"Колесо зубчатое прямое", "Колесо\r\nзубчатое прямое\r\n", 2},
        {"А Б В Г", "А\r\nБ\r\nВ Г", 3},
        {"Нет", "Нет", 77}, // not catalogued: the text as given, the key untouched
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        // The key is set afresh for each text, so 77 left after the call shows that nothing was
        // found. The first text also shows that a match returns the catalogue's spelling, with its
        // capital letter.
        int32_t rid = 77;
        EXPECT_EQ(db.TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"),
                                         QStringLiteral("SP"), QString::fromUtf8(c.text), rid),
                  QString::fromUtf8(c.shown));
        EXPECT_EQ(rid, c.key);
    }
}

// A damaged break list (an item that is no number) skips that item instead of failing the read.
TEST(DesiDocDBCatalogue, DamagedBreakListSkipsTheBadItem)
{
    testing_support::ScriptedResponder r;
    // The item "x" is passed over and 3 still turns the space after "АБ" into a break, so one bad
    // item does not discard the rest of the list.
    EXPECT_EQ(clsDesiDocDB::BreaksToCrLf(QStringLiteral("АБ В Г"), QStringLiteral("x,3")),
              QStringLiteral("АБ\r\nВ Г"));
    DbFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO NAIMS (NAIM_ID, NAIM, SP) VALUES (1, 'Крышка подшипника', 'a,')"));
    int32_t rid = -1;
    EXPECT_EQ(f.db().TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"),
                                         QStringLiteral("SP"), QStringLiteral("Крышка подшипника"),
                                         rid),
              QStringLiteral("Крышка подшипника"));
    // The row counts as found even though its list holds no usable position; the text simply stays
    // on one line.
    EXPECT_EQ(rid, 1);
    EXPECT_TRUE(r.messages().empty());
}

} // namespace
