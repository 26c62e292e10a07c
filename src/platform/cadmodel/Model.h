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

enum VerticalTextAlignmentEnum : int {
    kAlignTextLower = 25601,
    kAlignTextMiddle = 25602,
    kAlignTextUpper = 25603,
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
    kLeaderNoteObject = 117473024,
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

enum ReferenceStatusEnum : int {
    kUpToDateReferenceStatus = 49668,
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
    std::shared_ptr<AttributeSet> Add(const QString& setName);        // throws when used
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

struct BrowserFolder {
    QString name;
    QStringList occurrenceNames;
};

struct BOMRow {
    QStringList componentFiles;
    QString itemNumber;
    QString itemQuantity;
};

struct BOMView {
    QString name;
    int viewType = kModelDataBOMViewType;
    std::vector<BOMRow> rows;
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

    // Derived part / table member: the source document (the blank) and its link flag.
    QString baseComponentFile; // absolute in memory
    bool baseComponentLinked = true;
    bool isiPartMember = false, isiPartFactory = false;
    bool isiAssemblyMember = false, isiAssemblyFactory = false;

    // Assembly data.
    std::vector<std::shared_ptr<Occurrence>> occurrences;
    std::vector<BrowserFolder> browserFolders; // pane "AmBrowserArrangement"
    std::vector<BOMView> bomViews;

    // Virtual component: no file, a quantity of its own.
    QString virtualQuantity;
    std::shared_ptr<PropertySets> virtualProperties;

    std::vector<std::shared_ptr<WorkPoint>> workPoints;
    AttributeSets attributeSets;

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
};

struct Border {
    QString definitionName; // empty: the default border
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0; // cm
};

struct DrawingView {
    QString name;
    int viewType = kStandardDrawingViewType;
    QString parentView;     // name of the parent view; empty for a base view
    QString referencedFile; // the model shown; absolute in memory
    double scale = 1;
    QPointF position;
    std::vector<std::shared_ptr<Sketch>> sketches;
    AttributeSets attributeSets;
};

struct PartsListRow {
    QStringList cells;
    QStringList referencedFiles;
};

struct PartsList {
    QString viewName;
    int level = kStructured;
    QPointF position;
    QStringList columnTitles;
    std::vector<PartsListRow> rows;
    AttributeSets attributeSets;
};

struct Balloon {
    QString itemNumber;
    QString overrideText;
    QStringList referencedFiles;
    QPointF position;
    AttributeSets attributeSets;
};

struct LeaderNote {
    QString text;
    QString formattedText;
    QPointF position;
    QPointF leaderPoint;
    QString attachedFile; // the model of the entity the leader points at
    AttributeSets attributeSets;
};

struct CustomTable {
    QString title;
    QPointF position;
    QStringList columns;
    std::vector<double> columnWidths;
    std::vector<QStringList> rows;
    std::vector<double> rowHeights;
    int horizontalAlignment = kAlignTextCenter;
    AttributeSets attributeSets;
};

struct SketchedSymbol {
    QString definitionName;
    QPointF position;
    QStringList promptStrings;
    AttributeSets attributeSets;
};

struct Sheet {
    QString name;
    int size = kA3DrawingSheetSize;
    int orientation = kLandscapePageOrientation;
    double width = 42.0, height = 29.7; // cm
    std::shared_ptr<Border> border;
    std::shared_ptr<TitleBlock> titleBlock;
    std::vector<std::shared_ptr<Sketch>> sketches;
    std::vector<std::shared_ptr<DrawingView>> drawingViews;
    std::vector<std::shared_ptr<PartsList>> partsLists;
    std::vector<std::shared_ptr<Balloon>> balloons;
    std::vector<std::shared_ptr<LeaderNote>> leaderNotes;
    std::vector<std::shared_ptr<CustomTable>> customTables;
    std::vector<std::shared_ptr<SketchedSymbol>> sketchedSymbols;
    AttributeSets attributeSets;
};

// ---- Documents -----------------------------------------------------------------------------

struct Document {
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

    bool dirty = false;  // changed since it was read or written
    bool visible = true; // shown in a window (false: opened for reading only)

    static std::shared_ptr<Document> create(int type);

    bool isPart() const { return type == kPartDocumentObject; }
    bool isAssembly() const { return type == kAssemblyDocumentObject; }
    bool isDrawing() const { return type == kDrawingDocumentObject; }

    std::shared_ptr<Sheet> ActiveSheet() const; // null without sheets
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
    std::shared_ptr<SketchDefinition> BorderDefinition(const QString& name) const;

    // Design-tracking property text by position (set 3), user-defined property by name.
    QString designProperty(int position) const;
    void setDesignProperty(int position, const QString& value);
    QString PartNumber() const { return designProperty(kPartNumberPos); }

    void markChanged() { dirty = true; }

private:
    void renumberSheetNames();
};

} // namespace cadm
