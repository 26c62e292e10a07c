#pragma once

// The CAD wrapper: the one object through which the program drives the CAD application.
// Its members come in families, each in a .cpp file of its own (clsVelto_<Family>.cpp); a family
// adds its members in its own block below and its private helpers at the end of the class.

#include "cad/SameTextIndex.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/SpecArrays.h"
#include "platform/cadmodel/Application.h"
#include "platform/cadmodel/Model.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace rt {
class StatusLine;
class StatusReporter;
} // namespace rt
class QTimer;
class QWidget;
class clsAttDoc;
class clsFunc;
class clsOccu;
namespace velto {
struct Settings;
}

class clsVelto {
public:
    using App = std::shared_ptr<cadm::Application>;
    using Doc = std::shared_ptr<cadm::Document>;
    // A two-dimensional text table: first index the column, second the row.
    using TextTable = QVector<QStringList>;

    // How the wrapper reaches the running CAD application: null when it is not running; a
    // broken session throws rt::Error. The program attaches through its CAD session
    // (SessionAttach).
    using Attach = std::function<App()>;
    // Attaches through the session in the slot, as it is at each attachment; the slot must
    // outlive the wrapper.
    static Attach SessionAttach(const std::shared_ptr<cadm::Session>& slot);

    // The wrapper works with the start-up settings (the custom-property table, the mass unit,
    // the site profile), the program folder (the master drawing and its split copies), the
    // slot of the current document's attribute record (refilled when a sheet is deleted; a
    // missing record is created there) and attaches through `attach`. The settings and the
    // slot must outlive the wrapper. Fills the sheet-format table and the formatted-text tags.
    clsVelto(velto::Settings& settings, const QString& programFolder,
             std::shared_ptr<clsAttDoc>& attDoc, Attach attach);
    ~clsVelto();
    clsVelto(const clsVelto&) = delete;
    clsVelto& operator=(const clsVelto&) = delete;

    // ---- Attachment and document kinds (clsVelto_Connect.cpp) ---------------------------------
    App AipApp();                      // attaches anew; null when the application is not running
    void setAipApp(const App& newAip); // ignores its argument, fills the work text
    bool IsAIOpen(rt::StatusLine* pnStatus = nullptr);
    bool IsDrawDoc(QString& ffnDrawDoc, long& appVer, Doc& oDrawDoc, long& nSheetsCount,
                   long& nActiveSheetNumber, rt::StatusLine* pnStatus = nullptr);
    bool IsAsseDoc(QString& ffnAsse, long& appVer);
    bool IsPartDoc(QString& sPartPath, long& appVer);

    // ---- Full file names (clsVelto_Connect.cpp) -----------------------------------------------
    QString DocFullFileName(const Doc& doc) const;
    QString CompFullFileName(const std::shared_ptr<cadm::Occurrence>& occ) const;
    QString DrawViewFullFileName(const std::shared_ptr<cadm::DrawingView>& view) const;

    // ---- CAD application services (clsVelto_Services.cpp) ------------------------------------
    void AddInsActivateDeactivate();
    QString AllUsersAddInsPath();
    QString CurrentUserAddInsPath();
    QString ProjectsFolder();
    QString ActiveProject();
    QImage GetThumbnail(const QString& fileName); // null image when the file does not open
    bool AddDrawDoc(rt::StatusLine* pnStatus = nullptr);
    QString GetAddInsPath();

    // ---- Material, density and mass (clsVelto_Material.cpp) -----------------------------------
    QString GetComponentMass(bool bOnlyKg);
    TextTable PartMateList(TextTable& arrPartDens);
    QString DensityByMaterial(const QString& sMaterAI);
    QString MaterialByDensity(const QString& sDensity);
    bool MaterialIsCreate(const QString& sMaterAI, const QString& sDensity);
    bool PartMaterialUpdate(const QString& sMaterAI);

    // ---- Model behind the active document (clsVelto_Model.cpp) --------------------------------
    void ComponentAI(QString& sDiplayName, bool& bDrawDocPart, bool& bDrawDocAsse,
                     QString& ffnModel, QString& sPnum, QString& sDesc, QString& sCustOboz,
                     QString& sCustNaim, QString& ffnZagot, QString& sZagotPnum,
                     QString& sZagotDesc, QString& sZagotCustOboz, QString& sZagotCustNaim,
                     Doc& oComponentAI);
    void PartNumberUpdate(const Doc& oComponentAI, const QString& sPartNumber);
    QString PartNumberRead(const Doc& oComponentAI);
    void ParametersFromModel(const Doc& model);

    // ---- Title data of the active document for the title-block editor (clsVelto_TitleData.cpp)
    // What the wrapper needs of the editor window, which it may not include: the editor fills
    // it, a test passes its own.
    struct TitleEditorLink {
        QWidget* window = nullptr; // brought above the CAD window while it is read
        std::function<void(const QString&)> setCaption;
        std::function<void()> AccoCustFieldsVisible;
        std::function<void(quint32 bgr)> setMassForeColor;
        bool OpenedFromSpec = false;  // the specification's own title is edited
        bool ActiveIsDrawing = false; // the active document was a drawing when the editor loaded
        bool ModelIsPart = false;     // the model behind it is a part
        bool MatesVisible = false;    // the material pick list is shown
        // Refills the material pick list: names, densities, the CAD material to select.
        std::function<void(const TextTable&, const TextTable&, const QString&)> FillMaterialsCombo;
        // The database: the document's row into the record by the source ("Excel", "FILEAI");
        // the CAD material of a catalogue material with its density.
        std::function<void(clsAttDoc&, const QString&)> AttribsFromDOCUS;
        std::function<QString(const QString&, QString&)> MateAIByObozMate;
        // Over the specification: the workbook its output writes, for the status line.
        std::function<QString()> specWorkbookFile;
    };
    // Over the specification: a record without a designation takes the designation and name
    // of the first execution. True when it has none even so (its stored row is then read).
    bool SpecTitleFromExecutions(clsAttDoc& rec) const;
    // Fills the context's attribute record from the active document (over the specification:
    // from its first execution) and dresses the editor; the windows are given back on every
    // way out. sPnum receives the model's part number, the two tables the part's materials as
    // the library lists them and sorted.
    void TitleForAip(TitleEditorLink& editor, const QString& sDirPj, const QString& sPj,
                     QString& sPnum, TextTable& sArrPartMate, TextTable& sArrPartDens,
                     rt::StatusReporter* sbTitle);
    // The full file name of the active CAD document (its document name while it has no file),
    // empty when the application is not running or has no document open.
    QString ActiveDocumentName();
    // The properties of a document as one text, to tell whether a write changed them.
    QString PropertiesText(const Doc& doc) const;
    // Saves a document to its file; throws rt::Error when it has none or cannot be written.
    void SaveDocument(const Doc& doc);
    // A part number split into designation and name at its first blank (a tail from "[" taken
    // off); sBoth is the two joined by a blank.
    void ObozNaimFromPartNumber(const QString& sPartNumber, QString& sOboz, QString& sNaim,
                                QString& sBoth);

