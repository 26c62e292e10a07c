// Access to the members of the attribute record by name: one static table, built on first
// use, that maps each member name to the accessor behind it.

#include "attributes/clsAttDoc.h"

#include "platform/runtime/Error.h"

#include <QHash>
#include <vector>

namespace {

// clang-format off
enum class Kind : quint8 {
    // Entry::index means something different for each group of kinds, and Get and Set cast it by
    // kind. A new kind needs its case in Get, and either one in Set or one in CanSet, because
    // CanSet answers true by default.
    Field, Code, Block,
    OneValue, OneFirst, OneModified, OneRef,
    ValueOnly,
    TriWhole, TriFirst, TriModified, TriRef, TriLine, TriLineFirst, TriDB, TriCrLf,
    Method,
};
// clang-format on

enum MethodId : quint8 { MClear, MCorrectionAttribute, MSingleLine, MOneSpace };

// Describes one member without pointing at any record, so a single table serves all records. The
// index and sub are single bytes, so each list feeding the table must stay within 256 items.
struct Entry {
    QString name;
    Kind kind;
    quint8 index; // family (the first of a block), field, code or method
    quint8 sub;   // line number 0..2 of a three-line member
};

struct Field {
    const char* name;
    QString clsAttDoc::*text;
};
const Field kFields[] = {
#define VELTO_FIELD(name) {#name, &clsAttDoc::name},
    VELTO_ATTDOC_FIELDS(VELTO_FIELD)
#undef VELTO_FIELD
};

QString (*const kCodes[])() = {
#define VELTO_CODE_FUNCTION(code) &clsAttDoc::A_##code,
    VELTO_ATTDOC_CODES(VELTO_CODE_FUNCTION)
#undef VELTO_CODE_FUNCTION
};

// Declared noreturn so that MemberByName and Get can end in a call to it without returning a
// value.
[[noreturn]] void fail(const QString& text, int number)
{
    throw rt::Error(text, number);
}

} // namespace

