#pragma once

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
class clsAttDoc {
public:
    // ---- Public text variables, read and written directly
    QString TrueMass; // the model's mass as the CAD connection handed it to the prompt reader
    QString TrueScal; // the drawing's scale, likewise
    QString TitAppr;
    QString TitAgre;
    QString TitHead;
    QString TitReli;
    // Storage of the title-page dates Postd0..Postd5: value, loaded value, reference value.
    // Writing mPostd2 is writing Postd2.
    QString mPostd0, mPostd0First, mPostd0Ref;
    QString mPostd1, mPostd1First, mPostd1Ref;
    QString mPostd2, mPostd2First, mPostd2Ref;
    QString mPostd3, mPostd3First, mPostd3Ref;
    QString mPostd4, mPostd4First, mPostd4Ref;
    QString mPostd5, mPostd5First, mPostd5Ref;

    clsAttDoc();

    // ---- Attribute codes: the prompt codes of title blocks and the names of database columns
    static QString A_PROJ() { return QStringLiteral("PROJ"); }
    static QString A_INDE() { return QStringLiteral("INDE"); }
    static QString A_PERV() { return QStringLiteral("PERV"); }
    static QString A_SPRA() { return QStringLiteral("SPRA"); }
    static QString A_IZME() { return QStringLiteral("IZME"); }
    static QString A_IZMK() { return QStringLiteral("IZMK"); }
    static QString A_IZML() { return QStringLiteral("IZML"); }
    static QString A_NDOC() { return QStringLiteral("NDOC"); }
    static QString A_IZMD() { return QStringLiteral("IZMD"); }
    static QString A_DESI() { return QStringLiteral("DESI"); }
    static QString A_CHEC() { return QStringLiteral("CHEC"); }
    static QString A_TCON() { return QStringLiteral("TCON"); }
    static QString A_ADDB() { return QStringLiteral("ADDB"); }
    static QString A_ADDF() { return QStringLiteral("ADDF"); }
    static QString A_NCON() { return QStringLiteral("NCON"); }
    static QString A_APPR() { return QStringLiteral("APPR"); }
    static QString A_DESD() { return QStringLiteral("DESD"); }
    static QString A_CHED() { return QStringLiteral("CHED"); }
    static QString A_TCOD() { return QStringLiteral("TCOD"); }
    static QString A_ADDD() { return QStringLiteral("ADDD"); }
    static QString A_NCOD() { return QStringLiteral("NCOD"); }
    static QString A_APPD() { return QStringLiteral("APPD"); }
    static QString A_APLU() { return QStringLiteral("APLU"); }
    static QString A_OBLU() { return QStringLiteral("OBLU"); }
    static QString A_OBOZ() { return QStringLiteral("OBOZ"); }
    static QString A_NAIM() { return QStringLiteral("NAIM"); }
    static QString A_NAIM1() { return QStringLiteral("NAIM1"); }
    static QString A_NAIM2() { return QStringLiteral("NAIM2"); }
    static QString A_NAIM3() { return QStringLiteral("NAIM3"); }
    static QString A_TDOC() { return QStringLiteral("TDOC"); }
    static QString A_TDOC1() { return QStringLiteral("TDOC1"); }
    static QString A_TDOC2() { return QStringLiteral("TDOC2"); }
    static QString A_TDOC3() { return QStringLiteral("TDOC3"); }
    static QString A_MATE() { return QStringLiteral("MATE"); }
    static QString A_MATE1() { return QStringLiteral("MATE1"); }
    static QString A_MATE2() { return QStringLiteral("MATE2"); }
    static QString A_MATE3() { return QStringLiteral("MATE3"); }
    static QString A_LITE() { return QStringLiteral("LITE"); }
    static QString A_L1() { return QStringLiteral("L1"); }
    static QString A_L2() { return QStringLiteral("L2"); }
    static QString A_L3() { return QStringLiteral("L3"); }
    static QString A_MASS() { return QStringLiteral("MASS"); }
    static QString A_SCAL() { return QStringLiteral("SCAL"); }
    static QString A_PAGE() { return QStringLiteral("PAGE"); }
    static QString A_PAGS() { return QStringLiteral("PAGS"); }
    static QString A_FIRM() { return QStringLiteral("FIRM"); }
    static QString A_FIRM1() { return QStringLiteral("FIRM1"); }
    static QString A_FIRM2() { return QStringLiteral("FIRM2"); }
    static QString A_FIRM3() { return QStringLiteral("FIRM3"); }
    static QString A_FRMT() { return QStringLiteral("FRMT"); }
    static QString A_INPO() { return QStringLiteral("INPO"); }
    static QString A_INPD() { return QStringLiteral("INPD"); }
    static QString A_INVZ() { return QStringLiteral("INVZ"); }
    static QString A_INDU() { return QStringLiteral("INDU"); }
    static QString A_INDD() { return QStringLiteral("INDD"); }
    static QString A_ALIT() { return QStringLiteral("ALIT"); }
    static QString A_ADOC() { return QStringLiteral("ADOC"); }
    static QString A_ICUS() { return QStringLiteral("ICUS"); }

    // ---- Title page
    // One kind of text of the six signature blocks as an array, index n being block n.
    // The setters take an array of at least six texts (further ones are ignored) and set the
    // values only; loaded and reference values stay. A shorter array throws rt::Error and
    // changes nothing.
    QStringList Stamp() const { return blockValues(Fam::Stamp0); }
    void Stamp(const QStringList& newStamp) { setBlockValues(Fam::Stamp0, newStamp); }
    QStringList Post() const { return blockValues(Fam::Post0); }
    void Post(const QStringList& newPost) { setBlockValues(Fam::Post0, newPost); }
    QStringList Postf() const { return blockValues(Fam::Postf0); }
    void Postf(const QStringList& newPostf) { setBlockValues(Fam::Postf0, newPostf); }
    QStringList Postd() const { return blockValues(Fam::Postd0); }
    void Postd(const QStringList& newPostd) { setBlockValues(Fam::Postd0, newPostd); }

    // TitYes: "Да" when the document has a title page; any non-empty text counts as one.
    QString TitYes() const { return value(Fam::TitYes); }
    void TitYes(const QString& newTitYes) { setValue(Fam::TitYes, newTitYes); }
    QString TitYesFirst() const { return first(Fam::TitYes); }
    void TitYesFirst(const QString& newTitYesFirst) { setFirst(Fam::TitYes, newTitYesFirst); }
    bool TitYesModified() const { return modified(Fam::TitYes); }

    QString TitDepa() const { return value(Fam::TitDepa); }
    void TitDepa(const QString& newTitDepa) { setValue(Fam::TitDepa, newTitDepa); }
    QString TitDepaFirst() const { return first(Fam::TitDepa); }
    void TitDepaFirst(const QString& newTitDepaFirst) { setFirst(Fam::TitDepa, newTitDepaFirst); }
    bool TitDepaModified() const { return modified(Fam::TitDepa); }
    QString TitDepaRef() const { return ref(Fam::TitDepa); }
    void TitDepaRef(const QString& newTitDepaRef) { setRef(Fam::TitDepa, newTitDepaRef); }

