// Document attributes: the record of one design document into its DOCUS row and the pick-list
// dictionaries, the CAD material of a catalogued material, the record read back from its row,
// and the list of first uses.
#include "db/clsDesiDocDB.h"

#include "attributes/clsAttDoc.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

#include <QVector>
#include <utility>

namespace {

// Moves the attributes of a design document between the record and the database. One table pairs
// each DOCUS column with its record member; the insert, the update and both readers work from it,
// the readers in an order of their own. AttribsToDB drives a store: inside one transaction it
// fills the dictionaries, then looks the document up and inserts or updates its row. Database work
// runs inside Bracketed, and most methods turn a failed run into their own failure value. Failed
// dictionary writes are also gathered in m_writeFailed, which AttribsToDB clears at its start and
// reads before it touches the row.
struct ColumnMember {
    QString column;
    clsAttDoc::Member member;
};

// Resolves the member by its name while the table is being built, so the loops over the columns
// work with ready member values and do no name lookups.
ColumnMember cm(const char* column, const char* member)
{
    return {QLatin1String(column), clsAttDoc::MemberByName(QLatin1String(member))};
}

// Every column of DOCUS that holds a record member, in the order of the row. The material is
// stored whole, with its line breaks, by the first store and every later one, so that the row
// reads back as it was written; the name and the organisation as `storedText` gives them.
const QVector<ColumnMember>& docusColumns()
{
    // Built once, on the first call, and shared from then on. The insert and the update number
    // their parameters by walking this order, so a column added here is written by both without
    // further change.
    static const QVector<ColumnMember> columns = [] {
        QVector<ColumnMember> c{
            cm("FILE", "aFile"),      cm("SHEE", "aShee"),       cm("PROJ", "aProj"),
            cm("PERV", "aPerv"),      cm("OBOZ", "aOboz"),       cm("NAIM", "aNaim"),
            cm("TDOC", "aTdoc"),      cm("MATE", "aMate"),       cm("DESI", "aDesi"),
            cm("CHEC", "aChec"),      cm("TCON", "aTcon"),       cm("ADDB", "aAddb"),
            cm("ADDF", "aAddf"),      cm("NCON", "aNcon"),       cm("APPR", "aAppr"),
            cm("DESD", "aDesd"),      cm("CHED", "aChed"),       cm("TCOD", "aTcod"),
            cm("ADDD", "aAddd"),      cm("NCOD", "aNcod"),       cm("APPD", "aAppd"),
            cm("IZME", "aIzme"),      cm("IZMK", "aIzmk"),       cm("IZML", "aIzml"),
            cm("NDOC", "aNdoc"),      cm("IZMD", "aIzmd"),       cm("LITE", "aLite"),
            cm("MASS", "aMass"),      cm("SCAL", "aScal"),       cm("PAGE", "aPage"),
            cm("PAGS", "aPags"),      cm("FIRM", "aFirm"),       cm("FORM", "aForm"),
            cm("SPRA", "aSpra"),      cm("ALIT", "aAlit"),       cm("ADOC", "aAdoc"),
            cm("ICUS", "aIcus"),      cm("INPO", "aInpo"),       cm("INVZ", "aInvz"),
            cm("INDU", "aIndu"),      cm("INPD", "aInpd"),       cm("INDD", "aIndd"),
            cm("OBOZ_LU", "ObozLU"),  cm("TIT_YES", "TitYes"),   cm("TIT_DEPA", "TitDepa"),
            cm("TIT_OKP", "TitCode"), cm("TIT_MARK", "TitMark"), cm("TIT_YEAR", "TitYear")};
        // Adds four columns for each n from 0 to 5, 24 in all. For n = 0 the pairs are TIT_STAMP0
        // with Stamp0, TIT_POST0 with Post0, TIT_POSTF0 with Postf0 and TIT_POSTD0 with Postd0.
        for (int n = 0; n < 6; ++n) {
            const QString i = QString::number(n);
            for (const auto& [column, member] :
                 {std::pair{"TIT_STAMP", "Stamp"}, std::pair{"TIT_POST", "Post"},
                  std::pair{"TIT_POSTF", "Postf"}, std::pair{"TIT_POSTD", "Postd"}})
                c.append({QLatin1String(column) + i,
                          clsAttDoc::MemberByName(QLatin1String(member) + i)});
        }
        for (const char* row : {"7", "8", "9"})
            for (const char* kind : {"JOB", "FAM", "DAT"}) {
                // The member name is the column name with an "a" in front and all but its first
                // letter in lower case: JOB7 gives "a" + "J" + "ob7", that is aJob7.
                const QString code = QLatin1String(kind) + QLatin1String(row);
                c.append({code, clsAttDoc::MemberByName(QStringLiteral("a") + code.left(1) +
                                                        code.mid(1).toLower())});
            }
        c.append(cm("NOP", "aNOP"));
        c.append(cm("FILEAI", "aFileAI"));
        return c;
    }();
    return columns;
}

// The order in which the reader sets the members: the record's setters apply their own rules.
const QVector<ColumnMember>& docusReadOrder()
{
    // Picks its entries out of docusColumns by column name, and a name that matches nothing there
    // is passed over silently. A column added only to docusColumns is therefore written but not
    // read back, unless one of the patterns below catches it.
    static const QVector<ColumnMember> columns = [] {
        QVector<ColumnMember> c;
        for (const char* code :
             {"FILE", "SHEE", "PERV",    "PROJ",    "SPRA",     "IZME",     "IZML",    "IZMK",
              "NDOC", "IZMD", "DESI",    "CHEC",    "TCON",     "ADDB",     "ADDF",    "NCON",
              "APPR", "DESD", "CHED",    "TCOD",    "ADDD",     "NCOD",     "APPD",    "OBOZ",
              "NAIM", "TDOC", "MATE",    "LITE",    "MASS",     "SCAL",     "PAGE",    "PAGS",
              "FIRM", "FORM", "INPO",    "INPD",    "INVZ",     "INDU",     "INDD",    "ALIT",
              "ADOC", "ICUS", "OBOZ_LU", "TIT_YES", "TIT_DEPA", "TIT_MARK", "TIT_OKP", "TIT_YEAR"})
            for (const ColumnMember& m : docusColumns())
                if (m.column == QLatin1String(code)) c.append(m);
        // The title-page blocks, the extra signature rows, the sheet numbers and the model file.
        for (const ColumnMember& m : docusColumns())
            if (m.column.startsWith(QLatin1String("TIT_ST"))) c.append(m);
        // The names are compared whole because TIT_POST is also the beginning of TIT_POSTF and
        // TIT_POSTD. The result is all six TIT_POST columns, then the six TIT_POSTF, then the six
        // TIT_POSTD, whereas the row holds them grouped by number.
        for (const char* prefix : {"TIT_POST", "TIT_POSTF", "TIT_POSTD"})
            for (int n = 0; n < 6; ++n)
                for (const ColumnMember& m : docusColumns())
                    if (m.column == QLatin1String(prefix) + QString::number(n)) c.append(m);
        // Takes the nine columns in row order: JOB7, FAM7, DAT7, then the same three for 8 and for
        // 9. The length test holds the match to a three-letter kind and one digit.
        for (const ColumnMember& m : docusColumns())
            if (m.column.size() == 4 && (m.column.startsWith(QLatin1String("JOB")) ||
                                         m.column.startsWith(QLatin1String("FAM")) ||
                                         m.column.startsWith(QLatin1String("DAT"))))
                c.append(m);
        for (const ColumnMember& m : docusColumns())
            if (m.column == QLatin1String("NOP") || m.column == QLatin1String("FILEAI"))
                c.append(m);
        return c;
    }();
    return columns;
}

// The text a column of DOCUS stores for a member. The name is stored in its one-line form,
// the organisation with its own lines only: the empty lines about a text of one line, which
// place it on the title block's middle line, are no part of it.
QString storedText(const clsAttDoc& rec, const ColumnMember& m)
{
    if (m.column == QLatin1String("NAIM")) return rec.aNaimDB();
    QString text = rec.Get(m.member).toString();
    if (m.column == QLatin1String("FIRM")) {
        const QString crLf = QStringLiteral("\r\n");
        // Removes every leading and trailing break and leaves the inner ones: "\r\nA\r\nB\r\n" is
        // stored as "A\r\nB", and a text made only of breaks becomes empty.
        while (text.startsWith(crLf))
            text.remove(0, crLf.size());
        while (text.endsWith(crLf))
            text.chop(crLf.size());
    }
    return text;
}

} // namespace

