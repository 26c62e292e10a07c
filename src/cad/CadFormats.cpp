// What the program keeps inside CAD documents: the occurrence set "Velto", virtual quantities,
// finished paths, leader notes, part numbers, view tags and the browser's section folders.

#include "cad/CadFormats.h"

#include "cad/clsOccu.h"
#include "core/PathHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace velto::cadfmt {

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// Returns the trimmed text between the opening mark and the next closing bracket: with "[Исп.="
// the name "A[Исп.=01][Лит.=О]" gives "01". A missing mark, a missing bracket and an empty value
// all give an empty text.
QString betweenTag(const QString& name, const QString& open)
{
    const qsizetype at = name.indexOf(open);
    if (at < 0) return QString();
    const qsizetype from = at + open.size();
    const qsizetype close = name.indexOf(QLatin1Char(']'), from);
    if (close < 0) return QString();
    return name.mid(from, close - from).trimmed();
}

bool likeAny(const QString& text, std::initializer_list<const char*> patterns)
{
    for (const char* p : patterns)
        if (rt::Like(text, QString::fromUtf8(p))) return true;
    return false;
}

// Ten millimetres to the centimetre, halves rounded away from zero: 1.25 gives 12.5 and so "13",
// and -1.25 gives "-13".
QString wholeMillimetres(double cm)
{
    return QString::number(static_cast<long long>(std::round(cm * 10.0)));
}

// Sets an attribute's value, adding it with the type when absent.
void setOrAdd(cadm::AttributeSet& set, const QString& name, int valueType, const QVariant& value)
{
    if (cadm::Attribute* a = set.Item(name))
        a->value = value;
    else
        set.Add(name, valueType, value);
}

} // namespace

// An empty or all-blank text becomes one blank, the form storedBlank recognises when reading back;
// another text is returned with its outer blanks intact.
QString StoredText(const QString& value)
{
    return value.trimmed().isEmpty() ? QStringLiteral(" ") : value;
}

// The folder is matched without regard to case and cut by length: "C:\Proj\" takes "c:\proj\a\b"
// to "a\b". The separator after the folder is dropped only if the folder text ends with it.
QString SubstituteRelativePath(const QString& substitutePath, const QString& dirProjects)
{
    if (!dirProjects.isEmpty() && substitutePath.startsWith(dirProjects, Qt::CaseInsensitive))
        return substitutePath.mid(dirProjects.size());
    return substitutePath;
}

namespace {

// The names of the occurrence's set "Velto", made once: the reading looks them up for every
// occurrence.
struct OccurrenceSetNames {
    QString set = L(kSetVelto), position = L(kOccuPosition),
            substitutePath = L(kSubstituteRelativePath), substitutePrim = L(kSubstitutePrim),
            poziAsPrev = L(kPoziAsPrev), obozForWiring = L(kObozForWiring),
            partOfBoughtArticle = L(kPartOfBoughtArticle), blank = QStringLiteral(" ");
};

// Made when the program starts: the reading asks for them at every occurrence, without the
// check a function's own static makes on each call.
const OccurrenceSetNames kOccurrenceSetNames;

const OccurrenceSetNames& occurrenceSetNames()
{
    return kOccurrenceSetNames;
}

} // namespace

