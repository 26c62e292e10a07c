// The decisions of the title-block editor's change block, date boxes and right-hand cells: change
// numbers, spinners, check states, and the mass and scale hints.

#include "ui/title/TitleChangeRules.h"

#include "core/TextHelpers.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <exception>

namespace velto {

namespace {

const QString kNewDocument = QStringLiteral("—");

} // namespace

ChangeCascade ChangeCascadeOf(const QString& changeNumber, const QString& izmlValue)
{
    ChangeCascade c;
    if (changeNumber.isEmpty()) {
        c.clearRow = true;
        return c;
    }
    c.sheet = changeNumber == kNewDocument ? QStringLiteral("Нов.") : izmlValue;
    return c;
}

QString ChangeNumberOfSpinner(int value)
{
    if (value <= 0) return QString();
    if (value == 1) return kNewDocument;
    return QString::number(value - 1);
}

ChangeNumberEntry ChangeNumberEntryOf(const QString& changeNumber)
{
    ChangeNumberEntry e;
    if (changeNumber.isEmpty()) return e;
    if (changeNumber == kNewDocument) {
        e.spinner = 1;
        return e;
    }
    if (!rt::IsNumeric(changeNumber)) {
        e.empty = true;
        return e;
    }
    // A number outside the spinner's range has no place of its own: the nearest end stands
    // for it.
    const double place =
        std::clamp(rt::Val(changeNumber) + 1.0, double(ChangeSpinnerMin), double(ChangeSpinnerMax));
    e.spinner = rt::CInt(place);
    return e;
}

QString NextChangeSheet(const QString& sheet)
{
    if (sheet.isEmpty()) return QStringLiteral("Все");
    if (sheet == QStringLiteral("Все")) return QStringLiteral("Зам.");
    if (sheet == QStringLiteral("Зам.")) return kNewDocument;
    if (sheet == kNewDocument) return QString();
    return sheet;
}

SpinnerPlace ChangeSpinnerPlace(int fieldLeft, int fieldTop, int fieldWidth, int spinnerWidth)
{
    return {int(float(fieldLeft + fieldWidth) - float(spinnerWidth) * 0.5f), fieldTop + 10};
}

bool SpinnerBesideChangeNumber(int spinnerLeft, int spinnerWidth, int fieldLeft, int fieldWidth)
{
    return float(spinnerLeft) ==
           float(int(float(fieldLeft + fieldWidth) - float(spinnerWidth) * 0.5f));
}

std::optional<int> CheckBoxNextState(const QString& code)
{
    if (!rt::IsNumeric(code)) return std::nullopt;
    int n = -1;
    try {
        n = rt::CInt(code);
    } catch (const std::exception&) {
        return std::nullopt; // beyond a whole number: no state of its own
    }
    switch (n) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return std::nullopt;
    }
}

int DateBoxValueOfSetting(const QString& setting)
{
    if (setting == QLatin1String("1")) return 1;
    if (setting == QLatin1String("2")) return 2;
    return 0;
}

bool MassMatchesModel(const QString& field, const QString& modelMass)
{
    return rt::Trim(StripKg(field)).compare(rt::Trim(StripKg(modelMass)), Qt::CaseInsensitive) == 0;
}

bool ScaleMatchesModel(const QString& field, const QString& modelScale)
{
    QString s = field;
    s.remove(QLatin1Char(' '));
    if (!s.isEmpty() && s.endsWith(QLatin1Char('*'))) s.chop(1);
    QString t = modelScale;
    t.remove(QLatin1Char(' '));
    return s == t;
}

QString MassToolTip(const QString& modelMass)
{
    return QStringLiteral("Масса изделия для первого базового вида — ") + modelMass;
}

QString ScaleToolTip(const QString& modelScale)
{
    return QStringLiteral("Масштаб базового (первого) вида  ") + modelScale;
}

} // namespace velto
