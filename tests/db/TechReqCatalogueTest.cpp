// The requirement catalogue: groups, points, the stored templates and their names.

#include "DbFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Field `field` of every row.
QStringList column(const TextTable& rows, int field)
{
    QStringList out;
    for (const QStringList& row : rows)
        out << row.value(field);
    return out;
}

// The column name is put into the statement text because SQL parameters can stand for values only;
// the identifier is bound. A NULL position reads as 0, so 0 means that the point is not in the
// template.
qlonglong positionOf(DbFixture& f, int id, const char* templateColumn = "ST00")
{
    return f.scalar(QStringLiteral("SELECT %1 FROM TTS WHERE TT_ID = ?1").arg(templateColumn), {id})
        .toLongLong();
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TEST(TechReqCatalogue, GroupsAreTheNamedRowsSortedByTheirCodesAsText)
{
    DbFixture f(true);
    // Only row 30 becomes a group. The names '15' and ' 1,5 ' are plain numbers, with a comma and
    // blanks allowed, and row 32 has an empty name; all three are left out without a message.
    f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, GRP_NUMB, GRP_NAME) VALUES (30, '2', 'Прочие'), "
                          "(31, '03', '15'), (32, '04', ''), (33, '05', ' 1,5 ')"));
    const TextTable groups = f.db().TTGroups();
    // Codes compare as text, not as numbers: "10" comes before "2", and "02" before "02.1".
    EXPECT_EQ(column(groups, 0), (QStringList{"01", "01.1", "02", "02.1", "02.1.1", "10", "2"}));
    EXPECT_EQ(groups.front(), (QStringList{"01", "Общие требования"}));
    EXPECT_EQ(groups.back(), (QStringList{"2", "Прочие"}));
    EXPECT_TRUE(f.responder.messages().empty());

    DbFixture empty;
    EXPECT_TRUE(empty.db().TTGroups().isEmpty());
}

TEST(TechReqCatalogue, PointsOfAllGroupsAreSortedByTextWithoutReservedRows)
{
    DbFixture f(true);
    // Row 5 has a text but a reserved identifier, and row 40 an ordinary identifier but no text.
    // Neither may appear in the lists below.
    f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (5, 'Зарезервировано', "
                          "'01'), (40, NULL, '01')"));
    const TextTable all = f.db().TTPointsFromDB(QString());
    // The text decides the order, not the identifier or the group: 14 leads because its text
    // begins with an asterisk.
    EXPECT_EQ(column(all, 0), (QStringList{"14", "25", "24", "15", "16", "17", "22", "21"}));
    EXPECT_EQ(all.last(), (QStringList{"21",
                                       QStringLiteral("Покрытие: эмаль ПФ-115 серая") + kCrLf +
                                           QStringLiteral("ГОСТ 6465-76, класс покрытия VI."),
                                       "02.1.1"}));
    // 14 is in group 01.1 and still belongs to the answer for 01.
    EXPECT_EQ(column(f.db().TTPointsFromDB(QStringLiteral("01")), 0),
              (QStringList{"14", "15", "16", "17"}));
    // No point need carry the code asked for: 21 is in 02.1.1, below 02.1.
    EXPECT_EQ(column(f.db().TTPointsFromDB(QStringLiteral("02.1")), 0), QStringList{"21"});
    EXPECT_TRUE(f.db().TTPointsFromDB(QStringLiteral("03")).isEmpty());
}

TEST(TechReqCatalogue, AGroupQueryTakesItsOwnCodeAndTheCodesBelowItLiterally)
{
    DbFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (40, 'А', '1'), (41, 'Б', '1.2'), "
        "(42, 'В', '1.2.3'), (43, 'Г', '10'), (44, 'Д', '11.2'), (45, 'Е', '1_'), "
        "(46, 'Ж', '1%'), (47, 'З', '1.20')"));
    struct Case {
        const char* code;
        QStringList texts;
    };
    // A code matches itself and whatever continues it after a dot. So "1" takes 1, 1.2, 1.2.3 and
    // 1.20 but not 10 or 11.2, and "1.2" does not take 1.20. The characters _ and % are LIKE
    // wildcards in SQL and must match only themselves here: as a wildcard, "1_" would also find 10
    // and 1%. "1." finds nothing, since no code equals it or begins with "1..".
    const Case cases[] = {
        {"1", {"А", "Б", "В", "З"}},
        {"1.2", {"Б", "В"}},
        {"1.2.3", {"В"}},
        {"1_", {"Е"}},
        {"1%", {"Ж"}},
        {"%", {}},
        {"1.", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(f.db().TTPointsFromDB(QString::fromUtf8(c.code)), 1), c.texts) << c.code;
}

