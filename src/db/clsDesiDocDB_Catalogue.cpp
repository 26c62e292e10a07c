// Catalogue reads: column lists, material lists with the frequent materials, the names cache
// and the lookups between catalogue and CAD materials.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"

namespace {

// Appends the first column's values, text as read, passing over the nulls.
void appendFirstColumn(dbc::Recordset& rs, QStringList& list)
{
    // Reading starts at the row the recordset stands on and leaves it at the end, so rs can be
    // walked only once. An empty text is not null and is still added.
    for (; !rs.eof(); rs.moveNext()) {
        const dbc::Value v = rs.field(0);
        if (!v.isNull()) list << dbc::valueText(v);
    }
}

} // namespace

// Without sFieldOrderBy each text comes out once, texts equal under JETCI being merged, and the
// values sort by themselves. With it every row counts, duplicates included, in the order of that
// other column. Table and column names are put into the SQL text because SQL cannot bind
// identifiers as parameters.
QStringList clsDesiDocDB::ExtractFromField(const QString& tbl, const QString& fld,
                                           const QString& sFieldOrderBy)
{
    QStringList list;
    const Run run = Bracketed(WarningReport("ExtractFromField"), [&] {
        const QString sql =
            sFieldOrderBy.isEmpty()
                ? QStringLiteral("SELECT DISTINCT %1 COLLATE JETCI FROM %2 ORDER BY 1")
                      .arg(Col(fld), Tbl(tbl))
                : QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 COLLATE JETCI")
                      .arg(Col(fld), Tbl(tbl), Col(sFieldOrderBy));
        dbc::Recordset rs = connection().query(sql);
        appendFirstColumn(rs, list);
    });
    // An empty list means the read did not complete. A completed read without values gives one
    // empty text instead, so its first element always exists.
    if (run != Run::Done) return {};
    if (list.isEmpty()) list << QString();
    return list;
}

QStringList clsDesiDocDB::ExtractFrequent(const QString& tbl, const QString& fld, bool bFrequent,
                                          const QString& sPartMate)
{
    QStringList list;
    const Run run = Bracketed(WarningReport("ExtractFrequent"), [&] {
        // MateObozByMateAI answers with a single empty text when it has no material to give, and
        // the break then adds nothing. The first empty name ends the copying even if others follow
        // it.
        for (const QString& m : MateObozByMateAI(sPartMate)) {
            if (m.isEmpty()) break;
            list << m;
        }
        // The heading names the kind that follows the CAD material's own entries.
        list << (bFrequent ? INFREQUENT_MATES() : FREQUENT_MATES());
        // The inner comparison yields 0 or 1, so a stored FREQUENT of -1 or 5 matches ?1 = 1 just
        // as 1 does, and a null counts as 0.
        dbc::Recordset rs = connection().query(
            QStringLiteral(
                "SELECT DISTINCT %1 COLLATE JETCI FROM %2 WHERE (COALESCE(FREQUENT, 0) <> 0) = ?1 "
                "ORDER BY 1")
                .arg(Col(fld), Tbl(tbl)),
            {bFrequent ? 1 : 0});
        appendFirstColumn(rs, list);
    });
    // Entries gathered before a failure are dropped too, so the caller gets a whole list or an
    // empty one.
    if (run != Run::Done) return {};
    return list;
}

void clsDesiDocDB::ExtractFromNAIMS()
{
    // u + 1 is the row count before the read, which decides the final size. From the 10001 rows
    // LoadCaches sets up, 300 rows read leave 300; reading 300 again is not fewer and leaves 301,
    // the last one empty.
    const qsizetype u = m_naims.size() - 1;
    Bracketed(WarningReport("ExtractFromNAIMS"), [&] {
        dbc::Recordset rs = connection().query(QStringLiteral(
            "SELECT DISTINCT NAIM COLLATE JETCI AS NAIM, NAIMS COLLATE JETCI AS NAIMS, "
            "SECT_VP COLLATE JETCI AS SECT_VP FROM NAIMS "
            "WHERE NAIM IS NOT NULL AND NAIM <> '' AND NAIMS IS NOT NULL AND NAIMS <> '' ORDER BY "
            "1"));
        // With no names in the table the cache stays as it was.
        if (rs.eof()) return;
        qsizetype written = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (written >= m_naims.size()) m_naims.resize(written + 1, QStringList(3));
            m_naims[written] = QStringList{FieldToStr(rs, QStringLiteral("NAIM")),
                                           FieldToStr(rs, QStringLiteral("NAIMS")),
                                           FieldToStr(rs, QStringLiteral("SECT_VP"))};
            ++written;
        }
        // Fewer rows than before: exactly the rows read; as many or more: one empty row after.
        if (written < u + 1)
            m_naims.resize(written);
        else
            m_naims.resize(written + 1, QStringList(3));
    });
}

QString clsDesiDocDB::MateAIByObozMate(const QString& sMate, QString& sPartDens)
{
    QString result;
    // Cleared before any early return, so the caller never keeps the density of an earlier
    // material when nothing is found.
    sPartDens.clear();
    if (sMate.isEmpty()) return result;
    Bracketed(WarningReport("MateAIByObozMate"), [&] {
        if (RecordsCount(QStringLiteral("MATES"), QStringLiteral("MATE"), sMate) >= 1) {
            // When several rows carry the same MATE, the one with the lowest MATE_ID supplies both
            // values.
            dbc::Recordset rs = connection().query(
                QStringLiteral("SELECT MATEAI, DENSAI FROM MATES WHERE %1 ORDER BY MATE_ID")
                    .arg(Eq(QStringLiteral("MATES"), QStringLiteral("MATE"), 1)),
                {sMate});
            if (!rs.eof()) {
                result = FieldToStr(rs, QStringLiteral("MATEAI"));
                sPartDens = FieldToStr(rs, QStringLiteral("DENSAI"));
            }
        }
    });
    return result;
}

QStringList clsDesiDocDB::MateObozByMateAI(const QString& sMateAI)
{
    // The single empty text stands for "no material": it is returned for an empty sMateAI, for no
    // matching row and for a failed query. Only a missing connection gives an empty list.
    QStringList list{QString()};
    if (sMateAI.isEmpty()) return list;
    const Run run = Bracketed(WarningReport("MateObozByMateAI"), [&] {
        dbc::Recordset rs =
            connection().query(QStringLiteral("SELECT MATE FROM MATES WHERE %1 ORDER BY MATE_ID")
                                   .arg(Eq(QStringLiteral("MATES"), QStringLiteral("MATEAI"), 1)),
                               {sMateAI});
        try {
            // The first row read replaces the placeholder in list, and each later row extends it,
            // so an error while fetching the third row leaves two names. The query runs before the
            // try, so its own failure still goes to Bracketed.
            QStringList read;
            for (; !rs.eof(); rs.moveNext()) {
                read << FieldToStr(rs, QStringLiteral("MATE"));
                list = read;
            }
        } catch (const rt::Error&) {
            // A failure while the rows are read keeps the rows read so far, unreported.
        }
        rs.close();
    });
    if (run == Run::NoConnection) return {};
    return list;
}
