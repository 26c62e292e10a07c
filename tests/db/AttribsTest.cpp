/*
 * Stores document records in a fixture database through AttribsToDB, reads them back through the
 * record readers, and checks the rows themselves with plain SQL. Every test starts from its own
 * DbFixture: f.exec prepares or damages tables, f.db() supplies the object under test and
 * f.responder collects the messages it reports. A record is looked up by its designation, or by
 * its project and model file together, so the tests fill just those key members before a reading.
 * A store also feeds dictionary tables such as FAMIS and NAIMS, and its boolean result covers
 * these writes as well as the document row.
 */
#include "DbFixture.h"

#include "attributes/clsAttDoc.h"
#include "support/QtText.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace {

// Every member the document row stores, besides the three-line ones.
const QStringList kPlainMembers =
    QStringLiteral(
        "aFile aShee aPerv aTdoc aDesi aChec aTcon aAddb aAddf aNcon aAppr aDesd aChed aTcod aAddd "
        "aNcod aAppd "
        "aIzmk aIzml aNdoc aIzmd aLite aMass aScal aPage aPags aForm aSpra aAlit aAdoc aIcus aInpo "
        "aInvz aIndu "
        "aInpd aIndd ObozLU TitYes TitDepa TitCode TitMark TitYear "
        "Stamp0 Stamp1 Stamp2 Stamp3 Stamp4 Stamp5 Post0 Post1 Post2 Post3 Post4 Post5 "
        "Postf0 Postf1 Postf2 Postf3 Postf4 Postf5 Postd0 Postd1 Postd2 Postd3 Postd4 Postd5 "
        "aJob7 aJob8 aJob9 aFam7 aFam8 aFam9 aDat7 aDat8 aDat9 aNOP aFileAI")
        .split(u' ');

// A record with every stored member filled; the texts carry quotes and LIKE characters.
clsAttDoc fullRecord(const QString& oboz)
{
    clsAttDoc rec;
    // Each value begins with its own member name, so two columns swapped in the store or in the
    // reading show up as a mismatch. The tail would break SQL built by pasting text in, and would
    // match too much if used as an unescaped LIKE pattern.
    for (const QString& m : kPlainMembers)
        rec.SetByName(m, m + QStringLiteral(" 'к' \"%_[х]"));
    rec.aOboz(oboz);
    // These members are set apart from the list because they need special values: aIzme is a plain
    // number used later as a search key, and the name, material and organisation hold a CRLF
    // between two lines.
    rec.aProj(QStringLiteral("П-7 'а' %[б]"));
    rec.aIzme(QStringLiteral("2"));
    rec.aNaim(QStringLiteral("Корпус") + CRLF + QStringLiteral("сварной 'А'"));
    rec.aMate(QStringLiteral("Сталь 45") + CRLF + QStringLiteral("ГОСТ 1050-2013"));
    rec.aFirm(QStringLiteral("ООО \"Завод\"") + CRLF + QStringLiteral("г. Город"));
    return rec;
}

void expectSameStored(const clsAttDoc& read, const clsAttDoc& written)
{
    // The name is absent from this list because only its aNaimDB form has to survive the round
    // trip. A new stored member must be added to kPlainMembers or here, otherwise its loss goes
    // unnoticed.
    for (const QString& m :
         kPlainMembers + QStringList{QStringLiteral("aOboz"), QStringLiteral("aProj"),
                                     QStringLiteral("aIzme"), QStringLiteral("aMate"),
                                     QStringLiteral("aFirm")})
        EXPECT_EQ(read.TextByName(m), written.TextByName(m)) << m.toStdString();
    // The name is stored in its one-line form; the catalogue keeps its breaks.
    EXPECT_EQ(read.aNaimDB(), written.aNaimDB());
}

