// Users and administrators (table USERS).
#include "db/clsDesiDocDB.h"

#include "platform/dbconn/JetDialect.h"
#include "platform/runtime/Error.h"

// The two kinds of empty result differ, and IsAdministrator relies on it: a list without elements
// means the read did not complete, a list holding one empty string means it completed and found no
// administrator.
QStringList clsDesiDocDB::AdminsFromDB(const QString& sAdminField)
{
    QStringList list;
    const Run run = Bracketed(PlainReport("AdminsFromDB"), [&] {
        // COALESCE makes a NULL flag count as 0, so a user whose flag was never set is not listed.
        dbc::Recordset rs = connection().query(
            QStringLiteral(
                "SELECT LOGIN FROM USERS WHERE COALESCE(%1, 0) <> 0 ORDER BY LOGIN COLLATE JETCI")
                .arg(Col(sAdminField)));
        for (; !rs.eof(); rs.moveNext())
            list << FieldToStr(rs, QStringLiteral("LOGIN"));
    });
    if (run != Run::Done) return {};
    if (list.isEmpty()) list << QString();
    return list;
}

// Makes the stored flags match arrAdmins: each login read from USERS gets 1 or 0, and a listed
// login without a row gets a new one. A list with no non-empty entry therefore clears the flag of
// each login read.
QStringList clsDesiDocDB::AdminsToDB(const QStringList& arrAdmins, const QString& sAdminField,
                                     const QString& sCmpu, const QString& sUser)
{
    QStringList admins;
    Bracketed(PlainReport("AdminsToDB"), [&] {
        dbc::Connection& c = connection();
        const QString column = Col(sAdminField);
        // Reading the logins and inserting the missing ones is one unit, so that two
        // administrators applying at once never insert one login twice.
        dbc::Transaction tx(c);
        const QStringList logins =
            ExtractFromField(QStringLiteral("USERS"), QStringLiteral("LOGIN"), QString());
        auto equal = [](const QString& a, const QString& b) { return dbc::jetCompare(a, b) == 0; };
        const QString now = NowText();
        for (const QString& login : logins) {
            bool listed = false;
            for (const QString& a : arrAdmins)
                if (!a.isEmpty() && equal(a, login)) listed = true;
            // Unlisted logins are written too, which is how a right is withdrawn. The login is the
            // fifth value, matching the 5 given to Eq.
            c.execute(
                QStringLiteral("UPDATE USERS SET %1 = ?1, CMPU = ?2, USR = ?3, NOW = ?4 WHERE %2")
                    .arg(column, Eq(QStringLiteral("USERS"), QStringLiteral("LOGIN"), 5)),
                {listed ? 1 : 0, sCmpu, sUser, now, login});
        }
        for (const QString& a : arrAdmins) {
            if (a.isEmpty()) continue;
            bool present = false;
            for (const QString& login : logins)
                if (equal(a, login)) present = true;
            if (!present)
                c.execute(
                    QStringLiteral(
                        "INSERT INTO USERS (LOGIN, %1, CMPU, USR, NOW) VALUES (?1, 1, ?2, ?3, ?4)")
                        .arg(column),
                    {a, sCmpu, sUser, now});
        }
        tx.commit();
        // Read back on the same connection.
        admins = AdminsFromDB(sAdminField);
    });
    // Empty when the write failed, but also when it was committed and only the reading back
    // failed.
    return admins;
}

bool clsDesiDocDB::IsAdministrator(const QStringList& admins, const QString& login)
{
    bool anyLogin = false;
    for (const QString& a : admins) {
        if (a.isEmpty()) continue;
        anyLogin = true;
        if (dbc::jetCompare(a, login) == 0) return true;
    }
    // Reached when no entry matched. {""} gives true for any login, since no administrator is set
    // yet; {} gives false, so a failed read grants nothing; {"a"} asked about "b" gives false.
    return !admins.isEmpty() && !anyLogin;
}
