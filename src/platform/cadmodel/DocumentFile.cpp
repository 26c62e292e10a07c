// The document files: parts, assemblies and drawings read from their JSON and written back, with
// references to other documents resolved relative to the referring file.

#include "platform/cadmodel/DocumentFile.h"

#include "platform/cadmodel/JsonFields.h"
#include "platform/cadmodel/JsonTree.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadm {

// ---- reading helpers: every type fault names the file and the key ---------------------------

// The short names that the files of one opening repeat (attribute sets, attributes, materials,
// property sets and properties), each held once, found by its bytes.
struct TextPool {
    // Longer names go around the pool: they are read as texts of their own, so an unusually long
    // name in a file neither fills the pool nor costs a hash over its bytes.
    static constexpr qsizetype kLongestName = 64;
    // Once this many names are held the pool takes no more. Names already in it are still shared,
    // new ones are still read correctly, each as a separate text.
    static constexpr qsizetype kMostNames = 1024;
    QHash<QByteArray, QString> names;
};

// What the reading of one opening's files keeps from file to file: the JSON tree's arrays and
// the texts the files repeat.
struct FileReader {
    // Values handed out by the tree point into the bytes it was parsed from, so those bytes have
    // to stay alive and unchanged until the document has been built from them.
    json::Tree tree;
    TextPool texts;
};

namespace {

// Turns the parsed tree of one file into model objects. It is filled as an aggregate (the base
// with the file's name for errors, then folder, version and pool), so the order of the members
// below is the order of the initialisers in documentFromTree and readProject.
struct Reader : BasicJsonFields<json::Value, json::Object, json::Array> {
    // The folder of the file being read; references in the file are resolved against it and are
    // kept absolute in the model from then on.
    QString folder;
    // Starts as the current version and is replaced by the file's own once documentFromTree has
    // checked it. The methods below branch on it to read older layouts into the same model
    // objects, so it must be set before any of them that does so runs.
    int version = kDocumentFormatVersion;
    // Held by reference and shared by the files of one opening, so it has to outlive the reader.
    TextPool& pool;

    // Points are read without a list of their own: most objects hold one.
    QPointF point2(const json::Object& o, QLatin1String key) const
    {
        // The buffer is left uninitialised and filled by the callback. When the callback never
        // ran, n is still 0 and the origin is returned before the buffer is looked at.
        double a[2];
        int n = 0;
        eachNumber(o.value(key), key, 2, "две координаты", [&](double d) { a[n++] = d; });
        if (n == 0) return {};
        return {a[0], a[1]};
    }
    Point3 point3(const json::Object& o, QLatin1String key) const
    {
        return point3(o.value(key), key);
    }
    Point3 point3(const json::Value& v, QLatin1String key) const
    {
        double a[3];
        int n = 0;
        eachNumber(v, key, 3, "три координаты", [&](double d) { a[n++] = d; });
        if (n == 0) return {};
        return {a[0], a[1], a[2]};
    }
    QString path(const json::Object& o, QLatin1String key) const
    {
        // An empty reference stays empty. Passed on to resolvePath it would come back as the
        // folder itself, and the checks elsewhere for a missing file would then find a path.
        QString ref = str(o, key);
        return ref.isEmpty() ? QString() : resolvePath(folder, ref);
    }
    QStringList paths(const json::Object& o, QLatin1String key) const
    {
        QStringList out = strings(o, key);
        for (QString& p : out)
            p = resolvePath(folder, p);
        return out;
    }

    AttributeSets attributeSets(const json::Object& o) const
    {
        // A missing key and an explicit null both give an empty collection; whatever else stands
        // there has to be a list, which attributeSetsOf checks.
        const json::Value v = o.value(QLatin1String("attributeSets"));
        if (v.isUndefined() || v.isNull()) return {};
        return attributeSetsOf(v);
    }

    // A name that many objects repeat (every component's set "Velto", the materials of every
    // part) is one text, shared by all that hold it.
    QString name(const json::Value& v, QLatin1String key) const
    {
        // The look-up works on the raw bytes so that a repeated name costs no conversion. A value
        // whose bytes cannot be taken as they lie, or that is over the length limit, goes through
        // text() with the key for its error message.
        const char* data = nullptr;
        qsizetype size = 0;
        if (!v.plainText(data, size) || size > TextPool::kLongestName) return text(v, key);
        // The key wraps the bytes without copying them. That is enough for a look-up, which ends
        // before the bytes can go away.
        const auto it = pool.names.constFind(QByteArray::fromRawData(data, size));
        if (it != pool.names.constEnd()) return *it;
        QString s = text(v, key);
        // Here the key is a real copy, unlike the one used for the look-up: the pool lives on
        // through the next files, while the bytes of this one are overwritten or freed.
        if (pool.names.size() < TextPool::kMostNames) pool.names.insert(QByteArray(data, size), s);
        return s;
    }
    QString nameOf(const json::Object& o, QLatin1String key) const
    {
        return name(o.value(key), key);
    }
    // Whether a value is the text (ASCII), its bytes compared where they lie.
    static bool textIs(const json::Value& v, QLatin1String s)
    {
        const char* data = nullptr;
        qsizetype size = 0;
        // The lengths are compared first, so std::equal never runs past the end of the shorter
        // text. A value that gives no plain bytes is converted and compared as a string instead.
        if (v.plainText(data, size))
            return size == s.size() && std::equal(data, data + size, s.data());
        return v.toString() == s;
    }
    AttributeSets attributeSetsOf(const json::Value& v) const
    {
        if (!v.isArray()) fail(QStringLiteral("поле \"attributeSets\" должно быть списком"));
        AttributeSets out;
        const json::Array sets = v.toArray();
        // The count is known from the list, so the vector is sized once and does not grow while
        // the sets are added.
        out.sets.reserve(size_t(sets.size()));
        // One pass over the keys of each object, their values taken as they come (a look-up of
        // a key costs more than a pass over the few keys there are); the lists are read without
        // a copy of their own.
        for (const json::Value& sv : sets) {
            const json::Object so = obj(sv, QLatin1String("attributeSets"));
            auto set = std::make_shared<AttributeSet>();
            // Collected during the pass over the keys and read after it. A set without the key
            // keeps this empty list and becomes a set with a name and no attributes.
            json::Array attrs;
            for (auto it = so.constBegin(); it != so.constEnd(); ++it) {
                const json::Key key = it.key();
                if (key == QLatin1String("name"))
                    set->name = name(it.value(), QLatin1String("name"));
                else if (key == QLatin1String("attributes"))
                    attrs = arrayOf(it.value(), QLatin1String("attributes"));
            }
            set->attributes.reserve(size_t(attrs.size()));
            for (const json::Value& av : std::as_const(attrs)) {
                const json::Object ao = obj(av, QLatin1String("attributes"));
                Attribute a;
                // The value is put aside until all keys have been seen: how it is to be read
                // depends on the type, and the type may come after the value in the object.
                json::Value value;
                for (auto it = ao.constBegin(); it != ao.constEnd(); ++it) {
                    const json::Key key = it.key();
                    if (key == QLatin1String("name"))
                        a.name = name(it.value(), QLatin1String("name"));
                    else if (key == QLatin1String("type"))
                        a.valueType =
                            whole(it.value(), QLatin1String("type"), kStringType, INT_MIN, INT_MAX);
                    else if (key == QLatin1String("value"))
                        value = it.value();
                }
                // The type decides both the check and the kind of the stored value: a whole number
                // within int, a floating number or a text. Any other type refuses the file,
                // because the value could not be given a meaning when it is written back.
                switch (a.valueType) {
                case kIntegerType:
                    a.value = whole(value, QLatin1String("value"), 0, INT_MIN, INT_MAX);
                    break;
                case kDoubleType:
                    a.value = number(value, QLatin1String("value"));
                    break;
                case kStringType:
                    a.value = text(value, QLatin1String("value"));
                    break;
                default:
                    fail(QStringLiteral("неизвестный тип значения атрибута %1").arg(a.valueType));
                }
                set->attributes.push_back(std::move(a));
            }
            out.sets.push_back(std::move(set));
        }
        return out;
    }

    // Merges the file's sets into those already in the collection instead of replacing them. Sets
    // are matched by id, properties by name, so values land in the existing entries and whatever
    // the file does not mention stays as it was.
    void propertySets(const json::Object& o, PropertySets& sets) const
    {
        for (const json::Value& sv : arr(o, QLatin1String("propertySets"))) {
            json::Object so = obj(sv, QLatin1String("propertySets"));
            QString id = nameOf(so, QLatin1String("formatId"));
            // Read for every set, the four standard ones too, so that a name of another kind
            // refuses the file like any other field.
            const QString setName = nameOf(so, QLatin1String("name"));
            // Ids are compared without regard to letter case, the cheap exact comparison first.
            // The loop does not stop at a hit, so with two matching sets the later one is taken.
            std::shared_ptr<PropertySet> set;
            for (const auto& s : sets.sets)
                if (s->internalName == id || s->internalName.compare(id, Qt::CaseInsensitive) == 0)
                    set = s;
            // A set not met before is created with the name from the file. A set that was found
            // keeps the name it has, and the one in the file is read but not used.
            if (!set) {
                set = std::make_shared<PropertySet>();
                set->internalName = id;
                set->name = setName;
                sets.sets.push_back(set);
            }
            for (const json::Value& pv : arr(so, QLatin1String("properties"))) {
                json::Object po = obj(pv, QLatin1String("properties"));
                QString name = nameOf(po, QLatin1String("name"));
                const json::Value v = po.value(QLatin1String("value"));
                // A property holds one plain value, so lists and objects are refused here, with
                // the property's name in the message. Null is let through and becomes a null
                // variant.
                if (v.isArray() || v.isObject())
                    fail(QStringLiteral("поле \"value\" свойства \"%1\" должно быть текстом, "
                                        "числом или true/false")
                             .arg(name));
                QVariant value = v.toVariant();
                // A name already in the set has its value overwritten, so the last of several
                // entries with one name counts; a new name is added, also to a standard set that
                // does not list it.
                if (Property* p = set->ItemByName(name))
                    p->value = value;
                else
                    set->Add(value, name);
            }
        }
    }

    // A definition's sketch (title block, sketched symbol) of a file before version 6 numbers
    // the vertical justification of its boxes with upper and lower the other way round.
    std::shared_ptr<Sketch> sketch(const json::Object& o, bool definition = false) const
    {
        // Both conditions are needed: sketches on sheets and views use the present numbering in
        // files of every version, and definitions use it from the fixed version on.
        const bool swapped = definition && version < kJustificationFixedVersion;
        auto s = std::make_shared<Sketch>();
        s->name = str(o, QLatin1String("name"));
        for (const json::Value& lv : arr(o, QLatin1String("lines"))) {
            if (!lv.isArray()) fail(QStringLiteral("поле \"lines\" должно быть списком списков"));
            const auto a = numbersOf(lv, QLatin1String("lines"));
            // Four numbers are the two end points, x and y of the start and then of the end. A
            // fifth is the line weight, which the writer puts out for each line; without it the
            // weight keeps the default of SketchLine.
            if (a.size() < 4 || a.size() > 5)
                fail(QStringLiteral("линия эскиза должна иметь четыре координаты"));
            SketchLine l;
            l.start = {a[0], a[1]};
            l.end = {a[2], a[3]};
            if (a.size() > 4) l.lineWeight = a[4];
            s->lines.push_back(l);
        }
        for (const json::Value& tv : arr(o, QLatin1String("textBoxes"))) {
            json::Object to = obj(tv, QLatin1String("textBoxes"));
            auto t = std::make_shared<TextBox>();
            t->text = str(to, QLatin1String("text"));
            t->formattedText = str(to, QLatin1String("formattedText"));
            // The writer leaves the formatted text out when it equals the plain one, and this line
            // puts it back. An empty formatted text therefore reads the same as a missing one.
            if (t->formattedText.isEmpty()) t->formattedText = t->text;
            t->position = point2(to, QLatin1String("position"));
            t->rotation = num(to, QLatin1String("rotation"));
            // The numbers after the key are the default, the lowest and the highest value allowed.
            // The range runs from centre to right because that is how the enumeration is ordered,
            // while the default is left.
            t->horizontalJustification = integer(to, QLatin1String("hJust"), kAlignTextLeft,
                                                 kAlignTextCenter, kAlignTextRight);
            t->verticalJustification = integer(to, QLatin1String("vJust"), kAlignTextUpper,
                                               kAlignTextUpper, kAlignTextLower);
            // Upper and lower trade places by mirroring in their sum: an upper value gives upper +
            // lower - upper, which is lower, and the other way round. Middle has the same number
            // in both numberings and is skipped. A missing key is skipped too, since the default
            // above is already in the present numbering.
            if (swapped && to.contains(QLatin1String("vJust")) &&
                t->verticalJustification != kAlignTextMiddle)
                t->verticalJustification =
                    kAlignTextUpper + kAlignTextLower - t->verticalJustification;
            t->width = num(to, QLatin1String("width"));
            t->height = num(to, QLatin1String("height"));
            t->style = str(to, QLatin1String("style"));
            t->fontSize = num(to, QLatin1String("fontSize"), 0.35);
            t->lineSpacingType = integer(to, QLatin1String("lineSpacingType"), kSingleLineSpacing,
                                         kSingleLineSpacing, kMultipleLineSpacing);
            t->lineSpacing = num(to, QLatin1String("lineSpacing"), 1);
            t->attributeSets = attributeSets(to);
            s->textBoxes.push_back(t);
        }
        for (const json::Value& pv : arr(o, QLatin1String("pictures"))) {
            json::Object po = obj(pv, QLatin1String("pictures"));
            auto p = std::make_shared<Picture>();
            // Base64 is decoded leniently by Qt: characters outside its alphabet are passed over,
            // so damaged picture data gives a different byte array and does not refuse the file.
            p->png = QByteArray::fromBase64(str(po, QLatin1String("png")).toLatin1());
            p->position = point2(po, QLatin1String("position"));
            p->width = num(po, QLatin1String("width"));
            p->height = num(po, QLatin1String("height"));
            s->pictures.push_back(p);
        }
        s->attributeSets = attributeSets(o);
        return s;
    }

