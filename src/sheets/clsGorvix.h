#pragma once

#include "platform/workbook/Workbook.h"
#include "sheets/DocumentState.h"
#include "sheets/FormingSettings.h"

#include <QString>
#include <array>
#include <memory>

class clsAttDoc;
class clsFunc;
namespace velto {
struct Settings;
}
namespace gorvix_layout {
struct PageLayout;
}

// The spreadsheet document object: lays out, recognises, forms and manages the ESKD documents
// that live on worksheets. One instance for the program, made by the start-up. Its members are
// grouped by family below; each family lives in its own source file (Gorvix*.cpp).
class clsGorvix {
public:
    using Sheet = std::shared_ptr<wb::Worksheet>;

    // The captions of the specification follow the language of the settings
    // ("LanguageSpec"), which outlive the object; without settings they are Russian. The
    // workbooks and sheets it works on are handed to each member.
    clsGorvix();
    explicit clsGorvix(const velto::Settings& settings);

    // ---- helper object (Gorvix.cpp)
    void Func(std::shared_ptr<clsFunc> newFunc);

    // ---- code constants (Gorvix.cpp); the document states themselves: DocumentState.h
    static constexpr int CONTENTROWS_VPA1() { return 25; }
    static constexpr int CONTENTROWS_VPA2() { return 28; }
    static constexpr int SPA_EDIT() { return int(DocumentState::SpaEdit); }
    static constexpr int SPA_FORM() { return int(DocumentState::SpaFormed); }
    static constexpr int SPB_EDIT() { return int(DocumentState::SpbEdit); }
    static constexpr int SPB_FORM() { return int(DocumentState::SpbFormed); }
    static constexpr int PE_EDIT_Z() { return int(DocumentState::PeZonesEdit); }
    static constexpr int PE_EDIT() { return int(DocumentState::PeEdit); }
    static constexpr int VPA_EDIT() { return int(DocumentState::VpaEdit); }

    // ---- specification geometry and kind and state (clsGorvix_Recognition.cpp)
    void ParamOfSpec(Sheet& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount,
                     int& nContentRows1, int& nContentRows2, int& nRows1, int& nRows2, int& rowHead,
                     int& colFrmt, int& colPrim);
    DocumentState StateOfDocument(Sheet& oWorksheet, int& rowHead, int& colFrmt, int& colPrim);
    int DocumIsForm(Sheet& oWorksheet, DocumentState& sod, bool& IsSPB);

    // ---- list sheet (clsGorvix_ListSheet.cpp)
    Sheet FindSPIS(wb::Workbook*& oWorkBook, QString sFontName);
    wb::Range CellSpis(Sheet oWorksheet);
    void AttribToSpis(wb::Range& oAttribsRow, int& nCol, const QString& sColName,
                      const QString& sAttrVal, QString& sAttrValFirst);
    wb::Workbook* ExcelWorkbookAdd(wb::Application*& oExcel);
    static int LineStyleContinuous() { return wb::xl::Continuous; }

    // ---- attribute exchange (clsGorvix_Exchange.cpp)
    void AttribsToSPIS(Sheet& oWorksheet, clsAttDoc& oAttDoc, const QString& sFontName);
    bool AttribsFromSPIS(clsAttDoc& oAttDoc, Sheet& oWorksheet);
    static QString LfToCrLf(QString s);
    void AttribsRefFromSPIS(clsAttDoc& oAttDoc, Sheet oWorksheet);

    // The title of each list-sheet slot and where FindSPIS puts it.
    static constexpr int kSpisSlots = 64;
    static const QString& SpisTitle(int slot);

