#pragma once

// The in-process CAD application's object model: documents, their property and attribute sets,
// component definitions with mass data, occurrences and the bill of materials, drawings with
// sheets, title blocks, borders, sketches, views, parts lists, balloons, leader notes and custom
// tables. Lengths are centimetres, masses kilograms, densities g/cm³.
//
// Objects are plain structs held by shared_ptr; a document owns everything inside it. The
// enumeration values are those of the CAD automation interface that callers compare with.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

namespace cadm {

// ---- Enumerations -------------------------------------------------------------------------

enum DocumentTypeEnum : int {
    kUnknownDocumentObject = 12289,
    kPartDocumentObject = 12290,
    kAssemblyDocumentObject = 12291,
    kDrawingDocumentObject = 12292,
};

enum DrawingSheetSizeEnum : int {
    kCustomDrawingSheetSize = 9986,
    kA0DrawingSheetSize = 9993,
    kA1DrawingSheetSize = 9994,
    kA2DrawingSheetSize = 9995,
    kA3DrawingSheetSize = 9996,
    kA4DrawingSheetSize = 9997,
};

enum PageOrientationTypeEnum : int {
    kDefaultPageOrientation = 10241,
    kLandscapePageOrientation = 10242,
    kPortraitPageOrientation = 10243,
};

enum ValueTypeEnum : int {
    kIntegerType = 14593,
    kDoubleType = 14594,
    kStringType = 14595,
};

enum HorizontalTextAlignmentEnum : int {
    kAlignTextCenter = 19969,
    kAlignTextLeft = 19970,
    kAlignTextRight = 19971,
};

// Where a free text stands against its anchor: upper, it hangs from it (the anchor is its upper
// edge); lower, it stands on it (the anchor is its lower edge). Inside a box of a given size,
// where its lines stand in the box. Document files before version 6 gave the definitions'
// boxes the upper and lower numbers the other way round (DocumentFile reads them so).
enum VerticalTextAlignmentEnum : int {
    kAlignTextUpper = 25601,
    kAlignTextMiddle = 25602,
    kAlignTextLower = 25603,
};

enum BOMStructureEnum : int {
    kDefaultBOMStructure = 51969,
    kNormalBOMStructure = 51970,
    kPhantomBOMStructure = 51971,
    kReferenceBOMStructure = 51972,
    kPurchasedBOMStructure = 51973,
    kInseparableBOMStructure = 51974,
};

enum ComponentDefinitionTypeEnum : int {
    kPartComponentDefinitionObject = 83886592,
    kAssemblyComponentDefinitionObject = 83886593,
    kVirtualComponentDefinitionObject = 100675072,
};

enum ObjectTypeEnum : int {
    kComponentOccurrenceObject = 67113776,
    kBrowserFolderObject = 67113984, // our value: the CAD interface gives none we rely on
    kBrowserNodeObject = 67114240,   // our value: a node of another kind (origin, views)
    kGeneralNoteObject = 117472768,  // our value: a drawing note without leader
    kLeaderNoteObject = 117473024,
};

// The object types of drawing dimensions (linear, angular, radius, diameter, ordinate,
// ordinate set, chain) and of a dimension's text object.
enum DimensionTypeEnum : int {
    kLinearDimensionObject = 0x7003800,
    kAngularDimensionObject = 0x7004000,
    kRadiusDimensionObject = 0x7008500,
    kDiameterDimensionObject = 0x7008600,
    kOrdinateDimensionObject = 0x7008700,
    kOrdinateSetDimensionObject = 0x7008800,
    kChainDimensionObject = 0x700AD00,
    kDimensionTextObject = 0x7005D00,
};

// The object types the selection of a drawing reports for what it holds, and the types of table
// cells: value cells (parts lists, custom tables) hold a plain value, formatted cells (hole and
// revision tables) a text with formatting tags.
enum DrawingObjectTypeEnum : int {
    kSheetObject = 0x7000300,
    kDrawingViewObject = 0x7000400,
    kDrawingSketchObject = 0x7000B00,
    kPartsListObject = 0x7000E00,
    kPartsListCellObject = 0x7001300,
    kTitleBlockObject = 0x7001B00,
    kSketchedSymbolObject = 0x7002000,
    kCustomTableObject = 0x7005100,
    kCustomTableCellObject = 0x7005600,
    kBalloonObject = 0x7005800,
    kRevisionTableObject = 0x7006600,
    kHoleTableCellObject = 0x7007100,
    kHoleTableObject = 0x7007300,
    kRevisionTableCellObject = 0x7007800,
    kSelectedLeaderNoteObject = 0x7007B00, // a leader note as the selection reports it
    kDrawingViewLabelObject = 0x7009A00,
};

// How the lines of a text box are spaced: single (the font's own pitch, our value) or a
// multiple of it given by the box's spacing.
enum LineSpacingTypeEnum : int {
    kSingleLineSpacing = 29185,
    kMultipleLineSpacing = 29186,
};

enum DrawingViewTypeEnum : int {
    kStandardDrawingViewType = 10501,
    kProjectedDrawingViewType = 10504,
};

enum PartsListLevelEnum : int {
    kStructured = 46593,
    kPartsOnly = 46594,
};

enum BOMViewTypeEnum : int {
    kModelDataBOMViewType = 62465,
    kStructuredBOMViewType = 62466,
    kPartsOnlyBOMViewType = 62467,
};

// The status of a referenced-document descriptor. 49668 is the CAD system's value for a
// file that cannot be found; the other value is ours.
enum ReferenceStatusEnum : int {
    kUpToDateReferenceStatus = 49667,
    kMissingReferenceStatus = 49668,
};

// Format identifiers of the standard property sets, by position 1 to 4.
inline constexpr const char* kSummaryInformationId = "{F29F85E0-4FF9-1068-AB91-08002B27B3D9}";
inline constexpr const char* kDocumentSummaryInformationId =
    "{D5CDD502-2E9C-101B-9397-08002B2CF9AE}";
inline constexpr const char* kDesignTrackingPropertiesId = "{32853F0F-3444-11D1-9E93-0060B03C1CA6}";
inline constexpr const char* kUserDefinedPropertiesId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

// Positions (1-based) of the design-tracking properties callers reach by number.
inline constexpr int kPartNumberPos = 2;
inline constexpr int kMaterialPos = 10;
inline constexpr int kDescriptionPos = 14;
inline constexpr int kStockNumberPos = 37;

// ---- Attribute sets ------------------------------------------------------------------------

struct Attribute {
    QString name;
    int valueType = kStringType;
    QVariant value; // int for 14593, double for 14594, text for 14595
};

struct AttributeSet {
    QString name;
    std::vector<Attribute> attributes;