namespace {

// A value's type without the library call QVariant::typeId makes: the reading asks it several
// times for every occurrence.
[[gnu::always_inline]] inline int typeOf(const QVariant& value)
{
    return value.data_ptr().typeId();
}

// The single blank a writer stores for an empty text, the common case.
[[gnu::always_inline]] inline bool storedBlank(const QVariant& value)
{
    // The type test has to come first: constData is read as a QString below, which is valid only
    // for a variant holding one.
    if (typeOf(value) != QMetaType::QString) return false;
    const QString& text = *static_cast<const QString*>(value.constData());
    return text.size() == 1 && text.front() == QLatin1Char(' ');
}

// A stored text without the blanks around it (other white space stays); a text value is not
// copied to be read.
QString trimmedText(const QVariant& value)
{
    if (typeOf(value) != QMetaType::QString) return rt::Trim(value.toString());
    const QString& text = *static_cast<const QString*>(value.constData());
    if (text.size() == 1 && text.front() == QLatin1Char(' ')) return QString();
    return rt::Trim(text);
}

// Compares each pair once, 15 pairs for 6 names, at compile time. OccurrenceSetItems needs the
// result: it picks the candidate by length, and two names of one length would make two equal case
// labels.
constexpr bool namesOfDistinctLengths()
{
    const std::array<std::string_view, 6> names = {kOccuPosition,   kSubstituteRelativePath,
                                                   kSubstitutePrim, kPoziAsPrev,
                                                   kObozForWiring,  kPartOfBoughtArticle};
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            if (names[a].size() == names[b].size()) return false;
    return true;
}
static_assert(namesOfDistinctLengths(), "the attributes of the set are told apart by length");

// A whole number stored as one is read without conversion.
[[gnu::always_inline]] inline int intValue(const QVariant& v)
{
    if (typeOf(v) == QMetaType::Int) return *static_cast<const int*>(v.constData());
    return v.toInt();
}

// The attributes of the set "Velto" the reading takes, found in one pass: the first of each name.
struct OccurrenceSetItems {
    // Borrowed pointers into the set's attribute list: an addition to the list may move its
    // elements and leave these dangling, so they must be looked up again afterwards. Null means
    // the attribute is absent.
    const cadm::Attribute *position = nullptr, *substitutePath = nullptr, *substitutePrim = nullptr,
                          *poziAsPrev = nullptr, *obozForWiring = nullptr,
                          *partOfBoughtArticle = nullptr;

    OccurrenceSetItems(const cadm::AttributeSet& set, const OccurrenceSetNames& n)
    {
        // The set as the program writes it: each name once, in the order written, each the
        // program's own text of it.
        const std::vector<cadm::Attribute>& a = set.attributes;
        const auto same = [&](size_t k, const QString& name) {
            return IsSameText(a[k].name, name);
        };
        // The size test goes first so that the indexes compared exist; with five attributes the
        // sixth is not touched. Another size, another order or a failed comparison falls through
        // to the search below.
        if ((a.size() == 5 || a.size() == 6) && same(0, n.position) && same(1, n.substitutePath) &&
            same(2, n.substitutePrim) && same(3, n.poziAsPrev) && same(4, n.obozForWiring) &&
            (a.size() == 5 || same(5, n.partOfBoughtArticle))) {
            position = &a[0];
            substitutePath = &a[1];
            substitutePrim = &a[2];
            poziAsPrev = &a[3];
            obozForWiring = &a[4];
            if (a.size() == 6) partOfBoughtArticle = &a[5];
            return;
        }
        // A name is compared with the one of its length only: no two names are alike in it.
        constexpr qsizetype position_ = std::string_view(kOccuPosition).size(),
                            substitutePath_ = std::string_view(kSubstituteRelativePath).size(),
                            substitutePrim_ = std::string_view(kSubstitutePrim).size(),
                            poziAsPrev_ = std::string_view(kPoziAsPrev).size(),
                            obozForWiring_ = std::string_view(kObozForWiring).size(),
                            partOfBoughtArticle_ = std::string_view(kPartOfBoughtArticle).size();
        const auto take = [](const cadm::Attribute& a, const QString& name,
                             const cadm::Attribute*& slot) {
            if (!slot && SameOrEqualText(a.name, name)) slot = &a;
        };
        for (const cadm::Attribute& a : set.attributes) {
            switch (a.name.size()) {
            case position_:
                take(a, n.position, position);
                break;
            case substitutePath_:
                take(a, n.substitutePath, substitutePath);
                break;
            case substitutePrim_:
                take(a, n.substitutePrim, substitutePrim);
                break;
            case poziAsPrev_:
                take(a, n.poziAsPrev, poziAsPrev);
                break;
            case obozForWiring_:
                take(a, n.obozForWiring, obozForWiring);
                break;
            case partOfBoughtArticle_:
                take(a, n.partOfBoughtArticle, partOfBoughtArticle);
                break;
            default:
                break;
            }
        }
    }
};

} // namespace

