// Generic record operations on any table of the vocabulary.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"

// Counts, finds and deletes rows by column values, binding the values as parameters and passing
// the caller's table and column names through Tbl, Col and Eq. Database work runs inside Bracketed
// with a warning report, and the numeric methods start from -1, so that value means no answer
// rather than no rows. RecordsCount and DocumIsExist take their SQL from the cache behind
// lookupTexts; the other look-ups and the deletes build it per call. DocumIsExist also writes,
// because it removes duplicate rows of the document it finds.
int32_t clsDesiDocDB::RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                                   const QString& fld2, const QString& vlu2, const QString& fld3,
                                   const QString& vlu3)
{
    int32_t rid = 0;
    return RecordsCount(tbl, fld1, vlu1, fld2, vlu2, fld3, vlu3, rid);
}

// Returns the statements kept under key, calling make only on a miss. The reference points into
// the cache, which a later call may clear or grow, so use it before calling lookupTexts again.
template <class Make>
const clsDesiDocDB::LookupTexts& clsDesiDocDB::lookupTexts(const LookupKey& key, Make&& make) const
{
    // Texts are kept for one connection generation only; a changed number empties the cache before
    // the search. Without a connection the generation counts as 0.
    const quint64 generation = m_conn ? m_conn->keysGeneration() : 0;
    if (generation != m_lookupGeneration) {
        m_lookupTexts.clear();
        m_lookupGeneration = generation;
    }
    if (const auto known = m_lookupTexts.constFind(key); known != m_lookupTexts.cend())
        return *known;
    // Built before the cache is touched: if make throws, as Tbl does for an unknown table, nothing
    // is stored.
    LookupTexts texts = make();
    // At 256 entries the whole cache is dropped rather than one entry, so the insert below then
    // leaves exactly one.
    if (m_lookupTexts.size() >= 256) m_lookupTexts.clear();
    return *m_lookupTexts.insert(key, std::move(texts));
}

// Returns -1 when vlu1 is empty, otherwise the number of matching rows. rid is written only when
// exactly one row matches and the table is one of the three with a known id column; in other cases
// the caller's value stays.
int32_t clsDesiDocDB::RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                                   const QString& fld2, const QString& vlu2, const QString& fld3,
                                   const QString& vlu3, int32_t& rid)
{
    int32_t result = -1;
    if (vlu1.isEmpty()) return result;
    Bracketed(WarningReport("RecordsCount"), [&] {
        // The report names what was counted after the description.
        try {
            dbc::Connection& c = connection();
            // A pair takes part when its column is named, even with an empty value.
            const LookupTexts& sql = lookupTexts({0, tbl, fld1, fld2, fld3}, [&] {
                QString where = Eq(tbl, fld1, 1);
                int n = 1;
                // Markers are numbered by the columns actually named. With fld2 empty and fld3
                // given, fld3 becomes ?2, and the parameters below skip vlu2 in the same way.
                for (const QString* fld : {&fld2, &fld3})
                    if (!fld->isEmpty()) where += QStringLiteral(" AND ") + Eq(tbl, *fld, ++n);
                // For other tables key stays empty, no id statement is made and rid is left alone.
                QString key;
                if (tbl == QLatin1String("DOCUMS"))
                    key = QStringLiteral("DOCUM_ID");
                else if (tbl == QLatin1String("MATES"))
                    key = QStringLiteral("MATE_ID");
                else if (tbl == QLatin1String("PRCHS"))
                    key = QStringLiteral("PRCH_ID");
                LookupTexts made;
                made.count =
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Tbl(tbl), where);
                if (!key.isEmpty())
                    made.id =
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(Col(key), Tbl(tbl), where);
                return made;
            });
            // These conditions must mirror the ones that built the WHERE text, or values would be
            // bound to the wrong markers.
            dbc::Params params{vlu1};
            if (!fld2.isEmpty()) params << vlu2;
            if (!fld3.isEmpty()) params << vlu3;
            result = int32_t(c.scalar(sql.count, params).toLongLong());
            if (result == 1 && !sql.id.isEmpty()) {
                const dbc::Value id = c.scalar(sql.id, params);
                if (!id.isNull()) rid = int32_t(id.toLongLong());
            }
        } catch (const dbc::BusyError&) {
            throw; // says itself what happened, and is said once for a batch
        } catch (const std::exception& e) {
            // Adds table, column and value to the description, then throws again so that the
            // bracket's report shows them.
            throw rt::Error(velto::DescriptionOf(e) + tbl + fld1 + vlu1);
        }
    });
    return result;
}

