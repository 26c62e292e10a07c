// Per-computer default texts of the title block (table SETTS, one row a computer).
#include "db/clsDesiDocDB.h"

#include "attributes/clsAttDoc.h"
#include "platform/runtime/Error.h"

#include <QHash>

namespace {

struct DefaultMember {
    QString tested; // the record member that must be empty for the default to apply
    QString set;    // the record member the default is written into
};

// The 22 default columns of SETTS and their record members.
const QHash<QString, DefaultMember>& defaultColumns()
{
    static const QHash<QString, DefaultMember> columns = [] {
        QHash<QString, DefaultMember> h;
        for (const char* plain :
             {"PROJ", "OBOZ", "ADDB", "JOB7", "JOB8", "JOB9", "DESI", "CHEC", "TCON", "ADDF",
              "NCON", "APPR", "FAM7", "FAM8", "FAM9", "LITE", "ALIT", "ADOC", "ICUS"}) {
            const QString code = QLatin1String(plain);
            const QString member = QStringLiteral("a") + code.left(1) + code.mid(1).toLower();
            h.insert(code, {member, member});
        }
        // The three-line attributes are tested in their one-line form and set whole.
        h.insert(QStringLiteral("NAIM"), {QStringLiteral("aNaimDB"), QStringLiteral("aNaim")});
        h.insert(QStringLiteral("MATE"), {QStringLiteral("aMateDB"), QStringLiteral("aMate")});
        h.insert(QStringLiteral("FIRM"), {QStringLiteral("aFirmDB"), QStringLiteral("aFirm")});
        return h;
    }();
    return columns;
}

bool isEmptyLitera(const QString& lite)
{
    if (lite.isEmpty()) return true;
    QString bare = lite;
    bare.remove(u' ');
    return bare == QLatin1String(",,");
}

} // namespace

void clsDesiDocDB::AttribsGetByDefault(clsAttDoc& oAD, const QString& sCmpu)
{
    if (sCmpu.isEmpty()) return;
    ConnBracket bracket(*this);
    if (!bracket) return;
    // A failure here reaches the calling window; the bracket ends the connection on the way.
    dbc::Connection& c = connection();
    int32_t count = -1;
    {
        // Counting and adding the computer's row are one unit, so that two starts on one
        // computer leave one row.
        dbc::Transaction tx(c);
        count = RecordsCount(QStringLiteral("SETTS"), QStringLiteral("CMPU"), sCmpu);
        if (count == 0) c.execute(QStringLiteral("INSERT INTO SETTS (CMPU) VALUES (?1)"), {sCmpu});
        tx.commit();
    }
    if (count != 1) return;
    dbc::Recordset rs = c.query(QStringLiteral("SELECT * FROM SETTS WHERE ") +
                                    Eq(QStringLiteral("SETTS"), QStringLiteral("CMPU"), 1),
                                {sCmpu});
    if (rs.eof()) return;
    const QHash<QString, DefaultMember>& columns = defaultColumns();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldName(i);
        const auto it = columns.constFind(name);
        if (it == columns.cend()) continue;
        const QString current = oAD.TextByName(it->tested);
        const bool empty =
            name == QLatin1String("LITE") ? isEmptyLitera(current) : current.isEmpty();
        if (empty) oAD.SetByName(it->set, dbc::valueText(rs.field(i)));
    }
}

int32_t clsDesiDocDB::AttribSetByDefault(const QString& fld, const QString& vlu,
                                         const QString& sCmpu)
{
    int32_t result = -1;
    const Run run = Bracketed(WarningReport("AttribSetByDefault"), [&] {
        if (!defaultColumns().contains(fld))
            throw rt::Error(QStringLiteral("Поле \"%1\" не хранит значение по умолчанию").arg(fld));
        result = connection().execute(
            QStringLiteral("UPDATE SETTS SET %1 = ?1 WHERE %2")
                .arg(Col(fld), Eq(QStringLiteral("SETTS"), QStringLiteral("CMPU"), 2)),
            {vlu, sCmpu});
    });
    if (run == Run::Failed) result = -1;
    return result;
}