    QString TitCode() const { return value(Fam::TitCode); }
    void TitCode(const QString& newTitCode) { setValue(Fam::TitCode, newTitCode); }
    QString TitCodeFirst() const { return first(Fam::TitCode); }
    void TitCodeFirst(const QString& newTitCodeFirst) { setFirst(Fam::TitCode, newTitCodeFirst); }
    bool TitCodeModified() const { return modified(Fam::TitCode); }
    QString TitCodeRef() const { return ref(Fam::TitCode); }
    void TitCodeRef(const QString& newTitCodeRef) { setRef(Fam::TitCode, newTitCodeRef); }

    QString TitMark() const { return value(Fam::TitMark); }
    void TitMark(const QString& newTitMark) { setValue(Fam::TitMark, newTitMark); }
    QString TitMarkFirst() const { return first(Fam::TitMark); }
    void TitMarkFirst(const QString& newTitMarkFirst) { setFirst(Fam::TitMark, newTitMarkFirst); }
    bool TitMarkModified() const { return modified(Fam::TitMark); }
    QString TitMarkRef() const { return ref(Fam::TitMark); }
    void TitMarkRef(const QString& newTitMarkRef) { setRef(Fam::TitMark, newTitMarkRef); }

    QString TitYear() const { return value(Fam::TitYear); }
    void TitYear(const QString& newTitYear) { setValue(Fam::TitYear, newTitYear); }
    QString TitYearFirst() const { return first(Fam::TitYear); }
    void TitYearFirst(const QString& newTitYearFirst) { setFirst(Fam::TitYear, newTitYearFirst); }
    bool TitYearModified() const { return modified(Fam::TitYear); }
    QString TitYearRef() const { return ref(Fam::TitYear); }
    void TitYearRef(const QString& newTitYearRef) { setRef(Fam::TitYear, newTitYearRef); }

    QString Stamp0() const { return value(Fam::Stamp0); }
    void Stamp0(const QString& newStamp0) { setValue(Fam::Stamp0, newStamp0); }
    QString Stamp0First() const { return first(Fam::Stamp0); }
    void Stamp0First(const QString& newStamp0First) { setFirst(Fam::Stamp0, newStamp0First); }
    bool Stamp0Modified() const { return modified(Fam::Stamp0); }
    QString Stamp0Ref() const { return ref(Fam::Stamp0); }
    void Stamp0Ref(const QString& newStamp0Ref) { setRef(Fam::Stamp0, newStamp0Ref); }

    QString Stamp1() const { return value(Fam::Stamp1); }
    void Stamp1(const QString& newStamp1) { setValue(Fam::Stamp1, newStamp1); }
    QString Stamp1First() const { return first(Fam::Stamp1); }
    void Stamp1First(const QString& newStamp1First) { setFirst(Fam::Stamp1, newStamp1First); }
    bool Stamp1Modified() const { return modified(Fam::Stamp1); }
    QString Stamp1Ref() const { return ref(Fam::Stamp1); }
    void Stamp1Ref(const QString& newStamp1Ref) { setRef(Fam::Stamp1, newStamp1Ref); }
    QString Stamp2() const { return value(Fam::Stamp2); }
    void Stamp2(const QString& newStamp2) { setValue(Fam::Stamp2, newStamp2); }
    QString Stamp2First() const { return first(Fam::Stamp2); }
    void Stamp2First(const QString& newStamp2First) { setFirst(Fam::Stamp2, newStamp2First); }
    bool Stamp2Modified() const { return modified(Fam::Stamp2); }
    QString Stamp2Ref() const { return ref(Fam::Stamp2); }
    void Stamp2Ref(const QString& newStamp2Ref) { setRef(Fam::Stamp2, newStamp2Ref); }
    QString Stamp3() const { return value(Fam::Stamp3); }
    void Stamp3(const QString& newStamp3) { setValue(Fam::Stamp3, newStamp3); }
    QString Stamp3First() const { return first(Fam::Stamp3); }
    void Stamp3First(const QString& newStamp3First) { setFirst(Fam::Stamp3, newStamp3First); }
    bool Stamp3Modified() const { return modified(Fam::Stamp3); }
    QString Stamp3Ref() const { return ref(Fam::Stamp3); }
    void Stamp3Ref(const QString& newStamp3Ref) { setRef(Fam::Stamp3, newStamp3Ref); }
    QString Stamp4() const { return value(Fam::Stamp4); }
    void Stamp4(const QString& newStamp4) { setValue(Fam::Stamp4, newStamp4); }
    QString Stamp4First() const { return first(Fam::Stamp4); }
    void Stamp4First(const QString& newStamp4First) { setFirst(Fam::Stamp4, newStamp4First); }
    bool Stamp4Modified() const { return modified(Fam::Stamp4); }
    QString Stamp4Ref() const { return ref(Fam::Stamp4); }
    void Stamp4Ref(const QString& newStamp4Ref) { setRef(Fam::Stamp4, newStamp4Ref); }
    QString Stamp5() const { return value(Fam::Stamp5); }
    void Stamp5(const QString& newStamp5) { setValue(Fam::Stamp5, newStamp5); }
    QString Stamp5First() const { return first(Fam::Stamp5); }
    void Stamp5First(const QString& newStamp5First) { setFirst(Fam::Stamp5, newStamp5First); }
    bool Stamp5Modified() const { return modified(Fam::Stamp5); }
    QString Stamp5Ref() const { return ref(Fam::Stamp5); }
    void Stamp5Ref(const QString& newStamp5Ref) { setRef(Fam::Stamp5, newStamp5Ref); }

    QString Post0() const { return value(Fam::Post0); }
    void Post0(const QString& newPost0) { setValue(Fam::Post0, newPost0); }
    QString Post0First() const { return first(Fam::Post0); }
    void Post0First(const QString& newPost0First) { setFirst(Fam::Post0, newPost0First); }
    bool Post0Modified() const { return modified(Fam::Post0); }
    QString Post0Ref() const { return ref(Fam::Post0); }
    void Post0Ref(const QString& newPost0Ref) { setRef(Fam::Post0, newPost0Ref); }

