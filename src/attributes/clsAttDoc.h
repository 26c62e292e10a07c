#pragma once

#include "attributes/clsAttDoc_Families.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

// The attribute record of one design document: every entry of the title block, the margin
// stamps, the change block, the signature rows and the title page, held as text.
//
// Forms of an attribute <X> (the member names are an interface, spelled exactly):
//   <X>          current value (get, set)
//   <X>First     loaded value: as read from the document or as last written back; its setter
//                also sets the current value and empties the reference value
//   <X>Modified  the current value differs from the loaded value (get only)
//   <X>Ref       reference value the spreadsheet forming keeps for the attribute; the getter
//                falls back to the current value while it is empty
// Name, document kind, material and organisation are three-line attributes: a whole value of
// up to three lines separated by CR LF, its three lines <X>1..<X>3 (each with <X>nFirst), the
// one-line database form <X>DB and the break positions <X>CrLf.
// In C++ a getter and its setter share the member's name: aOboz() reads, aOboz(text) writes.
// Which attribute has which forms is listed once, in clsAttDoc_Families.h; the accessors below are
// made from that list.
//
// Access by member name. The title-block editor, the CAD connection, the prompt reader, the
// per-computer defaults and the spreadsheet forming reach members through a name they hold as
// text. The names resolve through one static table, built on first use and shared by every
// record; the table dispatches to the same accessors as the direct calls, so both ways see
// the same data and the same rules.
//
//     rec.GetByName("aObozFirst")          -> QVariant (QString, bool for <X>Modified,
//                                             QStringList for Stamp, Post, Postf, Postd)
//     rec.TextByName("aNaimDB")            -> QString
//     rec.FlagByName("aMassModified")      -> bool
//     rec.SetByName("aDesi", "Иванов")     ; rec.SetByName("Postf", QStringList{...})
//     rec.CallByName("Clear")              ; rec.CallByName("SingleLine", {text}) -> QString
//
// In a loop, resolve a name once and keep the handle:
//     static const auto m = clsAttDoc::MemberByName(QStringLiteral("aObozFirst"));
//     rec.Set(m, text);
//
// A name the record does not have, a set of a get-only member (aNaimDB, aObozModified,
// A_OBOZ), a get of an operation or a value of the wrong type throws rt::Error with a
// description that names the member; the record is then unchanged. FindMember answers
// without throwing. The private helpers are not reachable by name.