    std::vector<std::shared_ptr<Sketch>> sketches(const json::Object& o) const
    {
        std::vector<std::shared_ptr<Sketch>> out;
        for (const json::Value& v : arr(o, QLatin1String("sketches")))
            out.push_back(sketch(obj(v, QLatin1String("sketches"))));
        return out;
    }

    std::vector<std::shared_ptr<SketchDefinition>> definitions(const json::Object& o,
                                                               QLatin1String key) const
    {
        std::vector<std::shared_ptr<SketchDefinition>> out;
        for (const json::Value& v : arr(o, key)) {
            json::Object d = obj(v, key);
            auto def = std::make_shared<SketchDefinition>();
            def->name = str(d, QLatin1String("name"));
            // The sketch is copied into the definition, which holds it by value. The true marks it
            // as a definition's sketch and thereby turns on the justification change for older
            // files.
            def->sketch = *sketch(object(d, QLatin1String("sketch")), true);
            out.push_back(def);
        }
        return out;
    }

    // The file is the one required field. The other defaults are no mirror, linked and link not
    // suppressed, the same values the writer leaves out, so both sides have to be changed
    // together.
    std::vector<DerivedComponent> derivedComponents(const json::Object& c, QLatin1String key) const
    {
        std::vector<DerivedComponent> out;
        for (const json::Value& v : arr(c, key)) {
            const json::Object o = obj(v, key);
            DerivedComponent dc;
            dc.file = path(o, QLatin1String("file"));
            if (dc.file.isEmpty()) fail(QStringLiteral("в поле \"%1\" не указан файл").arg(key));
            dc.mirror = flag(o, QLatin1String("mirror"), false);
            dc.LinkedToFile = flag(o, QLatin1String("linked"), true);
            dc.SuppressLinkToFile = flag(o, QLatin1String("linkSuppressed"), false);
            out.push_back(dc);
        }
        return out;
    }

    // Finds the occurrence a browser node or a bill row names. The occurrences must already be in
    // the definition, which is why definition() reads them first. With equal names the first one
    // is taken; a name that matches none refuses the file.
    std::shared_ptr<Occurrence> occurrenceNamed(const ComponentDefinition& d, const QString& name,
                                                QLatin1String key) const
    {
        for (const auto& o : d.occurrences)
            if (o->name == name) return o;
        fail(QStringLiteral("поле \"%1\": нет компонента \"%2\"").arg(key, name));
    }

    // Browser nodes: an occurrence by name, a folder with its nodes, a node of another kind.
    // Folders lie at the top level or inside a top-level node.
    void browserNodes(const json::Array& nodes, const ComponentDefinition& d, BrowserNode& parent,
                      int depth) const
    {
        // Depth 0 is the top level. A top-level occurrence may hold a folder (depth 1), and that
        // folder may hold nodes (depth 2), but no deeper: the checks below refuse children at
        // depth 2, so the recursion ends after three levels whatever the file holds.
        for (const json::Value& v : nodes) {
            const json::Object o = obj(v, QLatin1String("nodes"));
            auto n = std::make_shared<BrowserNode>();
            const QString kind = str(o, QLatin1String("kind"));
            if (kind == QLatin1String("occurrence")) {
                n->occurrence =
                    occurrenceNamed(d, str(o, QLatin1String("name")), QLatin1String("nodes"));
            } else if (kind == QLatin1String("folder")) {
                // A folder is accepted at depth 0, or at depth 1 when its parent is not a folder
                // itself. So occurrence, folder, occurrence is a valid chain, while a folder
                // directly inside a folder is refused.
                if (depth > 1 || (depth == 1 && parent.isFolder()))
                    fail(QStringLiteral("папка браузера вложена слишком глубоко"));
                n->nativeType = kBrowserFolderObject;
                n->label = str(o, QLatin1String("name"));
            } else if (kind == QLatin1String("other")) {
                n->nativeType = kBrowserNodeObject;
                n->label = str(o, QLatin1String("name"));
            } else {
                fail(QStringLiteral("неизвестный вид узла браузера \"%1\"").arg(kind));
            }
            const json::Array children = arr(o, QLatin1String("nodes"));
            if (!children.isEmpty()) {
                if (depth > 1) fail(QStringLiteral("узел браузера вложен слишком глубоко"));
                browserNodes(children, d, *n, depth + 1);
            }
            parent.children.push_back(n);
        }
    }

    // Version 1 kept folders only: each stands where its first component stands, the other
    // components follow in their order.
    void browserFoldersV1(const json::Object& c, ComponentDefinition& d) const
    {
        const json::Array folders = arr(c, QLatin1String("browserFolders"));
        if (folders.isEmpty()) return;
        d.browserPane = std::make_shared<BrowserPane>();
        BrowserPane& pane = *d.browserPane;
        // The pane is first laid out flat, one node for each occurrence in their order, because
        // the folders are formed by gathering nodes that are already there.
        for (const auto& o : d.occurrences) {
            auto n = std::make_shared<BrowserNode>();
            n->occurrence = o;
            pane.topNode->children.push_back(n);
        }
        for (const json::Value& fv : folders) {
            const json::Object fo = obj(fv, QLatin1String("browserFolders"));
            // Each name has to be an occurrence of this assembly. An occurrence for which the pane
            // gives no node is left out of the folder without an error.
            std::vector<std::shared_ptr<BrowserNode>> members;
            for (const QString& name : strings(fo, QLatin1String("occurrences")))
                if (auto node =
                        pane.NodeOf(*occurrenceNamed(d, name, QLatin1String("browserFolders"))))
                    members.push_back(node);
            pane.AddBrowserFolder(str(fo, QLatin1String("name")), members);
        }
    }

    // Stored rows of the bill of materials: a file's row by its files, a virtual component's
    // by the name of its occurrence.
    std::vector<BOMView> bomViews(const json::Array& views, const ComponentDefinition& d) const
    {
        // Called after the occurrences have been read, since rows of virtual components name them.
        // Row order is kept as stored.
        std::vector<BOMView> out;
        for (const json::Value& bv : views) {
            json::Object bo = obj(bv, QLatin1String("bomViews"));
            BOMView view;
            view.name = str(bo, QLatin1String("name"));
            view.viewType = integer(bo, QLatin1String("viewType"), kModelDataBOMViewType,
                                    kModelDataBOMViewType, kPartsOnlyBOMViewType);
            for (const json::Value& rv : arr(bo, QLatin1String("rows"))) {
                json::Object ro = obj(rv, QLatin1String("rows"));
                BOMRow row;
                row.componentFiles = paths(ro, QLatin1String("files"));
                const QString virt = str(ro, QLatin1String("occurrence"));
                // The row shares the definition object of the occurrence and does not copy it. The
                // writer relies on that: it finds the name to store by comparing the addresses of
                // definitions.
                if (!virt.isEmpty()) {
                    const auto o = occurrenceNamed(d, virt, QLatin1String("occurrence"));
                    if (!o->virtualDefinition)
                        fail(QStringLiteral("поле \"occurrence\": компонент \"%1\" не виртуальный")
                                 .arg(virt));
                    row.componentDefinitions.push_back(o->virtualDefinition);
                }
                row.itemNumber = str(ro, QLatin1String("itemNumber"));
                row.itemQuantity = str(ro, QLatin1String("quantity"));
                // Whether the quantity was overridden is not stored on its own: a quantity in the
                // file means it was, an absent or empty one means it was not.
                row.quantityOverridden = !row.itemQuantity.isEmpty();
                view.rows.push_back(std::move(row));
            }
            out.push_back(std::move(view));
        }
        return out;
    }

    std::shared_ptr<ComponentDefinition> definition(const json::Object& c, int defType) const;
    std::shared_ptr<Sheet> sheet(const json::Object& o) const;

