/*
 * Checks the assembly and drawing sides of the CAD document model, partly on documents built in
 * memory and partly on files read, saved and read again. In the in-memory tests, occurrences are
 * the input: the bill of materials groups them into rows, and the browser pane shows them as
 * nodes. Item numbers, overridden quantities and node order are state the model has to carry from
 * one call to the next, so many tests change something, ask again and compare. The longest test
 * drives the model and a plain reference builder through the same random changes and demands equal
 * views after each step. The format tests hold older files to the same in-memory form as newer
 * ones.
 */
#include "platform/cadmodel/DocumentFile.h"
#include "platform/runtime/Error.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace cadm;

namespace {

// The part of a name before the colon gives the file, so "Болт:1" and "Болт:2" both refer to
// "/p/Болт.ipt" and fall into one row of the bill of materials. No document is attached to the
// occurrences and nothing is written to disk.
std::shared_ptr<Document> assemblyOf(const QStringList& names)
{
    auto a = Document::create(kAssemblyDocumentObject);
    for (const QString& n : names) {
        auto o = std::make_shared<Occurrence>();
        o->name = n;
        o->referencedFile = QStringLiteral("/p/") + n.section(QLatin1Char(':'), 0, 0) + ".ipt";
        a->componentDefinition->occurrences.push_back(o);
    }
    return a;
}

// Takes the direct children only, in their order; what a folder holds has to be asked for with the
// folder itself as parent.
QStringList labels(const BrowserNode& parent)
{
    QStringList out;
    for (const auto& c : parent.children)
        out << c->Label();
    return out;
}

QString fixtureFolder()
{
    return testing_support::fixture(QStringLiteral("cad/v2"));
}

} // namespace

TEST(OccurrenceNames, TakenOrEmptyNamesAreRefusedAndVirtualNamesMadeFree)
{
    auto a = assemblyOf({QStringLiteral("Болт:1"), QStringLiteral("Болт:2")});
    ComponentDefinition& d = *a->componentDefinition;
    Occurrence& second = *d.occurrences[1];
    // A refused rename has to report false and also leave the old name in place, so both are
    // checked each time.
    EXPECT_FALSE(d.RenameOccurrence(second, QStringLiteral("Болт:1")));
    EXPECT_EQ(second.name, QStringLiteral("Болт:2"));
    EXPECT_FALSE(d.RenameOccurrence(second, QString()));
    EXPECT_EQ(second.name, QStringLiteral("Болт:2"));
    EXPECT_TRUE(d.RenameOccurrence(second, QStringLiteral("Винт:1")));
    EXPECT_EQ(second.name, QStringLiteral("Винт:1"));

    // The cases build on each other and on the rename above, so their order matters. Renaming to
    // "Винт:1" has freed "Болт:2", so asking for the taken "Болт:1" gives "Болт:2". That name is
    // now held, and asking for it gives "Болт:3". The first "Лента" is free as it stands, the
    // second becomes "Лента:1".
    const struct {
        const char* asked;
        const char* given;
    } cases[] = {
        {"Лента", "Лента"}, {"Болт:1", "Болт:2"}, {"Болт:2", "Болт:3"}, {"Лента", "Лента:1"}};
    for (const auto& c : cases) {
        auto v = d.AddVirtual(QString::fromUtf8(c.asked));
        EXPECT_EQ(v->name, QString::fromUtf8(c.given)) << c.asked;
        ASSERT_TRUE(v->Definition());
        EXPECT_EQ(v->Definition()->type, kVirtualComponentDefinitionObject);
    }
}

