// The title page of a formed document: department, approval-sheet designation, code and mark,
// up to six signature blocks, the name and designation in capitals with the document type
// between them, and the year, inside the outer frame with the margin stamp and the footer.
// It shows the attributes' current values, as they were when the document was formed.

#include "sheets/GorvixLayoutSupport.h"
#include "sheets/PageBlock.h"
#include "sheets/PageForms.h"
#include "sheets/clsGorvix.h"

#include "attributes/clsAttDoc.h"

#include <array>

using namespace gorvix_layout;
namespace xl = wb::xl;

namespace {

// The capitals formula of a text: a cell reference is followed, any other text (also one
// beginning with "=") is quoted with its double quotes doubled.
QString capitalsFormula(const QString& v, bool reference)
{
    // Dropping the first character removes the reference's own "=", so "=R5C2" becomes
    // =UPPER(R5C2). The text Вал "А" becomes =UPPER("Вал ""А"""); without the doubling its first
    // quote would end the string early.
    if (reference) return QStringLiteral("=UPPER(") + v.mid(1) + u')';
    return QStringLiteral("=UPPER(\"") + QString(v).replace(u'"', QStringLiteral("\"\"")) +
           QStringLiteral("\")");
}

// Tests the text shown in the top left cell, the one that keeps the value after a merge. A
// reference to an attribute with no text therefore counts as empty although the cell holds a
// formula.
bool showsText(const wb::Range& r)
{
    return !r.Cells(1, 1).Text().isEmpty();
}

// A signature block: heading, post, signature, surname and date cells.
struct Official {
    // The number appended to "Stamp", "Post", "Postf" and "Postd" to name the attributes of this
    // block. The other fields are cell addresses in the title page's own grid.
    int n;
    const char* stamp;
    const char* post;
    const char* posts;
    const char* postf;
    const char* postd;
};

// After a pair of blocks: a multi-line text in either test cell widens both by one row.
struct Widening {
    // The row is where the new one is inserted, and both ranges are given as they stand after the
    // insertion, so they already include it.
    const char* test1;
    const char* test2;
    int row;
    const char* range1;
    const char* range2;
};

} // namespace

// An empty text returns before anything is merged or formatted. Like the other parts of a block,
// it reports whether its cell shows text, from which TitlePageOfficialAdd decides if the block is
// in use.
bool clsGorvix::TitlePageStamp(wb::Range oStampRange, const QString& sStamp)
{
    if (sStamp.isEmpty()) return false;
    oStampRange.setHorizontalAlignment(xl::Left);
    oStampRange.Merge();
    oStampRange.Cells(1, 1).setFormulaR1C1(capitalsFormula(sStamp, IsCellReference(sStamp)));
    oStampRange.setVerticalAlignment(xl::Bottom);
    return showsText(oStampRange);
}

bool clsGorvix::TitlePagePost(wb::Range oPostRange, const QString& sPost)
{
    // A cell formatted as text would keep a formula as plain characters, so the format is reset
    // before the attribute is written.
    oPostRange.setNumberFormat(QStringLiteral("General"));
    oPostRange.setHorizontalAlignment(xl::Left);
    oPostRange.Merge();
    AttribTextToCell(oPostRange.Cells(1, 1), sPost);
    oPostRange.setVerticalAlignment(xl::Center);
    return showsText(oPostRange);
}

// Draws the line to sign on. It reports false so that the line alone never makes a block count as
// filled.
bool clsGorvix::TitlePagePosts(wb::Range oPostsRange, const QString& sPosts)
{
    (void)sPosts; // the signature line carries no text
    oPostsRange.Borders(xl::EdgeBottom).setLineStyle(LineStyleContinuous());
    oPostsRange.setHorizontalAlignment(xl::Left);
    oPostsRange.Merge();
    oPostsRange.setVerticalAlignment(xl::Bottom);
    return false;
}

bool clsGorvix::TitlePagePostf(wb::Range oPostfRange, const QString& sPostf)
{
    oPostfRange.setHorizontalAlignment(xl::Left);
    oPostfRange.Merge();
    AttribTextToCell(oPostfRange.Cells(1, 1), sPostf);
    oPostfRange.setVerticalAlignment(xl::Bottom);
    oPostfRange.setWrapText(true);
    return showsText(oPostfRange);
}