TEST(TechReqCatalogue, PointsAreAddedChangedAndDeletedEachTextInOneRow)
{
    DbFixture f(true);
    f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (5, 'Резерв', '01')"));
    clsDesiDocDB& db = f.db();

    // A new point: the next identifier, handed back for identifier 0.
    const QString quoted = QStringLiteral("Деталь 'А' калить");
    qint64 id = 0;
    EXPECT_EQ(db.TTPointInToDB(quoted, id, QStringLiteral("02")), 1);
    // One above the largest identifier in the table, 25.
    EXPECT_EQ(id, 26);
    // The apostrophes in the text come back unchanged, and the point is stored once.
    EXPECT_EQ(column(db.TTPointsFromDB(QStringLiteral("02")), 1).count(quoted), 1);

    // A text the catalogue holds is refused; the identifier stays.
    id = 0;
    EXPECT_EQ(db.TTPointInToDB(quoted, id, QStringLiteral("10")), -1);
    EXPECT_EQ(id, 0);

    // A reserved identifier with a text makes a new point and leaves the reserved row.
    id = 5;
    EXPECT_EQ(db.TTPointInToDB(QStringLiteral("Сварные швы зачистить."), id, QStringLiteral("01")),
              1);
    // Only an identifier of 0 is replaced by the new one. Here the new point gets 27, as the query
    // below shows, while the caller keeps 5.
    EXPECT_EQ(id, 5);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT TT FROM TTS WHERE TT_ID = 5")).toString(),
              QStringLiteral("Резерв"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT TT_ID FROM TTS WHERE TT = 'Сварные швы зачистить.'"))
                  .toInt(),
              27);

    // A reserved row is never deleted.
    EXPECT_EQ(db.TTPointInToDB(QString(), id, QString()), -1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM TTS WHERE TT_ID = 5")).toInt(), 1);

    // A point's new text: refused when another point holds it; its group stays.
    id = 14;
    EXPECT_EQ(db.TTPointInToDB(QStringLiteral("Острые кромки притупить."), id, QString()), -1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT TT FROM TTS WHERE TT_ID = 14")).toString(),
              QStringLiteral("*Размеры для справок."));
    EXPECT_EQ(db.TTPointInToDB(QStringLiteral("*Размер для справок."), id, QStringLiteral("10")),
              1);
    // Both fields are read in one value. Group "10" was passed with the new text, yet the point
    // stays in 01.1; moving points is the work of TTPointsGroupChange.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT TT || '|' || GRP_NUMB FROM TTS WHERE TT_ID = 14"))
                  .toString(),
              QStringLiteral("*Размер для справок.|01.1"));
    // Its own text again is no conflict.
    EXPECT_EQ(db.TTPointInToDB(QStringLiteral("*Размер для справок."), id, QString()), 1);

    // An empty text deletes the point.
    id = 26;
    EXPECT_EQ(db.TTPointInToDB(QString(), id, QString()), 1);
    EXPECT_TRUE(column(db.TTPointsFromDB(QString()), 1).filter(QStringLiteral("калить")).isEmpty());
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(TechReqCatalogue, TheFirstPointOfAnEmptyCatalogueIsNoReservedRow)
{
    DbFixture f;
    qint64 id = 0;
    EXPECT_EQ(f.db().TTPointInToDB(QStringLiteral("Сталь 45."), id, QStringLiteral("01")), 1);
    // Numbering of an empty table starts at 12, past reserved identifiers such as 5. Starting at 1
    // would hide the point from the list read below.
    EXPECT_EQ(id, 12);
    EXPECT_EQ(column(f.db().TTPointsFromDB(QString()), 1), QStringList{"Сталь 45."});
}

// TT_ID is 64-bit: a point past 32 bits was changed through a 32-bit identifier (a new point
// whose text another row held), and the largest identifier 2^31 - 1 overflowed into the
// reserved 12. Identifiers stay 64-bit; the very last one refuses a new point with a message.
TEST(TechReqCatalogue, IdentifiersPastThirtyTwoBitsAreKeptWhole)
{
    // The cast comes before the shift: shifting a 32-bit int by 40 is undefined.
    const qint64 big = qint64(1) << 40;
    for (const qint64 largest : {qint64(2147483647), big}) {
        SCOPED_TRACE(largest);
        DbFixture f;
        f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (?1, 'Старый', '01')"),
               {largest});
        qint64 id = 0;
        EXPECT_EQ(f.db().TTPointInToDB(QStringLiteral("Новый"), id, QStringLiteral("01")), 1);
        // For 2147483647 this is 2147483648, the first value that a signed 32-bit integer cannot
        // hold.
        EXPECT_EQ(id, largest + 1);
        id = largest;
        EXPECT_EQ(f.db().TTPointInToDB(QStringLiteral("Изменённый"), id, QString()), 1);
        EXPECT_EQ(
            f.scalar(QStringLiteral("SELECT TT FROM TTS WHERE TT_ID = ?1"), {largest}).toString(),
            QStringLiteral("Изменённый"));
        // The changed point comes first because the list is sorted by text, and "Изменённый"
        // precedes "Новый".
        EXPECT_EQ(f.db().TTPointsFromDB(QString()).first().first(), QString::number(largest));
        EXPECT_TRUE(f.responder.messages().empty());
    }
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (9223372036854775807, "
                          "'Последний', '01')"));
    qint64 id = 0;
    // The row holds 2^63 - 1, so the next identifier does not exist in 64 bits. The call refuses
    // and leaves id at 0.
    EXPECT_EQ(f.db().TTPointInToDB(QStringLiteral("Новый"), id, QStringLiteral("01")), -1);
    EXPECT_EQ(id, 0);
    // ASSERT and not EXPECT, because last() below needs a message to be there.
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(
        QStringLiteral("TTPointInToDB: В каталоге ТТ нет свободного номера")))
        << f.responder.last().text.toStdString();
}