// Adds a value to a dictionary column unless it is already there. The result is 0 for an empty
// value, for one already present and for a failed count alike, so a failure has to be read from
// m_writeFailed.
int32_t clsDesiDocDB::AttrToDB(const QString& sTbl, const QString& sFld, const QString& sVal)
{
    int32_t result = 0;
    if (sVal.isEmpty()) return result;
    const Run run = Bracketed(WarningReport("AttrToDB"), [&] {
        // The count and the insert share one transaction. When AttribsToDB is the caller this one
        // opens inside the transaction already running there, so the two have to nest.
        dbc::Connection& c = connection();
        dbc::Transaction tx(c);
        // A failed count is reported by RecordsCount itself; nothing is added then.
        const int32_t count = RecordsCount(sTbl, sFld, sVal);
        if (count < 0) m_writeFailed = true;
        // Table and column names cannot be bound as parameters, so they go into the statement
        // through Tbl and Col; the value itself is bound.
        if (count == 0)
            result = c.execute(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(Tbl(sTbl), Col(sFld)),
                {sVal});
        tx.commit();
    });
    // AttribsToDB ignores the return value and looks only at this flag, so every failing path has
    // to set it.
    if (run == Run::Failed) m_writeFailed = true;
    return result;
}

// Stores a text in its one-line form, with the list of its break positions in a second column.
// Returns -1 for a blank text or a failed run, 0 when the count failed, and otherwise the result
// of the insert or update.
int32_t clsDesiDocDB::TextInToDB(const QString& sTbl, const QString& sFld, const QString& sFldCrLf,
                                 const QString& sTxt, const QString& sNumCrLf)
{
    int32_t result = -1;
    if (sTxt.isEmpty()) return result;
    QString key = sTxt;
    // The one-line form is the search key: "A\r\nB" is looked up and stored as "A B", so texts
    // that differ only in their breaks share one row. The position list is what tells the breaks
    // from ordinary blanks.
    key.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    key = rt::Trim(key);
    if (key.isEmpty()) return result;
    const Run run = Bracketed(WarningReport("TextInToDB"), [&] {
        dbc::Connection& c = connection();
        dbc::Transaction tx(c);
        // Built with the key as parameter 2, because in the DELETE below parameter 1 is the id of
        // the row to keep.
        const QString where = Eq(sTbl, sFld, 2);
        // A failed count is reported by RecordsCount itself and gives 0.
        const int32_t count = RecordsCount(sTbl, sFld, key);
        // Relies on the dictionary naming its id column after the text column, as in NAIM and
        // NAIM_ID.
        const QString idCol = Col(sFld + QStringLiteral("_ID"));
        if (count < 0) {
            m_writeFailed = true;
            result = 0;
        } else if (count == 0) {
            result = c.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)")
                                   .arg(Tbl(sTbl), Col(sFld), Col(sFldCrLf)),
                               {key, sNumCrLf});
        } else {
            // Duplicates keep their first row, which carries the other columns on (plural,
            // section, masks, densities, flags); only the surplus rows go.
            const dbc::Value keep = c.scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3")
                                                 .arg(idCol, Tbl(sTbl), Eq(sTbl, sFld, 1)),
                                             {key});
            if (count > 1)
                c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 <> ?1")
                              .arg(Tbl(sTbl), where, idCol),
                          {keep, key});
            // Addresses the kept row by id and replaces only its break list. An empty sNumCrLf
            // overwrites the old list too, so the last stored layout of a text wins for every
            // document that uses it.
            result = c.execute(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2")
                                   .arg(Tbl(sTbl), Col(sFldCrLf), idCol),
                               {sNumCrLf, keep});
        }
        tx.commit();
    });
    // Overrides whatever a statement had already put into the result before the run failed.
    if (run == Run::Failed) {
        m_writeFailed = true;
        result = -1;
    }
    return result;
}