    bool NameIsUsed(const QString& attrName) const;
    Attribute* Item(const QString& attrName); // null when missing
    Attribute& Add(const QString& attrName, int valueType,
                   const QVariant& value); // throws when used
    void Remove(const QString& attrName);
};

struct AttributeSets {
    std::vector<std::shared_ptr<AttributeSet>> sets;

    bool NameIsUsed(const QString& setName) const;
    std::shared_ptr<AttributeSet> Item(const QString& setName) const; // null when missing
    AttributeSet* Find(const QString& setName) const; // Item without a share: null when missing
    std::shared_ptr<AttributeSet> Add(const QString& setName); // throws when used
    void Remove(const QString& setName);
    int Count() const { return int(sets.size()); }
    bool empty() const { return sets.empty(); }
};

// ---- Property sets -------------------------------------------------------------------------

struct Property {
    QString name;
    QVariant value;
    int id = 0;
};

struct PropertySet {
    QString name;         // e.g. "Design Tracking Properties"
    QString internalName; // the format identifier
    std::vector<Property> properties;

    Property* ItemByName(const QString& propName);
    const Property* ItemByName(const QString& propName) const;
    Property& Item(int position);                                  // 1-based; throws out of range
    Property& Add(const QVariant& value, const QString& propName); // throws when used
    int Count() const { return int(properties.size()); }
};

struct PropertySets {
    std::vector<std::shared_ptr<PropertySet>> sets;

    // The four standard sets with their fixed property lists.
    static PropertySets standard();
    std::shared_ptr<PropertySet> Item(int position) const;                // 1-based; throws
    std::shared_ptr<PropertySet> ItemByFormatId(const QString& id) const; // throws when missing
    // Item and ItemByFormatId without a share and without throwing: null when missing.
    PropertySet* At(int position) const;
    PropertySet* FindByFormatId(const QString& id) const;
    int Count() const { return int(sets.size()); }
};

// ---- Materials, mass, work points ----------------------------------------------------------

struct Material {
    QString name;
    double density = 0; // g/cm³
};

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct MassProperties {
    double mass = 0;   // kg
    double volume = 0; // cm³
    double area = 0;   // cm²
    Point3 centerOfMass;
};

struct WorkPoint {
    QString name;
    Point3 point;
    bool visible = true;
    bool grounded = false;
    AttributeSets attributeSets;
};

struct Document;
struct ComponentDefinition;

// ---- Assemblies ----------------------------------------------------------------------------

struct Occurrence {
    QString name;
    QString referencedFile;             // absolute path in memory; relative in the file
    std::shared_ptr<Document> document; // the referenced document, once loaded
    std::shared_ptr<ComponentDefinition> virtualDefinition; // a virtual component's own definition
    int bomStructure = kDefaultBOMStructure; // default: the definition's own structure
    bool visible = true;
    bool suppressed = false;
    Point3 position; // placement of the component's origin
    AttributeSets attributeSets;

