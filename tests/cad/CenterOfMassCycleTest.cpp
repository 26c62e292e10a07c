#include "cad/clsVelto.h"

#include "CadWorld.h"

#include <gtest/gtest.h>

// A session showing an assembly that leads back to itself crashed the centre-of-mass command
// (the mass calculation never ended). The assembly is refused on opening: the command says it
// finds no model, writes nothing, and the program goes on.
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
    ASSERT_FALSE(w.messages.messages().empty());
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Нет возможности найти ЦМ модели"));
    EXPECT_EQ(testing_support::readFile(w.path(QStringLiteral("A.iam"))), before);
}