// Rows stand in the order in which their components are first met: "Вал" with quantity 2, then
// "Болт", then the virtual "Лента" at index 2.
TEST(BillOfMaterials, RowsFollowTheStructureOneADefinition)
{
    auto a =
        assemblyOf({QStringLiteral("Вал:1"), QStringLiteral("Болт:1"), QStringLiteral("Вал:2")});
    ComponentDefinition& d = *a->componentDefinition;
    auto lenta = d.AddVirtual(QStringLiteral("Лента"));
    EXPECT_FALSE(d.BOMViewOfType(kStructuredBOMViewType)); // switched off
    BOMView* view = d.BOMViewOfType(kModelDataBOMViewType);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->rows.size(), 3u);
    EXPECT_EQ(view->rows[0].componentFiles, QStringList{QStringLiteral("/p/Вал.ipt")});
    EXPECT_EQ(view->rows[0].itemQuantity, QStringLiteral("2"));
    // A virtual component has no file, so its row is recognised by its definition alone.
    EXPECT_TRUE(view->rows[2].componentFiles.isEmpty());
    ASSERT_EQ(view->rows[2].componentDefinitions.size(), 1u);
    EXPECT_EQ(view->rows[2].componentDefinitions[0], lenta->virtualDefinition);

    // Written item numbers and quantities survive the next build of the rows.
    view->rows[0].itemNumber = QStringLiteral("12");
    view->rows[2].itemQuantity = QStringLiteral("2,5 м");
    // The flag goes with the text: in the reference builder below, a quantity without it is
    // replaced by the computed one at the next build, while an item number is kept without any
    // flag.
    view->rows[2].quantityOverridden = true;
    // With the middle row gone, "Лента" moves from index 2 to index 1, so its written quantity is
    // found again only if rows are matched by component and not by position.
    d.occurrences.erase(d.occurrences.begin() + 1); // the bolt goes
    d.bom.StructuredViewEnabled = true;
    ASSERT_TRUE(d.BOMViewOfType(kStructuredBOMViewType));
    // Asked for again instead of using the earlier pointer: the structured view has joined the
    // list since then, and a vector that grows may move its elements.
    view = d.BOMViewOfType(kModelDataBOMViewType);
    ASSERT_EQ(view->rows.size(), 2u);
    EXPECT_EQ(view->rows[0].itemNumber, QStringLiteral("12"));
    EXPECT_EQ(view->rows[1].itemQuantity, QStringLiteral("2,5 м"));
}

// A virtual component's row carries its own quantity, once for each of its occurrences.
TEST(BillOfMaterials, AVirtualComponentsRowCarriesItsOwnQuantity)
{
    // The leading number is multiplied by the occurrences and the rest of the text is kept: "2,5
    // м" twice is "5 м", "0.75 kg" twice is "1.5 kg". An empty quantity falls back to the plain
    // count, and a text without a leading number, such as "по месту", stays as it is.
    const struct {
        const char* own;
        int occurrences;
        const char* row;
    } cases[] = {
        {"2,5 м", 1, "2,5 м"}, {"2,5 м", 2, "5 м"}, {"0.75 kg", 2, "1.5 kg"},
        {"4", 3, "12"},        {"", 2, "2"},        {"по месту", 2, "по месту"},
    };
    for (const auto& c : cases) {
        auto a = assemblyOf({});
        ComponentDefinition& d = *a->componentDefinition;
        auto v = d.AddVirtual(QStringLiteral("Лента"));
        v->virtualDefinition->virtualQuantity = QString::fromUtf8(c.own);
        // Starts at 1 because AddVirtual has already placed the first occurrence. Each copy shares
        // the virtual definition of the first, which is what puts them all into a single row.
        for (int k = 1; k < c.occurrences; ++k) {
            auto again = std::make_shared<Occurrence>(*v);
            again->name = QStringLiteral("Лента:%1").arg(k + 1);
            d.occurrences.push_back(again);
        }
        BOMView* view = d.BOMViewOfType(kModelDataBOMViewType);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->rows.size(), 1u) << c.own;
        EXPECT_EQ(view->rows[0].itemQuantity, QString::fromUtf8(c.row))
            << c.own << " x" << c.occurrences;
    }
}

namespace {

// The views of the bill of materials as they were built before the views that open nothing
// shared their gathering: every view gathered its own components at every call.
namespace former {

// Identity of a row: the file for an ordinary component, the address of the definition for a
// virtual one. Two virtual definitions with equal content are therefore still two rows.
struct RowKey {
    QString file;
    const ComponentDefinition* virtualDefinition = nullptr;
    bool operator==(const RowKey&) const = default;
};

// Has to cover the same two fields as the equality above, so that equal keys land in the same
// bucket.
size_t qHash(const RowKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.file, k.virtualDefinition);
}

// Recovers the key from a finished row so that an old row can be matched with a new one. The file
// comes first, because a row with a file may carry a definition too; putting that definition into
// the key would make it differ from the one addRow makes, and the row would lose its number.
RowKey keyOf(const BOMRow& r)
{
    RowKey k;
    if (!r.componentFiles.isEmpty()) k.file = r.componentFiles.front();
    if (k.file.isEmpty() && !r.componentDefinitions.empty())
        k.virtualDefinition = r.componentDefinitions.front().get();
    return k;
}

// One row while it is being counted. The definition is that of the first occurrence met; later
// ones with the same key only raise the count.
struct RowBuild {
    RowKey key;
    std::shared_ptr<ComponentDefinition> definition;
    int count = 0;
};

// The rows keep the order of first meeting, which the hash alone would not. The hash stores
// indexes, as these stay valid while the vector grows.
struct RowsBuilt {
    std::vector<RowBuild> rows;
    QHash<RowKey, size_t> byKey;
};

// Counts the occurrence into the row with its key, or starts a new row with count 1.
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
    // operator[] inserts a missing key, so an unchanged size means that the key was known. For
    // "Вал:1", "Болт:1", "Вал:2" the size goes 0 to 1, 1 to 2, then stays 2, and the count of row
    // 0 becomes 2.
    const qsizetype known = built.byKey.size();
    size_t& at = built.byKey[key];
    if (built.byKey.size() == known) {
        ++built.rows[at].count;
        return;
    }
    // The index is taken before the push, when the size is exactly the place the new row will get.
    // The key can be moved away because the hash already holds its own copy.
    at = built.rows.size();
    built.rows.push_back({std::move(key), std::move(def), 1});
}

