// Counting the dimensions marked with asterisks over a drawing, and removing the marks.

#include "CadWorld.h"

#include "platform/widgets/StatusPanel.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<cadm::Dimension> dimensionShowing(const char* formatted, const char* value = "25")
{
    auto d = std::make_shared<cadm::Dimension>();
    d->text.value = QString::fromUtf8(value);
    d->text.formattedText = QString::fromUtf8(formatted);
    return d;
}

// Two sheets: «25*», «40*», «12*}» and «10**}» on the first; «5*****», «*», an empty text and a
// plain value on the second.
std::shared_ptr<cadm::Document> markedDrawing()
{
    auto d = CadWorld::drawing(2);
    d->sheets[0]->dimensions = {dimensionShowing("<DimensionValue/>*"),
                                dimensionShowing("<DimensionValue/>*", "40"),
                                dimensionShowing("12*}"), dimensionShowing("10**}")};
    d->sheets[1]->dimensions = {dimensionShowing("5*****"), dimensionShowing("*"),
                                dimensionShowing(""), dimensionShowing("<DimensionValue/>", "8")};
    return d;
}

} // namespace

TEST(TechReqDimensions, EveryTextCountsInTheTotalAndTheMarkedOnesInTheirGroup)
{
    CadWorld w;
    clsVelto v = w.velto();
    wid::StatusPanel panel;
    panel.setText(QStringLiteral("до"));
    long a1c = 9, a2c = 9, a3c = 9, a4c = 9;
    EXPECT_EQ(v.TT_DimensionsCount(markedDrawing(), a1c, a2c, a3c, a4c, &panel), 7);
    EXPECT_EQ(a1c, 3);
    EXPECT_EQ(a2c, 1);
    EXPECT_EQ(a3c, 0);
    EXPECT_EQ(a4c, 0);
    EXPECT_EQ(panel.text(), QString());

    // A drawing without dimensions counts nothing.
    EXPECT_EQ(v.TT_DimensionsCount(CadWorld::drawing(1), a1c, a2c, a3c, a4c), 0);
    EXPECT_EQ(a1c + a2c + a3c + a4c, 0);
    EXPECT_TRUE(w.messages.messages().empty());
}

TEST(TechReqDimensions, MarksAreRemovedFromTheActiveDrawing)
{
    CadWorld w;
    auto d = markedDrawing();
    w.start({w.save(*d, QStringLiteral("Чертеж.idw"))});
    clsVelto v = w.velto();
    EXPECT_EQ(v.TT_AllAsteriksRemove(), 6);
    const auto doc = velto::ctx().cadSession->Running()->ActiveDocument();
    ASSERT_TRUE(doc);
    QStringList shown;
    for (const auto& sheet : doc->sheets)
        for (const auto& dim : sheet->dimensions)
            shown << dim->text.Text();
    EXPECT_EQ(shown, (QStringList{"25", "40", "12}", "10}", "5", "", "", "8"}));
    EXPECT_EQ(doc->sheets[0]->dimensions[0]->text.formattedText,
              QStringLiteral("<DimensionValue/>"));
    EXPECT_TRUE(doc->dirty);
    EXPECT_EQ(v.TT_AllAsteriksRemove(), 0);

    // Without an active drawing nothing is changed.
    CadWorld part;
    part.start({part.save(*CadWorld::part(1), QStringLiteral("Деталь.ipt"))});
    EXPECT_EQ(part.velto().TT_AllAsteriksRemove(), 0);
}