    // ==== blank sheets, edit layouts and sheet management ====================================
    // clsGorvix_Blank.cpp
    void Blank(const QString& sFontName, bool bFontItalic, Sheet& oWsheet);
    void Blank_SPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_SPB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic, int nVarCount);
    void Blank_VSA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VDEA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VPA(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VI(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_PE(Sheet& oWorksheet, bool bZona, const QString& sFontName, bool bFontItalic);
    void Blank_TB(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VN(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VF(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_VE(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void Blank_UD(Sheet& oWorksheet, const QString& sFontName, bool bFontItalic);
    void DocumentBlank(Sheet& oWorksheet, DocumentState sod, const QString& sFontName,
                       bool bFontItalic, int nVarCount);
    void SplitRowAndFreezPanes(Sheet oWorksheet, int nZoom, int rSplit);

    // clsGorvix_SpecLayouts.cpp
    void ColumnsWidthAndHead_SPA(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_SPB(const QString& sFontName, bool bToEdit, int nVarsCount);
    void HyperlinkOnSpisok(wb::Range& oRange, const QString& sFontName);

    // clsGorvix_ListLayoutsA3.cpp
    void ColumnsWidthAndHead_VSA_VDEA(const QString& sFontName, bool bEdit, bool bVSA);
    void ColumnsWidthAndHead_VPA(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_VI(const QString& sFontName, bool bEdit);

    // clsGorvix_ListLayoutsA4.cpp
    void ColumnsWidthAndHead_PE_Zona(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_PE_NoZona(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_TB(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_VN(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_VF(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_VE(const QString& sFontName, bool bEdit);
    void ColumnsWidthAndHead_UD(const QString& sFontName, bool bEdit);

    // clsGorvix_Workbooks.cpp
    void RowInsert(Sheet& oWorksheet, int r, const QString& sFontName, wb::Range& oRng);
    bool DocumentIsNew(Sheet& oWorksheet, const QString& sFontName, Sheet& oNewWorkSheet);
    bool DocumentIsDelete(Sheet& oWorksheet);
    void NewWorksheetName(Sheet& oSheetSpec, clsAttDoc& oAD, QString& sOboz, QString& sIzme,
                          const QString& sShee, int FColor, bool& bExcelDocIsNew,
                          bool& gbNoWorkSheetChange, const QString& sFontName);
    Sheet SheetSpecByOboz(wb::Workbook* oBookPj, const QString& sOboz, const QString& sBazeOboz,
                          const QString& sFontName);

    // RusOrEng.cpp: a caption in the language of the specification ("LanguageSpec").
    QString RusOrEng(const QString& label);

    // ==== forming ==============================================================================
    // clsGorvix_Forming.cpp: the one entry that turns an edit-form document sheet into its
    // formed pages. What came of it: the sheet formed; nothing to form (no document, or one
    // already formed); a failure, after which the sheet is put back as it was before the call.
    // Stopped: the user's stop ended it; the sheet is as it was before, as after a failure.
    // The stop flag is the user's: the forming clears it as it begins and looks at it at each
    // page end; none, and the forming cannot be stopped. The number of the document's last
    // sheet goes to nPagesCount.
    enum class FormingStatus { Formed, NothingToForm, Failed, Stopped };
    struct FormingResult {
        FormingStatus status = FormingStatus::NothingToForm;
        QString description; // of the failure
    };
    FormingResult Forming(clsAttDoc* oAttDoc, Sheet& oWorksheet, const FormingSettings& settings,
                          bool* stopFlag, long& nPagesCount);

    // clsGorvix_CarryOver.cpp: section headings and notes blocks moved to the start of a page
    // of the edit-form sheet, with the page references of the notes' documents. A reference
    // names the sheet the block is printed on: edit page 1 is sheet nFirstSheet. Run again on
    // what it left, it changes nothing. False when it failed (the failure is told).
    bool MovingSectionsOnNewPage(Sheet& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                 int ContentRows1, int ContentRows2, int nHeadRows,
                                 const QString& sUsta, const QString& sColPrim,
                                 long nFirstSheet = 1);
    int CarryOverOnNewPage(Sheet& oWorksheet, int& row, int ContentRows1, int ContentRows2,
                           int nHeadRows);

    // clsGorvix_FrameHelpers.cpp: the litera cells and the logo of the frames.
    void LitesInsert(const QString& sLiteRef, wb::Range oLite1, wb::Range oLite2, wb::Range oLite3);
    void LogoAdd(Sheet oWorksheet, const QString& sLogoFile, float fLeft, float fTop, float fWidth,
                 float fHeight);
    // The size of a table row's text in the document font, in the edit form and on the formed
    // pages alike.
    static double RowFontSize(const QString& sFontName);
    // The width in points of the narrowest cell a specification line's name stands in: the
    // name column of either edit layout and the name run of the formed pages of either variant.
    static double SpecNameCellWidth();
    // The width in points the name's text has in the narrowest of those cells: the formed
    // pages' name runs less the indent their texts stand at.
    static double SpecNameTextWidth();

    // ---- sheet references (clsGorvix_SheetRefs.cpp)
    // Appends " - см. лист " and the sheet of page tfpn, then ", " or "..." and the sheet of
    // page k when k lies one or more pages after it; sheets count from nFirstPageNumber.
    static void FormingSPB_AddPageNumber(QString& sRefText, long k, long tfpn,
                                         long nFirstPageNumber);

private:
    // The page of an edit-sheet row: page 1 ends at row `first`, every later page has `next`
    // rows (clsGorvix_SheetRefs.cpp).
    static long PageOfRow(long row, long first, long next);

    // clsGorvix_Blank.cpp: the column layout and headings of a kind's edit form, in the edit
    // form itself (bEdit) or for a new blank; answers the header rows to freeze, 0 for a state
    // that has no edit layout (which lays nothing).
    int ColumnsWidthAndHeadOf(DocumentState state, const QString& sFontName, bool bEdit,
                              int nVarCount);
    // clsGorvix_Workbooks.cpp: used by rollback and forming
    void PageBreaksDelete(int firstRow);
    void ScreenRefresh();
    // ==== end of blank sheets, edit layouts and sheet management =============================

private:
    friend struct GorvixTestAccess;

    // Chooses a size by the document font: a for "ISOCPEUR", b for "Arial", c for any other.
    template <typename T> static T FontSizeByFontName(const QString& fontName, T a, T b, T c)
    {
        if (fontName == QLatin1String("ISOCPEUR")) return a;
        if (fontName == QLatin1String("Arial")) return b;
        return c;
    }

    // list sheet helpers (clsGorvix_ListSheet.cpp)
    wb::Range RowWithAttribs(Sheet oWorksheet, std::array<int, kSpisSlots>& colSpis, bool addRow,
                             bool& listFound);
    static void ColumnsOfSpis(wb::Worksheet& list, std::array<int, kSpisSlots>& colSpis);
    static const std::vector<std::shared_ptr<wb::Worksheet>>*
    SheetsOfWorkbook(wb::Workbook* oWorkBook);
    // The list sheet of the workbook that holds the sheet, or nothing.
    static Sheet ListSheetOf(const wb::Worksheet& sheet);

    // ---- page grid and frame cell helpers (clsGorvix_FrameHelpers.cpp)
    // The page grid of the A4 documents (PageForms.h) on the current worksheet; it becomes the
    // grid the frames lay their cells on.
    void GridWidthsA4();
    // The grid of the A3 lists, over the whole A3 page; it becomes the frames' grid.
    void GridWidthsA3();
    // The grid the frames of the current worksheet are laid on: the one set last, the A4 grid
    // before any is set.
    const gorvix_layout::PageLayout& Page() const;
    static QString ConcatenateFormula(const QString& sRef1, const QString& sRef2);
    static double FontSizeByWordCount(const QString& sText, const QString& sFontName);
    static int FontFitLongText(wb::Range oCell, const QString& sFontName);
    static QString LiteFormulaLeft(const QString& sLiteRef);
    static QString LiteFormulaMid(const QString& sLiteRef);
    static QString LiteFormulaRight(const QString& sLiteRef);
    static void LiteCellFormat(wb::Range oCell);
    // A list-sheet reference of one cell ("=список!R12C3"), the only attribute text a frame
    // cell takes as a formula.
    static bool IsCellReference(const QString& sText);
    // Writes an attribute text into a frame cell: a reference as a formula, any other text
    // as the constant it is (line breaks as line feeds).
    static void AttribTextToCell(wb::Range oCell, const QString& sText);

    // ---- first A4 page frame (clsGorvix_PageA4First.cpp)
    void PageA4First(clsAttDoc* oAttDoc, bool bAccountFields, const QString& sFontName,
                     const QString& sLogoFile);

    // ---- forming (clsGorvix_Forming.cpp)
    static int BorderWeightByCode(const QString& sCode);
    // Services the event queue when a paced pass is due (at once the first time in a forming,
    // then at most once an interval); it never looks at the stop flag.
    static void FormingYield();
    // What one edit state is formed by and what its carry-over is given.
    enum class FormingKind { None, A4, SPB, A3 };
    struct FormingPlan {
        FormingKind kind = FormingKind::None;
        bool carryOver = false;
        QString sColOboz, sPeda;
        int ContentRows1 = 0, ContentRows2 = 0, nHeadRows = 0;
        QString sUsta, sColPrim;
    };
    static FormingPlan FormingPlanOf(DocumentState state, bool bPedaWithNewPage);
    // The rows of the edit sheet placed for the pages, before the frames: the plan's carries
    // of sections and notes blocks, in variant B the group markers on page starts and, with
    // bKeepDesignations, the rows of one base designation on one page, and the keeping of
    // headings and records over page ends. Each moves the rows below it, so they run again
    // until none moves a row: what they leave they would leave again.
    void PlaceRowsOnPages(Sheet& oWorksheet, const FormingPlan& plan, long nFirstSheet,
                          bool bKeepDesignations);

    // ==== A4 forming: clsGorvix_FormingA4.cpp (the column layouts and the page loop),
    // clsGorvix_PageA4Next.cpp (following pages), clsGorvix_ChangeSheet.cpp (change sheet and
    // footer), clsGorvix_TitlePage.cpp (title page), clsGorvix_RolledMetal.cpp
public:
    // clsGorvix_TitlePage.cpp: one signature block of the title page and its cells; each cell
    // member answers whether its first cell then shows text (the signature line never does).
    void TitlePageOfficialAdd(wb::Range oStamp, const QString& sStamp, wb::Range oPost,
                              const QString& sPost, wb::Range oPosts, wb::Range oPostf,
                              const QString& sPostf, wb::Range oPostd, const QString& sPostd);
    bool TitlePageStamp(wb::Range oStampRange, const QString& sStamp);
    bool TitlePagePost(wb::Range oPostRange, const QString& sPost);
    bool TitlePagePosts(wb::Range oPostsRange, const QString& sPosts);
    bool TitlePagePostf(wb::Range oPostfRange, const QString& sPostf);
    bool TitlePagePostd(wb::Range oPostdRange, const QString& sPostd);
    void TitlePagePostRangeMegre(wb::Range oPostRange, const QString& sFontName);
    // clsGorvix_RolledMetal.cpp: no line between the two rows of a two-row "ГОСТ" name.
    void FormingRolledMetal(Sheet& oWorksheet);

private:
    // The A4 and A3 formings put a title page first, before the document's own sheets, when the
    // record asks for one.
    static bool TitlePageFirst(const clsAttDoc* oAttDoc);
    void FormingA4(clsAttDoc* oAttDoc, Sheet& oWorksheet, DocumentState state,
                   const FormingSettings& settings, long& nPagesCount);
    void PageA4NextInsert(long nSheet, wb::Range& oPage, clsAttDoc* oAttDoc,
                          const QString& sFontName);
    void PageA4Next(wb::Range oPage, long nSheet, clsAttDoc* oAttDoc, const QString& sFontName,
                    int iStampOnly);
    // The formula of one change cell of a following page: the value, or nothing where the
    // change concerns all sheets or none.
    static QString IzmFormula(const QString& sIzmlRef, const QString& sRef);
    void ChangeSheetAdd(wb::Range& oPage, clsAttDoc* oAttDoc, long nSheet, long nFooterRow,
                        int nExtWeight, int nIntWeight, int iAccountFields,
                        const QString& sFontName, int iLinedLR);
    void PageFooterAdd(wb::Range& oFooterRow);
    void TitlePageAdd(wb::Range& oPage, clsAttDoc* oAttDoc, long nSheet, long nFooterRow,
                      int nWeight, bool bAccountFields, bool bFrame, const QString& sFontName);
    // ==== end of A4 forming

    // ==== variant-B specification forming: clsGorvix_FormingSPB.cpp
    void FormingSPB(clsAttDoc* oAttDoc, Sheet& oWorksheet, const FormingSettings& settings,
                    long& nPagesCount);
    // The edit sheet made ready for the frames: execution blocks, grid, margin stamp, the
    // executions rows on rows 13 to 16 and the title-block rows 17 to 27.
    void FormingSPBPrepare(clsAttDoc* oAttDoc, Sheet& oWorksheet, const QString& sProjIndexName,
                           bool bAccountFields, const QString& sFontName, bool bPageSpliterUpdate);
    // Moves the executions past the tenth into blocks below the table; true when it made any
    // (without them the group markers of earlier blocks go back to page starts).
    bool FormingSPBExecutionBlocks(Sheet& oWorksheet);
    // The group marker rows of the blocks back on the first rows of edit-form pages; true when
    // one moved.
    bool FormingSPBMarkersToPageStarts(Sheet& oWorksheet);
    // The fixed parts of the first page (rows 1 to 27) and its lines; leaves A27 selected for
    // the following pages.
    void FormingSPBFirstPage(clsAttDoc* oAttDoc, bool bCustomFields, bool bAccountFields,
                             const QString& sFontName, const QString& sLogoFile, int nIntWeight,
                             int nExtWeight);
    // The following pages of 26 rows from the selected footer row on, the executions note of
    // the first page and its sheet number; answers the number of pages.
    long FormingSPBPages(clsAttDoc* oAttDoc, const QString& sFontName, long nFirstPageNumber,
                         int nIntWeight, int nExtWeight);
    // The change-registration sheet when asked for, the number of sheets, the rolled-metal
    // names and, for printing, the page setup and breaks; the header rows frozen.
    void FormingSPBFinish(clsAttDoc* oAttDoc, const QString& sFontName, long nFirstPageNumber,
                          bool bForPrint, bool bChangeSheet, bool bLinedLR, long nPages,
                          int nIntWeight, int nExtWeight, long& nPagesCount);
    // ==== end of variant-B specification forming

    // ==== edit-sheet page lines, sheet references and purchased-items totals:
    // clsGorvix_PageSpliter.cpp, clsGorvix_SheetRefs.cpp, clsGorvix_Totals.cpp
public:
    // Draws the dash-dot line under the last row of every future page of an edit sheet and
    // counts the pages that hold rows; in the specifications it may carry a short record a
    // break would split down to the next page (bCarryRec) and hides the repeated base of
    // consecutive execution designations. Does nothing while gbNoWorkSheetChange is set.
    void PageSpliterUpdate(Sheet& oWorksheet, bool& gbNoWorkSheetChange, bool bCarryRec,
                           long& nPagesCount);
    // Moves every run of headings (section titles, execution headings, the variable-data and
    // notes headings) that would stand last on a page of a specification's edit sheet down to
    // the next page, so that each begins the page with the first row it heads, and every record
    // that a page end would part (a name or a note going on past it), so that its rows stand on
    // one page. The forming does it with its carries, whatever the setting that carries
    // records in the edit sheet. True when it moved rows.
    bool KeepTogetherOverPageEnds(Sheet& oWorksheet);
    // Removes exactly those lines again.
    void PageSpliterDelete(Sheet& oWorksheet);
    // The base designation with any document code; trims sObozIsp in place.
    QString BaseOboz(QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode);
    // Turns the quantities of every item block of the purchased-items list into numbers, sorts
    // the block by where-used and writes the block's total under a line (null: the current
    // worksheet).
    void VP_Summing(Sheet oWorksheet = nullptr);

private:
    bool SameBaseOboz(QString s1, QString s2);
    // Writes the sheets of each section into the "Лист" references of the purchased-items
    // list; sheets count from nFirstPageNumber.
    void SheetRefsUpdate(long nFirstPageNumber = 1);
    // The values of a sheet from A1, [row - 1][column - 1].
    using CellValues = std::vector<std::vector<wb::Value>>;
    static bool RowIsEmpty(const CellValues& arr, long k);
    // ==== end of edit-sheet page lines, sheet references and totals

    // ==== A3 lists and the way back: clsGorvix_PageA3.cpp (the first and the following page
    // frames), clsGorvix_FormingA3.cpp (the forming), clsGorvix_Rollback.cpp
public:
    // Forms the edit sheet of an A3 list (VSA, VPA, VI, VDEA) on the 46-column grid; the
    // number of the document's last page goes to nPagesCount. Needs the attribute record.
    void FormingA3(clsAttDoc* oAD, Sheet& oWorksheet, DocumentState sod,
                   const FormingSettings& settings, long& nPagesCount);
    // Turns a formed document sheet back into its edit form. False, with the sheet untouched,
    // when the sheet holds no formed document.
    bool Rollback(Sheet& oWorksheet, const QString& sFontName);

private:
    void PageA3First(clsAttDoc* oAD, bool bAccoFields, const QString& sFontName,
                     const QString& sLogoPath);
    void PageA3Next(long nSheet, wb::Range& oPage, clsAttDoc* oAD, const QString& sFontName,
                    const QString& sSheetText);
    // The A4 sheets of an A3 list (its change sheet and its title page, as they are asked for)
    // on a worksheet of their own after the list's, which prints on A4 paper; `pages` counts
    // them. Their binding strip's middle part comes from the list's first page.
    void FormingA3Sheets(clsAttDoc* oAD, const FormingSettings& settings, bool changeSheet,
                         bool title, int intWeight, int extWeight, int& pages);
    // ==== end of A3 lists

    // Fields, in declaration order.
    std::array<int, kSpisSlots> ColSpis{};
    // the document font (stored by Forming) and its italic flag (stored by Blank and Forming)
    QString mFontName;
    bool mFontItalic = false;
    Sheet mWorksheet;
    const gorvix_layout::PageLayout* mPage = nullptr; // the grid of the current worksheet
    // the sheet whose first page's binding strip the following pages repeat; none: their own
    Sheet mFirstPageSheet;
    std::shared_ptr<clsFunc> mFunc;
    const velto::Settings* mSettings = nullptr;
    std::array<QString, kSpisSlots> TitlesSpis;
};