    QString Post1() const { return value(Fam::Post1); }
    void Post1(const QString& newPost1) { setValue(Fam::Post1, newPost1); }
    QString Post1First() const { return first(Fam::Post1); }
    void Post1First(const QString& newPost1First) { setFirst(Fam::Post1, newPost1First); }
    bool Post1Modified() const { return modified(Fam::Post1); }
    QString Post1Ref() const { return ref(Fam::Post1); }
    void Post1Ref(const QString& newPost1Ref) { setRef(Fam::Post1, newPost1Ref); }
    QString Post2() const { return value(Fam::Post2); }
    void Post2(const QString& newPost2) { setValue(Fam::Post2, newPost2); }
    QString Post2First() const { return first(Fam::Post2); }
    void Post2First(const QString& newPost2First) { setFirst(Fam::Post2, newPost2First); }
    bool Post2Modified() const { return modified(Fam::Post2); }
    QString Post2Ref() const { return ref(Fam::Post2); }
    void Post2Ref(const QString& newPost2Ref) { setRef(Fam::Post2, newPost2Ref); }
    QString Post3() const { return value(Fam::Post3); }
    void Post3(const QString& newPost3) { setValue(Fam::Post3, newPost3); }
    QString Post3First() const { return first(Fam::Post3); }
    void Post3First(const QString& newPost3First) { setFirst(Fam::Post3, newPost3First); }
    bool Post3Modified() const { return modified(Fam::Post3); }
    QString Post3Ref() const { return ref(Fam::Post3); }
    void Post3Ref(const QString& newPost3Ref) { setRef(Fam::Post3, newPost3Ref); }
    QString Post4() const { return value(Fam::Post4); }
    void Post4(const QString& newPost4) { setValue(Fam::Post4, newPost4); }
    QString Post4First() const { return first(Fam::Post4); }
    void Post4First(const QString& newPost4First) { setFirst(Fam::Post4, newPost4First); }
    bool Post4Modified() const { return modified(Fam::Post4); }
    QString Post4Ref() const { return ref(Fam::Post4); }
    void Post4Ref(const QString& newPost4Ref) { setRef(Fam::Post4, newPost4Ref); }
    QString Post5() const { return value(Fam::Post5); }
    void Post5(const QString& newPost5) { setValue(Fam::Post5, newPost5); }
    QString Post5First() const { return first(Fam::Post5); }
    void Post5First(const QString& newPost5First) { setFirst(Fam::Post5, newPost5First); }
    bool Post5Modified() const { return modified(Fam::Post5); }
    QString Post5Ref() const { return ref(Fam::Post5); }
    void Post5Ref(const QString& newPost5Ref) { setRef(Fam::Post5, newPost5Ref); }
    QString Postf0() const { return value(Fam::Postf0); }
    void Postf0(const QString& newPostf0) { setValue(Fam::Postf0, newPostf0); }
    QString Postf0First() const { return first(Fam::Postf0); }
    void Postf0First(const QString& newPostf0First) { setFirst(Fam::Postf0, newPostf0First); }
    bool Postf0Modified() const { return modified(Fam::Postf0); }
    QString Postf0Ref() const { return ref(Fam::Postf0); }
    void Postf0Ref(const QString& newPostf0Ref) { setRef(Fam::Postf0, newPostf0Ref); }
    QString Postf1() const { return value(Fam::Postf1); }
    void Postf1(const QString& newPostf1) { setValue(Fam::Postf1, newPostf1); }
    QString Postf1First() const { return first(Fam::Postf1); }
    void Postf1First(const QString& newPostf1First) { setFirst(Fam::Postf1, newPostf1First); }
    bool Postf1Modified() const { return modified(Fam::Postf1); }
    QString Postf1Ref() const { return ref(Fam::Postf1); }
    void Postf1Ref(const QString& newPostf1Ref) { setRef(Fam::Postf1, newPostf1Ref); }
    QString Postf2() const { return value(Fam::Postf2); }
    void Postf2(const QString& newPostf2) { setValue(Fam::Postf2, newPostf2); }
    QString Postf2First() const { return first(Fam::Postf2); }
    void Postf2First(const QString& newPostf2First) { setFirst(Fam::Postf2, newPostf2First); }
    bool Postf2Modified() const { return modified(Fam::Postf2); }
    QString Postf2Ref() const { return ref(Fam::Postf2); }
    void Postf2Ref(const QString& newPostf2Ref) { setRef(Fam::Postf2, newPostf2Ref); }
    QString Postf3() const { return value(Fam::Postf3); }
    void Postf3(const QString& newPostf3) { setValue(Fam::Postf3, newPostf3); }
    QString Postf3First() const { return first(Fam::Postf3); }
    void Postf3First(const QString& newPostf3First) { setFirst(Fam::Postf3, newPostf3First); }
    bool Postf3Modified() const { return modified(Fam::Postf3); }
    QString Postf3Ref() const { return ref(Fam::Postf3); }
    void Postf3Ref(const QString& newPostf3Ref) { setRef(Fam::Postf3, newPostf3Ref); }
    QString Postf4() const { return value(Fam::Postf4); }
    void Postf4(const QString& newPostf4) { setValue(Fam::Postf4, newPostf4); }
    QString Postf4First() const { return first(Fam::Postf4); }
    void Postf4First(const QString& newPostf4First) { setFirst(Fam::Postf4, newPostf4First); }
    bool Postf4Modified() const { return modified(Fam::Postf4); }
    QString Postf4Ref() const { return ref(Fam::Postf4); }
    void Postf4Ref(const QString& newPostf4Ref) { setRef(Fam::Postf4, newPostf4Ref); }
    QString Postf5() const { return value(Fam::Postf5); }
    void Postf5(const QString& newPostf5) { setValue(Fam::Postf5, newPostf5); }
    QString Postf5First() const { return first(Fam::Postf5); }
    void Postf5First(const QString& newPostf5First) { setFirst(Fam::Postf5, newPostf5First); }
    bool Postf5Modified() const { return modified(Fam::Postf5); }
    QString Postf5Ref() const { return ref(Fam::Postf5); }
    void Postf5Ref(const QString& newPostf5Ref) { setRef(Fam::Postf5, newPostf5Ref); }
    QString Postd0() const { return value(Fam::Postd0); }
    void Postd0(const QString& newPostd0) { setValue(Fam::Postd0, newPostd0); }
    QString Postd0First() const { return first(Fam::Postd0); }
    void Postd0First(const QString& newPostd0First) { setFirst(Fam::Postd0, newPostd0First); }
    bool Postd0Modified() const { return modified(Fam::Postd0); }
    QString Postd0Ref() const { return ref(Fam::Postd0); }
    void Postd0Ref(const QString& newPostd0Ref) { setRef(Fam::Postd0, newPostd0Ref); }
    QString Postd1() const { return value(Fam::Postd1); }
    void Postd1(const QString& newPostd1) { setValue(Fam::Postd1, newPostd1); }
    QString Postd1First() const { return first(Fam::Postd1); }
    void Postd1First(const QString& newPostd1First) { setFirst(Fam::Postd1, newPostd1First); }
    bool Postd1Modified() const { return modified(Fam::Postd1); }
    QString Postd1Ref() const { return ref(Fam::Postd1); }
    void Postd1Ref(const QString& newPostd1Ref) { setRef(Fam::Postd1, newPostd1Ref); }
    QString Postd2() const { return value(Fam::Postd2); }
    void Postd2(const QString& newPostd2) { setValue(Fam::Postd2, newPostd2); }
    QString Postd2First() const { return first(Fam::Postd2); }
    void Postd2First(const QString& newPostd2First) { setFirst(Fam::Postd2, newPostd2First); }
    bool Postd2Modified() const { return modified(Fam::Postd2); }
    QString Postd2Ref() const { return ref(Fam::Postd2); }
    void Postd2Ref(const QString& newPostd2Ref) { setRef(Fam::Postd2, newPostd2Ref); }
    QString Postd3() const { return value(Fam::Postd3); }
    void Postd3(const QString& newPostd3) { setValue(Fam::Postd3, newPostd3); }
    QString Postd3First() const { return first(Fam::Postd3); }
    void Postd3First(const QString& newPostd3First) { setFirst(Fam::Postd3, newPostd3First); }
    bool Postd3Modified() const { return modified(Fam::Postd3); }
    QString Postd3Ref() const { return ref(Fam::Postd3); }
    void Postd3Ref(const QString& newPostd3Ref) { setRef(Fam::Postd3, newPostd3Ref); }
    QString Postd4() const { return value(Fam::Postd4); }
    void Postd4(const QString& newPostd4) { setValue(Fam::Postd4, newPostd4); }
    QString Postd4First() const { return first(Fam::Postd4); }
    void Postd4First(const QString& newPostd4First) { setFirst(Fam::Postd4, newPostd4First); }
    bool Postd4Modified() const { return modified(Fam::Postd4); }
    QString Postd4Ref() const { return ref(Fam::Postd4); }
    void Postd4Ref(const QString& newPostd4Ref) { setRef(Fam::Postd4, newPostd4Ref); }
    QString Postd5() const { return value(Fam::Postd5); }
    void Postd5(const QString& newPostd5) { setValue(Fam::Postd5, newPostd5); }
    QString Postd5First() const { return first(Fam::Postd5); }
    void Postd5First(const QString& newPostd5First) { setFirst(Fam::Postd5, newPostd5First); }
    bool Postd5Modified() const { return modified(Fam::Postd5); }
    QString Postd5Ref() const { return ref(Fam::Postd5); }
    void Postd5Ref(const QString& newPostd5Ref) { setRef(Fam::Postd5, newPostd5Ref); }

