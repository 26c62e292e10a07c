// The decisions of the specification window that need no widget: its placement, captions,
// indicators, toolbar buttons and the designation and name it loads.

#include "ui/specification/SpecWindowRules.h"

#include "core/clsFunc.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "ui/specification/SpecLayout.h"

#include <algorithm>

namespace velto::specification {

namespace {

// One stage of the caption: the pieces written one after another into 512 characters,
// stopping at the first empty piece, trailing blanks removed.
QString captionStage(const QStringList& pieces)
{
    // RTrim also takes off a blank that ends the last piece, so a gap between two stages has to
    // open the later stage, as LoadCaption does.
    QString text(512, QLatin1Char(' '));
    clsFunc().StrCon(text, pieces);
    return rt::RTrim(text);
}

} // namespace

// ---- Placement ---------------------------------------------------------------------------

Placement DefaultPlacement(float screenWidth, float screenHeight)
{
    // The screen size is not checked here: a screen smaller than the window gives a negative Left
    // or Top, which FitToScreen can put right. On 28800 × 15360 twips the result is Left 7612.5
    // and Top 930.
    return {(screenWidth - kDefaultWidth) / 2, (screenHeight - kDefaultHeight) / 2, kDefaultWidth,
            kDefaultHeight};
}

Placement PlacementFromSetting(const QString& stored, float screenWidth, float screenHeight)
{
    // Stored numbers are taken without comparing them with the screen, so a place outside it comes
    // back unchanged.
    return StoredPlacement(stored).value_or(DefaultPlacement(screenWidth, screenHeight));
}

std::optional<Placement> StoredPlacement(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    float v[4];
    for (int i = 0; i < 4; ++i) {
        // One part that is no number rejects all four, so a stored place is never mixed with
        // default values.
        if (!rt::IsNumeric(parts.at(i))) return std::nullopt;
        v[i] = rt::CSng(parts.at(i));
    }
    return Placement{v[0], v[1], v[2], v[3]};
}

namespace {

// One dimension of the fit: the window's start and size, the area's start and size, the frame
// and the smallest outer size.
void fitSpan(float& start, float& size, float areaStart, float areaSize, float frame,
             float minimumOuter)
{
    // start is the outer edge while size leaves out the frame, so the frame is added once to find
    // the far edge. A span already inside the area returns untouched, even when it is not centred.
    if (start >= areaStart && start + size + frame <= areaStart + areaSize) return;
    const float room = areaSize - frame;
    // With an area of 12000 from 0, a frame of 600 and a size of 13500, room is 11400 and the size
    // shrinks to it, unless the minimum is larger. With an area of 15000, room is 14400, the size
    // stays 13500 and start becomes 450.
    if (size > room) size = std::max(room, minimumOuter - frame);
    // When the minimum size exceeds the room, the max keeps start at the area's edge, so the
    // excess runs off the far end and the title bar or left border stays in view.
    start = areaStart + std::max(0.0f, (room - size) / 2);
}

} // namespace

Placement FitToScreen(const Placement& p, const ScreenArea& area)
{
    Placement fitted = p;
    // The two dimensions are fitted separately: a window that is too tall is moved and shortened
    // while its Left and Width stay as they were.
    fitSpan(fitted.Left, fitted.Width, area.Left, area.Width, area.frameWidth,
            speclayout::kMinWindowWidth);
    fitSpan(fitted.Top, fitted.Height, area.Top, area.Height, area.frameHeight,
            speclayout::kMinWindowHeight);
    return fitted;
}

float SpecLeftFromSetting(const QString& stored, float designedFrameWidth)
{
    // A number is used as stored, with no check against the window's width. Otherwise a designed
    // width of 10000 gives 8500.
    if (rt::IsNumeric(stored)) return rt::CSng(stored);
    return rt::CSng(0.85 * designedFrameWidth);
}

ClosingPlacement PlacementAtClose(WindowState state, const Placement& window, float splitterLeft,
                                  float screenWidth, float screenHeight)
{
    ClosingPlacement out;
    switch (state) {
    case WindowState::Normal:
        out.placement = window;
        out.specLeft = splitterLeft;
        break;
    // The maximised rectangle itself is not stored; 90% of it is, centred on the screen. A width
    // of 28800 on a screen as wide gives 25920 with Left 1440. The splitter shrinks by the same
    // factor and so keeps its relative place.
    case WindowState::Maximised: {
        const float w = rt::CSng(0.9 * window.Width);
        const float h = rt::CSng(0.9 * window.Height);
        out.placement = {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
        out.specLeft = rt::CSng(0.9 * splitterLeft);
        break;
    }
    // Neither the rectangle's position nor the splitter passed in is used here: the placement is
    // the default one, and the splitter is 0.85 of the width passed in, not of the default width.
    case WindowState::Minimised:
        out.placement = DefaultPlacement(screenWidth, screenHeight);
        out.specLeft = rt::CSng(0.85 * window.Width);
        break;
    }
    return out;
}

// A fraction is written with the decimal point: with the decimal comma "12217,5" would
// split into one part too many and the window would open at the default place.
QString PlacementText(const Placement& p)
{
    QStringList parts;
    // The order must match the one StoredPlacement reads. The comma is replaced in each number
    // before the join, because afterwards it could not be told from the separators.
    for (const float v : {p.Left, p.Top, p.Width, p.Height})
        parts << rt::CStrSingle(v).replace(QLatin1Char(','), QLatin1Char('.'));
    return parts.join(QLatin1Char(','));
}

// ---- Start-up texts --------------------------------------------------------------------

Indicator ObozRecognitionIndicator(bool on)
{
    // The low byte is red, as ColourOfBgr reads it: 0x008000 is green and 0x0000C0 is red at 192.
    if (on) return {QStringLiteral("Распознавание обозначений — ВКЛЮЧЕНО"), 0x008000};
    return {QStringLiteral("Распознавание обозначений — ОТКЛЮЧЕНО"), 0x0000C0};
}

Indicator AutoSortIndicator(bool on)
{
    if (on) return {QStringLiteral("Автосортировка записей — ВКЛЮЧЕНО"), 0x008000};
    return {QStringLiteral("Автосортировка записей — ОТКЛЮЧЕНО"), 0x0000C0};
}

QString AttrToNaimText(const QString& setting)
{
    // The comparison is exact, so an empty or unknown setting gives an empty text.
    if (setting == QLatin1String("0")) return QStringLiteral("Part Number — в Наименование");
    if (setting == QLatin1String("1"))
        return QStringLiteral("Part Number + Description — в Наименование");
    if (setting == QLatin1String("2")) return QStringLiteral("Description — в Наименование");
    return QString();
}

QString CodeViewCaption(const QString& projIndexName)
{
    // The ending is added whatever the name is: "Индекс" gives "Показывать индексы исполнений".
    return QStringLiteral("Показывать ") + projIndexName.toLower() + QStringLiteral("ы исполнений");
}

QString VariantLabel(const QString& variantSpec, const QString& designed)
{
    if (variantSpec == QLatin1String("0")) return QStringLiteral("Вариант А");
    if (variantSpec == QLatin1String("1")) return QStringLiteral("Вариант Б");
    return designed;
}

QString StartStatusText()
{
    return QStringLiteral("Начните работу с команды меню Файл > Загрузить... (Ctrl+L)");
}

// ---- Loading ------------------------------------------------------------------------------

QString LoadCaption(const QString& programTitle, const QString& projectName,
                    const QString& oneLineName, const QString& oboz)
{
    const QString blank = QStringLiteral(" ");
    const QString dash = QStringLiteral("—");
    QString text = captionStage({programTitle, blank, QStringLiteral("Спецификация")});
    // Each stage takes the text so far as its first piece, so an empty program title leaves the
    // whole caption empty. An empty project name ends this stage after the dash, without "]", and
    // the next stage carries on from there.
    text = captionStage({text, QStringLiteral("   "), QStringLiteral("["), QStringLiteral("Проект"),
                         blank, dash, blank, projectName, QStringLiteral("]")});
    // An empty name among the pieces would stop the stage before its "]", so that case has its own
    // list without the name.
    if (!oneLineName.isEmpty())
        text = captionStage({text, blank, QStringLiteral("["), QStringLiteral("Спецификация"),
                             blank, dash, blank, oboz, blank, oneLineName, QStringLiteral("]")});
    else
        text = captionStage({text, blank, QStringLiteral("["), QStringLiteral("Спецификация"),
                             blank, dash, blank, oboz, QStringLiteral("]")});
    return text;
}

QString LoadOboz(const QString& baseOboz, const QString& executionNumber)
{
    // One character other than "0" brings in the whole number with its leading zeros: "01" gives
    // "-01", while "00" or an empty number leaves the base alone.
    for (const QChar c : executionNumber)
        if (c != QLatin1Char('0')) return baseOboz + QLatin1Char('-') + executionNumber;
    return baseOboz;
}

QStringList AssemblyDrawingKindFields(const QVector<QStringList>& docTypes)
{
    for (const QStringList& row : docTypes) {
        // Field 11 is read below, so shorter rows are passed over.
        if (row.size() < 12) continue;
        if (row.at(4) == QStringLiteral("СБ") && row.at(5) == QStringLiteral("Сборочный чертеж"))
            return {row.at(0), row.at(9), row.at(10), row.at(11)};
    }
    // These stand in the same order as the fields above: 0, 9, 10, 11.
    return {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("000"), QStringLiteral("1,1")};
}

QString VirtualBlankLine(const QString& line, const QString& cleanName, const QString& blankPart,
                         const QString& newBlankText)
{
    QString out = line;
    // An empty new text removes the old blank part but leaves the blanks around it. Both branches
    // test for an empty search text, since QString::replace would otherwise insert between all
    // characters.
    if (!blankPart.isEmpty())
        out.replace(blankPart, newBlankText);
    else if (!newBlankText.isEmpty() && !cleanName.isEmpty())
        out.replace(cleanName, cleanName + QLatin1Char(' ') + newBlankText);
    return out;
}

// ---- Toolbar ------------------------------------------------------------------------------

ToolbarCommand ToolbarButtonCommand(const QString& key)
{
    // The keys must match those in ToolbarButtons; a button whose key has no row here gives None.
    static const QVector<QPair<QString, ToolbarCommand>> table = {
        {QStringLiteral("execute"), ToolbarCommand::Execute},
        {QStringLiteral("load"), ToolbarCommand::Load},
        {QStringLiteral("refresh"), ToolbarCommand::Refresh},
        {QStringLiteral("sect"), ToolbarCommand::SectDoku},
        {QStringLiteral("title"), ToolbarCommand::Title},
        {QStringLiteral("dataedit"), ToolbarCommand::DataEdit},
        {QStringLiteral("wtop"), ToolbarCommand::OnTop},
        {QStringLiteral("autosort"), ToolbarCommand::AutoSort},
        {QStringLiteral("itemslock"), ToolbarCommand::ItemsLock},
        {QStringLiteral("sett"), ToolbarCommand::Settings},
        {QStringLiteral("about"), ToolbarCommand::About},
    };
    for (const auto& [k, command] : table)
        if (k == key) return command;
    return ToolbarCommand::None;
}

ToolbarCommand ToolbarMenuCommand(const QString& key)
{
    // Drop-down keys are separate from button keys: "doku" and "lists" lead to the commands of the
    // "sect" and "dataedit" buttons, but those button keys give None here.
    if (key == QLatin1String("doku")) return ToolbarCommand::SectDoku;
    if (key == QLatin1String("komt")) return ToolbarCommand::SectKomt;
    if (key == QLatin1String("note")) return ToolbarCommand::SectNote;
    if (key == QLatin1String("lists")) return ToolbarCommand::DataEdit;
    return ToolbarCommand::None;
}

QVector<ToolbarButtonSpec> ToolbarButtons()
{
    // The shortcuts are only tool tip text; changing one here binds no key.
    return {
        {QStringLiteral("execute"), QStringLiteral("Выполнить   Ctrl+E")},
        {QStringLiteral("load"), QStringLiteral("Загрузить   Ctrl+L")},
        {QStringLiteral("refresh"), QStringLiteral("Обновить   F5")},
        {QStringLiteral("sect"), QStringLiteral("Разделы спецификации")},
        {QStringLiteral("title"), QStringLiteral("Основная надпись   Ctrl+B")},
        {QStringLiteral("dataedit"), QStringLiteral("Редактировать в базе данных")},
        {QStringLiteral("wtop"), QStringLiteral("Поверх всех окон   Ctrl+W")},
        {QStringLiteral("autosort"), QStringLiteral("Автосортировка   Ctrl+S")},
        {QStringLiteral("itemslock"), QStringLiteral("Не изменять номера позиций")},
        {QStringLiteral("sett"), QStringLiteral("Параметры   Ctrl+O")},
        {QStringLiteral("about"), QStringLiteral("О программе   Ctrl+A")},
    };
}

} // namespace velto::specification