// Walks the occurrences depth first and adds to one shared set of rows, so a part used both
// directly and inside an expanded sub-assembly ends up in one row with the summed count.
void gather(const ComponentDefinition& d, int viewType, RowsBuilt& rows)
{
    for (const auto& o : d.occurrences) {
        // Skipping here drops the whole branch: nothing below a suppressed or reference occurrence
        // is counted either.
        if (o->suppressed || o->BOMStructure() == kReferenceBOMStructure) continue;
        const ComponentDefinition* sub = o->Definition();
        const bool assembly = sub && sub->type == kAssemblyComponentDefinitionObject;
        // An expanded assembly gives its contents instead of a row of its own. The structured view
        // does this for phantom assemblies only, the parts-only view for every assembly. In the
        // model data view, and in a view of an unknown type, an assembly stays one row.
        if (assembly &&
            ((viewType == kStructuredBOMViewType && o->BOMStructure() == kPhantomBOMStructure) ||
             viewType == kPartsOnlyBOMViewType)) {
            gather(*sub, viewType, rows);
            continue;
        }
        addRow(rows, *o);
    }
}

// Multiplies the number at the start of the text by the count. For "2,5 м" and 3 the captures are
// "2,5" and " м", the total is 7.5, and the result is "7,5 м".
QString virtualRowQuantity(const QString& own, int count)
{
    // A single occurrence returns the text untouched; the path below would drop leading spaces and
    // rewrite the number, for example "2,50" as "2,5".
    if (count == 1) return own;
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)(.*)$"));
    const QRegularExpressionMatch m = number.match(own);
    if (!m.hasMatch()) return own;
    QString digits = m.captured(1);
    const bool comma = digits.contains(QLatin1Char(','));
    const double total = digits.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * count;
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 times 3 comes out as
    // "0.3" and not as 0.30000000000000004.
    QString text = QString::number(total, 'g', 15);
    if (comma) text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + m.captured(2);
}

// Gathers the rows anew, then carries over what was written into the old ones: the item number
// always, the quantity only if it is marked as overridden.
void rebuild(const ComponentDefinition& d, BOMView& view)
{
    RowsBuilt built;
    gather(d, view.viewType, built);
    std::vector<BOMRow> rows;
    rows.reserve(built.rows.size());
    int nextItem = 1;
    // Points into the old rows of the view, which must therefore stay in place until the new rows
    // are complete.
    QHash<RowKey, const BOMRow*> before;
    before.reserve(qsizetype(view.rows.size()));
    for (const BOMRow& old : view.rows) {
        // New numbers start above the highest old one, counting also rows that are about to
        // disappear: after "12" and "3" the next is 13. A number that is not an integer reads as 0
        // and so does not raise the start.
        nextItem = std::max(nextItem, old.itemNumber.toInt() + 1);
        // If two old rows have the same key, the first one passes on its number and quantity.
        const BOMRow*& first = before[keyOf(old)];
        if (!first) first = &old;
    }
    for (const RowBuild& b : built.rows) {
        BOMRow r;
        if (b.definition) r.componentDefinitions.push_back(b.definition);
        if (!b.key.file.isEmpty()) r.componentFiles << b.key.file;
        const bool ownQuantity =
            b.key.virtualDefinition && b.definition && !b.definition->virtualQuantity.isEmpty();
        r.itemQuantity = ownQuantity ? virtualRowQuantity(b.definition->virtualQuantity, b.count)
                                     : QString::number(b.count);
        // Matched by key, so a row keeps its values even if its position has changed.
        if (const BOMRow* old = before.value(b.key)) {
            r.itemNumber = old->itemNumber;
            if (old->quantityOverridden) {
                r.itemQuantity = old->itemQuantity;
                r.quantityOverridden = true;
            }
        }
        rows.push_back(std::move(r));
    }
    // Rows without an old number, or whose old number was empty, are numbered in row order.
    for (BOMRow& r : rows)
        if (r.itemNumber.isEmpty()) r.itemNumber = QString::number(nextItem++);
    // Comes last, since `before` refers to the rows replaced here.
    view.rows = std::move(rows);
}