bool clsGorvix::TitlePagePostd(wb::Range oPostdRange, const QString& sPostd)
{
    oPostdRange.Borders(xl::EdgeBottom).setLineStyle(LineStyleContinuous());
    oPostdRange.setHorizontalAlignment(xl::Center);
    oPostdRange.Merge();
    AttribTextToCell(oPostdRange.Cells(1, 1), sPostd);
    oPostdRange.setVerticalAlignment(xl::Bottom);
    return showsText(oPostdRange);
}

void clsGorvix::TitlePageOfficialAdd(wb::Range oStamp, const QString& sStamp, wb::Range oPost,
                                     const QString& sPost, wb::Range oPosts, wb::Range oPostf,
                                     const QString& sPostf, wb::Range oPostd, const QString& sPostd)
{
    // Each part is called on its own and its result stored, because joining the calls with ||
    // would stop at the first filled part and leave the later ones without merging, text and
    // lines.
    const bool stamp = TitlePageStamp(oStamp, sStamp);
    const bool post = TitlePagePost(oPost, sPost);
    const bool posts = TitlePagePosts(oPosts, QString());
    const bool postf = TitlePagePostf(oPostf, sPostf);
    const bool postd = TitlePagePostd(oPostd, sPostd);
    if (stamp || post || posts || postf || postd) return;
    // an empty block shows no signature or date line
    oPosts.Borders().setLineStyle(xl::None);
    oPostd.Borders().setLineStyle(xl::None);
}

// Joins the post cell with the row inserted below it. Two lines fit the two rows at the normal
// size; a text such as "a\nb\nc" splits into three and gets the smaller font.
void clsGorvix::TitlePagePostRangeMegre(wb::Range oPostRange, const QString& sFontName)
{
    const qsizetype lines = oPostRange.Cells(1, 1).Text().split(u'\n').size();
    oPostRange.Merge();
    oPostRange.setWrapText(true);
    if (lines >= 3) oPostRange.Font().setSize(FontSizeByFontName(sFontName, 13, 13, 10));
}

