#pragma once

#include "core/Failure.h"
#include "core/ItemNameParser.h"
#include "platform/dbconn/Connection.h"
#include "platform/dbconn/ConnectionPool.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsAttDoc;
class clsFunc;

// A text table of the database object: one QStringList a row, fields by index.
using TextTable = QVector<QStringList>;

// The one object through which the program reaches its design-documents database.
// Every operation brackets its work with ConnIsExist / ConnEnd: only the outermost pair of a
// call chain opens and closes the connection, so a caller can run a batch on one connection by
// bracketing it itself (ConnBracket does this for code in C++ scope).
//
// The members are spread over several source files by family (connection and caches,
// generic records, registry, catalogue reads, document kinds, stored line breaks, users, ...);
// a family adds its own file and the members it declares here.
class clsDesiDocDB : public velto::ItemNameParser {
public:
    clsDesiDocDB();
    // On one given database file: every bracket opens that file, without the search from the
    // program folder (tests, tools).
    explicit clsDesiDocDB(QString databaseFile);
    ~clsDesiDocDB();
    clsDesiDocDB(const clsDesiDocDB&) = delete;
    clsDesiDocDB& operator=(const clsDesiDocDB&) = delete;

    // ==== Writing side: catalogue writes, document attributes, break masks, per-computer ====
    // ==== defaults, change notices, item-name parsing and the catalogue lists            ====
    // Tables passed as TextTable here hold one QStringList an entry, fields by index.

    // ---- Catalogue writes ------------------------------------------------------------------
    int32_t RecordInToDB(const QString& sTbl, const QString& fldText, const QString& fldCrLf,
                         const QString& sMultiLine, int32_t rid);
    int32_t DocumToDB(const QString& sDocum, const QString& sDocumOld);
    // arrDocs: entries {designation, name}.
    int32_t DocsToDB(const TextTable& arrDocs, const QString& sCmpu, const QString& sUser);
    int32_t PrchMateToDB(const QStringList& arrPrch, const QStringList& arrMate);
    int32_t FrequentToDB(const QString& sTbl, const QString& sFld, const QString& sVal,
                         bool bFrequent);

    // ---- Document attributes: writing and reading ------------------------------------------
    bool AttribsToDB(clsAttDoc& attDoc, const QString& sCmpu, const QString& sUser);
    int32_t AttrToDB(const QString& sTbl, const QString& sFld, const QString& sVal);
    int32_t TextInToDB(const QString& sTbl, const QString& sFld, const QString& sFldCrLf,
                       const QString& sTxt, const QString& sNumCrLf);
    int32_t DocuAttribsInsert(clsAttDoc& oAD, const QString& sCmpu, const QString& sUser);
    int32_t MateAIToDB(clsAttDoc& attDoc);
    int32_t AttribsFromDOCUS(clsAttDoc& attDoc, const QString& sQueryType);
    // The title page of the document's stored row (the row a store would rewrite, found by
    // designation or by project and model file) into the record's current values: a document
    // read from its drawing's title block keeps the title page that only its row holds. Reads
    // only; 1 when a row was read, 0 when there is none, -1 without a key or a connection.
    int32_t TitlePageFromDOCUS(clsAttDoc& attDoc);
    // Entries {OBOZ, PERV} followed by one empty entry; no entry at all when the read failed.
    TextTable PrimaryUsed();

    // ---- Break masks ------------------------------------------------------------------------
    int32_t MaskToDB(const QString& str, const QString& fldBR);
    QString StringWithBreak2(const QString& str, const QString& fld) const;

    // ---- Per-computer defaults of the title block --------------------------------------------
    void AttribsGetByDefault(clsAttDoc& oAD, const QString& sCmpu);
    int32_t AttribSetByDefault(const QString& fld, const QString& vlu, const QString& sCmpu);

    // ---- Change notices ----------------------------------------------------------------------
    QString LastEcoIzme(const QString& sOboz);
    bool ECO_ObozIsAnn(const QString& sOboz);
    static QString NotiByParts(const QString& sCode, const QString& sNumb, const QString& sNKit,
                               const QString& sCKit, const QString& sYY);

