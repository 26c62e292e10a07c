// The decisions of the frame window: picture scale and window size per format, the format moves of
// the pointer gestures and the choice read from a definition name or from texts.

#include "cad/FramePicker.h"

#include "platform/runtime/Like.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace velto::frame {

namespace {

struct Scale {
    const char* format;
    float width;  // portrait width in points
    float height; // portrait height in points
};

// Portrait sizes; the landscape picture is the portrait one turned (A5 excepted).
constexpr std::array<Scale, 25> kScales{{
    {"A0", 280, 400},   {"A1", 200, 280},   {"A2", 140, 200},   {"A3", 100, 140},
    {"A4", 70, 100},    {"A5", 70, 50},     {"A0x2", 400, 560}, {"A0x3", 400, 840},
    {"A1x3", 280, 600}, {"A1x4", 280, 800}, {"A2x3", 200, 420}, {"A2x4", 200, 560},
    {"A2x5", 200, 700}, {"A3x3", 140, 300}, {"A3x4", 140, 400}, {"A3x5", 140, 500},
    {"A3x6", 140, 600}, {"A3x7", 140, 700}, {"A4x3", 100, 210}, {"A4x4", 100, 280},
    {"A4x5", 100, 350}, {"A4x6", 100, 420}, {"A4x7", 100, 490}, {"A4x8", 100, 560},
    {"A4x9", 100, 630},
}};

bool scaleOf(const QString& key, float& width, float& height)
{
    for (const Scale& s : kScales) {
        const QString format = QLatin1String(s.format);
        if (key == format + QLatin1Char('v')) {
            width = s.width;
            height = s.height;
            return true;
        }
        if (key == format + QLatin1Char('h')) {
            const bool a5 = format == QLatin1String("A5");
            width = a5 ? s.width : s.height;
            height = a5 ? s.height : s.width;
            return true;
        }
    }
    return false;
}

using Pair = std::pair<const char*, const char*>;

constexpr std::array<Pair, 18> kLonger{{
    {"A0x2", "A0x3"},
    {"A0", "A1x3"},
    {"A1x3", "A1x4"},
    {"A1", "A2x3"},
    {"A2x3", "A2x4"},
    {"A2x4", "A2x5"},
    {"A2", "A3x3"},
    {"A3x3", "A3x4"},
    {"A3x4", "A3x5"},
    {"A3x5", "A3x6"},
    {"A3x6", "A3x7"},
    {"A3", "A4x3"},
    {"A4x3", "A4x4"},
    {"A4x4", "A4x5"},
    {"A4x5", "A4x6"},
    {"A4x6", "A4x7"},
    {"A4x7", "A4x8"},
    {"A4x8", "A4x9"},
}};

constexpr std::array<Pair, 5> kLarger{{
    {"A4", "A3"},
    {"A3", "A2"},
    {"A2", "A1"},
    {"A1", "A0"},
    {"A0", "A0x2"},
}};

constexpr std::array<Pair, 25> kSmaller{{
    {"A0", "A1"},     {"A1", "A2"},     {"A2", "A3"},     {"A3", "A4"},     {"A4", "A5"},
    {"A5", "A5"},     {"A0x2", "A0"},   {"A0x3", "A0x2"}, {"A1x3", "A0"},   {"A1x4", "A1x3"},
    {"A2x3", "A1"},   {"A2x4", "A2x3"}, {"A2x5", "A2x4"}, {"A3x3", "A2"},   {"A3x4", "A3x3"},
    {"A3x5", "A3x4"}, {"A3x6", "A3x5"}, {"A3x7", "A3x6"}, {"A4x3", "A3"},   {"A4x4", "A4x3"},
    {"A4x5", "A4x4"}, {"A4x6", "A4x5"}, {"A4x7", "A4x6"}, {"A4x8", "A4x7"}, {"A4x9", "A4x8"},
}};

template <std::size_t N>
bool lookUp(const std::array<Pair, N>& table, const QString& from, QString& to)
{
    for (const Pair& p : table)
        if (from == QLatin1String(p.first)) {
            to = QString::fromLatin1(p.second);
            return true;
        }
    return false;
}

bool likeAny(const QString& text, std::initializer_list<const char*> patterns)
{
    for (const char* p : patterns)
        if (rt::Like(text, QString::fromLatin1(p))) return true;
    return false;
}

} // namespace

