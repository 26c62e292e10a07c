#include "DbFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The lines of the plan SQLite makes for a statement.
QStringList planOf(dbc::Connection& c, const QString& sql, int params)
{
    QStringList lines;
    dbc::Recordset rs =
        c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, dbc::Params(params, QString()));
    for (; !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("detail"));
    return lines;
}

// Every case-insensitive look-up of a catalogue column must be an index search over its folded
// key, never a scan of the table or of an index; a scan costs time in proportion to the table.
TEST(FoldedKeys, EveryCatalogueLookUpIsAnIndexSearch)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    clsDesiDocDB::ConnBracket bracket(db);
    ASSERT_TRUE(bracket);
    dbc::Connection& c = db.connection();
    auto eq = [&](const QString& table, const QStringList& columns) {
        QStringList terms;
        for (int i = 0; i < columns.size(); ++i)
            terms << DesiDocDBTestAccess::Eq(db, table, columns[i], i + 1);
        return terms.join(QStringLiteral(" AND "));
    };
    // The look-ups as the members write them: single columns (RecordsCount, IDFromDB, ...) and
    // the pairs and triples compared together.
    QVector<QPair<QString, QStringList>> lookUps;
    for (const QString& entry : clsDesiDocDB::FoldedKeyColumns()) {
        const QStringList parts = entry.split(u'.');
        if (entry != QLatin1String("DOCUS.FILEAI") && !entry.startsWith(u"REGISTRY."))
            lookUps.append({parts[0], {parts[1]}});
    }
    lookUps.append({QStringLiteral("DOCUS"), {QStringLiteral("PROJ"), QStringLiteral("FILEAI")}});
    lookUps.append({QStringLiteral("DOCUS"),
                    {QStringLiteral("PROJ"), QStringLiteral("FILEAI"), QStringLiteral("OBOZ")}});
    lookUps.append({QStringLiteral("REGISTRY"),
                    {QStringLiteral("FIRM"), QStringLiteral("CODE"), QStringLiteral("NUMB")}});
    ASSERT_GE(lookUps.size(), 25);
    for (const auto& [table, columns] : lookUps) {
        const QString where = eq(table, columns);
        ASSERT_TRUE(where.contains(QLatin1String("JETFOLD"))) << qPrintable(where);
        for (const QString& sql : {QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2"),
                                   QStringLiteral("SELECT * FROM %1 WHERE %2"),
                                   QStringLiteral("DELETE FROM %1 WHERE %2")}) {
            const QStringList plan = planOf(c, sql.arg(table, where), int(columns.size()));
            const QString shown = plan.join(QStringLiteral(" | "));
            EXPECT_FALSE(shown.contains(QLatin1String("SCAN"))) << qPrintable(shown);
            EXPECT_TRUE(shown.contains(QStringLiteral("SEARCH %1 USING").arg(table)) &&
                        shown.contains(QLatin1String("_KEY")))
                << qPrintable(shown);
        }
    }
}

// Look-ups whose results an upgrade must not change: counts, the keys and texts they give.
QStringList readCatalogue(clsDesiDocDB& db)
{
    QStringList out;
    auto count = [&](const char* t, const char* c, const char* v) {
        int32_t rid = -7;
        const int32_t n = db.RecordsCount(QLatin1String(t), QLatin1String(c), QString::fromUtf8(v),
                                          {}, {}, {}, {}, rid);
        out << QStringLiteral("%1.%2 %3: %4 %5").arg(t, c, QString::fromUtf8(v)).arg(n).arg(rid);
    };
    count("MATES", "MATE", "СТАЛЬ 45 гост 1050-2013");
    count("MATES", "MATE", "сталь 20");
    count("MATES", "MATE", "нет такого");
    count("MATES", "MATEAI", "STEEL");
    count("NAIMS", "NAIM", "КРЫШКА ПОДШИПНИКА");
    count("DOCUMS", "DOCUM", "гост");
    count("PRCHS", "PRCH", "болт м12х60.58 гост 7798-70");
    count("TDOCS", "TDOC", "сборочный чертеж");
    count("TDOCS", "CDOC", "сб");
    count("FIRMS", "FIRM", "ооо «велто-проект»");
    count("PROJS", "PROJ", "рц-100");
    count("USERS", "LOGIN", "IVANOV");
    out << QString::number(db.RecordsCount(QStringLiteral("DOCUS"), QStringLiteral("PROJ"),
                                           QStringLiteral("рц-100"), QStringLiteral("FILEAI"),
                                           QStringLiteral("влто.303614.001.IPT")));
    out << QString::number(db.RecordIsExist(QStringLiteral("REGISTRY"), QStringLiteral("CODE"),
                                            QStringLiteral("301100")));
    out << QString::number(db.IDFromDB(QStringLiteral("MATES"), QStringLiteral("MATE_ID"),
                                       QStringLiteral("MATE"), QStringLiteral("БРОНЗА")));
    int32_t rid = 0;
    out << db.TextFromDBWidthCrLf(QStringLiteral("NAIMS"), QStringLiteral("NAIM"),
                                  QStringLiteral("SP"), QStringLiteral("колесо ЗУБЧАТОЕ"), rid)
        << QString::number(rid);
    QString dens;
    out << db.MateAIByObozMate(QStringLiteral("сталь 45 ГОСТ 1050-2013"), dens) << dens;
    out << db.MateObozByMateAI(QStringLiteral("steel")).join(u'|');
    out << db.DocumCodeByDocumType(QStringLiteral("СБОРОЧНЫЙ ЧЕРТЕЖ"), QString())
        << db.DocumTypeByDocumCode(QStringLiteral("пз"));
    return out;
}