// The views of `d` kept in `views` instead of in its bill of materials.
void buildViews(const ComponentDefinition& d, std::vector<BOMView>& views)
{
    // An existing view is left with its rows, from which rebuild takes the numbers. A view
    // switched off is erased together with them, so after switching on again it stands at the end
    // of the list and numbers from 1.
    auto ensure = [&](int type, const QString& name, bool wanted) {
        auto it = std::find_if(views.begin(), views.end(),
                               [&](const BOMView& v) { return v.viewType == type; });
        if (!wanted) {
            if (it != views.end()) views.erase(it);
            return;
        }
        if (it == views.end()) views.push_back({name, type, {}});
    };
    ensure(kModelDataBOMViewType, QStringLiteral("Данные модели"), true);
    ensure(kStructuredBOMViewType, QStringLiteral("Структурированный"),
           d.bom.StructuredViewEnabled);
    ensure(kPartsOnlyBOMViewType, QStringLiteral("Только детали"), d.bom.PartsOnlyViewEnabled);
    // Runs over the whole list and not just the three types above, so a view of an unknown type
    // gets rows as well.
    for (BOMView& v : views)
        rebuild(d, v);
}

} // namespace former

// Compares order as well as content, and definitions by identity. An ASSERT that fails in here
// leaves only this function, so the caller has to look for failures itself.
void expectSameViews(const std::vector<BOMView>& now, const std::vector<BOMView>& was)
{
    ASSERT_EQ(now.size(), was.size());
    for (size_t v = 0; v < now.size(); ++v) {
        SCOPED_TRACE(was[v].name.toStdString());
        EXPECT_EQ(now[v].name, was[v].name);
        EXPECT_EQ(now[v].viewType, was[v].viewType);
        ASSERT_EQ(now[v].rows.size(), was[v].rows.size());
        for (size_t r = 0; r < now[v].rows.size(); ++r) {
            const BOMRow& a = now[v].rows[r];
            const BOMRow& b = was[v].rows[r];
            EXPECT_EQ(a.componentDefinitions, b.componentDefinitions) << "row " << r;
            EXPECT_EQ(a.componentFiles, b.componentFiles) << "row " << r;
            EXPECT_EQ(a.itemNumber, b.itemNumber) << "row " << r;
            EXPECT_EQ(a.itemQuantity, b.itemQuantity) << "row " << r;
            EXPECT_EQ(a.quantityOverridden, b.quantityOverridden) << "row " << r;
        }
    }
}

} // namespace