    bool isVirtual() const { return bool(virtualDefinition); }
    ComponentDefinition* Definition() const;
    int BOMStructure() const;
};

// ---- Browser ------------------------------------------------------------------------------

// A node of the model browser: an occurrence (labelled by its name), a folder holding nodes,
// or a node of another kind (origin, representations) with a label of its own. A top-level
// node may hold folders of its own.
struct BrowserNode {
    int nativeType = kComponentOccurrenceObject;
    QString label;                          // a folder's name, or the text of another node
    std::shared_ptr<Occurrence> occurrence; // an occurrence node's occurrence
    std::vector<std::shared_ptr<BrowserNode>> children;

    bool isFolder() const { return nativeType == kBrowserFolderObject; }
    QString Label() const;
};

// The pane "AmBrowserArrangement" of an assembly: its top node's children keep the browser
// order. Misuse (a node not in the pane, folders nested deeper) throws.
struct BrowserPane {
    QString internalName = QStringLiteral("AmBrowserArrangement");
    std::shared_ptr<BrowserNode> topNode = std::make_shared<BrowserNode>();

    // Moves a node to just before or after the target; both lie under the same parent.
    void Reorder(std::shared_ptr<BrowserNode> target, bool before,
                 std::shared_ptr<BrowserNode> moved);
    // A folder at the top level (no parent) or inside a top-level node, holding the nodes
    // (taken from where they are); it stands where the first of them stood.
    std::shared_ptr<BrowserNode> AddBrowserFolder(const QString& name,
                                                  std::vector<std::shared_ptr<BrowserNode>> nodes,
                                                  std::shared_ptr<BrowserNode> parent = nullptr);
    // Deletes a folder; its nodes take its place.
    void DeleteBrowserFolder(std::shared_ptr<BrowserNode> folder);
    // The folders directly under a node (the top node when none is given).
    std::vector<std::shared_ptr<BrowserNode>>
    Folders(std::shared_ptr<BrowserNode> parent = nullptr) const;
    // The node of an occurrence, wherever it lies; null when it has none.
    std::shared_ptr<BrowserNode> NodeOf(const Occurrence& occurrence) const;
    // The node holding this one (the top node for a top-level node); null when not in the pane.
    std::shared_ptr<BrowserNode> ParentOf(const BrowserNode& node) const;
};

// ---- Bill of materials ---------------------------------------------------------------------

struct BOMRow {
    // The definitions the row stands for (a virtual component's row holds its definition;
    // a file's row its document's, once loaded) and their files (empty for a virtual one).
    std::vector<std::shared_ptr<ComponentDefinition>> componentDefinitions;
    QStringList componentFiles;
    QString itemNumber;
    QString itemQuantity;
    bool quantityOverridden = false; // written by the user: kept when the rows are rebuilt
};

struct BOMView {
    QString name;
    int viewType = kModelDataBOMViewType;
    std::vector<BOMRow> rows;
};

// The rows are built from the structure each time the views are asked for: one row a
// definition, item numbers and written quantities kept from the rows before.
struct BOM {
    bool StructuredViewEnabled = false;
    bool PartsOnlyViewEnabled = false;
    std::vector<BOMView> views; // as last built (or read)
};

// ---- Derived components --------------------------------------------------------------------

struct FileDescriptor {
    QString FullFileName;
    int ReferenceStatus = kUpToDateReferenceStatus; // kMissingReferenceStatus: no such file
};

// A derived part or derived assembly component: the document it is made from and its links.
struct DerivedComponent {
    QString file; // absolute in memory
    bool mirror = false;
    bool LinkedToFile = true;
    bool SuppressLinkToFile = false;

    FileDescriptor ReferencedDocumentDescriptor() const;
};

struct ComponentDefinition {
    int type = kPartComponentDefinitionObject;
    int bomStructure = kNormalBOMStructure;

    // Part data (no geometry kernel: what a solid would give is stored).
    double volume = 0; // cm³
    double area = 0;   // cm²
    Point3 centerOfMass;
    QString materialName; // the part's material, an entry of the document's material list
    std::vector<Material> materials; // the part's material list

    // Derived components (a part made from a blank) and table members.
    std::vector<DerivedComponent> derivedPartComponents;
    std::vector<DerivedComponent> derivedAssemblyComponents;
    bool isiPartMember = false, isiPartFactory = false;
    bool isiAssemblyMember = false, isiAssemblyFactory = false;

    // Assembly data.
    std::vector<std::shared_ptr<Occurrence>> occurrences;
    std::shared_ptr<BrowserPane> browserPane; // "AmBrowserArrangement"; made when asked for
    BOM bom;

    // Virtual component: no file, a quantity of its own.
    QString virtualQuantity;
    std::shared_ptr<PropertySets> virtualProperties;

    std::vector<std::shared_ptr<WorkPoint>> workPoints;
    AttributeSets attributeSets;

