// Folded keys of the catalogue: the looked-up text columns each have a column <X>_KEY beside
// them that holds the text folded by the program's case rules (dbc::jetFold), with an ordinary
// index, so that a case-insensitive look-up is an index search. The connection layer keeps the
// keys on every write; this file names the columns and brings older files up to them.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"

#include <QSet>

namespace {

// One index over the folded keys of these columns of the table; the columns are the ones the
// program's look-ups compare together.
struct FoldedIndex {
    const char* table;
    QStringList columns;
};

const QVector<FoldedIndex>& foldedIndexes()
{
    static const QVector<FoldedIndex> indexes = [] {
        QVector<FoldedIndex> l = {
            {"REGISTRY", {"FIRM", "CODE", "NUMB"}},
            {"DOCUMS", {"DOCUM"}},
            {"NAIMS", {"NAIM"}},
            {"MATES", {"MATE"}},
            {"MATES", {"MATEAI"}},
            {"PRCHS", {"PRCH"}},
            {"TDOCS", {"TDOC"}},
            {"TDOCS", {"CDOC"}},
            {"DOCUS", {"OBOZ"}},
            {"DOCUS", {"PROJ", "FILEAI"}},
            {"PROJS", {"PROJ"}},
            {"FIRMS", {"FIRM"}},
            {"MASKS", {"MASK"}},
            {"USERS", {"LOGIN"}},
            {"SETTS", {"CMPU"}},
        };
        for (const char* job : {"JOB4", "JOB7", "JOB8", "JOB9"})
            l.append({"JOBS", {QLatin1String(job)}});
        for (int i = 1; i <= 9; ++i)
            l.append({"FAMIS", {QStringLiteral("FAM%1").arg(i)}});
        return l;
    }();
    return indexes;
}

QString keyOf(const QString& column)
{
    return column + QStringLiteral("_KEY");
}

// Version 1: the key columns and their indexes, every key folded from its column.
void addFoldedKeys(dbc::Connection& c)
{
    QStringList tables;
    for (const FoldedIndex& index : foldedIndexes())
        if (!tables.contains(QLatin1String(index.table))) tables << QLatin1String(index.table);
    const QStringList present = c.tables();
    for (const QString& table : std::as_const(tables)) {
        // An older file may lack a table or a column; its look-ups fail as they did before.
        if (!present.contains(table)) continue;
        QSet<QString> columns;
        {
            dbc::Recordset rs =
                c.query(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table});
            for (; !rs.eof(); rs.moveNext())
                columns.insert(rs.text(QStringLiteral("name")).toUpper());
        }
        QStringList folds;
        for (const FoldedIndex& index : foldedIndexes()) {
            if (table != QLatin1String(index.table)) continue;
            QStringList keys;
            for (const QString& column : index.columns) {
                if (!columns.contains(column)) break;
                const QString key = keyOf(column);
                if (!columns.contains(key)) {
                    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                                  .arg(dbc::Connection::identifier(table),
                                       dbc::Connection::identifier(key)));
                    columns.insert(key);
                }
                const QString fold =
                    QStringLiteral("%1 = JETFOLD(%2)")
                        .arg(dbc::Connection::identifier(key), dbc::Connection::identifier(column));
                if (!folds.contains(fold)) folds << fold;
                keys << dbc::Connection::identifier(key);
            }
            if (keys.size() != index.columns.size()) continue;
            c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
                          .arg(dbc::Connection::identifier(table + u'_' + index.columns.join(u'_') +
                                                           QStringLiteral("_KEY")),
                               dbc::Connection::identifier(table), keys.join(u',')));
        }
        if (!folds.isEmpty())
            c.execute(QStringLiteral("UPDATE %1 SET %2")
                          .arg(dbc::Connection::identifier(table), folds.join(u',')));
    }
}

} // namespace

void clsDesiDocDB::UpgradeSchema(dbc::Connection& c)
{
    c.upgradeSchema(kSchemaVersion, addFoldedKeys);
}

QString clsDesiDocDB::Eq(const QString& tbl, const QString& col, int param) const
{
    // The look-ups put the same few comparisons together over and over: each is made once for
    // the keys the connection has found.
    const quint64 generation = m_conn ? m_conn->keysGeneration() : 0;
    if (generation != m_eqGeneration) {
        m_eqTexts.clear();
        m_eqGeneration = generation;
    }
    QString made = tbl;
    made += u'\x1f';
    made += col;
    made += u'\x1f';
    made += QString::number(param);
    if (const auto known = m_eqTexts.constFind(made); known != m_eqTexts.cend()) return *known;
    const QString column = Col(col);
    QString text;
    if (m_conn && m_conn->hasFoldedKey(tbl.toUpper(), col.toUpper())) {
        // A row another program inserted has no key yet: it is compared by its text.
        const QString key = dbc::Connection::identifier(keyOf(col.toUpper()));
        text = QStringLiteral("(%1 = JETFOLD(?%3) OR %1 IS NULL AND %2 = ?%3 COLLATE JETCI)")
                   .arg(key, column)
                   .arg(param);
    } else {
        text = QStringLiteral("%1 = ?%2 COLLATE JETCI").arg(column).arg(param);
    }
    if (m_eqTexts.size() < 1024) m_eqTexts.insert(made, text);
    return text;
}

QStringList clsDesiDocDB::FoldedKeyColumns()
{
    QStringList out;
    for (const FoldedIndex& index : foldedIndexes())
        for (const QString& column : index.columns)
            out << QLatin1String(index.table) + u'.' + column;
    return out;
}
