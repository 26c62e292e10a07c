/*
 * Checks that a check box with a long caption wraps it onto several lines and can be toggled from
 * anywhere on them, by counting dark pixel rows in a grabbed image and clicking near its edges.
 */
#include "platform/widgets/WrapCheckBox.h"
#include "platform/widgets/ControlTable.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The rows of the image that hold any dark pixel.
int inkedRows(const QImage& image, int fromRow, int toRow)
{
    // The scan starts at x = 20, so marks drawn in the left strip are not taken for caption text.
    int rows = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 20; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                // One dark pixel is enough; the break keeps a row from being counted twice.
                ++rows;
                break;
            }
    return rows;
}

} // namespace

TEST(WrapCheckBox, ALongCaptionWrapsAndItsSecondLineToggles)
{
    const QString caption = QString::fromUtf8(
        "Раз&дел \"Переменные данные для исполнений\" в спецификациях по варианту А начинать с "
        "нового листа");
    QWidget client;
    const wid::Controls c = wid::BuildControls(
        &client, {{"chkBox", 11, wid::ControlKind::WrapCheckBox, caption, {}, 0, 0, 3000, 600}});
    auto* box = c.as<QCheckBox>(QStringLiteral("chkBox"), 11);
    ASSERT_NE(dynamic_cast<wid::WrapCheckBox*>(box), nullptr);
    EXPECT_EQ(box->text(), caption);
    client.resize(box->size());
    client.show();

    // The caption is drawn on more than one line: ink in the upper and the lower half.
    const QImage image = box->grab().toImage();
    const int half = image.height() / 2;
    EXPECT_GT(inkedRows(image, 0, half), 0);
    EXPECT_GT(inkedRows(image, half, image.height()), 0);

    // This point is 10 pixels from the right edge and 4 from the bottom, far from the check mark.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 10, box->height() - 4));
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, 3));
    EXPECT_FALSE(box->isChecked());
}
