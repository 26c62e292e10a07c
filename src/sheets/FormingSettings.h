#pragma once

#include <QString>

// What one forming of a document sheet is given besides the attribute record and the sheet:
// the look of its pages, as the settings have it, and what this forming is for. One value, so
// that no two flags can change places unnoticed.
struct FormingSettings {
    QString projIndexName;      // "ProjIndexName": the caption of the executions' codes (variant B)
    long firstPageNumber = 1;   // the number of the document's first sheet
    bool customFields = false;  // "CustomFields": the free fields of the title block shown
    bool accountFields = false; // "AccountFields": the stamp of the left margin shown
    bool forPrint = false;      // the page setup and page breaks for printing made
    bool addLR = false;         // "AddLR": a change-registration sheet added
    QString linesIntWeight;     // "LinesIntWeight": the weight code of the inner lines
    QString linesExtWeight;     // "LinesExtWeight": the weight code of the outer lines
    QString font;               // "ExcelFontName": the document font
    bool italic = false;        // "FontItalic"
    bool carryOfRecords = false;  // "CarryOfRecords": variant B keeps the rows of one base
                                  // designation on one page when it makes execution blocks
    bool pedaWithNewPage = false; // "PedaWithNewPage": the variable data begin a new page
    QString logoFile;             // "LogoPath" when "LogoAdd" is on, else empty: no logo
    bool linedLR = false;         // "LinedLR": the change-registration sheet ruled
    int lrSheets = 0;             // "AddLRIfSheetsCountGreateThan": that sheet is added only to
                                  // documents of more sheets than this
};