    // Hole or revision tables: a cell is a text (a formatted cell of the table's kind) or an
    // object with its type and its value or formatted text; a short row stays as short as it is
    // stored (its missing cells read empty), so that cells not stored cost nothing.
    std::vector<std::shared_ptr<DrawingTable>> drawingTables(const json::Object& o,
                                                             QLatin1String key, int type) const
    {
        std::vector<std::shared_ptr<DrawingTable>> out;
        for (const json::Value& tv : arr(o, key)) {
            const json::Object to = obj(tv, key);
            auto t = std::make_shared<DrawingTable>();
            t->type = type;
            t->title = str(to, QLatin1String("title"));
            t->position = point2(to, QLatin1String("position"));
            t->columnTitles = strings(to, QLatin1String("columns"));
            for (const json::Value& rv : arr(to, QLatin1String("rows"))) {
                std::vector<TableCell> row;
                for (const json::Value& cv : arrayOf(rv, QLatin1String("rows"))) {
                    // Starts with the cell type that belongs to this kind of table, so the short
                    // form, a bare text, needs no type in the file. For example the entry "A1"
                    // becomes a cell of the table's own type with that formatted text and no
                    // value.
                    TableCell cell{t->cellType(), QString(), QString()};
                    if (cv.isString()) {
                        cell.formattedText = cv.toString();
                    } else {
                        const json::Object co = obj(cv, QLatin1String("rows"));
                        // The accepted types are the span from the parts list cell to the revision
                        // table cell; a number outside it refuses the file.
                        cell.type = integer(co, QLatin1String("type"), t->cellType(),
                                            kPartsListCellObject, kRevisionTableCellObject);
                        cell.value = str(co, QLatin1String("value"));
                        cell.formattedText = str(co, QLatin1String("formattedText"));
                    }
                    row.push_back(std::move(cell));
                }
                t->rows.push_back(std::move(row));
            }
            t->attributeSets = attributeSets(to);
            out.push_back(t);
        }
        return out;
    }
};

// Reads a component in stages. One pass takes the common keys and puts the lists aside; then come
// materials, the rarer keys, the occurrences and last the browser and the bill of materials, which
// refer to occurrences by name. A virtual component is read by calling this method again on the
// object nested in its occurrence.
std::shared_ptr<ComponentDefinition> Reader::definition(const json::Object& c, int defType) const
{
    auto d = std::make_shared<ComponentDefinition>();
    d->type = defType;
    // One pass over the keys present, their values taken as they come: most of the optional
    // keys are absent from a part.
    json::Array occs, materials;
    // Set by any key the pass does not handle itself, also by one this reader does not know. That
    // costs a few look-ups that find nothing; leaving it unset for a key read further down would
    // lose that key's data.
    bool any = false;
    for (auto it = c.constBegin(); it != c.constEnd(); ++it) {
        const json::Key key = it.key();
        const json::Value v = it.value();
        if (key == QLatin1String("bomStructure"))
            d->bomStructure = whole(v, QLatin1String("bomStructure"), kNormalBOMStructure,
                                    kDefaultBOMStructure, kInseparableBOMStructure);
        else if (key == QLatin1String("volume"))
            d->volume = number(v, QLatin1String("volume"));
        else if (key == QLatin1String("area"))
            d->area = number(v, QLatin1String("area"));
        else if (key == QLatin1String("centerOfMass"))
            d->centerOfMass = point3(v, QLatin1String("centerOfMass"));
        else if (key == QLatin1String("material"))
            d->materialName = name(v, QLatin1String("material"));
        else if (key == QLatin1String("materials"))
            materials = arrayOf(v, QLatin1String("materials"));
        else if (key == QLatin1String("occurrences"))
            occs = arrayOf(v, QLatin1String("occurrences"));
        else
            any = true; // the rarer keys are read below
    }
    // The lists are worked through after the pass, so the order of keys in the file has no
    // influence on the result.
    d->materials.reserve(size_t(materials.size()));
    for (const json::Value& mv : std::as_const(materials)) {
        json::Object mo = obj(mv, QLatin1String("materials"));
        d->materials.push_back(
            {nameOf(mo, QLatin1String("name")), num(mo, QLatin1String("density"))});
    }
    if (any) {
        // Version 1 could name a single base component with a linked flag of its own. It is turned
        // into one entry of the list that later versions store directly, so the rest of the
        // program sees one form.
        if (version == 1) {
            // A version-1 blank is a linked derived part.
            const QString base = path(c, QLatin1String("baseComponent"));
            if (!base.isEmpty()) {
                DerivedComponent dc;
                dc.file = base;
                dc.LinkedToFile = flag(c, QLatin1String("baseComponentLinked"), true);
                d->derivedPartComponents.push_back(dc);
            }
        } else {
            d->derivedPartComponents = derivedComponents(c, QLatin1String("derivedParts"));
            d->derivedAssemblyComponents = derivedComponents(c, QLatin1String("derivedAssemblies"));
        }
        d->isiPartMember = flag(c, QLatin1String("iPartMember"), false);
        d->isiPartFactory = flag(c, QLatin1String("iPartFactory"), false);
        d->isiAssemblyMember = flag(c, QLatin1String("iAssemblyMember"), false);
        d->isiAssemblyFactory = flag(c, QLatin1String("iAssemblyFactory"), false);
        d->virtualQuantity = str(c, QLatin1String("quantity"));
    }

    d->occurrences.reserve(size_t(occs.size()));
    for (const json::Value& ov : std::as_const(occs)) {
        json::Object oo = obj(ov, QLatin1String("occurrences"));
        auto o = std::make_shared<Occurrence>();
        // One pass over the keys: assemblies hold many occurrences, each with few keys.
        json::Object virt;
        // The checks in this pass are made where a value is met. That name and file are given at
        // all is judged afterwards, when it is known whether the component is virtual.
        for (auto it = oo.constBegin(); it != oo.constEnd(); ++it) {
            const json::Key key = it.key();
            const json::Value v = it.value();
            if (key == QLatin1String("name")) {
                // Here the value must be a text; an explicit null is refused as well, since this
                // branch does not treat it as a missing key.
                if (!v.isString()) fail(QStringLiteral("поле \"name\" должно быть текстом"));
                o->name = v.toString();
            } else if (key == QLatin1String("file")) {
                if (!v.isString()) fail(QStringLiteral("поле \"file\" должно быть текстом"));
                o->referencedFile = resolvePath(folder, v.toString());
            } else if (key == QLatin1String("bomStructure"))
                o->bomStructure = whole(v, QLatin1String("bomStructure"), kDefaultBOMStructure,
                                        kDefaultBOMStructure, kInseparableBOMStructure);
            else if (key == QLatin1String("visible"))
                o->visible = boolean(v, QLatin1String("visible"), true);
            else if (key == QLatin1String("suppressed"))
                o->suppressed = boolean(v, QLatin1String("suppressed"), false);
            else if (key == QLatin1String("position"))
                o->position = point3(v, QLatin1String("position"));
            else if (key == QLatin1String("attributeSets"))
                o->attributeSets = attributeSetsOf(v);
            else if (key == QLatin1String("virtual"))
                virt = obj(v, QLatin1String("virtual"));
        }
        // A filled "virtual" object decides the kind, whether or not a file is named too. An empty
        // object counts as absent, and the occurrence then needs a file.
        if (!virt.isEmpty()) {
            o->virtualDefinition = definition(virt, kVirtualComponentDefinitionObject);
            // The standard sets are created first and the stored ones merged over them, so a
            // virtual component has the full standard sets even though the file holds nothing but
            // the values that were set.
            o->virtualDefinition->virtualProperties =
                std::make_shared<PropertySets>(PropertySets::standard());
            propertySets(virt, *o->virtualDefinition->virtualProperties);
        } else if (o->referencedFile.isEmpty()) {
            fail(QStringLiteral("у компонента \"%1\" не указан файл").arg(o->name));
        }
        d->occurrences.push_back(std::move(o));
    }
    if (any) {
        // This block has to come after the occurrences: folders, browser nodes and the bill rows
        // of virtual components look them up by name and refuse the file when they are not there.
        if (version == 1) {
            browserFoldersV1(c, *d);
            d->bom.views = bomViews(arr(c, QLatin1String("bomViews")), *d);
        } else {
            const json::Object bo = object(c, QLatin1String("browser"));
            // Without stored nodes no pane is created, so a null pane means that the file says
            // nothing about the browser order.
            if (!bo.isEmpty()) {
                d->browserPane = std::make_shared<BrowserPane>();
                browserNodes(arr(bo, QLatin1String("nodes")), *d, *d->browserPane->topNode, 0);
            }
            const json::Object mo = object(c, QLatin1String("bom"));
            // Both switches are off by default and read whether or not there are views, so a bill
            // can be enabled and still have no stored rows.
            d->bom.StructuredViewEnabled = flag(mo, QLatin1String("structuredViewEnabled"), false);
            d->bom.PartsOnlyViewEnabled = flag(mo, QLatin1String("partsOnlyViewEnabled"), false);
            d->bom.views = bomViews(arr(mo, QLatin1String("views")), *d);
        }
        for (const json::Value& wv : arr(c, QLatin1String("workPoints"))) {
            json::Object wo = obj(wv, QLatin1String("workPoints"));
            auto w = std::make_shared<WorkPoint>();
            w->name = str(wo, QLatin1String("name"));
            w->point = point3(wo, QLatin1String("point"));
            w->visible = flag(wo, QLatin1String("visible"), true);
            w->grounded = flag(wo, QLatin1String("grounded"), false);
            w->attributeSets = attributeSets(wo);
            d->workPoints.push_back(w);
        }
        d->attributeSets = attributeSets(c);
    }
    return d;
}

// Builds one sheet with all that lies on it. Older layouts of balloons, notes and custom tables
// are converted while reading, so that the model and the writer deal with the current form alone.
// The caller sets the sheet's link to its document.
std::shared_ptr<Sheet> Reader::sheet(const json::Object& o) const
{
    auto s = std::make_shared<Sheet>();
    s->name = str(o, QLatin1String("name"));
    s->size = integer(o, QLatin1String("size"), kA3DrawingSheetSize, kCustomDrawingSheetSize,
                      kA4DrawingSheetSize);
    s->orientation = integer(o, QLatin1String("orientation"), kLandscapePageOrientation,
                             kDefaultPageOrientation, kPortraitPageOrientation);
    // The defaults are the width and height of a landscape A3 sheet in centimetres (42.0 by 29.7),
    // in step with the default size and orientation above.
    s->width = num(o, QLatin1String("width"), 42.0);
    s->height = num(o, QLatin1String("height"), 29.7);
    s->excludeFromCount = flag(o, QLatin1String("excludeFromCount"), false);
    // Presence matters here: without the key, or with null, the sheet has no border, whereas an
    // empty object gives it a border with default margins and no definition name.
    if (o.contains(QLatin1String("border")) && !absent(o.value(QLatin1String("border")))) {
        const json::Object bo = object(o, QLatin1String("border"));
        s->border = std::make_shared<Border>();
        s->border->definitionName = str(bo, QLatin1String("definition"));
        const auto m = numbersOf(bo.value(QLatin1String("margins")), QLatin1String("margins"), 4,
                                 "четыре числа");
        // The list is empty when the margins are not stored, and the defaults of Border then stay.
        // The order is left, right, top, bottom, the same as in Writer::sheet; changing it on one
        // side would swap margins without any error.
        if (m.size() == 4) {
            s->border->marginLeft = m[0];
            s->border->marginRight = m[1];
            s->border->marginTop = m[2];
            s->border->marginBottom = m[3];
        }
    }
    if (o.contains(QLatin1String("titleBlock")) && !absent(o.value(QLatin1String("titleBlock")))) {
        const json::Object to = object(o, QLatin1String("titleBlock"));
        s->titleBlock = std::make_shared<TitleBlock>();
        s->titleBlock->definitionName = str(to, QLatin1String("definition"));
        s->titleBlock->promptStrings = strings(to, QLatin1String("promptStrings"));
        s->titleBlock->attributeSets = attributeSets(to);
    }
    s->sketches = sketches(o);
    for (const json::Value& vv : arr(o, QLatin1String("views"))) {
        json::Object vo = obj(vv, QLatin1String("views"));
        auto v = std::make_shared<DrawingView>();
        v->name = str(vo, QLatin1String("name"));
        // The type is read without a range, so a view type this code does not know survives
        // reading and writing. The scale further down defaults to 1, though the writer always
        // stores it.
        v->viewType = integer(vo, QLatin1String("type"), kStandardDrawingViewType);
        v->parentView = str(vo, QLatin1String("parent"));
        v->referencedFile = path(vo, QLatin1String("file"));
        v->scale = num(vo, QLatin1String("scale"), 1);
        v->position = point2(vo, QLatin1String("position"));
        v->width = num(vo, QLatin1String("width"));
        v->height = num(vo, QLatin1String("height"));
        v->sketches = sketches(vo);
        v->attributeSets = attributeSets(vo);
        // The label's text is overwritten only when it is stored. Otherwise the text a new
        // DrawingViewLabel starts with remains, which is what the writer compares against when it
        // decides to leave the label out.
        if (!absent(vo.value(QLatin1String("label")))) {
            const json::Object lo = object(vo, QLatin1String("label"));
            v->label.visible = flag(lo, QLatin1String("visible"), false);
            if (!absent(lo.value(QLatin1String("formattedText"))))
                v->label.formattedText = str(lo, QLatin1String("formattedText"));
        }
        s->drawingViews.push_back(v);
    }
    for (const json::Value& pv : arr(o, QLatin1String("partsLists"))) {
        json::Object po = obj(pv, QLatin1String("partsLists"));
        auto p = std::make_shared<PartsList>();
        p->title = str(po, QLatin1String("title"));
        p->viewName = str(po, QLatin1String("view"));
        p->styleName = str(po, QLatin1String("style"));
        p->level = integer(po, QLatin1String("level"), kStructured, kStructured, kPartsOnly);
        p->position = point2(po, QLatin1String("position"));
        p->columnTitles = strings(po, QLatin1String("columns"));
        for (const json::Value& rv : arr(po, QLatin1String("rows"))) {
            json::Object ro = obj(rv, QLatin1String("rows"));
            PartsListRow row;
            row.cells = strings(ro, QLatin1String("cells"));
            // The files a row stands for are made absolute here, so they can be compared directly
            // with the paths of occurrences and views.
            row.referencedFiles = paths(ro, QLatin1String("files"));
            p->rows.push_back(std::move(row));
        }
        p->attributeSets = attributeSets(po);
        s->partsLists.push_back(p);
    }
    for (const json::Value& bv2 : arr(o, QLatin1String("balloons"))) {
        json::Object bo = obj(bv2, QLatin1String("balloons"));
        auto b = std::make_shared<Balloon>();
        auto valueSet = [&](const json::Object& vo) {
            BalloonValueSet v;
            v.itemNumber = str(vo, QLatin1String("itemNumber"));
            v.overrideText = str(vo, QLatin1String("overrideText"));
            v.referencedFiles = paths(vo, QLatin1String("files"));
            // Row 0 means that no parts list row is linked. The list number counts from 1 and
            // defaults to the first list; the writer omits it in that case.
            v.partsListRow = integer(vo, QLatin1String("partsListRow"), 0, 0);
            v.partsList = integer(vo, QLatin1String("partsList"), 1, 1);
            return v;
        };
        // In version 1 a balloon had one value set whose fields lay on the balloon itself. Passing
        // the balloon's own object to the same lambda gives a list with one entry, the form later
        // versions store.
        if (version == 1)
            b->valueSets.push_back(valueSet(bo));
        else
            for (const json::Value& vv : arr(bo, QLatin1String("valueSets")))
                b->valueSets.push_back(valueSet(obj(vv, QLatin1String("valueSets"))));
        b->position = point2(bo, QLatin1String("position"));
        b->attributeSets = attributeSets(bo);
        s->balloons.push_back(b);
    }
    // Appends a note of the given type to the sheet. Both layouts below end here, so a new field
    // of a note needs to be read in this one place.
    auto note = [&](const json::Object& no, int type) {
        auto n = std::make_shared<DrawingNote>();
        n->type = type;
        n->text = str(no, QLatin1String("text"));
        n->formattedText = str(no, QLatin1String("formattedText"));
        n->position = point2(no, QLatin1String("position"));
        n->leaderPoint = point2(no, QLatin1String("leaderPoint"));
        n->attachedFile = path(no, QLatin1String("attachedFile"));
        n->attachedView = str(no, QLatin1String("attachedView"));
        n->leaderAttachedView = str(no, QLatin1String("leaderView"));
        n->attributeSets = attributeSets(no);
        s->drawingNotes.push_back(n);
    };
    // Version 1 knew leader notes only and kept them under a key of their own. Later versions keep
    // both kinds in one list, which preserves their common order and requires a kind for each.
    if (version == 1) {
        for (const json::Value& nv : arr(o, QLatin1String("leaderNotes")))
            note(obj(nv, QLatin1String("leaderNotes")), kLeaderNoteObject);
    } else {
        for (const json::Value& nv : arr(o, QLatin1String("notes"))) {
            const json::Object no = obj(nv, QLatin1String("notes"));
            const QString kind = str(no, QLatin1String("kind"));
            if (kind == QLatin1String("leader"))
                note(no, kLeaderNoteObject);
            else if (kind == QLatin1String("general"))
                note(no, kGeneralNoteObject);
            else
                fail(QStringLiteral("неизвестный вид примечания \"%1\"").arg(kind));
        }
    }
    for (const json::Value& cv : arr(o, QLatin1String("customTables"))) {
        json::Object co = obj(cv, QLatin1String("customTables"));
        auto t = std::make_shared<CustomTable>();
        t->title = str(co, QLatin1String("title"));
        t->showTitle = flag(co, QLatin1String("showTitle"), true);
        t->position = point2(co, QLatin1String("position"));
        if (version == 1) {
            // Titles, widths and one alignment for the whole table.
            const QStringList titles = strings(co, QLatin1String("columns"));
            const std::vector<double> widths = numbers(co, QLatin1String("columnWidths"));
            const int align = integer(co, QLatin1String("hAlign"), kAlignTextCenter,
                                      kAlignTextCenter, kAlignTextRight);
            // The titles decide how many columns there are. With three titles and the widths 2 and
            // 3, the third column gets width 0; widths beyond the titles are ignored. The single
            // alignment is copied into each column.
            for (qsizetype i = 0; i < titles.size(); ++i)
                t->columns.push_back(
                    {titles[i], size_t(i) < widths.size() ? widths[size_t(i)] : 0.0, align});
        } else {
            for (const json::Value& kv : arr(co, QLatin1String("columns"))) {
                const json::Object ko = obj(kv, QLatin1String("columns"));
                t->columns.push_back({str(ko, QLatin1String("title")),
                                      num(ko, QLatin1String("width")),
                                      integer(ko, QLatin1String("hAlign"), kAlignTextCenter,
                                              kAlignTextCenter, kAlignTextRight)});
            }
        }
        for (const json::Value& r : arr(co, QLatin1String("rows"))) {
            if (!r.isArray())
                fail(QStringLiteral("поле \"rows\" должно быть списком списков текстов"));
            // A row stored shorter than the table stays so: its missing cells read empty.
            t->rows.push_back(stringsOf(r, QLatin1String("rows")));
        }
        // The heights are kept as a list of their own and are not matched against the number of
        // rows here, so code that uses them has to check its index.
        t->rowHeights = numbers(co, QLatin1String("rowHeights"));
        t->attributeSets = attributeSets(co);
        s->customTables.push_back(t);
    }
    for (const json::Value& yv : arr(o, QLatin1String("sketchedSymbols"))) {
        json::Object yo = obj(yv, QLatin1String("sketchedSymbols"));
        auto y = std::make_shared<SketchedSymbol>();
        y->definitionName = str(yo, QLatin1String("definition"));
        y->name = str(yo, QLatin1String("name"));
        y->position = point2(yo, QLatin1String("position"));
        for (const json::Value& lv : arr(yo, QLatin1String("leaderPoints"))) {
            // An absent or null field may yield an empty list, as with the border margins, but a
            // leader point in a list cannot be missing. The size is therefore checked again before
            // the two numbers are taken.
            const auto a = numbersOf(lv, QLatin1String("leaderPoints"), 2, "две координаты");
            if (a.size() != 2)
                fail(QStringLiteral("поле \"leaderPoints\" должно содержать две координаты"));
            y->leaderPoints.emplace_back(a[0], a[1]);
        }
        y->rotation = num(yo, QLatin1String("rotation"), 0);
        y->scale = num(yo, QLatin1String("scale"), 1);
        // Refuses zero and negative scales. Written as a negated comparison, so that a value that
        // compares with nothing would fail it too.
        if (!(y->scale > 0)) fail(QStringLiteral("поле \"scale\" должно быть больше 0"));
        y->promptStrings = strings(yo, QLatin1String("promptStrings"));
        y->attributeSets = attributeSets(yo);
        s->sketchedSymbols.push_back(y);
    }
    for (const json::Value& dv : arr(o, QLatin1String("dimensions"))) {
        json::Object dob = obj(dv, QLatin1String("dimensions"));
        auto dim = std::make_shared<Dimension>();
        dim->type = integer(dob, QLatin1String("type"), kLinearDimensionObject);
        // Checked against the known dimension types and not against a range, since the type is
        // later handed out as the object type of the dimension.
        if (!isDimensionType(dim->type))
            fail(QStringLiteral("поле \"type\" размера: неизвестный тип %1").arg(dim->type));
        dim->position = point2(dob, QLatin1String("position"));
        dim->text.value = str(dob, QLatin1String("value"));
        // Read only when present, so that a dimension without it keeps the text Dimension starts
        // with. The writer omits the key when the text is the literal it compares with, so that
        // literal and the default of the type have to agree.
        if (dob.contains(QLatin1String("formattedText")))
            dim->text.formattedText = str(dob, QLatin1String("formattedText"));
        dim->attributeSets = attributeSets(dob);
        s->dimensions.push_back(dim);
    }
    s->holeTables = drawingTables(o, QLatin1String("holeTables"), kHoleTableObject);
    s->revisionTables = drawingTables(o, QLatin1String("revisionTables"), kRevisionTableObject);
    s->attributeSets = attributeSets(o);
    return s;
}

// ---- writing helpers ------------------------------------------------------------------------

struct Writer {
    // The folder of the file being written. References go out relative to it, so the same document
    // saved elsewhere gets different reference texts that lead to the same files. The methods
    // below omit values equal to what Reader assumes for a missing key; a default changed on one
    // side must be changed on the other.
    QString folder;

