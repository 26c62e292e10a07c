// Access to the members of the attribute record by name: one static table, built on first
// use, that maps each member name to the accessor behind it.

#include "attributes/AttDoc.h"

#include "platform/runtime/Error.h"

#include <QHash>
#include <vector>

namespace {

// clang-format off
enum class Kind : quint8 {
    PublicVar, Code, Block,
    OneValue, OneFirst, OneModified, OneRef,
    ValueOnly,
    TriWhole, TriFirst, TriModified, TriRef, TriLine, TriLineFirst, TriDB, TriCrLf,
    Method,
};
// clang-format on

enum MethodId : quint8 { MClear, MCorrectionAttribute, MSingleLine, MOneSpace };

struct Entry {
    QString name;
    Kind kind;
    quint8 index; // family, variable, code or method
    quint8 sub;   // line number 0..2 of a three-line member
};

QString clsAttDoc::*const kPublicVars[] = {
    &clsAttDoc::TrueMass, &clsAttDoc::TrueScal,     &clsAttDoc::TitAppr,
    &clsAttDoc::TitAgre,  &clsAttDoc::TitHead,      &clsAttDoc::TitReli,
    &clsAttDoc::mPostd0,  &clsAttDoc::mPostd0First, &clsAttDoc::mPostd0Ref,
    &clsAttDoc::mPostd1,  &clsAttDoc::mPostd1First, &clsAttDoc::mPostd1Ref,
    &clsAttDoc::mPostd2,  &clsAttDoc::mPostd2First, &clsAttDoc::mPostd2Ref,
    &clsAttDoc::mPostd3,  &clsAttDoc::mPostd3First, &clsAttDoc::mPostd3Ref,
    &clsAttDoc::mPostd4,  &clsAttDoc::mPostd4First, &clsAttDoc::mPostd4Ref,
    &clsAttDoc::mPostd5,  &clsAttDoc::mPostd5First, &clsAttDoc::mPostd5Ref,
};
const char* const kPublicVarNames[] = {
    "TrueMass", "TrueScal",     "TitAppr",    "TitAgre", "TitHead",      "TitReli",
    "mPostd0",  "mPostd0First", "mPostd0Ref", "mPostd1", "mPostd1First", "mPostd1Ref",
    "mPostd2",  "mPostd2First", "mPostd2Ref", "mPostd3", "mPostd3First", "mPostd3Ref",
    "mPostd4",  "mPostd4First", "mPostd4Ref", "mPostd5", "mPostd5First", "mPostd5Ref",
};
static_assert(std::size(kPublicVars) == std::size(kPublicVarNames));

QString (*const kCodes[])() = {
    &clsAttDoc::A_PROJ,  &clsAttDoc::A_INDE, &clsAttDoc::A_PERV,  &clsAttDoc::A_SPRA,
    &clsAttDoc::A_IZME,  &clsAttDoc::A_IZMK, &clsAttDoc::A_IZML,  &clsAttDoc::A_NDOC,
    &clsAttDoc::A_IZMD,  &clsAttDoc::A_DESI, &clsAttDoc::A_CHEC,  &clsAttDoc::A_TCON,
    &clsAttDoc::A_ADDB,  &clsAttDoc::A_ADDF, &clsAttDoc::A_NCON,  &clsAttDoc::A_APPR,
    &clsAttDoc::A_DESD,  &clsAttDoc::A_CHED, &clsAttDoc::A_TCOD,  &clsAttDoc::A_ADDD,
    &clsAttDoc::A_NCOD,  &clsAttDoc::A_APPD, &clsAttDoc::A_APLU,  &clsAttDoc::A_OBLU,
    &clsAttDoc::A_OBOZ,  &clsAttDoc::A_NAIM, &clsAttDoc::A_NAIM1, &clsAttDoc::A_NAIM2,
    &clsAttDoc::A_NAIM3, &clsAttDoc::A_TDOC, &clsAttDoc::A_TDOC1, &clsAttDoc::A_TDOC2,
    &clsAttDoc::A_TDOC3, &clsAttDoc::A_MATE, &clsAttDoc::A_MATE1, &clsAttDoc::A_MATE2,
    &clsAttDoc::A_MATE3, &clsAttDoc::A_LITE, &clsAttDoc::A_L1,    &clsAttDoc::A_L2,
    &clsAttDoc::A_L3,    &clsAttDoc::A_MASS, &clsAttDoc::A_SCAL,  &clsAttDoc::A_PAGE,
    &clsAttDoc::A_PAGS,  &clsAttDoc::A_FIRM, &clsAttDoc::A_FIRM1, &clsAttDoc::A_FIRM2,
    &clsAttDoc::A_FIRM3, &clsAttDoc::A_FRMT, &clsAttDoc::A_INPO,  &clsAttDoc::A_INPD,
    &clsAttDoc::A_INVZ,  &clsAttDoc::A_INDU, &clsAttDoc::A_INDD,  &clsAttDoc::A_ALIT,
    &clsAttDoc::A_ADOC,  &clsAttDoc::A_ICUS,
};
static_assert(std::size(kCodes) == 58);

[[noreturn]] void fail(const QString& text, int number)
{
    throw rt::Error(text, number);
}

} // namespace

