// The technical-requirement catalogue: groups and points of TTS, the forty stored templates
// (columns ST00 to ST39 of TTS, their names in TTSTORS).
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <limits>

namespace {

// Rows up to this identifier are reserved: never points, never deleted.
constexpr int32_t kTTReservedLastId = 11;
constexpr int kTTTemplates = 40;

// The column of a template number 0 to 39 ("ST05"); empty for any other number.
QString ttTemplateColumn(int number)
{
    if (number < 0 || number >= kTTTemplates) return QString();
    return QStringLiteral("ST%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The column of a template number written with two digits, "00" to "39"; empty for any other
// text, so that no text but a known column name reaches a statement.
QString ttTemplateColumn(const QString& twoDigits)
{
    for (int i = 0; i < 2; ++i)
        if (twoDigits.size() != 2 || twoDigits[i] < QLatin1Char('0') ||
            twoDigits[i] > QLatin1Char('9'))
            return QString();
    return ttTemplateColumn(twoDigits.toInt());
}

// The group condition of a point query: the group's own code or a code below it (the code and
// "."), compared character for character.
const QString kTTGroupCondition =
    QStringLiteral("(GRP_NUMB = ?1 OR substr(GRP_NUMB, 1, length(?1) + 1) = ?1 || '.')");

} // namespace

TextTable clsDesiDocDB::TTGroups()
{
    TextTable rows;
    const Run run = Bracketed(WarningReport("TTGroups"), [&] {
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT GRP_NUMB, GRP_NAME FROM TTS WHERE GRP_NAME IS NOT NULL AND "
                           "length(GRP_NAME) > 0 ORDER BY GRP_NUMB"));
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = FieldToStr(rs, QStringLiteral("GRP_NAME"));
            // A name that is a number marks no group.
            if (rt::IsNumeric(name)) continue;
            rows.push_back({FieldToStr(rs, QStringLiteral("GRP_NUMB")), name});
        }
    });
    if (run != Run::Done) return {};
    return rows;
}

TextTable clsDesiDocDB::TTPointsFromDB(const QString& sGroup)
{
    TextTable rows;
    const Run run = Bracketed(WarningReport("TTPointsFromDB"), [&] {
        QString sql = QStringLiteral("SELECT TT_ID, TT, GRP_NUMB FROM TTS WHERE TT_ID > %1 AND "
                                     "TT IS NOT NULL")
                          .arg(kTTReservedLastId);
        dbc::Params params;
        if (!sGroup.isEmpty()) {
            sql += QStringLiteral(" AND ") + kTTGroupCondition;
            params << sGroup;
        }
        sql += QStringLiteral(" ORDER BY TT COLLATE JETCI, TT");
        dbc::Recordset rs = connection().query(sql, params);
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({FieldToStr(rs, QStringLiteral("TT_ID")),
                            FieldToStr(rs, QStringLiteral("TT")),
                            FieldToStr(rs, QStringLiteral("GRP_NUMB"))});
    });
    if (run != Run::Done) return {};
    return rows;
}

int32_t clsDesiDocDB::TTPointInToDB(const QString& sText, qint64& nID, const QString& sGroup)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("TTPointInToDB"), [&] {
        dbc::Connection& c = connection();
        if (sText.isEmpty()) {
            // A reserved row is never deleted.
            if (nID > kTTReservedLastId)
                result = c.execute(QStringLiteral("DELETE FROM TTS WHERE TT_ID = ?1"), {nID});
            return;
        }
        // The check and the write are one unit: each text stays in one row, which the
        // operations that find points by their text rely on.
        dbc::Transaction tx(c);
        if (nID > kTTReservedLastId) {
            const qlonglong others =
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM TTS WHERE %1 AND TT_ID <> ?2")
                             .arg(Eq(QStringLiteral("TTS"), QStringLiteral("TT"), 1)),
                         {sText, nID})
                    .toLongLong();
            if (others > 0) return;
            result =
                c.execute(QStringLiteral("UPDATE TTS SET TT = ?1 WHERE TT_ID = ?2"), {sText, nID});
            tx.commit();
            return;
        }
        const int32_t held = RecordsCount(QStringLiteral("TTS"), QStringLiteral("TT"), sText);
        if (held != 0) return; // held already, or the count failed and said so
        const dbc::Value maxId = c.scalar(QStringLiteral("SELECT MAX(TT_ID) FROM TTS"));
        const qint64 largest = maxId.isNull() ? 0 : maxId.toLongLong();
        if (largest == std::numeric_limits<qint64>::max())
            throw rt::Error(QStringLiteral("В каталоге ТТ нет свободного номера для нового пункта "
                                           "(наибольший TT_ID %1)")
                                .arg(largest));
        // A new point never gets a reserved identifier, even in a catalogue without them.
        const qint64 id = qMax<qint64>(largest + 1, kTTReservedLastId + 1);
        result =
            c.execute(QStringLiteral("INSERT INTO TTS (TT_ID, TT, GRP_NUMB) VALUES (?1, ?2, ?3)"),
                      {id, sText, sGroup});
        tx.commit();
        if (nID == 0 && result == 1) nID = id;
    });
    if (run == Run::Failed) return -1;
    return result;
}

