/*
 * Checks the default attribute values kept in SETTS, one row per computer name. AttribSetByDefault
 * stores a single field in an existing row, and AttribsGetByDefault creates a missing row and
 * copies stored values into the empty fields of a clsAttDoc. A read therefore has to come before
 * the first write for a computer.
 */
#include "DbFixture.h"

#include "attributes/clsAttDoc.h"

#include <gtest/gtest.h>

namespace {

TEST(DesiDocDBDefaults, FirstReadAddsTheRowThenDefaultsFillEmptyFields)
{
    DbFixture f;
    clsDesiDocDB& db = f.db();
    EXPECT_EQ(db.AttribSetByDefault(QStringLiteral("DESI"), QStringLiteral("Иванов"),
                                    QStringLiteral("PC-1")),
              0)
        << "no row for the computer yet";
    clsAttDoc rec;
    // Adds the row for PC-1. It holds no defaults yet, so the record stays empty.
    db.AttribsGetByDefault(rec, QStringLiteral("PC-1"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM SETTS WHERE CMPU = 'PC-1'")).toInt(),
              1);
    EXPECT_EQ(rec.aDesi(), QString());

    const QString crlf = QStringLiteral("\r\n");
    // The computer is now written pc-1 and still finds the row of PC-1, so the name is compared
    // without letter case.
    for (const auto& [fld, vlu] :
         {std::pair{"DESI", "Иванов"}, std::pair{"CHEC", "Петров"}, std::pair{"PROJ", "П1"},
          std::pair{"LITE", "О,,"}, std::pair{"FAM8", "Сидоров"}, std::pair{"ICUS", "Заказчик"}})
        EXPECT_EQ(db.AttribSetByDefault(QLatin1String(fld), QString::fromUtf8(vlu),
                                        QStringLiteral("pc-1")),
                  1)
            << fld;
    EXPECT_EQ(db.AttribSetByDefault(QStringLiteral("NAIM"),
                                    QStringLiteral("Корпус") + crlf + QStringLiteral("сварной"),
                                    QStringLiteral("PC-1")),
              1);
    EXPECT_EQ(db.AttribSetByDefault(QStringLiteral("FIRM"), QStringLiteral("Завод"),
                                    QStringLiteral("PC-1")),
              1);

    clsAttDoc doc;
    doc.aChec(QStringLiteral("Кузнецов")); // a value the record holds is kept
    doc.aLite(QStringLiteral(" , , "));    // blanks and two commas count as empty
    doc.aFirm(QStringLiteral("Своя"));
    db.AttribsGetByDefault(doc, QStringLiteral("PC-1"));
    EXPECT_EQ(doc.aDesi(), QStringLiteral("Иванов"));
    EXPECT_EQ(doc.aChec(), QStringLiteral("Кузнецов"));
    EXPECT_EQ(doc.aProj(), QStringLiteral("П1"));
    EXPECT_EQ(doc.aLite(), QStringLiteral("О,,"));
    EXPECT_EQ(doc.aFam8(), QStringLiteral("Сидоров"));
    EXPECT_EQ(doc.aIcus(), QStringLiteral("Заказчик"));
    EXPECT_EQ(doc.aNaim(), QStringLiteral("Корпус") + crlf + QStringLiteral("сварной"));
    EXPECT_EQ(doc.aFirm(), QStringLiteral("Своя"));

    // One letter is enough to make the value count as filled, so the stored О,, does not replace
    // А,,.
    clsAttDoc lettered;
    lettered.aLite(QStringLiteral("А,,"));
    db.AttribsGetByDefault(lettered, QStringLiteral("PC-1"));
    EXPECT_EQ(lettered.aLite(), QStringLiteral("А,,"));
    EXPECT_TRUE(f.responder.messages().empty());
}

TEST(DesiDocDBDefaults, DuplicateRowsApplyNothingAndUnknownColumnIsRefused)
{
    DbFixture f;
    // The two names differ in letter case alone, so both rows match PC-2.
    f.exec(QStringLiteral(
        "INSERT INTO SETTS (CMPU, DESI) VALUES ('PC-2', 'Иванов'), ('pc-2', 'Петров')"));
    clsDesiDocDB& db = f.db();
    clsAttDoc rec;
    // With two matches neither Иванов nor Петров is applied, and no third row is added. The empty
    // computer name that follows adds none either, so the count stays 2.
    db.AttribsGetByDefault(rec, QStringLiteral("PC-2"));
    EXPECT_EQ(rec.aDesi(), QString());
    db.AttribsGetByDefault(rec, QString());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM SETTS")).toInt(), 2);

    // CMPU is a column of SETTS, but it is the one that identifies the row, and it is refused as a
    // field to set. The single message also shows that the two reads before it reported nothing.
    EXPECT_EQ(
        db.AttribSetByDefault(QStringLiteral("CMPU"), QStringLiteral("X"), QStringLiteral("PC-2")),
        -1);
    ASSERT_EQ(f.responder.messages().size(), 1u);
    EXPECT_TRUE(f.responder.last().text.startsWith(QStringLiteral("AttribSetByDefault: ")));
}

} // namespace