    // ---- Title block, change block, signature rows, margin stamps, document facts
    QString aFile() const { return valueOnly(Val::File); }
    void aFile(const QString& newFile) { setValueOnly(Val::File, newFile); }

    QString aShee() const { return valueOnly(Val::Shee); }
    void aShee(const QString& newShee) { setValueOnly(Val::Shee, newShee); }

    QString aPerv() const { return value(Fam::Perv); }
    void aPerv(const QString& newPerv) { setValue(Fam::Perv, newPerv); }
    QString aPervFirst() const { return first(Fam::Perv); }
    void aPervFirst(const QString& newPervFirst) { setFirst(Fam::Perv, newPervFirst); }
    bool aPervModified() const { return modified(Fam::Perv); }
    QString aPervRef() const { return ref(Fam::Perv); }
    void aPervRef(const QString& newPervRef) { setRef(Fam::Perv, newPervRef); }

    QString aProj() const { return value(Fam::Proj); }
    void aProj(const QString& newProj) { setValue(Fam::Proj, newProj); }
    QString aProjFirst() const { return first(Fam::Proj); }
    void aProjFirst(const QString& newProjFirst) { setFirst(Fam::Proj, newProjFirst); }
    bool aProjModified() const { return modified(Fam::Proj); }
    QString aProjRef() const { return ref(Fam::Proj); }
    void aProjRef(const QString& newProjRef) { setRef(Fam::Proj, newProjRef); }

    QString aSpra() const { return value(Fam::Spra); }
    void aSpra(const QString& newSpra) { setValue(Fam::Spra, newSpra); }
    QString aSpraFirst() const { return first(Fam::Spra); }
    void aSpraFirst(const QString& newSpraFirst) { setFirst(Fam::Spra, newSpraFirst); }
    bool aSpraModified() const { return modified(Fam::Spra); }
    QString aSpraRef() const { return ref(Fam::Spra); }
    void aSpraRef(const QString& newSpraRef) { setRef(Fam::Spra, newSpraRef); }

    QString aIzme() const { return value(Fam::Izme); }
    void aIzme(const QString& newIzme) { setValue(Fam::Izme, newIzme); }
    QString aIzmeFirst() const { return first(Fam::Izme); }
    void aIzmeFirst(const QString& newIzmeFirst) { setFirst(Fam::Izme, newIzmeFirst); }
    bool aIzmeModified() const { return modified(Fam::Izme); }
    QString aIzmeRef() const { return ref(Fam::Izme); }
    void aIzmeRef(const QString& newIzmeRef) { setRef(Fam::Izme, newIzmeRef); }

    QString aIzmk() const { return value(Fam::Izmk); }
    void aIzmk(const QString& newIzmk) { setValue(Fam::Izmk, newIzmk); }
    QString aIzmkFirst() const { return first(Fam::Izmk); }
    void aIzmkFirst(const QString& newIzmkFirst) { setFirst(Fam::Izmk, newIzmkFirst); }
    bool aIzmkModified() const { return modified(Fam::Izmk); }

    QString aIzml() const { return value(Fam::Izml); }
    void aIzml(const QString& newIzml) { setValue(Fam::Izml, newIzml); }
    QString aIzmlFirst() const { return first(Fam::Izml); }
    void aIzmlFirst(const QString& newIzmlFirst) { setFirst(Fam::Izml, newIzmlFirst); }
    bool aIzmlModified() const { return modified(Fam::Izml); }
    QString aIzmlRef() const { return ref(Fam::Izml); }
    void aIzmlRef(const QString& newIzmlRef) { setRef(Fam::Izml, newIzmlRef); }

    QString aNdoc() const { return value(Fam::Ndoc); }
    void aNdoc(const QString& newNdoc) { setValue(Fam::Ndoc, newNdoc); }
    QString aNdocFirst() const { return first(Fam::Ndoc); }
    void aNdocFirst(const QString& newNdocFirst) { setFirst(Fam::Ndoc, newNdocFirst); }
    bool aNdocModified() const { return modified(Fam::Ndoc); }
    QString aNdocRef() const { return ref(Fam::Ndoc); }
    void aNdocRef(const QString& newNdocRef) { setRef(Fam::Ndoc, newNdocRef); }

    QString aIzmd() const { return value(Fam::Izmd); }
    void aIzmd(const QString& newIzmd) { setValue(Fam::Izmd, newIzmd); }
    QString aIzmdFirst() const { return first(Fam::Izmd); }
    void aIzmdFirst(const QString& newIzmdFirst) { setFirst(Fam::Izmd, newIzmdFirst); }
    bool aIzmdModified() const { return modified(Fam::Izmd); }
    QString aIzmdRef() const { return ref(Fam::Izmd); }
    void aIzmdRef(const QString& newIzmdRef) { setRef(Fam::Izmd, newIzmdRef); }

