// Generic record operations on any table of the vocabulary.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"

int32_t clsDesiDocDB::RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                                   const QString& fld2, const QString& vlu2, const QString& fld3,
                                   const QString& vlu3)
{
    int32_t rid = 0;
    return RecordsCount(tbl, fld1, vlu1, fld2, vlu2, fld3, vlu3, rid);
}

int32_t clsDesiDocDB::RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1,
                                   const QString& fld2, const QString& vlu2, const QString& fld3,
                                   const QString& vlu3, int32_t& rid)
{
    int32_t result = -1;
    if (vlu1.isEmpty()) return result;
    Bracketed(WarningReport("RecordsCount"), [&] {
        // The report names what was counted after the description.
        try {
            // A pair takes part when its column is named, even with an empty value.
            QString where = Eq(tbl, fld1, 1);
            dbc::Params params{vlu1};
            if (!fld2.isEmpty()) {
                params << vlu2;
                where += QStringLiteral(" AND ") + Eq(tbl, fld2, int(params.size()));
            }
            if (!fld3.isEmpty()) {
                params << vlu3;
                where += QStringLiteral(" AND ") + Eq(tbl, fld3, int(params.size()));
            }
            dbc::Connection& c = connection();
            result = int32_t(
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Tbl(tbl), where),
                         params)
                    .toLongLong());
            if (result == 1) {
                QString key;
                if (tbl == QLatin1String("DOCUMS"))
                    key = QStringLiteral("DOCUM_ID");
                else if (tbl == QLatin1String("MATES"))
                    key = QStringLiteral("MATE_ID");
                else if (tbl == QLatin1String("PRCHS"))
                    key = QStringLiteral("PRCH_ID");
                if (!key.isEmpty()) {
                    const dbc::Value id = c.scalar(
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(Col(key), Tbl(tbl), where),
                        params);
                    if (!id.isNull()) rid = int32_t(id.toLongLong());
                }
            }
        } catch (const std::exception& e) {
            throw rt::Error(velto::DescriptionOf(e) + tbl + fld1 + vlu1);
        }
    });
    return result;
}

int32_t clsDesiDocDB::DocumIsExist(const QString& sProj, const QString& sOboz,
                                   const QString& sFileAI, int32_t& rid)
{
    int32_t result = -1;
    Bracketed(WarningReport("DocumIsExist"), [&] {
        QString where;
        dbc::Params params;
        if (!sOboz.isEmpty()) {
            where = Eq(QStringLiteral("DOCUS"), QStringLiteral("OBOZ"), 1);
            params << sOboz;
        } else if (!sProj.isEmpty() && !sFileAI.isEmpty()) {
            where = Eq(QStringLiteral("DOCUS"), QStringLiteral("PROJ"), 1) +
                    QStringLiteral(" AND ") +
                    Eq(QStringLiteral("DOCUS"), QStringLiteral("FILEAI"), 2);
            params << sProj << sFileAI;
        } else {
            return;
        }
        dbc::Connection& c = connection();
        // Counting, keeping one row and removing its duplicates is one unit: a second writer
        // never sees half of it, and the document keeps its row.
        dbc::Transaction tx(c);
        result =
            int32_t(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DOCUS WHERE ") + where, params)
                        .toLongLong());
        if (result >= 1) {
            const int32_t keep = int32_t(
                c.scalar(QStringLiteral("SELECT MIN(DOCU_ID) FROM DOCUS WHERE ") + where, params)
                    .toLongLong());
            if (result > 1) {
                dbc::Params del = params;
                del << keep;
                c.execute(QStringLiteral("DELETE FROM DOCUS WHERE %1 AND DOCU_ID <> ?%2")
                              .arg(where)
                              .arg(del.size()),
                          del);
            }
            rid = keep;
            result = 1;
        }
        tx.commit();
    });
    return result;
}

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
