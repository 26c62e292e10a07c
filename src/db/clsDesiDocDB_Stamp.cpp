// A catalogue's stamp: whether a list read from a catalogue table still is the table's.
#include "db/clsDesiDocDB.h"

#include "platform/dbconn/Connection.h"

QString clsDesiDocDB::CatalogueStamp(const QString& tbl)
{
    // A stamp that cannot be had says nothing: the caller then reads the table itself.
    try {
        ConnBracket bracket(*this);
        if (!bracket) return QString();
        dbc::Connection& c = connection();
        // Two look-ups that the table's structure answers without reading its rows.
        const QString rows =
            dbc::valueText(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Tbl(tbl))));
        const QString last =
            dbc::valueText(c.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(Tbl(tbl))));
        return rows + QLatin1Char('/') + last;
    } catch (const std::exception&) {
        return QString();
    }
}