// Finds or creates the occurrence's set, copies its values into the record and returns what was
// found. A stored position wins over runningNumber: with 7 stored and 12 passed, the record gets 7
// and no position is added.
OccurrenceSetRead ReadOccurrenceSet(cadm::AttributeSets& sets, std::int32_t runningNumber,
                                    clsOccu& record)
{
    const OccurrenceSetNames& n = occurrenceSetNames();
    // The first set of the name, as AttributeSets::Find gives it.
    cadm::AttributeSet* set = nullptr;
    for (const auto& s : sets.sets)
        // mostly the very text: the sets the reading adds take its own text of the name
        if (SameOrEqualText(s->name, n.set)) {
            set = s.get();
            break;
        }
    if (!set) {
        set = sets.Add(n.set).get();
        // A set of its own: its names are distinct and fixed, so the attributes are made as
        // Add makes them (a whole number, then the blank texts) without looking each one up.
        std::vector<cadm::Attribute>& a = set->attributes;
        // The order is the one OccurrenceSetItems tests first, so it has to change there and here
        // together. The attribute partOfBoughtArticle is left out, which is the five-attribute
        // form.
        a.reserve(5);
        a.push_back({n.position, cadm::kIntegerType, QVariant(int(runningNumber))});
        for (const QString* name :
             {&n.substitutePath, &n.substitutePrim, &n.poziAsPrev, &n.obozForWiring})
            a.push_back({*name, cadm::kStringType, QVariant(n.blank)});
        record.OccuNumberOld(runningNumber);
        // The new set holds obozForWiring and a freshly added position, hence both flags are true.
        // The record's texts are not touched on this path; only its number is set.
        return {set, QString(), true, true};
    }
    OccurrenceSetItems items(*set, n);
    const bool positionAdded = !items.position;
    if (items.position) {
        record.OccuNumberOld(intValue(items.position->value));
    } else {
        // Added last: the pointers to the attributes found move with the list.
        set->Add(n.position, cadm::kIntegerType, runningNumber);
        items = OccurrenceSetItems(*set, n);
        record.OccuNumberOld(runningNumber);
    }
    OccurrenceSetRead read{set, QString(), items.obozForWiring != nullptr, positionAdded};
    // The blank the program stores for no text is read as no text without making one.
    static const QString noText;
    // A stored blank passes an empty text to the record's setter, while an absent attribute is
    // skipped by the callers below and leaves the record's value as it was.
    const auto text = [&](const cadm::Attribute* a, auto&& store) {
        if (storedBlank(a->value))
            store(noText);
        else
            store(trimmedText(a->value));
    };
    // Here a stored blank skips the setter, unlike the texts below, so the returned path stays
    // empty and the record's old path unchanged. The second check catches a text of several
    // blanks, which only trimming makes empty.
    if (items.substitutePath && !storedBlank(items.substitutePath->value)) {
        read.substitutePath = trimmedText(items.substitutePath->value);
        // A record whose projects folder is not known yet keeps the path as stored; the
        // component data joins it to the folder.
        if (!read.substitutePath.isEmpty())
            record.SubstitutePathOld(record.DirProjects().isEmpty()
                                         ? read.substitutePath
                                         : PathCombine(record.DirProjects(), read.substitutePath));
    }
    if (items.substitutePrim)
        text(items.substitutePrim, [&](const QString& t) { record.SubstitutePrim(t); });
    if (items.poziAsPrev)
        text(items.poziAsPrev, [&](const QString& t) { record.PoziAsPrevOld(t); });
    if (items.obozForWiring)
        text(items.obozForWiring, [&](const QString& t) { record.ObozForWiringOld(t); });
    if (items.partOfBoughtArticle)
        record.PartOfBoughtArticleOld(std::int16_t(intValue(items.partOfBoughtArticle->value)));
    return read;
}