    QString aJob1() const { return value(Fam::Job1); }
    void aJob1(const QString& newJob1) { setValue(Fam::Job1, newJob1); }
    QString aJob1First() const { return first(Fam::Job1); }
    void aJob1First(const QString& newJob1First) { setFirst(Fam::Job1, newJob1First); }
    bool aJob1Modified() const { return modified(Fam::Job1); }
    QString aJob2() const { return value(Fam::Job2); }
    void aJob2(const QString& newJob2) { setValue(Fam::Job2, newJob2); }
    QString aJob2First() const { return first(Fam::Job2); }
    void aJob2First(const QString& newJob2First) { setFirst(Fam::Job2, newJob2First); }
    bool aJob2Modified() const { return modified(Fam::Job2); }
    QString aJob3() const { return value(Fam::Job3); }
    void aJob3(const QString& newJob3) { setValue(Fam::Job3, newJob3); }
    QString aJob3First() const { return first(Fam::Job3); }
    void aJob3First(const QString& newJob3First) { setFirst(Fam::Job3, newJob3First); }
    bool aJob3Modified() const { return modified(Fam::Job3); }
    QString aJob4() const { return value(Fam::Job4); }
    void aJob4(const QString& newJob4) { setValue(Fam::Job4, newJob4); }
    QString aJob4First() const { return first(Fam::Job4); }
    void aJob4First(const QString& newJob4First) { setFirst(Fam::Job4, newJob4First); }
    bool aJob4Modified() const { return modified(Fam::Job4); }
    QString aJob5() const { return value(Fam::Job5); }
    void aJob5(const QString& newJob5) { setValue(Fam::Job5, newJob5); }
    QString aJob5First() const { return first(Fam::Job5); }
    void aJob5First(const QString& newJob5First) { setFirst(Fam::Job5, newJob5First); }
    bool aJob5Modified() const { return modified(Fam::Job5); }
    QString aJob6() const { return value(Fam::Job6); }
    void aJob6(const QString& newJob6) { setValue(Fam::Job6, newJob6); }
    QString aJob6First() const { return first(Fam::Job6); }
    void aJob6First(const QString& newJob6First) { setFirst(Fam::Job6, newJob6First); }
    bool aJob6Modified() const { return modified(Fam::Job6); }
    QString aJob7() const { return value(Fam::Job7); }
    void aJob7(const QString& newJob7) { setValue(Fam::Job7, newJob7); }
    QString aJob7First() const { return first(Fam::Job7); }
    void aJob7First(const QString& newJob7First) { setFirst(Fam::Job7, newJob7First); }
    bool aJob7Modified() const { return modified(Fam::Job7); }
    QString aJob8() const { return value(Fam::Job8); }
    void aJob8(const QString& newJob8) { setValue(Fam::Job8, newJob8); }
    QString aJob8First() const { return first(Fam::Job8); }
    void aJob8First(const QString& newJob8First) { setFirst(Fam::Job8, newJob8First); }
    bool aJob8Modified() const { return modified(Fam::Job8); }
    QString aJob9() const { return value(Fam::Job9); }
    void aJob9(const QString& newJob9) { setValue(Fam::Job9, newJob9); }
    QString aJob9First() const { return first(Fam::Job9); }
    void aJob9First(const QString& newJob9First) { setFirst(Fam::Job9, newJob9First); }
    bool aJob9Modified() const { return modified(Fam::Job9); }

    QString aDesi() const { return value(Fam::Desi); }
    void aDesi(const QString& newDesi) { setValue(Fam::Desi, newDesi); }
    QString aDesiFirst() const { return first(Fam::Desi); }
    void aDesiFirst(const QString& newDesiFirst) { setFirst(Fam::Desi, newDesiFirst); }
    bool aDesiModified() const { return modified(Fam::Desi); }
    QString aDesiRef() const { return ref(Fam::Desi); }
    void aDesiRef(const QString& newDesiRef) { setRef(Fam::Desi, newDesiRef); }

    QString aChec() const { return value(Fam::Chec); }
    void aChec(const QString& newChec) { setValue(Fam::Chec, newChec); }
    QString aChecFirst() const { return first(Fam::Chec); }
    void aChecFirst(const QString& newChecFirst) { setFirst(Fam::Chec, newChecFirst); }
    bool aChecModified() const { return modified(Fam::Chec); }
    QString aChecRef() const { return ref(Fam::Chec); }
    void aChecRef(const QString& newChecRef) { setRef(Fam::Chec, newChecRef); }

    QString aTcon() const { return value(Fam::Tcon); }
    void aTcon(const QString& newTcon) { setValue(Fam::Tcon, newTcon); }
    QString aTconFirst() const { return first(Fam::Tcon); }
    void aTconFirst(const QString& newTconFirst) { setFirst(Fam::Tcon, newTconFirst); }
    bool aTconModified() const { return modified(Fam::Tcon); }

    QString aAddb() const { return value(Fam::Addb); }
    void aAddb(const QString& newAddb) { setValue(Fam::Addb, newAddb); }
    QString aAddbFirst() const { return first(Fam::Addb); }
    void aAddbFirst(const QString& newAddbFirst) { setFirst(Fam::Addb, newAddbFirst); }
    bool aAddbModified() const { return modified(Fam::Addb); }
    QString aAddbRef() const { return ref(Fam::Addb); }
    void aAddbRef(const QString& newAddbRef) { setRef(Fam::Addb, newAddbRef); }

    QString aAddf() const { return value(Fam::Addf); }
    void aAddf(const QString& newAddf) { setValue(Fam::Addf, newAddf); }
    QString aAddfFirst() const { return first(Fam::Addf); }
    void aAddfFirst(const QString& newAddfFirst) { setFirst(Fam::Addf, newAddfFirst); }
    bool aAddfModified() const { return modified(Fam::Addf); }
    QString aAddfRef() const { return ref(Fam::Addf); }
    void aAddfRef(const QString& newAddfRef) { setRef(Fam::Addf, newAddfRef); }

    QString aNcon() const { return value(Fam::Ncon); }
    void aNcon(const QString& newNcon) { setValue(Fam::Ncon, newNcon); }
    QString aNconFirst() const { return first(Fam::Ncon); }
    void aNconFirst(const QString& newNconFirst) { setFirst(Fam::Ncon, newNconFirst); }
    bool aNconModified() const { return modified(Fam::Ncon); }
    QString aNconRef() const { return ref(Fam::Ncon); }
    void aNconRef(const QString& newNconRef) { setRef(Fam::Ncon, newNconRef); }

    QString aAppr() const { return value(Fam::Appr); }
    void aAppr(const QString& newAppr) { setValue(Fam::Appr, newAppr); }
    QString aApprFirst() const { return first(Fam::Appr); }
    void aApprFirst(const QString& newApprFirst) { setFirst(Fam::Appr, newApprFirst); }
    bool aApprModified() const { return modified(Fam::Appr); }
    QString aApprRef() const { return ref(Fam::Appr); }
    void aApprRef(const QString& newApprRef) { setRef(Fam::Appr, newApprRef); }

    QString aFam7() const { return value(Fam::Fam7); }
    void aFam7(const QString& newFam7) { setValue(Fam::Fam7, newFam7); }
    QString aFam7First() const { return first(Fam::Fam7); }
    void aFam7First(const QString& newFam7First) { setFirst(Fam::Fam7, newFam7First); }
    bool aFam7Modified() const { return modified(Fam::Fam7); }

    QString aFam8() const { return value(Fam::Fam8); }
    void aFam8(const QString& newFam8) { setValue(Fam::Fam8, newFam8); }
    QString aFam8First() const { return first(Fam::Fam8); }
    void aFam8First(const QString& newFam8First) { setFirst(Fam::Fam8, newFam8First); }
    bool aFam8Modified() const { return modified(Fam::Fam8); }

    QString aFam9() const { return value(Fam::Fam9); }
    void aFam9(const QString& newFam9) { setValue(Fam::Fam9, newFam9); }
    QString aFam9First() const { return first(Fam::Fam9); }
    void aFam9First(const QString& newFam9First) { setFirst(Fam::Fam9, newFam9First); }
    bool aFam9Modified() const { return modified(Fam::Fam9); }

    QString aDesd() const { return value(Fam::Desd); }
    void aDesd(const QString& newDesd) { setValue(Fam::Desd, newDesd); }
    QString aDesdFirst() const { return first(Fam::Desd); }
    void aDesdFirst(const QString& newDesdFirst) { setFirst(Fam::Desd, newDesdFirst); }
    bool aDesdModified() const { return modified(Fam::Desd); }
    QString aDesdRef() const { return ref(Fam::Desd); }
    void aDesdRef(const QString& newDesdRef) { setRef(Fam::Desd, newDesdRef); }

