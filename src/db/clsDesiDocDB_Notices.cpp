// Change notices: the designation of a notice from its parts, the notice not yet issued that
// changes a document, and whether an issued notice annuls the document.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"

QString clsDesiDocDB::NotiByParts(const QString& sCode, const QString& sNumb, const QString& sNKit,
                                  const QString& sCKit, const QString& sYY)
{
    // Parts of a notice in several parts: "2" to "9", "10" and above, compared as texts.
    const QString kit = sCKit.compare(QLatin1String("1")) > 0
                            ? QStringLiteral(".") + sNKit + QStringLiteral("/") + sCKit
                            : QString();
    if (rt::Like(sCode, QStringLiteral("[А-Я][А-Я][А-Я][А-Я].#[А-Я]")))
        return sCode + QStringLiteral("-") + sNumb + kit;
    if (rt::Like(sCode, QStringLiteral("[А-Я][А-Я][А-Я][А-Я]"))) {
        QString result = sCode + QStringLiteral(".") + sNumb + kit;
        if (!sYY.isEmpty()) result += QStringLiteral("-") + sYY;
        return result;
    }
    return QString();
}

QString clsDesiDocDB::LastEcoIzme(const QString& sOboz)
{
    QString result;
    Bracketed(WarningReport("LastEcoIzme"), [&] {
        if (!TableIsExist(QStringLiteral("ECO_CONT")) || !TableIsExist(QStringLiteral("ECO_ATTR")))
            return;
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT C.IZME AS IZME, A.CODE AS CODE, A.NUMB AS NUMB, A.NKIT AS NKIT, "
                           "A.CKIT AS CKIT, A.YY AS YY "
                           "FROM ECO_CONT AS C INNER JOIN ECO_ATTR AS A ON C.ECO_ID = A.ECO_ID "
                           "WHERE C.OBOZ = ?1 COLLATE JETCI AND NOT COALESCE(ISDATE(A.VYPD), 0) "
                           "ORDER BY C.IZME"),
            {sOboz});
        for (; !rs.eof(); rs.moveNext()) {
            // The rows come in ascending change numbers: the last one read decides.
            if (sOboz.isEmpty()) continue;
            result = NotiByParts(FieldToStr(rs, QStringLiteral("CODE")),
                                 FieldToStr(rs, QStringLiteral("NUMB")),
                                 FieldToStr(rs, QStringLiteral("NKIT")),
                                 FieldToStr(rs, QStringLiteral("CKIT")),
                                 FieldToStr(rs, QStringLiteral("YY"))) +
                     QStringLiteral("   ") + FieldToStr(rs, QStringLiteral("IZME"));
        }
    });
    return result;
}

bool clsDesiDocDB::ECO_ObozIsAnn(const QString& sOboz)
{
    bool result = false;
    Bracketed(ProgramReport("ECO_ObozIsAnn"), [&] {
        if (!TableIsExist(QStringLiteral("ECO_CONT"))) return;
        // Any issued annulment counts, even when a later ordinary change has a higher number
        // than a negative annulment number.
        const dbc::Value annulments = connection().scalar(
            QStringLiteral("SELECT COUNT(*) FROM ECO_CONT AS C INNER JOIN ECO_ATTR AS A ON "
                           "C.ECO_ID = A.ECO_ID "
                           "WHERE C.OBOZ = ?1 COLLATE JETCI AND COALESCE(ISDATE(A.VYPD), 0) "
                           "AND (CAST(C.IZME AS REAL) > 999 OR CAST(C.IZME AS REAL) < 0)"),
            {sOboz});
        result = annulments.toLongLong() > 0;
    });
    return result;
}
