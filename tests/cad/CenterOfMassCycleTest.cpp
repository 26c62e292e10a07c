#include "cad/clsVelto.h"

#include "CadWorld.h"

#include <QFile>
#include <sys/stat.h>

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

// When the document the session names active did not open (gone, an assembly that leads back to
// itself through another, a pipe in a document's place), the session's other assembly stood in
// for it: the command wrote a «Центр масс:1» work point into a model the user had not chosen.
// The command now finds no model: the failure is said, then its own message, and no file changes.
TEST(CenterOfMass, ACommandWhoseDocumentDidNotOpenActsOnNoOther)
{
    const struct {
        const char* what;
        const char* active;
        const char* said; // part of the failure named first
    } cases[] = {
        {"gone", "Нет.iam", "не найден"},
        {"a cycle through a pair", "A.iam", "ссылается сама на себя"},
        {"a pipe", "Канал.iam", "это не файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CadWorld w;
        auto shaft = CadWorld::part(10);
        shaft->componentDefinition->centerOfMass = {1, 2, 3};
        w.save(*shaft, QStringLiteral("Вал.ipt"));
        const auto assembly = [&](const QString& name, const char* component) {
            testing_support::writeFile(
                w.path(name),
                QByteArray(R"({"format":"velto-cad-document","version":1,"type":"assembly",)"
                           R"("component":{"occurrences":[{"name":"К:1","file":")") +
                    component + "\"}]}}");
        };
        const QString other = QStringLiteral("АБВГ.301100.000 Привод.iam");
        assembly(other, "Вал.ipt");
        assembly(QStringLiteral("A.iam"), "B.iam");
        assembly(QStringLiteral("B.iam"), "A.iam");
        ASSERT_EQ(
            ::mkfifo(QFile::encodeName(w.path(QStringLiteral("Канал.iam"))).constData(), 0600), 0);
        testing_support::writeFile(
            w.session, QByteArray(R"({"format":"velto-cad-session","version":1,"documents":[)"
                                  R"({"file":")") +
                           c.active + R"("},{"file":"АБВГ.301100.000 Привод.iam"}],)" +
                           R"("activeDocument":")" + c.active + "\"}");
        const QByteArray before = testing_support::readFile(w.path(other));

        // Attached first, as the program attaches before its command.
        clsVelto v = w.velto();
        ASSERT_TRUE(v.IsAIOpen(nullptr));
        v.CenterOfMass();
        const QStringList texts = w.messages.texts();
        ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.said)) &&
                    texts[0].contains(QString::fromUtf8(c.active)))
            << texts[0].toStdString();
        EXPECT_EQ(texts[1], QStringLiteral("Нет возможности найти ЦМ модели"));
        ASSERT_TRUE(v.AipApp());
        EXPECT_FALSE(v.AipApp()->ActiveDocument());
        for (const auto& d : v.AipApp()->Documents())
            EXPECT_TRUE(d->componentDefinition->workPoints.empty())
                << d->fullFileName.toStdString();
        velto::ctx().cadSession->shutdown();
        EXPECT_EQ(testing_support::readFile(w.path(other)), before);
    }
}