TEST(DesiDocDBAttribs, StoreAndReadBackEveryAttribute)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    const QString oboz = QStringLiteral("АБВГ.123456.001 'x' %_[1]");
    clsAttDoc rec = fullRecord(oboz);
    ASSERT_TRUE(db.AttribsToDB(rec, QStringLiteral("PC-1"), QStringLiteral("ivanov")));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 1);
    // The row's key is remembered so that the second store can be told apart from a delete
    // followed by a new insert.
    const int id = f.scalar(QStringLiteral("SELECT DOCU_ID FROM DOCUS")).toInt();
    // The first store writes the extra signature rows and the sheet numbers too.
    EXPECT_EQ(
        f
            .scalar(QStringLiteral(
                "SELECT JOB7 || '|' || DAT9 || '|' || NOP || '|' || CMPU || '|' || USR FROM DOCUS"))
            .toString(),
        QStringLiteral("aJob7 'к' \"%_[х]|aDat9 'к' \"%_[х]|aNOP 'к' \"%_[х]|PC-1|ivanov"));

    // The reading record starts with the search key alone, so all the other values compared below
    // must have come from the row.
    clsAttDoc read;
    read.aOboz(oboz);
    read.aIzme(QStringLiteral("2"));
    // An "Excel" reading gives -1 even when it finds the row, so the result proves nothing here
    // and the comparison after it does the checking.
    EXPECT_EQ(db.AttribsFromDOCUS(read, QStringLiteral("Excel")), -1);
    expectSameStored(read, rec);

    // A second store updates the same row; the name keeps one stored form.
    rec.aDesi(QStringLiteral("Петров"));
    ASSERT_TRUE(db.AttribsToDB(rec, QStringLiteral("PC-2"), QStringLiteral("petrov")));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT DOCU_ID FROM DOCUS")).toInt(), id);
    // This time the row is found by project and model file, and the result 1 reports the match.
    // The designation is set too, but aIzme is left for the reading to fill.
    clsAttDoc again;
    again.aOboz(oboz);
    again.aProj(rec.aProj());
    again.aFileAI(rec.aFileAI());
    EXPECT_EQ(db.AttribsFromDOCUS(again, QStringLiteral("FILEAI")), 1);
    expectSameStored(again, rec);
    EXPECT_TRUE(f.responder.messages().empty());

    // The dictionaries: one list a column, letter case ignored, one-line texts with their breaks.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM FAMIS WHERE FAM1 IS NOT NULL")).toInt(),
              2);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM FAMIS WHERE FAM2 IS NOT NULL")).toInt(),
              1);
    // The two columns are independent lists that share a table: a text takes a row of its own, and
    // no row pairs a FAM1 with a FAM2.
    EXPECT_EQ(
        f.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM FAMIS WHERE FAM2 IS NOT NULL AND FAM1 IS NOT NULL"))
            .toInt(),
        0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT PROJ FROM PROJS")).toString(), rec.aProj());
    // The break after the six letters of "Корпус" becomes a space at position 7, counted from 1,
    // and CAD keeps that 7 so the lines can be split again.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT NAIM || '|' || CAD FROM NAIMS")).toString(),
              QStringLiteral("Корпус сварной 'А'|7"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM FIRMS")).toInt(), 1);
}

// A name and an organisation of one line, as a title block gives them (on its middle line):
// the row holds them as the drawing shows them, by the first store and by every later one.
TEST(DesiDocDBAttribs, AOneLineNameAndOrganisationAreStoredWithoutTheirPlacesBreaks)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aOboz(QStringLiteral("АБВГ.301100.000 СБ"));
    rec.aNaim(QStringLiteral("Привод"));
    rec.aFirm(CRLF + QStringLiteral("ООО «Приводмаш»"));
    ASSERT_EQ(rec.aNaim(), CRLF + QStringLiteral("Привод")) << "the record's own form";
    // The same record is stored twice: the first pass inserts the row and the second updates it,
    // as the final count of 1 confirms. Both paths have to drop the leading break.
    for (const char* store : {"insert", "update"}) {
        ASSERT_TRUE(db.AttribsToDB(rec, QString(), QString())) << store;
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT NAIM || '|' || FIRM FROM DOCUS")).toString(),
                  QStringLiteral("Привод|ООО «Приводмаш»"))
            << store;
        clsAttDoc read;
        read.aOboz(rec.aOboz());
        read.aIzme(rec.aIzme());
        db.AttribsFromDOCUS(read, QStringLiteral("Excel"));
        // aNaimDB is compared because aNaim shows a one-line name with a leading break, as
        // asserted above. The organisation was stored with such a break and comes back without it.
        EXPECT_EQ(read.aNaimDB(), QStringLiteral("Привод")) << store;
        EXPECT_EQ(read.aFirm(), QStringLiteral("ООО «Приводмаш»")) << store;
    }
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 1);
}