// Builds the table; a friend so that it can name the record's families.
struct AttDocMemberTable {
    using Fam = clsAttDoc::Fam;
    using Tri = clsAttDoc::Tri;
    using Val = clsAttDoc::Val;

    std::vector<Entry> entries;
    QHash<QString, quint16> byName;
    QStringList names;

    static const AttDocMemberTable& instance()
    {
        static const AttDocMemberTable table;
        return table;
    }

    AttDocMemberTable()
    {
        entries.reserve(450);
        for (size_t i = 0; i < std::size(kPublicVarNames); ++i)
            add(QString::fromLatin1(kPublicVarNames[i]), Kind::PublicVar, i);
        for (size_t i = 0; i < std::size(kCodes); ++i)
            add(QStringLiteral("A_") + kCodes[i](), Kind::Code, i);

        // Title page.
        const char* const blocks[] = {"Stamp", "Post", "Postf", "Postd"};
        for (size_t i = 0; i < 4; ++i)
            add(QString::fromLatin1(blocks[i]), Kind::Block, i);
        addOne(QStringLiteral("TitYes"), Fam::TitYes, false);
        const char* const titleFields[] = {"TitDepa", "TitCode", "TitMark", "TitYear"};
        for (int i = 0; i < 4; ++i)
            addOne(QString::fromLatin1(titleFields[i]), Fam(int(Fam::TitDepa) + i), true);
        const Fam block0[] = {Fam::Stamp0, Fam::Post0, Fam::Postf0, Fam::Postd0};
        for (int b = 0; b < 4; ++b) {
            for (int n = 0; n < 6; ++n)
                addOne(QString::fromLatin1(blocks[b]) + QString::number(n), Fam(int(block0[b]) + n),
                       true);
        }

        // Title block, in declaration order.
        const bool R = true, N = false;
        addVal(u"File", Val::File);
        addVal(u"Shee", Val::Shee);
        addFam(u"Perv", Fam::Perv, R);
        addFam(u"Proj", Fam::Proj, R);
        addFam(u"Spra", Fam::Spra, R);
        addFam(u"Izme", Fam::Izme, R);
        addFam(u"Izmk", Fam::Izmk, N);
        addFam(u"Izml", Fam::Izml, R);
        addFam(u"Ndoc", Fam::Ndoc, R);
        addFam(u"Izmd", Fam::Izmd, R);
        for (int i = 0; i < 9; ++i)
            addFam(QStringLiteral("Job%1").arg(i + 1), Fam(int(Fam::Job1) + i), N);
        addFam(u"Desi", Fam::Desi, R);
        addFam(u"Chec", Fam::Chec, R);
        addFam(u"Tcon", Fam::Tcon, N);
        addFam(u"Addb", Fam::Addb, R);
        addFam(u"Addf", Fam::Addf, R);
        addFam(u"Ncon", Fam::Ncon, R);
        addFam(u"Appr", Fam::Appr, R);
        for (int i = 0; i < 3; ++i)
            addFam(QStringLiteral("Fam%1").arg(i + 7), Fam(int(Fam::Fam7) + i), N);
        addFam(u"Desd", Fam::Desd, R);
        addFam(u"Ched", Fam::Ched, R);
        addFam(u"Tcod", Fam::Tcod, N);
        addFam(u"Addd", Fam::Addd, R);
        addFam(u"Ncod", Fam::Ncod, R);
        addFam(u"Appd", Fam::Appd, R);
        for (int i = 0; i < 3; ++i)
            addFam(QStringLiteral("Dat%1").arg(i + 7), Fam(int(Fam::Dat7) + i), N);
        addFam(u"Alit", Fam::Alit, R);
        addFam(u"Adoc", Fam::Adoc, R);
        addFam(u"Icus", Fam::Icus, R);
        addFam(u"NOP", Fam::NOP, R);
        addFam(u"Oboz", Fam::Oboz, R);
        addOne(QStringLiteral("ObozLU"), Fam::ObozLU, R); // the one family without a leading "a"
        addTri(u"Naim", Tri::Naim, R);
        addTri(u"Tdoc", Tri::Tdoc, N);
        addTri(u"Mate", Tri::Mate, N);
        addVal(u"PartMate", Val::PartMate);
        addVal(u"PartDens", Val::PartDens);
        addFam(u"Lite", Fam::Lite, R);
        addFam(u"Mass", Fam::Mass, N);
        addFam(u"Scal", Fam::Scal, N);
        addFam(u"Page", Fam::Page, N);
        addFam(u"Pags", Fam::Pags, N);
        addTri(u"Firm", Tri::Firm, R);
        addVal(u"Form", Val::Form);
        addFam(u"Inpo", Fam::Inpo, R);
        addFam(u"Inpd", Fam::Inpd, R);
        addFam(u"Invz", Fam::Invz, R);
        addFam(u"Indu", Fam::Indu, R);
        addFam(u"Indd", Fam::Indd, R);
        addVal(u"FileAI", Val::FileAI);

        add(QStringLiteral("Clear"), Kind::Method, MClear);
        add(QStringLiteral("CorrectionAttribute"), Kind::Method, MCorrectionAttribute);
        add(QStringLiteral("SingleLine"), Kind::Method, MSingleLine);
        add(QStringLiteral("OneSpace"), Kind::Method, MOneSpace);
    }