    // ---- Item-name parsing -------------------------------------------------------------------
    QString OneToMany(const QString& strOne) const;
    void ManyToOne(QString& strMany) const;
    QString NameFromNaim(const QString& sNaim, QString& sSectVP) const;
    QString NameFromNaim(const QString& sNaim) const;
    QString DocumFromLine(const QString& sLine) const;
    QString DocumFromNaim(QString& sNaim, const QString& sNaTyDoc, QString& sZagotDlya);
    QString DocumFromNaim(QString& sNaim) override;
    // DocumFromNaim's answer for a name without a heading, read without keeping it: for a list
    // whose names come once each (a catalogue's records), where keeping them would only cost.
    QString DocumFromNaimOnce(QString& sNaim);
    // The document word that reading finds, the name given back as it leaves a name without
    // one (the blank-workpiece tail and the blanks at its end cut off), the word left in it:
    // for a caller that cuts the document part off the stored name itself.
    QString DocumWordOfNaim(QString& sNaim);
    QString DocumByNaim(QString& sNaim, const QStringList& arrStd, const QString& sNaTyDoc,
                        QString& sZagotDlya);
    QString AbbrStanPlusName(const QString& sNaim, const QStringList& arrStd) override;
    // How many document parsings (DocumFromNaim, DocumByNaim) have failed and been reported.
    int NameParseFailures() const { return m_nameParseFailures; }

    // ---- Lists of standard items, purchased items and materials -------------------------------
    // arrRec: entries {id, "", one-line name, name with its breaks, unit}.
    void StanPrchMateFromDB(const QString& tbl, const QString& fld, const QString& fldCrLf,
                            TextTable& arrRec, const QStringList& arrStd, bool bStan);
    void SortByStandard(TextTable& arrStan, const QStringList& arrStd, int ub1, int l, int h);
    void SortByNaimBeforeStandart(TextTable& arrStan, const QStringList& arrStd, int ub1, int l,
                                  int h);
    void SortByStan(TextTable& arrStan, const QStringList& arrStd);

private:
    int32_t DocuAttribsUpdate(clsAttDoc& oAD, int32_t rid, const QString& sCmpu,
                              const QString& sUser);
    static QString TextMask(const QString& text);
    QString NaimFromNaTyDoc(const QString& heading, const QString& name,
                            const QString& document) const;
    // The object's own helper, made on first use.
    clsFunc& func();
    // Index of the names cache by case-folded singular name, rebuilt when the cache changes.
    struct NaimsIndex;
    const NaimsIndex& naimsIndex() const;
    mutable std::shared_ptr<NaimsIndex> m_naimsIndex;
    // The names and documents DocumFromNaim has found, kept while the names cache and the
    // documents list stay those they were found with: every fill asks again for the same names.
    struct DocumsFound;
    DocumsFound& documsFound();
    std::shared_ptr<DocumsFound> m_documsFound;
    // The document of a name under a heading, answered as before when asked before (byRules:
    // DocumByNaim's answers, else DocumFromNaim's). Otherwise the blank-workpiece tail is cut off
    // into sZagotDlya, read(name, document) finds the document and rewrites the name, the
    // document is taken out of the name, and the answer is kept unless the reading failed.
    QString keptDocument(bool byRules, const char* operation, QString& sNaim,
                         const QString& sNaTyDoc, QString& sZagotDlya,
                         const std::function<void(QString& name, QString& document)>& read);
    // That reading without the keeping; false (the failure reported and counted) when it failed.
    // Without takeOut the document stays in the name.
    bool readDocument(const char* operation, QString& sNaim, const QString& sNaTyDoc,
                      QString& sZagotDlya, QString& d, bool& blank, QString& blankPart,
                      const std::function<void(QString& name, QString& document)>& read,
                      bool takeOut = true);
    // DocumFromNaimOnce's reading (takeOut: the document respelled and taken out of the name)
    // and DocumWordOfNaim's (the word only found).
    QString readOnce(QString& sNaim, bool takeOut);
    // DocumFromNaim's reading by the documents list: the document found, the name given its
    // spelling and, under a heading, completed from the heading.
    void readByDocumentsList(const QString& heading, QString& name, QString& d) const;
    // Set by the dictionary writers when a statement failed, read by AttribsToDB.
    bool m_writeFailed = false;

public:
    // ==== End of the writing side ==========================================================

