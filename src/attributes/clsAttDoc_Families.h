#pragma once

// The members of the attribute record clsAttDoc, listed once. The record's family enums, its
// accessors and their storage, Clear, the member-name table and the tests of the record are
// all made from these lists, so a new attribute is one entry here.
//
// Each list is an X-macro: it calls the macro given for an entry's kind once per entry, in
// the order of clsAttDoc::MemberNames(). The kinds, and the members each one makes:
//
//   FIELD(name)        a public text variable <name>
//   CODE(code)         an attribute code: A_<code>() returns "<code>"
//   BLOCK(name)        <name>: the six texts of the families <name>0..<name>5 as an array
//   ONE(id, name)      a one-line attribute: <name>, <name>First, <name>Modified
//   ONE_REF(id, name)  the same and its reference value <name>Ref
//   TRI(id, name)      a three-line attribute: <name>, <name>First, <name>Modified, the lines
//                      <name>1..<name>3 each with <name>nFirst, <name>DB and <id>CrLf
//   TRI_REF(id, name)  the same and its reference value <name>Ref
//   VAL(id, name)      a value-only member <name>: no loaded or reference value
//
// id is the family's tag in the record's enum, name the member's name as callers spell it.

// Public text variables. TrueMass and TrueScal hold the model's mass and the drawing's scale
// as the CAD connection handed them to the prompt reader. mPostd<n>, mPostd<n>First and
// mPostd<n>Ref are the storage of the title-page date Postd<n>: writing mPostd2 is writing
// Postd2.
// clang-format off
#define VELTO_ATTDOC_FIELDS(FIELD)                                                      \
    FIELD(TrueMass) FIELD(TrueScal)                                                     \
    FIELD(TitAppr) FIELD(TitAgre) FIELD(TitHead) FIELD(TitReli)                         \
    FIELD(mPostd0) FIELD(mPostd0First) FIELD(mPostd0Ref)                                \
    FIELD(mPostd1) FIELD(mPostd1First) FIELD(mPostd1Ref)                                \
    FIELD(mPostd2) FIELD(mPostd2First) FIELD(mPostd2Ref)                                \
    FIELD(mPostd3) FIELD(mPostd3First) FIELD(mPostd3Ref)                                \
    FIELD(mPostd4) FIELD(mPostd4First) FIELD(mPostd4Ref)                                \
    FIELD(mPostd5) FIELD(mPostd5First) FIELD(mPostd5Ref)

// Attribute codes: the prompt codes of title blocks and the names of database columns.
#define VELTO_ATTDOC_CODES(CODE)                                                        \
    CODE(PROJ) CODE(INDE) CODE(PERV) CODE(SPRA) CODE(IZME) CODE(IZMK) CODE(IZML)        \
    CODE(NDOC) CODE(IZMD) CODE(DESI) CODE(CHEC) CODE(TCON) CODE(ADDB) CODE(ADDF)        \
    CODE(NCON) CODE(APPR) CODE(DESD) CODE(CHED) CODE(TCOD) CODE(ADDD) CODE(NCOD)        \
    CODE(APPD) CODE(APLU) CODE(OBLU) CODE(OBOZ) CODE(NAIM) CODE(NAIM1) CODE(NAIM2)      \
    CODE(NAIM3) CODE(TDOC) CODE(TDOC1) CODE(TDOC2) CODE(TDOC3) CODE(MATE) CODE(MATE1)   \
    CODE(MATE2) CODE(MATE3) CODE(LITE) CODE(L1) CODE(L2) CODE(L3) CODE(MASS) CODE(SCAL) \
    CODE(PAGE) CODE(PAGS) CODE(FIRM) CODE(FIRM1) CODE(FIRM2) CODE(FIRM3) CODE(FRMT)     \
    CODE(INPO) CODE(INPD) CODE(INVZ) CODE(INDU) CODE(INDD) CODE(ALIT) CODE(ADOC)        \
    CODE(ICUS)

// The six signature blocks of the title page, one kind of text each; the families of a block
// follow one another in VELTO_ATTDOC_TITLE_PAGE.
#define VELTO_ATTDOC_BLOCKS(BLOCK) BLOCK(Stamp) BLOCK(Post) BLOCK(Postf) BLOCK(Postd)