    void add(const QString& name, Kind kind, size_t index, int sub = 0)
    {
        Q_ASSERT(!byName.contains(name));
        byName.insert(name, quint16(entries.size()));
        entries.push_back(Entry{name, kind, quint8(index), quint8(sub)});
        names << name;
    }

    void addOne(const QString& base, Fam f, bool withRef)
    {
        add(base, Kind::OneValue, size_t(f));
        add(base + QLatin1String("First"), Kind::OneFirst, size_t(f));
        add(base + QLatin1String("Modified"), Kind::OneModified, size_t(f));
        if (withRef) add(base + QLatin1String("Ref"), Kind::OneRef, size_t(f));
    }

    void addFam(QStringView abbr, Fam f, bool withRef)
    {
        addOne(QLatin1Char('a') + abbr.toString(), f, withRef);
    }

    void addVal(QStringView abbr, Val v)
    {
        add(QLatin1Char('a') + abbr.toString(), Kind::ValueOnly, size_t(v));
    }

    void addTri(QStringView abbrView, Tri t, bool withRef)
    {
        const QString abbr = abbrView.toString();
        const QString base = QLatin1Char('a') + abbr;
        const size_t i = size_t(t);
        add(base, Kind::TriWhole, i);
        add(base + QLatin1String("First"), Kind::TriFirst, i);
        add(base + QLatin1String("Modified"), Kind::TriModified, i);
        if (withRef) add(base + QLatin1String("Ref"), Kind::TriRef, i);
        for (int n = 0; n < 3; ++n) {
            add(base + QString::number(n + 1), Kind::TriLine, i, n);
            add(base + QString::number(n + 1) + QLatin1String("First"), Kind::TriLineFirst, i, n);
        }
        add(base + QLatin1String("DB"), Kind::TriDB, i);
        add(abbr + QLatin1String("CrLf"), Kind::TriCrLf, i);
    }
};

namespace {
const Entry& entryOf(quint16 id)
{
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
    case Kind::PublicVar:
        return this->*kPublicVars[e.index];
    case Kind::Code:
        return kCodes[e.index]();
    case Kind::Block: {
        const Fam block0[] = {Fam::Stamp0, Fam::Post0, Fam::Postf0, Fam::Postd0};
        return blockValues(block0[e.index]);
    }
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
        break;
    }
    fail(QStringLiteral("«%1» — операция записи атрибутов, а не свойство").arg(e.name), 438);
}

void clsAttDoc::Set(Member member, const QVariant& value)
{
    const Entry& e = entryOf(member.m_id);
    if (!CanSet(member))
        fail(QStringLiteral("Член «%1» записи атрибутов доступен только для чтения").arg(e.name),
             383);
    if (e.kind == Kind::Block) {
        if (value.typeId() != QMetaType::QStringList)
            fail(QStringLiteral("Члену «%1» нужен массив текстов").arg(e.name), 13);
        const Fam block0[] = {Fam::Stamp0, Fam::Post0, Fam::Postf0, Fam::Postd0};
        setBlockValues(block0[e.index], value.toStringList());
        return;
    }
    if (value.typeId() != QMetaType::QString)
        fail(QStringLiteral("Члену «%1» нужен текст").arg(e.name), 13);
    const QString text = value.toString();
    const auto fam = Fam(e.index);
    const auto tri = Tri(e.index);
    switch (e.kind) {
    case Kind::PublicVar:
        this->*kPublicVars[e.index] = text;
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
        QString text = args[0];
        OneSpace(text);
        return text;
    }
    }
}
