// The lookups of units of measure and of wiring headings.

#include "specification/SpecLookup.h"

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

QString WiringHeading(const QString& oboz)
{
    if (oboz.endsWith(QStringLiteral("Э3")))
        return QStringLiteral("Устанавливают при электромонтаже");
    return QStringLiteral("Устанавливают по ") + oboz;
}

} // namespace velto