// With neither a designation nor a project and model file there is nothing to identify a row by,
// so the store is refused with a message. The dictionaries are still filled: a false result does
// not mean that the database is unchanged.
TEST(DesiDocDBAttribs, DocumentWithoutDesignationOrModelFile)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aDesi(QStringLiteral("Иванов"));
    EXPECT_FALSE(db.AttribsToDB(rec, QString(), QString()));
    EXPECT_EQ(f.responder.texts(),
              QStringList{QStringLiteral("Документ в базу данных не добавлен")});
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT FAM1 FROM FAMIS")).toString(),
              QStringLiteral("Иванов"));
}

// An empty designation in the record must not erase the one in the row that project and model file
// lead to, while a filled member such as aDesi is written. Joining with || also guards this, since
// a Null on either side would make the whole text Null.
TEST(DesiDocDBAttribs, RowFoundByProjectAndModelFileKeepsItsDesignation)
{
    DbFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI) VALUES (7, 'АБВГ.1', 'П1', '/a/b.ipt')"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aProj(QStringLiteral("П1"));
    rec.aFileAI(QStringLiteral("/a/b.ipt"));
    rec.aDesi(QStringLiteral("Иванов"));
    EXPECT_TRUE(db.AttribsToDB(rec, QString(), QString()));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT OBOZ || '|' || DESI FROM DOCUS WHERE DOCU_ID = 7"))
                  .toString(),
              QStringLiteral("АБВГ.1|Иванов"));
}

TEST(DesiDocDBAttribs, DuplicateRowsAreReducedToOne)
{
    DbFixture f;
    // The two designations differ in letter case only and count as the same document, so a single
    // store has to merge them.
    f.exec(QStringLiteral("INSERT INTO DOCUS (OBOZ) VALUES ('АБВГ.1'), ('абвг.1')"));
    // Duplicate dictionary rows: one stays with its other columns, the surplus goes.
    f.exec(
        QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM, NAIMS, SECT_VP, SP) VALUES "
                       "(1, 'Корпус', 'Корпуса', 'Детали', '3'), (2, 'корпус', NULL, NULL, NULL)"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aOboz(QStringLiteral("АБВГ.1"));
    rec.aNaim(QStringLiteral("Корпус"));
    EXPECT_TRUE(db.AttribsToDB(rec, QString(), QString()));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM NAIMS")).toInt(), 1);
    // The survivor is the row with the filled columns. If the store had kept row 2, or set one of
    // these columns to Null, the joined text would not be "КорпусаДетали3".
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT NAIMS || SECT_VP || SP FROM NAIMS WHERE NAIM_ID = 1"))
                  .toString(),
              QStringLiteral("КорпусаДетали3"));
}

