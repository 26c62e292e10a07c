#pragma once

#include "platform/workbook/Range.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class clsGorvix;
class clsDesiDocDB;
namespace wb {
class Application;
class Worksheet;
} // namespace wb

// Worksheet operations on a specification sheet in edit form (columns by header text,
// section headings, document and item rows, renumbering, exchange with the database), for the
// sections dialog and the title-block editor when they work on a workbook directly. It keeps
// no state of its own; the program holds one instance. Every member works only on what the
// caller hands in.
//
// Tables are one QStringList an entry (a kind, a list entry, a found document), fields by
// index inside it. A member that needs a column title or the list sheet "список" and does not
// find it changes nothing and says "<member>: не найден заголовок "<title>"". A member that
// changes the sheet holds the caller's sheet-change flag True while it changes it and puts
// screen updating, alerts and the flag back on every path, failures included.
class clsSpecification {
public:
    using Sheet = std::shared_ptr<wb::Worksheet>;
    using Table = QVector<QStringList>;
    // The values of a block read at once, (row, column) from 1: block[row - 1][column - 1].
    using ValueBlock = QVector<QVector<QVariant>>;

    clsSpecification() = default;

    // ---- columns, headings and sections (clsSpecification.cpp)
    // The designation the list sheet "список" records for the sheet; empty when the sheet has
    // no row there.
    QString ObozBySheetName(Sheet& oWorksheet);

    // ---- document rows (clsSpecification_Documents.cpp)
    // The entries of the section that the caller's list holds, in the order of their rows.
    // "Документация": fields 0 to 10 (0, 2, 4 and 9 of the list entry, 3 "00", 7 the format
    // read, 10 field 9 again); "Комплексы", "Сборочные единицы", "Детали": fields 0 (format)
    // and 1 (designation of the list entry).
    Table PresenceOfDocument(Sheet& oWorksheet, const QString& sSect, const Table& arrCDocs);

    // ---- item rows (clsSpecification_Items.cpp)
    // The format of the entry; with sOboz empty and sTcod given, sOboz becomes the sheet's
    // designation, a blank and sTcod first.
    QString SizeFromSpec(Sheet& oWorksheet, const QString& sSect, QString& sOboz,
                         const QString& sTcod);
    // The note of the entry named sMate (lines joined by CR LF).
    QString UnitFromSpec(Sheet& oWorksheet, const QString& sSect, const QString& sMate);

    // ---- columns, headings and sections (clsSpecification.cpp)
    // Each argument that is not negative becomes its column: cFr 1, the others by their titles
    // in rows 1 to 4. Nothing changes when a requested title is missing.
    void ColumnsSpec(Sheet& oWorksheet, int& cFr, int& cOb, int& cNa, int& cPr);

    // ---- document rows
    // An approval sheet of the code (a document code followed by "-ЛУ") is in the sheet.
    bool LuExist(Sheet& oWorksheet, const QString& sCodeLU);

    // ---- columns, headings and sections
    // Scrolls the window so that the section heading is its top row.
    void RowHeaderView(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect);

    // ---- document rows
    // Adds the document of kind iLstIndex of arrDocs (the document kinds, field 4 the code,
    // field 6 the printed name) at its kind's place, or rewrites the format of the one present;
    // with sLU "-ЛУ" its approval sheet instead.
    void DocumentAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sFrmt,
                     const Table& arrDocs, int iLstIndex, bool& bNoWorkSheetChange,
                     const QString& sLU);
    // Deletes the document sOboz of the section with its continuation rows and, with sLU
    // "-ЛУ", its approval sheet (then sOboz gets sLU appended and sLU becomes empty).
    void DocumentDel(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect, QString& sOboz,
                     bool& bNoWorkSheetChange, QString& sLU);

    // ---- item rows
    // Adds "<designation> <name>" (a pilcrow is a line break) in designation order, or
    // replaces the entry of that designation.
    void KomsSborDetaAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                         const QString& sFrmt, const QString& sObozNaim, bool& bNoWorkSheetChange);

    // ---- columns, headings and sections
    // The row of the heading in column cNa, looked for from row 2 up to rc; 0 when missing.
    int RowHeaderSect(Sheet& oWorksheet, const QString& sSect, int cNa, int rc);

    // ---- item rows
    // The names of the entries of the section that have a quantity (lines joined by CR LF);
    // the single element "" when there is none.
    QStringList ItemsFromSection(Sheet& oWorksheet, const QString& sSect);
    // Adds the entry named sText to the top of the section, or rewrites the unit of the one
    // present.
    void StanPrchMateAdd(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect,
                         const QString& sText, const QString& sUnit, bool& bNoWorkSheetChange);
    // Deletes the entry named sText of the standard items, other items or materials.
    bool StanPrchMateDelete(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sText,
                            bool& bNoWorkSheetChange);

    // ---- row and section insertion (clsSpecification_Rows.cpp)
    // Three formatted rows at the row of the active sheet, the heading in the first.
    void InsertRzdel_1(wb::Application& oApp, int row, int column, const QString& sHead);

    // ---- renumbering and database exchange (clsSpecification_Exchange.cpp)
    // Writes the item numbers anew with the step (below 1: clears them).
    void RenumberItems(Sheet& oWorksheet, clsGorvix& oGorvix, bool bUnused, int step);
    void DocsToDB(Sheet& oWorksheet, clsGorvix& oGorvix, clsDesiDocDB& oDesiDocDB,
                  const QString& sComputer, const QString& sUser);
    // Appends the entries of a designation-and-name block to the list ({designation, name}).
    void DocsFromSection(Sheet& oWorksheet, Table& arrRecs, const QString& sRange);
    void PrchMateToDB(Sheet& oWorksheet, clsGorvix& oGorvix, clsDesiDocDB& oDesiDocDB);
    // The trimmed texts of the row's first three cells; a third holding "@" is not read.
    void ReadRow(const ValueBlock& vRng, int row, QString& first, QString& second, QString& third);
    // Appends the full names of a name, quantity and note block to the list.
    void PrchMateFromSection(Sheet& oWorksheet, QStringList& arrRecs, const QString& sRange);
    // The document of an item's group line or name (a standard, specification or firm).
    void Document(QString& Naim, const QString& sGroup, QString& sDoc);
    bool KoIsEmpty(const ValueBlock& vArrSpec, int row);
    // The leading plural of a name turned singular.
    QString ManyToOne(QString& name);

private:
    friend struct clsSpecificationTestAccess;

    // ---- columns, headings and sections
    int RowHeaderFind(Sheet& oWorksheet, clsGorvix& oGorvix, const QString& sSect, int cNa,
                      bool bAdd);
    void RowHeaderInsert(Sheet& oWorksheet, int& row, int column, const QString& sSect);
    bool SectionDelete(Sheet& oWorksheet, const QString& sSect);

    // ---- row and section insertion
    // The name cells of the rows that hold the name's lines, looked for from the first row to
    // the last one (0: the last row of the used range); nothing when missing.
    wb::Range NaimRowsFind(Sheet& oWorksheet, const QString& sName, int firstRow, int lastRow = 0);
    void RowInsert(Sheet& oWorksheet, int row);
    void InsertRzdel(wb::Application& oApp, clsGorvix& oGorvix, const QString& sHead);
    void DeleteRzdel(wb::Application& oApp, clsGorvix& oGorvix, const QString& sSect);
};
