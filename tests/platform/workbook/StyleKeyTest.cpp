// The key a format is found by in the pool, against the key as it was made before, appended part
// by part, kept here as it was: the same bytes for formats of every field, names and number
// formats empty, null, short and long; and the pool hands out the same places for them.

#include "platform/workbook/Style.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <vector>

using namespace wb;

namespace {

// Lays the format out as one flat run of bytes: the whole-number fields as ints, the font size as
// a double, the length of the font name, then the characters of the name and of the number format.
// The test compares this with Style::key() byte for byte, so a change in the order or width of a
// part on one side alone makes it fail.
QByteArray appendedKey(const Style& s)
{
    // Flags are widened to int, so the array is an unbroken row of equal items with no padding
    // bytes, whose contents could differ between two equal formats.
    int ints[] = {s.font.bold,
                  s.font.italic,
                  s.font.underline,
                  s.font.strikethrough,
                  s.font.superscript,
                  s.font.subscript,
                  s.font.colorIndex,
                  s.font.color,
                  s.font.hasColor,
                  s.font.themeColor,
                  s.alignment.horizontal,
                  s.alignment.vertical,
                  s.alignment.orientation,
                  s.alignment.wrapText,
                  s.alignment.shrinkToFit,
                  s.alignment.indent,
                  s.fill.pattern,
                  s.fill.colorIndex,
                  s.fill.color,
                  s.fill.patternColorIndex,
                  s.locked,
                  s.borders[0].lineStyle,
                  s.borders[0].weight,
                  s.borders[0].colorIndex,
                  s.borders[1].lineStyle,
                  s.borders[1].weight,
                  s.borders[1].colorIndex,
                  s.borders[2].lineStyle,
                  s.borders[2].weight,
                  s.borders[2].colorIndex,
                  s.borders[3].lineStyle,
                  s.borders[3].weight,
                  s.borders[3].colorIndex,
                  s.borders[4].lineStyle,
                  s.borders[4].weight,
                  s.borders[4].colorIndex,
                  s.borders[5].lineStyle,
                  s.borders[5].weight,
                  s.borders[5].colorIndex};
    // Only the name needs a length: the number format comes last and takes whatever bytes remain.
    const int nameLen = static_cast<int>(s.font.name.size());
    QByteArray out;
    out.reserve(static_cast<qsizetype>(sizeof(ints) + sizeof(double) + 2 * sizeof(int)) +
                2 * (s.font.name.size() + s.numberFormat.size()));
    out.append(reinterpret_cast<const char*>(ints), sizeof(ints));
    out.append(reinterpret_cast<const char*>(&s.font.size), sizeof(double));
    out.append(reinterpret_cast<const char*>(&nameLen), sizeof(int));
    // size() counts UTF-16 units of two bytes each, hence the doubling. A null or empty name has
    // size 0 and adds nothing here.
    out.append(reinterpret_cast<const char*>(s.font.name.utf16()), 2 * s.font.name.size());
    out.append(reinterpret_cast<const char*>(s.numberFormat.utf16()), 2 * s.numberFormat.size());
    return out;
}

} // namespace

TEST(StyleKey, IsTheKeyAppendedPartByPart)
{
    // Each step copies the last format and changes the copy, so changes pile up and the later
    // formats have many fields set at once. Index 0 in a failure trace is the default format,
    // index 1 the first step below.
    std::vector<Style> styles(1);
    auto add = [&](auto change) {
        Style s = styles.back();
        change(s);
        styles.push_back(s);
    };
    // A null and an empty QString compare equal, and both give length 0 and no characters, so this
    // format and the next have the same key.
    add([](Style& s) { s.font.name = QString(); });
    add([](Style& s) { s.font.name = QStringLiteral(""); });
    add([](Style& s) { s.numberFormat = QString(); });
    add([](Style& s) { s.font.name = QStringLiteral("ISOCPEUR"); });
    add([](Style& s) { s.numberFormat = QStringLiteral("dd.mm.yy"); });
    add([](Style& s) { s.font.size = 12.5; });
    add([](Style& s) { s.font.bold = true; });
    add([](Style& s) { s.font.setColor(0x123456); });
    add([](Style& s) { s.font.setThemeColor(2); });
    add([](Style& s) { s.alignment.horizontal = xl::Center; });
    add([](Style& s) { s.alignment.orientation = 90; });
    add([](Style& s) { s.alignment.wrapText = true; });
    add([](Style& s) { s.fill.setColorIndex(6); });
    add([](Style& s) { s.locked = false; });
    for (int slot = 0; slot < BorderSlots; ++slot)
        add([slot](Style& s) {
            s.borders[static_cast<size_t>(slot)].lineStyle = xl::Continuous;
            s.borders[static_cast<size_t>(slot)].weight = xl::Medium;
        });
    // With 4-byte ints this key has 156 bytes of ints, 8 of size, 4 of length, 600 of name and 16
    // for "dd.mm.yy": 784 in all.
    add([](Style& s) { s.font.name = QString(300, QChar(u'ш')); });
    add([](Style& s) { s.numberFormat = QStringLiteral("# ##0,00\" м²\";[Red]-0"); });

    StylePool pool;
    for (size_t i = 0; i < styles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(styles[i].key(), appendedKey(styles[i]));
        // each new format takes the next place, one met before keeps its own
        const int id = pool.intern(styles[i]);
        EXPECT_EQ(pool.intern(styles[i]), id);
        // Reading the format back shows that the place found holds an equal format, which a stable
        // number alone would not prove.
        EXPECT_EQ(pool.at(id), styles[i]);
    }
    // the name and the number format are told apart by the name's length
    Style a, b;
    // Both pairs run together as "abc"; only the stored lengths, 2 and 1, differ.
    a.font.name = QStringLiteral("ab");
    a.numberFormat = QStringLiteral("c");
    b.font.name = QStringLiteral("a");
    b.numberFormat = QStringLiteral("bc");
    EXPECT_NE(a.key(), b.key());
    EXPECT_EQ(a.key(), appendedKey(a));
    EXPECT_EQ(b.key(), appendedKey(b));
}