void ReadOccurrenceSet(cadm::AttributeSets* sets, std::int32_t runningNumber, clsOccu& record)
{
    if (sets)
        ReadOccurrenceSet(*sets, runningNumber, record);
    else
        record.OccuNumberOld(runningNumber);
}

void WriteOccurrenceSet(cadm::AttributeSets& sets, const clsOccu& record, std::int32_t position)
{
    // The names are distinct and fixed: the attributes are made as Add makes them, a whole
    // number and texts, without looking each name up.
    const OccurrenceSetNames& n = occurrenceSetNames();
    // Filled completely before the swap, which replaces the whole list: attributes of other names
    // in that set do not survive, and an old partOfBoughtArticle disappears when the record's
    // value is zero or below.
    std::vector<cadm::Attribute> fresh;
    fresh.reserve(6);
    fresh.push_back({n.position, cadm::kIntegerType, QVariant(int(position))});
    fresh.push_back({n.substitutePath, cadm::kStringType,
                     QVariant(StoredText(
                         SubstituteRelativePath(record.SubstitutePath, record.DirProjects())))});
    fresh.push_back({n.substitutePrim, cadm::kStringType, QVariant(record.SubstitutePrim())});
    fresh.push_back({n.poziAsPrev, cadm::kStringType, QVariant(StoredText(record.PoziAsPrev))});
    fresh.push_back(
        {n.obozForWiring, cadm::kStringType, QVariant(StoredText(record.ObozForWiring))});
    if (record.PartOfBoughtArticle > 0)
        fresh.push_back(
            {n.partOfBoughtArticle, cadm::kIntegerType, QVariant(int(record.PartOfBoughtArticle))});
    auto set = sets.Item(n.set);
    if (!set) set = sets.Add(n.set);
    set->attributes.swap(fresh);
}

QString ReadVirtualQuantity(const cadm::AttributeSets& definitionSets)
{
    static const QString setName = L(kSetVelto), quantity = L(kQuantity);
    cadm::AttributeSet* set = definitionSets.Find(setName);
    if (!set) return QString();
    const cadm::Attribute* a = set->Item(quantity);
    return a ? a->value.toString() : QString();
}

// The result tells whether the record is counted in pieces, not whether something was written.
// Pieces remove a stored quantity, an empty quantity leaves the stored one as it is, and otherwise
// the quantity replaces it or is added, with the set if needed.
bool WriteVirtualQuantity(cadm::AttributeSets& definitionSets, const clsOccu& record)
{
    if (!record.Pieces.isEmpty()) {
        if (const auto set = definitionSets.Item(L(kSetVelto))) set->Remove(L(kQuantity));
        return true;
    }
    const QString quantity = record.Quantity();
    if (quantity.isEmpty()) return false;
    auto set = definitionSets.Item(L(kSetVelto));
    if (!set) set = definitionSets.Add(L(kSetVelto));
    setOrAdd(*set, L(kQuantity), cadm::kStringType, quantity);
    return false;
}

// Case counts in this comparison, unlike in SubstituteRelativePath; a path that does not start
// with the folder is returned whole.
QString FinishedRelativePath(const QString& path, const QString& projectsFolder)
{
    if (!projectsFolder.isEmpty() && path.startsWith(projectsFolder))
        return path.mid(projectsFolder.size());
    return path;
}

void WriteFinishedPaths(cadm::AttributeSets& definitionSets, const QStringList& finishedPaths,
                        const QString& projectsFolder)
{
    // An empty first path means there are none, the form ReadFinishedPaths hands to the record
    // when no file is found. The whole set is then removed, whatever follows in the list.
    if (finishedPaths.isEmpty() || finishedPaths.front().isEmpty()) {
        definitionSets.Remove(L(kSetFinishedPaths));
        return;
    }
    cadm::AttributeSet fresh;
    int counter = 0;
    for (const QString& path : finishedPaths) {
        if (path.isEmpty()) continue;
        // The counter moves only for stored paths, so the numbers have no gaps: "a", "", "b" are
        // stored under 0 and 1.
        fresh.Add(L(kPathPrefix) + QString::number(counter++), cadm::kStringType,
                  FinishedRelativePath(path, projectsFolder));
    }
    auto set = definitionSets.Item(L(kSetFinishedPaths));
    if (!set) set = definitionSets.Add(L(kSetFinishedPaths));
    set->attributes.swap(fresh.attributes);
}

