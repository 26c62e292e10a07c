#include "cad/clsVelto.h"

#include "CadWorld.h"

#include <gtest/gtest.h>

// A session showing an assembly that leads back to itself crashed the centre-of-mass command
// (the mass calculation never ended), and once refused it cost the whole session ("Нет доступа к
// Autodesk Inventor"). The assembly is refused on opening with the cycle named, the session
// stays attached, the command finds no model, writes nothing, and the program goes on.
TEST(CenterOfMass, AnAssemblyThatHoldsItselfEndsWithAMessage)
{
    CadWorld w;
    const auto assembly = [&](const char* name, const char* component) {
        testing_support::writeFile(
            w.path(QString::fromUtf8(name)),
            QByteArray(R"({"format":"velto-cad-document","version":1,"type":"assembly",)"
                       R"("component":{"occurrences":[{"name":"К:1","file":")") +
                component + "\"}]}}");
    };
    assembly("A.iam", "B.iam");
    assembly("B.iam", "A.iam");
    testing_support::writeFile(w.session, R"({"format":"velto-cad-session","version":1,
        "documents":[{"file":"A.iam"}],"activeDocument":"A.iam"})");
    const QByteArray before = testing_support::readFile(w.path(QStringLiteral("A.iam")));

    clsVelto v = w.velto();
    v.CenterOfMass();
    const QStringList texts = w.messages.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("ссылается сама на себя")) &&
                texts[0].contains(QStringLiteral("A.iam")) &&
                texts[0].contains(QStringLiteral("B.iam")))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Нет возможности найти ЦМ модели"));
    EXPECT_TRUE(v.AipApp()); // the session is still the running application

    // A second run names the cycle no more: it was reported once.
    w.messages.clear();
    v.CenterOfMass();
    EXPECT_EQ(w.messages.texts(), QStringList{QStringLiteral("Нет возможности найти ЦМ модели")});
    EXPECT_EQ(testing_support::readFile(w.path(QStringLiteral("A.iam"))), before);
}
