/*
 * Checks the list of header pictures against known rectangles, caption kinds and two caption
 * texts. One test builds the list once and finds sampled entries by name and index, so their order
 * in the list does not matter.
 */
#include "ui/specification/SpecHeaderPictures.h"

#include <gtest/gtest.h>

using velto::SpecHeaderPicture;

namespace {

// Returns a reference into `all`, so the vector must outlive it.
const SpecHeaderPicture& headerPicture(const std::vector<SpecHeaderPicture>& all, const char* name,
                                       int index)
{
    for (const SpecHeaderPicture& p : all)
        if (p.name == QLatin1String(name) && p.index == index) return p;
    // With no entry to refer to, the throw ends the test, which GoogleTest reports as a failure.
    throw std::runtime_error("no picture");
}

} // namespace

TEST(SpecHeaderPictures, LieOverTheirHeaderCells)
{
    const std::vector<SpecHeaderPicture> all = velto::SpecHeaderPictures();
    EXPECT_EQ(all.size(), size_t(7 + 9 + 10));
    // The picCode rows check an even step: 5890 + 500 * index gives 7390 for 3 and 10390 for 9,
    // and the width of 490 leaves 10 between neighbours.
    struct Case {
        const char* name;
        int index;
        float left, top, width, height;
        SpecHeaderPicture::Caption kind;
    } cases[] = {
        {"picHeadA", 0, 0, 0, 320, 690, SpecHeaderPicture::Caption::Upright},
        {"picHeadA", 3, 1120, 0, 2280, 690, SpecHeaderPicture::Caption::Centred},
        {"picHeadA", 6, 6390, 0, 1080, 690, SpecHeaderPicture::Caption::Centred},
        {"picHeadB", 2, 680, 0, 430, 730, SpecHeaderPicture::Caption::Upright},
        {"picHeadB", 5, 5890, 0, 1960, 360, SpecHeaderPicture::Caption::FlushRight},
        {"picHeadB", 6, 10890, 0, 1190, 730, SpecHeaderPicture::Caption::Centred},
        {"picHeadB", 7, 0, 750, 5880, 2030, SpecHeaderPicture::Caption::None},
        {"picCode", 0, 5890, 1897.5f, 490, 890, SpecHeaderPicture::Caption::None},
        {"picCode", 3, 7390, 1897.5f, 490, 890, SpecHeaderPicture::Caption::None},
        {"picCode", 9, 10390, 1897.5f, 490, 890, SpecHeaderPicture::Caption::None},
    };
    for (const Case& c : cases) {
        const SpecHeaderPicture& p = headerPicture(all, c.name, c.index);
        EXPECT_FLOAT_EQ(p.rect.Left, c.left) << c.name << c.index;
        EXPECT_FLOAT_EQ(p.rect.Top, c.top) << c.name << c.index;
        EXPECT_FLOAT_EQ(p.rect.Width, c.width) << c.name << c.index;
        EXPECT_FLOAT_EQ(p.rect.Height, c.height) << c.name << c.index;
        EXPECT_EQ(p.kind, c.kind) << c.name << c.index;
    }
    // Compared exactly, with the leading space, the CRLF break and the second line's indent.
    EXPECT_EQ(headerPicture(all, "picHeadA", 6).caption, QStringLiteral(" Приме-\r\n   чание"));
    EXPECT_EQ(headerPicture(all, "picHeadB", 5).caption, QStringLiteral("Кол. на исполн."));
}