// Tries the forms in turn: a drive letter or a double slash returns the text unchanged, an
// existing absolute path may be returned as it is, and the rest is joined to the projects folder.
// An empty result means no usable path.
QString StoredPathToFull(const QString& projectsFolder, const QString& stored)
{
    if (stored.isEmpty()) return QString();
    const QString native = NativePath(stored);
    const bool drive = stored.size() > 1 && stored.at(1) == QLatin1Char(':');
    if (drive || native.startsWith(QLatin1String("//"))) return stored;
    const QString joined = PathCombine(projectsFolder, stored);
    // Where a leading slash makes a path absolute, such a text could also be a remainder that kept
    // its separator when the folder was cut off, so the file under the projects folder wins if it
    // exists.
    if (QDir::isAbsolutePath(native) && QFileInfo::exists(native) &&
        (joined.isEmpty() || !QFileInfo::exists(joined)))
        return native;
    if (joined.isEmpty()) return QString();
    const QString root = QDir::cleanPath(NativePath(projectsFolder));
    const QString clean = QDir::cleanPath(joined);
    // cleanPath has resolved the ".." steps: with folder "/p" a joined "/p/../x/a" becomes "/x/a"
    // and gives an empty result. The added slash keeps "/p2/a" from counting as inside "/p".
    if (!clean.startsWith(root + QLatin1Char('/'))) return QString();
    return clean;
}

void ReadFinishedPaths(const cadm::AttributeSets& definitionSets, const QString& projectsFolder,
                       clsOccu& record)
{
    static const QString setName = L(kSetFinishedPaths), prefix = L(kPathPrefix);
    const cadm::AttributeSet* set = definitionSets.Find(setName);
    if (!set) {
        record.FinishedPaths({});
        record.ThisZagot = false;
        return;
    }
    QStringList paths;
    for (const cadm::Attribute& a : set->attributes) {
        if (paths.size() >= kMaxFinishedPaths) break;
        if (!a.name.startsWith(prefix)) continue;
        const QString path = StoredPathToFull(projectsFolder, rt::Trim(a.value.toString()));
        if (!path.isEmpty() && QFileInfo(path).isFile()) paths << path;
    }
    record.ThisZagot = !paths.isEmpty();
    // A set without usable files gives a list of one empty text, whereas a missing set gives an
    // empty argument; WriteFinishedPaths treats both forms as nothing to store.
    record.FinishedPaths(paths.isEmpty() ? QStringList{QString()} : paths);
}

// For the point (12.5, 4.0) the result is ": X = 125 мм  Y = 40 мм". LeaderNoteNamePart cuts at
// the last colon, so the suffix must contain no colon after its leading one.
QString LeaderNoteSuffix(const QPointF& positionCm)
{
    return QStringLiteral(": X = ") + wholeMillimetres(positionCm.x()) +
           QStringLiteral(" мм  Y = ") + wholeMillimetres(positionCm.y()) + QStringLiteral(" мм");
}

QString LeaderNoteNamePart(const QString& value)
{
    // The last colon is taken so that a name with a colon of its own survives: "A: B: X = 125 мм
    // Y = 40 мм" gives "A: B".
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? value : value.left(colon);
}

QString LeaderNoteNaim(const QString& value, const QPointF& positionCm)
{
    return LeaderNoteNamePart(value) + LeaderNoteSuffix(positionCm);
}

