// The insertion options of the requirements window: numeric boxes checked, offset boxes shown,
// line-spacing entries and the reference look.

#include "tt/TTOptions.h"

#include "platform/runtime/Numbers.h"

#include <cmath>

namespace velto::ttoptions {

namespace {

// More than the separators and the exclamation mark, which alone are no number.
bool ttoHasDigitLike(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char('.') && c != QLatin1Char('!') && c != QLatin1Char(',')) return true;
    return false;
}

} // namespace

NumberBoxState NumberBoxCheck(const QString& text, std::optional<SpinnerRange> spinner)
{
    NumberBoxState s;
    s.text = text;
    // An emptied box shows 0, a long text its first three characters; each is checked again.
    if (s.text.isEmpty()) s.text = QStringLiteral("0");
    if (s.text.size() >= 4) s.text = s.text.left(3);
    if (!rt::IsNumeric(s.text) || !ttoHasDigitLike(s.text)) {
        s.red = true;
        s.spinnerEnabled = false;
        return s;
    }
    if (!spinner) return s;
    const double whole = std::nearbyint(rt::CDbl(s.text));
    if (whole < spinner->min || whole > spinner->max) {
        s.red = true;
        s.spinnerEnabled = false;
        return s;
    }
    s.spinnerValue = int(whole);
    return s;
}

OffsetVisibility OffsetBoxesVisible(const QString& rowsText, int totalLines)
{
    return {rowsText != QLatin1String("0"), rowsText != QString::number(totalLines)};
}

const QStringList& LineSpacingEntries()
{
    static const QStringList entries{QStringLiteral("1"), QStringLiteral("1,25"),
                                     QStringLiteral("1,5"), QStringLiteral("1,75"),
                                     QStringLiteral("2")};
    return entries;
}

int LineSpacingEntry(double spacing)
{
    return int(LineSpacingEntries().indexOf(rt::CStr(spacing)));
}

double FirstXOffsetFromText(const QString& text)
{
    double v = 0;
    if (!rt::IsNumeric(text) || !rt::TryCDbl(text, v)) return 0;
    return v < 0 ? 0 : v;
}

CaptionLook FindReferencesLook(bool checked)
{
    return checked ? CaptionLook{true, false} : CaptionLook{false, true};
}

} // namespace velto::ttoptions