    // ---- Object, file location and nested connections -------------------------------------
    // The calling pattern of every operation and of callers that batch operations: opens (or
    // joins) the connection, ends it on every way out.
    class ConnBracket {
    public:
        explicit ConnBracket(clsDesiDocDB& db) : m_db(db) { m_ok = db.ConnIsExist(m_bConn); }
        ~ConnBracket() { m_db.ConnEnd(m_bConn); }
        ConnBracket(const ConnBracket&) = delete;
        ConnBracket& operator=(const ConnBracket&) = delete;
        explicit operator bool() const { return m_ok; }
        void end() { m_db.ConnEnd(m_bConn); }

    private:
        clsDesiDocDB& m_db;
        bool m_bConn = false;
        bool m_ok = false;
    };

    // How a bracketed operation ended.
    enum class Run { Done, NoConnection, Failed };
    // The bracket of every operation that catches its own failures: opens (or joins) the
    // connection and runs body; the connection ends on every way out, before a failure of body
    // is shown by report. Without a connection body does not run and nothing is shown.
    template <class Body> Run Bracketed(const velto::FailureReport& report, Body&& body)
    {
        try {
            ConnBracket bracket(*this);
            if (!bracket) return Run::NoConnection;
            body();
            return Run::Done;
        } catch (const std::exception& e) {
            ReportOnce(report, e);
        }
        return Run::Failed;
    }
    // Shows the failure of an operation, except that another program's lock is said once for
    // the outermost bracket it met it in: that bracket waited for it once, and the rest of its
    // operations meet the lock at once (no wait) and say nothing, so that a command's batch
    // costs one wait and one message, then ends or goes on as its caller decides.
    void ReportOnce(const velto::FailureReport& report, const std::exception& e);

    QString FREQUENT_MATES() const;
    QString INFREQUENT_MATES() const;
    // The program folder, where the search for the database starts, and the caches read from
    // the database found there.
    void ThisAppPath(const QString& newAppPath);
    // ThisAppPath in two steps: the folder alone, then the caches (which join a connection
    // open already).
    void SetAppPath(const QString& newAppPath);
    void LoadCaches();
    void Class_Initialize() {}
    void Class_Terminate() {}
    bool ADODB_ConnectedODBC(const QString& sAppPath, QString& naimDB, QString& sDataSourse);
    bool ConnIsExist(bool& bConn, QString& sNaimDB, QString& sFullFileNameDB);
    bool ConnIsExist(bool& bConn);
    bool ConnEnd(bool& bConn);
    // Why the last connection check found no database (empty after one that succeeded).
    const QString& ConnectionFailure() const { return m_connFailure; }
    // Whether the last connection check found the file held by another program.
    bool ConnectionBusy() const { return m_connBusy; }
    // The longest one operation waits for another program's lock on the file
    // (dbc::kDefaultBusyTimeoutMs unless set); for the connections opened from then on.
    void SetBusyTimeout(int ms) { m_busyTimeoutMs = ms; }

    QString ptDB() const { return m_ptDB; }
    void setPtDB(const QString& v) { m_ptDB = v; }
    QString flDB() const { return m_flDB; }
    void setFlDB(const QString& v) { m_flDB = v; }
    QString dirDB() const { return m_dirDB; }
    void setDirDB(const QString& v) { m_dirDB = v; }
    bool isConnected() const { return m_conn != nullptr; }
    // The open connection of the current bracket; throws rt::Error when there is none.
    dbc::Connection& connection();

