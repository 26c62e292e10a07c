// The CAD application's object model: documents, property and attribute sets, definitions,
// occurrences, the bill of materials, drawings with sheets, views and texts, and the browser.

#include "platform/cadmodel/Model.h"

#include "platform/runtime/Error.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

namespace cadm {

namespace {

// The fixed property lists of the standard sets; a position is an index into the list plus one.
const QStringList& summaryNames()
{
    // The order is fixed data: makeSet numbers the names from 1 as they stand, so a name inserted
    // in the middle would shift the position and id of the ones after it.
    static const QStringList names = {
        QStringLiteral("Title"),           QStringLiteral("Subject"),
        QStringLiteral("Author"),          QStringLiteral("Keywords"),
        QStringLiteral("Comments"),        QStringLiteral("Last Saved By"),
        QStringLiteral("Revision Number"), QStringLiteral("Thumbnail")};
    return names;
}

const QStringList& documentSummaryNames()
{
    static const QStringList names = {QStringLiteral("Category"), QStringLiteral("Manager"),
                                      QStringLiteral("Company")};
    return names;
}

const QStringList& designTrackingNames()
{
    // Callers reach these by number through designProperty and setDesignProperty. Counting from
    // one, "Part Number" is 2, "Material" is 10 and "Description" is 14, so entries may be
    // appended but not moved or dropped.
    static const QStringList names = {QStringLiteral("Creation Time"),
                                      QStringLiteral("Part Number"),
                                      QStringLiteral("Project"),
                                      QStringLiteral("Cost Center"),
                                      QStringLiteral("Checked By"),
                                      QStringLiteral("Date Checked"),
                                      QStringLiteral("Engr Approved By"),
                                      QStringLiteral("Engr Date Approved"),
                                      QStringLiteral("User Status"),
                                      QStringLiteral("Material"),
                                      QStringLiteral("Part Property Revision Id"),
                                      QStringLiteral("Catalog Web Link"),
                                      QStringLiteral("Part Icon"),
                                      QStringLiteral("Description"),
                                      QStringLiteral("Vendor"),
                                      QStringLiteral("Document SubType"),
                                      QStringLiteral("Document SubType Name"),
                                      QStringLiteral("Proxy Refresh Date"),
                                      QStringLiteral("Mfg Approved By"),
                                      QStringLiteral("Mfg Date Approved"),
                                      QStringLiteral("Cost"),
                                      QStringLiteral("Standard"),
                                      QStringLiteral("Design Status"),
                                      QStringLiteral("Designer"),
                                      QStringLiteral("Engineer"),
                                      QStringLiteral("Authority"),
                                      QStringLiteral("Parameterized Template"),
                                      QStringLiteral("Template Row"),
                                      QStringLiteral("External Property Revision Id"),
                                      QStringLiteral("Standard Revision"),
                                      QStringLiteral("Manufacturer"),
                                      QStringLiteral("Standards Organization"),
                                      QStringLiteral("Language"),
                                      QStringLiteral("Defer Updates"),
                                      QStringLiteral("Size Designation"),
                                      QStringLiteral("Categories"),
                                      QStringLiteral("Stock Number"),
                                      QStringLiteral("Weld Material"),
                                      QStringLiteral("Mass"),
                                      QStringLiteral("SurfaceArea"),
                                      QStringLiteral("Volume"),
                                      QStringLiteral("Density")};
    return names;
}

// Builds a set whose property ids equal their positions, with every value an invalid QVariant
// until something is written. An empty name list gives an empty set, which is how the user-defined
// one starts.
std::shared_ptr<PropertySet> makeSet(const QString& name, const char* id, const QStringList& names)
{
    auto set = std::make_shared<PropertySet>();
    set->name = name;
    set->internalName = QString::fromLatin1(id);
    set->properties.reserve(names.size());
    int n = 1;
    for (const QString& p : names)
        set->properties.push_back({p, QVariant(), n++});
    return set;
}

} // namespace

// ---- Attribute sets ------------------------------------------------------------------------

bool AttributeSet::NameIsUsed(const QString& attrName) const
{
    // Names are compared exactly, so two attributes whose names differ only in letter case can
    // stand side by side.
    for (const Attribute& a : attributes)
        if (a.name == attrName) return true;
    return false;
}

// Gives a pointer to the stored attribute itself, so a change through it changes the set. Null
// means there is no such name, and adding or removing attributes may invalidate the pointer.
Attribute* AttributeSet::Item(const QString& attrName)
{
    for (Attribute& a : attributes)
        if (a.name == attrName) return &a;
    return nullptr;
}

// Stores the value already converted to the declared type, so the type code and the QVariant
// agree. Empty names, duplicate names and unknown type codes throw before the set is touched.
Attribute& AttributeSet::Add(const QString& attrName, int valueType, const QVariant& value)
{
    if (attrName.isEmpty()) throw rt::Error(QStringLiteral("Пустое имя атрибута"));
    if (NameIsUsed(attrName))
        throw rt::Error(
            QStringLiteral("Атрибут \"%1\" уже есть в наборе \"%2\"").arg(attrName, name));
    QVariant v = value;
    switch (valueType) {
    case kIntegerType:
        // QVariant's conversion does not throw: text that is no number, such as "abc", is stored
        // as 0 here, and likewise as 0.0 in the double case.
        v = QVariant(value.toInt());
        break;
    case kDoubleType:
        v = QVariant(value.toDouble());
        break;
    case kStringType:
        v = QVariant(value.toString());
        break;
    default:
        throw rt::Error(QStringLiteral("Неизвестный тип значения атрибута: %1").arg(valueType));
    }
    attributes.push_back({attrName, valueType, v});
    return attributes.back();
}

// Removing a name that is not there does nothing.
void AttributeSet::Remove(const QString& attrName)
{
    std::erase_if(attributes, [&](const Attribute& a) { return a.name == attrName; });
}

bool AttributeSets::NameIsUsed(const QString& setName) const
{
    return bool(Item(setName));
}

// Shares ownership of the set, so a caller can hold it even after Remove has taken it out of the
// collection. Null means no set has that name.
std::shared_ptr<AttributeSet> AttributeSets::Item(const QString& setName) const
{
    for (const auto& s : sets)
        if (s->name == setName) return s;
    return nullptr;
}

// The same look-up as Item, but without touching the reference count. The pointer lasts only as
// long as something still owns the set.
AttributeSet* AttributeSets::Find(const QString& setName) const
{
    for (const auto& s : sets)
        if (s->name == setName) return s.get();
    return nullptr;
}

// The returned set is the one kept in the collection, not a copy, so attributes added to it
// afterwards belong to the owner of the collection.
std::shared_ptr<AttributeSet> AttributeSets::Add(const QString& setName)
{
    if (setName.isEmpty()) throw rt::Error(QStringLiteral("Пустое имя набора атрибутов"));
    if (NameIsUsed(setName))
        throw rt::Error(QStringLiteral("Набор атрибутов \"%1\" уже есть").arg(setName));
    auto s = std::make_shared<AttributeSet>();
    s->name = setName;
    sets.push_back(s);
    return s;
}

void AttributeSets::Remove(const QString& setName)
{
    std::erase_if(sets, [&](const auto& s) { return s->name == setName; });
}

// ---- Property sets -------------------------------------------------------------------------

Property* PropertySet::ItemByName(const QString& propName)
{
    for (Property& p : properties)
        if (p.name == propName) return &p;
    return nullptr;
}

const Property* PropertySet::ItemByName(const QString& propName) const
{
    for (const Property& p : properties)
        if (p.name == propName) return &p;
    return nullptr;
}

// Positions count from 1 and follow the order of the list; they are not ids. In a user-defined set
// the first property added sits at position 1 but has id 2.
Property& PropertySet::Item(int position)
{
    if (position < 1 || position > int(properties.size()))
        throw rt::Error(
            QStringLiteral("Нет свойства с номером %1 в наборе \"%2\"").arg(position).arg(name));
    return properties[size_t(position - 1)];
}

// Appends the property and returns the stored element. The reference points into the container, so
// a later Add can move the elements and leave it dangling.
Property& PropertySet::Add(const QVariant& value, const QString& propName)
{
    if (propName.isEmpty()) throw rt::Error(QStringLiteral("Пустое имя свойства"));
    if (ItemByName(propName))
        throw rt::Error(QStringLiteral("Свойство \"%1\" уже есть").arg(propName));
    // The new id is one more than the largest in use and at least 2. An empty set gives 2, then 3;
    // a set holding ids 2 and 4 gives 5, so the gap is not filled.
    int id = 2;
    for (const Property& p : properties)
        id = std::max(id, p.id + 1);
    properties.push_back({propName, value, id});
    return properties.back();
}

PropertySets PropertySets::standard()
{
    // Built once; every document gets its own deep copy.
    static const PropertySets prototype = [] {
        PropertySets s;
        s.sets.push_back(
            makeSet(QStringLiteral("Summary Information"), kSummaryInformationId, summaryNames()));
        s.sets.push_back(makeSet(QStringLiteral("Document Summary Information"),
                                 kDocumentSummaryInformationId, documentSummaryNames()));
        // Must stay the third set: designProperty and setDesignProperty fetch it by position 3,
        // not by its id.
        s.sets.push_back(makeSet(QStringLiteral("Design Tracking Properties"),
                                 kDesignTrackingPropertiesId, designTrackingNames()));
        s.sets.push_back(makeSet(QStringLiteral("Inventor User Defined Properties"),
                                 kUserDefinedPropertiesId, {}));
        return s;
    }();
    PropertySets s;
    s.sets.reserve(prototype.sets.size());
    // Copies the PropertySet object, not the pointer. Copying the pointer would make all documents
    // write into the one static prototype.
    for (const auto& set : prototype.sets)
        s.sets.push_back(std::make_shared<PropertySet>(*set));
    return s;
}

std::shared_ptr<PropertySet> PropertySets::Item(int position) const
{
    if (position < 1 || position > int(sets.size()))
        throw rt::Error(QStringLiteral("Нет набора свойств с номером %1").arg(position));
    return sets[size_t(position - 1)];
}

// Finds the set by its raw pointer first, then looks for the shared pointer that owns it, so the
// matching rules live in FindByFormatId alone. Unlike that method it throws when nothing matches.
std::shared_ptr<PropertySet> PropertySets::ItemByFormatId(const QString& id) const
{
    if (const PropertySet* found = FindByFormatId(id))
        for (const auto& s : sets)
            if (s.get() == found) return s;
    throw rt::Error(QStringLiteral("Нет набора свойств %1").arg(id));
}

// The counterpart of Item for callers that expect a miss: the same 1-based positions, but null
// instead of an exception, and no shared ownership.
PropertySet* PropertySets::At(int position) const
{
    return position >= 1 && position <= int(sets.size()) ? sets[size_t(position - 1)].get()
                                                         : nullptr;
}

namespace {

// The same characters, compared as the bytes they are: the ids of the standard sets differ
// within their first few characters, and the library's general comparison costs several times
// as much for texts this short.
bool sameCharacters(const QString& a, const QString& b)
{
    // The lengths must be compared first, since memcmp reads a.size() characters from both texts.
    // Equal data pointers settle it at once, because copies of a QString share their buffer until
    // one is changed.
    return a.size() == b.size() &&
           (a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

} // namespace

PropertySet* PropertySets::FindByFormatId(const QString& id) const
{
    // The ids are stored as the format gives them: a look-up in another letter case is rare.
    for (const auto& s : sets)
        if (sameCharacters(s->internalName, id)) return s.get();
    // Texts of different lengths never match, in any letter case.
    for (const auto& s : sets)
        if (s->internalName.size() == id.size() &&
            s->internalName.compare(id, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// ---- Component definitions -----------------------------------------------------------------

ComponentDefinition* Occurrence::Definition() const
{
    if (virtualDefinition) return virtualDefinition.get();
    return document ? document->componentDefinition.get() : nullptr;
}

// A structure set on the occurrence overrides the one of its definition; the default value means
// "ask the definition". With no definition to ask, the occurrence counts as normal and so still
// gets a row in the bill of materials.
int Occurrence::BOMStructure() const
{
    if (bomStructure != kDefaultBOMStructure) return bomStructure;
    const ComponentDefinition* d = Definition();
    return d ? d->bomStructure : kNormalBOMStructure;
}

// Looks at the first derived part alone; derived assemblies are not considered. Empty when there
// is no derived part.
QString ComponentDefinition::baseComponentFile() const
{
    return derivedPartComponents.empty() ? QString() : derivedPartComponents.front().file;
}

// Lists derived parts first, then derived assemblies, each in stored order. Empty paths are
// skipped, and a file used twice appears twice.
QStringList ComponentDefinition::derivedComponentFiles() const
{
    QStringList out;
    for (const auto* list : {&derivedPartComponents, &derivedAssemblyComponents})
        for (const DerivedComponent& c : *list)
            if (!c.file.isEmpty()) out << c.file;
    return out;
}

// Looks at the disk on each call and checks existence alone: a file that is there is reported as
// up to date whatever its contents, and an empty path as missing.
FileDescriptor DerivedComponent::ReferencedDocumentDescriptor() const
{
    return {file,
            QFileInfo::exists(file) ? int(kUpToDateReferenceStatus) : int(kMissingReferenceStatus)};
}

// ---- Occurrence names ----------------------------------------------------------------------

bool ComponentDefinition::RenameOccurrence(Occurrence& occurrence, const QString& name)
{
    if (name.isEmpty()) return false;
    for (const auto& o : occurrences)
        if (o.get() != &occurrence && o->name == name) return false;
    occurrence.name = name;
    return true;
}

// Returns the name itself if it is free, otherwise the base with the lowest free number. If
// "Bolt:2" is taken, the base is "Bolt" and the search starts at "Bolt:1", not at "Bolt:3". An
// empty name gives ":1" first.
QString ComponentDefinition::UniqueOccurrenceName(const QString& name) const
{
    auto taken = [&](const QString& n) {
        return std::any_of(occurrences.begin(), occurrences.end(),
                           [&](const auto& o) { return o->name == n; });
    };
    if (!name.isEmpty() && !taken(name)) return name;
    // The base without a ":n" of its own.
    QString base = name;
    const qsizetype colon = base.lastIndexOf(QLatin1Char(':'));
    // A colon at the very end has no number after it and stays part of the base, as does one
    // followed by anything but digits: "A:b" taken leads to "A:b:1".
    if (colon >= 0 && colon + 1 < base.size()) {
        bool digits = true;
        for (qsizetype i = colon + 1; i < base.size(); ++i)
            digits = digits && base.at(i).isDigit();
        if (digits) base.truncate(colon);
    }
    // The loop ends because the occurrences are finite in number, so some candidate is free.
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1:%2").arg(base).arg(n);
        if (!taken(candidate)) return candidate;
    }
}

// Adds a component that has no document: its definition hangs on the occurrence itself and carries
// its own full copy of the standard property sets. The requested name may come back with a number,
// so read it from the result.
std::shared_ptr<Occurrence> ComponentDefinition::AddVirtual(const QString& name)
{
    auto o = std::make_shared<Occurrence>();
    o->name = UniqueOccurrenceName(name);
    o->virtualDefinition = std::make_shared<ComponentDefinition>();
    o->virtualDefinition->type = kVirtualComponentDefinitionObject;
    o->virtualDefinition->virtualProperties =
        std::make_shared<PropertySets>(PropertySets::standard());
    occurrences.push_back(o);
    return o;
}

// ---- Browser -------------------------------------------------------------------------------

QString BrowserNode::Label() const
{
    // Occurrence nodes take their text from the occurrence at each call, so a rename shows up in
    // the browser with no update of the node.
    return occurrence ? occurrence->name : label;
}

namespace {

using NodeList = std::vector<std::shared_ptr<BrowserNode>>;

// The node holding `node` below `from` (searched depth-first), or null.
std::shared_ptr<BrowserNode> parentBelow(const std::shared_ptr<BrowserNode>& from,
                                         const BrowserNode& node)
{
    // Null also comes back for the start node itself, since only children are compared. ParentOf
    // therefore gives null both for the top node and for a node outside the pane.
    for (const auto& c : from->children) {
        if (c.get() == &node) return from;
        if (auto p = parentBelow(c, node)) return p;
    }
    return nullptr;
}

// Collects the occurrences at every depth, so one that has been moved into a folder still counts
// as shown.
void collectOccurrenceNodes(const BrowserNode& from, std::vector<const Occurrence*>& out)
{
    for (const auto& c : from.children) {
        if (c->occurrence) out.push_back(c->occurrence.get());
        collectOccurrenceNodes(*c, out);
    }
}

// Drops the nodes whose occurrence is no longer one of the list.
void dropGoneOccurrences(BrowserNode& from, const std::vector<std::shared_ptr<Occurrence>>& occs)
{
    // Nodes without an occurrence, such as folders, are kept even when they end up empty. The
    // erasing comes before the descent, so the recursion visits only nodes that stay; a dropped
    // node takes its children with it.
    std::erase_if(from.children, [&](const auto& c) {
        return c->occurrence && std::find(occs.begin(), occs.end(), c->occurrence) == occs.end();
    });
    for (const auto& c : from.children)
        dropGoneOccurrences(*c, occs);
}

[[noreturn]] void notInPane(const BrowserNode& node)
{
    throw rt::Error(QStringLiteral("Узел \"%1\" не найден в браузере").arg(node.Label()));
}

} // namespace

std::shared_ptr<BrowserNode> BrowserPane::ParentOf(const BrowserNode& node) const
{
    return parentBelow(topNode, node);
}

// Searches depth-first through the folders too and returns the first node of the occurrence,
// matched by address and not by name. Null if the pane has none, which can be so until
// BrowserPaneNamed has run after an occurrence was added.
std::shared_ptr<BrowserNode> BrowserPane::NodeOf(const Occurrence& occurrence) const
{
    std::function<std::shared_ptr<BrowserNode>(const BrowserNode&)> find =
        [&](const BrowserNode& from) -> std::shared_ptr<BrowserNode> {
        for (const auto& c : from.children) {
            if (c->occurrence.get() == &occurrence) return c;
            if (auto n = find(*c)) return n;
        }
        return nullptr;
    };
    return find(*topNode);
}

// Moves a node next to a sibling; moving to another parent is refused. All checks come before the
// first change, so a throw leaves the list as it was.
void BrowserPane::Reorder(std::shared_ptr<BrowserNode> target, bool before,
                          std::shared_ptr<BrowserNode> moved)
{
    if (!target || !moved) throw rt::Error(QStringLiteral("Не задан узел браузера"));
    if (target == moved) return;
    const auto parent = ParentOf(*target);
    if (!parent) notInPane(*target);
    // This also catches a moved node that is not in the pane: its parent is null, while the
    // target's was just found.
    if (ParentOf(*moved) != parent)
        throw rt::Error(QStringLiteral("Узел \"%1\" лежит не рядом с узлом \"%2\"")
                            .arg(moved->Label(), target->Label()));
    NodeList& list = parent->children;
    list.erase(std::find(list.begin(), list.end(), moved));
    // The target is looked up after the erase, which shifts the elements and invalidates
    // iterators. With A, B, C, moving C after A erases to A, B, finds A at 0 and inserts at 1,
    // giving A, C, B.
    auto at = std::find(list.begin(), list.end(), target);
    list.insert(before ? at : at + 1, moved);
}

// Takes the given nodes from wherever they lie and puts them, in the order given, into a new
// folder. The folder goes into the parent, or into the top node when the parent is null.
std::shared_ptr<BrowserNode> BrowserPane::AddBrowserFolder(const QString& name, NodeList nodes,
                                                           std::shared_ptr<BrowserNode> parent)
{
    const auto home = parent ? parent : topNode;
    // The parent must be a direct child of the top node, so passing the top node itself is refused
    // too; null stands for it.
    if (parent && ParentOf(*parent) != topNode)
        throw rt::Error(QStringLiteral("Папка создаётся только в узле верхнего уровня браузера"));
    if (name.isEmpty()) throw rt::Error(QStringLiteral("Пустое имя папки браузера"));
    auto folder = std::make_shared<BrowserNode>();
    folder->nativeType = kBrowserFolderObject;
    folder->label = name;
    qsizetype place = -1;
    for (const auto& n : nodes) {
        const auto from = ParentOf(*n);
        if (!from) notInPane(*n);
        NodeList& list = from->children;
        const auto it = std::find(list.begin(), list.end(), n);
        // The folder takes the place of the first given node found directly in its home. Wrapping
        // B and C of A, B, C, D notes place 1, leaves A, D, and gives A, folder, D.
        if (from == home && place < 0) place = it - list.begin();
        list.erase(it);
        folder->children.push_back(n);
    }
    NodeList& list = home->children;
    // No given node lay in the home, or the list has shrunk below the noted place: the folder goes
    // to the end.
    if (place < 0 || place > qsizetype(list.size())) place = qsizetype(list.size());
    list.insert(list.begin() + place, folder);
    return folder;
}

// Removes the folder but keeps what it holds: the contents move up into its place in the same
// order. A, folder(x, y), B becomes A, x, y, B.
void BrowserPane::DeleteBrowserFolder(std::shared_ptr<BrowserNode> folder)
{
    if (!folder || !folder->isFolder())
        throw rt::Error(QStringLiteral("Узел браузера не является папкой"));
    const auto parent = ParentOf(*folder);
    if (!parent) notInPane(*folder);
    NodeList& list = parent->children;
    auto it = std::find(list.begin(), list.end(), folder);
    // The contents are taken out first so that the folder object, which the caller still holds,
    // does not keep nodes that now belong to its former parent.
    const NodeList contents = std::move(folder->children);
    folder->children.clear();
    // The iterator returned by erase marks the spot where the folder stood; the old one is no
    // longer valid.
    it = list.erase(it);
    list.insert(it, contents.begin(), contents.end());
}

// Lists direct children only; a folder inside another is found by asking with the outer one as the
// parent.
std::vector<std::shared_ptr<BrowserNode>>
BrowserPane::Folders(std::shared_ptr<BrowserNode> parent) const
{
    NodeList out;
    for (const auto& c : (parent ? parent : topNode)->children)
        if (c->isFolder()) out.push_back(c);
    return out;
}

// Brings the pane in step with the occurrences on each request: nodes of removed occurrences go,
// and occurrences with no node are appended at the top level in their own order. Folders and the
// order of the remaining nodes are untouched. Names other than this one give null.
BrowserPane* ComponentDefinition::BrowserPaneNamed(const QString& internalName)
{
    if (internalName != QLatin1String("AmBrowserArrangement")) return nullptr;
    // The pane is made at the first request and then kept, since the user's order and folders live
    // nowhere but in its nodes.
    if (!browserPane) browserPane = std::make_shared<BrowserPane>();
    dropGoneOccurrences(*browserPane->topNode, occurrences);
    std::vector<const Occurrence*> shown;
    collectOccurrenceNodes(*browserPane->topNode, shown);
    for (const auto& o : occurrences)
        if (std::find(shown.begin(), shown.end(), o.get()) == shown.end()) {
            auto n = std::make_shared<BrowserNode>();
            n->occurrence = o;
            browserPane->topNode->children.push_back(n);
        }
    return browserPane.get();
}

// ---- Bill of materials ---------------------------------------------------------------------

namespace {

// One row's worth of components: the key is the file, or the definition of a virtual one.
struct RowKey {
    QString file;
    // Compared by address, so virtual components share a row only when they share one definition
    // object; equal names are not enough.
    const ComponentDefinition* virtualDefinition = nullptr;
    bool operator==(const RowKey&) const = default;
};

size_t qHash(const RowKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.file, k.virtualDefinition);
}

// Gets the key back from a finished row so that rebuild can match old rows with new ones. The file
// wins; the definition's address is used only when the row has no file.
RowKey keyOf(const BOMRow& r)
{
    RowKey k;
    if (!r.componentFiles.isEmpty()) k.file = r.componentFiles.front();
    if (k.file.isEmpty() && !r.componentDefinitions.empty())
        k.virtualDefinition = r.componentDefinitions.front().get();
    return k;
}

struct RowBuild {
    RowKey key;
    std::shared_ptr<ComponentDefinition> definition;
    int count = 0;
};

// The rows being built, in the order their components are first met, each found by its key:
// a look at every row built so far for each occurrence made a large assembly's rows quadratic.
struct RowsBuilt {
    std::vector<RowBuild> rows;
    QHash<RowKey, size_t> byKey;
};

// Counts one occurrence into its row, making the row at the first meeting. An occurrence whose
// document is absent is still counted under its file; its row just has no definition.
void addRow(RowsBuilt& built, const Occurrence& o)
{
    RowKey key;
    std::shared_ptr<ComponentDefinition> def;
    if (o.virtualDefinition) {
        key.virtualDefinition = o.virtualDefinition.get();
        def = o.virtualDefinition;
    } else {
        key.file = o.referencedFile;
        if (o.document) def = o.document->componentDefinition;
    }
    // The index operator inserts a zero for an unknown key, and zero is also the valid index of
    // the first row. The value cannot tell the two apart, so growth of the hash does.
    const qsizetype known = built.byKey.size();
    size_t& at = built.byKey[key];
    if (built.byKey.size() == known) {
        ++built.rows[at].count;
        return;
    }
    // The reference still holds here because nothing has been added to the hash since; growing the
    // rows does not affect it.
    at = built.rows.size();
    built.rows.push_back({std::move(key), std::move(def), 1});
}

// Whether a view opens an occurrence the first level lists as one row: the structured view
// a phantom sub-assembly, the parts-only view every sub-assembly.
bool opensOccurrence(const Occurrence& o, int viewType)
{
    if (viewType != kStructuredBOMViewType && viewType != kPartsOnlyBOMViewType) return false;
    if (o.suppressed || o.BOMStructure() == kReferenceBOMStructure) return false;
    const ComponentDefinition* sub = o.Definition();
    if (!sub || sub->type != kAssemblyComponentDefinitionObject) return false;
    return viewType == kPartsOnlyBOMViewType || o.BOMStructure() == kPhantomBOMStructure;
}

// The components a view lists: the first level (phantoms opened in the structured view), or
// every part for the parts-only view.
void gather(const ComponentDefinition& d, int viewType, RowsBuilt& rows)
{
    // Each placement is walked on its own, so counts multiply by themselves: a sub-assembly placed
    // twice and holding three of one part gives that part's row 6. Suppressed and reference
    // occurrences are left out together with everything below them.
    for (const auto& o : d.occurrences) {
        if (o->suppressed || o->BOMStructure() == kReferenceBOMStructure) continue;
        if (opensOccurrence(*o, viewType)) {
            gather(*o->Definition(), viewType, rows);
            continue;
        }
        addRow(rows, *o);
    }
}

// The quantity of a virtual component's row: its own quantity, a number with or without a unit,
// once for each occurrence; a text that begins with no number stands as it is.
QString virtualRowQuantity(const QString& own, int count)
{
    // For one occurrence the text is returned untouched, keeping its exact spelling, such as "2,50
    // m".
    if (count == 1) return own;
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)(.*)$"));
    const QRegularExpressionMatch m = number.match(own);
    if (!m.hasMatch()) return own;
    QString digits = m.captured(1);
    const bool comma = digits.contains(QLatin1Char(','));
    const double total = digits.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * count;
    // Fifteen significant digits hide the binary remainder: 0.1 × 3 prints as 0.3 and not as
    // 0.30000000000000004.
    QString text = QString::number(total, 'g', 15);
    if (comma) text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + m.captured(2);
}

// The view's rows from the components it lists, numbered and quantities written as before.
void rebuild(const RowsBuilt& built, BOMView& view)
{
    std::vector<BOMRow> rows;
    rows.reserve(built.rows.size());
    int nextItem = 1;
    // The first row before of each key, found without a look at every row for each row built.
    QHash<RowKey, const BOMRow*> before;
    before.reserve(qsizetype(view.rows.size()));
    for (const BOMRow& old : view.rows) {
        // New rows start after the highest old number, including numbers of rows about to vanish:
        // with 1, 2 and 5 before, the next is 6. An item number that is not a plain integer reads
        // as 0 and does not raise the start.
        nextItem = std::max(nextItem, old.itemNumber.toInt() + 1);
        const BOMRow*& first = before[keyOf(old)];
        // These pointers lead into view.rows, so the old rows must stay in place until the new
        // ones are complete; they are replaced at the very end.
        if (!first) first = &old;
    }
    for (const RowBuild& b : built.rows) {
        BOMRow r;
        if (b.definition) r.componentDefinitions.push_back(b.definition);
        if (!b.key.file.isEmpty()) r.componentFiles << b.key.file;
        // A virtual component with a quantity of its own gets that quantity multiplied by the
        // count; the other rows show the plain count.
        const bool ownQuantity =
            b.key.virtualDefinition && b.definition && !b.definition->virtualQuantity.isEmpty();
        r.itemQuantity = ownQuantity ? virtualRowQuantity(b.definition->virtualQuantity, b.count)
                                     : QString::number(b.count);
        // A component that was listed before keeps its item number, and a quantity overridden by
        // hand beats the computed one. The order of the rows follows the occurrences, so item
        // numbers need not ascend.
        if (const BOMRow* old = before.value(b.key)) {
            r.itemNumber = old->itemNumber;
            if (old->quantityOverridden) {
                r.itemQuantity = old->itemQuantity;
                r.quantityOverridden = true;
            }
        }
        rows.push_back(std::move(r));
    }
    // Rows new to the view are numbered on after those it had.
    for (BOMRow& r : rows)
        if (r.itemNumber.isEmpty()) r.itemNumber = QString::number(nextItem++);
    view.rows = std::move(rows);
}

} // namespace

// Recomputes every view on each call from the current occurrences; the views carry only item
// numbers and overridden quantities from one call to the next. Pointers to rows taken from an
// earlier call are invalid after the next one.
std::vector<BOMView>& ComponentDefinition::BOMViews()
{
    auto ensure = [&](int type, const QString& name, bool wanted) {
        auto it = std::find_if(bom.views.begin(), bom.views.end(),
                               [&](const BOMView& v) { return v.viewType == type; });
        if (!wanted) {
            // Switching a view off discards its rows, and with them its item numbers and
            // overrides. Switched on again, it is numbered from 1.
            if (it != bom.views.end()) bom.views.erase(it);
            return;
        }
        if (it == bom.views.end()) bom.views.push_back({name, type, {}});
    };
    ensure(kModelDataBOMViewType, QStringLiteral("Данные модели"), true);
    ensure(kStructuredBOMViewType, QStringLiteral("Структурированный"), bom.StructuredViewEnabled);
    ensure(kPartsOnlyBOMViewType, QStringLiteral("Только детали"), bom.PartsOnlyViewEnabled);
    // A view that opens nothing on the first level lists what the model data view lists: the
    // components are gathered once for all such views, and apart only for a view that opens
    // a sub-assembly.
    std::optional<RowsBuilt> firstLevel;
    for (BOMView& v : bom.views) {
        // A single phantom sub-assembly makes the structured view gather for itself, and a single
        // sub-assembly not marked as reference does so for the parts-only view. The model data
        // view opens nothing.
        const bool opens = std::any_of(occurrences.begin(), occurrences.end(), [&](const auto& o) {
            return opensOccurrence(*o, v.viewType);
        });
        if (opens) {
            RowsBuilt own;
            gather(*this, v.viewType, own);
            rebuild(own, v);
            continue;
        }
        if (!firstLevel) {
            firstLevel.emplace();
            gather(*this, kModelDataBOMViewType, *firstLevel);
        }
        rebuild(*firstLevel, v);
    }
    return bom.views;
}

// Goes through BOMViews, so asking for one view refreshes them all. Null means the type is unknown
// or its view is switched off.
BOMView* ComponentDefinition::BOMViewOfType(int viewType)
{
    for (BOMView& v : BOMViews())
        if (v.viewType == viewType) return &v;
    return nullptr;
}

Material* ComponentDefinition::MaterialByName(const QString& name)
{
    for (Material& m : materials)
        if (m.name == name) return &m;
    return nullptr;
}

// Adds a material to the list without making it the active one; materialName decides that. A name
// of blanks alone is refused, but a valid name is stored with any blanks around it.
Material& ComponentDefinition::AddMaterial(const QString& name, double density)
{
    if (name.trimmed().isEmpty()) throw rt::Error(QStringLiteral("Пустое имя материала"));
    if (MaterialByName(name)) throw rt::Error(QStringLiteral("Материал \"%1\" уже есть").arg(name));
    materials.push_back({name, density});
    return materials.back();
}

std::shared_ptr<WorkPoint> ComponentDefinition::AddWorkPoint(const Point3& at)
{
    auto w = std::make_shared<WorkPoint>();
    w->point = at;
    // Starts from the count plus one and goes up past names in use. If points 1 and 3 are left
    // after a deletion, the count gives 3, which is taken, so the new point becomes 4.
    for (int n = int(workPoints.size()) + 1;; ++n) {
        QString name = QStringLiteral("Рабочая точка%1").arg(n);
        bool used = false;
        for (const auto& p : workPoints)
            used = used || p->name == name;
        if (!used) {
            w->name = name;
            break;
        }
    }
    workPoints.push_back(w);
    return w;
}

// The same rule as for occurrences: names stay unique, a point may keep its own name, and false
// means nothing has changed.
bool ComponentDefinition::RenameWorkPoint(WorkPoint& point, const QString& name)
{
    if (name.isEmpty()) return false;
    for (const auto& p : workPoints)
        if (p.get() != &point && p->name == name) return false;
    point.name = name;
    return true;
}

void ComponentDefinition::DeleteWorkPoint(const std::shared_ptr<WorkPoint>& point)
{
    // Matches the object, not its name. A point that is not in the list is ignored, and other
    // holders of the pointer keep the point alive.
    std::erase(workPoints, point);
}

// Null when materialName matches no entry of the list; the mass calculation then takes the mass as
// 0 but still counts volume and area.
const Material* ComponentDefinition::ActiveMaterial() const
{
    for (const Material& m : materials)
        if (m.name == materialName) return &m;
    return nullptr;
}

namespace {

// One mass calculation: the definitions being summed (a cycle built in memory must not recurse
// forever; files with one are refused on reading) and the figures of each definition already
// summed, so a sub-assembly placed many times is walked once. Its figures do not depend on
// where it is placed, so each use adds the same doubles in the same order as walking it again.
struct MassWalk {
    // A stack of the assemblies from the root down to the current one. An assembly met again after
    // it was popped is plain reuse, not a cycle.
    std::vector<const ComponentDefinition*> inProgress;
    std::unordered_map<const ComponentDefinition*, MassProperties> done;
};

// The walk reads, for each occurrence, the occurrence, its document and the definition, each
// an allocation of its own and seldom in the cache when the walk comes to it. The loads of the
// occurrences a few places ahead are started early, one link of the chain a step, so that
// each has arrived by the time its occurrence is summed. The figures are unchanged.
void prefetchMassAhead(const std::vector<std::shared_ptr<Occurrence>>& occurrences, size_t i,
                       size_t count)
{
    // Only asks for the memory and reads nothing from it yet. The second request covers the next
    // 64 bytes, since the object may span more than one cache line.
    if (i + 12 < count) {
        const char* o = reinterpret_cast<const char*>(occurrences[i + 12].get());
        __builtin_prefetch(o);
        __builtin_prefetch(o + 64);
    }
    // Reads the occurrence that was asked for six steps earlier, to learn the address of its
    // document. The distances must keep falling from stage to stage, or a stage would itself wait
    // for the load it depends on.
    if (i + 6 < count) {
        const Occurrence& o = *occurrences[i + 6];
        if (const Document* doc = o.document.get()) __builtin_prefetch(&doc->componentDefinition);
    }
    if (i + 3 < count) {
        const Occurrence& o = *occurrences[i + 3];
        if (const ComponentDefinition* d = o.Definition()) {
            const char* p = reinterpret_cast<const char*>(d);
            __builtin_prefetch(p);
            __builtin_prefetch(p + 64);
        }
    }
    // By now the definition has been asked for, so its type can be read. Only parts need the
    // material name and list, which ActiveMaterial is about to compare.
    if (i + 1 < count) {
        const Occurrence& o = *occurrences[i + 1];
        if (const ComponentDefinition* d = o.Definition();
            d && d->type == kPartComponentDefinitionObject) {
            __builtin_prefetch(d->materialName.constData());
            __builtin_prefetch(d->materials.data());
        }
    }
}

MassProperties massOf(const ComponentDefinition& def, MassWalk& walk)
{
    // Tested before anything is summed, so an assembly that contains itself, directly or through
    // others, ends in an error at its second entry.
    if (std::find(walk.inProgress.begin(), walk.inProgress.end(), &def) != walk.inProgress.end())
        throw rt::Error(QStringLiteral("Сборка входит сама в себя: масса не вычисляется"));
    MassProperties mp;
    if (def.type == kPartComponentDefinitionObject) {
        const Material* m = def.ActiveMaterial();
        mp.volume = def.volume;
        mp.area = def.area;
        // Dividing by 1000 turns grams into kilograms: a density of 7.85 and a volume of 200 give
        // 1.57 kg.
        mp.mass = m ? m->density * def.volume / 1000.0 : 0.0; // g/cm³ × cm³ → kg
        mp.centerOfMass = def.centerOfMass;
        return mp;
    }
    // A virtual component has no body and adds nothing to the totals.
    if (def.type == kVirtualComponentDefinitionObject) return mp;
    walk.inProgress.push_back(&def);
    double sx = 0, sy = 0, sz = 0;
    const auto& occurrences = def.occurrences;
    const size_t count = occurrences.size();
    for (size_t i = 0; i < count; ++i) {
        prefetchMassAhead(occurrences, i, count);
        const auto& o = occurrences[i];
        if (o->suppressed || o->BOMStructure() == kReferenceBOMStructure) continue;
        const ComponentDefinition* d = o->Definition();
        if (!d) continue;
        // Only assemblies are kept summed: a part's figures are its own, looked up in no store.
        const bool kept = d->type != kPartComponentDefinitionObject &&
                          d->type != kVirtualComponentDefinitionObject;
        const auto known = kept ? walk.done.find(d) : walk.done.end();
        // The figures are copied out, not referenced, because the recursion adds to the store.
        const MassProperties c = known != walk.done.end() ? known->second : massOf(*d, walk);
        mp.mass += c.mass;
        mp.volume += c.volume;
        mp.area += c.area;
        // Sums mass times position, with the child's centre shifted by where the occurrence
        // stands. Masses 1 and 3 at x = 0 and x = 4 give 12, and 12 / 4 puts the common centre at
        // x = 3.
        sx += c.mass * (c.centerOfMass.x + o->position.x);
        sy += c.mass * (c.centerOfMass.y + o->position.y);
        sz += c.mass * (c.centerOfMass.z + o->position.z);
    }
    // Without mass there is nothing to weigh by, and dividing would give no number; the centre
    // then keeps its default.
    if (mp.mass > 0) mp.centerOfMass = {sx / mp.mass, sy / mp.mass, sz / mp.mass};
    walk.inProgress.pop_back();
    walk.done.emplace(&def, mp);
    return mp;
}

} // namespace

MassProperties ComponentDefinition::massProperties() const
{
    // The store lives for one call only, so a later call sees changed materials, volumes or
    // suppressions. It also means that a throw halfway leaves no stale entry behind.
    MassWalk walk;
    return massOf(*this, walk);
}

// ---- Drawings and documents ----------------------------------------------------------------

QStringList defaultPartsListColumns()
{
    return {QStringLiteral("ITEM"), QStringLiteral("QTY"), QStringLiteral("PART NUMBER"),
            QStringLiteral("DESCRIPTION")};
}

// The order matters: a box's index in this list is the index of its value in the owner's prompt
// strings. Adding or removing a prompted box in the middle would shift the values of those after
// it.
std::vector<std::shared_ptr<TextBox>> SketchDefinition::promptedTextBoxes() const
{
    std::vector<std::shared_ptr<TextBox>> out;
    for (const auto& t : sketch.textBoxes)
        if (t->formattedText.contains(QLatin1String("<Prompt"))) out.push_back(t);
    return out;
}

namespace {

// Sets the value of a prompted box among the values of its owner (missing ones before it empty);
// false when the box is no prompted box of the definition.
bool setPromptStringOf(QStringList& promptStrings, const SketchDefinition& definition,
                       const TextBox& box, const QString& text)
{
    const auto prompted = definition.promptedTextBoxes();
    for (size_t k = 0; k < prompted.size(); ++k) {
        // The box is recognised by address, so it must come from this very definition; a box of a
        // clone with the same text does not match.
        if (prompted[k].get() != &box) continue;
        // Setting the third prompted box on an empty list first pads it to three empty strings,
        // then writes the third.
        while (promptStrings.size() <= qsizetype(k))
            promptStrings << QString();
        promptStrings[qsizetype(k)] = text;
        return true;
    }
    return false;
}

} // namespace

bool TitleBlock::SetPromptResultText(const SketchDefinition& definition, const TextBox& box,
                                     const QString& text)
{
    return setPromptStringOf(promptStrings, definition, box, text);
}

bool SketchedSymbol::SetPromptResultText(const SketchDefinition& definition, const TextBox& box,
                                         const QString& text)
{
    return setPromptStringOf(promptStrings, definition, box, text);
}

std::shared_ptr<SketchDefinition> SketchDefinition::clone() const
{
    // The plain copy still shares its text boxes and pictures with the original through their
    // pointers. The loops below give the clone its own, so that editing one definition does not
    // alter the other.
    auto d = std::make_shared<SketchDefinition>(*this);
    for (auto& t : d->sketch.textBoxes)
        t = std::make_shared<TextBox>(*t);
    for (auto& p : d->sketch.pictures)
        p = std::make_shared<Picture>(*p);
    return d;
}

std::shared_ptr<Document> Document::create(int type)
{
    auto d = std::make_shared<Document>();
    d->type = type;
    // Only parts and assemblies get a component definition; for other types it stays null, and
    // code that reaches for it must check.
    if (type == kPartDocumentObject || type == kAssemblyDocumentObject) {
        d->componentDefinition = std::make_shared<ComponentDefinition>();
        d->componentDefinition->type = type == kPartDocumentObject
                                           ? kPartComponentDefinitionObject
                                           : kAssemblyComponentDefinitionObject;
    }
    return d;
}

std::shared_ptr<Sheet> Document::ActiveSheet() const
{
    if (sheets.empty()) return nullptr;
    // An index out of range falls back to the first sheet, so a drawing with at least one sheet
    // has an active one.
    if (activeSheet < 0 || activeSheet >= int(sheets.size())) return sheets.front();
    return sheets[size_t(activeSheet)];
}

std::shared_ptr<Sheet> Document::AddSheet(int size, int orientation)
{
    // ISO sizes in cm, short side first.
    static const struct {
        int code;
        double a, b;
    } sizes[] = {{kA0DrawingSheetSize, 84.1, 118.9},
                 {kA1DrawingSheetSize, 59.4, 84.1},
                 {kA2DrawingSheetSize, 42.0, 59.4},
                 {kA3DrawingSheetSize, 29.7, 42.0},
                 {kA4DrawingSheetSize, 21.0, 29.7}};
    auto s = std::make_shared<Sheet>();
    s->size = size;
    s->orientation = orientation;
    // Width and height follow the orientation: A3 is 42.0 wide and 29.7 high in landscape, the
    // reverse in portrait. A size code not in the table leaves both at their defaults.
    for (const auto& z : sizes)
        if (z.code == size) {
            const bool portrait = orientation == kPortraitPageOrientation;
            s->width = portrait ? z.a : z.b;
            s->height = portrait ? z.b : z.a;
        }
    s->name = QStringLiteral("Лист:%1").arg(sheets.size() + 1);
    // A weak link, since the document owns its sheets and a strong one back would keep both alive
    // forever. It works only if the document itself is held by a shared pointer, as create makes
    // it.
    s->parent = weak_from_this();
    sheets.push_back(s);
    renumberSheetNames();
    dirty = true;
    return s;
}

// A sheet's name ends in a colon and its number in the drawing, as the CAD system keeps it:
// after a sheet is added or deleted every such name follows its sheet's new place.
void Document::renumberSheetNames()
{
    for (size_t i = 0; i < sheets.size(); ++i) {
        QString& name = sheets[i]->name;
        qsizetype end = name.size();
        // Steps back over the ASCII digits at the end; isDigit alone would also accept digits of
        // other scripts.
        while (end > 0 && name.at(end - 1).isDigit() && name.at(end - 1).unicode() < 128)
            --end;
        // Names without a final number, made of digits alone, or with no colon before the number
        // are left alone. "Plan:7" on the second sheet becomes "Plan:2", while "Plan 7" stays.
        if (end == name.size() || end == 0 || name.at(end - 1) != QLatin1Char(':')) continue;
        name = name.left(end) + QString::number(i + 1);
    }
}

// The index counts from 0, while the error text shows it from 1. A drawing keeps at least one
// sheet, so deleting the last remaining one throws.
void Document::DeleteSheet(int index)
{
    if (index < 0 || index >= int(sheets.size()))
        throw rt::Error(QStringLiteral("Нет листа с номером %1").arg(index + 1));
    if (sheets.size() == 1)
        throw rt::Error(QStringLiteral("Единственный лист чертежа не удаляется"));
    sheets.erase(sheets.begin() + index);
    renumberSheetNames();
    // Keeps the same sheet active when one before it goes: active 3 with sheet 1 deleted becomes
    // 2. If the active sheet itself goes, the next one moves into its index, or the previous one
    // is taken when it was the last.
    if (activeSheet >= int(sheets.size()) || activeSheet > index)
        activeSheet = std::max(0, activeSheet - 1);
    dirty = true;
}

void Document::ActivateSheet(int index)
{
    if (index < 0 || index >= int(sheets.size()))
        throw rt::Error(QStringLiteral("Нет листа с номером %1").arg(index + 1));
    activeSheet = index;
}

bool Document::TitleBlockDefinitionInUse(const QString& name) const
{
    for (const auto& s : sheets)
        if (s->titleBlock && s->titleBlock->definitionName == name) return true;
    return false;
}

// Puts an independent copy into the target, replacing any definition of the same name there. Title
// blocks refer to definitions by name, so those already placed in the target will find the new
// one.
std::shared_ptr<SketchDefinition> Document::CopyTitleBlockDefinitionTo(const QString& name,
                                                                       Document& target) const
{
    auto def = TitleBlockDefinition(name);
    if (!def) throw rt::Error(QStringLiteral("Нет определения основной надписи \"%1\"").arg(name));
    // Cloned before the erase, so the call also works when the target is this very document.
    auto copy = def->clone();
    std::erase_if(target.titleBlockDefinitions, [&](const auto& d) { return d->name == name; });
    target.titleBlockDefinitions.push_back(copy);
    target.dirty = true;
    return copy;
}

std::shared_ptr<SketchDefinition> Document::TitleBlockDefinition(const QString& name) const
{
    for (const auto& d : titleBlockDefinitions)
        if (d->name == name) return d;
    return nullptr;
}

std::shared_ptr<SketchDefinition> Document::BorderDefinition(const QString& name) const
{
    for (const auto& d : borderDefinitions)
        if (d->name == name) return d;
    return nullptr;
}

QString Document::designProperty(int position) const
{
    // Relies on the order set up by standard(), where the third set holds the design tracking
    // properties. Position 2, for example, is the part number. A bad position throws from Item.
    return propertySets.Item(3)->Item(position).value.toString();
}

void Document::setDesignProperty(int position, const QString& value)
{
    // The value goes in before the document is marked as changed, so a position that throws does
    // not leave it dirty.
    propertySets.Item(3)->Item(position).value = value;
    dirty = true;
}

QString DimensionText::Text() const
{
    bool cut = false;
    // The value may be marked by either spelling of the tag, so both are replaced, and this must
    // happen before the tags are stripped.
    QString t = ExpandedFormattedText(formattedText,
                                      {{QLatin1String("<DimensionValue></DimensionValue>"), value},
                                       {QLatin1String("<DimensionValue/>"), value}},
                                      cut);
    // Line breaks have to be turned into newlines first, because the next step removes every tag
    // that is left, this one included.
    t.replace(QLatin1String("<Br/>"), QLatin1String("\n"));
    static const QRegularExpression dimensionTag(QStringLiteral("<[^>]*>"));
    t.remove(dimensionTag);
    // The mark is added after the stripping, so that the tag pattern cannot touch it.
    return cut ? t + kShownTextCutMark : t;
}

bool isDimensionType(int type)
{
    // A type missing from this list is treated as no dimension, so a new dimension kind has to be
    // added here as well.
    switch (type) {
    case kLinearDimensionObject:
    case kAngularDimensionObject:
    case kRadiusDimensionObject:
    case kDiameterDimensionObject:
    case kOrdinateDimensionObject:
    case kOrdinateSetDimensionObject:
    case kChainDimensionObject:
        return true;
    default:
        return false;
    }
}

} // namespace cadm