    // The file of the first derived part component (the blank); empty when there is none.
    QString baseComponentFile() const;
    // Every file the derived components name.
    QStringList derivedComponentFiles() const;

    // Occurrence names: a name another occurrence holds, or an empty one, is refused (the
    // name stays as it was) and the call returns false.
    bool RenameOccurrence(Occurrence& occurrence, const QString& name);
    // A name no occurrence holds: the name itself, else the first free "name:n".
    QString UniqueOccurrenceName(const QString& name) const;
    // A virtual occurrence (definition type 100675072) under a free name.
    std::shared_ptr<Occurrence> AddVirtual(const QString& name);

    // The browser pane by its internal name (exact); null for another name. Its occurrence
    // nodes follow the occurrences: new ones are appended, removed ones dropped.
    BrowserPane* BrowserPaneNamed(const QString& internalName);

    // The views of the bill of materials, rows rebuilt from the structure: the model-data view
    // always, the structured and parts-only views when switched on.
    std::vector<BOMView>& BOMViews();
    BOMView* BOMViewOfType(int viewType); // null when that view is not there

    Material* MaterialByName(const QString& name); // exact, first match
    // Adds a material to the list; throws when the name is empty or already listed.
    Material& AddMaterial(const QString& name, double density);
    // Work points: a new one gets the next free default name; a name another work point holds
    // is refused (the name stays as it was) and the call returns false.
    std::shared_ptr<WorkPoint> AddWorkPoint(const Point3& at);
    bool RenameWorkPoint(WorkPoint& point, const QString& name);
    void DeleteWorkPoint(const std::shared_ptr<WorkPoint>& point);
    const Material* ActiveMaterial() const;
    // Mass properties: density × volume for a part; the sum over the components for an
    // assembly (suppressed and reference components left out), with the combined centre.
    MassProperties massProperties() const;
};

// ---- Drawings ------------------------------------------------------------------------------

struct TextBox {
    QString text;          // the shown text
    QString formattedText; // with <Prompt>, <StyleOverride>, <Br/> tags
    QPointF position;      // cm, sheet coordinates of the anchor
    double rotation = 0;   // radians
    int horizontalJustification = kAlignTextLeft;
    int verticalJustification = kAlignTextUpper;
    double width = 0, height = 0; // fitted box size, 0 when not fitted
    QString style;
    double fontSize = 0.35; // cm
    int lineSpacingType = kSingleLineSpacing;
    double lineSpacing = 1; // the multiple of the pitch for kMultipleLineSpacing
    AttributeSets attributeSets;
};

struct SketchLine {
    QPointF start, end;
    double lineWeight = 0.035; // cm
};

struct Picture {
    QByteArray png;   // the picture itself
    QPointF position; // lower-left corner, cm
    double width = 0, height = 0;
};

struct Sketch {
    QString name;
    std::vector<SketchLine> lines;
    std::vector<std::shared_ptr<TextBox>> textBoxes;
    std::vector<std::shared_ptr<Picture>> pictures;
    AttributeSets attributeSets;

    // Edit mode: text boxes are added and changed while the sketch is open for editing. Not
    // stored; a sketch is closed when it is read.
    bool inEdit = false;
    void Edit() { inEdit = true; }
    void ExitEdit() { inEdit = false; }

    // Writes the formatted text of one of its text boxes, the shown text following it (tags
    // dropped, <Br/> a CR LF). Refused with rt::Error while the sketch is not open for editing
    // or when the box is not one of its own; the box is then left as it was.
    void SetTextBoxFormattedText(TextBox& box, const QString& formatted);
};

// A definition of a title block, a border or a sketched symbol: a named sketch.
struct SketchDefinition {
    QString name;
    Sketch sketch;

    // The prompted text boxes (formatted text holding a <Prompt> tag), in sketch order.
    std::vector<std::shared_ptr<TextBox>> promptedTextBoxes() const;
    // A deep copy (its own text boxes and pictures), as copying into another drawing makes.
    std::shared_ptr<SketchDefinition> clone() const;
};

struct TitleBlock {
    QString definitionName;
    QStringList promptStrings; // values of the prompted boxes, in their order
    AttributeSets attributeSets;

    // Sets the text this title block shows in a prompted box of its definition; the values
    // before it that are missing become empty. False when the box is no prompted box of the
    // definition.
    bool SetPromptResultText(const SketchDefinition& definition, const TextBox& box,
                             const QString& text);
};

struct Border {
    QString definitionName; // empty: the default border
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0; // cm
};

// The label of a drawing view: shown or not, and its formatted text, in which
// "<DrawingViewName/>" and "<DrawingViewScale/>" stand for the view's name and scale.
struct DrawingViewLabel {
    bool visible = false;
    QString formattedText = QStringLiteral("<DrawingViewName/>");
};

// A view's scale as its label shows it: "1:2", "2:1", "1:2,5" (decimal comma).
QString ViewScaleText(double scale);

struct DrawingView {
    QString name;
    int viewType = kStandardDrawingViewType;
    QString parentView;                 // name of the parent view; empty for a base view
    QString referencedFile;             // the model shown; absolute in memory
    std::shared_ptr<Document> document; // the model shown, once loaded (not stored)
    double scale = 1;
    QPointF position;             // cm, the centre of the view
    double width = 0, height = 0; // cm, the view's extent on the sheet; 0 when not known
    std::vector<std::shared_ptr<Sketch>> sketches;
    AttributeSets attributeSets;
    DrawingViewLabel label;