// The accessors of one list entry each (see clsAttDoc_Families.h for the kinds).
// clang-format off
#define VELTO_ATTDOC_FIELD(name) QString name;
#define VELTO_ATTDOC_CODE(code) static QString A_##code() { return QStringLiteral(#code); }
#define VELTO_ATTDOC_BLOCK(name)                                                                  \
    QStringList name() const { return blockValues(Fam::name##0); }                                \
    void name(const QStringList& values) { setBlockValues(Fam::name##0, values); }
#define VELTO_ATTDOC_ONE(id, name)                                                                \
    QString name() const { return value(Fam::id); }                                               \
    void name(const QString& text) { setValue(Fam::id, text); }                                   \
    QString name##First() const { return first(Fam::id); }                                        \
    void name##First(const QString& text) { setFirst(Fam::id, text); }                            \
    bool name##Modified() const { return modified(Fam::id); }
#define VELTO_ATTDOC_ONE_REF(id, name)                                                            \
    VELTO_ATTDOC_ONE(id, name)                                                                    \
    QString name##Ref() const { return ref(Fam::id); }                                            \
    void name##Ref(const QString& text) { setRef(Fam::id, text); }
#define VELTO_ATTDOC_TRI_LINE(id, name, n)                                                        \
    QString name##n() const { return line(Tri::id, n - 1); }                                      \
    void name##n(const QString& text) { setLine(Tri::id, n - 1, text); }                          \
    QString name##n##First() const { return lineFirst(Tri::id, n - 1); }                          \
    void name##n##First(const QString& text) { setLineFirst(Tri::id, n - 1, text); }
#define VELTO_ATTDOC_TRI(id, name)                                                                \
    QString name() const { return whole(Tri::id); }                                               \
    void name(const QString& text) { setWhole(Tri::id, text); }                                   \
    QString name##First() const { return wholeFirst(Tri::id); }                                   \
    void name##First(const QString& text) { setWholeFirst(Tri::id, text); }                       \
    bool name##Modified() const { return triModified(Tri::id); }                                  \
    VELTO_ATTDOC_TRI_LINE(id, name, 1)                                                            \
    VELTO_ATTDOC_TRI_LINE(id, name, 2)                                                            \
    VELTO_ATTDOC_TRI_LINE(id, name, 3)                                                            \
    QString name##DB() const { return dbForm(Tri::id); }                                          \
    QString id##CrLf() const { return crLf(Tri::id); }
#define VELTO_ATTDOC_TRI_REF(id, name)                                                            \
    VELTO_ATTDOC_TRI(id, name)                                                                    \
    QString name##Ref() const { return triRef(Tri::id); }                                         \
    void name##Ref(const QString& text) { setTriRef(Tri::id, text); }
#define VELTO_ATTDOC_VAL(id, name)                                                                \
    QString name() const { return valueOnly(Val::id); }                                           \
    void name(const QString& text) { setValueOnly(Val::id, text); }
// The tags of one family enum: the entries of the kinds given, the others left out.
#define VELTO_ATTDOC_TAG(id, name) id,
#define VELTO_ATTDOC_SKIP(id, name)
#define VELTO_ATTDOC_COUNT(id, name) +1
#define VELTO_ATTDOC_BLOCK_RUN(name)                                                              \
    static_assert(int(Fam::name##5) - int(Fam::name##0) == 5,                                     \
                  "the six families of a block follow one another");
// clang-format on

class clsAttDoc {
public:
    // ---- Public text variables, read and written directly
    // clang-format off
    VELTO_ATTDOC_FIELDS(VELTO_ATTDOC_FIELD)
    // clang-format on

    clsAttDoc();

    // ---- Attribute codes: the prompt codes of title blocks and the names of database columns
    // clang-format off
    VELTO_ATTDOC_CODES(VELTO_ATTDOC_CODE)
    // clang-format on

    // ---- Title page
    // One kind of text of the six signature blocks as an array (Stamp, Post, Postf, Postd),
    // index n being block n. The setters take an array of at least six texts (further ones are
    // ignored) and set the values only; loaded and reference values stay. A shorter array
    // throws rt::Error and changes nothing.
    // clang-format off
    VELTO_ATTDOC_BLOCKS(VELTO_ATTDOC_BLOCK)
    VELTO_ATTDOC_TITLE_PAGE(VELTO_ATTDOC_ONE, VELTO_ATTDOC_ONE_REF)

    // ---- Title block, change block, signature rows, margin stamps, document facts
    VELTO_ATTDOC_TITLE_BLOCK(VELTO_ATTDOC_ONE, VELTO_ATTDOC_ONE_REF, VELTO_ATTDOC_TRI,
                             VELTO_ATTDOC_TRI_REF, VELTO_ATTDOC_VAL)
    // clang-format on

    // ---- Operations
    // Empties the record. Left as they are: the loaded value of aPags, the loaded values of the
    // lines of the three-line attributes, TrueMass, TrueScal, and the loaded and reference values
    // of the title-page attributes (mPostd<n>First and mPostd<n>Ref among them).
    void Clear();
    // Drops every reference value (title block, title page and dates), so that each <X>Ref reads
    // the current value again until a list sheet's row is referred to anew.
    void ClearReferences();
    // The three lines trimmed and joined by CR LF; lines that are empty or blank are skipped.
    static QString CorrectionAttribute(const QString& sLine1, const QString& sLine2,
                                       const QString& sLine3);
    // The text on one line: every CR LF becomes a blank, then OneSpace.
    static QString SingleLine(const QString& sMultiLine);
    // Runs of blanks become one blank, blanks next to a CR LF go, the text is trimmed.
    static void OneSpace(QString& sMultiLine);

    // ---- Access by member name (see the comment at the top)
    class Member {
    public:
        bool operator==(const Member&) const = default;

    private:
        friend class clsAttDoc;
        explicit Member(quint16 id) : m_id(id) {}
        quint16 m_id;
    };

    static std::optional<Member> FindMember(const QString& name);
    static Member MemberByName(const QString& name); // throws rt::Error for an unknown name
    static QString MemberName(Member member);
    static bool CanSet(Member member);
    // Every member name, in declaration order.
    static const QStringList& MemberNames();

    QVariant Get(Member member) const;
    void Set(Member member, const QVariant& value); // QString, or QStringList for the arrays

    QVariant GetByName(const QString& name) const { return Get(MemberByName(name)); }
    QString TextByName(const QString& name) const;
    bool FlagByName(const QString& name) const;
    void SetByName(const QString& name, const QString& value) { Set(MemberByName(name), value); }
    void SetByName(const QString& name, const QStringList& value)
    {
        Set(MemberByName(name), value);
    }
    // Runs an operation by name: Clear (no arguments), CorrectionAttribute (three),
    // SingleLine and OneSpace (one; OneSpace returns the normalised text). The result is ""
    // for Clear.
    QString CallByName(const QString& name, const QStringList& args = {});

private:
    // One-line families, title page first, then the title block; Tri the three-line and Val
    // the value-only members, in the order of the lists.
    // clang-format off
    enum class Fam : quint8 {
        VELTO_ATTDOC_TITLE_PAGE(VELTO_ATTDOC_TAG, VELTO_ATTDOC_TAG)
        VELTO_ATTDOC_TITLE_BLOCK(VELTO_ATTDOC_TAG, VELTO_ATTDOC_TAG, VELTO_ATTDOC_SKIP,
                                 VELTO_ATTDOC_SKIP, VELTO_ATTDOC_SKIP)
        Count
    };
    enum class Tri : quint8 {
        VELTO_ATTDOC_TITLE_BLOCK(VELTO_ATTDOC_SKIP, VELTO_ATTDOC_SKIP, VELTO_ATTDOC_TAG,
                                 VELTO_ATTDOC_TAG, VELTO_ATTDOC_SKIP)
        Count
    };
    enum class Val : quint8 {
        VELTO_ATTDOC_TITLE_BLOCK(VELTO_ATTDOC_SKIP, VELTO_ATTDOC_SKIP, VELTO_ATTDOC_SKIP,
                                 VELTO_ATTDOC_SKIP, VELTO_ATTDOC_TAG)
        Count
    };
    // The title-page families come first in Fam: the ones below this count.
    static constexpr int kTitlePageFamilies =
        0 VELTO_ATTDOC_TITLE_PAGE(VELTO_ATTDOC_COUNT, VELTO_ATTDOC_COUNT);
    VELTO_ATTDOC_BLOCKS(VELTO_ATTDOC_BLOCK_RUN)
    // clang-format on
    enum Slot : quint8 { SlotValue, SlotFirst, SlotRef };

    friend struct AttDocMemberTable;

    QString& slot(Fam f, Slot s);
    const QString& slot(Fam f, Slot s) const;

    QString value(Fam f) const { return slot(f, SlotValue); }
    void setValue(Fam f, const QString& v);
    QString first(Fam f) const { return slot(f, SlotFirst); }
    void setFirst(Fam f, const QString& v);
    bool modified(Fam f) const;
    QString ref(Fam f) const;
    void setRef(Fam f, const QString& v) { slot(f, SlotRef) = v; }

    QStringList blockValues(Fam block0) const;
    void setBlockValues(Fam block0, const QStringList& values);

    QString valueOnly(Val v) const;
    void setValueOnly(Val v, const QString& text) { m_valueOnly[size_t(v)] = text; }

    QString whole(Tri t) const;
    void setWhole(Tri t, const QString& v);
    QString wholeFirst(Tri t) const;
    void setWholeFirst(Tri t, const QString& v);
    bool triModified(Tri t) const;
    QString triRef(Tri t) const;
    void setTriRef(Tri t, const QString& v) { m_tri[size_t(t)].ref = v; }
    QString line(Tri t, int n) const { return m_tri[size_t(t)].lines[size_t(n)]; }
    void setLine(Tri t, int n, const QString& v) { m_tri[size_t(t)].lines[size_t(n)] = v; }
    QString lineFirst(Tri t, int n) const { return m_tri[size_t(t)].linesFirst[size_t(n)]; }
    void setLineFirst(Tri t, int n, const QString& v);
    QString dbForm(Tri t) const;
    QString crLf(Tri t) const;

    static void SplitLines(QString& whole, QString& line1, QString& line2, QString& line3);
    static QString JoinLinesCrLf(const QString& line1, const QString& line2, const QString& line3);
    static QString JoinLinesSpace(const QString& line1, const QString& line2, const QString& line3);
    static QString CrLfPositions(const QString& text);

    struct ThreeLine {
        QString whole;
        QString wholeFirst;
        QString ref;
        std::array<QString, 3> lines;
        std::array<QString, 3> linesFirst;
    };

    // Value, loaded value and reference value of every one-line family; the title-page dates
    // live in the public mPostd fields instead.
    std::array<std::array<QString, 3>, size_t(Fam::Count)> m_one;
    std::array<ThreeLine, size_t(Tri::Count)> m_tri;
    std::array<QString, size_t(Val::Count)> m_valueOnly;
};

#undef VELTO_ATTDOC_FIELD
#undef VELTO_ATTDOC_CODE
#undef VELTO_ATTDOC_BLOCK
#undef VELTO_ATTDOC_ONE
#undef VELTO_ATTDOC_ONE_REF
#undef VELTO_ATTDOC_TRI_LINE
#undef VELTO_ATTDOC_TRI
#undef VELTO_ATTDOC_TRI_REF
#undef VELTO_ATTDOC_VAL
#undef VELTO_ATTDOC_TAG
#undef VELTO_ATTDOC_SKIP
#undef VELTO_ATTDOC_COUNT
#undef VELTO_ATTDOC_BLOCK_RUN