// The entries that one item of the family lists adds to the table.
// clang-format off
#define VELTO_ADD_BLOCK(name) add(QStringLiteral(#name), Kind::Block, size_t(Fam::name##0));
#define VELTO_ADD_ONE(id, name) addOne(QStringLiteral(#name), Fam::id, false);
#define VELTO_ADD_ONE_REF(id, name) addOne(QStringLiteral(#name), Fam::id, true);
#define VELTO_ADD_TRI(id, name)                                                                   \
    addTri(QStringLiteral(#name), QStringLiteral(#id), Tri::id, false);
#define VELTO_ADD_TRI_REF(id, name)                                                               \
    addTri(QStringLiteral(#name), QStringLiteral(#id), Tri::id, true);
#define VELTO_ADD_VAL(id, name) add(QStringLiteral(#name), Kind::ValueOnly, size_t(Val::id));
// clang-format on

// Builds the table; a friend so that it can name the record's families.
struct AttDocMemberTable {
    using Fam = clsAttDoc::Fam;
    using Tri = clsAttDoc::Tri;
    using Val = clsAttDoc::Val;

    // The position in this list is the id that a Member carries, so entries are appended and must
    // not be reordered once byName is filled.
    std::vector<Entry> entries;
    QHash<QString, quint16> byName;
    QStringList names;

    static const AttDocMemberTable& instance()
    {
        // Initialised once at the first call, even with several threads calling, and constant
        // afterwards, so references into it stay valid while the program runs.
        static const AttDocMemberTable table;
        return table;
    }

    AttDocMemberTable()
    {
        entries.reserve(450);
        // Fields go in first, so a field's id equals its index in kFields: the third field has
        // index 2 and id 2.
        for (size_t i = 0; i < std::size(kFields); ++i)
            add(QString::fromLatin1(kFields[i].name), Kind::Field, i);
        // The member name is made from the text the function returns, not from the macro's token,
        // so the returned texts have to differ from one another.
        for (size_t i = 0; i < std::size(kCodes); ++i)
            add(QStringLiteral("A_") + kCodes[i](), Kind::Code, i);

        VELTO_ATTDOC_BLOCKS(VELTO_ADD_BLOCK)
        VELTO_ATTDOC_TITLE_PAGE(VELTO_ADD_ONE, VELTO_ADD_ONE_REF)
        VELTO_ATTDOC_TITLE_BLOCK(VELTO_ADD_ONE, VELTO_ADD_ONE_REF, VELTO_ADD_TRI, VELTO_ADD_TRI_REF,
                                 VELTO_ADD_VAL)

        add(QStringLiteral("Clear"), Kind::Method, MClear);
        add(QStringLiteral("CorrectionAttribute"), Kind::Method, MCorrectionAttribute);
        add(QStringLiteral("SingleLine"), Kind::Method, MSingleLine);
        add(QStringLiteral("OneSpace"), Kind::Method, MOneSpace);
    }

    // The entry's id is the size of entries before the push: with 40 entries present the new one
    // gets 40. Inserting into the hash after push_back would shift every id by one.
    void add(const QString& name, Kind kind, size_t index, int sub = 0)
    {
        // Names must be distinct, across the kinds too: inserting a present key replaces its id,
        // and the earlier entry would stay in names but no longer be found.
        Q_ASSERT(!byName.contains(name));
        byName.insert(name, quint16(entries.size()));
        entries.push_back(Entry{name, kind, quint8(index), quint8(sub)});
        names << name;
    }

    // With base X this gives X, XFirst and XModified, and XRef as well if the family has a
    // reference; the entries share one index and differ by kind.
    void addOne(const QString& base, Fam f, bool withRef)
    {
        add(base, Kind::OneValue, size_t(f));
        add(base + QLatin1String("First"), Kind::OneFirst, size_t(f));
        add(base + QLatin1String("Modified"), Kind::OneModified, size_t(f));
        if (withRef) add(base + QLatin1String("Ref"), Kind::OneRef, size_t(f));
    }

    // The break positions are named after the family's tag: NaimCrLf beside aNaim.
    void addTri(const QString& base, const QString& tag, Tri t, bool withRef)
    {
        const size_t i = size_t(t);
        add(base, Kind::TriWhole, i);
        add(base + QLatin1String("First"), Kind::TriFirst, i);
        add(base + QLatin1String("Modified"), Kind::TriModified, i);
        if (withRef) add(base + QLatin1String("Ref"), Kind::TriRef, i);
        // The names count from 1 while sub counts from 0: for n = 1 a base X gives X2 and X2First,
        // both with sub 1.
        for (int n = 0; n < 3; ++n) {
            add(base + QString::number(n + 1), Kind::TriLine, i, n);
            add(base + QString::number(n + 1) + QLatin1String("First"), Kind::TriLineFirst, i, n);
        }
        add(base + QLatin1String("DB"), Kind::TriDB, i);
        add(tag + QLatin1String("CrLf"), Kind::TriCrLf, i);
    }
};

#undef VELTO_ADD_BLOCK
#undef VELTO_ADD_ONE
#undef VELTO_ADD_ONE_REF
#undef VELTO_ADD_TRI
#undef VELTO_ADD_TRI_REF
#undef VELTO_ADD_VAL

namespace {
const Entry& entryOf(quint16 id)
{
    // Takes the id as a plain position without a range check, so it has to be one that add
    // assigned.
    return AttDocMemberTable::instance().entries[id];
}
} // namespace

std::optional<clsAttDoc::Member> clsAttDoc::FindMember(const QString& name)
{
    const auto& byName = AttDocMemberTable::instance().byName;
    const auto it = byName.constFind(name);
    if (it == byName.cend()) return std::nullopt;
    return Member(it.value());
}

clsAttDoc::Member clsAttDoc::MemberByName(const QString& name)
{
    if (const auto m = FindMember(name)) return *m;
    fail(QStringLiteral("Запись атрибутов не имеет члена «%1»").arg(name), 438);
}

QString clsAttDoc::MemberName(Member member)
{
    return entryOf(member.m_id).name;
}

bool clsAttDoc::CanSet(Member member)
{
    switch (entryOf(member.m_id).kind) {
    case Kind::Code:
    case Kind::OneModified:
    case Kind::TriModified:
    case Kind::TriDB:
    case Kind::TriCrLf:
    case Kind::Method:
        return false;
    default:
        return true;
    }
}

// The names come in the order the table was built: fields, codes, blocks, the title page and title
// block families, then the methods.
const QStringList& clsAttDoc::MemberNames()
{
    return AttDocMemberTable::instance().names;
}

QVariant clsAttDoc::Get(Member member) const
{
    const Entry& e = entryOf(member.m_id);
    const auto fam = Fam(e.index);
    const auto tri = Tri(e.index);
    switch (e.kind) {
    case Kind::Field:
        return this->*kFields[e.index].text;
    case Kind::Code:
        return kCodes[e.index]();
    case Kind::Block:
        return blockValues(fam);
    case Kind::OneValue:
        return value(fam);
    case Kind::OneFirst:
        return first(fam);
    case Kind::OneModified:
        return modified(fam);
    case Kind::OneRef:
        return ref(fam);
    case Kind::ValueOnly:
        return valueOnly(Val(e.index));
    case Kind::TriWhole:
        return whole(tri);
    case Kind::TriFirst:
        return wholeFirst(tri);
    case Kind::TriModified:
        return triModified(tri);
    case Kind::TriRef:
        return triRef(tri);
    case Kind::TriLine:
        return line(tri, e.sub);
    case Kind::TriLineFirst:
        return lineFirst(tri, e.sub);
    case Kind::TriDB:
        return dbForm(tri);
    case Kind::TriCrLf:
        return crLf(tri);
    case Kind::Method:
        // Leaves the switch for the error below: an operation has no value to read and is run
        // through CallByName.
        break;
    }
    fail(QStringLiteral("«%1» — операция записи атрибутов, а не свойство").arg(e.name), 438);
}

void clsAttDoc::Set(Member member, const QVariant& value)
{
    const Entry& e = entryOf(member.m_id);
    // Refused before the value is looked at, so a read-only member gives error 383 even when the
    // value's type is wrong too.
    if (!CanSet(member))
        fail(QStringLiteral("Член «%1» записи атрибутов доступен только для чтения").arg(e.name),
             383);
    if (e.kind == Kind::Block) {
        if (value.typeId() != QMetaType::QStringList)
            fail(QStringLiteral("Члену «%1» нужен массив текстов").arg(e.name), 13);
        setBlockValues(Fam(e.index), value.toStringList());
        return;
    }
    // The type must match exactly, with no conversion: the number 5 is refused, the text "5" is
    // accepted.
    if (value.typeId() != QMetaType::QString)
        fail(QStringLiteral("Члену «%1» нужен текст").arg(e.name), 13);
    const QString text = value.toString();
    const auto fam = Fam(e.index);
    const auto tri = Tri(e.index);
    switch (e.kind) {
    case Kind::Field:
        this->*kFields[e.index].text = text;
        break;
    case Kind::OneValue:
        setValue(fam, text);
        break;
    case Kind::OneFirst:
        setFirst(fam, text);
        break;
    case Kind::OneRef:
        setRef(fam, text);
        break;
    case Kind::ValueOnly:
        setValueOnly(Val(e.index), text);
        break;
    case Kind::TriWhole:
        setWhole(tri, text);
        break;
    case Kind::TriFirst:
        setWholeFirst(tri, text);
        break;
    case Kind::TriRef:
        setTriRef(tri, text);
        break;
    case Kind::TriLine:
        setLine(tri, e.sub, text);
        break;
    case Kind::TriLineFirst:
        setLineFirst(tri, e.sub, text);
        break;
    default:
        break; // read-only kinds were refused above
    }
}

QString clsAttDoc::TextByName(const QString& name) const
{
    // A value of another type ends in error 13 instead of being converted, so a flag does not come
    // out as the text "true".
    const QVariant v = GetByName(name);
    if (v.typeId() != QMetaType::QString)
        fail(QStringLiteral("Член «%1» записи атрибутов — не текст").arg(name), 13);
    return v.toString();
}

bool clsAttDoc::FlagByName(const QString& name) const
{
    const QVariant v = GetByName(name);
    if (v.typeId() != QMetaType::Bool)
        fail(QStringLiteral("Член «%1» записи атрибутов — не признак").arg(name), 13);
    return v.toBool();
}

QString clsAttDoc::CallByName(const QString& name, const QStringList& args)
{
    const Entry& e = entryOf(MemberByName(name).m_id);
    if (e.kind != Kind::Method)
        fail(QStringLiteral("«%1» — свойство записи атрибутов, а не операция").arg(name), 438);
    // The chain must match the switch below: Clear takes none, CorrectionAttribute three,
    // SingleLine and OneSpace one. The count check is what makes args[0] to args[2] valid there.
    const qsizetype wanted = e.index == MClear ? 0 : e.index == MCorrectionAttribute ? 3 : 1;
    if (args.size() != wanted)
        fail(QStringLiteral("Операции «%1» нужно аргументов: %2, передано: %3")
                 .arg(name)
                 .arg(wanted)
                 .arg(args.size()),
             450);
    switch (e.index) {
    case MClear:
        Clear();
        return {};
    case MCorrectionAttribute:
        return CorrectionAttribute(args[0], args[1], args[2]);
    case MSingleLine:
        return SingleLine(args[0]);
    default: {
        // args is const, so the operation works on a copy, and that copy is returned. OneSpace is
        // reached as the default, so a new method id would land here until it has its own case.
        QString text = args[0];
        OneSpace(text);
        return text;
    }
    }
}