    // The view's left and top edges on the sheet (cm, Y upwards).
    double Left() const { return position.x() - width / 2; }
    double Top() const { return position.y() + height / 2; }

    // The label's text as the sheet shows it: its formatted text with the view's name and scale
    // in place of their tags, other tags dropped, <Br/> a CR LF; cut with kShownTextCutMark
    // where the placeholders put in more than ExpandedFormattedText allows.
    QString LabelText() const;
};

struct PartsListRow {
    QStringList cells;
    QStringList referencedFiles; // none for a virtual component's row
    // In memory, for a list made from a bill of materials: the definitions of its BOM row.
    std::vector<std::shared_ptr<ComponentDefinition>> componentDefinitions;
};

// A parts-list style: the column titles its lists show.
struct PartsListStyle {
    QString name;
    QStringList columnTitles;
};

// The columns of a parts list whose style names none.
QStringList defaultPartsListColumns();

// What a parts-list column shows, known by its title (letter case ignored): the item number,
// the quantity, the part number and the description of the bill of materials; any other title
// names a property of the row's document (the first set that has it).
enum class PartsListColumnKind { Item, Quantity, PartNumber, Description, Property };
PartsListColumnKind partsListColumnKind(const QString& title);

struct PartsList {
    QString title; // empty: the list has no title of its own
    QString viewName;
    QString styleName;
    int level = kStructured;
    QPointF position;
    QStringList columnTitles;
    std::vector<PartsListRow> rows;
    AttributeSets attributeSets;
    // In memory, for a list made from a bill of materials: the model whose BOM it shows and
    // the BOM view its rows come from.
    std::shared_ptr<Document> model;
    int bomViewType = kStructuredBOMViewType;

    int RowCount() const { return int(rows.size()); }
    int ColumnCount() const { return int(columnTitles.size()); }
    // The 0-based column with that title (letter case ignored), the last of several; -1 when
    // none has it.
    int ColumnIndex(const QString& title) const;
    // Sorts the rows by a column (0-based): numbers by value before texts, texts in order;
    // rows that compare equal keep their order. A column out of range changes nothing.
    void Sort(int column, bool ascending = true);
};

struct BalloonValueSet {
    QString itemNumber;
    QString overrideText;
    QStringList referencedFiles;
    int partsListRow = 0; // 1-based row of the parts list it shows; 0: none
    int partsList = 1;    // that list: 1-based among the parts lists of the balloon's sheet
};

struct Balloon {
    std::vector<BalloonValueSet> valueSets;
    QPointF position;
    AttributeSets attributeSets;
};

// A drawing note: a general note, or a leader note (117473024) attached to the geometry of a
// view, its leader's first leaf node attached to a view of its own.
struct DrawingNote {
    int type = kLeaderNoteObject;
    QString text;
    QString formattedText;
    QPointF position;
    QPointF leaderPoint;
    QString attachedFile;       // the model of the entity the leader points at
    QString attachedView;       // the view of the geometry the note is attached to
    QString leaderAttachedView; // the view its leader's first leaf node is attached to
    AttributeSets attributeSets;

    bool isLeaderNote() const { return type == kLeaderNoteObject; }
};

struct CustomTableColumn {
    QString title;
    double width = 0; // cm; 0: not set
    int horizontalAlignment = kAlignTextCenter;
};

// A table of texts placed on a sheet, with one height a row (0: not set). A row may hold fewer
// texts than the table has columns (as read from a file): the missing cells read empty.
// Indices are 0-based and out of range throw rt::Error.
struct CustomTable {
    QString title;
    bool showTitle = true;
    QPointF position;
    std::vector<CustomTableColumn> columns;
    std::vector<QStringList> rows;
    std::vector<double> rowHeights;
    AttributeSets attributeSets;

    int ColumnCount() const { return int(columns.size()); }
    int RowCount() const { return int(rows.size()); }
    // The first column with that title (exact); -1 when none has it.
    int ColumnIndex(const QString& title) const;
    // A column with empty cells, appended (position -1) or inserted before the position.
    CustomTableColumn& AddColumn(const QString& columnTitle, int position = -1);
    void DeleteColumn(int column);
    // A row of texts (missing ones empty, extra ones dropped), appended (position -1) or
    // inserted before the position.
    QStringList& AddRow(int position = -1, const QStringList& texts = {}, double height = 0);
    void DeleteRow(int row);
    // Moves a row so that it stands at the position afterwards.
    void MoveRow(int row, int position);
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);

private:
    void checkColumn(int column, bool end = false) const;
    void checkRow(int row, bool end = false) const;
};

