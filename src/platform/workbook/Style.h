#pragma once

#include "platform/workbook/Constants.h"

#include <QByteArray>
#include <QHash>
#include <QSharedData>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace wb {

// Colours are kept as the application gives them: a long of the form R + G*256 + B*65536.
using ExcelColor = int;

// The 56-colour palette behind colour indexes 1 to 56.
ExcelColor paletteColor(int colorIndex);
// The palette index of an exact palette colour, or 0 when the colour is not in the palette.
int paletteIndexOf(ExcelColor color);
// "FFRRGGBB" as the package writes colours, and back.
QString argbText(ExcelColor color);
ExcelColor colorFromArgb(const QString& argb);

struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    int underline = xl::None; // xl::None, xl::UnderlineSingle or xl::UnderlineDouble
    bool strikethrough = false;
    bool superscript = false;
    bool subscript = false;
    int colorIndex = xl::Automatic; // palette index 1..56, or automatic
    ExcelColor color = 0;           // meaningful when hasColor
    bool hasColor = false;          // an explicit colour (also set with a palette index)
    int themeColor = 0;             // 0: none; 1.. the theme slot + 1

    void setColor(ExcelColor c);
    void setColorIndex(int index);
    // The application's theme colour (xl::ThemeColorDark1 ...) in place of any other colour.
    void setThemeColor(int applicationThemeColor);
    // The application's theme colour of the font, 0 when it has none.
    int applicationThemeColor() const;
    bool operator==(const Font&) const = default;
};

struct Border {
    int lineStyle = xl::None;
    int weight = xl::Thin;
    int colorIndex = xl::Automatic;
    bool operator==(const Border&) const = default;
    bool visible() const { return lineStyle != xl::None; }
};

struct Fill {
    int pattern = xl::None;    // xl::None or xl::Solid
    int colorIndex = xl::None; // palette index when set through an index
    ExcelColor color = 0xFFFFFF;
    int patternColorIndex = xl::Automatic; // palette index 1..56, or automatic
    bool operator==(const Fill&) const = default;
    void setColorIndex(int index);
    void setColor(ExcelColor c);
};

struct Alignment {
    int horizontal = xl::General;
    int vertical = xl::Bottom;
    int orientation = 0; // degrees, -90 .. 90
    bool wrapText = false;
    bool shrinkToFit = false;
    int indent = 0;
    bool operator==(const Alignment&) const = default;
};

// Border slots inside a style.
enum BorderSlot {
    BorderLeft,
    BorderTop,
    BorderBottom,
    BorderRight,
    BorderDiagDown,
    BorderDiagUp,
    BorderSlots
};
// The slot of an application border index (xl::EdgeLeft ... xl::DiagonalUp); -1 for others.
int borderSlotOf(int borderIndex);

struct Style {
    Font font;
    Alignment alignment;
    std::array<Border, BorderSlots> borders{};
    Fill fill;
    QString numberFormat = QStringLiteral("General");
    bool locked = true;
    bool operator==(const Style&) const = default;
    QByteArray key() const;
};

// A font run of rich text: characters start..start+length-1 (1-based, as Characters() counts).
struct TextRun {
    int start = 1;
    int length = 0;
    Font font;
    bool operator==(const TextRun&) const = default;
};

// The font runs of a cell's rich text, in the manner of a vector. Few cells have any, so the
// list is held apart and a cell keeps only a pointer's room for it. Copies share the list until
// one of them is changed (as QString shares its text): the cells of one rich shared string of a
// workbook hold one list, however many they are.
class TextRuns {
public:
    using value_type = TextRun;
    using iterator = TextRun*;
    using const_iterator = const TextRun*;

    TextRuns() = default;
    TextRuns(const std::vector<TextRun>& runs) { *this = runs; }
    TextRuns& operator=(const std::vector<TextRun>& runs)
    {
        m_runs.reset();
        if (!runs.empty()) writable() = runs;
        return *this;
    }

    // (asked of every cell a format change walks: no list is looked at when there is none)
    bool empty() const { return !m_runs || m_runs->runs.empty(); }
    size_t size() const { return m_runs ? m_runs->runs.size() : 0; }
    void clear() { m_runs.reset(); }
    void push_back(const TextRun& run) { writable().push_back(run); }
    TextRun& operator[](size_t i) { return writable()[i]; }
    const TextRun& operator[](size_t i) const { return list()[i]; }
    iterator begin() { return empty() ? nullptr : writable().data(); }
    iterator end() { return empty() ? nullptr : writable().data() + size(); }
    const_iterator begin() const { return list().data(); }
    const_iterator end() const { return list().data() + list().size(); }
    const std::vector<TextRun>& list() const
    {
        static const std::vector<TextRun> none;
        return m_runs ? m_runs->runs : none;
    }
    bool operator==(const TextRuns& o) const
    {
        return std::equal(begin(), end(), o.begin(), o.end());
    }

private:
    struct List : QSharedData {
        std::vector<TextRun> runs;
    };
    // The list to change: made on the first change, copied first when another copy holds it.
    std::vector<TextRun>& writable()
    {
        if (!m_runs) m_runs.reset(new List);
        return m_runs->runs;
    }
    QSharedDataPointer<List> m_runs;
};

// Every distinct style of a workbook once; cells hold indexes. Index 0 is the default style.
class StylePool {
public:
    explicit StylePool(const Font& standardFont = Font());
    const Style& at(int id) const { return m_styles[static_cast<size_t>(id)]; }
    int intern(const Style& style);
    int size() const { return static_cast<int>(m_styles.size()); }
    const std::vector<Style>& styles() const { return m_styles; }

    // Formats made from formats of the pool by a change, as a user of the pool keys them (the
    // formats and the change): the formats of a pool never change and it only grows, so what a
    // change made of given formats once, it makes of them every time, and the formats it made
    // are in the pool. Kept with the pool, so that a change met again is only looked up.
    struct Derived {
        int first, second;
    };
    using DerivedKey = std::pair<quint64, quint64>;
    QHash<DerivedKey, Derived>& derived() { return m_derived; }

private:
    std::vector<Style> m_styles;
    QHash<QByteArray, int> m_index;
    QHash<DerivedKey, Derived> m_derived;
};

} // namespace wb