    // ---- Generic record operations ---------------------------------------------------------
    int32_t RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                         const QString& fld2, const QString& vlu2, const QString& fld3,
                         const QString& vlu3, int32_t& rid);
    int32_t RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                         const QString& fld2 = {}, const QString& vlu2 = {},
                         const QString& fld3 = {}, const QString& vlu3 = {});
    // The attribute record is read through its getters aProj, aOboz and aFileAI.
    template <class AttDoc> int32_t DocumIsExist(const AttDoc& attDoc, int32_t& rid)
    {
        return DocumIsExist(attDoc.aProj(), attDoc.aOboz(), attDoc.aFileAI(), rid);
    }
    int32_t DocumIsExist(const QString& sProj, const QString& sOboz, const QString& sFileAI,
                         int32_t& rid);
    int32_t RecordIsDelete(const QString& tbl, const QString& fld, int32_t rid);
    int32_t RecordDeleteByVal(const QString& tbl, const QString& fld, const QString& sVal);
    int32_t RecordIsExist(const QString& sTbl, const QString& sFld, const QString& sVlu);
    bool TableIsExist(const QString& tblName);
    bool FieldIsExist(const QString& tbl, const QString& fld) const;
    int32_t IDFromDB(const QString& tbl, const QString& fldID, const QString& fld,
                     const QString& txt);

    // ---- Designation registry --------------------------------------------------------------
    int32_t ObozIsRegistered(const QString& sBase) const;
    void ExtractObozNaim(TextTable& arrList, const QString& sSect);
    void ExtractObozNaimFromDocus(TextTable& arrList, const QString& sSect);

    // ---- Catalogue reads ------------------------------------------------------------------
    QStringList ExtractFromField(const QString& tbl, const QString& fld,
                                 const QString& sFieldOrderBy);
    QStringList ExtractFrequent(const QString& tbl, const QString& fld, bool bFrequent,
                                const QString& sPartMate);
    // What tells that a catalogue table is as it was: its rows counted and its greatest row
    // number, as one text (a row added or deleted changes it); empty when it cannot be read.
    QString CatalogueStamp(const QString& tbl);
    void ExtractFromNAIMS();
    QString MateAIByObozMate(const QString& sMate, QString& sPartDens);
    QStringList MateObozByMateAI(const QString& sMateAI);

    // ---- Document kinds --------------------------------------------------------------------
    // DocTypeFromDB gives either the kinds table (12 fields a row) or the kinds list.
    struct DocTypes {
        bool isTable = false;
        TextTable table;
        QStringList list;
    };
    static void SortTDocByWeight(TextTable& arrTDoc, int32_t l, int32_t h);
    int32_t DocTypeShift(const QString& sID, const QString& sNumb, TextTable& arrTDocDB);
    DocTypes DocTypeFromDB(const QString& fld, bool bForCAD, bool bForSpec, bool bForWordESKD,
                           bool bforWordSPDS);
    QString DocumCodeByDocumType(const QString& sTdoc, const QString& sCdoc);
    QString DocumTypeByDocumCode(const QString& sCdoc);

    // ---- Stored line breaks (the reading side; learning and masks live beside it) -----------
    QString TextFromDBWidthCrLf(const QString& tbl, const QString& fld1, const QString& fld2,
                                const QString& txt, int32_t& rid);

    // ---- Users and administrators ----------------------------------------------------------
    QStringList AdminsFromDB(const QString& sAdminField);
    QStringList AdminsToDB(const QStringList& arrAdmins, const QString& sAdminField,
                           const QString& sCmpu, const QString& sUser);
    // Whether a login is an administrator by a list from AdminsFromDB: a list that holds no
    // login at all (one empty entry) makes everyone one; a failed read (no entry) makes no one.
    static bool IsAdministrator(const QStringList& admins, const QString& login);

    // ---- Technical-requirement catalogue (clsDesiDocDB_TechReq.cpp) ---------------------------
    // Points and groups of TTS (rows with TT_ID 11 or less are reserved: never points, never
    // deleted) and the forty stored templates, columns ST00 to ST39 of TTS, named in TTSTORS.
    // Texts are compared as the database compares them, codes character for character. Each
    // member shows its own failure ("TTGroups: " and the description) in a warning box.

    // Group rows {GRP_NUMB, GRP_NAME} (a name that is empty or a number marks none), by code.
    TextTable TTGroups();
    // Points {TT_ID, TT, GRP_NUMB} of a group and the groups below it (all for an empty code),
    // by text.
    TextTable TTPointsFromDB(const QString& sGroup);
    // Empty text: deletes point nID. A point nID above 11: its new text, refused (-1) when
    // another row holds it. Else a new point in the group, refused (-1) when its text is held;
    // nID 0 then becomes the new identifier. The rows changed, -1 when nothing was done.
    // Identifiers are 64-bit, as TT_ID is; a catalogue whose largest identifier leaves no next
    // one refuses a new point with a message.
    int32_t TTPointInToDB(const QString& sText, qint64& nID, const QString& sGroup);
    // The points of template 0 to 39 in template order; one empty row for an empty template,
    // none for another number.
    TextTable TTStorageFromDB(int nStorage);
    // Each row {_, TT, new GRP_NUMB} up to the first empty text moves its point to the new group;
    // all rows or none. The rows changed (0 after a failure).
    int32_t TTPointsGroupChange(const TextTable& arrPoints);
    // Template "00" to "39" emptied and its points given positions 1, 2, ... by their texts
    // (a text listed twice keeps its later place), all or nothing. The points placed.
    int32_t TTSaveStorageInToDB(const QStringList& arrTextTT, const QString& sNumb);
    // Templates {STOR_NUMB, STOR_NAME, ""} by key; one empty row when there is none.
    TextTable TTStorageNameFromDB();
    int32_t TTStorageNameUpdate(const QString& sKey, const QString& sName);

    // ---- Caches, read by the item-name parsing and the mask applying ------------------------
    const TextTable& registryCache() const { return m_registry; }
    const TextTable& naimsCache() const { return m_naims; }
    const TextTable& maskCache() const { return m_masks; }
    const QStringList& documWords() const { return m_documWords; }

    // Multi-line text to its stored form (one-line text, break list) and back.
    static void CrLfToBreaks(const QString& text, QString& oneLine, QString& breaks);
    static QString BreaksToCrLf(const QString& text, const QString& breaks);

    // The local time of a write, as stored in the audit column NOW (ISO 8601).
    static QString NowText();

    // The schema version of the files this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;
    // The catalogue columns that carry a folded key, as "TABLE.COLUMN".
    static QStringList FoldedKeyColumns();
    // Brings a file of an older schema version up to kSchemaVersion (the folded keys), in one
    // transaction; throws rt::Error when that fails, leaving the file as it was. A file that
    // cannot be written is left alone. Every opening of the database object runs it.
    static void UpgradeSchema(dbc::Connection& c);