// The title page. TitYes is "Да" when the document has a title page; any non-empty text
// counts as one.
#define VELTO_ATTDOC_TITLE_PAGE(ONE, ONE_REF)                                           \
    ONE(TitYes, TitYes)                                                                 \
    ONE_REF(TitDepa, TitDepa) ONE_REF(TitCode, TitCode)                                 \
    ONE_REF(TitMark, TitMark) ONE_REF(TitYear, TitYear)                                 \
    ONE_REF(Stamp0, Stamp0) ONE_REF(Stamp1, Stamp1) ONE_REF(Stamp2, Stamp2)             \
    ONE_REF(Stamp3, Stamp3) ONE_REF(Stamp4, Stamp4) ONE_REF(Stamp5, Stamp5)             \
    ONE_REF(Post0, Post0) ONE_REF(Post1, Post1) ONE_REF(Post2, Post2)                   \
    ONE_REF(Post3, Post3) ONE_REF(Post4, Post4) ONE_REF(Post5, Post5)                   \
    ONE_REF(Postf0, Postf0) ONE_REF(Postf1, Postf1) ONE_REF(Postf2, Postf2)             \
    ONE_REF(Postf3, Postf3) ONE_REF(Postf4, Postf4) ONE_REF(Postf5, Postf5)             \
    ONE_REF(Postd0, Postd0) ONE_REF(Postd1, Postd1) ONE_REF(Postd2, Postd2)             \
    ONE_REF(Postd3, Postd3) ONE_REF(Postd4, Postd4) ONE_REF(Postd5, Postd5)

// The title block, the change block, the signature rows, the margin stamps and the facts of
// the document. ObozLU is the one family without a leading "a".
#define VELTO_ATTDOC_TITLE_BLOCK(ONE, ONE_REF, TRI, TRI_REF, VAL)                       \
    VAL(File, aFile) VAL(Shee, aShee)                                                   \
    ONE_REF(Perv, aPerv) ONE_REF(Proj, aProj) ONE_REF(Spra, aSpra)                      \
    ONE_REF(Izme, aIzme) ONE(Izmk, aIzmk) ONE_REF(Izml, aIzml)                          \
    ONE_REF(Ndoc, aNdoc) ONE_REF(Izmd, aIzmd)                                           \
    ONE(Job1, aJob1) ONE(Job2, aJob2) ONE(Job3, aJob3)                                  \
    ONE(Job4, aJob4) ONE(Job5, aJob5) ONE(Job6, aJob6)                                  \
    ONE(Job7, aJob7) ONE(Job8, aJob8) ONE(Job9, aJob9)                                  \
    ONE_REF(Desi, aDesi) ONE_REF(Chec, aChec) ONE(Tcon, aTcon)                          \
    ONE_REF(Addb, aAddb) ONE_REF(Addf, aAddf) ONE_REF(Ncon, aNcon) ONE_REF(Appr, aAppr) \
    ONE(Fam7, aFam7) ONE(Fam8, aFam8) ONE(Fam9, aFam9)                                  \
    ONE_REF(Desd, aDesd) ONE_REF(Ched, aChed) ONE(Tcod, aTcod)                          \
    ONE_REF(Addd, aAddd) ONE_REF(Ncod, aNcod) ONE_REF(Appd, aAppd)                      \
    ONE(Dat7, aDat7) ONE(Dat8, aDat8) ONE(Dat9, aDat9)                                  \
    ONE_REF(Alit, aAlit) ONE_REF(Adoc, aAdoc) ONE_REF(Icus, aIcus) ONE_REF(NOP, aNOP)   \
    ONE_REF(Oboz, aOboz) ONE_REF(ObozLU, ObozLU)                                        \
    TRI_REF(Naim, aNaim) TRI(Tdoc, aTdoc) TRI(Mate, aMate)                              \
    VAL(PartMate, aPartMate) VAL(PartDens, aPartDens)                                   \
    ONE_REF(Lite, aLite) ONE(Mass, aMass) ONE(Scal, aScal)                              \
    ONE(Page, aPage) ONE(Pags, aPags)                                                   \
    TRI_REF(Firm, aFirm) VAL(Form, aForm)                                               \
    ONE_REF(Inpo, aInpo) ONE_REF(Inpd, aInpd) ONE_REF(Invz, aInvz)                      \
    ONE_REF(Indu, aIndu) ONE_REF(Indd, aIndd)                                           \
    VAL(FileAI, aFileAI)
// clang-format on
