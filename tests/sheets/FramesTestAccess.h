#pragma once

// Reaches the private frame and forming members of the spreadsheet object for the tests of
// the page frames, the carry-over and the forming entry.

#include "sheets/clsGorvix.h"

struct GorvixFramesTestAccess {
    static void setCurrent(clsGorvix& g, clsGorvix::Sheet s) { g.mWorksheet = std::move(s); }
    static void gridA4(clsGorvix& g) { g.GridWidthsA4(); }
    static void gridA3(clsGorvix& g) { g.GridWidthsA3(); }
    static QString concatenate(const QString& a, const QString& b)
    {
        return clsGorvix::ConcatenateFormula(a, b);
    }
    static double byWords(const QString& t, const QString& font)
    {
        return clsGorvix::FontSizeByWordCount(t, font);
    }
    static int fit(wb::Range cell, const QString& font)
    {
        return clsGorvix::FontFitLongText(std::move(cell), font);
    }
    static QString left(const QString& s) { return clsGorvix::LiteFormulaLeft(s); }
    static QString mid(const QString& s) { return clsGorvix::LiteFormulaMid(s); }
    static QString right(const QString& s) { return clsGorvix::LiteFormulaRight(s); }
    static void liteFormat(wb::Range cell) { clsGorvix::LiteCellFormat(std::move(cell)); }
    static bool isReference(const QString& s) { return clsGorvix::IsCellReference(s); }
    static void pageA4First(clsGorvix& g, clsAttDoc* rec, bool account, const QString& font,
                            const QString& logo)
    {
        g.PageA4First(rec, account, font, logo);
    }
};

struct GorvixFormingTestAccess {
    using Kind = clsGorvix::FormingKind;
    static int weight(const QString& code) { return clsGorvix::BorderWeightByCode(code); }
    static auto plan(int state, bool peda) { return clsGorvix::FormingPlanOf(state, peda); }
    static const QString& fontName(const clsGorvix& g) { return g.mFontName; }
    static bool italic(const clsGorvix& g) { return g.mFontItalic; }
};