    QString aChed() const { return value(Fam::Ched); }
    void aChed(const QString& newChed) { setValue(Fam::Ched, newChed); }
    QString aChedFirst() const { return first(Fam::Ched); }
    void aChedFirst(const QString& newChedFirst) { setFirst(Fam::Ched, newChedFirst); }
    bool aChedModified() const { return modified(Fam::Ched); }
    QString aChedRef() const { return ref(Fam::Ched); }
    void aChedRef(const QString& newChedRef) { setRef(Fam::Ched, newChedRef); }

    QString aTcod() const { return value(Fam::Tcod); }
    void aTcod(const QString& newTcod) { setValue(Fam::Tcod, newTcod); }
    QString aTcodFirst() const { return first(Fam::Tcod); }
    void aTcodFirst(const QString& newTcodFirst) { setFirst(Fam::Tcod, newTcodFirst); }
    bool aTcodModified() const { return modified(Fam::Tcod); }

    QString aAddd() const { return value(Fam::Addd); }
    void aAddd(const QString& newAddd) { setValue(Fam::Addd, newAddd); }
    QString aAdddFirst() const { return first(Fam::Addd); }
    void aAdddFirst(const QString& newAdddFirst) { setFirst(Fam::Addd, newAdddFirst); }
    bool aAdddModified() const { return modified(Fam::Addd); }
    QString aAdddRef() const { return ref(Fam::Addd); }
    void aAdddRef(const QString& newAdddRef) { setRef(Fam::Addd, newAdddRef); }

    QString aNcod() const { return value(Fam::Ncod); }
    void aNcod(const QString& newNcod) { setValue(Fam::Ncod, newNcod); }
    QString aNcodFirst() const { return first(Fam::Ncod); }
    void aNcodFirst(const QString& newNcodFirst) { setFirst(Fam::Ncod, newNcodFirst); }
    bool aNcodModified() const { return modified(Fam::Ncod); }
    QString aNcodRef() const { return ref(Fam::Ncod); }
    void aNcodRef(const QString& newNcodRef) { setRef(Fam::Ncod, newNcodRef); }

    QString aAppd() const { return value(Fam::Appd); }
    void aAppd(const QString& newAppd) { setValue(Fam::Appd, newAppd); }
    QString aAppdFirst() const { return first(Fam::Appd); }
    void aAppdFirst(const QString& newAppdFirst) { setFirst(Fam::Appd, newAppdFirst); }
    bool aAppdModified() const { return modified(Fam::Appd); }
    QString aAppdRef() const { return ref(Fam::Appd); }
    void aAppdRef(const QString& newAppdRef) { setRef(Fam::Appd, newAppdRef); }

    QString aDat7() const { return value(Fam::Dat7); }
    void aDat7(const QString& newDat7) { setValue(Fam::Dat7, newDat7); }
    QString aDat7First() const { return first(Fam::Dat7); }
    void aDat7First(const QString& newDat7First) { setFirst(Fam::Dat7, newDat7First); }
    bool aDat7Modified() const { return modified(Fam::Dat7); }

    QString aDat8() const { return value(Fam::Dat8); }
    void aDat8(const QString& newDat8) { setValue(Fam::Dat8, newDat8); }
    QString aDat8First() const { return first(Fam::Dat8); }
    void aDat8First(const QString& newDat8First) { setFirst(Fam::Dat8, newDat8First); }
    bool aDat8Modified() const { return modified(Fam::Dat8); }

    QString aDat9() const { return value(Fam::Dat9); }
    void aDat9(const QString& newDat9) { setValue(Fam::Dat9, newDat9); }
    QString aDat9First() const { return first(Fam::Dat9); }
    void aDat9First(const QString& newDat9First) { setFirst(Fam::Dat9, newDat9First); }
    bool aDat9Modified() const { return modified(Fam::Dat9); }

    QString aAlit() const { return value(Fam::Alit); }
    void aAlit(const QString& newAlit) { setValue(Fam::Alit, newAlit); }
    QString aAlitFirst() const { return first(Fam::Alit); }
    void aAlitFirst(const QString& newAlitFirst) { setFirst(Fam::Alit, newAlitFirst); }
    bool aAlitModified() const { return modified(Fam::Alit); }
    QString aAlitRef() const { return ref(Fam::Alit); }
    void aAlitRef(const QString& newAlitRef) { setRef(Fam::Alit, newAlitRef); }

    QString aAdoc() const { return value(Fam::Adoc); }
    void aAdoc(const QString& newAdoc) { setValue(Fam::Adoc, newAdoc); }
    QString aAdocFirst() const { return first(Fam::Adoc); }
    void aAdocFirst(const QString& newAdocFirst) { setFirst(Fam::Adoc, newAdocFirst); }
    bool aAdocModified() const { return modified(Fam::Adoc); }
    QString aAdocRef() const { return ref(Fam::Adoc); }
    void aAdocRef(const QString& newAdocRef) { setRef(Fam::Adoc, newAdocRef); }

    QString aIcus() const { return value(Fam::Icus); }
    void aIcus(const QString& newIcus) { setValue(Fam::Icus, newIcus); }
    QString aIcusFirst() const { return first(Fam::Icus); }
    void aIcusFirst(const QString& newIcusFirst) { setFirst(Fam::Icus, newIcusFirst); }
    bool aIcusModified() const { return modified(Fam::Icus); }
    QString aIcusRef() const { return ref(Fam::Icus); }
    void aIcusRef(const QString& newIcusRef) { setRef(Fam::Icus, newIcusRef); }

    QString aNOP() const { return value(Fam::NOP); }
    void aNOP(const QString& newNOP) { setValue(Fam::NOP, newNOP); }
    QString aNOPFirst() const { return first(Fam::NOP); }
    void aNOPFirst(const QString& newNOPFirst) { setFirst(Fam::NOP, newNOPFirst); }
    bool aNOPModified() const { return modified(Fam::NOP); }
    QString aNOPRef() const { return ref(Fam::NOP); }
    void aNOPRef(const QString& newNOPRef) { setRef(Fam::NOP, newNOPRef); }

    QString aOboz() const { return value(Fam::Oboz); }
    void aOboz(const QString& newOboz) { setValue(Fam::Oboz, newOboz); }
    QString aObozFirst() const { return first(Fam::Oboz); }
    void aObozFirst(const QString& newObozFirst) { setFirst(Fam::Oboz, newObozFirst); }
    bool aObozModified() const { return modified(Fam::Oboz); }
    QString aObozRef() const { return ref(Fam::Oboz); }
    void aObozRef(const QString& newObozRef) { setRef(Fam::Oboz, newObozRef); }

    QString ObozLU() const { return value(Fam::ObozLU); }
    void ObozLU(const QString& newObozLU) { setValue(Fam::ObozLU, newObozLU); }
    QString ObozLUFirst() const { return first(Fam::ObozLU); }
    void ObozLUFirst(const QString& newObozLUFirst) { setFirst(Fam::ObozLU, newObozLUFirst); }
    bool ObozLUModified() const { return modified(Fam::ObozLU); }
    QString ObozLURef() const { return ref(Fam::ObozLU); }
    void ObozLURef(const QString& newObozLURef) { setRef(Fam::ObozLU, newObozLURef); }