TextTable clsDesiDocDB::TTStorageFromDB(int nStorage)
{
    const QString column = ttTemplateColumn(nStorage);
    if (column.isEmpty()) return {};
    TextTable rows;
    const Run run = Bracketed(WarningReport("TTStorageFromDB"), [&] {
        const QString col = Col(column);
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT TT_ID, TT, GRP_NUMB FROM TTS WHERE %1 > 0 AND TT_ID > %2 "
                           "ORDER BY %1")
                .arg(col)
                .arg(kTTReservedLastId));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({FieldToStr(rs, QStringLiteral("TT_ID")),
                            FieldToStr(rs, QStringLiteral("TT")),
                            FieldToStr(rs, QStringLiteral("GRP_NUMB"))});
    });
    if (run != Run::Done) return {};
    if (rows.isEmpty()) rows.push_back(QStringList(3));
    return rows;
}

int32_t clsDesiDocDB::TTPointsGroupChange(const TextTable& arrPoints)
{
    int32_t total = 0;
    const Run run = Bracketed(WarningReport("TTPointsGroupChange"), [&] {
        dbc::Connection& c = connection();
        // All the groups change, or none does.
        dbc::Transaction tx(c);
        const QString sql = QStringLiteral("UPDATE TTS SET GRP_NUMB = ?1 WHERE %1")
                                .arg(Eq(QStringLiteral("TTS"), QStringLiteral("TT"), 2));
        for (const QStringList& row : arrPoints) {
            const QString text = row.value(1);
            if (text.isEmpty()) break;
            total += c.execute(sql, {row.value(2), text});
        }
        tx.commit();
    });
    if (run == Run::Failed) return 0;
    return total;
}

int32_t clsDesiDocDB::TTSaveStorageInToDB(const QStringList& arrTextTT, const QString& sNumb)
{
    const QString column = ttTemplateColumn(sNumb);
    if (column.isEmpty()) return 0;
    int32_t total = 0;
    const Run run = Bracketed(WarningReport("TTSaveStorageInToDB"), [&] {
        dbc::Connection& c = connection();
        const QString col = Col(column);
        // The template is rewritten whole, or stays as it was.
        dbc::Transaction tx(c);
        c.execute(QStringLiteral("UPDATE TTS SET %1 = 0 WHERE TT_ID > %2")
                      .arg(col)
                      .arg(kTTReservedLastId));
        if (!arrTextTT.value(0).isEmpty()) {
            const QString sql = QStringLiteral("UPDATE TTS SET %1 = ?1 WHERE %2")
                                    .arg(col, Eq(QStringLiteral("TTS"), QStringLiteral("TT"), 2));
            for (int k = 0; k < arrTextTT.size(); ++k)
                total += c.execute(sql, {k + 1, arrTextTT[k]});
        }
        tx.commit();
    });
    if (run == Run::Failed) return 0;
    return total;
}

TextTable clsDesiDocDB::TTStorageNameFromDB()
{
    TextTable rows;
    const Run run = Bracketed(WarningReport("TTStorageNameFromDB"), [&] {
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT STOR_NUMB, STOR_NAME FROM TTSTORS WHERE STOR_NUMB LIKE 'ST%' "
                           "ORDER BY STOR_NUMB"));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({FieldToStr(rs, QStringLiteral("STOR_NUMB")),
                            FieldToStr(rs, QStringLiteral("STOR_NAME")), QString()});
    });
    if (run != Run::Done) return {};
    if (rows.isEmpty()) rows.push_back(QStringList(3));
    return rows;
}

int32_t clsDesiDocDB::TTStorageNameUpdate(const QString& sKey, const QString& sName)
{
    int32_t result = 0;
    const Run run = Bracketed(WarningReport("TTStorageNameUpdate"), [&] {
        result = connection().execute(
            QStringLiteral("UPDATE TTSTORS SET STOR_NAME = ?1 WHERE STOR_NUMB = ?2"),
            {sName, sKey});
    });
    if (run == Run::Failed) return 0;
    return result;
}