TEST(TechReqCatalogue, TemplatesAreReadInTheirOrderAndStoredWhole)
{
    DbFixture f(true);
    // Position 7 on a reserved row must survive both saves below, and the row must not show up
    // when the template is read.
    f.exec(QStringLiteral("INSERT INTO TTS (TT_ID, TT, ST01) VALUES (5, 'Резерв', 7)"));
    clsDesiDocDB& db = f.db();
    // Template 0 is column ST00, read in the order of the positions: 15 has 1, 14 has 2 and 21 has
    // 3.
    EXPECT_EQ(column(db.TTStorageFromDB(0), 0), (QStringList{"15", "14", "21"}));
    // An empty template gives one row of three empty fields; an empty table is the answer to a bad
    // number or a failure.
    EXPECT_EQ(db.TTStorageFromDB(5), TextTable{QStringList(3)});

    // A text listed twice keeps its later place; a text the catalogue lacks is left out.
    const QStringList texts{"Острые кромки притупить.", "*Размеры для справок.", "Нет в каталоге",
                            "Острые кромки притупить."};
    // Places 1, 2 and 4 find a point and place 3 does not, hence 3, although only two points end
    // up in the template. "Острые кромки притупить." is given place 1 and then 4.
    EXPECT_EQ(db.TTSaveStorageInToDB(texts, QStringLiteral("01")), 3);
    EXPECT_EQ(column(db.TTStorageFromDB(1), 1),
              (QStringList{"*Размеры для справок.", "Острые кромки притупить."}));
    // Places are those of the list passed in, so the missing text leaves a gap: 14 has 2 and 17
    // has 4.
    EXPECT_EQ(positionOf(f, 17, "ST01"), 4);
    EXPECT_EQ(positionOf(f, 5, "ST01"), 7);

    // An empty list empties the template, the reserved row aside.
    EXPECT_EQ(db.TTSaveStorageInToDB(QStringList{QString()}, QStringLiteral("01")), 0);
    EXPECT_EQ(db.TTStorageFromDB(1), TextTable{QStringList(3)});
    EXPECT_EQ(positionOf(f, 5, "ST01"), 7);
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(TechReqCatalogue, TemplateNumbersOutsideTheFortyTouchNothing)
{
    DbFixture f(true);
    clsDesiDocDB& db = f.db();
    for (int n : {-1, 40, 99})
        EXPECT_TRUE(db.TTStorageFromDB(n).isEmpty()) << n;
    // A template number is exactly two ASCII digits from 00 to 39. The list tries one past the
    // end, a quote, wrong lengths, a sign, a blank, and Arabic-Indic digits, which a Unicode digit
    // test would accept.
    for (const char* nn : {"40", "4'", "0", "000", "-1", "1 ", "٠١", ""})
        EXPECT_EQ(
            db.TTSaveStorageInToDB(QStringList{"Острые кромки притупить."}, QString::fromUtf8(nn)),
            0)
            << nn;
    // Point 17 holds the text passed above, so a save that fell through to template 00 would give
    // 17 a place and take away that of 15.
    EXPECT_EQ(positionOf(f, 15), 1);
    EXPECT_EQ(positionOf(f, 17), 0);
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(TechReqCatalogue, AFailingStatementLeavesTheTemplateAsItWas)
{
    DbFixture f(true);
    // The save gives 17 place 1, which passes, and then 14 place 2, which the trigger refuses. The
    // failure therefore comes after part of the work is done.
    f.exec(QStringLiteral("CREATE TRIGGER tt_refuse BEFORE UPDATE OF ST00 ON TTS WHEN NEW.ST00 = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'позиция запрещена'); END"));
    const QStringList texts{"Острые кромки притупить.", "*Размеры для справок."};
    EXPECT_EQ(f.db().TTSaveStorageInToDB(texts, QStringLiteral("00")), 0);
    // ABORT undoes only its own statement in SQLite, so the old places return only if the whole
    // save is undone as one transaction.
    EXPECT_EQ(positionOf(f, 15), 1);
    EXPECT_EQ(positionOf(f, 14), 2);
    EXPECT_EQ(positionOf(f, 21), 3);
    EXPECT_EQ(positionOf(f, 17), 0);
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("TTSaveStorageInToDB: ")));
    EXPECT_TRUE(f.responder.last().text.contains(QStringLiteral("позиция запрещена")));
    EXPECT_EQ(f.responder.last().icon, wid::Icon::Exclamation);
    // A failed statement also leaves the database object disconnected.
    EXPECT_FALSE(f.db().isConnected());
}

