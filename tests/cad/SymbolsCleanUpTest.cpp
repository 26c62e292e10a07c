// Closing the symbols window removes the sketched-symbol definitions the drawing does not use.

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
    v.SS_Delete();
    const auto doc = velto::ctx().cadSession->Running()->ActiveDocument();
    ASSERT_EQ(doc->sketchedSymbolDefinitions.size(), 1u);
    EXPECT_EQ(doc->sketchedSymbolDefinitions[0]->name, QStringLiteral("Пайка"));
    EXPECT_TRUE(doc->dirty);
    EXPECT_TRUE(w.messages.messages().empty());

    // Without an active drawing nothing happens.
    CadWorld part;
    part.start({part.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
    part.velto().SS_Delete();
    EXPECT_TRUE(part.messages.messages().empty());
}