    // ---- Centre of mass (clsVelto_CenterOfMass.cpp) -------------------------------------------
    void CenterOfMass();
    void CenterOfMassOld(cadm::ComponentDefinition& definition);

    // ---- Reading the assembly into the component records ------------------------------------
    // How the last reading ended: every execution read, stopped by the user, or failed.
    enum class ReadingEnd { Completed, Stopped, Failed };

    // Reads the component records of the active assembly or assembly drawing into the
    // context's OccuArray, one execution after the other (clsVelto_Reading.cpp). True when
    // the reading ran, stopped or not; LastReadingEnd tells which.
    bool SP_OccurrencesQuery(clsFunc& oFunc, velto::ExecutionsTable& arrVar,
                             velto::DokuArray& arrDoku, QString& ffnAsseDoc, std::int32_t& vv,
                             const std::array<QString, 5>& arrAttrNames, bool bFindPartDraw,
                             const QString& sZagotNaimFrom, const QString& sTitleItem,
                             const QString& sTitlePnum, rt::StatusReporter* sbOccu,
                             std::int32_t& appVer, QTimer* oTimer);
    ReadingEnd LastReadingEnd() const { return m_readingEnd; }

    // The execution tabs of the specification window, as the walk reaches them: the image key
    // of the selected tab, read and written. The window sets it; without it nothing is shown.
    struct ExecutionTabHook {
        std::function<QString()> imageKey;
        std::function<void(const QString&)> setImageKey;
    };
    void setExecutionTabHook(ExecutionTabHook hook) { m_tabHook = std::move(hook); }

    struct DrawingCacheEntry; // the drawing cache of a reading, below

    // One level of an assembly's structure into OccuArray (clsVelto_TreeWalk.cpp): every
    // occurrence under oParentCompDef that becomes a record fills the record at index i and
    // on; records are reserved for the level at once, phantom sub-assemblies are dissolved
    // into the parent's list. In wire mode (bWireParent) it only totals the lengths of the
    // virtual wires into sWireUnitQuantity. oc stays the upper bound of OccuArray.
    void SP_OccurrencesQuery2(const std::shared_ptr<cadm::ComponentDefinition>& oParentCompDef,
                              const QString& DirProjects, const QString& dirAsseDoc, clsFunc& oFunc,
                              QString& sParentName, std::int32_t i, std::int32_t& OccuPosition,
                              std::int32_t& oc, const std::array<QString, 5>& arrAttrNames,
                              const velto::DokuArray& arrDoku, const QString& sProjIsp,
                              const QString& sCode, const QString& sVar, const QString& sLite,
                              std::vector<DrawingCacheEntry>& arrSyzeAndFile, bool bFindDraw,
                              const QString& sZagotNaimFrom, std::int32_t& lLevel,
                              rt::StatusReporter* sbOccu, std::int32_t& appVer, bool bWireParent,
                              QString& sWireUnitQuantity, QString& sWirePartNumber,
                              int nParentBOMStructure);

    // Fills record i from one occurrence's component (clsVelto_Component.cpp): the first
    // record of a file in the execution reads its document (drawing, properties, mass,
    // blank); a further one copies the first and counts one more piece of its blank and
    // substitute. True for a first record; false for a copy or when a stop was asked for.
    bool SP_OccurrencesQuery3(const QString& ffnOccu, QString fnOccu, const QString& dirAsseDoc,
                              QString sOccuName, const QString& sParentName, std::int32_t& i,
                              std::int32_t& OccuPosition, std::int32_t& oc, bool bVirtComp,
                              const std::array<QString, 5>& arrAttrNames, QString sPnum,
                              QString sSnum, const QString& sDesc, const QString& sProjIsp,
                              const QString& sCode, const QString& sVar, const QString& sLite,
                              std::vector<DrawingCacheEntry>& arrSyzeAndFile, bool bFindDraw,
                              const QString& sZagotNaimFrom, std::int32_t& lLevel,
                              rt::StatusReporter* sbOccu, std::int32_t& appVer,
                              int nParentBOMStructure);

    // Substitutes and blanks (clsVelto_Substitutes.cpp).
    // Appends the record of a permitted substitute for the component ffnDetachable; from the
    // menu it also marks the component's records and counts its included ones as pieces.
    void SP_SubstituteAdd(const QString& ffnSubstitute, const QString& ffnDetachable,
                          const std::array<QString, 5>& gsArrAttrNames, const QString& sCode,
                          const QString& sVarN, const QString& sLite, bool bFindDraw,
                          const QString& sZagotNaimFrom, rt::StatusReporter* sbOccu,
                          std::int32_t& appVer, bool bAddFromMenu);
    // The blank a part or assembly is made from: the source of its first linked derived
    // assembly, else of its first linked derived part; empty for table members and factories,
    // a mirrored source, a suppressed link or a missing source file.
    QString SP_FullFileNameZagot(const Doc& oDoc);
    // Appends the blank record of the part just read into record i, when its blank is open in
    // the CAD application; z is the record counter (the upper bound of OccuArray).
    void SP_ZagotAdd(const Doc& oDoc, const QString& sOccuName, std::int32_t i,
                     std::int32_t& OccuPosition, std::int32_t& z,
                     const std::array<QString, 5>& arrAttrNames, const QString& sProjIsp,
                     const QString& sCode, const QString& sVar, const QString& sLite,
                     bool bFindDraw, const QString& sZagotNaimFrom, rt::StatusReporter* sbOccu);
    // The name of a blank record: part number and description, else the file name.
    QString ZagotNaim(const QString& ffnZagot, const QString& sZagotNaimFrom, QString sPnum,
                      QString sDesc);
    // A file name split into designation and name at its first blank (folder, extension and
    // a tail from "[" taken off); sBoth is the two joined by a blank (clsVelto_Model.cpp).
    void ObozNaimFromFileName(const QString& sFileName, QString& sOboz, QString& sNaim,
                              QString& sBoth);

    // The records of the leader notes that carry the attribute set "Velto", on every sheet of
    // the drawing, appended to OccuArray after record recordCounter, which ends on the last
    // one (clsVelto_LeaderNotes.cpp).
    void SP_LeaderNotesQuery(const Doc& oDrawDoc, const velto::ExecutionsTable& arrVar,
                             std::int32_t appVer, clsFunc& oFunc, rt::StatusReporter* sbOccu,
                             std::int32_t& recordCounter);
    // The item numbers the drawing's parts lists show, into the records of each execution
    // (clsVelto_PartsLists.cpp). False when the user cancelled an item-number question or
    // asked to stop: the reading ends there. No parts list stays in the drawing.
    bool SP_PartsListsQuery(const Doc& oDrawDoc, const velto::ExecutionsTable& arrVar,
                            const QString& sTitleItem, const QString& sTitlePnum,
                            rt::StatusReporter* sbOccu);

