// Document kinds (table TDOCS): lists and table, ordering by weight, code and name lookups.
#include "db/clsDesiDocDB.h"

#include "core/QuickSort.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

// Sorts the rows l to h, both included, by column 11, where DocTypeFromDB puts WDOC. The
// comparison is by text, so "10" comes before "9". Each row in the range needs at least 12
// columns, as the key is read by direct index.
void clsDesiDocDB::SortTDocByWeight(TextTable& a, int32_t l, int32_t h)
{
    velto::QuickSortScheme(
        l, h, [&](int e) -> const QString& { return a[e][11]; },
        [](const QString& x, const QString& y) { return x.compare(y); },
        [&](int x, int y) { std::swap(a[x], a[y]); });
}

// Works in two ways. With both sID and sNumb given, that one kind gets the number. Otherwise
// arrTDocDB is sorted in place, which the caller sees, and every row is numbered by its new
// position. The result is the sum of the changed rows.
int32_t clsDesiDocDB::DocTypeShift(const QString& sID, const QString& sNumb, TextTable& arrTDocDB)
{
    int32_t result = 0;
    Bracketed(WarningReport("DocTypeShift"), [&] {
        dbc::Connection& c = connection();
        const QString sql = QStringLiteral("UPDATE TDOCS SET NUMB = ?1 WHERE TDOC_ID = ?2");
        // An id that is not a whole number throws, and so does the empty text that a row without
        // columns yields. In the renumbering loop this stops the work at that row, leaving the
        // later ones with their old numbers.
        auto idOf = [](const QString& text) {
            bool ok = false;
            const qlonglong id = text.trimmed().toLongLong(&ok);
            if (!ok) throw rt::Error(QStringLiteral("Несоответствие типов: \"%1\"").arg(text), 13);
            return id;
        };
        if (!sID.isEmpty() && !sNumb.isEmpty()) {
            result = c.execute(sql, {sNumb, idOf(sID)});
        } else {
            SortTDocByWeight(arrTDocDB, 0, int32_t(arrTDocDB.size()) - 1);
            for (int32_t r = 0; r < arrTDocDB.size(); ++r) {
                // NUMB is sorted as text by DocTypeFromDB, so the zeros keep text order equal to
                // numeric order through 999: 7 becomes "007" and 42 becomes "042", while 1000 is
                // written as it is.
                const QString numb = r < 1000 ? QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'))
                                              : QString::number(r);
                result += c.execute(sql, {numb, idOf(arrTDocDB[r].value(0))});
            }
        }
    });
    return result;
}