float FrameWidth(const QString& key)
{
    float w = 0, h = 0;
    return scaleOf(key, w, h) ? w : 0.0f;
}

float FrameHeight(const QString& key)
{
    float w = 0, h = 0;
    return scaleOf(key, w, h) ? h : 0.0f;
}

bool WindowSizeForKey(const QString& key, int& widthTwips, int& heightTwips)
{
    auto set = [&](int w, int h) {
        widthTwips = w;
        heightTwips = h;
        return true;
    };
    if (likeAny(key, {"A0*", "A1x[34]*", "A4x5*", "A3x[4-7]*", "A2x[3-5]*"}))
        return set(12900, 15200);
    if (likeAny(key, {"A1*", "A4x4*", "A3x3*", "A2x3*"})) return set(8700, 11000);
    if (likeAny(key, {"A2*", "A4x3*"})) return set(6500, 8800);
    if (likeAny(key, {"A3[vh]"})) return set(4500, 6800);
    return false;
}

QSize FitWindowTwips(QSize outerTwips, QSize availableTwips)
{
    if (availableTwips.isEmpty()) return outerTwips;
    return outerTwips.boundedTo(availableTwips);
}

double PictureScale(double pictureWidth, double pictureHeight, double windowWidth,
                    double windowHeight)
{
    // The picture stands 10 points from the window's right edge and 115 above its bottom (the
    // buttons and lists below it); the gestures left of it and above it want 40 points.
    constexpr double kRight = 10, kBelow = 115, kGestureRoom = 40, kLeast = 0.1;
    double scale = 1;
    if (pictureWidth > 0)
        scale = std::min(scale, (windowWidth - kRight - kGestureRoom) / pictureWidth);
    if (pictureHeight > 0)
        scale = std::min(scale, (windowHeight - kBelow - kGestureRoom) / pictureHeight);
    return std::max(scale, kLeast);
}

QString OrientationText(const QString& format, const QString& orientation)
{
    const QString key = format + orientation;
    if (key == QLatin1String("A5h") || rt::Like(key, QStringLiteral("*#v")))
        return QStringLiteral("Портрет  ") + format;
    if (rt::Like(key, QStringLiteral("*#h"))) return QStringLiteral("Альбом  ") + format;
    return {};
}

QString LongerMultiple(const QString& format)
{
    QString to = format;
    lookUp(kLonger, format, to);
    return to;
}

QString LongerMultipleUpwards(const QString& format)
{
    if (format == QLatin1String("A5")) return QStringLiteral("A4");
    return LongerMultiple(format);
}

void NextLarger(QString& format, QString& orientation)
{
    QString to;
    if (!lookUp(kLarger, format, to)) return;
    format = to;
    if (orientation == QLatin1String("h"))
        orientation = QStringLiteral("v");
    else if (orientation == QLatin1String("v"))
        orientation = QStringLiteral("h");
}

bool NextSmaller(const QString& format, QString& smaller)
{
    return lookUp(kSmaller, format, smaller);
}

Region RegionOf(double x, double y, double pictureLeft, double pictureTop, double pictureHeight)
{
    if (x < pictureLeft && pictureTop < y && y < pictureTop + pictureHeight) return Region::Left;
    if (x < pictureLeft && y < pictureTop) return Region::UpperLeft;
    if (y < pictureTop && x > pictureLeft) return Region::Above;
    return Region::Elsewhere;
}

void ApplyRegion(Region region, QString& format, QString& orientation)
{
    const bool portrait = orientation == QLatin1String("v");
    const bool landscape = orientation == QLatin1String("h");
    switch (region) {
    case Region::Left:
        if (portrait)
            orientation = QStringLiteral("h");
        else if (landscape)
            format = LongerMultiple(format);
        break;
    case Region::UpperLeft:
        NextLarger(format, orientation);
        break;
    case Region::Above:
        if (landscape)
            orientation = QStringLiteral("v");
        else if (portrait)
            format = LongerMultipleUpwards(format);
        break;
    case Region::Elsewhere:
        break;
    }
}