// The views built at each call are the very views of every view gathering its own components,
// numbers kept and handed out alike, over a long run of changes between the calls: components
// placed and taken away, suppressed, made phantom or reference, sub-assemblies changed, virtual
// components, the structured and parts-only views switched on and off, numbers and quantities
// written into the rows. A view of a type the program does not know, as a file may hold one,
// is built along.
TEST(BillOfMaterials, ViewsAreTheSameAsEachViewGatheringItsOwnOverChanges)
{
    std::vector<std::shared_ptr<Document>> parts;
    for (int i = 0; i < 9; ++i) {
        auto p = Document::create(kPartDocumentObject);
        p->fullFileName = QStringLiteral("/p/Деталь %1.ipt").arg(i);
        // Makes parts 3 and 7 purchased.
        if (i % 4 == 3) p->componentDefinition->bomStructure = kPurchasedBOMStructure;
        parts.push_back(p);
    }
    std::vector<std::shared_ptr<Document>> subs;
    for (int i = 0; i < 3; ++i) {
        auto s = Document::create(kAssemblyDocumentObject);
        s->fullFileName = QStringLiteral("/p/Узел %1.iam").arg(i);
        subs.push_back(s);
    }
    // Returns the new occurrence so that the caller can set its structure. The name comes from the
    // current count and may repeat after a removal; rows are keyed by file, so that does not
    // disturb them.
    const auto place = [](ComponentDefinition& into, const std::shared_ptr<Document>& doc) {
        auto o = std::make_shared<Occurrence>();
        o->name = QStringLiteral("C:%1").arg(into.occurrences.size() + 1);
        o->referencedFile = doc->fullFileName;
        o->document = doc;
        into.occurrences.push_back(o);
        return o;
    };
    // Sub-assembly 0 gets parts 0 to 2, the next one 2 to 4, the last 4 to 6. The overlaps make
    // the parts-only view merge counts across sub-assemblies.
    for (size_t i = 0; i < subs.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            place(*subs[i]->componentDefinition, parts[(i * 2 + k) % parts.size()]);
    place(*subs[2]->componentDefinition, subs[0]); // a sub-assembly in a sub-assembly

    auto top = Document::create(kAssemblyDocumentObject);
    ComponentDefinition& d = *top->componentDefinition;
    // Added before the copy on the next line, so both sets of views start with the unknown type.
    d.bom.views.push_back({QStringLiteral("Чужой"), 12345, {}});
    std::vector<BOMView> was = d.bom.views;

    const int structures[] = {kDefaultBOMStructure, kNormalBOMStructure, kPhantomBOMStructure,
                              kReferenceBOMStructure, kPurchasedBOMStructure};
    // A fixed start makes each run go through the same changes, so the step number in a failure
    // message is enough to find it again.
    std::uint32_t seed = 20261218;
    // Gives a number from 0 to n - 1; n must not be 0, hence the checks for empty lists before the
    // calls. The low eight bits are dropped because in a generator of this kind they repeat after
    // short periods.
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (next(12)) {
        case 0:
        case 1:
            place(d, parts[next(std::uint32_t(parts.size()))]);
            break;
        case 2:
            place(d, subs[next(std::uint32_t(subs.size()))])->bomStructure = structures[next(5)];
            break;
        case 3:
            if (!d.occurrences.empty())
                d.occurrences.erase(d.occurrences.begin() +
                                    next(std::uint32_t(d.occurrences.size())));
            break;
        case 4:
            if (!d.occurrences.empty()) {
                auto& o = *d.occurrences[next(std::uint32_t(d.occurrences.size()))];
                o.suppressed = !o.suppressed;
            }
            break;
        case 5:
            if (!d.occurrences.empty())
                d.occurrences[next(std::uint32_t(d.occurrences.size()))]->bomStructure =
                    structures[next(5)];
            break;
        // The definition is shared by all occurrences of the sub-assembly, so one change here
        // reaches several places. Only parts are added, never assemblies, so no sub-assembly can
        // come to contain itself and the recursion of gather ends.
        case 6: {
            auto& sub = *subs[next(std::uint32_t(subs.size()))]->componentDefinition;
            // Skips the first entry, the default structure.
            sub.bomStructure = structures[1 + next(4)];
            if (next(2)) place(sub, parts[next(std::uint32_t(parts.size()))]);
            break;
        }
        case 7: {
            auto v = d.AddVirtual(QStringLiteral("Лента"));
            v->virtualDefinition->virtualQuantity = next(2) ? QStringLiteral("2,5 м") : QString();
            break;
        }
        case 8:
            d.bom.StructuredViewEnabled = next(3) != 0;
            break;
        case 9:
            d.bom.PartsOnlyViewEnabled = next(2) != 0;
            break;
        default: {
            // A number or a quantity written into a row, in both sets of views alike.
            if (was.empty()) break;
            const size_t v = next(std::uint32_t(was.size()));
            // The indexes are drawn from `was` but used on both sets, so the sets must have the
            // same number of views; the previous comparison has already shown their rows to be
            // equal.
            if (was[v].rows.empty() || d.bom.views.size() != was.size()) break;
            const size_t r = next(std::uint32_t(was[v].rows.size()));
            const QString text = QString::number(1 + next(40));
            const bool number = next(2) == 0;
            for (std::vector<BOMView>* views : {&was, &d.bom.views}) {
                BOMRow& row = (*views)[v].rows[r];
                if (number) {
                    row.itemNumber = text;
                } else {
                    row.itemQuantity = text;
                    row.quantityOverridden = true;
                }
            }
            break;
        }
        }
        // Asked for every view, or for one of them, as the program asks.
        former::buildViews(d, was);
        // All views are compared whichever call is made, so asking the model for a single view has
        // to bring the others up to date too.
        const std::uint32_t ask = next(4);
        if (ask == 0)
            d.BOMViews();
        else
            d.BOMViewOfType(ask == 1   ? kModelDataBOMViewType
                            : ask == 2 ? kStructuredBOMViewType
                                       : kPartsOnlyBOMViewType);
        expectSameViews(d.bom.views, was);
        // Stops at the first difference, as later steps build on the state that already differs.
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
    // Makes sure that the changes have left an assembly of some size and the comparison was not
    // made on nearly empty lists.
    EXPECT_GT(d.occurrences.size(), 10u);
}

TEST(BrowserPane, KeepsOrderReordersAndHoldsFolders)
{
    auto a = assemblyOf({QStringLiteral("A:1"), QStringLiteral("B:1"), QStringLiteral("C:1")});
    ComponentDefinition& d = *a->componentDefinition;
    // The name of the pane is matched with regard to case.
    EXPECT_FALSE(d.BrowserPaneNamed(QStringLiteral("ambrowserarrangement")));
    BrowserPane* pane = d.BrowserPaneNamed(QStringLiteral("AmBrowserArrangement"));
    ASSERT_TRUE(pane);
    // This reference is used to the end of the test, so the model has to update the top node in
    // place when the pane is asked for again.
    auto& top = *pane->topNode;
    auto origin = std::make_shared<BrowserNode>();
    origin->nativeType = kBrowserNodeObject;
    origin->label = QStringLiteral("Начало");
    top.children.insert(top.children.begin(), origin);
    EXPECT_EQ(labels(top), (QStringList{"Начало", "A:1", "B:1", "C:1"}));
    EXPECT_EQ(top.children[1]->nativeType, kComponentOccurrenceObject);

    // The flag says whether the last node goes before (true) or after (false) the first one.
    pane->Reorder(top.children[1], false, top.children[3]); // C after A
    EXPECT_EQ(labels(top), (QStringList{"Начало", "A:1", "C:1", "B:1"}));
    pane->Reorder(top.children[0], true, top.children[3]); // B before the origin
    EXPECT_EQ(labels(top), (QStringList{"B:1", "Начало", "A:1", "C:1"}));

    // The nodes given move into the folder and leave the top level.
    auto folder =
        pane->AddBrowserFolder(QStringLiteral(" ДЕТАЛИ"), {top.children[2], top.children[3]});
    EXPECT_EQ(labels(top), (QStringList{"B:1", "Начало", " ДЕТАЛИ"}));
    EXPECT_EQ(labels(*folder), (QStringList{"A:1", "C:1"}));
    // The third argument is the node to hold the folder, here "B:1", which is first by now. A
    // folder may sit under an occurrence, but the next check shows that one inside another folder
    // is refused.
    auto inner = pane->AddBrowserFolder(QStringLiteral("Вложенная"), {}, top.children[0]);
    EXPECT_EQ(pane->Folders(top.children[0]).size(), 1u);
    EXPECT_THROW(pane->AddBrowserFolder(QStringLiteral("Глубже"), {}, inner), rt::Error);

    // A new occurrence gets a node at the end; a renamed one shows its new name.
    d.AddVirtual(QStringLiteral("D"));
    // "A:1" is inside the folder at this point, so its new name shows only once the folder is
    // deleted below.
    d.RenameOccurrence(*d.occurrences[0], QStringLiteral("A:7"));
    pane = d.BrowserPaneNamed(QStringLiteral("AmBrowserArrangement"));
    EXPECT_EQ(labels(top), (QStringList{"B:1", "Начало", " ДЕТАЛИ", "D"}));
    // The contents take the place of the folder, so "A:7" and "C:1" come before "D" and not after
    // it.
    pane->DeleteBrowserFolder(folder);
    EXPECT_EQ(labels(top), (QStringList{"B:1", "Начало", "A:7", "C:1", "D"}));
}

TEST(DerivedComponents, DescriptorOfAMissingFileHasTheMissingStatus)
{
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("Пруток.ipt"));
    // An empty JSON object is enough for the up-to-date status; the file only has to be there.
    testing_support::writeFile(there, "{}");
    DerivedComponent found{there}, missing{dir.filePath(QStringLiteral("нет.ipt"))};
    EXPECT_EQ(found.ReferencedDocumentDescriptor().ReferenceStatus, kUpToDateReferenceStatus);
    EXPECT_EQ(missing.ReferencedDocumentDescriptor().ReferenceStatus, 49668);
    // The descriptor still gives the full path when the file is missing.
    EXPECT_EQ(missing.ReferencedDocumentDescriptor().FullFileName, missing.file);
}