// The flags choose both the filter and the shape of the result. CAD and specification together
// give the table and leave fld unused for the reading; any other combination gives a list of the
// fld column. CAD is tested first, then specification or bForWordESKD, then bforWordSPDS; with no
// flag set all kinds are listed.
clsDesiDocDB::DocTypes clsDesiDocDB::DocTypeFromDB(const QString& fld, bool bForCAD, bool bForSpec,
                                                   bool bForWordESKD, bool bforWordSPDS)
{
    DocTypes result;
    bool kept = false;
    // The key packs the flags into one number, so CAD with specification is 3 and bforWordSPDS
    // alone is 8. Another column or another set of flags therefore never shares a kept result.
    KeptRead read = keptReadOf({QStringLiteral("TDOCS"), fld,
                                QString::number(int(bForCAD) + 2 * int(bForSpec) +
                                                4 * int(bForWordESKD) + 8 * int(bforWordSPDS))});
    const Run run = Bracketed(WarningReport("DocTypeFromDB"), [&] {
        // The kinds read before serve while the file reads as it did then.
        if (const DocTypes* k = keptRead(m_docKinds, read)) {
            result = *k;
            kept = true;
            return;
        }
        // WDOC is compared as the database compares texts; ?1..?3 are "3", "2", "3".
        const QString spec = QStringLiteral(
            "((LEN(WDOC) > 3 AND WDOC > ?2 COLLATE JETCI) OR WDOC > ?3 COLLATE JETCI)");
        // With digits in their usual order, a WDOC of "250" passes the CAD filter, being three
        // characters long and below "3". "2501" passes the specification filter through its
        // length, and "300" passes it by following "3".
        QString where;
        bool filtered = true;
        if (bForCAD && bForSpec) {
            where = QStringLiteral("COALESCE(SPDS, 0) = 0");
            result.isTable = true;
        } else if (bForCAD)
            where = QStringLiteral("LEN(WDOC) = 3 AND WDOC < ?1 COLLATE JETCI");
        else if (bForSpec || bForWordESKD)
            where = spec;
        else if (bforWordSPDS)
            where = QStringLiteral("COALESCE(SPDS, 0) <> 0");
        else
            filtered = false;

        // A filtered read starts with one blank entry or row, which the first value found
        // overwrites. If nothing matches, that blank is what the caller gets, whereas an
        // unfiltered read without values gives an empty list.
        if (result.isTable)
            result.table = TextTable(1, QStringList(12));
        else if (filtered)
            result.list = QStringList{QString()};
        dbc::Connection& c = connection();
        QString sql = QStringLiteral("SELECT * FROM TDOCS");
        dbc::Params params;
        // Parameters are bound by position. The specification filter uses only ?2 and ?3, yet
        // needs three values, the first one merely filling the place of ?1. The SPDS filters take
        // none.
        if (!where.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + where;
            if (where.contains(QLatin1String("?3")))
                params = {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3")};
            else if (where.contains(QLatin1String("?1")))
                params = {QStringLiteral("3")};
        }
        sql += QStringLiteral(" ORDER BY NUMB COLLATE JETCI");
        // The list's column is checked against the vocabulary before any row is read.
        const QString column = result.isTable ? QString() : QString(Col(fld)).remove(u'"');
        dbc::Recordset rs = c.query(sql, params);
        int n = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (result.isTable) {
                if (result.table.size() < n + 1) result.table.resize(n + 1, QStringList(12));
                const QString tdoc = FieldToStr(rs, QStringLiteral("TDOC"));
                // Column positions are a contract with the other methods: DocTypeShift takes the
                // id from column 0 and SortTDocByWeight the key from column 11. Columns 1 to 3 and
                // 8 are left blank.
                result.table[n] =
                    QStringList{FieldToStr(rs, QStringLiteral("TDOC_ID")),
                                QString(),
                                QString(),
                                QString(),
                                FieldToStr(rs, QStringLiteral("CDOC")),
                                tdoc,
                                BreaksToCrLf(tdoc, FieldToStr(rs, QStringLiteral("SP"))),
                                FieldToStr(rs, QStringLiteral("SDOC")),
                                QString(),
                                FieldToStr(rs, QStringLiteral("GDOC")),
                                FieldToStr(rs, QStringLiteral("NUMB")),
                                FieldToStr(rs, QStringLiteral("WDOC"))};
                ++n;
            } else {
                const dbc::Value v = rs.field(column);
                // A null does not advance n, so the list has no gaps.
                if (v.isNull()) continue;
                // The count covers the whole of TDOCS, not just the filtered rows, so a name gets
                // its code even when its namesake is filtered out. The three spaces are the mark
                // by which DocumCodeByDocumType finds the code again.
                QString entry = dbc::valueText(v);
                // Equal names of different kinds stay apart by their code.
                if (column == QLatin1String("TDOC") &&
                    RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("TDOC"), entry) > 1)
                    entry += QStringLiteral("   ") + FieldToStr(rs, QStringLiteral("CDOC"));
                if (result.list.size() < n + 1) result.list.resize(n + 1);
                result.list[n] = entry;
                ++n;
            }
        }
    });
    // The caller still learns which shape was asked for, but gets none of the rows read before the
    // failure.
    if (run == Run::Failed) return DocTypes{result.isTable, {}, {}};
    // Only a completed fresh read is kept; a run without a connection must not be served later as
    // if the table were empty.
    if (run == Run::Done && !kept) keepRead(m_docKinds, read, result);
    return result;
}

QString clsDesiDocDB::DocumCodeByDocumType(const QString& sTdoc, const QString& sCdoc)
{
    QString result;
    // An entry that DocTypeFromDB extended carries its own code, so no database is needed: in
    // "Name   AB" the spaces are found at 4, and trimming the rest gives "AB".
    const qsizetype at = sTdoc.indexOf(QLatin1String("   "));
    if (at >= 0) return rt::Trim(sTdoc.mid(at));
    Bracketed(WarningReport("DocumCodeByDocumType"), [&] {
        // A name shared by several kinds cannot decide the code, so the caller's sCdoc is
        // returned. An unknown name gives an empty text.
        const int32_t count = RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("TDOC"), sTdoc);
        if (count > 1) {
            result = sCdoc;
        } else if (count == 1) {
            dbc::Recordset rs =
                connection().query(QStringLiteral("SELECT CDOC FROM TDOCS WHERE %1")
                                       .arg(Eq(QStringLiteral("TDOCS"), QStringLiteral("TDOC"), 1)),
                                   {sTdoc});
            if (!rs.eof()) result = FieldToStr(rs, QStringLiteral("CDOC"));
        }
    });
    return result;
}

// If several kinds share the code, the first by NUMB gives the name. The name comes back without
// the code suffix, so turning a shared name back into its code needs sCdoc passed to
// DocumCodeByDocumType. An unknown code gives an empty text.
QString clsDesiDocDB::DocumTypeByDocumCode(const QString& sCdoc)
{
    QString result;
    Bracketed(WarningReport("DocumTypeByDocumCode"), [&] {
        if (RecordsCount(QStringLiteral("TDOCS"), QStringLiteral("CDOC"), sCdoc) >= 1) {
            dbc::Recordset rs = connection().query(
                QStringLiteral("SELECT TDOC FROM TDOCS WHERE %1 ORDER BY NUMB COLLATE JETCI")
                    .arg(Eq(QStringLiteral("TDOCS"), QStringLiteral("CDOC"), 1)),
                {sCdoc});
            if (!rs.eof()) result = FieldToStr(rs, QStringLiteral("TDOC"));
        }
    });
    return result;
}