    // ---- Property sets and bill-of-materials quantity (clsVelto_PropertySets.cpp) ------------
    using OccuArray = std::vector<std::shared_ptr<clsOccu>>;
    // Reads the design properties of a document, or of a virtual component's definition, into
    // record i of the array (Material) and the three texts, and the custom properties the five
    // name lists (length, width, height, area, volume; comma-separated, exact names) name into
    // the record's dimensions, area and volume. An area or volume without its unit is shown
    // to the user and kept. What cannot be read leaves its target as it was.
    void SP_OccuPropertySets(const Doc& oObj, OccuArray& occuArray, std::int32_t& i,
                             const std::array<QString, 5>& arrAttrNames, QString& sPartNumber,
                             QString& sStockNumber, QString& sDescription);
    void SP_OccuPropertySets(const std::shared_ptr<cadm::ComponentDefinition>& oObj,
                             OccuArray& occuArray, std::int32_t& i,
                             const std::array<QString, 5>& arrAttrNames, QString& sPartNumber,
                             QString& sStockNumber, QString& sDescription);
    // The quantity of a virtual component in its assembly's bill of materials: read when sQty
    // is empty, else written (the result is then empty). Empty when the row is not found.
    QString SP_ItemQuantityBOM(const Doc& oAsseDoc,
                               const std::shared_ptr<cadm::ComponentDefinition>& oCompOccu,
                               const QString& sQty);
    // The part number and description of a file read unseen, without the CAD application;
    // both empty when the file does not open.
    QString GetPartNumber(const QString& ffn, QString& sDesc);

    // ---- Writing the specification back (clsVelto_WriteBack.cpp) -----------------------------
    // Writes the records of OccuArray back into the assembly of every execution: the set
    // "Velto" of every matched occurrence, new occurrence names, the quantity and finished
    // paths of virtual components, the part number while bNaimToPnum is on, and with
    // bInSequence the browser order and section folders. ffnAsseDoc and v follow the execution
    // being written (oTimer shows it). An assembly opened here is saved and closed; after a
    // stop it is closed unsaved. Executions whose assembly does not open are named at the end.
    void SP_OccurrencesUpdate(velto::ExecutionsTable& arrVar, QString& ffnAsseDoc, std::int32_t& v,
                              bool& bNaimToPnum, bool& bInSequence, rt::StatusReporter* sbOccu,
                              std::int32_t& appVer, QTimer* oTimer);
    // One assembly level of the write-back, phantom sub-assemblies entered in place: the
    // occurrences under oParentCompDef matched to records of execution sCode. curCount counts
    // the occurrences done over all executions, out of occuCount; lLevel is -1 before the top.
    void SP_OccurrencesUpdate2(const std::shared_ptr<cadm::ComponentDefinition>& oParentCompDef,
                               const QString& DirProjects, std::int32_t& curCount,
                               std::int32_t& occuCount, bool bNaimToPnum, const QString& sCode,
                               std::int32_t& lLevel, rt::StatusReporter* sbOccu,
                               std::int32_t appVer);

    // ---- Browser order and leader-note items (clsVelto_BrowserOrder.cpp,
    // clsVelto_LeaderNoteItems.cpp) ------------------------------------------------------------
    // Puts the occurrence nodes of the assembly's browser into the order of the records of
    // OccuArray, one run from the first of them, and from version 14 gathers them into the
    // section folders; the section folders of an earlier run are deleted first, folders of
    // the user stay. sCode names the execution in the status texts.
    void SP_OccurienceReorder(const std::shared_ptr<cadm::ComponentDefinition>& oAsseCompDef,
                              const QString& sCode, rt::StatusReporter* sbOccu,
                              std::int32_t appVer);
    // Tags the leader notes selected in the active drawing as specification items; a note
    // tagged before gets its position refreshed. The number of notes tagged for the first time.
    std::int32_t SP_LeaderNoteToItem();
    // Adds a virtual component named sNaimVC to the assembly file, opening it unseen (and
    // saving it) when it is not open; sNaimVC receives the name the occurrence got.
    bool AddVirtualComponent(const QString& ffnAsse, QString& sNaimVC);

    // ---- Assembly drawings and the drawing formats of components (clsVelto_DrawingLookup.cpp,
    // clsVelto_DrawingFormats.cpp) -----------------------------------------------------------
    // One entry of the drawing cache: a drawing file and what its sheets gave.
    struct DrawingCacheEntry {
        QString path; // full path of the drawing
        QString size; // format text, as DrawSize keeps it
        QString oboz; // drawing designation, as DrawOboz keeps it
        QString prim; // format note, as DrawPrim keeps it
    };
    // The drawing cache of one reading, handed to every component so that each drawing file
    // is opened once per reading; a reading (and a substitute added alone) starts a new one.
    using DrawingCache = std::vector<DrawingCacheEntry>;

    // The assembly drawing of an execution, "<base>[-<execution>] СБ<any text>.idw" in the folder
    // of its assembly, falling back to lower executions down to the base designation; empty when
    // none is found. sObozIspSB receives the drawing name last tried. The reading and the
    // drawing update both find an execution's drawing through it. An empty execution number,
    // like any other that is neither "##.##" nor a whole number, finds nothing.
    QString SP_FullFileNameVarDrawSB(const QString& sBase, const QString& sVar,
                                     const QString& ffnAsse, QString& sObozIspSB);
    // Finds the drawing of one component beside its file (or in the parent folder) and fills
    // the record's DrawPath, DrawSize, DrawOboz and DrawPrim, through the cache. sbState is
    // the "state" panel of the specification window's status bar (may be null).
    void SP_ReadDrawingSize(const QString& dirAsseDoc, clsOccu& occu, DrawingCache& arrSyzeAndFile,
                            QString& sOccuFileName, QString& sRefDocFullName,
                            rt::StatusLine* sbState, long& appVer);
    // The format name of a sheet; a null sheet means the active sheet of the active drawing,
    // which is handed back in oSheet. "" when there is none or no format fits.
    QString CurrentSheetSize(std::shared_ptr<cadm::Sheet>& oSheet);