// The single base name of version 1 has to become a list with one linked entry, its path resolved
// against the folder of the document. The base file is never created here, so reading must not
// depend on it.
TEST(FormatVersions, VersionOneBlankReadsAsALinkedDerivedPart)
{
    QTemporaryDir dir;
    const QString part = dir.filePath(QStringLiteral("Деталь.ipt"));
    testing_support::writeFile(part, R"({"format":"velto-cad-document","version":1,"type":"part",
        "component":{"baseComponent":"Пруток.ipt"}})");
    auto d = readDocument(part);
    ASSERT_EQ(d->componentDefinition->derivedPartComponents.size(), 1u);
    const DerivedComponent& dc = d->componentDefinition->derivedPartComponents[0];
    EXPECT_EQ(dc.file, dir.filePath(QStringLiteral("Пруток.ipt")));
    EXPECT_TRUE(dc.LinkedToFile);
    EXPECT_FALSE(dc.mirror);
    EXPECT_EQ(d->componentDefinition->baseComponentFile(), dc.file);

    // Inserted without quotes, so each is a JSON number; 1.5 checks that a fraction is not cut
    // down to the valid version 1.
    for (const char* version : {"0", "7", "1.5"}) {
        const QString bad = dir.filePath(QStringLiteral("Будущая.ipt"));
        testing_support::writeFile(bad, QByteArray(R"({"format":"velto-cad-document","version":)") +
                                            version + R"(,"type":"part"})");
        // Caught by hand instead of with EXPECT_THROW, because the message must also name the
        // file.
        try {
            readDocument(bad);
            ADD_FAILURE() << "version " << version << " read";
        } catch (const rt::Error& e) {
            EXPECT_TRUE(e.description().contains(bad)) << e.description().toStdString();
        }
    }
}