void ChoiceFromTexts(const QString& formatText, const QString& orientationText,
                     const QString& titleText, Choice& choice)
{
    const qsizetype blank = formatText.indexOf(QLatin1Char(' '));
    choice.format = blank < 0 ? formatText : formatText.mid(blank + 1);
    if (rt::Like(orientationText, QStringLiteral("Портрет*")))
        choice.orientation = QStringLiteral("v");
    else if (rt::Like(orientationText, QStringLiteral("Альбом*")))
        choice.orientation = QStringLiteral("h");
    if (rt::Like(titleText, QStringLiteral("*1*")))
        choice.sheetKind = QStringLiteral("1");
    else if (rt::Like(titleText, QStringLiteral("*2*")))
        choice.sheetKind = QStringLiteral("2");
}

QString DefinitionName(const Choice& choice)
{
    return QStringLiteral("ESKD") + QLatin1Char('_') + choice.format + choice.orientation +
           choice.sheetKind;
}

QString ShownDefinitionName(const Choice& choice)
{
    Choice shown = choice;
    ChoiceFromTexts(QString(), OrientationText(choice.format, choice.orientation), QString(),
                    shown);
    shown.format = choice.format;
    return DefinitionName(shown);
}

Choice OfferedChoice(const Choice& asked, const Choice& before,
                     const std::function<bool(const QString&)>& held)
{
    if (!held || held(ShownDefinitionName(asked))) return asked;
    Choice turned = asked;
    turned.orientation =
        asked.orientation == QLatin1String("h") ? QStringLiteral("v") : QStringLiteral("h");
    if (held(ShownDefinitionName(turned))) return turned;
    return before;
}

bool IsRecognisedName(const QString& name)
{
    return likeAny(name,
                   {"ESKD_A[0-4][vVhH][12]", "ESKD_A[0-4]x[2-9][vVhH][12]", "ESKD_A5[vV][12]"});
}

bool ChoiceFromName(const QString& name, Choice& choice, QString& shortName)
{
    if (!IsRecognisedName(name)) return false;
    shortName = name.mid(name.indexOf(QLatin1Char('_')) + 1);
    choice.sheetKind = shortName.right(1);
    choice.orientation = shortName.mid(shortName.size() - 2, 1).toLower();
    choice.format = shortName.left(shortName.size() - 2);
    return true;
}

Choice DefaultChoice()
{
    return {QStringLiteral("A3"), QStringLiteral("h"), QStringLiteral("1")};
}

QString FrameNotHeldText(const QString& definitionName, const QString& masterName, bool masterFound)
{
    // Any name of the master drawing's form, also of a format the window does not offer.
    static const QRegularExpression form(QStringLiteral("^ESKD_(A\\d(?:x\\d)?)([vVhH])([12])$"));
    const QRegularExpressionMatch m = form.match(definitionName);
    const QString frame =
        m.hasMatch() ? OrientationText(m.captured(1), m.captured(2).toLower()).simplified() +
                           QStringLiteral(", лист ") + m.captured(3)
                     : definitionName;
    if (!masterFound)
        return QStringLiteral("Рамка «%1» недоступна: не найден чертеж-образец рамок %2.")
            .arg(frame, masterName);
    return QStringLiteral("Рамки «%1» нет в чертеже-образце %2.\r\nВыберите другой формат или "
                          "лист либо добавьте такую рамку в чертеж-образец.")
        .arg(frame, masterName);
}

QStringList SheetChoiceItems(int sheetCount, bool addList)
{
    QStringList items{QStringLiteral("Текущий"), QStringLiteral("Первый"),
                      QStringLiteral("Последний")};
    for (int i = 1; i <= sheetCount; ++i)
        items << QString::number(i);
    if (addList) items << QString::number(sheetCount + 1);
    return items;
}

int SheetChoiceSelection(bool addList, int defaultIndex)
{
    return addList ? 2 : defaultIndex;
}

} // namespace velto::frame
