// Shared helpers of the database object: the vocabulary of table and column names, the
// failure reports, the audit time, the read-modify-write statements and the reads kept.
#include "db/clsDesiDocDB.h"

#include "core/Messages.h"
#include "platform/runtime/Error.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace {

// Every table and column of the design-documents database (data/schema.sql).
// The catalogue's table and column names, each with its quoted form for the SQL text (the
// statements are put together on every call and the quoting showed in the look-ups' time).
QHash<QString, QString> quotedNames(const QStringList& names)
{
    QHash<QString, QString> quoted;
    quoted.reserve(names.size());
    for (const QString& n : names)
        quoted.insert(n, dbc::Connection::identifier(n));
    return quoted;
}

const QHash<QString, QString>& tableNames()
{
    static const QHash<QString, QString> names = [] {
        const QStringList l = QStringLiteral("APP_MESS DOCUMS DOCUS ECO_ATTR ECO_CONT FAMIS FIRMS "
                                             "JOBS LITS MASKS MATES NAIMS PRCHS "
                                             "PROJS REGISTRY SETTS TDOCS TTS TTSTORS USERS")
                                  .split(u' ');
        return quotedNames(l);
    }();
    return names;
}

const QHash<QString, QString>& columnNames()
{
    static const QHash<QString, QString> names = [] {
        QStringList l = QStringLiteral("ADDB ADDD ADDF ADMINS ADOC ALIT APP APPD APPR AUTHORS "
                                       "BRESK_ADMIN CAD CDOC CHEC CHED "
                                       "CKIT CMPU CODE CONT_ID DAT7 DAT8 DAT9 DATA DENSAI DESD "
                                       "DESI DOCUM DOCUM_ID DOCU_ID ECO_ID "
                                       "FAM1 FAM2 FAM3 FAM4 FAM5 FAM6 FAM7 FAM8 FAM9 FAM_ID FILE "
                                       "FILEAI FIRM FIRM_ID FORM FREQUENT "
                                       "GDOC GORVIX_ADMIN GROUP_NAME GRP_NAME GRP_NUMB ICUS INDD "
                                       "INDE INDU INPD INPO INVZ IZMD IZME "
                                       "IZMK IZML JOB4 JOB7 JOB8 JOB9 JOB_ID LAST_NAME LIT LITE "
                                       "LOGIN LURN_ADMIN MASK MASK_ID MASS "
                                       "MATE MATEAI MATE_ID MESS MESS_ID NAIM NAIMS NAIM_ID NCOD "
                                       "NCON NDOC NIMPO_ADMIN NKIT NOP NOW "
                                       "NUMB OBOZ OBOZ_LU PAGE PAGS PASKU_ADMIN PE PERV PRCH "
                                       "PRCH_ID PROJ PROJ_ID REG_ID SCAL SDOC "
                                       "SECT_VP SHEE SP SPDS SPRA SP_PRMA SP_PRMB STAGE STOR_NAME "
                                       "STOR_NUMB TCOD TCON TDOC TDOC_ID "
                                       "TIT_DEPA TIT_MARK TIT_OKP TIT_YEAR TIT_YES TT TT_ID UNIT "
                                       "USER_ID USR VELTO_ADMIN VP VYPD "
                                       "WDOC YY ZEMO_ADMIN")
                            .split(u' ');
        for (int i = 0; i < 40; ++i)
            l << QStringLiteral("ST%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const char* p : {"TIT_STAMP", "TIT_POST", "TIT_POSTF", "TIT_POSTD"})
            for (int i = 0; i < 6; ++i)
                l << QLatin1String(p) + QString::number(i);
        return quotedNames(l);
    }();
    return names;
}

} // namespace

QString clsDesiDocDB::Tbl(const QString& name)
{
    const auto quoted = tableNames().constFind(name.toUpper());
    if (quoted == tableNames().cend())
        throw rt::Error(QStringLiteral("Неизвестная таблица \"%1\"").arg(name));
    return *quoted;
}

QString clsDesiDocDB::Col(const QString& name)
{
    const auto quoted = columnNames().constFind(name.toUpper());
    if (quoted == columnNames().cend())
        throw rt::Error(QStringLiteral("Неизвестное поле \"%1\"").arg(name));
    return *quoted;
}

void clsDesiDocDB::ReportOnce(const velto::FailureReport& report, const std::exception& e)
{
    ++m_failuresReported;
    if (dynamic_cast<const dbc::BusyError*>(&e)) {
        if (m_busySaid) return;
        // Said once for the open batch, whose later operations do not wait for the lock again;
        // an operation that was a batch of its own has ended its bracket already.
        if (m_conn) {
            m_busySaid = true;
            m_conn->setBusyTimeout(0);
        }
    }
    report.show(e);
}

velto::FailureReport clsDesiDocDB::WarningReport(const char* operation)
{
    return velto::FailureReport(QLatin1String(operation), velto::FailureBox::Warning);
}