struct SketchedSymbol {
    QString definitionName;
    QString name;                      // empty: the drawing shows the definition's name
    QPointF position;                  // cm, where the definition's origin stands
    std::vector<QPointF> leaderPoints; // the leader's points, none for a symbol without leader
    double rotation = 0;               // radians, about the position
    double scale = 1;                  // the definition's size multiplied
    QStringList promptStrings;
    AttributeSets attributeSets;

    // The name the drawing shows: the symbol's own, else its definition's.
    QString DisplayName() const { return name.isEmpty() ? definitionName : name; }
    // A point of the definition's sketch as it stands on the sheet: scaled, turned, moved.
    QPointF SheetPoint(const QPointF& sketchPoint) const;

    // Sets the text this symbol shows in a prompted box of its definition, as a title block
    // does; false when the box is no prompted box of the definition.
    bool SetPromptResultText(const SketchDefinition& definition, const TextBox& box,
                             const QString& text);
};

// A cell of a table: a value cell (kPartsListCellObject, kCustomTableCellObject) holds its
// value; a formatted cell (kHoleTableCellObject, kRevisionTableCellObject) its formatted text.
struct TableCell {
    int type = kHoleTableCellObject;
    QString value;         // a value cell's text
    QString formattedText; // a formatted cell's text with its tags

    bool isValueCell() const
    {
        return type == kPartsListCellObject || type == kCustomTableCellObject;
    }
    bool isFormattedCell() const
    {
        return type == kHoleTableCellObject || type == kRevisionTableCellObject;
    }
    // The shown text: the value of a value cell; the formatted text with tags dropped and <Br/>
    // a CR LF for any other.
    QString Text() const;
};

// A hole table or a revision table: a title, titled columns and rows of cells. A row may hold
// fewer cells than the table has columns (as read from a file): the missing cells read empty
// and Cell() adds them to its row. Indices are 0-based and out of range throw rt::Error.
struct DrawingTable {
    int type = kHoleTableObject; // kHoleTableObject or kRevisionTableObject
    QString title;
    QPointF position; // upper-left corner, cm
    QStringList columnTitles;
    std::vector<std::vector<TableCell>> rows;
    AttributeSets attributeSets;

    // The kind of cell the table's own cells have.
    int cellType() const
    {
        return type == kRevisionTableObject ? kRevisionTableCellObject : kHoleTableCellObject;
    }
    int ColumnCount() const { return int(columnTitles.size()); }
    int RowCount() const { return int(rows.size()); }
    TableCell& Cell(int row, int column);
    // A row of formatted cells of the table's kind holding the texts (missing ones empty).
    std::vector<TableCell>& AddRow(const QStringList& texts = {});
};

// The text of a dimension: its formatted text holds "<DimensionValue/>" (or the pair
// "<DimensionValue></DimensionValue>") where the measured value stands; text typed by hand
// stands around it or in its place.
struct DimensionText {
    int type = kDimensionTextObject;
    QString value; // the measured value as the drawing shows it, e.g. "25"
    QString formattedText = QStringLiteral("<DimensionValue/>");

    // The shown text: the value in place of its placeholder, other tags dropped, <Br/> a line
    // break (LF); cut with kShownTextCutMark where the value's placeholders put in more than
    // ExpandedFormattedText allows.
    QString Text() const;
};

struct Dimension {
    int type = kLinearDimensionObject;
    QPointF position; // cm, the centre of its text
    DimensionText text;
    AttributeSets attributeSets;
};

// A formatted text as a box, note, label or cell shows it: <Br/> a CR LF, every other tag
// dropped.
QString ShownOfFormattedText(QString formatted);

// The most characters the placeholders of a formatted text (a dimension's value, a view's name
// and scale) put into its shown text, together: a text repeating a long value's placeholder
// would otherwise grow without bound. The text is cut where they reach it, and
// kShownTextCutMark ends the shown text. The formatted text's own characters are not counted.
constexpr qsizetype kShownTextLimit = 65536;
inline const QString kShownTextCutMark = QStringLiteral("…");

// One placeholder of a formatted text and the text it stands for.
struct Placeholder {
    QLatin1String tag;
    QString text;
};

// The formatted text with each placeholder replaced by its text, in one pass (a text put in
// is not searched again); where the texts put in would pass kShownTextLimit characters, it is
// cut there (the rest of the formatted text dropped, an unclosed tag at the cut too) and cut is
// set. Its other tags stay.
QString ExpandedFormattedText(const QString& formatted, std::initializer_list<Placeholder> tags,
                              bool& cut);