// Decided by the end of the text, except for pieces, which must be one to four digits without a
// leading zero: "12" is Pieces, "5 кг" Mass, "20 мм" Length, "3 м2" Area, while "0" and "12345"
// are Other. The unit letter may be Latin or Cyrillic.
KoliKind ClassifyKoli(const QString& koli)
{
    if (likeAny(koli, {"[1-9]", "[1-9]#", "[1-9]##", "[1-9]###"})) return KoliKind::Pieces;
    if (likeAny(koli, {"*[gг]", "*[tт]"})) return KoliKind::Mass;
    if (likeAny(koli, {"*[mм]"})) return KoliKind::Length;
    if (likeAny(koli, {"*[mм]2", "*[mм]^2"})) return KoliKind::Area;
    if (likeAny(koli, {"*[mм]3", "*[mм]^3"})) return KoliKind::Volume;
    return KoliKind::Other;
}

void StoreKoli(const QString& koli, clsOccu& record)
{
    switch (ClassifyKoli(koli)) {
    case KoliKind::Pieces:
        record.Pieces = koli;
        break;
    case KoliKind::Mass:
        record.Mass(koli);
        break;
    case KoliKind::Length:
        record.Lenght(koli);
        break;
    case KoliKind::Area:
        record.Area(koli);
        break;
    case KoliKind::Volume:
        record.Volume(koli);
        break;
    case KoliKind::Other:
        record.Quantity(QStringLiteral("1"));
        break;
    }
}

QString LeaderNoteKoli(const clsOccu& record)
{
    for (const QString& q : {record.Pieces, record.Mass(), record.Lenght(), record.Area(),
                             record.Volume(), record.Quantity()})
        if (!q.isEmpty()) return q;
    return QStringLiteral("1");
}

// Returns true only when the set was created here. In an existing set the name attribute is
// replaced by the coordinates alone and the amount goes back to 1, but an attribute missing from
// it is not added.
bool TagLeaderNote(cadm::AttributeSets& noteSets, const QPointF& positionCm)
{
    const QString suffix = LeaderNoteSuffix(positionCm);
    if (const auto set = noteSets.Item(L(kSetVelto))) {
        if (cadm::Attribute* naim = set->Item(L(kOccuNaim))) naim->value = suffix;
        if (cadm::Attribute* koli = set->Item(L(kOccuKoli))) koli->value = QStringLiteral("1");
        return false;
    }
    const auto set = noteSets.Add(L(kSetVelto));
    set->Add(L(kOccuNaim), cadm::kStringType, L(kLeaderNoteName) + suffix);
    set->Add(L(kOccuKoli), cadm::kStringType, QStringLiteral("1"));
    return true;
}

LeaderNoteItem ReadLeaderNoteSet(cadm::AttributeSets& noteSets, const QPointF& positionCm,
                                 std::int32_t recordIndex, clsOccu& record)
{
    LeaderNoteItem item;
    const auto set = noteSets.Item(L(kSetVelto));
    if (!set) return item;
    item.tagged = true;
    if (cadm::Attribute* naim = set->Item(L(kOccuNaim))) {
        item.hasNaim = true;
        item.line = LeaderNoteNaim(naim->value.toString(), positionCm);
        // Written before setOrAdd, which may add to the list and move the attribute that naim
        // points to.
        naim->value = item.line;
    }
    // The passed index replaces a stored position, whereas ReadOccurrenceSet keeps the stored one.
    // It also guarantees that the lookup on the next line finds the attribute.
    setOrAdd(*set, L(kOccuPosition), cadm::kIntegerType, recordIndex);
    record.OccuNumberOld(set->Item(L(kOccuPosition))->value.toInt());
    if (const cadm::Attribute* koli = set->Item(L(kOccuKoli)))
        StoreKoli(koli->value.toString(), record);
    return item;
}

