// The working state of one build of rows table B: its failures, the record designation and the sums
// of whole and material quantities.

#include "specification/SpecRowsBuild.h"

#include "cad/clsOccu.h"
#include "platform/runtime/Numbers.h"
#include "specification/SpecItemNames.h"

#include <cmath>

namespace velto {

SpecRowsBuild::SpecRowsBuild(SpecRowsTable& t, OccuRecords& o, ExecutionsTable& e,
                             const Settings& s)
    : table(t), occu(o), executions(e), settings(s)
{
}

bool SpecRowsBuild::fromKitOrComposition(const QString& name)
{
    // Both phrases begin with "из": a name without those two letters in a row, in any case,
    // holds neither. No other characters compare as these two without regard to case.
    const auto isI = [](QChar c) { return c.unicode() == 0x0418 || c.unicode() == 0x0438; };
    const auto isZe = [](QChar c) { return c.unicode() == 0x0417 || c.unicode() == 0x0437; };
    bool iz = false;
    for (qsizetype k = 0; k + 1 < name.size() && !iz; ++k)
        iz = isI(name.at(k)) && isZe(name.at(k + 1));
    if (!iz) return false;
    if (!kitAsked || name != kitAskedName) {
        kitAskedName = name;
        kitAnswer = IsFromKitOrComposition(name);
        kitAsked = true;
    }
    return kitAnswer;
}

QString SpecRowsBuild::recordOboz() const
{
    const clsOccu& r = record();
    if (!r.ObozNew().isEmpty()) return r.ObozNew();
    return r.LineNew.section(u' ', 0, 0);
}

void SpecRowsBuild::quantityNotNumber(const QString& text)
{
    problems << QStringLiteral("Количество \"%1\" не число: %2").arg(text, recordOboz());
}

void SpecRowsBuild::executionNotLoaded()
{
    problems
        << QStringLiteral("Исполнение \"%1\" не загружено: %2").arg(record().VarNumb, recordOboz());
}

namespace {

bool wholeNumber(const QString& text, long long& value)
{
    // Most counts are a few plain digits: read at once, as the number rules read them.
    if (const std::optional<int> plain = rt::PlainWholeNumber(text)) {
        value = *plain;
        return true;
    }
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    double v = 0;
    if (!rt::TryCDbl(text, v) || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return false;
    value = std::llround(rt::Round(v));
    return true;
}

} // namespace

bool SumWholeQuantities(const QString& a, const QString& b, QString& sum)
{
    long long x = 0, y = 0;
    if (!wholeNumber(a, x) || !wholeNumber(b, y)) return false;
    sum = rt::CStr(x + y);
    return true;
}

bool SumMaterialQuantities(const QString& a, float b, float& sum)
{
    double x = 0;
    if (!a.trimmed().isEmpty() && (!rt::TryCDbl(a, x) || !std::isfinite(x))) return false;
    sum = rt::CSng(x) + b;
    return true;
}

} // namespace velto
