#pragma once

// Reaches the private members of the spreadsheet object for its tests: the one friend the
// object has.

#include "core/Context.h"
#include "core/Settings.h"
#include "platform/workbook/Workbook.h"
#include "sheets/PageForms.h"
#include "sheets/PageRows.h"
#include "sheets/clsGorvix.h"
#include "support/TestSupport.h"

#include <array>

// What most forming tests form with, each changing what it is about: the executions' caption
// "Код", sheets from 1, both stamps shown, for printing, a ruled change-registration sheet for
// documents of more than two sheets, the default line weights, Arial.
inline FormingSettings TypicalForming()
{
    FormingSettings s;
    s.projIndexName = QStringLiteral("Код");
    s.customFields = s.accountFields = true;
    s.forPrint = s.addLR = true;
    s.linesIntWeight = QStringLiteral("1");
    s.linesExtWeight = QStringLiteral("2");
    s.font = QStringLiteral("Arial");
    s.linedLR = true;
    s.lrSheets = 2;
    return s;
}
// The same with what a test is about changed.
template <class Change> FormingSettings TypicalForming(Change change)
{
    FormingSettings s = TypicalForming();
    change(s);
    return s;
}

struct GorvixTestAccess {
    static void setCurrent(clsGorvix& g, clsGorvix::Sheet s) { g.mWorksheet = std::move(s); }
    static const clsGorvix::Sheet& current(const clsGorvix& g) { return g.mWorksheet; }

    // list sheet
    static const std::array<int, 64>& map(const clsGorvix& g) { return g.ColSpis; }
    static const std::array<QString, 64>& titles(const clsGorvix& g) { return g.TitlesSpis; }
    template <typename T> static T size(const QString& font, T a, T b, T c)
    {
        return clsGorvix::FontSizeByFontName(font, a, b, c);
    }
    static wb::Range row(clsGorvix& g, clsGorvix::Sheet s, bool add, bool& found)
    {
        return g.RowWithAttribs(std::move(s), g.ColSpis, add, found);
    }

    // edit layouts
    static void pageBreaksDelete(clsGorvix& g, int first) { g.PageBreaksDelete(first); }

    // page frames
    static void gridA4(clsGorvix& g) { g.GridWidthsA4(); }
    // The worksheet column of a formed A4 page that a frame's column (its letters, "S") or a
    // frame's cells ("S32:U32") stand in, and the address of those cells on the page grid.
    static int a4Column(const char* frameLetters)
    {
        return gorvix_layout::a4Page().frame.first(
            wb::columnNumber(QString::fromLatin1(frameLetters)));
    }
    static QString a4(const char* frameCells)
    {
        return gorvix_layout::a4Page().frame.address(QString::fromLatin1(frameCells));
    }
    static QString a4(const QString& frameCells)
    {
        return gorvix_layout::a4Page().frame.address(frameCells);
    }
    // The same on the frame of an A3 page.
    static QString a3(const char* frameCells)
    {
        return gorvix_layout::a3Page().a3frame.address(QString::fromLatin1(frameCells));
    }
    static int a3Column(const char* frameLetters)
    {
        return gorvix_layout::a3Page().a3frame.first(
            wb::columnNumber(QString::fromLatin1(frameLetters)));
    }
    // The same on the change sheet and the title page.
    static QString a4ChangeSheet(const char* cells)
    {
        return gorvix_layout::a4Page().changeSheet.address(QString::fromLatin1(cells));
    }
    static QString a4TitlePage(const char* cells)
    {
        return gorvix_layout::a4Page().titlePage.address(QString::fromLatin1(cells));
    }
    static int a4TitlePageColumn(const char* letters)
    {
        return gorvix_layout::a4Page().titlePage.first(
            wb::columnNumber(QString::fromLatin1(letters)));
    }
    // The first worksheet column of a table column of a formed A4 document of the edit state.
    static int a4TableColumn(DocumentState edit, int tableColumn)
    {
        return gorvix_layout::a4TableRuns(edit).at(size_t(tableColumn)).first;
    }
    static int nameColumnA4() { return a4TableColumn(DocumentState::SpaEdit, 4); }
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

    static void pageA3First(clsGorvix& g, clsAttDoc* rec, bool account, const QString& font,
                            const QString& logo)
    {
        g.PageA3First(rec, account, font, logo);
    }
    static void pageA3Next(clsGorvix& g, long sheet, wb::Range& block, clsAttDoc* rec,
                           const QString& font, const QString& sheetText)
    {
        g.PageA3Next(sheet, block, rec, font, sheetText);
    }

    // forming
    static QString izm(const QString& l, const QString& v) { return clsGorvix::IzmFormula(l, v); }
    using Kind = clsGorvix::FormingKind;
    static int weight(const QString& code) { return clsGorvix::BorderWeightByCode(code); }
    static auto plan(int state, bool peda)
    {
        return clsGorvix::FormingPlanOf(DocumentState(state), peda);
    }
    static const QString& fontName(const clsGorvix& g) { return g.mFontName; }

    // sheet references
    static long pageOfRow(long row, long first, long next)
    {
        return clsGorvix::PageOfRow(row, first, next);
    }
    static bool italic(const clsGorvix& g) { return g.mFontItalic; }

    // page lines, sheet references
    static bool sameBase(clsGorvix& g, const QString& a, const QString& b)
    {
        return g.SameBaseOboz(a, b);
    }
    using CellValues = clsGorvix::CellValues;
    static void sheetRefs(clsGorvix& g, long firstPage) { g.SheetRefsUpdate(firstPage); }
    static bool rowIsEmpty(const clsGorvix::CellValues& arr, long k)
    {
        return clsGorvix::RowIsEmpty(arr, k);
    }

    // variant-B specification forming
    static void spbPrepare(clsGorvix& g, clsAttDoc* rec, clsGorvix::Sheet& s, bool account,
                           bool keepTogether, const QString& code = QStringLiteral("Код"),
                           const QString& font = QStringLiteral("Arial"))
    {
        g.FormingSPBPrepare(rec, s, code, account, font, keepTogether);
    }
    static bool spbBlocks(clsGorvix& g, clsGorvix::Sheet& s)
    {
        return g.FormingSPBExecutionBlocks(s);
    }
    static void spbFirstPage(clsGorvix& g, clsAttDoc* rec, bool custom, bool account,
                             const QString& logo = {},
                             const QString& font = QStringLiteral("Arial"))
    {
        g.FormingSPBFirstPage(rec, custom, account, font, logo, wb::xl::Thin, wb::xl::Medium);
    }
    static void spbForm(clsGorvix& g, clsAttDoc* rec, clsGorvix::Sheet& s, long firstPage,
                        bool forPrint, bool addLR, int lrSheets, long& pages)
    {
        FormingSettings settings = TypicalForming();
        settings.firstPageNumber = firstPage;
        settings.forPrint = forPrint;
        settings.addLR = addLR;
        settings.lrSheets = lrSheets;
        g.FormingSPB(rec, s, settings, pages);
    }
    static long spbPages(clsGorvix& g, clsAttDoc* rec, long firstPage,
                         const QString& font = QStringLiteral("Arial"))
    {
        return g.FormingSPBPages(rec, font, firstPage, wb::xl::Thin, wb::xl::Medium);
    }
};

// A workbook and the spreadsheet object on the settings of a fresh program context, every
// message recorded: what the frame, carry-over and forming tests start from.
struct GorvixWorld {
    velto::ContextScope scope;
    testing_support::ScriptedResponder responder;
    wb::Application app;
    wb::Workbook* book = app.addWorkbook();
    clsGorvix g{*velto::ctx().settings};
};