// Finds a document by designation or, when that is empty, by project and file together. Returns -1
// when neither key is complete, 0 when no row matches and 1 when one does, with its id in rid. It
// is not a pure test: of rows 12, 30 and 41 with the same key it keeps 12, deletes the other two
// and still returns 1.
int32_t clsDesiDocDB::DocumIsExist(const QString& sProj, const QString& sOboz,
                                   const QString& sFileAI, int32_t& rid)
{
    int32_t result = -1;
    Bracketed(WarningReport("DocumIsExist"), [&] {
        dbc::Params params;
        int kind = 0;
        if (!sOboz.isEmpty()) {
            kind = 1;
            params << sOboz;
        } else if (!sProj.isEmpty() && !sFileAI.isEmpty()) {
            kind = 2;
            params << sProj << sFileAI;
        } else {
            return;
        }
        dbc::Connection& c = connection();
        // The kind, 1 or 2, is part of the key and keeps these texts apart from those of
        // RecordsCount, which uses 0.
        const LookupTexts& sql = lookupTexts({kind, QStringLiteral("DOCUS"), {}, {}, {}}, [&] {
            const QString docus = QStringLiteral("DOCUS");
            const QString where = kind == 1 ? Eq(docus, QStringLiteral("OBOZ"), 1)
                                            : Eq(docus, QStringLiteral("PROJ"), 1) +
                                                  QStringLiteral(" AND ") +
                                                  Eq(docus, QStringLiteral("FILEAI"), 2);
            // The id to keep takes the marker after the search values: ?2 for a designation, ?3
            // for project and file. That is why it is appended last to del.
            return LookupTexts{QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE ") + where,
                               QStringLiteral("SELECT MIN(DOCU_ID) FROM DOCUS WHERE ") + where,
                               QStringLiteral("DELETE FROM DOCUS WHERE %1 AND DOCU_ID <> ?%2")
                                   .arg(where)
                                   .arg(params.size() + 1)};
        });
        // Counting, keeping one row and removing its duplicates is one unit: a second writer
        // never sees half of it, and the document keeps its row.
        dbc::Transaction tx(c);
        result = int32_t(c.scalar(sql.count, params).toLongLong());
        if (result >= 1) {
            const int32_t keep = int32_t(c.scalar(sql.id, params).toLongLong());
            if (result > 1) {
                dbc::Params del = params;
                del << keep;
                c.execute(sql.remove, del);
            }
            rid = keep;
            result = 1;
        }
        tx.commit();
    });
    return result;
}

// Returns the number of rows deleted, 0 when none had the id, or -1 on failure. The id is compared
// directly as a number, without Eq.
int32_t clsDesiDocDB::RecordIsDelete(const QString& tbl, const QString& fld, int32_t rid)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("RecordIsDelete"), [&] {
        result = connection().execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(Tbl(tbl), Col(fld)), {rid});
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Deletes every row whose column equals the value, not just one, and returns how many went or -1
// on failure. An empty value is not turned away here.
int32_t clsDesiDocDB::RecordDeleteByVal(const QString& tbl, const QString& fld, const QString& sVal)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("RecordDeleteByVal"), [&] {
        result = connection().execute(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tbl(tbl), Eq(tbl, fld, 1)), {sVal});
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Returns a count, not a yes or no: three matches give 3 and a failure gives -1, so a caller must
// test for greater than 0.
int32_t clsDesiDocDB::RecordIsExist(const QString& sTbl, const QString& sFld, const QString& sVlu)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("RecordIsExist"), [&] {
        result = int32_t(connection()
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                         .arg(Tbl(sTbl), Eq(sTbl, sFld, 1)),
                                     {sVlu})
                             .toLongLong());
    });
    if (run == Run::Failed) result = -1;
    return result;
}

// Compares names without regard to case. A failure to read the table list also gives false, so
// callers treat it like a missing table.
bool clsDesiDocDB::TableIsExist(const QString& tblName)
{
    bool found = false;
    Bracketed(WarningReport("TableIsExist"), [&] {
        const QStringList tables = connection().tables();
        for (const QString& t : tables)
            if (t.compare(tblName, Qt::CaseInsensitive) == 0) {
                found = true;
                return;
            }
    });
    return found;
}

bool clsDesiDocDB::FieldIsExist(const QString&, const QString&) const
{
    return false;
}

// Returns the id from the first row the query yields. An empty text, no match, a null id and a
// failure all give -1. The query sets no order, so with several matches no particular row is
// promised.
int32_t clsDesiDocDB::IDFromDB(const QString& tbl, const QString& fldID, const QString& fld,
                               const QString& txt)
{
    int32_t result = -1;
    if (txt.isEmpty()) return result;
    const Run run = Bracketed(WarningReport("IDFromDB"), [&] {
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(Col(fldID), Tbl(tbl), Eq(tbl, fld, 1)),
            {txt});
        if (!rs.eof()) {
            const dbc::Value v = rs.field(0);
            if (!v.isNull()) result = int32_t(v.toLongLong());
        }
    });
    if (run == Run::Failed) result = -1;
    return result;
}