QString schemaText(const QString& path)
{
    dbc::Connection c(path);
    QStringList out;
    dbc::Recordset rs = c.query(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table' ORDER BY m.name, p.cid"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("name"));
    dbc::Recordset ix = c.query(QStringLiteral(
        "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
    for (; !ix.eof(); ix.moveNext())
        out << ix.text(QStringLiteral("name"));
    return out.join(u' ');
}

// A file made before the folded keys: opened by the program it is upgraded once, in one
// transaction, reads as it read before, and has the schema of a new file. A file whose upgrade
// fails stays as it was and still reads the same.
TEST(FoldedKeys, AnOlderFileIsUpgradedOnceAndReadsTheSame)
{
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("older.db"));
    const QString stuck = dir.filePath(QStringLiteral("stuck.db"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.db"));
    for (const QString& path : {older, stuck}) {
        dbc::createDatabase(path, {testing_support::fixture(QStringLiteral("db/schema-v0.sql")),
                                   QStringLiteral(VELTO_SOURCE_DIR "/data/seed.sql")});
        dbc::Connection c(path);
        // Equal texts in other letter case, so that counts above one and first rows matter.
        c.execute(QStringLiteral("INSERT INTO MATES (MATE_ID, MATE, MATEAI) VALUES "
                                 "(100, 'СТАЛЬ 20', 'Steel'), (101, 'сталь 20', 'steel'), "
                                 "(102, 'бронза', 'STEEL')"));
    }
    dbc::createDatabase(fresh, {QStringLiteral(VELTO_SOURCE_DIR "/data/schema.sql")});
    {
        // A view by the name of a new index makes the upgrade fail half-way.
        dbc::Connection c(stuck);
        c.execute(QStringLiteral("CREATE VIEW DOCUS_OBOZ_KEY AS SELECT 1"));
    }
    const QString stuckSchema = schemaText(stuck);

    DbFixture context; // messages and the program's context
    clsDesiDocDB upgraded(older), notUpgraded(stuck);
    upgraded.ThisAppPath(QString());
    notUpgraded.ThisAppPath(QString());
    const QStringList read = readCatalogue(upgraded);
    EXPECT_EQ(read, readCatalogue(notUpgraded));
    EXPECT_EQ(read.at(1), QStringLiteral("MATES.MATE сталь 20: 2 -7"));
    EXPECT_EQ(read.at(0), QStringLiteral("MATES.MATE СТАЛЬ 45 гост 1050-2013: 1 1"));
    EXPECT_TRUE(context.responder.messages().empty());

    EXPECT_EQ(schemaText(stuck), stuckSchema);
    EXPECT_EQ(schemaText(older), schemaText(fresh));
    dbc::Connection c(older);
    EXPECT_EQ(c.schemaVersion(), clsDesiDocDB::kSchemaVersion);
    EXPECT_EQ(dbc::Connection(stuck).schemaVersion(), 0);
    for (const QString& entry : clsDesiDocDB::FoldedKeyColumns()) {
        const QStringList p = entry.split(u'.');
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2_KEY IS NOT JETFOLD(%2)")
                               .arg(p[0], p[1]))
                      .toInt(),
                  0)
            << qPrintable(entry);
    }
    // Once: the next opening folds nothing again (a key changed behind its back stays).
    c.execute(QStringLiteral("UPDATE MATES SET MATE_KEY = 'x' WHERE MATE_ID = 102"));
    clsDesiDocDB again(older);
    again.ThisAppPath(QString());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MATE_KEY FROM MATES WHERE MATE_ID = 102")).toString(),
              QStringLiteral("x"));
}

// The object's own writes keep the keys, and a row another program inserted without a key is
// found by its text.
TEST(FoldedKeys, WritesKeepTheKeysAndRowsWithoutOneAreFound)
{
    DbFixture f(true);
    clsDesiDocDB& db = f.db();
    // A new word, and the rename of a document of the seed.
    EXPECT_EQ(db.DocumToDB(QStringLiteral("РД"), QString()), 1);
    EXPECT_EQ(db.DocumToDB(QStringLiteral("Гост 9833-73 в"), QStringLiteral("гост 9833-73")), 1);
    EXPECT_EQ(db.PrchMateToDB({QStringLiteral("Шайба 8 ГОСТ 11371-78")},
                              {QStringLiteral("Латунь ЛС59-1")}),
              2);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"),
                              QStringLiteral("гост 9833-73")),
              0);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"),
                              QStringLiteral("ГОСТ 9833-73 В")),
              1);
    EXPECT_EQ(
        db.RecordsCount(QStringLiteral("DOCUMS"), QStringLiteral("DOCUM"), QStringLiteral("рд")),
        1);
    EXPECT_EQ(db.RecordsCount(QStringLiteral("PRCHS"), QStringLiteral("PRCH"),
                              QStringLiteral("шайба 8 гост 11371-78")),
              1);

    f.exec(QStringLiteral("INSERT INTO MATES (MATE) VALUES ('Капрон')"));
    f.exec(QStringLiteral("UPDATE MATES SET MATE_KEY = NULL WHERE MATE = 'Капрон'"));
    EXPECT_EQ(
        db.RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("КАПРОН")),
        1);
    for (const QString& entry : clsDesiDocDB::FoldedKeyColumns()) {
        const QStringList p = entry.split(u'.');
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2_KEY IS NOT JETFOLD(%2) "
                                          "AND %2_KEY IS NOT NULL")
                               .arg(p[0], p[1]))
                      .toInt(),
                  0)
            << qPrintable(entry);
    }
}

} // namespace
