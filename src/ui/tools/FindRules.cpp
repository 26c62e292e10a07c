// The decisions of the find-and-replace window without widgets: the captions of the places, sheet
// numbers, what enables the start and the report.

#include "ui/tools/FindRules.h"

#include "core/Messages.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace velto::find {

namespace {

const char* const kPlaceCaptions[kPlaces] = {
    "Имена &листов (Names Sheets)",
    "&Эскизы листов (Sketches Sheets)",
    "Эс&кизы видов (Sketches Views)",
    "На&звания видов (Names Views)",
    "Им&ена видов (Labels Views)",
    "Линии-в&ыноски (Leader Notes)",
    "&Скетч-символы (Sketched Symbols)",
    "Номера пози&ций (Balloons Override)",
    "&Размеры  (Dimensions)",
    "&Title Blocks (Title Blocks)",
    "&Parts Lists (Parts Lists)",
    "название",
    "заголовки граф",
    "содержание",
    "Таблицы &польз. (Custom Tables)",
    "название",
    "заголовки граф",
    "содержание",
    "Таблицы &отв. (Hole Tables)",
    "название",
    "заголовки граф",
    "содержание",
    "Таблицы &изм. (Revision Tables)",
    "название",
    "заголовки граф",
    "содержание",
};

// A whole number above 0 written with digits only; 0 when the text is none.
long long sheetNumberOf(const QString& piece)
{
    const QString t = piece.trimmed();
    if (t.isEmpty() || t.size() > 9) return 0;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return t.toLongLong();
}

} // namespace

QString PlaceCaption(int place)
{
    return place >= 0 && place < kPlaces ? QString::fromUtf8(kPlaceCaptions[place]) : QString();
}

bool IsTableKind(int place)
{
    return place == 10 || place == 14 || place == 18 || place == 22;
}

int TableKindOf(int place)
{
    if (place <= 10 || place >= kPlaces || IsTableKind(place)) return -1;
    return 10 + (place - 10) / 4 * 4;
}

bool TextPresent(const QString& text)
{
    return !rt::Trim(text).isEmpty();
}

StartState StartEnabled(const QString& findText, const QString& replaceText,
                        const PlaceFlags& places, bool onlySelected)
{
    const bool anyPlace =
        onlySelected || std::any_of(places.begin(), places.end(), [](bool b) { return b; });
    const bool findPresent = TextPresent(findText);
    StartState s;
    s.selDim = places[8];
    s.findAll = anyPlace && findPresent;
    s.replaceAll = anyPlace && findPresent && TextPresent(replaceText);
    return s;
}

SheetChoice SheetNumbers(const QString& text, int sheetCount)
{
    SheetChoice c;
    c.chosen.assign(size_t(std::max(sheetCount, 0)) + 1, false);
    const QString t = rt::Trim(text);
    if (t.isEmpty()) return c;
    bool valid = true;
    for (const QString& part : t.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        const long long first = sheetNumberOf(ends.first());
        const long long last = sheetNumberOf(ends.last());
        if (first <= 0 || last <= 0) {
            valid = false;
            continue;
        }
        const long long lo = std::min(first, last), hi = std::max(first, last);
        for (long long n = lo; n <= std::min<long long>(hi, sheetCount); ++n)
            c.chosen[size_t(n)] = true;
    }
    c.valid = valid;
    return c;
}

QString ChosenNumbersText(const std::vector<bool>& chosen)
{
    QStringList numbers;
    for (size_t n = 1; n < chosen.size(); ++n)
        if (chosen[n]) numbers << QString::number(n);
    return numbers.join(QStringLiteral(", "));
}

AllState AllStateOf(const PlaceFlags& places)
{
    const auto on = std::count(places.begin(), places.end(), true);
    if (on == 0) return AllState::Unchecked;
    return on == kPlaces ? AllState::Checked : AllState::Grey;
}

Totals TotalsOf(const PlaceCounts& counts)
{
    Totals t;
    for (int k = 0; k < kPlaces; ++k) {
        if (IsTableKind(k)) continue;
        t.found += counts[0][size_t(k)];
        t.replaced += counts[1][size_t(k)];
    }
    return t;
}

QString ReportLabel(const Totals& totals, bool replaceRun)
{
    QString s = QStringLiteral("Найдено    ") + QString::number(totals.found);
    if (replaceRun) s += QStringLiteral("\nЗаменено  ") + QString::number(totals.replaced);
    return s;
}

QString WithoutAccessKey(const QString& caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

QString ReportPlaceName(int place)
{
    const QString caption = PlaceCaption(place);
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    if (open < 0) return QStringLiteral("    ") + WithoutAccessKey(caption);
    return WithoutAccessKey(caption.left(open));
}

QString ReportText(const QString& findText, const QString& replaceText, const QString& sheetsText,
                   const PlaceFlags& searched, const PlaceCounts& counts)
{
    const QString gap = QStringLiteral("\t      ");
    QStringList lines;
    // One tab a field: the box stands the fields in columns, the find text over the
    // replacement, the counts under their captions.
    lines << QStringLiteral("Найти: \t") + QuotedText(findText)
          << QStringLiteral("Заменить на: \t") + QuotedText(replaceText) << QString()
          << QStringLiteral("Место поиска \tНайдено\tЗаменено") << QString(48, QLatin1Char('-'))
          << QString() << sheetsText << QString();
    for (int k = 0; k < kPlaces; ++k) {
        const QString f =
            searched[size_t(k)] ? QString::number(counts[0][size_t(k)]) : QStringLiteral("-");
        const QString r =
            searched[size_t(k)] ? QString::number(counts[1][size_t(k)]) : QStringLiteral("-");
        lines << ReportPlaceName(k) + gap + f + gap + r;
    }
    const Totals t = TotalsOf(counts);
    lines << QStringLiteral("В с е г о :  ") + gap + QString::number(t.found) + gap +
                 QString::number(t.replaced);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace velto::find