    // ---- Drawing update (clsVelto_DrawingItems.cpp, clsVelto_TableProds.cpp) -----------------
    // Rewrites the item references ("Поз. 3, 5-7") in every text of the sheet from the records'
    // item numbers as read (PoziOld) to their current ones (POZI): notes, the text boxes of the
    // sheet's sketches and of its views' sketches, the titles and cells of its custom tables.
    // A text is written only when it holds a reference; a failure is shown and ends the pass.
    void SP_ItemsRenumberInToDrawingTexts(const std::shared_ptr<cadm::Sheet>& oSheet);
    // Names each execution's view with its execution tag and writes the current item numbers
    // (and the designations of virtual components) into the rows of a parts list placed for
    // that view for the time of the update; the CAD system carries them over to the bill of
    // materials. A row that matches no record keeps its cells. Only the executions nFirst to
    // nLast are visited, the ones this drawing documents; bNaimToPartNumber is the execute
    // option of that name (a row then matches a record by its new designation too). No parts
    // list stays in the drawing. bViewNames: the views are named only when the output asks for
    // the names of the base views.
    void SP_PartsListsUpdate(const Doc& oDrawDoc, velto::ExecutionsTable& arrVar, long nFirst,
                             long nLast, const QString& sTitleItem, const QString& sTitlePnum,
                             const QString& sTitleDesc, rt::StatusReporter* sbOccu,
                             bool bNaimToPartNumber = false, bool bViewNames = true);
    // A new table of variants on the sheet for the executions nFirst to nLast, at (sheet width
    // − 18, 20): the designation column, the code column (titled sIndexName, for two or more
    // executions), the figure column when the figures differ, the spare column "<*>", the
    // litera and mass columns when those differ; its set "VeltoTableProds" written. Null when
    // the first execution has no base designation.
    std::shared_ptr<cadm::CustomTable> TableProdsAdd(const std::shared_ptr<cadm::Sheet>& oSheet,
                                                     velto::ExecutionsTable& arrVar, long nFirst,
                                                     long nLast, const QString& sIndexName);
    // Creates the sheet's table of variants for the executions nFirst to nLast, or brings an
    // existing one up to date: its columns, its rows and the title-block entries of litera and
    // mass. The panel "state" of sbOccu shows the progress; sProj is the project for the paths.
    void TableProdsAddUpdate(const std::shared_ptr<cadm::Sheet>& oSheet,
                             velto::ExecutionsTable& arrVar, long nFirst, long nLast,
                             const QString& sIndexName, const QString& sProj,
                             rt::StatusReporter* sbOccu);
    // Writes up to three texts into the title-block text boxes whose prompts match the masks
    // (a pair with an empty mask is skipped); every failure is ignored.
    static void TitleBlockTextBoxTextUpdate(const std::shared_ptr<cadm::Sheet>& oSheet,
                                            const QString& sMaskName1, const QString& sValue1,
                                            const QString& sMaskName2, const QString& sValue2,
                                            const QString& sMaskName3, const QString& sValue3);
    // The table of variants of the sheet: the first custom table that carries the set
    // "VeltoTableProds"; a table without it is never taken for one.
    bool TableProdsExist(const std::shared_ptr<cadm::Sheet>& oSheet,
                         std::shared_ptr<cadm::CustomTable>& oCustomTable);
    // Writes the executions nFirst to nLast into the table's set "VeltoTableProds", replacing
    // the set it had: the base designation, and per execution its assembly path (from the
    // folder named like the project sProj on, when the path has one), code, litera and figure.
    void SP_TableProdsAttribsAdd(const std::shared_ptr<cadm::CustomTable>& oTableProds,
                                 const velto::ExecutionsTable& arrVar, long nFirst, long nLast,
                                 const QString& sProj);
    // The executions the sheet's table of variants keeps, shaped like the executions table
    // (fields 2, 4 to 7 and 15); one empty execution when the sheet has no such table. A path
    // kept from the project folder on comes back under the projects folder sProjDir.
    velto::ExecutionsTable SP_TableProdsAttribsQuery(const std::shared_ptr<cadm::Sheet>& oSheet,
                                                     QString sProjDir);

    // Brings the assembly drawing of every execution up to date (clsVelto_DrawingUpdate.cpp):
    // the active drawing and the drawing each execution's lookup finds (opened visibly when
    // not open, left open unsaved; field 11 of the row names it). Each drawing covers the rows
    // whose field 11 names it, from the first to the last of them (a drawing none names covers
    // all). With bItemsUpdate: the item references in the texts, the leader notes, the balloons
    // and the parts lists of every sheet; with bTableProdsUpdate the table of variants on sheet
    // 1 of a drawing of several executions. Afterwards the records of the executions whose
    // drawing got its item numbers read those numbers as their numbers in the drawing.
    // appVer receives the CAD application's major version.
    void SP_DrawingUpdate(velto::ExecutionsTable& arrVar, const QString& sIndexName,
                          bool bItemsUpdate, bool bTableProdsUpdate, const QString& sTitleItem,
                          const QString& sTitlePnum, const QString& sTitleDesc,
                          rt::StatusReporter* sbOccu, std::int32_t& appVer);

    // ---- Executions from the assembly drawing (clsVelto_AssemblyData.cpp) ---------------------
    // Fills the last row of the table from the assembly ffn: base designation and execution
    // (sVarNumb, else the one the file name carries), mass in kilograms ("?" when 0), part
    // number, description and path. A document opened for it is closed again; a failure is
    // shown and leaves the row as it was.
    void AddAssemblyData(velto::ExecutionsTable& arrVar, const QString& ffn,
                         const QString& sVarNumb);
    // The executions the active assembly drawing shows: one row per assembly a standard view
    // shows (from the start row on), with the view's sheet, number, code, execution and litera,
    // the figure of its "Рис." labels and the project; then the executions the drawing's table
    // of variants keeps and no row lists. sProjDir receives the project root; lblVarCount the
    // index of each row added (it flashes for a row from the table of variants).
    void SP_VarDataFromAsseDraw(QString& sProjDir, velto::ExecutionsTable& arrVar,
                                rt::StatusLine* lblVarCount, int nStartRow = 0);

    // ---- Drawing frames and title blocks (clsVelto_Frames.cpp, clsVelto_TitleBlocks.cpp)
    // ---------- Split copies of the master drawing, one per title-block definition, in "PAMKA"
    // beside it.
    void SplitRAMKA();
    bool TitleBlockIsExist(QString& sTitBlkName, QString& sSheetSize, QString& sOrientation,
                           long& nSheetsCount, rt::StatusLine* pnStatus = nullptr);
    void TitleBlockInsert(std::shared_ptr<clsAttDoc>& oAD, const QString& sPathPAMKA,
                          const QString& sTitBlkName, long nSheetIndex, bool bSheetAdd,
                          const QString& ffnLogo, rt::StatusLine* pnStatus);
    // The title-block definitions TitleBlockInsert finds for the master drawing at that path:
    // its own and, by their file names, those of the split copies beside it. Nothing (no
    // list) when the master drawing is missing or does not read; nothing is said.
    std::optional<QStringList> TitleBlockDefNames(const QString& sPathPAMKA);
    bool FR_SheetIsDelete(long nSheetIndex);
    void AttribsFromTitleBlock(clsAttDoc& oAD, QString& sheetName, QString& nameTitle,
                               rt::StatusLine* pnStatus = nullptr);
    void AttribsToTitleBlocks(clsAttDoc& oAD, const QString& sLogoPath,
                              bool bInsertTitleBlock = false);
    // Approval-sheet text, sortament underline, view scale (clsVelto_TitleBlocks.cpp).
    void LU_Insert(const std::shared_ptr<cadm::Sheet>& oSheet, const QString& sObozLU);
    QString LU_Read(const std::shared_ptr<cadm::Sheet>& oSheet);
    void FormatSortament(clsAttDoc& oAD);
    QString ViewScale();