// Losing a dictionary table makes the store return false although the document row is written, so
// callers can't read false as "document not stored". The failure is reported once, by the count
// that hit it, and not again by the callers above it.
TEST(DesiDocDBAttribs, FailedDictionaryWriteFailsTheStore)
{
    DbFixture f;
    f.exec(QStringLiteral("DROP TABLE FAMIS"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aOboz(QStringLiteral("АБВГ.1"));
    rec.aDesi(QStringLiteral("Иванов"));
    EXPECT_FALSE(db.AttribsToDB(rec, QString(), QString()));
    ASSERT_EQ(f.responder.messages().size(), 1u);
    // The dictionary is counted by RecordsCount, which reports its own failure.
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("RecordsCount: ")));
    // The message ends with the table, the column and the text run together without separators.
    EXPECT_TRUE(f.responder.last().text.endsWith(QStringLiteral("FAMISFAM1Иванов")));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 1)
        << "the document row is still stored";

    // A text whose count failed gives 0 and writes nothing; AttrToDB adds nothing.
    f.responder.clear();
    EXPECT_EQ(
        db.AttrToDB(QStringLiteral("FAMIS"), QStringLiteral("FAM1"), QStringLiteral("Петров")), 0);
    f.exec(QStringLiteral("DROP TABLE FIRMS"));
    EXPECT_EQ(db.TextInToDB(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), QStringLiteral("CAD"),
                            QStringLiteral("Фирма"), QStringLiteral("3")),
              0);
    ASSERT_EQ(f.responder.messages().size(), 2u);
    for (const auto& m : f.responder.messages())
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("RecordsCount: "))) << m.text.toStdString();
}

// Two threads store the same new designation at once. Both must succeed and one row must remain,
// so the check for an existing row and the insert can't be left open to another writer in between.
TEST(DesiDocDBAttribs, TwoWritersOfOneNewDocumentLeaveOneRow)
{
    DbFixture f;
    f.db();
    for (int round = 0; round < 5; ++round) {
        // A fresh designation for each round, such as АБВГ.123456.003 for round 3, makes both
        // writers start with no row; a reused one would test updates instead.
        const QString oboz = QStringLiteral("АБВГ.123456.%1").arg(round, 3, 10, QLatin1Char('0'));
        std::latch start(2);
        bool ok[2] = {false, false};
        auto writer = [&](int w) {
            // Each thread has its own database object pointed at the same program folder, so the
            // writers meet in the database and not in a shared object.
            clsDesiDocDB db;
            db.ThisAppPath(f.program);
            clsAttDoc rec;
            rec.aOboz(oboz);
            rec.aDesi(QStringLiteral("Писатель %1").arg(w));
            // The latch opens when both threads have finished their preparation, which brings the
            // two stores as close together as possible.
            start.arrive_and_wait();
            ok[w] = db.AttribsToDB(rec, QStringLiteral("PC-%1").arg(w), QString());
        };
        std::thread a(writer, 0), b(writer, 1);
        // The joins must come before ok is read, and before oboz, start and ok, which the lambda
        // holds by reference, go out of scope. Each thread writes its own element of ok, so no
        // lock is needed.
        a.join();
        b.join();
        EXPECT_TRUE(ok[0] && ok[1]);
        EXPECT_EQ(
            f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE OBOZ = ?1"), {oboz}).toInt(),
            1)
            << round;
    }
}