TEST(FormatVersions, ExampleAssemblyLoadsAndKeepsItsAssemblySideWhenSaved)
{
    const QString folder = fixtureFolder();
    auto part = readDocument(folder + QStringLiteral("/Вал.ipt"));
    ASSERT_EQ(part->componentDefinition->derivedPartComponents.size(), 1u);
    EXPECT_FALSE(part->componentDefinition->derivedPartComponents[0].LinkedToFile);

    QTemporaryDir dir;
    // Run on the document as read and again on its saved copy, so whatever fails only the second
    // time was lost in writing or reading back.
    auto check = [&](Document& a, const QString& where) {
        SCOPED_TRACE(where.toStdString());
        ComponentDefinition& d = *a.componentDefinition;
        BrowserPane* pane = d.BrowserPaneNamed(QStringLiteral("AmBrowserArrangement"));
        ASSERT_TRUE(pane);
        EXPECT_EQ(labels(*pane->topNode), (QStringList{"Начало", " ДЕТАЛИ", "Лента:1"}));
        ASSERT_EQ(pane->Folders().size(), 1u);
        // The folder lists "Вал:2" first although it is the second occurrence, so the order of
        // nodes has to come from the file and not from the occurrences.
        EXPECT_EQ(labels(*pane->Folders()[0]), (QStringList{"Вал:2", "Вал:1"}));
        EXPECT_TRUE(d.bom.StructuredViewEnabled);
        BOMView* view = d.BOMViewOfType(kModelDataBOMViewType);
        ASSERT_TRUE(view);
        ASSERT_EQ(view->rows.size(), 2u);
        // Fresh numbering would begin at 1, so 7 and 8 show that the stored numbers were used.
        EXPECT_EQ(view->rows[0].itemNumber, QStringLiteral("7"));
        EXPECT_EQ(view->rows[0].itemQuantity, QStringLiteral("2"));
        EXPECT_EQ(view->rows[1].itemNumber, QStringLiteral("8"));
        EXPECT_EQ(view->rows[1].itemQuantity, QStringLiteral("3"));
    };
    auto a = readDocument(folder + QStringLiteral("/Узел.iam"));
    check(*a, QStringLiteral("read"));
    // A rename refused beside a name held reads back the old name after saving.
    ComponentDefinition& d = *a->componentDefinition;
    EXPECT_FALSE(d.RenameOccurrence(*d.occurrences[1], QStringLiteral("Вал:1")));
    QDir().mkpath(dir.path());
    // Puts the part beside the saved assembly, as it is in the fixture folder.
    QFile::copy(folder + QStringLiteral("/Вал.ipt"), dir.filePath(QStringLiteral("Вал.ipt")));
    const QString saved = dir.filePath(QStringLiteral("Узел.iam"));
    writeDocument(*a, saved);
    auto back = readDocument(saved);
    EXPECT_EQ(back->componentDefinition->occurrences[1]->name, QStringLiteral("Вал:2"));
    check(*back, QStringLiteral("saved and read back"));
}

