#pragma once

#include "platform/workbook/Workbook.h"

#include <QString>
#include <array>
#include <memory>

class clsAttDoc;
class clsFunc;

// The spreadsheet document object: lays out, recognises, forms and manages the ESKD documents
// that live on worksheets. One instance for the program (velto::ctx().Gorvix). Its members are
// grouped by family below; each family lives in its own source file (Gorvix*.cpp).
class clsGorvix {
public:
    using Sheet = std::shared_ptr<wb::Worksheet>;

    clsGorvix();

    // ---- helper object (Gorvix.cpp)
    void Func(std::shared_ptr<clsFunc> newFunc);

    // ---- code constants (Gorvix.cpp)
    static constexpr int CONTENTROWS_VPA1() { return 25; }
    static constexpr int CONTENTROWS_VPA2() { return 28; }
    static constexpr int SPA_EDIT() { return 1; }
    static constexpr int SPA_FORM() { return 2; }
    static constexpr int SPB_EDIT() { return 3; }
    static constexpr int SPB_FORM() { return 4; }
    static constexpr int PE_EDIT_Z() { return 7; }
    static constexpr int PE_EDIT() { return 8; }
    static constexpr int VPA_EDIT() { return 10; }

    // ---- specification geometry and kind and state (GorvixRecognition.cpp)
    void ParamOfSpec(Sheet& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount, int& nContentRows1,
                     int& nContentRows2, int& nRows1, int& nRows2, int& rowHead, int& colFrmt, int& colPrim);
    int StateOfDocument(Sheet& oWorksheet, int& rowHead, int& colFrmt, int& colPrim);
    int DocumIsForm(Sheet& oWorksheet, int& sod, bool& IsSPB);

    // ---- list sheet (GorvixListSheet.cpp)
    Sheet FindSPIS(wb::Workbook*& oWorkBook, QString sFontName);
    wb::Range CellSpis(Sheet oWorksheet);
    void AttribToSpis(wb::Range& oAttribsRow, int& nCol, const QString& sColName, const QString& sAttrVal,
                      QString& sAttrValFirst);
    wb::Workbook* ExcelWorkbookAdd(wb::Application*& oExcel);
    static int LineStyleContinuous() { return wb::xl::Continuous; }

    // ---- attribute exchange (GorvixExchange.cpp)
    void AttribsToSPIS(Sheet& oWorksheet, clsAttDoc& oAttDoc, const QString& sFontName);
    bool AttribsFromSPIS(clsAttDoc& oAttDoc, Sheet& oWorksheet);
    static QString LfToCrLf(QString s);
    void AttribsRefFromSPIS(clsAttDoc& oAttDoc, Sheet oWorksheet);

    // The title of each list-sheet slot and where FindSPIS puts it.
    static constexpr int kSpisSlots = 64;
    static const QString& SpisTitle(int slot);

private:
    friend struct GorvixTestAccess;

    // Chooses a size by the document font: a for "ISOCPEUR", b for "Arial", c for any other.
    template <typename T>
    static T FontSizeByFontName(const QString& fontName, T a, T b, T c) {
        if (fontName == QLatin1String("ISOCPEUR"))
            return a;
        if (fontName == QLatin1String("Arial"))
            return b;
        return c;
    }

    // list sheet helpers (GorvixListSheet.cpp)
    wb::Range RowWithAttribs(Sheet oWorksheet, std::array<int, kSpisSlots>& colSpis, bool addRow, bool& listFound);
    static void ColumnsOfSpis(wb::Worksheet& list, std::array<int, kSpisSlots>& colSpis);
    static const std::vector<std::shared_ptr<wb::Worksheet>>* SheetsOfWorkbook(wb::Workbook* oWorkBook);
    // The list sheet of the workbook that holds the sheet, or nothing.
    static Sheet ListSheetOf(const wb::Worksheet& sheet);

    // Fields, in declaration order.
    std::array<int, kSpisSlots> ColSpis{};
    bool mFontItalic = false;
    Sheet mWorksheet;
    std::shared_ptr<clsFunc> mFunc;
    std::array<QString, kSpisSlots> TitlesSpis;
};
