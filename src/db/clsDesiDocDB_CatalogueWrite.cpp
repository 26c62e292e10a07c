// Catalogue writes: names, purchased items and materials with their specification break lists,
// the words of normative documents, the documents of a specification with their registration,
// and the mark of frequently used materials.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"

int32_t clsDesiDocDB::RecordInToDB(const QString& sTbl, const QString& fldText,
                                   const QString& fldCrLf, const QString& sMultiLine, int32_t rid)
{
    int32_t result = -1;
    Bracketed(WarningReport("RecordInToDB"), [&] {
        // One store is one operation: it waits once for another program's lock, and the mask
        // below joins it instead of waiting (and failing) on its own.
        dbc::Connection& c = connection();
        dbc::Transaction tx(c);
        // The specification column learns the breaks of every stored text.
        MaskToDB(sMultiLine, QStringLiteral("SP"));
        QString oneLine, breaks;
        CrLfToBreaks(sMultiLine, oneLine, breaks);
        const QString key = Col(fldText + QStringLiteral("_ID"));
        if (oneLine.isEmpty()) {
            result = c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(Tbl(sTbl), key),
                               {rid});
        } else if (rid == 0) {
            // The update refreshes the letter case of a catalogued text.
            result = UpdateElseInsert(sTbl, {fldText, fldCrLf}, {oneLine, breaks}, {fldText},
                                      {oneLine}, {fldText, fldCrLf}, {oneLine, breaks});
        } else if (rid > 0) {
            result = c.execute(QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2 WHERE %4 = ?3")
                                   .arg(Tbl(sTbl), Col(fldText), Col(fldCrLf), key),
                               {oneLine, breaks, rid});
        } else {
            throw rt::Error(QStringLiteral("Недопустимый номер записи %1").arg(rid));
        }
        tx.commit();
    });
    return result;
}

int32_t clsDesiDocDB::DocumToDB(const QString& sDocum, const QString& sDocumOld)
{
    int32_t result = -1;
    Bracketed(WarningReport("DocumToDB"), [&] {
        const QString table = QStringLiteral("DOCUMS"), word = QStringLiteral("DOCUM");
        dbc::Connection& c = connection();
        dbc::Transaction tx(c);
        int32_t rid = 0;
        if (sDocumOld.isEmpty()) {
            const int32_t count = RecordsCount(table, word, sDocum, {}, {}, {}, {}, rid);
            if (count == 0)
                result =
                    c.execute(QStringLiteral("INSERT INTO DOCUMS (DOCUM) VALUES (?1)"), {sDocum});
            else
                result =
                    c.execute(QStringLiteral("UPDATE DOCUMS SET DOCUM = ?1 WHERE DOCUM_ID = ?2"),
                              {sDocum, rid});
        } else {
            const int32_t count = RecordsCount(table, word, sDocumOld, {}, {}, {}, {}, rid);
            if (count > 0)
                result =
                    c.execute(QStringLiteral("UPDATE DOCUMS SET DOCUM = ?1 WHERE DOCUM_ID = ?2"),
                              {sDocum, rid});
        }
        tx.commit();
        // The word list is read back whole, in word order, duplicates included.
        if (result == 1) setDocumWords(ExtractFromField(table, word, word));
    });
    return result;
}

int32_t clsDesiDocDB::DocsToDB(const TextTable& arrDocs, const QString& sCmpu, const QString& sUser)
{
    int32_t result = 0;
    if (arrDocs.isEmpty() || arrDocs.at(0).value(0).isEmpty()) return result;
    Bracketed(WarningReport("DocsToDB"), [&] {
        dbc::Connection& c = connection();
        for (const QStringList& doc : arrDocs) {
            const QString d = doc.value(0), n = doc.value(1);
            // A row without designation would rename every document that has none.
            if (d.isEmpty()) continue;
            // Each document is one unit, so that two writers of one new document leave one row.
            dbc::Transaction tx(c);
            const int changed =
                c.execute(QStringLiteral("UPDATE DOCUS SET NAIM = ?1 WHERE ") +
                              Eq(QStringLiteral("DOCUS"), QStringLiteral("OBOZ"), 2),
                          {n, d});
            if (changed == 1) {
                ++result;
            } else if (changed == 0) {
                InsertWithNextId(QStringLiteral("DOCUS"), QStringLiteral("DOCU_ID"),
                                 {QStringLiteral("OBOZ"), QStringLiteral("NAIM"),
                                  QStringLiteral("CMPU"), QStringLiteral("USR"),
                                  QStringLiteral("NOW")},
                                 {d, n, sCmpu, sUser, NowText()});
            }
            if (rt::Like(d, QStringLiteral("[А-Я][А-Я][А-Я][А-Я].######.###*"))) {
                const QString firm = d.mid(0, 4), code = d.mid(5, 6), numb = d.mid(12, 3);
                const int registered = c.execute(
                    QStringLiteral("UPDATE REGISTRY SET FIRM = FIRM WHERE %1 AND %2 AND %3")
                        .arg(Eq(QStringLiteral("REGISTRY"), QStringLiteral("FIRM"), 1),
                             Eq(QStringLiteral("REGISTRY"), QStringLiteral("CODE"), 2),
                             Eq(QStringLiteral("REGISTRY"), QStringLiteral("NUMB"), 3)),
                    {firm, code, numb});
                if (registered == 0)
                    c.execute(QStringLiteral(
                                  "INSERT INTO REGISTRY (FIRM, CODE, NUMB, NAIM, CMPU, USR, NOW) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                              {firm, code, numb, n, sCmpu, sUser, NowText()});
            }
            tx.commit();
        }
    });
    return result;
}

int32_t clsDesiDocDB::PrchMateToDB(const QStringList& arrPrch, const QStringList& arrMate)
{
    int32_t result = 0;
    const bool prch = !arrPrch.value(0).isEmpty(), mate = !arrMate.value(0).isEmpty();
    if (!prch && !mate) return result;
    Bracketed(WarningReport("PrchMateToDB"), [&] {
        auto store = [&](const QStringList& texts, const QString& tbl, const QString& fld) {
            for (const QString& text : texts) {
                QString oneLine, breaks;
                CrLfToBreaks(text, oneLine, breaks);
                if (oneLine.isEmpty()) continue; // an empty slot is no catalogue entry
                // An existing entry keeps its break list; the update refreshes its letter case.
                const int32_t changed =
                    UpdateElseInsert(tbl, {fld}, {oneLine}, {fld}, {oneLine},
                                     {fld, QStringLiteral("SP")}, {oneLine, breaks});
                if (changed == 1) ++result;
            }
        };
        if (prch) store(arrPrch, QStringLiteral("PRCHS"), QStringLiteral("PRCH"));
        if (mate) store(arrMate, QStringLiteral("MATES"), QStringLiteral("MATE"));
    });
    return result;
}

int32_t clsDesiDocDB::FrequentToDB(const QString& sTbl, const QString& sFld, const QString& sVal,
                                   bool bFrequent)
{
    int32_t result = 0;
    if (sVal.isEmpty()) return result;
    Bracketed(WarningReport("FrequentToDB"), [&] {
        const int flag = bFrequent ? 1 : 0;
        result = UpdateElseInsert(sTbl, {QStringLiteral("FREQUENT")}, {flag}, {sFld}, {sVal},
                                  {sFld, QStringLiteral("FREQUENT")}, {sVal, flag});
    });
    return result;
}
