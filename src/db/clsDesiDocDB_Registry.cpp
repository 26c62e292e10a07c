// The designation registry: its cache, the registered test and the designation pick lists.
#include "db/clsDesiDocDB.h"

#include "platform/runtime/Error.h"

namespace {

// Loads the registry into a cache, answers from it whether a designation is registered, and builds
// lists of designations with their names. RegistretedOboz must run before ObozIsRegistered, which
// reads only the cache. ExtractObozNaim reads the registry table directly and turns to the
// documents table when the registry is missing or yields no rows for the section. There the
// section is decided by matching each designation against numbered patterns, and the finished list
// is kept for later calls. The section names here are compared exactly with the caller's text.
const QString kComplexes = QStringLiteral("Комплексы");
const QString kAssemblies = QStringLiteral("Сборочные единицы");
const QString kParts = QStringLiteral("Детали");

// Joins the three parts with dots: АБВГ, 123456 and 001 give АБВГ.123456.001, the form the first
// section pattern describes.
QString designation(const QString& firm, const QString& code, const QString& numb)
{
    return firm + u'.' + code + u'.' + numb;
}

// The designation classes of the section lists, written once over bound patterns ?1..?16.
QString sectionCondition(bool parts)
{
    const QString o = QStringLiteral("OBOZ");
    // Only the marker number goes into the text, so like(1) gives (OBOZ LIKE ?1); the pattern
    // itself is bound later from sectionPatterns.
    auto like = [&](int n) { return QStringLiteral("(%1 LIKE ?%2)").arg(o).arg(n); };
    auto notLike = [&](int n) { return QStringLiteral("NOT (%1 LIKE ?%2)").arg(o).arg(n); };
    // ?1 P4, ?2 P4d, ?3 P3, ?4 P3d, ?5 PS, ?6 PSd, ?7 M4, ?8 M3, ?9 MS,
    // ?10..?13 Z1..Z4, ?14 E1, ?15..?17 E2..E4
    const QString a4 = QStringLiteral("(%1 AND %2 AND %3)").arg(like(1), notLike(2), notLike(7));
    // Pattern 2 is the part of pattern 1 whose code starts with 7 and a digit from 1 to 6, so a4
    // has to exclude it while d4 asks for it.
    const QString d4 = QStringLiteral("(%1 AND %2)").arg(like(2), notLike(7));
    const QString a3 = QStringLiteral("(%1 AND %2 AND %3)").arg(like(3), notLike(4), notLike(8));
    const QString d3 = QStringLiteral("(%1 AND %2)").arg(like(4), notLike(8));
    const QString as = QStringLiteral("(%1 AND %2)").arg(like(5), notLike(9));
    const QString ds = QStringLiteral("(%1 AND %2)").arg(like(6), notLike(9));
    const QString z = QStringLiteral("((%1 OR %2 OR %3 OR %4) AND %5 AND %6)")
                          .arg(like(10), like(11), like(12), like(13), notLike(7), notLike(9));
    // Takes a short numeric ending only if no assembly class has claimed the designation. АБ-12.00
    // fits z through ?11 and is not taken here; АБ-12.05 fits ?15 and is.
    const QString dz = QStringLiteral("(NOT %1 AND NOT %2 AND NOT %3 AND (%4 OR %5 OR %6 OR %7))")
                           .arg(a4, z, as, like(14), like(15), like(16), like(17));
    // Each list is defined by what it leaves out: parts drop the assembly classes, assemblies drop
    // the part classes. АБВГ.741234.001 fits d4 and shows only among parts, АБВГ.123456.001 fits
    // a4 and shows only among assemblies, and a designation that fits no class shows in both. The
    // highest marker in the parts condition is ?13.
    if (parts) return QStringLiteral("NOT (%1 OR %2 OR %3 OR %4)").arg(a4, a3, z, as);
    return QStringLiteral("NOT (%1 OR %2 OR %3 OR %4)").arg(d4, d3, dz, ds);
}

// The order is a contract with sectionCondition: the first entry is bound to ?1, the second to ?2
// and so on. Inserting or moving a pattern means renumbering the conditions and checking the cut
// to 13 made for parts.
dbc::Params sectionPatterns()
{
    const QString notLetter = QStringLiteral("[!А-Яа-яA-Za-z]");
    return {
        QStringLiteral("[А-Я][А-Я][А-Я][А-Я].[0-9][0-9][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("[А-Я][А-Я][А-Я][А-Я].7[123456][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("[А-Я][А-Я][А-Я].[0-9][0-9][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("[А-Я][А-Я][А-Я].7[123456][0-9][0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("[а-яА-Я0-9][а-яА-Я0-9][1-6].[0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("[а-яА-Я0-9][а-яА-Я0-9][7-9].[0-9][0-9][0-9].[0-9][0-9][0-9]"),
        QStringLiteral("____._____.000"),
        QStringLiteral("___._____.000"),
        QStringLiteral("___.___.000"),
        QStringLiteral("%[0-9].0"),
        QStringLiteral("%[0-9].00"),
        QStringLiteral("%[0-9].000"),
        QStringLiteral("%[0-9].0000"),
        QStringLiteral("%[0-9].[1-9]"),
        QStringLiteral("%[0-9].") + notLetter + notLetter,
        QStringLiteral("%[0-9].") + notLetter + notLetter + notLetter,
        QStringLiteral("%[0-9].") + notLetter + notLetter + notLetter + notLetter,
    };
}

} // namespace

// Rebuilds the cache from nothing, starting with one blank row of six columns, so entries from an
// earlier load never survive.
void clsDesiDocDB::RegistretedOboz()
{
    m_registry = TextTable(1, QStringList(6));
    m_registryAvailable = false;
    int n = 0;
    Bracketed(WarningReport("RegistretedOboz"), [&] {
        if (!TableIsExist(QStringLiteral("REGISTRY"))) return;
        dbc::Recordset rs = connection().query(QStringLiteral(
            "SELECT * FROM REGISTRY ORDER BY CODE COLLATE JETCI, NUMB COLLATE JETCI"));
        for (; !rs.eof(); rs.moveNext()) {
            // Set before the parts are checked, so a table holding only incomplete rows still
            // counts as available.
            m_registryAvailable = true;
            if (m_registry.size() < n + 1) m_registry.resize(n + 1, QStringList(6));
            const QString firm = FieldToStr(rs, QStringLiteral("FIRM"));
            const QString code = FieldToStr(rs, QStringLiteral("CODE"));
            const QString numb = FieldToStr(rs, QStringLiteral("NUMB"));
            // An incomplete row is skipped without advancing n, so the next complete one takes its
            // place.
            if (firm.isEmpty() || code.isEmpty() || numb.isEmpty()) continue;
            // ObozIsRegistered relies on these positions: 1 is the designation, 3 is DESI and 4 is
            // DATA.
            m_registry[n] = QStringList{
                FieldToStr(rs, QStringLiteral("INDE")), designation(firm, code, numb),
                FieldToStr(rs, QStringLiteral("NAIM")), FieldToStr(rs, QStringLiteral("DESI")),
                FieldToStr(rs, QStringLiteral("DATA")), FieldToStr(rs, QStringLiteral("REG_ID"))};
            ++n;
        }
    });
}

// Returns -1 when the registry is not available, 0 when the designation is absent, 1 when it is
// present and 2 when a row for it has both DESI and DATA filled. The comparison is exact,
// including case.
int32_t clsDesiDocDB::ObozIsRegistered(const QString& sBase) const
{
    // Not available means the table was missing or empty when the cache was loaded, not that
    // the first designation happens to lack a date.
    if (!m_registryAvailable) return -1;
    int32_t result = 0;
    for (const QStringList& row : m_registry) {
        if (row.value(1) != sBase) continue;
        result = 1;
        // A match without both values does not end the search, because a later row with the same
        // designation may still give 2.
        if (!row.value(3).isEmpty() && !row.value(4).isEmpty()) return 2;
    }
    return result;
}

// Fills arrList with rows of number, designation, name and name with line breaks. From the
// registry the number is the one TextFromDBWidthCrLf sets for the name, while from the documents
// table it is DOCU_ID, so a caller must not take one for the other.
void clsDesiDocDB::ExtractObozNaim(TextTable& arrList, const QString& sSect)
{
    // Complexes and an empty section get the assemblies list here. A section outside the three
    // known names reads nothing and leaves the single blank row.
    auto fromDocus = [&] {
        if (sSect.isEmpty() || sSect == kComplexes || sSect == kAssemblies)
            ExtractObozNaimFromDocus(arrList, kAssemblies);
        else if (sSect == kParts)
            ExtractObozNaimFromDocus(arrList, kParts);
    };
    Bracketed(WarningReport("ExtractObozNaim"), [&] {
        arrList = TextTable(1, QStringList(4));
        if (!TableIsExist(QStringLiteral("REGISTRY"))) {
            fromDocus();
            return;
        }
        // A code whose first two characters are 7 and one of 1 to 6 marks a part.
        QString where;
        // Code 741234 goes to parts; 301234 and 781234 go to assemblies. Other sections, complexes
        // among them, get no filter and list the whole registry.
        if (sSect == kAssemblies)
            where = QStringLiteral(" WHERE NOT (CODE LIKE '7[123456]%')");
        else if (sSect == kParts)
            where = QStringLiteral(" WHERE CODE LIKE '7[123456]%'");
        dbc::Recordset rs = connection().query(
            QStringLiteral("SELECT INDE, FIRM, CODE, NUMB, NAIM, DATA FROM REGISTRY") + where +
            QStringLiteral(" ORDER BY CODE COLLATE JETCI, NUMB COLLATE JETCI"));
        // Also reached when the registry has rows but none for this section.
        if (rs.eof()) {
            rs.close();
            fromDocus();
            return;
        }
        int n = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (arrList.size() < n + 1) arrList.resize(n + 1, QStringList(4));
            const QString firm = FieldToStr(rs, QStringLiteral("FIRM"));
            const QString code = FieldToStr(rs, QStringLiteral("CODE"));
            const QString numb = FieldToStr(rs, QStringLiteral("NUMB"));
            if (firm.isEmpty() || code.isEmpty() || numb.isEmpty()) continue;
            const QString naim = FieldToStr(rs, QStringLiteral("NAIM"));
            // Starts at 0 for each row, so a number found for one name cannot carry over to the
            // next.
            int32_t rid = 0;
            const QString withBreaks = TextFromDBWidthCrLf(
                QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"), naim, rid);
            arrList[n] =
                QStringList{QString::number(rid), designation(firm, code, numb), naim, withBreaks};
            ++n;
        }
    });
}

// Lists documents for parts when sSect says so and for assemblies otherwise, leaving out
// designations that contain a space.
void clsDesiDocDB::ExtractObozNaimFromDocus(TextTable& arrList, const QString& sSect)
{
    bool kept = false;
    // Made before the reading starts, so it records the count of reported failures as it stood
    // then.
    KeptRead read = keptReadOf({QStringLiteral("ObozNaim"), sSect});
    const Run run = Bracketed(WarningReport("ExtractObozNaimFromDocus"), [&] {
        // The list read before serves while the file reads as it did then.
        if (const TextTable* k = keptRead(m_keptTables, read)) {
            arrList = *k;
            kept = true;
            return;
        }
        arrList = TextTable(1, QStringList(4));
        const QString sql =
            QStringLiteral(
                "SELECT DOCU_ID, OBOZ, NAIM FROM DOCUS WHERE NOT (OBOZ LIKE '% %') AND %1 "
                "ORDER BY OBOZ COLLATE JETCI")
                .arg(sectionCondition(sSect == kParts));
        dbc::Params patterns = sectionPatterns();
        if (sSect == kParts) patterns.resize(13); // the parts condition uses no E patterns
        dbc::Recordset rs = connection().query(sql, patterns);
        int n = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (arrList.size() < n + 1) arrList.resize(n + 1, QStringList(4));
            const QString naim = FieldToStr(rs, QStringLiteral("NAIM"));
            int32_t rid = 0;
            const QString withBreaks = TextFromDBWidthCrLf(
                QStringLiteral("NAIMS"), QStringLiteral("NAIM"), QStringLiteral("SP"), naim, rid);
            arrList[n] = QStringList{FieldToStr(rs, QStringLiteral("DOCU_ID")),
                                     FieldToStr(rs, QStringLiteral("OBOZ")), naim, withBreaks};
            ++n;
        }
    });
    // Runs only after a completed read, so a list cut short by a failure is not kept, and one
    // served from the cache is not stored again.
    if (run == Run::Done && !kept) keepRead(m_keptTables, read, arrList);
}