// True for the seven dimension object types.
bool isDimensionType(int type);

struct Sheet {
    QString name;
    int size = kA3DrawingSheetSize;
    int orientation = kLandscapePageOrientation;
    double width = 42.0, height = 29.7; // cm
    bool excludeFromCount = false;      // left out of the drawing's sheet count
    std::shared_ptr<Border> border;
    std::shared_ptr<TitleBlock> titleBlock;
    std::vector<std::shared_ptr<Sketch>> sketches;
    std::vector<std::shared_ptr<DrawingView>> drawingViews;
    std::vector<std::shared_ptr<PartsList>> partsLists;
    std::vector<std::shared_ptr<Balloon>> balloons;
    std::vector<std::shared_ptr<DrawingNote>> drawingNotes; // general and leader notes, in order
    std::vector<std::shared_ptr<CustomTable>> customTables;
    std::vector<std::shared_ptr<SketchedSymbol>> sketchedSymbols;
    std::vector<std::shared_ptr<Dimension>> dimensions;
    std::vector<std::shared_ptr<DrawingTable>> holeTables;
    std::vector<std::shared_ptr<DrawingTable>> revisionTables;
    AttributeSets attributeSets;

    // A custom table in one call: the titles name the columns (their count is the column
    // count), the contents fill the rows row by row, the widths and heights (cm) are optional.
    std::shared_ptr<CustomTable> AddCustomTable(const QString& tableTitle, const QPointF& at,
                                                int rowCount, const QStringList& columnTitles,
                                                const QStringList& contents = {},
                                                const std::vector<double>& columnWidths = {},
                                                const std::vector<double>& heights = {});
    void DeleteCustomTable(const std::shared_ptr<CustomTable>& table);
    // Removes a parts list from the sheet; one not on it changes nothing.
    void DeletePartsList(const std::shared_ptr<PartsList>& list);
    std::shared_ptr<DrawingView> ViewNamed(const QString& viewName) const; // exact; null
    // A symbol of a definition of the sheet's drawing placed at a point: with a leader whose
    // only point is that point, or without one; its prompt strings (one a prompted box of the
    // definition, missing ones empty, extra ones dropped). Throws rt::Error for a definition
    // the sheet's drawing does not hold, a scale that is not positive, or a sheet no drawing
    // holds.
    std::shared_ptr<SketchedSymbol> AddSketchedSymbol(const std::shared_ptr<SketchDefinition>& def,
                                                      const QPointF& at, bool withLeader,
                                                      double rotation = 0, double scale = 1,
                                                      const QStringList& promptStrings = {});

    // In memory, not stored: the drawing that holds the sheet, set when the drawing adds or
    // reads it; empty for a sheet no drawing holds.
    std::weak_ptr<Document> parent;
    std::shared_ptr<Document> Parent() const { return parent.lock(); }
};

// ---- Referenced files ----------------------------------------------------------------------

// A file a document refers to (the model a drawing view shows, an occurrence's file, a derived
// component's file), as the windowless file server lists it. Pointing it at another file makes
// every reference of its document to the old file the other one.
struct ReferencedFileDescriptor {
    Document* document = nullptr; // the referring document
    QString FullFileName;         // the file referred to, absolute
    int ReferenceStatus = kUpToDateReferenceStatus;

    // Throws rt::Error, the document unchanged, when the other file is missing, does not read
    // as a document, is no part or assembly (a drawing, the referring document itself), or is
    // a document of another type than the one the referred file's extension names.
    void ReplaceReference(const QString& newFullFileName);
};

// ---- Documents -----------------------------------------------------------------------------

struct Document : std::enable_shared_from_this<Document> {
    int type = kPartDocumentObject;
    QString fullFileName;     // empty until saved
    QString fullDocumentName; // the file name, or the caption of a new document
    QString displayName;
    PropertySets propertySets = PropertySets::standard();
    AttributeSets attributeSets;
    QByteArray thumbnail; // PNG, may be empty

    // Part or assembly.
    std::shared_ptr<ComponentDefinition> componentDefinition;

    // Drawing.
    std::vector<std::shared_ptr<Sheet>> sheets;
    int activeSheet = 0; // index into sheets
    std::vector<std::shared_ptr<SketchDefinition>> titleBlockDefinitions;
    std::vector<std::shared_ptr<SketchDefinition>> borderDefinitions;
    std::vector<std::shared_ptr<SketchDefinition>> sketchedSymbolDefinitions;
    std::vector<PartsListStyle> partsListStyles; // none listed: the default columns

    bool dirty = false;  // changed since it was read or written
    bool visible = true; // shown in a window (false: opened for reading only)
    // How often the document was saved: one read from its file counts as saved once, a new
    // one 0. Not stored.
    int saveCount = 0;

    static std::shared_ptr<Document> create(int type);

