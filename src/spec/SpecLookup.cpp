#include "spec/SpecLookup.h"

#include "core/TextHelpers.h"
#include "platform/runtime/Like.h"

namespace velto {

bool IsUnitText(const QString& text)
{
    static const char* const patterns[] = {
        "[мm]",         "[мm][23]", "[кдсмkdcm][мm]", "[кдсмkdcm][мm][23]", "[тгtg]",
        "[кмkm][тгtg]", "[lл]",     "[hгdдcсmм][lл]", "[dдmм][aаkк][lл]",
    };
    for (const char* p : patterns)
        if (rt::Like(text, QString::fromUtf8(p))) return true;
    return false;
}

namespace {

// Empty, "0", "00", "000" ...
bool OnlyZeros(const QString& text)
{
    for (QChar c : text)
        if (c != u'0') return false;
    return true;
}

} // namespace

int DocRowFind(const DokuArray& documents, const QString& execution, const QString& oboz)
{
    QString designation = oboz, base, suffix, code;
    SplitOboz(designation, base, suffix, code);
    for (int r = 0; r < documents.count(); ++r) {
        const DokuArray::Entry& row = documents.entry(r);
        const bool sameExecution = row[Doku::Execution] == execution ||
                                   (OnlyZeros(execution) && row[Doku::Execution].isEmpty());
        if (!sameExecution || row[Doku::Base] != base) continue;
        if (row[Doku::Suffix] != suffix && !OnlyZeros(row[Doku::Suffix])) continue;
        if (row[Doku::DocCode] == code) return r;
    }
    return -1;
}

QString WiringHeading(const QString& oboz)
{
    if (oboz.endsWith(QStringLiteral("Э3")))
        return QStringLiteral("Устанавливают при электромонтаже");
    return QStringLiteral("Устанавливают по ") + oboz;
}

} // namespace velto