TEST(TechReqCatalogue, PointsMoveToTheirNewGroupsUpToTheFirstEmptyTextAllOrNone)
{
    DbFixture f(true);
    // Rows have the fields that TTPointsFromDB gives: identifier, text, group. The row with the
    // empty text ends the list, so 22 after it is not moved and the result is 2.
    const TextTable moves{{"17", "Острые кромки притупить.", "02"},
                          {"16", "Неуказанные радиусы ? мм.", "10"},
                          {"", "", ""},
                          {"22", "Покрытие: Хим. Окс. прм.", "01"}};
    EXPECT_EQ(f.db().TTPointsGroupChange(moves), 2);
    EXPECT_EQ(column(f.db().TTPointsFromDB(QStringLiteral("10")), 0),
              (QStringList{"25", "24", "16"}));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT GRP_NUMB FROM TTS WHERE TT_ID = 22")).toString(),
              QStringLiteral("02"));

    f.exec(
        QStringLiteral("CREATE TRIGGER tt_refuse BEFORE UPDATE OF GRP_NUMB ON TTS WHEN "
                       "NEW.GRP_NUMB = '99' BEGIN SELECT RAISE(ABORT, 'группа запрещена'); END"));
    // The move of 17 passes and that of 16 is refused. 17 must then still be in 02, where the
    // first call put it.
    const TextTable refused{{"17", "Острые кромки притупить.", "01"},
                            {"16", "Неуказанные радиусы ? мм.", "99"}};
    EXPECT_EQ(f.db().TTPointsGroupChange(refused), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT GRP_NUMB FROM TTS WHERE TT_ID = 17")).toString(),
              QStringLiteral("02"));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("TTPointsGroupChange: ")));
}