// Adds a new DOCUS row and returns the insert's result, or -1 on failure. It does not look for an
// existing row; AttribsToDB does that first, inside its transaction.
int32_t clsDesiDocDB::DocuAttribsInsert(clsAttDoc& oAD, const QString& sCmpu, const QString& sUser)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("DocuAttribsInsert"), [&] {
        QStringList names, marks;
        dbc::Params params;
        for (const ColumnMember& m : docusColumns()) {
            // The value is appended before its mark is made, so the size of the list is the
            // 1-based number of that value: the first column gets ?1. Names, marks and values must
            // grow together, or values land in the wrong columns.
            params << storedText(oAD, m);
            names << Col(m.column);
            marks << QStringLiteral("?%1").arg(params.size());
        }
        // These three columns are no members of the record, so they are missing from docusColumns
        // and are added by hand here and in the update.
        for (const auto& [column, value] :
             {std::pair{"CMPU", sCmpu}, std::pair{"USR", sUser}, std::pair{"NOW", NowText()}}) {
            params << value;
            names << QLatin1String(column);
            marks << QStringLiteral("?%1").arg(params.size());
        }
        result = connection().execute(QStringLiteral("INSERT INTO DOCUS (%1) VALUES (%2)")
                                          .arg(names.join(u','), marks.join(u',')),
                                      params);
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Rewrites the row with the given id from the whole record, so members that are empty in the
// record also empty their columns. Failure gives 0, the same as no row changed; AttribsToDB
// accepts only 1.
int32_t clsDesiDocDB::DocuAttribsUpdate(clsAttDoc& oAD, int32_t rid, const QString& sCmpu,
                                        const QString& sUser)
{
    int32_t result = 0;
    const Run run = Bracketed(WarningReport("DocuAttribsUpdate"), [&] {
        // Without this the empty designation of the record would wipe out the one stored in the
        // row.
        const bool keepOboz = oAD.aOboz().isEmpty(); // a row found by project and model file
        QStringList sets;
        dbc::Params params;
        for (const ColumnMember& m : docusColumns()) {
            // Skipped before anything is appended, so the parameter numbers of the remaining
            // columns stay without a gap.
            if (keepOboz && m.column == QLatin1String("OBOZ")) continue;
            params << storedText(oAD, m);
            sets << QStringLiteral("%1 = ?%2").arg(Col(m.column)).arg(params.size());
        }
        for (const auto& [column, value] :
             {std::pair{"CMPU", sCmpu}, std::pair{"USR", sUser}, std::pair{"NOW", NowText()}}) {
            params << value;
            sets << QStringLiteral("%1 = ?%2").arg(QLatin1String(column)).arg(params.size());
        }
        // The id goes in last, so its number is the final size of the list, whether or not OBOZ
        // was left out.
        params << rid;
        result = connection().execute(QStringLiteral("UPDATE DOCUS SET %1 WHERE DOCU_ID = ?%2")
                                          .arg(sets.join(u','))
                                          .arg(params.size()),
                                      params);
    });
    if (run == Run::Failed) result = 0;
    return result;
}

// Returns true only when exactly one row was inserted or updated and no dictionary write failed. A
// failed dictionary write does not stop the row from being stored, so false does not mean that
// nothing was written.
bool clsDesiDocDB::AttribsToDB(clsAttDoc& attDoc, const QString& sCmpu, const QString& sUser)
{
    bool result = false;
    const Run run = Bracketed(WarningReport("AttribsToDB"), [&] {
        dbc::Connection& c = connection();
        // The dictionaries and the row of the document are one unit: a second writer of the
        // same new document waits and then finds the row this one wrote.
        dbc::Transaction tx(c);
        // Cleared for each store, so that a failure left by an earlier call does not spoil this
        // one.
        m_writeFailed = false;
        AttrToDB(QStringLiteral("PROJS"), QStringLiteral("PROJ"), attDoc.aProj());
        // JOB4 takes aAddb because the matching surname, aAddf, is fourth in the list below and
        // goes to FAM4. JOB7 to JOB9 pair with FAM7 to FAM9 in the same way.
        AttrToDB(QStringLiteral("JOBS"), QStringLiteral("JOB4"), attDoc.aAddb());
        AttrToDB(QStringLiteral("JOBS"), QStringLiteral("JOB7"), attDoc.aJob7());
        AttrToDB(QStringLiteral("JOBS"), QStringLiteral("JOB8"), attDoc.aJob8());
        AttrToDB(QStringLiteral("JOBS"), QStringLiteral("JOB9"), attDoc.aJob9());
        const QString surnames[] = {attDoc.aDesi(), attDoc.aChec(), attDoc.aTcon(),
                                    attDoc.aAddf(), attDoc.aNcon(), attDoc.aAppr(),
                                    attDoc.aFam7(), attDoc.aFam8(), attDoc.aFam9()};
        // The position in the list decides the column: aDesi at index 0 goes to FAM1, aFam9 at
        // index 8 to FAM9. Reordering the list would put surnames into the wrong dictionaries.
        for (int row = 0; row < 9; ++row)
            AttrToDB(QStringLiteral("FAMIS"), QStringLiteral("FAM%1").arg(row + 1), surnames[row]);
        // Each of the three texts is passed with its break list, which TextInToDB writes to the
        // CAD column of the dictionary.
        TextInToDB(QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("CAD"),
                   attDoc.aNaimDB(), attDoc.NaimCrLf());
        TextInToDB(QStringLiteral("MATES"), QStringLiteral("MATE"), QStringLiteral("CAD"),
                   attDoc.aMateDB(), attDoc.MateCrLf());
        TextInToDB(QStringLiteral("FIRMS"), QStringLiteral("FIRM"), QStringLiteral("CAD"),
                   attDoc.aFirmDB(), attDoc.FirmCrLf());
        // Taken before the lookup and the row write, so that it speaks for the dictionaries alone;
        // the row has its own answer in `stored`.
        const bool dictionariesFailed = m_writeFailed;
        int32_t rid = 0;
        // The answer chooses the path: 0 inserts, 1 updates the row whose id came back in rid, and
        // any other value leaves DOCUS untouched.
        const int32_t found = DocumIsExist(attDoc, rid);
        bool stored = false;
        if (found == 0) {
            stored = DocuAttribsInsert(attDoc, sCmpu, sUser) == 1;
        } else if (found == 1) {
            stored = DocuAttribsUpdate(attDoc, rid, sCmpu, sUser) == 1;
        }
        // Commits on every path that gets here, so the dictionary entries stay even when the row
        // was neither inserted nor updated.
        tx.commit();
        // The messages wait until the row lock is given up.
        if (found == -1)
            ReportProgram(QStringLiteral("Документ в базу данных не добавлен"));
        else if (found != 0 && found != 1)
            ReportProgram(QStringLiteral("В базе данных более одной записи документа"));
        // A dictionary write that failed has been reported; the store as a whole is not a success.
        result = stored && !dictionariesFailed;
    });
    if (run == Run::Failed) result = false;
    return result;
}

// Writes the CAD material and its density to the MATES entry of the record's material. It never
// adds an entry: a material not yet in the dictionary changes no row, so TextInToDB has to have
// stored it before.
int32_t clsDesiDocDB::MateAIToDB(clsAttDoc& attDoc)
{
    int32_t result = -1;
    const QString partMate = attDoc.aPartMate(), mate = attDoc.aMateDB(), dens = attDoc.aPartDens();
    // Both names are required and a missing one gives -1. The density is not checked, and an empty
    // one replaces the stored value.
    if (partMate.isEmpty() || mate.isEmpty()) return result;
    const Run run = Bracketed(WarningReport("MateAIToDB"), [&] {
        result = connection().execute(
            QStringLiteral("UPDATE MATES SET MATEAI = ?1, DENSAI = ?2 WHERE ") +
                Eq(QStringLiteral("MATES"), QStringLiteral("MATE"), 3),
            {partMate, dens, mate});
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Fills the record from its DOCUS row, the record itself supplying the search values. "Excel"
// searches by designation and change, "FileAI" by project and model file, plus the designation
// when there is one. Only the FileAI query sets the result: 1 for exactly one match, otherwise 0.
int32_t clsDesiDocDB::AttribsFromDOCUS(clsAttDoc& attDoc, const QString& sQueryType)
{
    int32_t result = -1;
    Bracketed(WarningReport("AttribsFromDOCUS"), [&] {
        const QString oboz = attDoc.aOboz(), proj = attDoc.aProj(), fileAI = attDoc.aFileAI();
        QString where;
        dbc::Params params;
        // Matched with exact case, unlike "FileAI" below. A row whose IZME is null is accepted
        // whatever change the record holds.
        if (sQueryType == QLatin1String("Excel")) {
            where = Eq(QStringLiteral("DOCUS"), QStringLiteral("OBOZ"), 1) +
                    QStringLiteral(" AND (") +
                    Eq(QStringLiteral("DOCUS"), QStringLiteral("IZME"), 2) +
                    QStringLiteral(" OR IZME IS NULL)");
            params << oboz << attDoc.aIzme();
        } else if (sQueryType.compare(QLatin1String("FileAI"), Qt::CaseInsensitive) == 0) {
            const int32_t count =
                oboz.isEmpty()
                    ? RecordsCount(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), proj,
                                   QStringLiteral("FILEAI"), fileAI)
                    : RecordsCount(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), proj,
                                   QStringLiteral("FILEAI"), fileAI, QStringLiteral("OBOZ"), oboz);
            // Covers no match, several matches and a failed count alike; the record is left as it
            // was.
            if (count != 1) {
                result = 0;
                return;
            }
            result = 1;
            if (oboz.isEmpty()) {
                where = Eq(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), 1) +
                        QStringLiteral(" AND ") +
                        Eq(QStringLiteral("DOCUS"), QStringLiteral("FILEAI"), 2);
                params << proj << fileAI;
            } else {
                where = Eq(QStringLiteral("DOCUS"), QStringLiteral("OBOZ"), 1);
                params << oboz;
            }
        } else {
            throw rt::Error(QStringLiteral("Неизвестный вид запроса \"%1\"").arg(sQueryType));
        }
        dbc::Recordset rs = connection().query(QStringLiteral("SELECT * FROM DOCUS WHERE ") +
                                                   where + QStringLiteral(" ORDER BY DOCU_ID"),
                                               params);
        // The record is cleared only once a row is in hand, so a search that finds nothing does
        // not cost the caller the attributes already there.
        if (rs.eof()) return;
        attDoc.Clear();
        for (const ColumnMember& m : docusReadOrder())
            attDoc.Set(m.member, FieldToStr(rs, m.column));
    });
    return result;
}

// Reads only the title-page columns and the extra signature rows into the record; the other
// members keep their values, since nothing is cleared. Returns 1 when a row was read, 0 when none
// was found, and -1 on failure or when the record has no usable key.
int32_t clsDesiDocDB::TitlePageFromDOCUS(clsAttDoc& attDoc)
{
    int32_t result = -1;
    const QString oboz = attDoc.aOboz(), proj = attDoc.aProj(), fileAI = attDoc.aFileAI();
    QString where;
    dbc::Params params;
    // The designation alone is enough and takes precedence. Without it both the project and the
    // model file are needed.
    if (!oboz.isEmpty()) {
        where = Eq(QStringLiteral("DOCUS"), QStringLiteral("OBOZ"), 1);
        params << oboz;
    } else if (!proj.isEmpty() && !fileAI.isEmpty()) {
        where = Eq(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), 1) + QStringLiteral(" AND ") +
                Eq(QStringLiteral("DOCUS"), QStringLiteral("FILEAI"), 2);
        params << proj << fileAI;
    } else {
        return result;
    }
    const Run run = Bracketed(WarningReport("TitlePageFromDOCUS"), [&] {
        // Of several rows the first is the one a store keeps and rewrites.
        dbc::Recordset rs = connection().query(QStringLiteral("SELECT * FROM DOCUS WHERE ") +
                                                   where + QStringLiteral(" ORDER BY DOCU_ID"),
                                               params);
        // Set only after the query has run, so 0 means that the row is absent, while a query that
        // fails leaves -1.
        result = 0;
        if (rs.eof()) return;
        for (const ColumnMember& m : docusReadOrder()) {
            // OBOZ_LU falls outside this prefix, so it is not read here, although AttribsFromDOCUS
            // does read it.
            if (m.column.startsWith(QLatin1String("TIT_"))) {
                attDoc.Set(m.member, FieldToStr(rs, m.column));
            } else if (m.column.size() == 4 && (m.column.startsWith(QLatin1String("JOB")) ||
                                                m.column.startsWith(QLatin1String("FAM")) ||
                                                m.column.startsWith(QLatin1String("DAT")))) {
                // The extra signature rows have no place in the title block either: the row
                // is what the document holds of them.
                const QString member =
                    QLatin1Char('a') + m.column.left(1) + m.column.mid(1).toLower();
                const QString value = FieldToStr(rs, m.column);
                // The same value goes to two members: JOB7 sets aJob7First and then aJob7.
                attDoc.SetByName(member + QStringLiteral("First"), value);
                attDoc.SetByName(member, value);
            }
        }
        result = 1;
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Lists designations with their first uses, closed by one row of two empty texts. A failed run
// gives a table without even that row, so callers must not count on a last row being there.
TextTable clsDesiDocDB::PrimaryUsed()
{
    TextTable rows, result;
    bool kept = false;
    KeptRead read = keptReadOf({QStringLiteral("PrimaryUsed")});
    const Run run = Bracketed(WarningReport("PrimaryUsed"), [&] {
        // The table read before serves while the file reads as it did then.
        if (const TextTable* k = keptRead(m_keptTables, read)) {
            result = *k;
            kept = true;
            return;
        }
        rows.reserve(20001);
        // The sort is part of the method: the loop below compares neighbours only, so rows of one
        // designation have to stand together. DOCU_ID settles the order among them, and with it
        // which row wins between equal change numbers.
        dbc::Recordset rs = connection().query(QStringLiteral(
            "SELECT OBOZ, PERV, IZME FROM DOCUS WHERE OBOZ IS NOT NULL AND OBOZ <> '' "
            "AND PERV IS NOT NULL AND PERV <> '' ORDER BY OBOZ COLLATE JETCI, DOCU_ID"));
        for (; !rs.eof(); rs.moveNext())
            rows.append({FieldToStr(rs, QStringLiteral("OBOZ")),
                         FieldToStr(rs, QStringLiteral("PERV")),
                         FieldToStr(rs, QStringLiteral("IZME"))});
    });
    if (run != Run::Done) return {};
    if (kept) return result;
    // Text that is no whole number, the empty text included, counts as change 0.
    auto changeNumber = [](const QString& izme) {
        bool ok = false;
        const long long n = izme.trimmed().toLongLong(&ok);
        return ok ? n : 0;
    };
    result.reserve(rows.size() + 1);
    // Three rows of one designation with changes "", "2" and "1" give three entries: the first two
    // take the first use of change 2, the third that of change 1, because the search looks only
    // forward.
    for (int i = 0; i < rows.size(); ++i) {
        // Each row gives one entry: the first use of the highest change of its designation
        // from this row on, the last one winning among equal numbers.
        int chosen = i;
        // Starting from 0 with >= lets rows without a number replace one another, so the last of
        // them is taken when no row has a higher change.
        long long greatest = 0;
        for (int r = i; r < rows.size() && rows.at(r).at(0) == rows.at(i).at(0); ++r) {
            const long long n = changeNumber(rows.at(r).at(2));
            if (n >= greatest) {
                greatest = n;
                chosen = r;
            }
        }
        result.append({rows.at(chosen).at(0), rows.at(chosen).at(1)});
    }
    result.append(QStringList(2));
    // Reached only after a good read, and the table is kept with its closing empty row, so a later
    // call served from the kept tables returns the same content as this one.
    keepRead(m_keptTables, read, result);
    return result;
}