TEST(DesiDocDBAttribs, MaterialLinkedToTheCadMaterial)
{
    DbFixture f;
    f.exec(QStringLiteral("INSERT INTO MATES (MATE) VALUES ('Сталь 45 ГОСТ 1050-2013')"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    // The catalogue holds the material on one line, and the record's two lines must match it with
    // a space in place of the break.
    rec.aMate(QStringLiteral("Сталь 45") + CRLF + QStringLiteral("ГОСТ 1050-2013"));
    EXPECT_EQ(db.MateAIToDB(rec), -1) << "no part material";
    rec.aPartMate(QStringLiteral("Steel"));
    rec.aPartDens(QStringLiteral("7,85"));
    EXPECT_EQ(db.MateAIToDB(rec), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT MATEAI || DENSAI FROM MATES")).toString(),
              QStringLiteral("Steel7,85"));
    rec.aMate(QStringLiteral("Бронза"));
    // A material that is not catalogued gives 0 and is not added; linking changes existing rows
    // only. The earlier results were -1 for a record without a part material and 1 for a linked
    // row.
    EXPECT_EQ(db.MateAIToDB(rec), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM MATES")).toInt(), 1);
}

TEST(DesiDocDBAttribs, ReadingByQueryType)
{
    DbFixture f;
    // Rows 1 and 2 share designation, project and model file and differ in IZME, so the model file
    // alone is ambiguous while designation with change number 2 points to row 1.
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI, IZME, DESI) VALUES "
        "(1, 'А.1', 'П', 'f1', '2', 'Первый'), (2, 'А.1', 'П', 'f1', NULL, 'Второй'), "
        "(3, 'А.2', 'П', 'f2', '1', 'Третий')"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    rec.aOboz(QStringLiteral("А.1"));
    rec.aProj(QStringLiteral("П"));
    rec.aFileAI(QStringLiteral("f1"));
    rec.aChec(QStringLiteral("не тронут"));
    EXPECT_EQ(db.AttribsFromDOCUS(rec, QStringLiteral("FileAI")), 0)
        << "two rows for the model file";
    EXPECT_EQ(rec.aChec(), QStringLiteral("не тронут"));
    rec.aIzme(QStringLiteral("2"));
    EXPECT_EQ(db.AttribsFromDOCUS(rec, QStringLiteral("Excel")), -1);
    EXPECT_EQ(rec.aDesi(), QStringLiteral("Первый"));
    EXPECT_EQ(rec.aChec(), QString()) << "the record is emptied first; Null reads as empty";

    // The query type is accepted in any of the letter cases used in these tests. A single match
    // gives 1 and fills the record.
    clsAttDoc byFile;
    byFile.aProj(QStringLiteral("П"));
    byFile.aFileAI(QStringLiteral("f2"));
    EXPECT_EQ(db.AttribsFromDOCUS(byFile, QStringLiteral("fileai")), 1);
    EXPECT_EQ(byFile.aDesi(), QStringLiteral("Третий"));
    clsAttDoc none;
    none.aProj(QStringLiteral("П"));
    none.aFileAI(QStringLiteral("f9"));
    none.aDesi(QStringLiteral("свой"));
    // 0 stands for no row as well as for two rows, and in both cases the record keeps its own
    // values and no message is reported.
    EXPECT_EQ(db.AttribsFromDOCUS(none, QStringLiteral("FileAI")), 0);
    EXPECT_EQ(none.aDesi(), QStringLiteral("свой"));
    EXPECT_TRUE(f.responder.messages().empty());
    // An unknown query type gives the same -1 as a good "Excel" reading; the message is what tells
    // them apart.
    EXPECT_EQ(db.AttribsFromDOCUS(none, QStringLiteral("Другой")), -1);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("AttribsFromDOCUS: ")));
}