    // ---- Technical requirements on the drawing (clsVelto_TechReq.cpp) -------------------------
    // The requirements sketch "Технические требования" (attribute set "TT") of the active sheet
    // read back: the points (drawing form, without numbers; one empty point when none), the
    // line counts of the upper and the left block and the blocks' offsets in whole millimetres
    // from their base places (a block without a box leaves its offsets, the left block without
    // text its count, as they were). The lines a point was wrapped into come back as the one
    // point; the counts are of the lines as written. bAsterisk asks for the asterisk fixes of
    // each point. sGroups, when given, receives the catalogue group written with each point
    // (empty when the sketch holds none, or not one for each point). True when a requirement
    // text was found; the panel's text is put back afterwards.
    bool TT_Read(QStringList& sLines, bool& bAsterisk, long& nUpperCount, long& nLeftCount,
                 double& TopRight, double& TopUp, double& LeftRight, double& LeftUp,
                 rt::StatusLine* pnStatus = nullptr, QStringList* sGroups = nullptr);
    // The points (drawing form) numbered, wrapped to the requirements' column (TT_ColumnWidth
    // of the two X offsets) and written onto the active sheet: the first nCount lines into a
    // box above the title block (and above the approval-sheet text), the rest into a box to
    // its left, each moved by its offsets in millimetres; lines the frame has no room for above
    // the title block go on to its left. sGroups, one for each point, are kept with the sketch
    // for the reading. Requirements that would still run off the frame, onto the title block
    // or past the frame's top are not written: the program box says what does not fit.
    // The new requirements sketch is made whole before the old one goes, so that a failure
    // (shown as "TT_Insert: " and its description) leaves the old requirements on the sheet;
    // nothing to write leaves them too. False when nothing could be written for a drawing,
    // a refusal or a failure; the drawing is not saved.
    bool TT_Insert(const QStringList& sLines, long nCount, double TopRight, double TopUp,
                   double LeftRight, double LeftUp, rt::StatusLine* pnStatus = nullptr,
                   const QStringList& sGroups = {});
    // Called with the new requirements sketch once it is made, before it takes the old one's
    // place; what it throws fails the insertion as a refused CAD call would.
    void setTechReqSketchHook(std::function<void(const cadm::Sketch&)> hook)
    {
        mTtSketchMade = std::move(hook);
    }

    // ---- Dimensions marked with asterisks (clsVelto_TechReq.cpp) ------------------------------
    // The dimensions of the drawing (all sheets) whose text is not empty, and by reference the
    // numbers of them marked with one to four final asterisks; the panel shows the work.
    long TT_DimensionsCount(const Doc& oDrawDoc, long& a1c, long& a2c, long& a3c, long& a4c,
                            rt::StatusLine* pnStatus = nullptr);
    // Removes every "*" from the dimension texts of the active drawing; the number of
    // dimensions changed (0 without an active drawing).
    long TT_AllAsteriksRemove();
    // The point numbers the texts of the active drawing refer to («п. 3», «пп. 4, 6-8»), over
    // every sheet, ascending and each once; a single 0 when there is none or no drawing is
    // active.
    QVector<std::int16_t> TT_FindReferences(rt::StatusLine* pnStatus = nullptr);

    // ---- Drawing tools -------------------------------------------------------------------
    void FillXMLTags();
    const std::array<QString, 22>& FormattedTextTags() const { return mXMLTags; }

    // ---- Find and replace over the drawing (clsVelto_FindReplace.cpp) -------------------------
    // The 26 places: 0 sheet names, 1 sheet sketches, 2 view sketches, 3 view names, 4 view
    // labels, 5 leader notes, 6 sketched symbols, 7 balloon overrides, 8 dimensions, 9 title
    // blocks, then the table kinds 10 parts lists, 14 custom, 18 hole and 22 revision tables,
    // each followed by its parts: title, column titles, cells.
    static constexpr int kFindPlaces = 26;
    using FindPlaces = std::array<bool, kFindPlaces>;
    // [0][k] the occurrences found in place k, [1][k] those replaced.
    using FindCounts = std::array<std::array<long, kFindPlaces>, 2>;
    // An object with a text and a formatted text: a text box, a note, a view label, a dimension
    // text, a formatted table cell. SetFormattedText throws rt::Error when the CAD system
    // refuses the write.
    class FT_TextObject {
    public:
        virtual ~FT_TextObject() = default;
        virtual int Type() const = 0;
        virtual QString Text() const = 0;
        virtual QString FormattedText() const = 0;
        virtual void SetFormattedText(const QString& formatted) = 0;
    };
    // A table of one of the four kinds, as the table search reaches it.
    struct FT_Table;
    // Every progress text of a run, in order, as it is put into the panel (the panel is painted
    // only when the run serves the event queue, every few milliseconds).
    void setFindProgressHook(std::function<void(const QString&)> hook)
    {
        mFtProgress = std::move(hook);
    }

    // One run over the chosen sheets (bArrSheets: element 0 only the active sheet, else
    // element n the n-th sheet) and places, or over the selection; the counts are added to
    // arrFindReplace and the places met in selection mode set in bArrFindIn. nCompareMetod 0
    // exact, 1 ignoring letter case; bWholeWord is read by nothing, bFindByMask only by
    // TextFindReplace; bSelDim marks the dimension texts edited by hand.
    void FT_FindReplaceText(bool bReplace, const QString& sFind, const QString& sReplace,
                            long nCompareMetod, bool bWholeWord, bool bFindByMask,
                            bool bOnlySelected, std::vector<bool>& bArrSheets,
                            FindPlaces& bArrFindIn, FindCounts& arrFindReplace, bool bSelDim,
                            rt::StatusLine* oPanel, long& nNullCount);
    // "1, 2, …, N" for the sheets of the active drawing and the active sheet's number; empty
    // when the active document is not a drawing.
    QString FT_SheetsList(long& nCurrSheet, rt::StatusLine* pnStatus);
    // One table; nTablesCount numbers the untitled ones (the parts of the kind are the places
    // nTableTitle, nColumnTitle, nCells).
    void FT_TableFindReplace(const QString& sSheetNameColon, const QString& sFind,
                             const QString& sReplace, bool bReplace, FT_Table& oTable,
                             long& nTablesCount, const FindPlaces& bArrFindIn,
                             FindCounts& arrFindReplace, int nTableTitle, int nColumnTitle,
                             int nCells, long nCompareMetod, bool bWholeWord, bool bFindByMask,
                             rt::StatusLine* oPanel);
    // One object with a formatted text; oDrawSketch is the sketch that holds a text box (it
    // is opened for editing for the write), none for other objects.
    void FT_ObjectTextReplace(FT_TextObject& oObject, bool bReplace, const QString& sFind,
                              const QString& sReplace, const QString& sStatusFind,
                              const QString& sStatusReplace, long& findCount, long& replaceCount,
                              long nCompareMetod, bool bWholeWord, bool bFindByMask,
                              rt::StatusLine* oPanel, cadm::Sketch* oDrawSketch, bool bSelDim);
    // Replaces in a formatted text only where its plain text shows the search text, leaving
    // the tags of FormattedTextTags intact; found counts come from the plain text. Linear in
    // the text; the stop is polled every kFindStopStride occurrences, and a stopped text stays
    // as it was (false, its replacements not counted).
    bool FT_FormatedTextReplaced(bool bReplace, const QString& sText, QString& sFtext,
                                 const QString& sFind, const QString& sReplace, long& findCount,
                                 long& replaceCount, long nCompareMetod, bool bWholeWord,
                                 bool bFindByMask);
    // The hand-edit mark of a dimension's formatted text: the program's own marks removed and,
    // with bSelDim, every non-empty piece outside the value placeholder marked anew.
    static QString FT_DimensionMarked(const QString& sFtext, bool bSelDim,
                                      const QString& decimalSeparator);

