/*
 * Checks how clsDesiDocDB answers from the REGISTRY table: whether a designation is registered,
 * and which designations go into the list of a section. The Registry tests share the rows their
 * SetUp inserts; the others begin with a bare DbFixture, so that REGISTRY can stay empty or be
 * dropped. In that state ObozIsRegistered answers -1 and ExtractObozNaim takes its rows from DOCUS
 * instead. There the form of the designation decides between parts and assemblies.
 */
#include "DbFixture.h"

#include <gtest/gtest.h>

namespace {

const QString kAsm = QStringLiteral("Сборочные единицы");
const QString kDet = QStringLiteral("Детали");

// Field 1 of a list row is the designation. For a row too short, value(1) gives an empty string,
// so the comparison fails and the test does not crash.
QStringList designations(const TextTable& list)
{
    QStringList out;
    for (const QStringList& row : list)
        out << row.value(1);
    return out;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.exec(QStringLiteral("INSERT INTO NAIMS (NAIM_ID, NAIM, NAIMS, SP) VALUES (6, 'Крышка "
                              "подшипника', 'Крышки', '7')"));
        // A designation is FIRM, CODE and NUMB joined by dots: row 1 is ВЛТО.301122.001. Rows 2
        // and 3 share one designation, first without DATA and then with it, and row 7 has an empty
        // NUMB. The sizes and orders expected below depend on exactly these rows.
        f.exec(QStringLiteral(
            "INSERT INTO REGISTRY (REG_ID, INDE, FIRM, CODE, NUMB, NAIM, DATA, DESI) VALUES "
            "(1, 'П', 'ВЛТО', '301122', '001', 'Редуктор', '12.03.2025', 'Петров'),"
            "(2, 'П', 'ВЛТО', '721131', '001', 'Вал', NULL, 'Петров'),"
            "(3, 'П', 'ВЛТО', '721131', '001', 'Вал', '14.03.2025', 'Петров'),"
            "(4, 'П', 'ВЛТО', '761000', '002', 'Крышка подшипника', NULL, NULL),"
            "(5, 'П', 'ВЛТО', '771000', '003', 'Стойка', NULL, NULL),"
            "(6, 'П', 'ВЛТО', '351000', '004', 'Рама', NULL, NULL),"
            "(7, 'П', 'ВЛТО', '999999', '', 'Без номера', '01.01.2025', 'Петров')"));
    }
    DbFixture f;
};

TEST_F(Registry, ObozIsRegistered)
{
    clsDesiDocDB& db = f.db();
    // 2 answers for a row with DATA and DESI filled, 1 for a designation found without them, 0 for
    // one not found.
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), 2);
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.721131.001")), 2)
        << "a later complete row still counts";
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.761000.002")), 1);
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("влто.301122.001")), 0)
        << "letter case counts here";
    EXPECT_EQ(db.ObozIsRegistered(QStringLiteral("ВЛТО.999999.")), 0)
        << "a row without NUMB is not cached";
    EXPECT_EQ(db.registryCache().size(), 7)
        << "six taken rows and the empty row the last one leaves";
}

// The first designation in code order lacking a date does not make the registry unavailable.
TEST_F(Registry, FirstRowWithoutDateStillAvailable)
{
    f.exec(QStringLiteral(
        "INSERT INTO REGISTRY (REG_ID, FIRM, CODE, NUMB) VALUES (8, 'ВЛТО', '000001', '001')"));
    // Code 000001 sorts before 301122, so the undated row comes first. It answers 1 for itself and
    // must not turn the other answers into -1.
    EXPECT_EQ(f.db().ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), 2);
    EXPECT_EQ(f.db().ObozIsRegistered(QStringLiteral("ВЛТО.000001.001")), 1);
}

TEST(RegistryMissing, UnavailableWhenMissingOrEmpty)
{
    DbFixture empty;
    EXPECT_EQ(empty.db().ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), -1);
    DbFixture missing;
    missing.exec(QStringLiteral("DROP TABLE REGISTRY"));
    EXPECT_EQ(missing.db().ObozIsRegistered(QStringLiteral("ВЛТО.301122.001")), -1);
    // Neither state raises a message; the caller learns of it from -1 alone, which is why it
    // differs from the 0 of an unknown designation.
    EXPECT_TRUE(missing.responder.messages().empty());
}