// The title page of a document read from its drawing comes from the row a store rewrites; the
// rest of the record, its loaded values and the table stay as they are.
TEST(DesiDocDBAttribs, TitlePageReadFromTheStoredRowOnly)
{
    DbFixture f;
    // Row 9 repeats the designation of row 4 in another letter case, and its "второй" would appear
    // in the page if the wrong one were read. Row 5 has no designation and can be reached by
    // project and model file only.
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, PROJ, FILEAI, DESI, OBOZ_LU, TIT_YES, TIT_DEPA, "
        "TIT_OKP, TIT_MARK, TIT_YEAR, TIT_STAMP0, TIT_POST2, TIT_POSTF5, TIT_POSTD3) VALUES "
        "(4, 'А.1', 'П', 'f1', 'из базы', 'А.1-ЛУ', 'Да', 'Ведомство', 'Код', 'Метка', '2026', "
        "'УТВЕРЖДАЮ', 'Главный', 'А. Б. Петров', '01.02.2026'), "
        "(9, 'а.1', 'П', 'f1', NULL, NULL, NULL, 'второй', NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL), "
        "(5, NULL, 'П', 'f2', NULL, NULL, 'Да', NULL, NULL, NULL, '2025', NULL, NULL, NULL, "
        "NULL)"));
    clsDesiDocDB& db = f.db();
    // One element is sampled from each signature array, at the index that row 4 fills. Nine values
    // give eight bars, so empty ones show as bars side by side.
    const auto page = [](const clsAttDoc& r) {
        return QStringList{r.TitYes(),     r.TitDepa(),     r.TitCode(),
                           r.TitMark(),    r.TitYear(),     r.Stamp().at(0),
                           r.Post().at(2), r.Postf().at(5), r.Postd().at(3)}
            .join(u'|');
    };
    struct Case {
        const char* oboz;
        const char* fileAI;
        int32_t result;
        const char* page; // the record's title page after the reading
    } cases[] = {
        {"А.1", "", 1, "Да|Ведомство|Код|Метка|2026|УТВЕРЖДАЮ|Главный|А. Б. Петров|01.02.2026"},
        {"", "f2", 1, "Да||||2025||||"},          // no designation: by project and model file
        {"А.9", "f2", 0, "свой||||загружен||||"}, // no row: the record keeps its own
        {"", "", -1, "свой||||загружен||||"},     // nothing to find the row by
    };
    for (const Case& c : cases) {
        clsAttDoc rec;
        rec.aOboz(QString::fromUtf8(c.oboz));
        rec.aProj(QStringLiteral("П"));
        rec.aFileAI(QString::fromUtf8(c.fileAI));
        rec.aDesi(QStringLiteral("с чертежа"));
        rec.ObozLU(QStringLiteral("с чертежа-ЛУ"));
        rec.TitYes(QStringLiteral("свой"));
        // In the f2 case the current year becomes 2025 while the loaded one must stay, which the
        // check of TitYearFirst below relies on.
        rec.TitYearFirst(QStringLiteral("загружен")); // the loaded and the current value
        EXPECT_EQ(db.TitlePageFromDOCUS(rec), c.result) << c.oboz << c.fileAI;
        EXPECT_EQ(page(rec), QString::fromUtf8(c.page)) << c.oboz << c.fileAI;
        EXPECT_EQ(rec.aDesi() + u'|' + rec.ObozLU() + u'|' + rec.TitYearFirst(),
                  QStringLiteral("с чертежа|с чертежа-ЛУ|загружен"));
    }
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS")).toInt(), 3)
        << "a reading removes no duplicate";
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBAttribs, FirstUses)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    // An empty table still gives one row of two empty texts, the same blank row that closes a
    // filled list.
    EXPECT_EQ(db.PrimaryUsed(), TextTable{QStringList(2)});
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (OBOZ, PERV, IZME) VALUES ('А.1', 'X', '1'), ('А.1', 'Y', '3'), "
        "('А.1', 'Z', NULL), ('Б.1', 'W', 'нет'), ('В.1', '', '1'), (NULL, 'V', '1')"));
    const TextTable list = db.PrimaryUsed();
    // The three А.1 rows give three lines: X, of change 1, gives way to Y, of the highest change
    // 3, which therefore appears twice, while Z without a change number keeps its own value. So
    // does W, whose change is no number. Rows with an empty PERV or no OBOZ are left out.
    EXPECT_EQ(list, (TextTable{{QStringLiteral("А.1"), QStringLiteral("Y")},
                               {QStringLiteral("А.1"), QStringLiteral("Y")},
                               {QStringLiteral("А.1"), QStringLiteral("Z")},
                               {QStringLiteral("Б.1"), QStringLiteral("W")},
                               QStringList(2)}));
    EXPECT_TRUE(f.responder.messages().empty());
}

} // namespace