    static QJsonArray p2(const QPointF& p) { return {p.x(), p.y()}; }
    static QJsonArray p3(const Point3& p) { return {p.x, p.y, p.z}; }
    static QJsonArray strs(const QStringList& l) { return QJsonArray::fromStringList(l); }
    QString rel(const QString& p) const
    {
        // An empty path stays an empty text, the counterpart of Reader::path; made relative, it
        // would turn into something that reads back as a path.
        return p.isEmpty() ? QString() : relativePath(folder, p);
    }
    QJsonArray rels(const QStringList& l) const
    {
        QJsonArray a;
        for (const QString& p : l)
            a.append(rel(p));
        return a;
    }

    static void attributeSets(QJsonObject& o, const AttributeSets& sets)
    {
        // No key at all for an empty collection; the reader treats the missing key as an empty
        // one, and files with many plain objects stay small.
        if (sets.empty()) return;
        QJsonArray a;
        for (const auto& s : sets.sets) {
            QJsonArray attrs;
            for (const Attribute& at : s->attributes) {
                QJsonObject ao{{QStringLiteral("name"), at.name},
                               {QStringLiteral("type"), at.valueType}};
                // JSON has one kind of number, so a double 2.0 and an integer 2 may look the same
                // in the file. The type stored beside the value is what lets the reader restore
                // the right one.
                ao.insert(QStringLiteral("value"), QJsonValue::fromVariant(at.value));
                attrs.append(ao);
            }
            a.append(QJsonObject{{QStringLiteral("name"), s->name},
                                 {QStringLiteral("attributes"), attrs}});
        }
        o.insert(QStringLiteral("attributeSets"), a);
    }

    static QJsonArray propertySets(const PropertySets& sets)
    {
        QJsonArray a;
        for (const auto& s : sets.sets) {
            QJsonArray props;
            // The set of user-defined properties is treated apart from the others: its entries
            // exist because somebody created them, so even those with an empty value are kept.
            bool user = s->internalName.compare(QLatin1String(kUserDefinedPropertiesId),
                                                Qt::CaseInsensitive) == 0;
            // Whether a value counts as set is judged by its text: the number 0 gives "0" and
            // false gives "false", so both are written, while null and an empty text are dropped.
            for (const Property& p : s->properties) {
                // Standard sets have fixed lists: only values that were set are written.
                if (!user && (p.value.isNull() || p.value.toString().isEmpty())) continue;
                QJsonObject po{{QStringLiteral("name"), p.name}};
                po.insert(QStringLiteral("value"), QJsonValue::fromVariant(p.value));
                props.append(po);
            }
            // A set with nothing to store is skipped. The user-defined set is written even when it
            // is empty.
            if (props.isEmpty() && !user) continue;
            a.append(QJsonObject{{QStringLiteral("formatId"), s->internalName},
                                 {QStringLiteral("name"), s->name},
                                 {QStringLiteral("properties"), props}});
        }
        return a;
    }

    static QJsonObject sketch(const Sketch& s)
    {
        QJsonObject o;
        if (!s.name.isEmpty()) o.insert(QStringLiteral("name"), s.name);
        // Lines always go out with five numbers, the weight last, although the reader also takes
        // four.
        if (!s.lines.empty()) {
            QJsonArray lines;
            for (const SketchLine& l : s.lines)
                lines.append(
                    QJsonArray{l.start.x(), l.start.y(), l.end.x(), l.end.y(), l.lineWeight});
            o.insert(QStringLiteral("lines"), lines);
        }
        if (!s.textBoxes.empty()) {
            QJsonArray boxes;
            for (const auto& t : s.textBoxes) {
                QJsonObject to{{QStringLiteral("text"), t->text},
                               {QStringLiteral("position"), p2(t->position)},
                               {QStringLiteral("hJust"), t->horizontalJustification},
                               {QStringLiteral("vJust"), t->verticalJustification},
                               {QStringLiteral("fontSize"), t->fontSize}};
                // From here on a value is stored only where it differs from what Reader::sketch
                // assumes: no rotation, no size, no style, single line spacing and a spacing of 1.
                // A plain box thus needs just the five fields above.
                if (t->formattedText != t->text)
                    to.insert(QStringLiteral("formattedText"), t->formattedText);
                if (t->rotation != 0) to.insert(QStringLiteral("rotation"), t->rotation);
                if (t->width != 0) to.insert(QStringLiteral("width"), t->width);
                if (t->height != 0) to.insert(QStringLiteral("height"), t->height);
                if (!t->style.isEmpty()) to.insert(QStringLiteral("style"), t->style);
                if (t->lineSpacingType != kSingleLineSpacing)
                    to.insert(QStringLiteral("lineSpacingType"), t->lineSpacingType);
                if (t->lineSpacing != 1) to.insert(QStringLiteral("lineSpacing"), t->lineSpacing);
                attributeSets(to, t->attributeSets);
                boxes.append(to);
            }
            o.insert(QStringLiteral("textBoxes"), boxes);
        }
        if (!s.pictures.empty()) {
            QJsonArray pics;
            for (const auto& p : s.pictures)
                pics.append(
                    QJsonObject{{QStringLiteral("png"), QString::fromLatin1(p->png.toBase64())},
                                {QStringLiteral("position"), p2(p->position)},
                                {QStringLiteral("width"), p->width},
                                {QStringLiteral("height"), p->height}});
            o.insert(QStringLiteral("pictures"), pics);
        }
        attributeSets(o, s.attributeSets);
        return o;
    }

    static void sketches(QJsonObject& o, const std::vector<std::shared_ptr<Sketch>>& list)
    {
        if (list.empty()) return;
        QJsonArray a;
        for (const auto& s : list)
            a.append(sketch(*s));
        o.insert(QStringLiteral("sketches"), a);
    }

    static void definitions(QJsonObject& o, const QString& key,
                            const std::vector<std::shared_ptr<SketchDefinition>>& list)
    {
        if (list.empty()) return;
        QJsonArray a;
        for (const auto& d : list)
            a.append(QJsonObject{{QStringLiteral("name"), d->name},
                                 {QStringLiteral("sketch"), sketch(d->sketch)}});
        o.insert(key, a);
    }

    void derivedComponents(QJsonObject& c, const QString& key,
                           const std::vector<DerivedComponent>& list) const
    {
        if (list.empty()) return;
        QJsonArray a;
        for (const DerivedComponent& dc : list) {
            // The file is always written. The three flags follow only when they differ from the
            // reader's defaults: an ordinary linked derived part is an object with nothing but its
            // file.
            QJsonObject o{{QStringLiteral("file"), rel(dc.file)}};
            if (dc.mirror) o.insert(QStringLiteral("mirror"), true);
            if (!dc.LinkedToFile) o.insert(QStringLiteral("linked"), false);
            if (dc.SuppressLinkToFile) o.insert(QStringLiteral("linkSuppressed"), true);
            a.append(o);
        }
        c.insert(key, a);
    }

    static QString occurrenceNameOf(const ComponentDefinition& d, const ComponentDefinition& virt)
    {
        // Definitions are compared by address, not by content: two virtual components with equal
        // data are still different rows. An empty result says that no occurrence of this assembly
        // holds the definition any more.
        for (const auto& o : d.occurrences)
            if (o->virtualDefinition.get() == &virt) return o->name;
        return QString();
    }

    static QJsonArray browserNodes(const BrowserNode& parent)
    {
        QJsonArray a;
        // Walks the tree depth first and keeps the order of the children. A node that stands for
        // an occurrence takes the name the occurrence has now, so a renamed component keeps its
        // place in the browser after the file is read again.
        for (const auto& n : parent.children) {
            QJsonObject o;
            if (n->occurrence) {
                o.insert(QStringLiteral("kind"), QStringLiteral("occurrence"));
                o.insert(QStringLiteral("name"), n->occurrence->name);
            } else {
                o.insert(QStringLiteral("kind"),
                         n->isFolder() ? QStringLiteral("folder") : QStringLiteral("other"));
                o.insert(QStringLiteral("name"), n->label);
            }
            if (!n->children.empty()) o.insert(QStringLiteral("nodes"), browserNodes(*n));
            a.append(o);
        }
        return a;
    }

    // The counterpart of Reader::definition, always in the current layout. It calls itself for the
    // definitions of virtual components, which lie inside their occurrence and have no file of
    // their own.
    QJsonObject definition(const ComponentDefinition& d) const
    {
        QJsonObject c;
        c.insert(QStringLiteral("bomStructure"), d.bomStructure);
        // Mass data and materials are written for parts alone. On an assembly or a virtual
        // component these fields are not stored, and after reading they have their defaults.
        if (d.type == kPartComponentDefinitionObject) {
            c.insert(QStringLiteral("volume"), d.volume);
            c.insert(QStringLiteral("area"), d.area);
            c.insert(QStringLiteral("centerOfMass"), p3(d.centerOfMass));
            c.insert(QStringLiteral("material"), d.materialName);
            QJsonArray mats;
            for (const Material& m : d.materials)
                mats.append(QJsonObject{{QStringLiteral("name"), m.name},
                                        {QStringLiteral("density"), m.density}});
            c.insert(QStringLiteral("materials"), mats);
        }
        derivedComponents(c, QStringLiteral("derivedParts"), d.derivedPartComponents);
        derivedComponents(c, QStringLiteral("derivedAssemblies"), d.derivedAssemblyComponents);
        if (d.isiPartMember) c.insert(QStringLiteral("iPartMember"), true);
        if (d.isiPartFactory) c.insert(QStringLiteral("iPartFactory"), true);
        if (d.isiAssemblyMember) c.insert(QStringLiteral("iAssemblyMember"), true);
        if (d.isiAssemblyFactory) c.insert(QStringLiteral("iAssemblyFactory"), true);
        if (!d.virtualQuantity.isEmpty()) c.insert(QStringLiteral("quantity"), d.virtualQuantity);
        if (!d.occurrences.empty()) {
            QJsonArray occs;
            for (const auto& o : d.occurrences) {
                QJsonObject oo{{QStringLiteral("name"), o->name}};
                // An occurrence is stored either with its virtual definition or with its file,
                // never with both, which matches the order in which the reader decides the kind.
                if (o->virtualDefinition) {
                    QJsonObject vo = definition(*o->virtualDefinition);
                    // The properties of a virtual component lie inside its definition object,
                    // under the same key a document uses at its root, so the reader uses one
                    // method for both.
                    if (o->virtualDefinition->virtualProperties)
                        vo.insert(QStringLiteral("propertySets"),
                                  propertySets(*o->virtualDefinition->virtualProperties));
                    oo.insert(QStringLiteral("virtual"), vo);
                } else {
                    oo.insert(QStringLiteral("file"), rel(o->referencedFile));
                }
                if (o->bomStructure != kDefaultBOMStructure)
                    oo.insert(QStringLiteral("bomStructure"), o->bomStructure);
                if (!o->visible) oo.insert(QStringLiteral("visible"), false);
                if (o->suppressed) oo.insert(QStringLiteral("suppressed"), true);
                // The position is left out only when all three coordinates are 0; one that differs
                // is enough to store the whole point.
                if (o->position.x != 0 || o->position.y != 0 || o->position.z != 0)
                    oo.insert(QStringLiteral("position"), p3(o->position));
                attributeSets(oo, o->attributeSets);
                occs.append(oo);
            }
            c.insert(QStringLiteral("occurrences"), occs);
        }
        if (d.browserPane && !d.browserPane->topNode->children.empty())
            c.insert(QStringLiteral("browser"),
                     QJsonObject{{QStringLiteral("nodes"), browserNodes(*d.browserPane->topNode)}});
        // The bill is also written without views when one of its switches is on, since otherwise
        // the switch would be lost.
        if (!d.bom.views.empty() || d.bom.StructuredViewEnabled || d.bom.PartsOnlyViewEnabled) {
            QJsonObject bo;
            if (d.bom.StructuredViewEnabled)
                bo.insert(QStringLiteral("structuredViewEnabled"), true);
            if (d.bom.PartsOnlyViewEnabled) bo.insert(QStringLiteral("partsOnlyViewEnabled"), true);
            QJsonArray a;
            for (const BOMView& v : d.bom.views) {
                QJsonArray rows;
                for (const BOMRow& r : v.rows) {
                    QJsonObject ro{{QStringLiteral("itemNumber"), r.itemNumber}};
                    // Files take precedence: the occurrence name is stored only for a row without
                    // files, and then for its first definition. In both forms the row can be found
                    // again on reading without an index into the occurrences, whose order may
                    // change.
                    if (!r.componentFiles.isEmpty())
                        ro.insert(QStringLiteral("files"), rels(r.componentFiles));
                    else if (!r.componentDefinitions.empty()) {
                        const QString name = occurrenceNameOf(d, *r.componentDefinitions.front());
                        if (name.isEmpty()) continue; // its component is gone
                        ro.insert(QStringLiteral("occurrence"), name);
                    }
                    // The flag decides, not the text: a quantity that was merely computed is not
                    // written, because its presence in the file would make it an overridden one.
                    if (r.quantityOverridden) ro.insert(QStringLiteral("quantity"), r.itemQuantity);
                    rows.append(ro);
                }
                a.append(QJsonObject{{QStringLiteral("name"), v.name},
                                     {QStringLiteral("viewType"), v.viewType},
                                     {QStringLiteral("rows"), rows}});
            }
            bo.insert(QStringLiteral("views"), a);
            c.insert(QStringLiteral("bom"), bo);
        }
        if (!d.workPoints.empty()) {
            QJsonArray a;
            for (const auto& w : d.workPoints) {
                QJsonObject wo{{QStringLiteral("name"), w->name},
                               {QStringLiteral("point"), p3(w->point)}};
                if (!w->visible) wo.insert(QStringLiteral("visible"), false);
                if (w->grounded) wo.insert(QStringLiteral("grounded"), true);
                attributeSets(wo, w->attributeSets);
                a.append(wo);
            }
            c.insert(QStringLiteral("workPoints"), a);
        }
        attributeSets(c, d.attributeSets);
        return c;
    }