    // ---- View names and labels (clsVelto_ViewNames.cpp) -----------------------------------------
    // Names the labelled views of the active drawing with letters in reading order, sheet by
    // sheet, and shows each label's scale only where it differs from the compared scale
    // (sShowViewScaleIf "0" the drawing's main scale, "1" the parent view's) and the parent
    // view's sheet number where the parent lies on another sheet. sViewNameLanguage "0"
    // Cyrillic letters, "1" Latin ones.
    void RenameDrawingViews(const QString& sShowViewScaleIf, const QString& sViewNameLanguage);

    // ---- Sketched symbols (clsVelto_Symbols.cpp) ------------------------------------------------
    // Deletes from the drawing those of the named sketched-symbol definitions that no symbol on
    // any of its sheets uses; a definition in use, one the drawing refuses to give up and every
    // definition not named stay. The symbols window names the definitions its insertions brought
    // into the drawing: the ones a drawing held before, the stock of a symbols drawing among
    // them, are the user's and never its leftovers. Nothing without a drawing.
    void SS_Delete(const Doc& drawing, const QStringList& definitions);

    // ---- PDF export (clsVelto_Pdf.cpp)
    // ----------------------------------------------------------- Writes the active drawing as a
    // PDF beside it (or into its project's duplicates folder) and opens it; when that does not give
    // a file, prints the drawing on the printer "Adobe PDF".
    void CreatePDF();
    // The export through the CAD application's PDF translator; true when the PDF was written.
    bool PublishPDF();

    // ---- Model replacement (clsVelto_ModelReplace.cpp)
    // ------------------------------------------- Points the drawing file's references to the old
    // model at the new one, after the user's OK, saves the drawing and lets the CAD application
    // take the new reference. True only when the drawing was saved with the new model.
    bool MV_ModelReplacementForView(const QString& ffnDrawDoc, const QString& ffnOldModel,
                                    const QString& ffnNewModel);

