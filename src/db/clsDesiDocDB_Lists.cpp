// Choice lists of standard items, other purchased items and materials, and the order of a
// standard-items list: by standard, then by the name in front of the standard.
#include "db/clsDesiDocDB.h"

#include "core/QuickSort.h"
#include "core/clsFunc.h"
#include "platform/runtime/Error.h"

namespace {

// A Jet LIKE pattern that matches the text literally.
QString likeLiteral(const QString& text)
{
    QString out;
    for (QChar c : text) {
        // Each wildcard is wrapped as a class of one character, so "A_1%" becomes "A[_]1[%]" and
        // matches only that text.
        if (c == u'%' || c == u'_' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

// Sorts the entries l..h of a list by a key made from each entry's name (field 2); an entry
// moves with its fields 0..ub1.
template <typename KeyOfName>
void sortByNameKey(TextTable& arrStan, int ub1, int l, int h, const KeyOfName& keyOfName)
{
    // The key is made from field 2 of the entry whenever the scheme asks for it, and keys compare
    // by character code, case-sensitively.
    velto::QuickSortScheme(
        l, h, [&](int e) { return keyOfName(arrStan.at(e).value(2)); },
        [](const QString& a, const QString& b) { return a.compare(b); },
        [&](int a, int b) {
            // Rows are swapped field by field, so every row in the range needs at least ub1 + 1
            // fields; a field beyond ub1 would stay behind with the wrong entry.
            for (int k = 0; k <= ub1; ++k)
                std::swap(arrStan[a][k], arrStan[b][k]);
        });
}

} // namespace

void clsDesiDocDB::StanPrchMateFromDB(const QString& tbl, const QString& fld,
                                      const QString& fldCrLf, TextTable& arrRec,
                                      const QStringList& arrStd, bool bStan)
{
    // The list starts as one row of five empty fields, and a reading that finds nothing leaves
    // just that row, so callers never get an empty table.
    arrRec = TextTable(1, QStringList(5));
    bool filled = false, kept = false;
    // Everything that shapes the result goes into the key, the prefixes in their order included;
    // another prefix list is another reading.
    KeptRead read = keptReadOf(QStringList{QStringLiteral("StanPrchMate"), tbl, fld, fldCrLf,
                                           QString::number(int(bStan))} +
                               arrStd);
    const Run run = Bracketed(WarningReport("StanPrchMateFromDB"), [&] {
        // The list read before serves while the file reads as it did then.
        if (const TextTable* k = keptRead(m_keptTables, read)) {
            // This return leaves only the lambda; the flag tells the code after it that the list
            // is already finished.
            arrRec = *k;
            kept = true;
            return;
        }
        // The standard condition: the name holds a prefix with a blank on each side.
        const QString name = Col(fld);
        QStringList conditions;
        dbc::Params params;
        for (const QString& prefix : arrStd) {
            // A prefix "ISO" gives "% ISO %", so a name that begins or ends with the prefix does
            // not match. The parameter is added first, so its number is the new size: ?1 for the
            // first prefix.
            params << QStringLiteral("% ") + likeLiteral(prefix) + QStringLiteral(" %");
            conditions << QStringLiteral("%1 LIKE ?%2").arg(name).arg(params.size());
        }
        // Without prefixes the condition is 0: the standard list comes out empty and its
        // complement takes in every row.
        const QString standard =
            conditions.isEmpty() ? QStringLiteral("0") : conditions.join(QStringLiteral(" OR "));
        QString where;
        // A null name makes the LIKE chain null, and NOT null is still null; COALESCE turns it
        // into 0, so both conditions stay definite.
        if (bStan)
            where =
                QStringLiteral(" WHERE COALESCE(%1, 0)").arg(QStringLiteral("(") + standard + u')');
        else if (tbl.compare(QLatin1String("MATES"), Qt::CaseInsensitive) != 0)
            where = QStringLiteral(" WHERE NOT COALESCE(%1, 0)")
                        .arg(QStringLiteral("(") + standard + u')');
        if (where.isEmpty()) params.clear(); // the materials list reads every row
        dbc::Recordset rs =
            connection().query(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3 COLLATE JETCI")
                                   .arg(Tbl(tbl), where, name),
                               params);
        const bool withUnit = fld == QLatin1String("MATE");
        const QString idField = fld + QStringLiteral("_ID");
        for (; !rs.eof(); rs.moveNext()) {
            const QString text = FieldToStr(rs, fld);
            if (text.isEmpty() || text.startsWith(QStringLiteral("Загот"))) continue;
            const QString breaks = FieldToStr(rs, fldCrLf);
            // Fields: id, an empty one, the plain text, the text with its breaks, the unit. The
            // sorts read field 2.
            QStringList entry{FieldToStr(rs, idField), QString(), text, BreaksToCrLf(text, breaks),
                              withUnit ? FieldToStr(rs, QStringLiteral("UNIT")) : QString()};
            // The first entry replaces the empty starting row; later ones are appended.
            if (!filled)
                arrRec[0] = entry;
            else
                arrRec.append(entry);
            filled = true;
        }
    });
    if (run != Run::Done || kept) return;
    // Sorting comes before keeping, so a list served again is already in order. Lists other than
    // the standard one stay in the query's order.
    if (bStan) SortByStan(arrRec, arrStd);
    keepRead(m_keptTables, read, arrRec);
}

void clsDesiDocDB::SortByStandard(TextTable& arrStan, const QStringList& arrStd, int ub1, int l,
                                  int h)
{
    if (l >= h) return;
    clsFunc& f = func();
    sortByNameKey(arrStan, ub1, l, h,
                  [&](const QString& name) { return f.StanForSort(name, arrStd); });
}

void clsDesiDocDB::SortByNaimBeforeStandart(TextTable& arrStan, const QStringList& arrStd, int ub1,
                                            int l, int h)
{
    if (l >= h) return;
    clsFunc& f = func();
    sortByNameKey(arrStan, ub1, l, h,
                  [&](const QString& name) { return f.NaimBeforeStanForSort(name, arrStd); });
}

// Sorts by standard first, then sorts each run of equal standard keys by the name before the
// standard.
void clsDesiDocDB::SortByStan(TextTable& arrStan, const QStringList& arrStd)
{
    const int last = int(arrStan.size()) - 1;
    if (last <= 0) return;
    const int ub1 = int(arrStan.at(0).size()) - 1;
    SortByStandard(arrStan, arrStd, ub1, 0, last);
    clsFunc& f = func();
    int runStart = 0;
    QString runKey = f.StanForSort(arrStan.at(0).value(2), arrStd);
    // The loop goes one step past the end to close the last run. With keys A, A, B, step 2 sorts
    // entries 0..1 and step 3 sorts 2..2, which returns at once.
    for (int e = 1; e <= last + 1; ++e) {
        const QString key = e <= last ? f.StanForSort(arrStan.at(e).value(2), arrStd) : QString();
        // The end is tested apart from the key, because a last run whose own key is empty would
        // equal the empty key used past the end.
        if (e > last || key != runKey) {
            SortByNaimBeforeStandart(arrStan, arrStd, ub1, runStart, e - 1);
            runStart = e;
            runKey = key;
        }
    }
}