    // Writes hole or revision tables in the form Reader::drawingTables accepts. Rows keep their
    // own length and are not filled up to the number of columns.
    void drawingTables(QJsonObject& o, const QString& key,
                       const std::vector<std::shared_ptr<DrawingTable>>& tables) const
    {
        if (tables.empty()) return;
        QJsonArray a;
        for (const auto& t : tables) {
            QJsonArray rows;
            for (const std::vector<TableCell>& r : t->rows) {
                QJsonArray cells;
                for (const TableCell& c : r) {
                    // The short form, a bare text, is possible when the type is the one the reader
                    // would assume and there is no value to store. An empty cell of the usual kind
                    // thus costs just an empty text.
                    if (c.type == t->cellType() && c.value.isEmpty()) {
                        cells.append(c.formattedText);
                        continue;
                    }
                    // In the long form the type is always stored; value and formatted text only
                    // when not empty, as a missing one reads as empty.
                    QJsonObject co{{QStringLiteral("type"), c.type}};
                    if (!c.value.isEmpty()) co.insert(QStringLiteral("value"), c.value);
                    if (!c.formattedText.isEmpty())
                        co.insert(QStringLiteral("formattedText"), c.formattedText);
                    cells.append(co);
                }
                rows.append(cells);
            }
            QJsonObject to{{QStringLiteral("title"), t->title},
                           {QStringLiteral("position"), p2(t->position)},
                           {QStringLiteral("columns"), strs(t->columnTitles)},
                           {QStringLiteral("rows"), rows}};
            attributeSets(to, t->attributeSets);
            a.append(to);
        }
        o.insert(key, a);
    }