// Fills the page from top to bottom at fixed addresses. A widened pair of blocks inserts a row and
// pushes down what lies below, so each pair is written and widened before anything further down is
// placed. Row heights, the frame and the footer come last, when no more rows are inserted.
void clsGorvix::TitlePageAdd(wb::Range& oPage, clsAttDoc* oAttDoc, long nSheet, long nFooterRow,
                             int nWeight, bool bAccountFields, bool bFrame,
                             const QString& sFontName)
{
    // the page's cells in its own letters, on the page grid; the frame's in the frame's
    const GridForm& page = Page().titlePage;
    const GridForm& frameCells = Page().frame;
    auto B = [&](const char* address) { return page.at(oPage, QString::fromLatin1(address)); };
    auto fs = [&](double iso, double arial, double other) {
        return FontSizeByFontName(sFontName, iso, arial, other);
    };
    // Without a document each attribute reads as empty text, so the page is still laid out but its
    // signature blocks lose their lines.
    auto attr = [&](const QString& member) {
        return oAttDoc ? oAttDoc->TextByName(member) : QString();
    };
    // Returns the merged range so that the caller can add wrapping or test whether the field shows
    // text.
    auto field = [&](const char* address, const char* member, int horizontal, int vertical) {
        wb::Range r = B(address);
        r.setHorizontalAlignment(horizontal);
        r.Merge();
        AttribTextToCell(r.Cells(1, 1), attr(QString::fromLatin1(member)));
        r.setVerticalAlignment(vertical);
        return r;
    };
    auto officials = [&](std::initializer_list<Official> blocks) {
        for (const Official& o : blocks) {
            const QString n = QString::number(o.n);
            TitlePageOfficialAdd(B(o.stamp), attr(QStringLiteral("Stamp") + n), B(o.post),
                                 attr(QStringLiteral("Post") + n), B(o.posts), B(o.postf),
                                 attr(QStringLiteral("Postf") + n), B(o.postd),
                                 attr(QStringLiteral("Postd") + n));
        }
    };
    // One multi-line post is enough to widen both blocks, since they stand side by side and share
    // the inserted row. The tests have to run before the insertion, while the addresses still
    // point at the cells just written.
    auto widen = [&](const Widening& w) {
        if (!B(w.test1).Text().contains(u'\n') && !B(w.test2).Text().contains(u'\n')) return;
        gorvix_page::rows(oPage, w.row, w.row).Insert();
        TitlePagePostRangeMegre(B(w.range1), sFontName);
        TitlePagePostRangeMegre(B(w.range2), sFontName);
    };
    const int footer = static_cast<int>(nFooterRow);

    // The basic size covers rows 1 to 36 first; the smaller size of row 1 and of long posts is set
    // over it afterwards.
    gorvix_page::rows(oPage, 1, 36).Font().setSize(fs(14, 12, 10));
    gorvix_page::rows(oPage, 1, 1).Font().setSize(fs(11, 10, 10));
    field("D2:Y3", "TitDepa", xl::Center, xl::Center).setWrapText(true);
    // Row 5 is filled before row 4, because the word "Утвержден" appears only if the approval
    // sheet's designation shows text.
    const bool approvalSheet = showsText(field("D5:P5", "ObozLU", xl::Left, xl::Bottom));
    wb::Range approved = B("D4:P4");
    approved.setHorizontalAlignment(xl::Left);
    approved.Merge();
    if (approvalSheet) approved.Cells(1, 1).setConstant(QStringLiteral("Утвержден"));
    approved.setVerticalAlignment(xl::Center);
    field("D6:P6", "TitCode", xl::Left, xl::Center);
    field("Q6:Y6", "TitMark", xl::Left, xl::Center);

    officials({{0, "Q7:Z7", "Q8:Z8", "Q9:R9", "S9:Z9", "Q10:R10"},
               {1, "D7:O7", "D8:O8", "D9:H9", "I9:P9", "D10:H10"}});
    // If either post in row 8 has a line break, a new row 9 is inserted, the posts take rows 8 and
    // 9, and the signature lines move from row 9 to row 10.
    widen({"Q8", "D8", 9, "Q8:Z9", "D8:O9"});

    // The text goes in as an UPPER formula, so a reference to an attribute stays live and its
    // result is still shown in capitals.
    auto inCapitals = [&](const char* address, const char* member) {
        wb::Range r = B(address);
        r.setHorizontalAlignment(xl::Center);
        r.Merge();
        const QString v = attr(QString::fromLatin1(member));
        r.Cells(1, 1).setFormulaR1C1(capitalsFormula(v, IsCellReference(v)));
        return r;
    };
    wb::Range name = inCapitals("D13:Y14", "aNaimDB");
    name.setVerticalAlignment(xl::Bottom);
    name.setWrapText(true);
    field("D15:Y15", "aTdoc", xl::Center, xl::Bottom);
    inCapitals("D16:Y16", "aOboz").setHorizontalAlignment(xl::Center);

    officials({{2, "Q19:Z19", "Q20:Z20", "Q21:R21", "S21:Z21", "Q22:R22"},
               {4, "D19:O19", "D20:O20", "D21:H21", "I21:P21", "D22:H22"}});
    widen({"Q20", "D20", 21, "Q20:Z21", "D20:O21"});
    officials({{3, "Q25:Z25", "Q26:Z26", "Q27:R27", "S27:Z27", "Q28:R28"},
               {5, "D25:O25", "D26:O26", "D27:H27", "I27:P27", "D28:H28"}});
    widen({"Q25", "D25", 26, "Q25:Z26", "D25:O26"});
    field("D31:Y31", "TitYear", xl::Center, xl::Center);

    // The heights go by position on the page, so they are set once all insertions have settled
    // which row stands where.
    gorvix_page::setPlannedRowHeights(oPage, a4TitlePageRows(), 2, 31);
    page.mergeWideCells(need(oPage.sheetPtr()), oPage.Row() + 1, oPage.Row() + 30, 3,
                        page.columns());
    if (bFrame) PageA4Next(oPage, nSheet, oAttDoc, sFontName, -1);
    if (bAccountFields) {
        // The margin stamp takes the 18 rows directly above the footer: with the footer in row 32
        // it covers rows 14 to 31.
        wb::Range stamp =
            frameCells.at(oPage, QStringLiteral("A%1:B%2").arg(footer - 18).arg(footer - 1));
        stamp.Borders().setLineStyle(LineStyleContinuous());
        stamp.Borders().setWeight(nWeight);
    }
    wb::Range footerRow = gorvix_page::rows(oPage, footer, footer);
    PageFooterAdd(footerRow);
    // The frame runs from row 2 to the row above the footer and is drawn whatever bFrame says.
    // Only its four outer edges are set, so lines inside the page, such as those for signatures,
    // stay as they are.
    wb::Range frame = frameCells.at(oPage, QStringLiteral("C2:Z%1").arg(footer - 1));
    for (int edge : {xl::EdgeTop, xl::EdgeBottom, xl::EdgeRight, xl::EdgeLeft}) {
        frame.Borders(edge).setLineStyle(LineStyleContinuous());
        frame.Borders(edge).setWeight(nWeight);
    }
}