TEST(FormatVersions, DrawingSideRoundTrips)
{
    auto d = Document::create(kDrawingDocumentObject);
    auto sheet = d->AddSheet();
    auto general = std::make_shared<DrawingNote>();
    general->type = kGeneralNoteObject;
    general->text = QStringLiteral("Общее");
    // Its type is left at the default, which has to come back as a leader note; the general note
    // sets its type explicitly.
    auto leader = std::make_shared<DrawingNote>();
    leader->text = QStringLiteral("Лента ПВХ");
    leader->position = {3, 4};
    leader->attachedView = QStringLiteral("ВИД1");
    leader->leaderAttachedView = QStringLiteral("ВИД2");
    sheet->drawingNotes = {general, leader};
    auto balloon = std::make_shared<Balloon>();
    // The first set leaves out the last field and must read back with parts list 1, the second
    // gives 3.
    balloon->valueSets = {{QStringLiteral("1"), QString(), {}, 1},
                          {QStringLiteral("2"), "2а", {}, 2, 3}};
    sheet->balloons.push_back(balloon);
    auto table = std::make_shared<CustomTable>();
    table->columns = {{QStringLiteral("Исп."), 2.5, kAlignTextLeft},
                      {QStringLiteral("Масса"), 0, kAlignTextRight}};
    table->showTitle = false;
    sheet->customTables.push_back(table);
    auto list = std::make_shared<PartsList>();
    list->styleName = QStringLiteral("ЕСКД");
    sheet->partsLists.push_back(list);
    d->partsListStyles.push_back({QStringLiteral("ЕСКД"), {QStringLiteral("Поз.")}});

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Чертеж.idw"));
    writeDocument(*d, file);
    auto back = readDocument(file);
    const Sheet& s = *back->sheets[0];
    ASSERT_EQ(s.drawingNotes.size(), 2u);
    EXPECT_FALSE(s.drawingNotes[0]->isLeaderNote());
    EXPECT_TRUE(s.drawingNotes[1]->isLeaderNote());
    EXPECT_EQ(s.drawingNotes[1]->attachedView, QStringLiteral("ВИД1"));
    EXPECT_EQ(s.drawingNotes[1]->leaderAttachedView, QStringLiteral("ВИД2"));
    ASSERT_EQ(s.balloons[0]->valueSets.size(), 2u);
    EXPECT_EQ(s.balloons[0]->valueSets[1].overrideText, QStringLiteral("2а"));
    EXPECT_EQ(s.balloons[0]->valueSets[1].partsListRow, 2);
    EXPECT_EQ(s.balloons[0]->valueSets[1].partsList, 3);
    EXPECT_EQ(s.balloons[0]->valueSets[0].partsList, 1);
    ASSERT_EQ(s.customTables[0]->columns.size(), 2u);
    EXPECT_EQ(s.customTables[0]->columns[0].width, 2.5);
    EXPECT_EQ(s.customTables[0]->columns[1].horizontalAlignment, kAlignTextRight);
    EXPECT_FALSE(s.customTables[0]->showTitle);
    EXPECT_EQ(s.partsLists[0]->styleName, QStringLiteral("ЕСКД"));
    ASSERT_EQ(back->partsListStyles.size(), 1u);
    EXPECT_EQ(back->partsListStyles[0].columnTitles, QStringList{QStringLiteral("Поз.")});
}

// Version 1 keeps these things flatter: a separate list of leader notes, one item directly on the
// balloon, and parallel arrays for titles and widths. Reading has to turn them into drawing notes,
// a value set and column objects, with the one alignment of the table passed on to its columns.
TEST(FormatVersions, VersionOneDrawingSideReadsIntoTheNewForm)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Старый.idw"));
    testing_support::writeFile(file, R"({"format":"velto-cad-document","version":1,"type":"drawing",
      "sheets":[{"leaderNotes":[{"text":"Н"}],"balloons":[{"itemNumber":"3","overrideText":"3а"}],
      "customTables":[{"columns":["A","B"],"columnWidths":[1,2],"hAlign":19970}]}]})");
    auto d = readDocument(file);
    const Sheet& s = *d->sheets[0];
    ASSERT_EQ(s.drawingNotes.size(), 1u);
    EXPECT_TRUE(s.drawingNotes[0]->isLeaderNote());
    ASSERT_EQ(s.balloons[0]->valueSets.size(), 1u);
    EXPECT_EQ(s.balloons[0]->valueSets[0].itemNumber, QStringLiteral("3"));
    ASSERT_EQ(s.customTables[0]->columns.size(), 2u);
    EXPECT_EQ(s.customTables[0]->columns[1].width, 2);
    EXPECT_EQ(s.customTables[0]->columns[1].horizontalAlignment, kAlignTextLeft);
}

TEST(FormatVersions, EveryDemoDocumentReads)
{
    const QString demo = testing_support::fixture(QStringLiteral("../../data/demo"));
    int read = 0;
    // A std::function, since the lambda has to call itself for subfolders. Leaving out "." and
    // ".." keeps it from walking in circles.
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        const QDir dir(folder);
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            walk(dir.filePath(sub));
        for (const QString& f : dir.entryList(
                 {QStringLiteral("*.ipt"), QStringLiteral("*.iam"), QStringLiteral("*.idw")},
                 QDir::Files)) {
            // EXPECT lets the walk go on after a failure, so one run names every document that
            // does not read.
            EXPECT_NO_THROW(readDocument(dir.filePath(f))) << f.toStdString();
            ++read;
        }
    };
    walk(demo);
    // A missing folder lists no entries and would otherwise let the test pass without reading
    // anything.
    EXPECT_GT(read, 0) << "no demo documents under " << demo.toStdString();
}