private:
    friend class DesiDocDBTestAccess; // tests reach the private helpers through it

    // Table and column names from the fixed vocabulary, quoted; anything else throws rt::Error.
    static QString Tbl(const QString& name);
    static QString Col(const QString& name);

    // The failure reports of the members: warning box (exclamation, application title), plain
    // box (no icon, application title) and the program message box (exclamation, program title).
    static velto::FailureReport WarningReport(const char* operation);
    static velto::FailureReport PlainReport(const char* operation);
    static velto::FailureReport ProgramReport(const char* operation);
    // A message of the program's box that is no failure.
    static void ReportProgram(const QString& text);

    // Read-modify-write helpers; each runs in one immediate transaction.
    // The id of a new row: the greatest value of idFld plus one (0 in an empty table).
    int32_t MaxCounterValue(const QString& tbl, const QString& fld);
    int32_t InsertWithNextId(const QString& tbl, const QString& idFld, const QStringList& cols,
                             const dbc::Params& vals);
    // Updates the rows that match; only when none changed, inserts one. Result: rows updated,
    // or 1 for the insert.
    int32_t UpdateElseInsert(const QString& tbl, const QStringList& setCols,
                             const dbc::Params& setVals, const QStringList& whereCols,
                             const dbc::Params& whereVals, const QStringList& insertCols,
                             const dbc::Params& insertVals);
    // The text comparison "col = ?n" ignoring letter case: through the column's folded key where
    // the open file has one (an index search), else "col = ?n COLLATE JETCI".
    QString Eq(const QString& tbl, const QString& col, int param) const;

    static QString SqlQuote(const QString& text);
    static QString FieldToStr(const dbc::Recordset& rs, const QString& field);

    void RegistretedOboz();
    void MaskArray();

    dbc::PooledConnection m_conn;
    // The comparisons Eq made, by table, column and parameter, while the connection's folded
    // keys stay those of m_eqGeneration.
    mutable QHash<QString, QString> m_eqTexts;
    mutable quint64 m_eqGeneration = 0;
    // The statement texts of the record look-ups, by their kind, table and columns, made once
    // while the connection's folded keys stay those of m_lookupGeneration.
    struct LookupKey {
        int kind = 0;
        QString table, column1, column2, column3;
        friend bool operator==(const LookupKey&, const LookupKey&) = default;
        friend size_t qHash(const LookupKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.kind, k.table, k.column1, k.column2, k.column3);
        }
    };
    struct LookupTexts {
        QString count, id, remove;
    };
    void setDocumWords(QStringList words);
    template <class Make> const LookupTexts& lookupTexts(const LookupKey& key, Make&& make) const;
    mutable QHash<LookupKey, LookupTexts> m_lookupTexts;
    mutable quint64 m_lookupGeneration = 0;
    // What tells that the open file reads as it did: the connection (its keys' generation, a
    // value no other connection has; 0 while its keys are not found, which tells nothing), the
    // changes others committed (PRAGMA data_version), the rows the connection changed itself
    // (total_changes()) and the schema version.
    struct FileState {
        quint64 connection = 0;
        qint64 version = -1;
        qint64 changes = -1;
        qint64 schema = -1;
        bool operator==(const FileState&) const = default;
    };
    static FileState fileState(dbc::Connection& c);
    // What the reads a load repeats gave (the document kinds, the catalogue lists, the
    // primary-use table), by the read and its inputs, kept while the file reads as it did
    // then. A read is named by its parts (keptReadOf, before its bracket); inside the bracket
    // keptRead drops what was kept when the file has changed since, notes the state the read
    // begins with and gives what was kept for it, else null, and the read goes on; keepRead
    // keeps what it gave while the state is still that one and known (a connection), unless a
    // failure was reported while it ran (its own or an inner operation's), which a later read
    // then says again.
    struct KeptRead {
        QString key;
        int failures = 0;
        FileState began;
    };
    KeptRead keptReadOf(const QStringList& parts) const;
    FileState keptReadsState();
    template <class T> const T* keptRead(const QHash<QString, T>& kept, KeptRead& read)
    {
        read.began = keptReadsState();
        const auto it = kept.constFind(read.key);
        return read.began.connection != 0 && it != kept.cend() ? &*it : nullptr;
    }
    template <class T> void keepRead(QHash<QString, T>& kept, const KeptRead& read, const T& value)
    {
        if (read.began.connection != 0 && read.began == m_keptState &&
            read.failures == m_failuresReported)
            kept.insert(read.key, value);
    }
    FileState m_keptState;
    QHash<QString, DocTypes> m_docKinds;
    QHash<QString, TextTable> m_keptTables;
    int m_failuresReported = 0; // every failure ReportOnce met, said or not
    QString m_connFailure;      // why the last connection check found no database
    bool m_connBusy = false;    // the last check found the file held by another program
    int m_busyTimeoutMs = dbc::kDefaultBusyTimeoutMs;
    bool m_busySaid = false; // the outermost bracket met another program's lock and said so
    QString m_databaseFile;  // given by the caller; empty: found from the program folder
    QString m_ptDB;
    QString m_flDB;
    QString m_dirDB;
    QString m_appPath;
    TextTable m_masks;                // MASKS: lists SP, SP_PRMA, SP_PRMB, PE, VP, then MASK
    TextTable m_registry;             // REGISTRY: INDE, designation, NAIM, DESI, DATA, REG_ID
    bool m_registryAvailable = false; // REGISTRY existed and had rows when the cache was loaded
    TextTable m_naims;                // NAIMS: NAIM, NAIMS, SECT_VP
    QStringList m_documWords;
    // Each word of m_documWords without blanks, case-folded, with its place in the list: the
    // longest words first, words of one length in list order.
    struct FoldedDocum {
        QString bare;
        qsizetype word = 0;
    };
    std::vector<FoldedDocum> m_documSearch;
    std::shared_ptr<clsFunc> m_func;
    int m_nameParseFailures = 0;
    TextTable m_users; // LOGIN, LAST_NAME, GROUP_NAME
};