    // The records past the first leave OccuArray; the blocks that held them are kept for the
    // next reading, which makes its records where these were.
    void SetRecordsAside();

private:
    // Reading.
    ReadingEnd m_readingEnd = ReadingEnd::Completed;
    ExecutionTabHook m_tabHook;
    // The reserved records of the running walk that no occurrence has filled yet, by their
    // index (null where the record at that index is in use), and how many there are. A
    // reserved index holds no record until the walk asks for it: the record is made when it
    // is filled, while its memory is near.
    std::vector<const clsOccu*> m_unusedReserved;
    std::size_t m_unusedCount = 0;
    void reserveRecords(std::int32_t from, std::int32_t count);
    clsOccu& reservedRecord(std::int32_t index);
    void useReserved(std::int32_t index, const clsOccu& record);
    // The blocks of records the last reading made, and while a reading runs those of them
    // nothing holds any more: a new record is made in the place of an old one, so the memory
    // of the records is gone over once a reading instead of once to free it and again to fill
    // it anew. New records go into m_block, m_blockUsed of them so far.
    std::vector<std::weak_ptr<std::vector<clsOccu>>> m_recordBlocks;
    std::vector<std::shared_ptr<std::vector<clsOccu>>> m_spareBlocks;
    std::shared_ptr<std::vector<clsOccu>> m_block;
    std::size_t m_blockUsed = 0;
    // The texts of the old record the last one made replaced, which it may take over.
    clsOccuReplaced m_replaced;
    // The records of OccuArray are given up; the blocks only this object holds become spare.
    void giveUpRecords();
    // The reading has made its records: what is left of the old ones goes.
    void endRecordBlocks();
    // A file's path as a key that carries the hash of its path: a path is hashed once and the
    // index of the files looks it up and grows without hashing it again.
    struct PathKey {
        QString path;
        std::size_t hash = 0;
        friend bool operator==(const PathKey& a, const PathKey& b)
        {
            return a.hash == b.hash && a.path == b.path;
        }
        friend std::size_t qHash(const PathKey& k, std::size_t seed) noexcept
        {
            return k.hash ^ seed;
        }
    };
    // Every file whose path a reading met, by the characters of its path, as a number from 0:
    // the texts of one path held apart have one number. Kept with the facts of the paths.
    QHash<PathKey, std::int32_t> m_fileNumbers;
    std::vector<QString> m_filePaths; // by number, the path as first met
    std::int32_t fileNumber(const QString& path, std::size_t hash);
    // The first record of each file and execution while a reading runs (m_firstIndexLive),
    // by the execution's number and the file's number (-1 where there is none); outside a
    // reading the records are searched.
    struct FirstRecords {
        QString var;
        std::vector<std::int32_t> byFile;
    };
    std::vector<FirstRecords> m_firstRecord;
    qsizetype m_firstRecordCount = 0;
    // The first records of the execution, made when `make` and there are none yet.
    FirstRecords* firstRecordsOf(const QString& var, bool make);
    void clearFirstRecords();
    // The same index asked by the identity of the file's text. The CAD session keeps one text
    // for the name of each file, so nearly every look-up is answered without reading the text;
    // an entry counts only while its record holds that very text. Emptied whenever an entry
    // of the index above moves.
    SameTextIndex m_firstRecordBySameText;
    bool m_firstIndexLive = false;
    // The project of each component folder, found once per reading.
    struct FolderProject {
        QString projName, dirProjects;
    };
    QHash<QString, FolderProject> m_folderProjects;
    // The folder of the last file looked up there, as the text before its last separator
    // (empty when that file's path was not a plain one), and its project.
    QString m_lastFolder;
    FolderProject m_lastFolderProject;
    // What a reading derives from a component file's path alone: the hash of its text, its file
    // name and where its folder ends (plainFolderEnd). Kept from one reading to the next and
    // found by the identity of the path's text: an entry holds the text it was derived from, so
    // while it lives no other text takes that address, and a holder of the same text copies it
    // before changing it. A text whose characters no block of its own holds (made over raw
    // data, which may change in place) is derived afresh each time.
    struct PathFacts {
        QString path;
        std::size_t hash = 0;
        QString fileName;
        qsizetype folderEnd = -1;
        std::int32_t file = -1; // its number in m_fileNumbers
    };
    std::vector<PathFacts> m_pathFacts;
    SameTextIndex m_pathFactsByText;
    PathFacts m_loosePathFacts; // the facts of the last path derived without keeping them
    const PathFacts& pathFacts(const QString& path);
    // How many files the last reading met: the indexes of the next one are made that large at
    // once rather than grown step by step.
    qsizetype m_filesLastRead = 0;
    // The files the running reading could not open, each once.
    QStringList m_unreadFiles;
    void unreadFile(const QString& path);
    // The component files the CAD model left unresolved in the running reading (missing, out
    // of the project's folders, no document): the reading never opens them by their path.
    QSet<QString> m_unresolvedFiles;
    void noteFirstRecord(const clsOccu& record, std::int32_t index);
    std::int32_t firstRecordOf(const QString& ffn, const QString& sVar, std::int32_t oc);
    // Gives up the reserved records no occurrence filled, from index `from` on, remapping
    // OccuID, ZagotID and SubstituteID; oc becomes the new upper bound.
    void compactReserved(std::int32_t from, std::int32_t& oc);
    std::vector<std::int32_t> m_compactMap; // old index to new, kept for its memory
    // A document by its full path: the open one, else opened unseen (opened tells which);
    // null when it cannot be opened, or when the reading met it as a component the model left
    // unresolved (the file is then noted as unread).
    Doc openForReading(const QString& ffn, bool& opened);
    // Attached to a running CAD application, without starting one and without a message.
    bool attachQuietly();
    // The next running position of an occurrence: a 32-bit number that stays at its largest.
    static void nextPosition(std::int32_t& position)
    {
        if (position < std::numeric_limits<std::int32_t>::max()) ++position;
    }
    // Closes every unseen document that is open now and was not in `before`, the last opened
    // first: what a reading opened, the files its documents brought with them included.
    void closeOpenedSince(const std::vector<Doc>& before);
    // The open document whose component definition this is; none when no open one holds it.
    Doc ownerOf(const std::shared_ptr<cadm::ComponentDefinition>& definition) const;
    // The stop flag for every record; the event queue is serviced at most every few
    // milliseconds (the shared pacer's interval) so that a large assembly is not read at the
    // pace of the queue, and after every file the reading opened, which may take long.
    bool pollStop();
    // The next poll, and the next stop point of any kind, services the event queue.
    void restartPolls();
    // A stop point between the steps of the reading: the shared pacer's pass when due, and the
    // stop flag.
    static bool stopPoint();
    // The record panel's and the state panel's texts of the record the reading is at ("12 /
    // 2000", "Найдено  ..."). A reading makes thousands of records between two passes of the
    // events and only the texts that stand at a pass are ever seen: while a reading runs they
    // are made and written into the bar only before each pass of the shared pacer, before a
    // message or another text of the bar (the pacer's showHeld) and at the reading's end, as
    // the last record's texts; outside a reading at once.
    struct RecordStatus {
        rt::StatusReporter* bar = nullptr;
        std::int32_t at = 0, of = 0;
        QString code, name;
        QStringView what;
        bool waiting = false;
    };
    RecordStatus m_recordStatus;
    bool m_holdRecordStatus = false;
    void noteRecordStatus(rt::StatusReporter* bar, std::int32_t at, std::int32_t of,
                          const QString& code, QStringView what, const QString& name);
    void showRecordStatus();
    // The held texts shown, and the texts written at once from here on.
    void releaseRecordStatus();
    static constexpr unsigned kPollsPerClockRead = 16;
    unsigned m_pollsUnread = kPollsPerClockRead - 1; // polls since the clock was last read
    // Parts lists: whether an item number read from a parts list may be used.
    bool ItemNumberCheck(const QString& item);

    // Drawing update: an item number up to its first alternative ("12 или 13" gives 12).
    static QString PoziWithoutAlternative(const QString& sPozi);
    // Drawing update: the balloons of one sheet (counter advanced per value set, shown against
    // total); the item number of the component a file path or part number names ("" when
    // none); the text an item shows once its number changed.
    friend struct DrawingUpdateTestAccess;
    void SP_BalloonUpdate(const std::shared_ptr<cadm::Sheet>& oSheet, long& counter, long total,
                          rt::StatusReporter* sbOccu);
    QString SP_PoziFind(const QString& key) const;
    static QString SP_PoziToText(const QString& text, const QString& number);

    // Assembly drawings and drawing formats.
    friend struct DrawingLookupTestAccess;
    static QString LatestDrawingFileName(const QString& folder, const QString& name);
    static QString DrawingFileCopyNumber(const QString& fileName, const QString& name);
    QString SP_DrawingSheetsSize(const QString& ffnDrawing, QString& sOboz, QString& sPrim,
                                 long appVer);
    // The normal files of a folder, in name order, whose names are the designation (taken
    // literally, letter case ignored) followed by a text matching one of the tails (Like
    // patterns, letter case ignored). None for an empty folder or designation, or for a
    // designation holding a path separator or "..".
    static QStringList DrawingFilesLike(const QString& folder, const QString& designation,
                                        const QStringList& tails);

    // Frames and title blocks.
    friend struct FramesTestAccess;
    friend struct VeltoTitleDataTestAccess;
    bool TitleBlockDefIsExist(Doc& oSourceDoc, const QString& sPathPAMKA,
                              const QString& sTitBlkName);
    void TitleBlockDefCopy(const Doc& oTargetDoc, Doc& oSourceDoc,
                           std::shared_ptr<cadm::SketchDefinition>& oNewDef,
                           const QString& sTitBlkName, const QString& ffnLogo);
    void TitleBlockLogoInsert(const std::shared_ptr<cadm::SketchDefinition>& oDef,
                              const QString& ffnLogo);
    QStringList ArrayPromptStrings(clsAttDoc& oAD, const QString& sTitBlkName, long nSheetsCount);
    QString PromptAttributeCode(const QString& sPrompt) const;
    void CommaSplitThree(QString& s1, QString& s2, QString& s3, const QString& sText) const;
    void ThreeLinesArrange(QString& o1, QString& o2, QString& o3, const QString& i1,
                           const QString& i2, const QString& i3) const;
    void SheetSketchesDeleteByAttribSet(const std::shared_ptr<cadm::Sheet>& oSheet,
                                        const QString& sSetName);
    void titleBlocksRewrite(clsAttDoc& oAD, const QString& sLogoPath);