    QString aNaim() const { return whole(Tri::Naim); }
    void aNaim(const QString& newNaim) { setWhole(Tri::Naim, newNaim); }
    QString aNaimFirst() const { return wholeFirst(Tri::Naim); }
    void aNaimFirst(const QString& newNaimFirst) { setWholeFirst(Tri::Naim, newNaimFirst); }
    bool aNaimModified() const { return triModified(Tri::Naim); }
    QString aNaimRef() const { return triRef(Tri::Naim); }
    void aNaimRef(const QString& newNaimRef) { setTriRef(Tri::Naim, newNaimRef); }
    QString aNaim1() const { return line(Tri::Naim, 0); }
    void aNaim1(const QString& newNaim1) { setLine(Tri::Naim, 0, newNaim1); }
    QString aNaim1First() const { return lineFirst(Tri::Naim, 0); }
    void aNaim1First(const QString& newNaim1First) { setLineFirst(Tri::Naim, 0, newNaim1First); }
    QString aNaim2() const { return line(Tri::Naim, 1); }
    void aNaim2(const QString& newNaim2) { setLine(Tri::Naim, 1, newNaim2); }
    QString aNaim2First() const { return lineFirst(Tri::Naim, 1); }
    void aNaim2First(const QString& newNaim2First) { setLineFirst(Tri::Naim, 1, newNaim2First); }
    QString aNaim3() const { return line(Tri::Naim, 2); }
    void aNaim3(const QString& newNaim3) { setLine(Tri::Naim, 2, newNaim3); }
    QString aNaim3First() const { return lineFirst(Tri::Naim, 2); }
    void aNaim3First(const QString& newNaim3First) { setLineFirst(Tri::Naim, 2, newNaim3First); }
    QString aNaimDB() const { return dbForm(Tri::Naim); }
    QString NaimCrLf() const { return crLf(Tri::Naim); }

    QString aTdoc() const { return whole(Tri::Tdoc); }
    void aTdoc(const QString& newTdoc) { setWhole(Tri::Tdoc, newTdoc); }
    QString aTdocFirst() const { return wholeFirst(Tri::Tdoc); }
    void aTdocFirst(const QString& newTdocFirst) { setWholeFirst(Tri::Tdoc, newTdocFirst); }
    bool aTdocModified() const { return triModified(Tri::Tdoc); }
    QString aTdoc1() const { return line(Tri::Tdoc, 0); }
    void aTdoc1(const QString& newTdoc1) { setLine(Tri::Tdoc, 0, newTdoc1); }
    QString aTdoc1First() const { return lineFirst(Tri::Tdoc, 0); }
    void aTdoc1First(const QString& newTdoc1First) { setLineFirst(Tri::Tdoc, 0, newTdoc1First); }
    QString aTdoc2() const { return line(Tri::Tdoc, 1); }
    void aTdoc2(const QString& newTdoc2) { setLine(Tri::Tdoc, 1, newTdoc2); }
    QString aTdoc2First() const { return lineFirst(Tri::Tdoc, 1); }
    void aTdoc2First(const QString& newTdoc2First) { setLineFirst(Tri::Tdoc, 1, newTdoc2First); }
    QString aTdoc3() const { return line(Tri::Tdoc, 2); }
    void aTdoc3(const QString& newTdoc3) { setLine(Tri::Tdoc, 2, newTdoc3); }
    QString aTdoc3First() const { return lineFirst(Tri::Tdoc, 2); }
    void aTdoc3First(const QString& newTdoc3First) { setLineFirst(Tri::Tdoc, 2, newTdoc3First); }
    QString aTdocDB() const { return dbForm(Tri::Tdoc); }
    QString TdocCrLf() const { return crLf(Tri::Tdoc); }

    QString aMate() const { return whole(Tri::Mate); }
    void aMate(const QString& newMate) { setWhole(Tri::Mate, newMate); }
    QString aMateFirst() const { return wholeFirst(Tri::Mate); }
    void aMateFirst(const QString& newMateFirst) { setWholeFirst(Tri::Mate, newMateFirst); }
    bool aMateModified() const { return triModified(Tri::Mate); }
    QString aMate1() const { return line(Tri::Mate, 0); }
    void aMate1(const QString& newMate1) { setLine(Tri::Mate, 0, newMate1); }
    QString aMate1First() const { return lineFirst(Tri::Mate, 0); }
    void aMate1First(const QString& newMate1First) { setLineFirst(Tri::Mate, 0, newMate1First); }
    QString aMate2() const { return line(Tri::Mate, 1); }
    void aMate2(const QString& newMate2) { setLine(Tri::Mate, 1, newMate2); }
    QString aMate2First() const { return lineFirst(Tri::Mate, 1); }
    void aMate2First(const QString& newMate2First) { setLineFirst(Tri::Mate, 1, newMate2First); }
    QString aMate3() const { return line(Tri::Mate, 2); }
    void aMate3(const QString& newMate3) { setLine(Tri::Mate, 2, newMate3); }
    QString aMate3First() const { return lineFirst(Tri::Mate, 2); }
    void aMate3First(const QString& newMate3First) { setLineFirst(Tri::Mate, 2, newMate3First); }
    QString aMateDB() const { return dbForm(Tri::Mate); }
    QString MateCrLf() const { return crLf(Tri::Mate); }

    QString aPartMate() const { return valueOnly(Val::PartMate); }
    void aPartMate(const QString& newPartMate) { setValueOnly(Val::PartMate, newPartMate); }

    QString aPartDens() const { return valueOnly(Val::PartDens); }
    void aPartDens(const QString& newPartDens) { setValueOnly(Val::PartDens, newPartDens); }

    QString aLite() const { return value(Fam::Lite); }
    void aLite(const QString& newLite) { setValue(Fam::Lite, newLite); }
    QString aLiteFirst() const { return first(Fam::Lite); }
    void aLiteFirst(const QString& newLiteFirst) { setFirst(Fam::Lite, newLiteFirst); }
    bool aLiteModified() const { return modified(Fam::Lite); }
    QString aLiteRef() const { return ref(Fam::Lite); }
    void aLiteRef(const QString& newLiteRef) { setRef(Fam::Lite, newLiteRef); }

    QString aMass() const { return value(Fam::Mass); }
    void aMass(const QString& newMass) { setValue(Fam::Mass, newMass); }
    QString aMassFirst() const { return first(Fam::Mass); }
    void aMassFirst(const QString& newMassFirst) { setFirst(Fam::Mass, newMassFirst); }
    bool aMassModified() const { return modified(Fam::Mass); }

    QString aScal() const { return value(Fam::Scal); }
    void aScal(const QString& newScal) { setValue(Fam::Scal, newScal); }
    QString aScalFirst() const { return first(Fam::Scal); }
    void aScalFirst(const QString& newScalFirst) { setFirst(Fam::Scal, newScalFirst); }
    bool aScalModified() const { return modified(Fam::Scal); }