    // The counterpart of Reader::sheet. Empty lists are left out altogether, and the layouts
    // written are those the reader uses for versions after 1: value sets in balloons, one list of
    // notes with kinds, and columns as objects.
    QJsonObject sheet(const Sheet& s) const
    {
        QJsonObject o{{QStringLiteral("name"), s.name},
                      {QStringLiteral("size"), s.size},
                      {QStringLiteral("orientation"), s.orientation},
                      {QStringLiteral("width"), s.width},
                      {QStringLiteral("height"), s.height}};
        if (s.excludeFromCount) o.insert(QStringLiteral("excludeFromCount"), true);
        if (s.border)
            o.insert(QStringLiteral("border"),
                     QJsonObject{{QStringLiteral("definition"), s.border->definitionName},
                                 {QStringLiteral("margins"),
                                  QJsonArray{s.border->marginLeft, s.border->marginRight,
                                             s.border->marginTop, s.border->marginBottom}}});
        // Present even when its fields are empty, because the key alone tells the reader that the
        // sheet has a title block.
        if (s.titleBlock) {
            QJsonObject t{{QStringLiteral("definition"), s.titleBlock->definitionName},
                          {QStringLiteral("promptStrings"), strs(s.titleBlock->promptStrings)}};
            attributeSets(t, s.titleBlock->attributeSets);
            o.insert(QStringLiteral("titleBlock"), t);
        }
        sketches(o, s.sketches);
        if (!s.drawingViews.empty()) {
            QJsonArray a;
            for (const auto& v : s.drawingViews) {
                QJsonObject vo{{QStringLiteral("name"), v->name},
                               {QStringLiteral("type"), v->viewType},
                               {QStringLiteral("scale"), v->scale},
                               {QStringLiteral("position"), p2(v->position)}};
                if (!v->parentView.isEmpty()) vo.insert(QStringLiteral("parent"), v->parentView);
                if (v->width != 0) vo.insert(QStringLiteral("width"), v->width);
                if (v->height != 0) vo.insert(QStringLiteral("height"), v->height);
                if (!v->referencedFile.isEmpty())
                    vo.insert(QStringLiteral("file"), rel(v->referencedFile));
                // A freshly made label serves as the measure of what is default, so this place
                // follows when the defaults of DrawingViewLabel change. If either field differs,
                // both are written.
                const DrawingViewLabel plainLabel;
                if (v->label.visible != plainLabel.visible ||
                    v->label.formattedText != plainLabel.formattedText)
                    vo.insert(
                        QStringLiteral("label"),
                        QJsonObject{{QStringLiteral("visible"), v->label.visible},
                                    {QStringLiteral("formattedText"), v->label.formattedText}});
                sketches(vo, v->sketches);
                attributeSets(vo, v->attributeSets);
                a.append(vo);
            }
            o.insert(QStringLiteral("views"), a);
        }
        if (!s.partsLists.empty()) {
            QJsonArray a;
            for (const auto& p : s.partsLists) {
                QJsonArray rows;
                for (const PartsListRow& r : p->rows)
                    rows.append(QJsonObject{{QStringLiteral("cells"), strs(r.cells)},
                                            {QStringLiteral("files"), rels(r.referencedFiles)}});
                QJsonObject po{{QStringLiteral("view"), p->viewName},
                               {QStringLiteral("level"), p->level},
                               {QStringLiteral("position"), p2(p->position)},
                               {QStringLiteral("columns"), strs(p->columnTitles)},
                               {QStringLiteral("rows"), rows}};
                // The style and the title are optional; the other fields are written for each
                // list, also when they are empty.
                if (!p->styleName.isEmpty()) po.insert(QStringLiteral("style"), p->styleName);
                if (!p->title.isEmpty()) po.insert(QStringLiteral("title"), p->title);
                attributeSets(po, p->attributeSets);
                a.append(po);
            }
            o.insert(QStringLiteral("partsLists"), a);
        }
        if (!s.balloons.empty()) {
            QJsonArray a;
            for (const auto& b : s.balloons) {
                QJsonArray sets;
                for (const BalloonValueSet& v : b->valueSets) {
                    QJsonObject vo{{QStringLiteral("itemNumber"), v.itemNumber},
                                   {QStringLiteral("overrideText"), v.overrideText},
                                   {QStringLiteral("files"), rels(v.referencedFiles)}};
                    // Without a linked row the number of the parts list has no meaning, so it is
                    // stored only together with a row, and only from the second list on, 1 being
                    // the reader's default.
                    if (v.partsListRow > 0)
                        vo.insert(QStringLiteral("partsListRow"), v.partsListRow);
                    if (v.partsListRow > 0 && v.partsList > 1)
                        vo.insert(QStringLiteral("partsList"), v.partsList);
                    sets.append(vo);
                }
                QJsonObject bo{{QStringLiteral("valueSets"), sets},
                               {QStringLiteral("position"), p2(b->position)}};
                attributeSets(bo, b->attributeSets);
                a.append(bo);
            }
            o.insert(QStringLiteral("balloons"), a);
        }
        if (!s.drawingNotes.empty()) {
            QJsonArray a;
            for (const auto& n : s.drawingNotes) {
                // A note that is not a leader note is stored as general, so the kind in the file
                // is always one of the two the reader accepts.
                QJsonObject no{{QStringLiteral("kind"), n->isLeaderNote()
                                                            ? QStringLiteral("leader")
                                                            : QStringLiteral("general")},
                               {QStringLiteral("text"), n->text},
                               {QStringLiteral("formattedText"), n->formattedText},
                               {QStringLiteral("position"), p2(n->position)}};
                // Only leader notes have a point their leader leads to; for a general note the
                // field is not stored and reads back as the origin.
                if (n->isLeaderNote()) no.insert(QStringLiteral("leaderPoint"), p2(n->leaderPoint));
                if (!n->attachedFile.isEmpty())
                    no.insert(QStringLiteral("attachedFile"), rel(n->attachedFile));
                if (!n->attachedView.isEmpty())
                    no.insert(QStringLiteral("attachedView"), n->attachedView);
                if (!n->leaderAttachedView.isEmpty())
                    no.insert(QStringLiteral("leaderView"), n->leaderAttachedView);
                attributeSets(no, n->attributeSets);
                a.append(no);
            }
            o.insert(QStringLiteral("notes"), a);
        }
        if (!s.customTables.empty()) {
            QJsonArray a;
            for (const auto& t : s.customTables) {
                QJsonArray columns, rows, heights;
                for (const CustomTableColumn& k : t->columns) {
                    QJsonObject ko{{QStringLiteral("title"), k.title},
                                   {QStringLiteral("hAlign"), k.horizontalAlignment}};
                    // A width of 0 stands for no width given and is left out, which the reader
                    // turns into 0 again.
                    if (k.width != 0) ko.insert(QStringLiteral("width"), k.width);
                    columns.append(ko);
                }
                for (const QStringList& r : t->rows)
                    rows.append(strs(r));
                for (double h : t->rowHeights)
                    heights.append(h);
                QJsonObject to{{QStringLiteral("title"), t->title},
                               {QStringLiteral("position"), p2(t->position)},
                               {QStringLiteral("columns"), columns},
                               {QStringLiteral("rows"), rows},
                               {QStringLiteral("rowHeights"), heights}};
                if (!t->showTitle) to.insert(QStringLiteral("showTitle"), false);
                attributeSets(to, t->attributeSets);
                a.append(to);
            }
            o.insert(QStringLiteral("customTables"), a);
        }
        if (!s.sketchedSymbols.empty()) {
            QJsonArray a;
            for (const auto& y : s.sketchedSymbols) {
                QJsonObject yo{{QStringLiteral("definition"), y->definitionName},
                               {QStringLiteral("position"), p2(y->position)},
                               {QStringLiteral("promptStrings"), strs(y->promptStrings)}};
                if (!y->name.isEmpty()) yo.insert(QStringLiteral("name"), y->name);
                if (!y->leaderPoints.empty()) {
                    QJsonArray lp;
                    for (const QPointF& p : y->leaderPoints)
                        lp.append(p2(p));
                    yo.insert(QStringLiteral("leaderPoints"), lp);
                }
                if (y->rotation != 0) yo.insert(QStringLiteral("rotation"), y->rotation);
                // The scale is left out at 1, not at 0: the reader assumes 1 for a missing scale
                // and refuses values that are not above 0.
                if (y->scale != 1) yo.insert(QStringLiteral("scale"), y->scale);
                attributeSets(yo, y->attributeSets);
                a.append(yo);
            }
            o.insert(QStringLiteral("sketchedSymbols"), a);
        }
        if (!s.dimensions.empty()) {
            QJsonArray a;
            for (const auto& dim : s.dimensions) {
                QJsonObject dob{{QStringLiteral("type"), dim->type},
                                {QStringLiteral("position"), p2(dim->position)},
                                {QStringLiteral("value"), dim->text.value}};
                // The plain placeholder for the measured value is the normal case and is left out.
                // An empty formatted text differs from it and is written, so the two remain
                // distinguishable after reading.
                if (dim->text.formattedText != QLatin1String("<DimensionValue/>"))
                    dob.insert(QStringLiteral("formattedText"), dim->text.formattedText);
                attributeSets(dob, dim->attributeSets);
                a.append(dob);
            }
            o.insert(QStringLiteral("dimensions"), a);
        }
        drawingTables(o, QStringLiteral("holeTables"), s.holeTables);
        drawingTables(o, QStringLiteral("revisionTables"), s.revisionTables);
        attributeSets(o, s.attributeSets);
        return o;
    }
};

// The words stored under "type" in a document. typeOfName below turns them back, so a new document
// type has to be added to both, as well as to the two functions for file extensions.
QString typeName(int type)
{
    switch (type) {
    case kPartDocumentObject:
        return QStringLiteral("part");
    case kAssemblyDocumentObject:
        return QStringLiteral("assembly");
    case kDrawingDocumentObject:
        return QStringLiteral("drawing");
    default:
        return QString();
    }
}

// What a file's status tells of it when it is read: changed files are told apart by these.
struct FileStamp {
    // Nanoseconds since the epoch, put together from the seconds and nanoseconds of the file's
    // status. stampTellsLaterChanges compares it with readStartNs, so both use the same unit and
    // origin.
    qint64 modifiedNs = 0;
    qint64 size = 0;
    // When the reading of the file began (the system's time), 0 when unknown; no part of what
    // tells files apart.
    qint64 readStartNs = 0;
    bool operator==(const FileStamp& o) const
    {
        return modifiedNs == o.modifiedNs && size == o.size;
    }
};

// The real-time clock is used because the result is compared with modification times of files; a
// monotonic clock counts from another origin. For example 5 seconds and 20 nanoseconds give
// 5000000020.
qint64 nowNs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

FileStamp stampOf(const struct stat& st)
{
    // The time of reading is not known from a status and stays 0; readWholeFile sets it when it
    // starts.
    return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

// The status of a file, links followed; nullopt when nothing is there.
std::optional<FileStamp> stampOfFile(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

// The file opened for reading, without blocking on a pipe; -1 (errno set) when it does not open.
int openForReading(const QByteArray& native)
{
    // The call is repeated when a signal interrupts it, so that an interruption is not reported as
    // a file that does not open. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    // The caller has to close it.
    int fd;
    do
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// NotAFile is kept apart from Failed because no system error belongs to it: the error number is
// set for Failed only.
enum class FileRead { Read, NotAFile, Failed };

// Reads a file whole: one look at its status (none when `known` holds the one just taken), one
// open and, its size known, one read. A folder, a device or a pipe is no file and is not opened
// (a pipe would never end). `error` holds the system's error number of a failure.
FileRead readWholeFile(const QString& path, QByteArray& bytes, FileStamp& stamp, int& error,
                       const std::optional<std::pair<bool, FileStamp>>& known = std::nullopt)
{
    const QByteArray native = QFile::encodeName(path);
    // The status was taken shortly before by ReferenceScope::canonical, so the second look at the
    // file is saved. The first member tells whether it is a regular file, the second is its stamp.
    if (known) {
        if (!known->first) return FileRead::NotAFile;
        stamp = known->second;
    } else {
        struct stat st;
        if (::stat(native.constData(), &st) != 0) {
            error = errno;
            return FileRead::Failed;
        }
        if (!S_ISREG(st.st_mode)) return FileRead::NotAFile;
        stamp = stampOf(st);
    }
    // Taken after the status and before the file is opened. A change made while the file is being
    // read then cannot look older than the start of the reading, which stampTellsLaterChanges
    // depends on.
    stamp.readStartNs = nowNs();
    const int fd = openForReading(native);
    if (fd < 0) {
        error = errno;
        return FileRead::Failed;
    }
    // One byte over the size: a file that grew since is read on to its end. A buffer of a
    // file read before is reused while it is large enough.
    const qsizetype want = qsizetype(stamp.size) + 1;
    // The old buffer is used again only if nobody else shares it, since resizing a shared byte
    // array would copy its contents first. Otherwise a new one is made, uninitialised because the
    // read overwrites it.
    if (bytes.isDetached() && bytes.capacity() >= want)
        bytes.resize(want);
    else
        bytes = QByteArray(want, Qt::Uninitialized);
    // Returns 0 on success or the error number. It is kept in a variable so that the descriptor is
    // closed on both ways out and closing cannot disturb the number.
    const int failed = rt::readToEnd(fd, bytes);
    ::close(fd);
    if (!failed) return FileRead::Read;
    error = failed;
    return FileRead::Failed;
}

// Reads a file whole; the errors name it.
QByteArray readFileBytes(const QString& path, FileStamp& stamp)
{
    QByteArray bytes;
    int error = 0;
    // Turns the outcome into an exception with the file's name. The number of the failure is
    // translated by Qt into the system's text for it.
    switch (readWholeFile(path, bytes, stamp, error)) {
    case FileRead::Read:
        break;
    case FileRead::NotAFile:
        throw rt::Error(QStringLiteral("Файл \"%1\" не открывается: это не файл").arg(path));
    case FileRead::Failed:
        throw rt::Error(
            QStringLiteral("Файл \"%1\" не открывается: %2").arg(path, qt_error_string(error)));
    }
    return bytes;
}

// The errors of a file that is no JSON object.
[[noreturn]] void refuseMalformed(const QString& path, const QString& error, int offset)
{
    throw rt::Error(
        QStringLiteral("Файл \"%1\" повреждён: %2 (позиция %3)").arg(path, error).arg(offset));
}
[[noreturn]] void refuseNotAnObject(const QString& path)
{
    throw rt::Error(QStringLiteral("Файл \"%1\" повреждён: ожидался объект JSON").arg(path));
}

// Parses with Qt's own JSON classes, for callers that want a QJsonObject to keep; documents and
// projects go through parseTree instead. Both refuse bad input with the same two messages.
QJsonObject parseJsonObject(const QString& path, const QByteArray& bytes)
{
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError) refuseMalformed(path, err.errorString(), err.offset);
    if (!doc.isObject()) refuseNotAnObject(path);
    return doc.object();
}

// The same for the tree of JsonTree.h, which the bytes must outlive.
json::Object parseTree(const QString& path, const QByteArray& bytes, json::Tree& tree)
{
    QString error;
    int offset = 0;
    // The two refusing functions throw and are marked as not returning, which is why their cases
    // need no break.
    switch (tree.parse(bytes, &error, &offset)) {
    case json::Tree::Parsed::Object:
        break;
    case json::Tree::Parsed::Malformed:
        refuseMalformed(path, error, offset);
    case json::Tree::Parsed::NotAnObject:
        refuseNotAnObject(path);
    }
    return tree.root();
}

// The assembly files the components of each assembly file read so far name, as long as the
// file is unchanged: a cycle closes when its last file is read, and is found then without
// reading any file twice. Its picture is kept beside them when any later change of the file
// shows in its stamp: the window asks for the picture of the assembly it has just read, which
// is the largest file of the reading.
struct ReadAssembly {
    // The stamp the file had when it was read. The entry is used only while the file still shows
    // the same time and length.
    FileStamp stamp;
    QStringList assemblies; // absolute
    // Nullopt means that the picture must be read from the file again; an empty byte array means
    // that the file is known to hold no picture.
    std::optional<QByteArray> thumbnail;
};

// Whether every change of a file after it was read shows in its stamp: the file's time is
// taken from a clock that moves in steps, so a file written in the step in which it was read
// may be written again with the same time and length. One changed a good while before the
// reading started carries an older time than any change after it. A time of whole seconds
// comes from a file system that keeps no finer one (two-second steps on FAT), and must lie
// further back.
bool stampTellsLaterChanges(const FileStamp& stamp)
{
    constexpr qint64 kSecondNs = 1'000'000'000;
    constexpr qint64 kClockStepsNs = 50'000'000; // well over a step of the files' clock
    constexpr qint64 kWholeSecondStepsNs = 2 * kSecondNs + kClockStepsNs;
    // With a fine-grained time the file must have been changed more than 50 ms before the reading,
    // with a time of whole seconds more than 2.05 s. A file changed at 10.0 s and read at 12.0 s
    // does not pass, as 10.0 is not below 9.95; read at 12.1 s it does, as 10.0 is below 10.05.
    const qint64 steps = stamp.modifiedNs % kSecondNs == 0 ? kWholeSecondStepsNs : kClockStepsNs;
    // A stamp without a time of reading never passes: with 0 there is nothing to measure the age
    // of the change against.
    return stamp.readStartNs > 0 && stamp.modifiedNs < stamp.readStartNs - steps;
}

// Guards the table below, which lives as long as the program and may be used from several threads,
// for instance when a session is read ahead on a thread of its own. It is held just for the access
// to the table, never while a file is looked at.
QMutex gReadAssembliesLock;
QHash<QString, ReadAssembly>& readAssemblies()
{
    static QHash<QString, ReadAssembly> files; // by canonical path
    return files;
}

void rememberAssembly(const QString& canonical, const FileStamp& stamp,
                      const QStringList& assemblies, const std::optional<QByteArray>& thumbnail)
{
    QMutexLocker lock(&gReadAssembliesLock);
    // An earlier entry for the same file is replaced, so the table holds the latest reading of
    // each assembly.
    readAssemblies().insert(canonical, {stamp, assemblies, thumbnail});
}

// What the reading of an assembly file found, while the file is as it was then.
std::optional<ReadAssembly> rememberedAssembly(const QString& canonical)
{
    // The file's status is taken before the lock, so a slow disk does not hold up other threads.
    const std::optional<FileStamp> stamp = stampOfFile(canonical);
    QMutexLocker lock(&gReadAssembliesLock);
    const auto it = readAssemblies().constFind(canonical);
    // An entry counts only if the file can still be looked at and has the stamp it was read with.
    // A changed file is answered as unknown, which makes the caller read it or wait until it is
    // read.
    if (it == readAssemblies().constEnd() || !stamp || it->stamp != *stamp) return std::nullopt;
    // A copy is returned, made while the lock is still held; a reference could be left dangling by
    // another thread adding an entry.
    return *it;
}

std::optional<QStringList> rememberedAssemblies(const QString& canonical)
{
    if (std::optional<ReadAssembly> read = rememberedAssembly(canonical))
        return std::move(read->assemblies);
    return std::nullopt;
}

using CanonicalOf = std::function<QString(const QString&)>;

QString canonicalOfFile(const QString& path)
{
    // Gives an empty text when the file does not exist; the callers use that to tell a missing
    // file.
    return QFileInfo(path).canonicalFilePath();
}

// Refuses an assembly whose components lead back to an assembly on the way there (itself or
// one read before it): the mass properties and every walk over its components would never end.
// Each file counts once, whatever path names it (links and "." or ".." segments included).
void refuseComponentCycles(const QString& file, const QString& canonicalFile,
                           const QStringList& references, const CanonicalOf& canonicalOf)
{
    // Used for the message only: the files of a cycle are named relative to the file that was
    // being read.
    const QString folder = QFileInfo(file).absolutePath();
    QHash<QString, bool> seen; // canonical path → still on the current path
    // The walk keeps its own stack (a remembered chain may be as long as the files allow):
    // each entry is an assembly on the current path with the references still to look at.
    struct Step {
        // The canonical path tells files apart; the other is the path by which the file was
        // referred to and is what the user sees in the message.
        QString canonical, named;
        QStringList refs;
        qsizetype next = 0;
    };
    // The walk starts from the references just read and not from the table, so the starting file
    // is judged by its present contents.
    std::vector<Step> path{{canonicalFile, file, references}};
    seen.insert(canonicalFile, true);
    while (!path.empty()) {
        Step& top = path.back();
        // All references of this assembly have been followed. It leaves the current path but stays
        // in the table of seen files as finished, so it is not walked again when another assembly
        // uses it too.
        if (top.next == top.refs.size()) {
            seen.insert(top.canonical, false);
            path.pop_back();
            continue;
        }
        // The position moves on before the reference is examined, so each way back to this entry,
        // also after a deeper assembly has been walked, goes on with the next reference.
        const QString ref = top.refs[top.next++];
        const QString c = canonicalOf(ref);
        if (c.isEmpty()) continue; // missing: an unresolved component, no cycle
        const auto it = seen.constFind(c);
        if (it != seen.constEnd()) {
            // A file seen and finished is only used more than once, which is allowed: two
            // subassemblies may share a third. Skipping it also keeps the walk from growing with
            // the number of ways that lead to it.
            if (!it.value()) continue; // already walked, no way back
            // The names run along the current path and end with the reference that closes it. If A
            // holds B and B holds A, and the walk starts from B, the message shows B.iam → A.iam →
            // B.iam.
            QStringList names;
            for (const Step& s : path)
                names << relativePath(folder, s.named);
            names << relativePath(folder, ref);
            throw rt::Error(QStringLiteral("Файл \"%1\": сборка ссылается сама на себя: %2")
                                .arg(file, names.join(QStringLiteral(" → "))));
        }
        // Deeper than an opening may go, the opening itself refuses the chain.
        if (path.size() > size_t(kMaxReferenceDepth)) continue;
        // An assembly not read yet, or changed since, is passed over, as its references are
        // unknown. With A holding B and B holding A, reading A finds nothing about B and passes;
        // reading B then finds A remembered, follows it back to B and refuses. So the last file
        // read closes the cycle.
        if (auto refsOfRef = rememberedAssemblies(c)) {
            seen.insert(c, true);
            // Adding an entry may move the vector's contents, so the reference to the top entry
            // must not be used after this line.
            path.push_back({c, ref, std::move(*refsOfRef)});
        }
    }
}

// A document from the bytes of its file (absolute), read with the stamp given; `canonical` is
// the file's real place, looked up when empty.
std::shared_ptr<Document> documentFromFile(const QString& abs, const QByteArray& bytes,
                                           FileReader& reader, const FileStamp& stamp,
                                           QString canonical, const CanonicalOf& canonicalOf);

// The match is exact, letter case included. 0 stands for an unknown word and is no document type,
// so the caller can test for it.
int typeOfName(const QString& name)
{
    if (name == QLatin1String("part")) return kPartDocumentObject;
    if (name == QLatin1String("assembly")) return kAssemblyDocumentObject;
    if (name == QLatin1String("drawing")) return kDrawingDocumentObject;
    return 0;
}

} // namespace

// Judges by the ending of the name alone and does not look at the file, so it also works for files
// that do not exist. 0 means that the name is not one of a document.
int documentTypeOfPath(const QString& path)
{
    if (path.endsWith(QLatin1String(".ipt"), Qt::CaseInsensitive)) return kPartDocumentObject;
    if (path.endsWith(QLatin1String(".iam"), Qt::CaseInsensitive)) return kAssemblyDocumentObject;
    if (path.endsWith(QLatin1String(".idw"), Qt::CaseInsensitive)) return kDrawingDocumentObject;
    return 0;
}

QString extensionOfType(int type)
{
    switch (type) {
    case kPartDocumentObject:
        return QStringLiteral(".ipt");
    case kAssemblyDocumentObject:
        return QStringLiteral(".iam");
    case kDrawingDocumentObject:
        return QStringLiteral(".idw");
    default:
        return QString();
    }
}

namespace {

// Whether an absolute folder (or file) is clean as it stands: "/" then names, no empty, "." or
// ".." segment, no "\", no "/" at its end.
bool cleanFolder(QStringView folder)
{
    // The root "/" is not accepted either, being too short; callers then take the slower way,
    // which handles it.
    if (folder.size() < 2 || folder[0] != QLatin1Char('/') || folder.endsWith(QLatin1Char('/')))
        return false;
    qsizetype start = 1;
    // The loop runs one step past the end and treats that step as a "/", so the last segment is
    // examined like the others without a second check after the loop.
    for (qsizetype i = 1; i <= folder.size(); ++i) {
        const QChar c = i < folder.size() ? folder[i] : QLatin1Char('/');
        if (c == QLatin1Char('\\')) return false;
        if (c != QLatin1Char('/')) continue;
        const qsizetype len = i - start;
        // Only segments of one or two characters can be "." or "..". A name such as ".a" or "..."
        // passes.
        if (len == 0 || (len <= 2 && folder[start] == QLatin1Char('.') &&
                         (len == 1 || folder[start + 1] == QLatin1Char('.'))))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

QString resolvePath(const QString& folder, const QString& reference)
{
    // The common cases need no cleaning: a plain name or sub-path below the folder, or one
    // below a folder above it ("../parts/a.ipt") from a clean folder: no "\", no ":", no
    // empty, "." or ".." segment after the leading ".." ones.
    qsizetype up = 0, from = 0;
    while (reference.size() > from + 3 && reference[from] == QLatin1Char('.') &&
           reference[from + 1] == QLatin1Char('.') && reference[from + 2] == QLatin1Char('/')) {
        ++up;
        from += 3;
    }
    // A folder that ends in "/" is left to the general way below, because joining it with another
    // "/" would give an empty segment. An absolute reference is not plain either: its first
    // segment is empty.
    bool plain = reference.size() > from && !folder.endsWith(QLatin1Char('/'));
    qsizetype segmentStart = from;
    for (qsizetype i = from; plain && i <= reference.size(); ++i) {
        const QChar c = i < reference.size() ? reference[i] : QLatin1Char('/');
        if (c == QLatin1Char('\\') || c == QLatin1Char(':'))
            plain = false;
        else if (c == QLatin1Char('/')) {
            const qsizetype len = i - segmentStart;
            if (len == 0 || (len <= 2 && reference[segmentStart] == QLatin1Char('.') &&
                             (len == 1 || reference[segmentStart + 1] == QLatin1Char('.'))))
                plain = false;
            segmentStart = i + 1;
        }
    }
    // The folder is joined as it stands, without a look at whether it is clean; that matters only
    // when segments have to be taken off it, as in the next case.
    if (plain && up == 0) return folder + QLatin1Char('/') + reference;
    if (plain && cleanFolder(folder)) {
        // Cuts one segment off the folder for each "../". For the folder "/p/asm" and
        // "../parts/a.ipt" the end moves from 6 to 2, which leaves "/p" and gives
        // "/p/parts/a.ipt". The loop must stop at 0: a start position of -1 would make lastIndexOf
        // begin again at the last character.
        qsizetype end = folder.size();
        for (qsizetype k = 0; k < up && end > 0; ++k)
            end = folder.lastIndexOf(QLatin1Char('/'), end - 1);
        // Above the root the lexical cleaning below decides.
        if (end > 0) {
            QString out;
            out.reserve(end + 1 + reference.size() - from);
            out.append(QStringView(folder).left(end));
            out.append(QLatin1Char('/'));
            out.append(QStringView(reference).mid(from));
            return out;
        }
    }
    QString ref = reference;
    // Backslashes count as separators, so references written in the Windows manner lead to the
    // same files.
    ref.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute reference stands by itself and the folder plays no part.
    if (QDir::isAbsolutePath(ref)) return QDir::cleanPath(ref);
    return QDir::cleanPath(folder + QLatin1Char('/') + ref);
}

QString relativePath(const QString& folder, const QString& absolute)
{
    // The counterpart of resolvePath: for the folder "/p/asm" the file "/p/parts/a.ipt" becomes
    // "../parts/a.ipt". It works on the text of the paths, so the file need not exist yet.
    return QDir(folder).relativeFilePath(absolute);
}

QJsonObject readJsonObject(const QString& path)
{
    FileStamp stamp;
    return parseJsonObject(path, readFileBytes(path, stamp));
}

namespace {

// Why a file could not be written, in the user's words where the cause is plain.
QString notWrittenReason(const QString& path, const QString& writerReason)
{
    // Asked after writing has failed, from the most particular cause to the most general. The
    // missing folder has to be tested before the folder's permission, because a folder that does
    // not exist is not writable either. If nothing fits, the writer's own reason is passed on.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!file.isSymLink() && file.exists() && !file.isWritable())
        return QStringLiteral("нет права на запись в файл");
    if (!folder.isDir()) return QStringLiteral("нет папки \"%1\"").arg(folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("нет права на запись в папку \"%1\"").arg(folder.filePath());
    return writerReason;
}

} // namespace

void writeFileAtomic(const QString& path, const QByteArray& bytes)
{
    // The result is not looked at: if the folder could not be made, the write below fails and
    // notWrittenReason names the missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString failure = rt::replaceFile(path, bytes);
    if (!failure.isEmpty())
        throw rt::Error(QStringLiteral("Файл \"%1\" не записан: %2")
                            .arg(path, notWrittenReason(path, failure)));
}

namespace {

// The common core of reading from a file and from a ready JSON object. It first checks the format
// mark, the version and the type, and then fills the document. File name, dirty flag and checks
// that need the file on disk are left to documentFromFile.
std::shared_ptr<Document> documentFromTree(const json::Object& root, const QString& folder,
                                           const QString& fileForErrors, TextPool& texts)
{
    Reader r{{fileForErrors}, folder, kDocumentFormatVersion, texts};
    // Checked before anything else, so that some other JSON file is refused for not being a
    // document and not for the first field that happens to differ.
    if (!r.textIs(root.value(QLatin1String("format")), QLatin1String(kDocumentFormat)))
        r.fail(QStringLiteral("это не документ САПР (нет метки формата \"%1\")")
                   .arg(QLatin1String(kDocumentFormat)));
    const json::Value ver = root.value(QLatin1String("version"));
    // The version must be a whole number within the supported range; the comparison with its floor
    // refuses a value like 2.5, which toInt below could not represent.
    if (!ver.isDouble() || ver.toDouble() < kOldestDocumentFormatVersion ||
        ver.toDouble() > kDocumentFormatVersion || ver.toDouble() != std::floor(ver.toDouble()))
        r.fail(QStringLiteral("версия формата %1 не поддерживается (ожидается от %2 до %3)")
                   .arg(ver.isDouble() ? QString::number(ver.toDouble()) : QStringLiteral("?"))
                   .arg(kOldestDocumentFormatVersion)
                   .arg(kDocumentFormatVersion));
    // From here on the reader branches by the file's own version. Nothing before this line may
    // depend on it.
    r.version = ver.toInt();
    const int type = typeOfName(r.nameOf(root, QLatin1String("type")));
    if (type == 0)
        r.fail(QStringLiteral("неизвестный тип документа \"%1\"")
                   .arg(root.value(QLatin1String("type")).toString()));

    auto doc = std::make_shared<Document>();
    doc->type = type;
    // Stored sets are merged into those the new document starts with, as for virtual components.
    r.propertySets(root, doc->propertySets);
    doc->attributeSets = r.attributeSets(root);
    doc->thumbnail = QByteArray::fromBase64(r.str(root, QLatin1String("thumbnail")).toLatin1());
    // Parts and assemblies have a component and no sheets, drawings the reverse. What the file
    // holds under the keys of the other kind is not read.
    if (type != kDrawingDocumentObject) {
        doc->componentDefinition =
            r.definition(r.object(root, QLatin1String("component")),
                         type == kPartDocumentObject ? kPartComponentDefinitionObject
                                                     : kAssemblyComponentDefinitionObject);
    } else {
        for (const json::Value& sv : r.arr(root, QLatin1String("sheets"))) {
            doc->sheets.push_back(r.sheet(r.obj(sv, QLatin1String("sheets"))));
            // Set here and not in Reader::sheet, which does not know the document. Views and
            // tables reach their document through the sheet, so a sheet added in another way needs
            // this link too.
            doc->sheets.back()->parent = doc;
        }
        doc->activeSheet = r.integer(root, QLatin1String("activeSheet"), 0, 0, INT_MAX);
        // The stored index counts from 0, the message from 1: with two sheets an index of 2 is
        // refused as sheet 3. The message widens the number first, since adding 1 to the largest
        // int would overflow. A drawing without sheets is let through with whatever index it has.
        if (doc->activeSheet >= int(doc->sheets.size()) && !doc->sheets.empty())
            r.fail(QStringLiteral("активный лист %1 вне списка листов")
                       .arg(qint64(doc->activeSheet) + 1));
        doc->titleBlockDefinitions = r.definitions(root, QLatin1String("titleBlockDefinitions"));
        doc->borderDefinitions = r.definitions(root, QLatin1String("borderDefinitions"));
        doc->sketchedSymbolDefinitions =
            r.definitions(root, QLatin1String("sketchedSymbolDefinitions"));
        for (const json::Value& v : r.arr(root, QLatin1String("partsListStyles"))) {
            const json::Object so = r.obj(v, QLatin1String("partsListStyles"));
            doc->partsListStyles.push_back(
                {r.str(so, QLatin1String("name")), r.strings(so, QLatin1String("columns"))});
        }
    }
    return doc;
}

} // namespace

std::shared_ptr<Document> documentFromJson(const QJsonObject& root, const QString& folder,
                                           const QString& fileForErrors)
{
    // The reader and its tree end with this function, so the returned document must own all its
    // texts. As no file is involved, the match of type and extension and the check for component
    // cycles are not made, and the file names of the document are not set.
    FileReader reader;
    reader.tree.assign(root);
    return documentFromTree(reader.tree.root(), folder, fileForErrors, reader.texts);
}

QJsonObject documentToJson(const Document& doc, const QString& folder)
{
    Writer w{folder};
    // The current version is written however old the file was that the document came from. That
    // fits the layouts Writer produces, and it keeps the conversions for older versions from being
    // applied a second time on the next reading.
    QJsonObject root{{QStringLiteral("format"), QLatin1String(kDocumentFormat)},
                     {QStringLiteral("version"), kDocumentFormatVersion},
                     {QStringLiteral("type"), typeName(doc.type)}};
    root.insert(QStringLiteral("propertySets"), Writer::propertySets(doc.propertySets));
    Writer::attributeSets(root, doc.attributeSets);
    if (!doc.thumbnail.isEmpty())
        root.insert(QStringLiteral("thumbnail"), QString::fromLatin1(doc.thumbnail.toBase64()));
    // Decided by the presence of the component, while the sheets below are decided by the type, so
    // a document that has a component keeps it in the file.
    if (doc.componentDefinition)
        root.insert(QStringLiteral("component"), w.definition(*doc.componentDefinition));
    if (doc.isDrawing()) {
        QJsonArray sheets;
        for (const auto& s : doc.sheets)
            sheets.append(w.sheet(*s));
        root.insert(QStringLiteral("sheets"), sheets);
        // Stored counting from 0, as the reader checks it against the list of sheets.
        root.insert(QStringLiteral("activeSheet"), doc.activeSheet);
        Writer::definitions(root, QStringLiteral("titleBlockDefinitions"),
                            doc.titleBlockDefinitions);
        Writer::definitions(root, QStringLiteral("borderDefinitions"), doc.borderDefinitions);
        Writer::definitions(root, QStringLiteral("sketchedSymbolDefinitions"),
                            doc.sketchedSymbolDefinitions);
        if (!doc.partsListStyles.empty()) {
            QJsonArray a;
            for (const PartsListStyle& st : doc.partsListStyles)
                a.append(QJsonObject{{QStringLiteral("name"), st.name},
                                     {QStringLiteral("columns"), Writer::strs(st.columnTitles)}});
            root.insert(QStringLiteral("partsListStyles"), a);
        }
    }
    return root;
}

namespace {

std::shared_ptr<Document> documentFromFile(const QString& abs, const QByteArray& bytes,
                                           FileReader& reader, const FileStamp& stamp,
                                           QString canonical, const CanonicalOf& canonicalOf)
{
    // The path is absolute, so there is a slash. For a file directly under the root the part
    // before it would be empty, and "/" is put in its place.
    const qsizetype slash = abs.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash == 0 ? QStringLiteral("/") : abs.left(slash);
    auto doc = documentFromTree(parseTree(abs, bytes, reader.tree), folder, abs, reader.texts);
    // An extension that belongs to no document type gives 0 and can never match, so such files are
    // refused here as well, even when their contents are a valid document.
    if (documentTypeOfPath(abs) != doc->type)
        throw rt::Error(
            QStringLiteral("Файл \"%1\": тип документа не совпадает с расширением файла").arg(abs));
    if (doc->isAssembly()) {
        // Only assemblies are collected: parts have no components that could lead back, and a
        // virtual component has no file. Suppressed and hidden occurrences count like the others.
        QStringList assemblies;
        for (const auto& o : doc->componentDefinition->occurrences)
            if (!o->isVirtual() && documentTypeOfPath(o->referencedFile) == kAssemblyDocumentObject)
                assemblies << o->referencedFile;
        if (canonical.isEmpty()) canonical = canonicalOf(abs);
        // Remembered before the check for cycles, so that even an assembly that is refused next is
        // known to later walks through it. The picture is kept only if its age rules out an
        // unnoticed change.
        rememberAssembly(canonical, stamp, assemblies,
                         stampTellsLaterChanges(stamp) ? std::optional<QByteArray>(doc->thumbnail)
                                                       : std::nullopt);
        if (!assemblies.isEmpty()) refuseComponentCycles(abs, canonical, assemblies, canonicalOf);
    }
    // The full name and the document name are the same here, and the document starts unchanged,
    // whatever conversions of an older version were made while reading.
    doc->fullFileName = abs;
    doc->fullDocumentName = abs;
    doc->displayName = abs.mid(slash + 1);
    doc->dirty = false;
    doc->saveCount = 1; // a document read from its file was saved into it
    return doc;
}

} // namespace

std::shared_ptr<Document> readDocument(const QString& path)
{
    // Reads a single file by itself, with a reader of its own. References are resolved to paths
    // but not opened, and no limit is put on where the file lies; that is the business of
    // ReferenceScope.
    const QString abs = QFileInfo(path).absoluteFilePath();
    FileStamp stamp;
    const QByteArray bytes = readFileBytes(abs, stamp);
    FileReader reader;
    return documentFromFile(abs, bytes, reader, stamp, QString(), canonicalOfFile);
}

namespace {

// Whether the bytes hold the picture's key, or an escape that could spell it. Both are
// looked for with the library's block-wise searches: the bytes of a large assembly are gone
// over for every picture asked of it.
bool mayNameThumbnail(const QByteArray& bytes)
{
    static constexpr char kKey[] = "\"thumbnail\"";
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    // The terminating zero of the array is left out of the length; counting it would look for a
    // byte that does not follow the key in a file.
    if (memmem(begin, size_t(bytes.size()), kKey, sizeof kKey - 1)) return true;
    // Stops at each backslash and asks whether a "u" follows, since a letter of the key could be
    // written as such an escape. Escapes elsewhere in the file also give true; that costs a full
    // reading but never a wrong answer.
    for (const char* c = begin;
         (c = static_cast<const char*>(std::memchr(c, '\\', size_t(end - c)))) != nullptr; ++c)
        if (c + 1 < end && c[1] == 'u') return true;
    return false;
}

// The picture of an assembly file read since it last changed, as its reading found it: a file
// that opens and holds the same components answers as a reading of it would, its components
// looked over for cycles again (the files they lead to may have changed). Nullopt when the file
// is to be read.
std::optional<QByteArray> rememberedThumbnail(const QString& abs)
{
    if (documentTypeOfPath(abs) != kAssemblyDocumentObject) return std::nullopt;
    // Real places looked up as the reading looks them up: a folder's once.
    ReferenceScope scope({});
    const CanonicalOf canonicalOf = [&scope](const QString& p) { return scope.canonical(p); };
    const QString canonical = canonicalOf(abs);
    if (canonical.isEmpty()) return std::nullopt;
    const std::optional<ReadAssembly> read = rememberedAssembly(canonical);
    // No entry, or one without a picture that could be relied on, sends the caller to the file
    // itself.
    if (!read || !read->thumbnail) return std::nullopt;
    // The file is opened just to learn whether it can be: its status may be readable when its
    // contents are not, and a reading would then give no picture.
    const int fd = openForReading(QFile::encodeName(abs));
    if (fd < 0) return std::nullopt;
    ::close(fd);
    try {
        if (!read->assemblies.isEmpty())
            refuseComponentCycles(abs, canonical, read->assemblies, canonicalOf);
    } catch (const rt::Error&) {
        // A cycle that has arisen since gives an empty picture and not nullopt: a new reading
        // would refuse the file for the same reason, so there is nothing to gain from it.
        return QByteArray();
    }
    return *read->thumbnail;
}

} // namespace

QByteArray readThumbnail(const QString& path)
{
    // Tries the cheapest answer first: the remembered picture, then a search of the bytes for the
    // key, and only then a full reading. A file that does not open, is damaged or is refused gives
    // an empty array, the same as one without a picture.
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (std::optional<QByteArray> remembered = rememberedThumbnail(abs)) return *remembered;
    FileStamp stamp;
    QByteArray bytes;
    try {
        bytes = readFileBytes(abs, stamp);
    } catch (const rt::Error&) {
        return QByteArray();
    }
    // A file that nowhere names the picture's key (nor holds an escape that could spell it)
    // keeps no picture, whether or not it reads as a document: the whole of a large assembly
    // is not read for that answer.
    if (!mayNameThumbnail(bytes)) return QByteArray();
    FileReader reader;
    try {
        // The whole document is built for its picture, so that a file the program would refuse to
        // open gives no picture either. An assembly read this way is remembered for the next
        // request if its stamp allows.
        return documentFromFile(abs, bytes, reader, stamp, QString(), canonicalOfFile)->thumbnail;
    } catch (const rt::Error&) {
        return QByteArray();
    }
}

void writeDocument(Document& doc, const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    // A file marked read-only is never written over, as the CAD application keeps it: the mark
    // holds for every user, the administrator too.
    const QFileInfo existing(abs);
    // The owner's write permission is tested, not whether this process could write: for the
    // administrator the latter would be true in spite of the mark.
    if (existing.isFile() && !(existing.permissions() & QFileDevice::WriteOwner))
        throw rt::Error(QStringLiteral("Файл \"%1\" не записан: файл только для чтения").arg(abs));
    // References are made relative to the folder of the new place, so saving a document elsewhere
    // does not break them.
    const QJsonObject root = documentToJson(doc, QFileInfo(abs).absolutePath());
    writeFileAtomic(abs, QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Reached only when the file has been written. A failure throws before, and the document keeps
    // its old name and stays marked as changed. The save count is not touched here; that is up to
    // the caller.
    doc.fullFileName = abs;
    doc.fullDocumentName = abs;
    doc.displayName = QFileInfo(abs).fileName();
    doc.dirty = false;
}

QStringList projectFolders(const QString& projectsFolder, const QString& activeProjectFile)
{
    QStringList out;
    if (!projectsFolder.isEmpty()) out << projectsFolder;
    if (!activeProjectFile.isEmpty()) {
        try {
            // The workspace comes back from readProject as an absolute path and may lie elsewhere
            // than the project file.
            out << readProject(activeProjectFile).workspace;
        } catch (const rt::Error&) {
            // an unreadable project file names no workspace: only the projects folder counts
        }
    }
    return out;
}

// A scope serves one opening. It keeps real places and file states once looked up and does not
// check them again, so a scope kept for longer would miss changes on disk.
ReferenceScope::ReferenceScope(QStringList projectFolders)
    : m_projectFolders(std::move(projectFolders)), m_reader(std::make_unique<FileReader>())
{
}

// Defined here because the scope owns a FileReader through a unique_ptr, and deleting it needs the
// complete type, which is known in this source file.
ReferenceScope::~ReferenceScope() = default;

const QString& ReferenceScope::canonical(const QString& path)
{
    // Answers are kept by the path as it was spelled, empty ones for missing files included. A
    // file that appears later is therefore still missing for this scope.
    auto it = m_canonical.find(path);
    if (it != m_canonical.end()) return *it;
    // Most paths name a file that is no link in a folder looked up before: its real place is
    // the folder's, with one look at the file itself.
    QString real;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(path).mid(slash + 1);
    // The short way needs an absolute path with a real name at its end. Names directly under the
    // root and the segments "." and ".." go to Qt, because their real place is not simply the
    // folder's place plus the name.
    if (slash > 0 && !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
        QDir::isAbsolutePath(path)) {
        // The folder is looked up by the same method, up to the root. After "/p/asm/a.ipt" the
        // folder "/p/asm" is known, and "/p/asm/b.ipt" costs a single lstat.
        const QString folder = canonical(path.left(slash));
        struct stat st;
        // lstat is used because it does not follow a link: for a link the joined path would name
        // the link and not the file it leads to, and two names of one file would then count as two
        // files.
        if (!folder.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
            !S_ISLNK(st.st_mode)) {
            const FileStamp stamp = stampOf(st);
            // The state is stored as well, since the next step is usually to read the file; read()
            // hands it to readWholeFile. No entry is made for a link, whose own state says nothing
            // about its target.
            m_status.insert(path, {S_ISREG(st.st_mode), stamp.modifiedNs, stamp.size});
            real.reserve(folder.size() + 1 + name.size());
            real.append(folder);
            // The folder's real place can be the root, which already ends in a slash.
            if (!folder.endsWith(QLatin1Char('/'))) real.append(QLatin1Char('/'));
            real.append(name);
        } else if (!folder.isEmpty())
            real = canonicalOfFile(path); // a link, or nothing there
    } else {
        real = canonicalOfFile(path);
    }
    return *m_canonical.insert(path, real);
}

bool ReferenceScope::inside(const QString& canonicalFile, const QString& f)
{
    // A project folder that does not exist has an empty real place. Without this test the code
    // below would compare against an empty prefix, which every path starts with.
    if (f.isEmpty()) return false;
    if (f.endsWith(QLatin1Char('/'))) return canonicalFile.startsWith(f);
    // The character after the prefix must be a slash: "/p/asm2/a.ipt" starts with "/p/asm" but
    // does not lie in it. The length is checked first, so that character exists.
    return canonicalFile.size() > f.size() && canonicalFile.startsWith(f) &&
           canonicalFile[f.size()] == QLatin1Char('/');
}

bool ReferenceScope::inScope(const QString& referringFile, const QString& target)
{
    // Real places are compared, so a link inside the folder that leads out of it does not count as
    // inside. A missing target is never in scope.
    const QString real = canonical(target);
    if (real.isEmpty()) return false;
    // The real places of the folders are taken once: every component of an assembly asks.
    if (referringFile != m_referringFile) {
        m_referringFile = referringFile;
        m_referringFolder = canonical(QFileInfo(referringFile).absolutePath());
    }
    // The folder of the referring file counts with its subfolders; a file beside that folder has
    // to lie in one of the project folders.
    if (inside(real, m_referringFolder)) return true;
    // Filled on first need. Folders that do not exist are entered as empty texts, so the two lists
    // have equal lengths afterwards and this is not repeated for each question.
    if (m_projectCanonicals.size() != m_projectFolders.size()) {
        m_projectCanonicals.clear();
        for (const QString& folder : std::as_const(m_projectFolders))
            m_projectCanonicals << canonical(folder);
    }
    for (const QString& folder : std::as_const(m_projectCanonicals))
        if (inside(real, folder)) return true;
    return false;
}

// Gives null for a reference that is not to be followed or leads to nothing, and the component
// then stays unresolved. A file that is there and in scope but cannot be read or is refused
// throws, so that the user hears of it.
std::shared_ptr<Document> ReferenceScope::read(const QString& referringFile, const QString& target)
{
    if (documentTypeOfPath(target) == 0) return nullptr;
    // The real file must have a document's extension too: a link with the right name that leads to
    // some other kind of file is not opened.
    const QString real = canonical(target);
    if (real.isEmpty() || documentTypeOfPath(real) == 0 || !inScope(referringFile, target))
        return nullptr;
    // A clean absolute path (as components name their files) is its own absolute form.
    const QString abs = cleanFolder(target) ? target : QFileInfo(target).absoluteFilePath();
    // The files of one opening are read through one buffer.
    QByteArray bytes = std::move(m_buffer);
    FileStamp stamp;
    int error = 0;
    std::optional<std::pair<bool, FileStamp>> known;
    // Found only if the same spelling was looked up before and was no link; otherwise the file's
    // status is taken by readWholeFile.
    if (const auto it = m_status.constFind(abs); it != m_status.constEnd())
        known = std::pair{it->regular, FileStamp{it->modifiedNs, it->size}};
    switch (readWholeFile(abs, bytes, stamp, error, known)) {
    case FileRead::Read:
        break;
    case FileRead::NotAFile:
        return nullptr;
    case FileRead::Failed:
        // The file, or a folder on the way to it, disappeared between the look-up and the opening.
        // That is treated like a file missing from the start, while other errors are reported.
        if (error == ENOENT || error == ENOTDIR) return nullptr; // gone since it was looked up
        throw rt::Error(
            QStringLiteral("Файл \"%1\" не открывается: %2").arg(abs, qt_error_string(error)));
    }
    // The real place is passed on, so it is not looked up again, and the check for cycles uses the
    // same cache of places as the rest of the opening.
    auto doc = documentFromFile(abs, bytes, *m_reader, stamp, real,
                                [this](const QString& p) { return canonical(p); });
    // Given back once the document is built, since the tree's values lie in these bytes until
    // then. When the reading throws, the buffer is dropped and the next file starts with a new
    // one.
    m_buffer = std::move(bytes);
    return doc;
}

bool referenceInScope(const QString& referringFile, const QString& target,
                      const QStringList& projectFolders)
{
    // Makes a scope for a single question, so nothing is remembered between calls; code that asks
    // about many references should keep a ReferenceScope of its own.
    return ReferenceScope(projectFolders).inScope(referringFile, target);
}

std::shared_ptr<Document> readReferencedDocument(const QString& referringFile,
                                                 const QString& target,
                                                 const QStringList& projectFolders)
{
    return ReferenceScope(projectFolders).read(referringFile, target);
}

ProjectFile readProject(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    FileStamp stamp;
    const QByteArray bytes = readFileBytes(abs, stamp);
    FileReader reader;
    const json::Object root = parseTree(abs, bytes, reader.tree);
    // The version given here is just a filler for the aggregate: project files have a version of
    // their own, checked below against kFormatVersion, and no method that branches on the reader's
    // version is called.
    Reader r{{abs}, QFileInfo(abs).absolutePath(), kDocumentFormatVersion, reader.texts};
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kProjectFormat))
        r.fail(QStringLiteral("это не файл проекта (нет метки формата \"%1\")")
                   .arg(QLatin1String(kProjectFormat)));
    // Exactly one version is accepted, unlike for documents, which have a range.
    if (root.value(QLatin1String("version")).toInt() != kFormatVersion)
        r.fail(
            QStringLiteral("версия формата не поддерживается (ожидается %1)").arg(kFormatVersion));
    ProjectFile p;
    p.name = r.str(root, QLatin1String("name"));
    QString ws = r.str(root, QLatin1String("workspace"));
    // A project without a workspace means the folder it lies in. The "." is not a plain name for
    // resolvePath, so it goes through the general cleaning: "/p/." becomes "/p".
    p.workspace = resolvePath(r.folder, ws.isEmpty() ? QStringLiteral(".") : ws);
    return p;
}

void writeProject(const ProjectFile& project, const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    // The workspace is stored relative to the project file, so the folder tree can be moved as a
    // whole: "/p/ws" in the project "/p/x.ipj" is written as "ws" and is resolved again by
    // readProject.
    QJsonObject root{{QStringLiteral("format"), QLatin1String(kProjectFormat)},
                     {QStringLiteral("version"), kFormatVersion},
                     {QStringLiteral("name"), project.name},
                     {QStringLiteral("workspace"),
                      relativePath(QFileInfo(abs).absolutePath(), project.workspace)}};
    writeFileAtomic(abs, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace cadm