bool UpdateLeaderNoteSet(cadm::AttributeSets& noteSets, const QPointF& positionCm, clsOccu& record)
{
    const auto set = noteSets.Item(L(kSetVelto));
    cadm::Attribute* naim = set ? set->Item(L(kOccuNaim)) : nullptr;
    // Without the set or its name attribute nothing is changed, neither in the set nor in the
    // record.
    if (!naim) return false;
    const QString line = LeaderNoteNaim(record.LineNew, positionCm);
    naim->value = line;
    record.LineOld = line;
    setOrAdd(*set, L(kOccuPosition), cadm::kIntegerType, record.OccuNumber);
    setOrAdd(*set, L(kOccuKoli), cadm::kStringType, LeaderNoteKoli(record));
    return true;
}

QString ReadPartNumber(const cadm::PropertySets& sets)
{
    // A lookup that throws because the set or the property is absent reads as an empty part
    // number, so the caller cannot tell the two apart.
    try {
        return sets.Item(kDesignPropertySet)->Item(kPartNumberProperty).value.toString();
    } catch (const std::exception&) {
        return QString();
    }
}

bool WritePartNumber(cadm::PropertySets& sets, const QString& designation)
{
    try {
        sets.Item(kDesignPropertySet)->Item(kPartNumberProperty).value = designation;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString ViewTag(const QString& code, const QString& number, const QString& litera)
{
    // The literas as the user gave them: the commas that the rows' header puts after the last
    // one are no part of them.
    QString given = litera;
    // Only trailing commas go: "О,О1,," becomes "О,О1".
    while (given.endsWith(QLatin1Char(',')))
        given.chop(1);
    return code + QStringLiteral("[Исп.=") + number + QStringLiteral("][Лит.=") + given +
           QStringLiteral("]");
}

void ReadViewTag(const QString& viewName, QString& code, QString& number, QString& litera)
{
    const qsizetype bracket = viewName.indexOf(QLatin1Char('['));
    code = bracket < 0 ? viewName : viewName.left(bracket).trimmed();
    number = betweenTag(viewName, QStringLiteral("[Исп.="));
    // The number is kept in three shapes only: two digits, three digits, or two and two with a
    // point. So "01", "001" and "01.02" stay, while "1" and "1a" are cleared. The litera below is
    // taken without such a test.
    if (!rt::Like(number, QStringLiteral("##")) && !rt::Like(number, QStringLiteral("###")) &&
        !rt::Like(number, QStringLiteral("##.##")))
        number.clear();
    litera = betweenTag(viewName, QStringLiteral("[Лит.="));
}

// Everything from the first bracket on is kept: "A[Исп.=01]" with code "B" gives "B[Исп.=01]", and
// a name without a bracket is replaced whole.
QString ViewNameWithCode(const QString& viewName, const QString& code)
{
    const qsizetype bracket = viewName.indexOf(QLatin1Char('['));
    return bracket < 0 ? code : code + viewName.mid(bracket);
}

QString SectionFolderName(const QString& sectionCode)
{
    static const char* const names[] = {
        " Комплексы",      " Сборочные единицы", " Детали",   " Стандартные изделия",
        " Прочие изделия", " Материалы",         " Комплекты"};
    bool ok = false;
    const int code = sectionCode.toInt(&ok);
    // The length test refuses forms that toInt accepts, such as "01". The code "3" takes names[2]
    // and gives " ДЕТАЛИ" after the upper-casing, its leading blank kept; other codes fall to the
    // last name.
    const QString name = ok && code >= 1 && code <= 7 && sectionCode.size() == 1
                             ? QString::fromUtf8(names[code - 1])
                             : QStringLiteral(" Не включены в спецификацию");
    return name.toUpper();
}

// The codes SectionFolderName has names of their own for; its fallback folder has no code and is
// not in this list.
QStringList SectionFolderCodes()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
}

void DeleteSectionFolders(cadm::BrowserPane& pane)
{
    // Folders are deleted whatever their name: first those the pane itself returns, then those
    // returned for each direct child of the top node.
    for (const auto& folder : pane.Folders())
        pane.DeleteBrowserFolder(folder);
    for (const auto& node : pane.topNode->children)
        for (const auto& folder : pane.Folders(node))
            pane.DeleteBrowserFolder(folder);
}

} // namespace velto::cadfmt