TEST_F(Registry, ListsBySection)
{
    clsDesiDocDB& db = f.db();
    TextTable list;
    db.ExtractObozNaim(list, kDet);
    // Rows come in code order, and equal designations are not merged: both 721131 rows stay.
    EXPECT_EQ(designations(list),
              (QStringList{QStringLiteral("ВЛТО.721131.001"), QStringLiteral("ВЛТО.721131.001"),
                           QStringLiteral("ВЛТО.761000.002")}));
    // Field 3 is the name broken at its blank by CR LF; a single word such as 'Вал' stays whole.
    EXPECT_EQ(list[2], (QStringList{QStringLiteral("6"), QStringLiteral("ВЛТО.761000.002"),
                                    QStringLiteral("Крышка подшипника"),
                                    QStringLiteral("Крышка\r\nподшипника")}));
    EXPECT_EQ(list[0][0], QStringLiteral("0")) << "a name missing from NAIMS";
    EXPECT_EQ(list[0][3], QStringLiteral("Вал"));
    db.ExtractObozNaim(list, kAsm);
    // 771000 goes with the assemblies while 721131 and 761000 are parts, so the leading 7 alone
    // does not decide. The call refills the table: the three parts from before are gone.
    EXPECT_EQ(designations(list),
              (QStringList{QStringLiteral("ВЛТО.301122.001"), QStringLiteral("ВЛТО.351000.004"),
                           QStringLiteral("ВЛТО.771000.003"), QString()}))
        << "the row without NUMB leaves an empty row at the end";
    // These sections filter nothing: 3 parts, 3 assemblies and the empty row make 7.
    for (const QString& sect : {QStringLiteral("Комплексы"), QString()}) {
        db.ExtractObozNaim(list, sect);
        EXPECT_EQ(list.size(), 7) << sect.toStdString();
    }
}

TEST(RegistryDocus, ClassesOfDesignations)
{
    DbFixture f;
    const QStringList rows{
        QStringLiteral("ВЛТО.721131.001"),    // four letters, part code: parts only
        QStringLiteral("ВЛТО.121131.001"),    // four letters, assembly code: assemblies only
        QStringLiteral("АБ1.234.000"),        // short form ending in 000: parts only
        QStringLiteral("ABC-1"),              // no class: both
        QStringLiteral("ВЛТО.721131.001 СБ"), // a blank: neither
        QStringLiteral("АБВ.761122.005"),     // three letters, part
        // By the class rules a three-letter assembly is also of the other-forms part class
        // and so in neither list, and a four-letter base of five digits counts as a part.
        QStringLiteral("АБВ.301122.005"), QStringLiteral("ВЛТО.00000.000"),
        QStringLiteral("ИЗД.100.0"),  // other forms: assembly
        QStringLiteral("ИЗД.100.15"), // other forms ending in digits: part
    };
    int id = 1;
    for (const QString& o : rows)
        f.exec(QStringLiteral("INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM) VALUES (?1, ?2, 'Изделие')"),
               {id++, o});
    clsDesiDocDB& db = f.db();
    TextTable list;
    db.ExtractObozNaimFromDocus(list, kDet);
    QStringList parts = designations(list);
    db.ExtractObozNaimFromDocus(list, kAsm);
    QStringList assemblies = designations(list);
    // Sorted because only membership is compared here, not the order of the query.
    parts.sort();
    assemblies.sort();
    // Six parts and three assemblies, with ABC-1 in both, cover eight of the ten rows; the other
    // two are in neither list.
    EXPECT_EQ(parts,
              (QStringList{QStringLiteral("ABC-1"), QStringLiteral("АБ1.234.000"),
                           QStringLiteral("АБВ.761122.005"), QStringLiteral("ВЛТО.00000.000"),
                           QStringLiteral("ВЛТО.721131.001"), QStringLiteral("ИЗД.100.15")}));
    EXPECT_EQ(assemblies, (QStringList{QStringLiteral("ABC-1"), QStringLiteral("ВЛТО.121131.001"),
                                       QStringLiteral("ИЗД.100.0")}));
    // The table still holds the assemblies. Field 0 is positive although this test adds no
    // 'Изделие' to NAIMS; the registry list gives 0 for such a name.
    EXPECT_EQ(list[0][0].toInt() > 0, true);
    EXPECT_TRUE(f.responder.messages().empty()) << f.responder.texts().join(u'|').toStdString();
}

TEST(RegistryDocus, EmptyOrMissingRegistryFallsBackToDocus)
{
    DbFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO DOCUS (DOCU_ID, OBOZ, NAIM) VALUES (1, 'ВЛТО.121131.001', 'Узел'), "
        "(2, 'ВЛТО.721131.001', 'Вал')"));
    clsDesiDocDB& db = f.db();
    TextTable list;
    // From DOCUS this section gets the assemblies only, whereas a filled REGISTRY gives all its
    // rows for it.
    db.ExtractObozNaim(list, QStringLiteral("Комплексы"));
    EXPECT_EQ(designations(list), QStringList{QStringLiteral("ВЛТО.121131.001")});
    db.ExtractObozNaim(list, kDet);
    EXPECT_EQ(designations(list), QStringList{QStringLiteral("ВЛТО.721131.001")});
    db.ExtractObozNaim(list, QStringLiteral("Документация"));
    // With nothing to list, the result is one row of four empty fields, not an empty table.
    EXPECT_EQ(list, TextTable(1, QStringList(4)));
    f.exec(QStringLiteral("DROP TABLE REGISTRY"));
    // A dropped table leads to DOCUS just as an empty one does, and an empty section gives the
    // assemblies there.
    db.ExtractObozNaim(list, QString());
    EXPECT_EQ(designations(list), QStringList{QStringLiteral("ВЛТО.121131.001")});
}

} // namespace
