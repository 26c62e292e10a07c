// Closing the symbols window removes the sketched-symbol definitions it brought into a drawing
// that the drawing does not use.

#include "CadWorld.h"

#include <gtest/gtest.h>

TEST(SymbolsCleanUp, ExactlyTheUnusedDefinitionsGo)
{
    CadWorld w;
    auto d = CadWorld::drawing(2);
    for (const char* name : {"Клеймо Восток", "Пайка", "Маркировка"}) {
        auto def = std::make_shared<cadm::SketchDefinition>();
        def->name = QString::fromUtf8(name);
        d->sketchedSymbolDefinitions.push_back(def);
    }
    // "Пайка" is placed on the second sheet only.
    auto symbol = std::make_shared<cadm::SketchedSymbol>();
    symbol->definitionName = QStringLiteral("Пайка");
    d->sheets[1]->sketchedSymbols.push_back(symbol);
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    const auto doc = velto::ctx().cadSession->Running()->ActiveDocument();
    // "Маркировка", unused too, is not named: it stays.
    v.SS_Delete(doc, {QStringLiteral("Клеймо Восток"), QStringLiteral("Пайка"),
                      QStringLiteral("Нет такого")});
    ASSERT_EQ(doc->sketchedSymbolDefinitions.size(), 2u);
    EXPECT_EQ(doc->sketchedSymbolDefinitions[0]->name, QStringLiteral("Пайка"));
    EXPECT_EQ(doc->sketchedSymbolDefinitions[1]->name, QStringLiteral("Маркировка"));
    EXPECT_TRUE(doc->dirty);
    EXPECT_TRUE(w.messages.messages().empty());

    // Without a drawing nothing happens.
    CadWorld part;
    part.start({part.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
    const auto model = velto::ctx().cadSession->Running()->ActiveDocument();
    part.velto().SS_Delete(model, {QStringLiteral("Пайка")});
    part.velto().SS_Delete(nullptr, {QStringLiteral("Пайка")});
    EXPECT_TRUE(part.messages.messages().empty());
}
