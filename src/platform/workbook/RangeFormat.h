/*
 * Gives short-lived handles over a range through which formatting is read and changed. Getters
 * answer from a single style or cell, so a range of mixed formats reports just one of them.
 * Setters wrap the change in a small function and pass it on: fonts and interiors to the range's
 * changeStyle, characters to a rebuild of the cell's text runs, borders to apply, which also
 * adjusts the neighbouring cells.
 */
#pragma once

#include "platform/workbook/Range.h"
#include "platform/workbook/Style.h"

#include <QString>
#include <functional>

// The font, characters, borders and interior of a range, as the automation interface hands
// them out: each change applies to the range's cells.
namespace wb {

class FontRef {
public:
    explicit FontRef(Range r) : m_r(std::move(r)) {}
    QString Name() const { return font().name; }
    void setName(const QString& v)
    {
        set([&](Font& f) { f.name = v; });
    }
    double Size() const { return font().size; }
    void setSize(double v)
    {
        set([&](Font& f) { f.size = v; });
    }
    bool Bold() const { return font().bold; }
    void setBold(bool v)
    {
        set([&](Font& f) { f.bold = v; });
    }
    bool Italic() const { return font().italic; }
    void setItalic(bool v)
    {
        set([&](Font& f) { f.italic = v; });
    }
    int Underline() const { return font().underline; }
    void setUnderline(int v)
    {
        set([&](Font& f) { f.underline = v; });
    }
    bool Strikethrough() const { return font().strikethrough; }
    void setStrikethrough(bool v)
    {
        set([&](Font& f) { f.strikethrough = v; });
    }
    bool Superscript() const { return font().superscript; }
    void setSuperscript(bool v)
    {
        set([&](Font& f) {
            f.superscript = v;
            // Only turning one on clears the other: setSuperscript(false) leaves a subscript as it
            // was.
            if (v) f.subscript = false;
        });
    }
    bool Subscript() const { return font().subscript; }
    void setSubscript(bool v)
    {
        set([&](Font& f) {
            f.subscript = v;
            if (v) f.superscript = false;
        });
    }
    ExcelColor Color() const { return font().color; }
    void setColor(ExcelColor v)
    {
        set([&](Font& f) { f.setColor(v); });
    }
    int ColorIndex() const { return font().colorIndex; }
    void setColorIndex(int v)
    {
        set([&](Font& f) { f.setColorIndex(v); });
    }
    // The application's theme colour constants (xl::ThemeColorDark1 ...).
    int ThemeColor() const { return font().applicationThemeColor(); }
    void setThemeColor(int v)
    {
        set([&](Font& f) { f.setThemeColor(v); });
    }
    Font font() const;
    // The change runs on the cell style's font and again on the font of each text run, so it must
    // touch only the property being set, or differently formatted characters would lose their own
    // look.
    void set(const std::function<void(Font&)>& change);

private:
    Range m_r;
};

class CharactersFont;

class CharactersRef {
public:
    CharactersRef(Range cell, int start, int length)
        : m_cell(std::move(cell)), m_start(start), m_length(length)
    {
    }
    QString Text() const;
    // The font of the characters: changes apply to them only.
    CharactersFont Font() const;

private:
    friend class CharactersFont;
    Range m_cell;
    // The start counts from 1: start 3 with length 2 covers string positions 2 and 3.
    int m_start, m_length;
};

class CharactersFont {
public:
    explicit CharactersFont(CharactersRef c) : m_c(std::move(c)) {}
    void setName(const QString& v)
    {
        set([&](wb::Font& f) { f.name = v; });
    }
    void setSize(double v)
    {
        set([&](wb::Font& f) { f.size = v; });
    }
    void setBold(bool v)
    {
        set([&](wb::Font& f) { f.bold = v; });
    }
    void setItalic(bool v)
    {
        set([&](wb::Font& f) { f.italic = v; });
    }
    void setUnderline(int v)
    {
        set([&](wb::Font& f) { f.underline = v; });
    }
    void setSuperscript(bool v)
    {
        set([&](wb::Font& f) {
            f.superscript = v;
            if (v) f.subscript = false;
        });
    }
    void setSubscript(bool v)
    {
        set([&](wb::Font& f) {
            f.subscript = v;
            if (v) f.superscript = false;
        });
    }
    void setColor(ExcelColor v)
    {
        set([&](wb::Font& f) { f.setColor(v); });
    }
    void setColorIndex(int v)
    {
        set([&](wb::Font& f) { f.setColorIndex(v); });
    }
    void setThemeColor(int v)
    {
        set([&](wb::Font& f) { f.setThemeColor(v); });
    }
    // Only the character at the start decides: the font of the run holding it, else the cell's
    // own, else that of style 0 when no cell is stored.
    wb::Font font() const;
    // Spreads the runs into one font per character, changes those in reach, then joins equal
    // neighbours again. With 5 characters, start 2 and length 3, positions 1 to 3 change, leaving
    // runs at 1, 2 and 5. When each character ends up with the cell's font, the runs are dropped.
    // Empty text, a length below 1 or a start past the end changes nothing.
    void set(const std::function<void(wb::Font&)>& change);

private:
    CharactersRef m_c;
};

// Defined down here because returning a CharactersFont by value needs its complete type.
inline CharactersFont CharactersRef::Font() const
{
    return CharactersFont(*this);
}

class BorderRef {
public:
    BorderRef(Range r, int index) : m_r(std::move(r)), m_index(index) {}
    int LineStyle() const { return border().lineStyle; }
    // Setting xl::None also puts weight and colour index back to thin and automatic.
    void setLineStyle(int v);
    int Weight() const { return border().weight; }
    // A weight or colour given to an invisible line makes it continuous.
    void setWeight(int v);
    int ColorIndex() const { return border().colorIndex; }
    void setColorIndex(int v);
    // An invisible edge is answered by the neighbour's opposite edge. Inside lines of a single row
    // or column give a default Border.
    Border border() const;

private:
    // `kind` and `value` name the change (a line style, a weight or a colour, and which) for
    // the outcomes the pool keeps
    void apply(int kind, int value, const std::function<void(Border&)>& change);
    Range m_r;
    // An index that names no single edge sets the outline and all inside lines, but reads as the
    // left edge.
    int m_index;
};

class InteriorRef {
public:
    explicit InteriorRef(Range r) : m_r(std::move(r)) {}
    int ColorIndex() const { return m_r.firstStyle().fill.colorIndex; }
    void setColorIndex(int v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.setColorIndex(v); });
    }
    ExcelColor Color() const { return m_r.firstStyle().fill.color; }
    void setColor(ExcelColor v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.setColor(v); });
    }
    int PatternColorIndex() const { return m_r.firstStyle().fill.patternColorIndex; }
    // A palette index 1..56; anything else is automatic.
    void setPatternColorIndex(int v)
    {
        m_r.changeStyle(
            [&](Style& s) { s.fill.patternColorIndex = v >= 1 && v <= 56 ? v : xl::Automatic; });
    }
    int Pattern() const { return m_r.firstStyle().fill.pattern; }
    void setPattern(int v)
    {
        m_r.changeStyle([&](Style& s) { s.fill.pattern = v; });
    }

private:
    Range m_r;
};

} // namespace wb