TEST(TechReqCatalogue, TemplateNamesAreReadByKeyAndRenamed)
{
    DbFixture f(true);
    // The key XX01 lacks the ST prefix and is left out. ST40 is listed although TTStorageFromDB
    // refuses number 40, and its NULL name reads as an empty text.
    f.exec(QStringLiteral("INSERT INTO TTSTORS (STOR_NUMB, STOR_NAME) VALUES ('XX01', 'Чужая'), "
                          "('ST40', NULL)"));
    clsDesiDocDB& db = f.db();
    TextTable names = db.TTStorageNameFromDB();
    ASSERT_EQ(names.size(), 41);
    EXPECT_EQ(names.front(), (QStringList{"ST00", "Детали механообработки", ""}));
    EXPECT_EQ(names.back(), (QStringList{"ST40", "", ""}));

    EXPECT_EQ(db.TTStorageNameUpdate(QStringLiteral("ST05"), QStringLiteral("Валы 'гладкие'")), 1);
    // The result counts the names changed; an unknown key gives 0 and no message.
    EXPECT_EQ(db.TTStorageNameUpdate(QStringLiteral("ST99"), QStringLiteral("Нет такой")), 0);
    names = db.TTStorageNameFromDB();
    EXPECT_EQ(names[5], (QStringList{"ST05", "Валы 'гладкие'", ""}));

    DbFixture empty;
    // No names at all give one row of three empty fields, while a failed read gives an empty
    // table, as the next test expects.
    EXPECT_EQ(empty.db().TTStorageNameFromDB(), TextTable{QStringList(3)});
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(TechReqCatalogue, FailuresAreShownUnderTheMembersNameAndGiveTheirFallbacks)
{
    // The name serves as the trace label and as the prefix expected in the message, so it must
    // match the member's name exactly. fallsBack makes one call and tells whether the result is
    // the fallback value.
    struct Case {
        const char* name;
        std::function<bool(clsDesiDocDB&)> fallsBack;
    };
    const Case cases[] = {
        {"TTGroups", [](clsDesiDocDB& db) { return db.TTGroups().isEmpty(); }},
        {"TTPointsFromDB", [](clsDesiDocDB& db) { return db.TTPointsFromDB({}).isEmpty(); }},
        {"TTPointInToDB",
         [](clsDesiDocDB& db) {
             // An ordinary identifier, so the call reaches the missing table; it must be unchanged
             // after the failure.
             qint64 id = 20;
             return db.TTPointInToDB(QStringLiteral("Текст"), id, {}) == -1 && id == 20;
         }},
        {"TTStorageFromDB", [](clsDesiDocDB& db) { return db.TTStorageFromDB(3).isEmpty(); }},
        {"TTPointsGroupChange",
         [](clsDesiDocDB& db) {
             return db.TTPointsGroupChange({{"20", "Текст", "01"}}) == 0;
         }},
        {"TTSaveStorageInToDB",
         [](clsDesiDocDB& db) {
             return db.TTSaveStorageInToDB({QStringLiteral("Текст")}, QStringLiteral("03")) == 0;
         }},
        {"TTStorageNameFromDB",
         [](clsDesiDocDB& db) { return db.TTStorageNameFromDB().isEmpty(); }},
        {"TTStorageNameUpdate",
         [](clsDesiDocDB& db) {
             return db.TTStorageNameUpdate(QStringLiteral("ST03"), QStringLiteral("Имя")) == 0;
         }},
    };
    // One fixture serves all cases, so each call after the first follows a failure that left the
    // object disconnected, and must still report its own error.
    DbFixture f;
    f.exec(QStringLiteral("DROP TABLE TTS"));
    f.exec(QStringLiteral("DROP TABLE TTSTORS"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count of 1 below means one message per call.
        f.responder.clear();
        EXPECT_TRUE(c.fallsBack(f.db()));
        ASSERT_EQ(f.responder.messages().size(), 1u);
        EXPECT_TRUE(
            f.responder.last().text.startsWith(QString::fromUtf8(c.name) + QStringLiteral(": ")))
            << f.responder.last().text.toStdString();
        EXPECT_EQ(f.responder.last().icon, wid::Icon::Exclamation);
        EXPECT_FALSE(f.db().isConnected());
    }
}