    bool isPart() const { return type == kPartDocumentObject; }
    bool isAssembly() const { return type == kAssemblyDocumentObject; }
    bool isDrawing() const { return type == kDrawingDocumentObject; }

    std::shared_ptr<Sheet> ActiveSheet() const; // null without sheets
    // The drawing's sheet count, as its title blocks show it: the sheets not excluded from it.
    int CountedSheets() const;
    // Sheets: add at the end (sizes from the size code and orientation), delete, activate.
    std::shared_ptr<Sheet> AddSheet(int size = kA3DrawingSheetSize,
                                    int orientation = kLandscapePageOrientation);
    void DeleteSheet(int index);   // 0-based; throws for the only sheet
    void ActivateSheet(int index); // 0-based; throws out of range
    // True when a sheet of this drawing uses the title-block definition.
    bool TitleBlockDefinitionInUse(const QString& name) const;
    // Copies a definition of this drawing into another one (replacing one of the same name).
    std::shared_ptr<SketchDefinition> CopyTitleBlockDefinitionTo(const QString& name,
                                                                 Document& target) const;
    std::shared_ptr<SketchDefinition> TitleBlockDefinition(const QString& name) const;
    // Sketched-symbol definitions: looked up by name (exact; null when missing), in use while a
    // symbol on any sheet is placed from it, copied into another drawing (a definition of the
    // same name there replaced when asked, else kept and given back), deleted (refused with
    // rt::Error while in use or when missing).
    std::shared_ptr<SketchDefinition> SketchedSymbolDefinition(const QString& name) const;
    bool SketchedSymbolDefinitionInUse(const QString& name) const;
    std::shared_ptr<SketchDefinition>
    CopySketchedSymbolDefinitionTo(const QString& name, Document& target, bool replace) const;
    void DeleteSketchedSymbolDefinition(const QString& name);
    std::shared_ptr<SketchDefinition> BorderDefinition(const QString& name) const;

    // Parts lists (drawing). A list for a view of the sheet at a point, its rows one a row of
    // the bill of materials of the assembly the view shows: the structured view for the
    // structured level (switched on when it is off), the parts-only view else. Its columns are
    // those of the drawing's first style, the default ones without a style; a virtual
    // component's row refers to no file. Throws rt::Error when the view is not on the sheet or
    // shows no loaded assembly, or for another level.
    std::shared_ptr<PartsList> AddPartsList(const std::shared_ptr<Sheet>& sheet,
                                            const std::shared_ptr<DrawingView>& view,
                                            const QPointF& at, int level = kStructured);
    // Writes a cell of a list (0-based row and column) through to the model where the column
    // shows it: an item cell sets the BOM item number of the row's components, and the
    // balloons of this drawing that show the row's components show their number again, as
    // RefreshBalloons gives it; a part-number cell of
    // a virtual component's row sets its part number. Other cells change the list alone.
    // A list read from a file reaches the model through the view it names, a virtual
    // component's row through its part number. Throws rt::Error out of range.
    void SetPartsListCell(PartsList& list, int row, int column, const QString& text);
    // An item cell written so shows in the drawing's other parts lists of the same bill of
    // materials (model and view) as well, in the rows of the same components.
    // Every balloon value set that refers to files shows the item number of their row in the
    // bill of materials of the models the sheet's views show (the structured view when it is
    // on, else the model-data view); one whose files no row holds keeps its number.
    void RefreshBalloons();
    // View names are unique within the drawing: an empty name or one another view holds is
    // refused (false, the name stays); the views projected from it follow the new name.
    bool RenameView(DrawingView& view, const QString& newName);

    // The distinct files the document refers to, in the order it first names them.
    std::vector<ReferencedFileDescriptor> ReferencedFileDescriptors();
    // Every reference to the file (views, occurrences, derived components, parts-list rows,
    // balloon values, notes) names the other one instead; the views and occurrences let go of
    // the document they showed. True when anything changed (the document is then changed).
    bool RedirectReferences(const QString& oldFile, const QString& newFile);

    // Design-tracking property text by position (set 3), user-defined property by name.
    QString designProperty(int position) const;
    void setDesignProperty(int position, const QString& value);
    QString PartNumber() const { return designProperty(kPartNumberPos); }

    void markChanged() { dirty = true; }

private:
    void renumberSheetNames();
    // Links a list without its model (one read from a file) to the model of its view.
    void linkPartsList(PartsList& list) const;
    // The item number written into a row of a list, into the rows of the same components of
    // the drawing's other lists of the same bill of materials.
    void showItemInOtherLists(const PartsList& list, const PartsListRow& row, const QString& text);
    // The number of a balloon's value set from the first view of its sheet whose bill of
    // materials holds the set's first file; none such leaves it.
    void showBillNumber(const Sheet& sheet, BalloonValueSet& valueSet);
};

} // namespace cadm