    // PDF export: the vector resolution the clipboard names (300, 400, 600, 1200 or 2400, else
    // 600); the PDF's path for the active drawing, empty after saying why there is none.
    friend struct PdfTestAccess;
    static int PdfVectorResolution();
    QString PdfFileNameForDrawing();

    // Services.
    QString DrawingTemplatePath();
    void VeltoAddInDeactivate();
    // Material.
    QString PartMaterialAndDensity(double& density);
    // Model.
    void CustomPropertiesToModel(const Doc& model);
    // Property sets.
    void occuPropertySets(const cadm::PropertySets* sets, OccuArray& occuArray, std::int32_t i,
                          const std::array<QString, 5>& arrAttrNames, QString& sPartNumber,
                          QString& sStockNumber, QString& sDescription);
    // The custom property names of each dimension, the lists of arrAttrNames split at their
    // commas once for all the components read with the same lists.
    std::array<QString, 5> m_dimensionNamesOf;
    std::array<QStringList, 5> m_dimensionNames;
    const std::array<QStringList, 5>& dimensionNames(const std::array<QString, 5>& arrAttrNames);
    // Attachment: the attached application, while it still runs.
    bool appAlive() const;
    // The active document when it is a drawing; else null, after the program message box
    // "Должен быть активным чертеж".
    Doc activeDrawingOrSay();
    // The model of ComponentAI taken as a part (null when none or not a part).
    Doc modelAsPart();

    // Writing the specification back.
    // The records by trimmed LineOld and code, each key's indices in array order, and by file
    // name (letter case ignored, made when first asked for: only a part number written to a
    // file asks); live while a write-back runs.
    QHash<QPair<QString, QString>, std::vector<std::int32_t>> m_lineIndex;
    QHash<QString, std::vector<std::int32_t>> m_fileIndex;
    bool m_fileIndexMade = false;
    std::vector<std::int32_t> m_blankRecords;
    bool m_writeIndexLive = false;
    bool m_writeStopped = false;
    void buildWriteIndex();
    // The records of a file, letter case ignored, in array order.
    const std::vector<std::int32_t>& recordsOfFile(const QString& fullFileName);
    void noteLineOld(std::int32_t index);
    // The first record of the execution whose trimmed LineOld is the name; 0 when none.
    std::int32_t matchingRecord(const QString& name, const QString& code) const;
    // The poll of the write-back: true, and remembered, once a stop was asked for.
    bool writeStopPolled();
    // Names the occurrence after the record's line, trying numbered names where the CAD
    // application refuses it. False when a stop was asked for.
    bool renameOccurrence(cadm::ComponentDefinition& parent, cadm::Occurrence& occ, clsOccu& record,
                          bool parentPhantom, rt::StatusReporter* sbOccu);
    // The open document whose component definition this is; null when none.
    Doc documentOf(const cadm::ComponentDefinition* definition) const;

    velto::Settings& mSettings;
    QString mProgramFolder;
    std::shared_ptr<clsAttDoc>& mAttDoc;
    Attach mAttach;

    App mAipApp;
    Doc mModelDoc;
    Doc mAsseDoc;
    Doc mPartDoc;
    Doc mDrawDoc;
    std::array<QString, 22> mXMLTags;
    // Find and replace: the run's stop, seen by every poll, and the drawing it changes.
    bool mFtStopped = false;
    Doc mFtDrawing;
    QElapsedTimer mFtLastEvents; // when the run last served the event queue
    static constexpr qint64 kFtEventsIntervalMs = 15;
    unsigned mFtPollsUnread = 0;
    std::function<void(const QString&)> mFtProgress;
    std::function<void(const cadm::Sketch&)> mTtSketchMade;
    bool ftShow(rt::StatusLine* panel, const QString& text);
    bool ftPoll();
    // The stop as the search inside one long text asks for it: a poll.
    std::function<bool()> ftStop()
    {
        return [this] { return ftPoll(); };
    }
    void FT_FindReplaceInSelected(const std::vector<cadm::SelectedItem>& oSelected, bool bReplace,
                                  const QString& sFind, const QString& sReplace,
                                  FindPlaces& bArrFindIn, FindCounts& arrFindReplace, bool bSelDim,
                                  long nCompareMetod, bool bWholeWord, bool bFindByMask,
                                  rt::StatusLine* oPanel, long& nNullCount);
    void FT_TableColumnTitleReplace(FT_Table& oTable, int column, bool bReplace,
                                    const QString& sFind, const QString& sReplace,
                                    const QString& sStatusFind, const QString& sStatusReplace,
                                    long& findCount, long& replaceCount, long nCompareMetod,
                                    bool bWholeWord, bool bFindByMask, rt::StatusLine* oPanel);
    void FT_TableCellTextReplace(FT_Table& oTable, int row, int column, bool bReplace,
                                 const QString& sFind, const QString& sReplace,
                                 const QString& sStatusFind, const QString& sStatusReplace,
                                 long& findCount, long& replaceCount, long nCompareMetod,
                                 bool bWholeWord, bool bFindByMask, rt::StatusLine* oPanel);
    // The prompted-text rule of title blocks and sketched symbols over a definition's boxes.
    void ftPromptedTexts(const cadm::SketchDefinition& definition,
                         const std::function<QString(const cadm::TextBox&)>& shown,
                         const std::function<bool(const cadm::TextBox&, const QString&)>& set,
                         const QString& sBase, bool bReplace, const QString& sFind,
                         const QString& sReplace, long& findCount, long& replaceCount,
                         long nCompareMetod, bool bFindByMask, rt::StatusLine* oPanel);
    // The rule over a title block's and over a placed symbol's definition; nothing without one.
    void ftTitleBlockTexts(int sheetIndex, cadm::TitleBlock& block, const QString& sBase,
                           bool bReplace, const QString& sFind, const QString& sReplace,
                           long& findCount, long& replaceCount, long nCompareMetod,
                           bool bFindByMask, rt::StatusLine* oPanel);
    void ftSymbolTexts(cadm::SketchedSymbol& symbol, const QString& sBase, bool bReplace,
                       const QString& sFind, const QString& sReplace, long& findCount,
                       long& replaceCount, long nCompareMetod, bool bFindByMask,
                       rt::StatusLine* oPanel);
    // One sheet over the chosen places.
    void ftSheet(int sheetIndex, bool bReplace, const QString& sFind, const QString& sReplace,
                 long nCompareMetod, bool bWholeWord, bool bFindByMask,
                 const FindPlaces& bArrFindIn, FindCounts& arrFindReplace, bool bSelDim,
                 rt::StatusLine* oPanel, long& nPartsListsCount);
    QStringList mPromptStrings;
    QString mWorkText;
};