velto::FailureReport clsDesiDocDB::PlainReport(const char* operation)
{
    return velto::FailureReport(QLatin1String(operation), velto::FailureBox::Plain);
}

velto::FailureReport clsDesiDocDB::ProgramReport(const char* operation)
{
    return velto::FailureReport(QLatin1String(operation), velto::FailureBox::Program);
}

void clsDesiDocDB::ReportProgram(const QString& text)
{
    velto::ProgramMsgBox(text, 0);
}

QString clsDesiDocDB::NowText()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString clsDesiDocDB::SqlQuote(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString clsDesiDocDB::FieldToStr(const dbc::Recordset& rs, const QString& field)
{
    try {
        return rs.text(field);
    } catch (const rt::Error&) {
        return QString();
    }
}

int32_t clsDesiDocDB::MaxCounterValue(const QString& tbl, const QString& fld)
{
    int32_t result = -1;
    Bracketed(ProgramReport("MaxCounterValue"), [&] {
        const dbc::Value v =
            connection().scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Col(fld), Tbl(tbl)));
        if (!v.isNull()) result = int32_t(v.toLongLong());
    });
    return result;
}

int32_t clsDesiDocDB::InsertWithNextId(const QString& tbl, const QString& idFld,
                                       const QStringList& cols, const dbc::Params& vals)
{
    // The caller brackets the connection and reports failures; the id and the insert share
    // one immediate transaction so that two writers never take the same id.
    dbc::Connection& c = connection();
    dbc::Transaction tx(c);
    const dbc::Value maxId =
        c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Col(idFld), Tbl(tbl)));
    const int32_t id = maxId.isNull() ? 0 : int32_t(maxId.toLongLong()) + 1;
    QStringList names{Col(idFld)};
    QStringList marks{QStringLiteral("?1")};
    dbc::Params params{id};
    for (int i = 0; i < cols.size(); ++i) {
        names << Col(cols[i]);
        marks << QStringLiteral("?%1").arg(i + 2);
        params << vals.value(i);
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Tbl(tbl), names.join(u','), marks.join(u',')),
              params);
    tx.commit();
    return id;
}

int32_t clsDesiDocDB::UpdateElseInsert(const QString& tbl, const QStringList& setCols,
                                       const dbc::Params& setVals, const QStringList& whereCols,
                                       const dbc::Params& whereVals, const QStringList& insertCols,
                                       const dbc::Params& insertVals)
{
    dbc::Connection& c = connection();
    dbc::Transaction tx(c);
    QStringList sets, where;
    dbc::Params params;
    for (int i = 0; i < setCols.size(); ++i) {
        params << setVals.value(i);
        sets << QStringLiteral("%1 = ?%2").arg(Col(setCols[i])).arg(params.size());
    }
    for (int i = 0; i < whereCols.size(); ++i) {
        params << whereVals.value(i);
        where << Eq(tbl, whereCols[i], int(params.size()));
    }
    int32_t changed =
        c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(Tbl(tbl), sets.join(u','), where.join(QStringLiteral(" AND "))),
                  params);
    if (changed == 0) {
        // Only when no row matched: a second matching row is no reason for a new one.
        QStringList names, marks;
        for (int i = 0; i < insertCols.size(); ++i) {
            names << Col(insertCols[i]);
            marks << QStringLiteral("?%1").arg(i + 1);
        }
        changed = c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Tbl(tbl), names.join(u','), marks.join(u',')),
                            insertVals);
    }
    tx.commit();
    return changed;
}

clsDesiDocDB::FileState clsDesiDocDB::fileState(dbc::Connection& c)
{
    FileState state;
    state.connection = c.keysGeneration();
    dbc::Recordset rs =
        c.query(QStringLiteral("SELECT data_version, total_changes(), schema_version FROM "
                               "pragma_data_version, pragma_schema_version"));
    if (rs.eof()) return FileState{};
    state.version = rs.field(0).toLongLong();
    state.changes = rs.field(1).toLongLong();
    state.schema = rs.field(2).toLongLong();
    return state;
}

clsDesiDocDB::FileState clsDesiDocDB::keptReadsState()
{
    // Taken before the read it serves or keeps: a change committed meanwhile is seen by the
    // next look, which then reads again. Inside a transaction nothing is served or kept: what
    // it reads may be rolled back.
    dbc::Connection& c = connection();
    if (c.inTransaction()) return FileState{};
    const FileState now = fileState(c);
    if (!(now == m_keptState)) {
        m_docKinds.clear();
        m_keptTables.clear();
        m_keptState = now;
    }
    return now;
}

clsDesiDocDB::KeptRead clsDesiDocDB::keptReadOf(const QStringList& parts) const
{
    // Each part with its length first, so that no two lists of parts give one key.
    KeptRead read;
    for (const QString& part : parts)
        read.key += QString::number(part.size()) + QLatin1Char(':') + part;
    read.failures = m_failuresReported;
    return read;
}