    QString aPage() const { return value(Fam::Page); }
    void aPage(const QString& newPage) { setValue(Fam::Page, newPage); }
    QString aPageFirst() const { return first(Fam::Page); }
    void aPageFirst(const QString& newPageFirst) { setFirst(Fam::Page, newPageFirst); }
    bool aPageModified() const { return modified(Fam::Page); }

    QString aPags() const { return value(Fam::Pags); }
    void aPags(const QString& newPags) { setValue(Fam::Pags, newPags); }
    QString aPagsFirst() const { return first(Fam::Pags); }
    void aPagsFirst(const QString& newPagsFirst) { setFirst(Fam::Pags, newPagsFirst); }
    bool aPagsModified() const { return modified(Fam::Pags); }

    QString aFirm() const { return whole(Tri::Firm); }
    void aFirm(const QString& newFirm) { setWhole(Tri::Firm, newFirm); }
    QString aFirmFirst() const { return wholeFirst(Tri::Firm); }
    void aFirmFirst(const QString& newFirmFirst) { setWholeFirst(Tri::Firm, newFirmFirst); }
    bool aFirmModified() const { return triModified(Tri::Firm); }
    QString aFirmRef() const { return triRef(Tri::Firm); }
    void aFirmRef(const QString& newFirmRef) { setTriRef(Tri::Firm, newFirmRef); }
    QString aFirm1() const { return line(Tri::Firm, 0); }
    void aFirm1(const QString& newFirm1) { setLine(Tri::Firm, 0, newFirm1); }
    QString aFirm1First() const { return lineFirst(Tri::Firm, 0); }
    void aFirm1First(const QString& newFirm1First) { setLineFirst(Tri::Firm, 0, newFirm1First); }
    QString aFirm2() const { return line(Tri::Firm, 1); }
    void aFirm2(const QString& newFirm2) { setLine(Tri::Firm, 1, newFirm2); }
    QString aFirm2First() const { return lineFirst(Tri::Firm, 1); }
    void aFirm2First(const QString& newFirm2First) { setLineFirst(Tri::Firm, 1, newFirm2First); }
    QString aFirm3() const { return line(Tri::Firm, 2); }
    void aFirm3(const QString& newFirm3) { setLine(Tri::Firm, 2, newFirm3); }
    QString aFirm3First() const { return lineFirst(Tri::Firm, 2); }
    void aFirm3First(const QString& newFirm3First) { setLineFirst(Tri::Firm, 2, newFirm3First); }
    QString aFirmDB() const { return dbForm(Tri::Firm); }
    QString FirmCrLf() const { return crLf(Tri::Firm); }

    QString aForm() const { return valueOnly(Val::Form); }
    void aForm(const QString& newForm) { setValueOnly(Val::Form, newForm); }

    QString aInpo() const { return value(Fam::Inpo); }
    void aInpo(const QString& newInpo) { setValue(Fam::Inpo, newInpo); }
    QString aInpoFirst() const { return first(Fam::Inpo); }
    void aInpoFirst(const QString& newInpoFirst) { setFirst(Fam::Inpo, newInpoFirst); }
    bool aInpoModified() const { return modified(Fam::Inpo); }
    QString aInpoRef() const { return ref(Fam::Inpo); }
    void aInpoRef(const QString& newInpoRef) { setRef(Fam::Inpo, newInpoRef); }

    QString aInpd() const { return value(Fam::Inpd); }
    void aInpd(const QString& newInpd) { setValue(Fam::Inpd, newInpd); }
    QString aInpdFirst() const { return first(Fam::Inpd); }
    void aInpdFirst(const QString& newInpdFirst) { setFirst(Fam::Inpd, newInpdFirst); }
    bool aInpdModified() const { return modified(Fam::Inpd); }
    QString aInpdRef() const { return ref(Fam::Inpd); }
    void aInpdRef(const QString& newInpdRef) { setRef(Fam::Inpd, newInpdRef); }

    QString aInvz() const { return value(Fam::Invz); }
    void aInvz(const QString& newInvz) { setValue(Fam::Invz, newInvz); }
    QString aInvzFirst() const { return first(Fam::Invz); }
    void aInvzFirst(const QString& newInvzFirst) { setFirst(Fam::Invz, newInvzFirst); }
    bool aInvzModified() const { return modified(Fam::Invz); }
    QString aInvzRef() const { return ref(Fam::Invz); }
    void aInvzRef(const QString& newInvzRef) { setRef(Fam::Invz, newInvzRef); }

    QString aIndu() const { return value(Fam::Indu); }
    void aIndu(const QString& newIndu) { setValue(Fam::Indu, newIndu); }
    QString aInduFirst() const { return first(Fam::Indu); }
    void aInduFirst(const QString& newInduFirst) { setFirst(Fam::Indu, newInduFirst); }
    bool aInduModified() const { return modified(Fam::Indu); }
    QString aInduRef() const { return ref(Fam::Indu); }
    void aInduRef(const QString& newInduRef) { setRef(Fam::Indu, newInduRef); }

    QString aIndd() const { return value(Fam::Indd); }
    void aIndd(const QString& newIndd) { setValue(Fam::Indd, newIndd); }
    QString aInddFirst() const { return first(Fam::Indd); }
    void aInddFirst(const QString& newInddFirst) { setFirst(Fam::Indd, newInddFirst); }
    bool aInddModified() const { return modified(Fam::Indd); }
    QString aInddRef() const { return ref(Fam::Indd); }
    void aInddRef(const QString& newInddRef) { setRef(Fam::Indd, newInddRef); }

    QString aFileAI() const { return valueOnly(Val::FileAI); }
    void aFileAI(const QString& newFileAI) { setValueOnly(Val::FileAI, newFileAI); }

    // ---- Operations
    // Empties the record. Left as they are: the loaded value of aPags, the loaded values of the
    // lines of the three-line attributes, TrueMass, TrueScal, and the loaded and reference values
    // of the title-page attributes (mPostd<n>First and mPostd<n>Ref among them).
    void Clear();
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
    // One-line families, title page first, then the title block in declaration order.
    // clang-format off
    enum class Fam : quint8 {
        TitYes, TitDepa, TitCode, TitMark, TitYear,
        Stamp0, Stamp1, Stamp2, Stamp3, Stamp4, Stamp5,
        Post0, Post1, Post2, Post3, Post4, Post5,
        Postf0, Postf1, Postf2, Postf3, Postf4, Postf5,
        Postd0, Postd1, Postd2, Postd3, Postd4, Postd5,
        Perv, Proj, Spra, Izme, Izmk, Izml, Ndoc, Izmd,
        Job1, Job2, Job3, Job4, Job5, Job6, Job7, Job8, Job9,
        Desi, Chec, Tcon, Addb, Addf, Ncon, Appr, Fam7, Fam8, Fam9,
        Desd, Ched, Tcod, Addd, Ncod, Appd, Dat7, Dat8, Dat9,
        Alit, Adoc, Icus, NOP, Oboz, ObozLU, Lite, Mass, Scal, Page, Pags,
        Inpo, Inpd, Invz, Indu, Indd,
        Count
    };
    // clang-format on
    enum class Tri : quint8 { Naim, Tdoc, Mate, Firm, Count };
    enum class Val : quint8 { File, Shee, PartMate, PartDens, Form, FileAI, Count };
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
