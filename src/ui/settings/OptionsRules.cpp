// The decisions of the settings dialog without widgets: its tabs, the administrators, the attribute
// names, the box settings, the fonts and the captions it shows.

#include "ui/settings/OptionsRules.h"

#include "core/TextHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace velto::options {

namespace {

QString optionsText(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

const std::array<OptionsTab, 8>& OptionsTabs()
{
    static const std::array<OptionsTab, 8> tabs = {{
        {optionsText("О&формление"), QStringLiteral("form"), optionsText("Оформление"), true},
        {optionsText("&ОН"), QStringLiteral("title"), optionsText("Основная надпись"), true},
        {optionsText("&Сп"), QStringLiteral("sp"), optionsText("Спецификация"), true},
        {QString(), QStringLiteral("pe"), QString(), false},
        {optionsText("&Велто"), QStringLiteral("velto"), optionsText("Велто"), true},
        {QString(), QStringLiteral("zemo"), QString(), false},
        {QString(), QStringLiteral("lurn"), QString(), false},
        {optionsText("&Модели"), QString(), optionsText("Что связано с моделями"), true},
    }};
    return tabs;
}

QPoint OptionsOnScreen(const QRect& frame, const QRect& available)
{
    auto within = [](int at, int size, int from, int room) {
        return std::max(from, std::min(at, from + room - size));
    };
    return {within(frame.x(), frame.width(), available.x(), available.width()),
            within(frame.y(), frame.height(), available.y(), available.height())};
}

int LastTabFromStored(const QString& stored)
{
    bool ok = false;
    const int tab = stored.trimmed().toInt(&ok);
    return ok && tab >= 1 && tab <= 8 && OptionsTabs()[size_t(tab - 1)].shown ? tab : 1;
}

std::optional<int> ListIndexOf(const QString& stored, int count, int first)
{
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const int index = n - first;
    if (index < 0 || index >= count) return std::nullopt;
    return index;
}

QStringList FontChoices(const QStringList& installed)
{
    QStringList out;
    for (const QString& f : installed)
        if (f == QLatin1String("Arial") || f == QLatin1String("ISOCPEUR")) out << f;
    return out;
}

bool SheetCountEnabled(bool addLR, bool siteProfile, bool adminUser)
{
    return addLR && (!siteProfile || adminUser);
}

QString AdminsShown(const QStringList& admins)
{
    QStringList names;
    for (const QString& a : admins)
        if (!a.trimmed().isEmpty()) names << a;
    return names.join(QStringLiteral(", "));
}

namespace {

// The two spellings of GOST; the list shows the Cyrillic one for both.
const QString& latinGost()
{
    static const QString text = QStringLiteral("GOST");
    return text;
}
const QString& cyrillicGost()
{
    static const QString text = optionsText("ГОСТ");
    return text;
}

} // namespace

QStringList StandardLines()
{
    QStringList lines = velto::kBuiltInStandards.split(QLatin1Char(','));
    lines.removeAll(latinGost());
    return lines;
}

QList<bool> StandardsChecked(const QStringList& lines, const QString& standards)
{
    const QStringList parts =
        standards.isEmpty() ? QStringList() : standards.split(QLatin1Char(','));
    QList<bool> out;
    for (const QString& line : lines)
        out << (parts.contains(line, Qt::CaseSensitive) ||
                (line == cyrillicGost() && parts.contains(latinGost(), Qt::CaseSensitive)));
    return out;
}

QString WiringCodesShown(const QString& stored)
{
    QString s = stored;
    return s.replace(QLatin1Char(','), QStringLiteral(", "));
}

bool PartsListTitlesAreDefault(const QString& item, const QString& partNumber,
                               const QString& description)
{
    return item == QLatin1String("ITEM") && partNumber == QLatin1String("PART NUMBER") &&
           description == QLatin1String("DESCRIPTION");
}

QString ToolbarLookCaption(const QString& look)
{
    if (look == QLatin1String("0")) return optionsText("(с надписями):");
    if (look == QLatin1String("1")) return optionsText("(без надписей):");
    if (look == QLatin1String("2")) return optionsText("(с выпадающими кнопками):");
    return QString();
}

int ToolbarLookButton(const QString& look)
{
    if (look == QLatin1String("1")) return 1;
    if (look == QLatin1String("2")) return 2;
    return 0;
}

QString FormatLBHCaption(bool spaces)
{
    return spaces ? QStringLiteral("L =\nB =\nH =") : QStringLiteral("L=\nB=\nH=");
}

const std::array<QString, Settings::CustomPropertyRows>& TitleFieldCaptions()
{
    static const std::array<QString, Settings::CustomPropertyRows> captions = [] {
        std::array<QString, Settings::CustomPropertyRows> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = QString::fromUtf8(kTitleFieldCaptions[i]);
        return a;
    }();
    return captions;
}

QStringList FrequentNames(const QStringList& frequentList, const QString& frequentHeading,
                          const QString& infrequentHeading)
{
    int start = 0;
    for (int i = 0; i < frequentList.size(); ++i)
        if (frequentList[i] == frequentHeading || frequentList[i] == infrequentHeading)
            start = i + 1;
    return frequentList.mid(start);
}

std::vector<std::pair<QString, bool>> MaterialRows(const QStringList& all,
                                                   const QStringList& frequent, int view)
{
    const QSet<QString> names(frequent.begin(), frequent.end());
    std::vector<std::pair<QString, bool>> rows;
    for (const QString& m : all) {
        if (m.isEmpty()) continue;
        const bool isFrequent = names.contains(m);
        if (view == 0 || (view == 1 && isFrequent) || (view == 2 && !isFrequent))
            rows.emplace_back(m, isFrequent);
    }
    return rows;
}

std::array<QString, 3> MaterialViewCaptions(const QStringList& all, const QStringList& frequent)
{
    QHash<QString, int> times;
    for (const QString& f : frequent)
        ++times[f];
    int total = 0;
    int often = 0;
    for (const QString& m : all) {
        if (m.isEmpty()) continue;
        ++total;
        often += times.value(m);
    }
    return {optionsText("&Все (%1)").arg(total), optionsText("&Часто (%1)").arg(often),
            optionsText("Р&едко (%1)").arg(total - often)};
}

PreviewKeys PreviewKeysFor(int intWeightIndex, int extWeightIndex, bool accounting, bool customer,
                           bool zone)
{
    PreviewKeys k;
    k.drawing = QString::fromLatin1(intWeightIndex < extWeightIndex ? "Thin" : "Thick") +
                QString::fromLatin1(accounting ? "Acco" : "NoAcco") +
                QString::fromLatin1(customer ? "Cust" : "NoCust");
    k.list = k.drawing + QString::fromLatin1(zone ? "Zona" : "NoZona");
    return k;
}

QStringList PreviewImageKeys()
{
    QStringList keys{QStringLiteral("LR")};
    for (const char* line : {"Thick", "Thin"})
        for (const char* acco : {"Acco", "NoAcco"})
            for (const char* cust : {"Cust", "NoCust"}) {
                const QString drawing = QString::fromLatin1(line) + QString::fromLatin1(acco) +
                                        QString::fromLatin1(cust);
                keys << drawing << drawing + QStringLiteral("Zona")
                     << drawing + QStringLiteral("NoZona");
            }
    return keys;
}

const std::vector<BoxSetting>& BoxSettings()
{
    static const std::vector<BoxSetting> boxes = [] {
        std::vector<BoxSetting> out;
        for (const SettingRow& row : SettingRows())
            if (row.control.kind == SettingControl::Box)
                out.push_back({row.control.index, *row.opt, row.flag == nullptr});
        return out;
    }();
    return boxes;
}

std::optional<BoxSetting> BoxSettingOf(int box)
{
    for (const BoxSetting& b : BoxSettings())
        if (b.box == box) return b;
    return std::nullopt;
}

int BoxOf(Opt opt)
{
    const SettingControl& c = SettingRowOf(opt).control;
    return c.kind == SettingControl::Box ? c.index : -1;
}

int BoxValueFor(const Settings& s, const BoxSetting& b)
{
    const SettingRow& row = SettingRowOf(b.opt);
    // The lined change-registration sheet only with the sheet itself.
    if (b.opt == Opt::LinedLR) return s.LinedLR && s.AddLR ? 1 : 0;
    if (row.flag) return s.*row.flag ? 1 : 0;
    bool ok = false;
    const int n = row.textIn(s)->toInt(&ok);
    return ok && n >= 0 && n <= 2 ? n : 0;
}

void RecordCheckBoxes(OptionsState& state, const std::vector<int>& boxes, const Settings& s)
{
    const bool addLR = boxes[size_t(BoxOf(Opt::AddLR))] == 1;
    for (const BoxSetting& b : BoxSettings()) {
        const SettingRow& row = SettingRowOf(b.opt);
        const int value = boxes[size_t(b.box)];
        if (b.text) {
            state.recordText(b.opt, QString::number(value), *row.textIn(s));
        } else {
            bool on = value == 1;
            if (b.opt == Opt::LinedLR) on = on && addLR;
            state.recordBool(b.opt, on, s.*row.flag);
        }
    }
}

bool FirstItemAccepted(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]{0,2}$"));
    return pattern.match(text).hasMatch();
}

bool RecordFirstItem(OptionsState& state, const QString& text, std::int32_t current)
{
    const QString now = QString::number(current);
    const bool accepted = FirstItemAccepted(text);
    state.recordText(Opt::FirstItem, accepted ? text : now, now);
    return accepted;
}

bool ItemRowAccepted(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]|[1-9][0-9])$"));
    return pattern.match(text).hasMatch();
}

void RecordItemRows(OptionsState& state, Opt opt, const QStringList& boxes, const QList<bool>& red,
                    const QString& stored)
{
    const bool anyRed = std::any_of(red.begin(), red.end(), [](bool r) { return r; });
    state.recordText(opt, anyRed ? stored : boxes.join(QLatin1Char(',')), stored);
}

std::optional<FontPreview> FontPreviewFor(const QString& family)
{
    if (family == QLatin1String("Arial")) return FontPreview{10, 0};
    if (family == QLatin1String("ISOCPEUR")) return FontPreview{12, 40};
    return std::nullopt;
}

QStringList CleanAdmins(const QString& typed)
{
    QString t = typed;
    t.remove(QLatin1Char(' '));
    while (t.contains(QLatin1String(",,")))
        t.replace(QLatin1String(",,"), QLatin1String(","));
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    if (t.startsWith(QLatin1Char(','))) t.remove(0, 1);
    return t.isEmpty() ? QStringList{QString()} : t.split(QLatin1Char(','));
}

bool AdminsChanged(const QStringList& pending, const QStringList& current)
{
    auto nobody = [](const QStringList& l) { return l.size() == 1 && l.front().isEmpty(); };
    if (nobody(pending) && nobody(current)) return false;
    if (pending.size() != current.size()) return true;
    int found = 0;
    for (const QString& login : current)
        if (!login.isEmpty() && pending.contains(login, Qt::CaseSensitive)) ++found;
    return found != current.size();
}

const std::vector<std::pair<QString, QString>>& LogoFilters()
{
    static const std::vector<std::pair<QString, QString>> filters = [] {
        const char* all =
            "*.emf;*.wmf;*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib,*.rle;*.bmz;*.gif;"
            "*.gfa;*.emz;*.wmz;*.pcz;*.tif;*.tiff;*.cgm;*.epc;*.pct;*.pict;*.wpg";
        const std::vector<std::pair<const char*, const char*>> rows = {
            {"Все рисунки (%1)", all},
            {"Расширенный метафайл Windows (*.emf)", "*.emf"},
            {"Метафайл Windows (*.wmf)", "*.wmf"},
            {"Формат JPEG (*.jpg;*.jpeg;*.jfif;*.jpe)", "*.jpg;*.jpeg;*.jfif;*.jpe"},
            {"Формат PNG (*.png)", "*.png"},
            {"Точечный рисунок Windows (BMP) (*.bmp;*.dib,*.rle;*.bmz)", "*.bmp;*.dib,*.rle;*.bmz"},
            {"Формат GIF (*.gif;*.gfa)", "*.gif;*.gfa"},
            {"Сжатый расширенный метафайл Windows (*.emz)", "*.emz"},
            {"Сжатый метафайл Windows (*.wmz)", "*.wmz"},
            {"Сжатый Macintosh PICT (*.pcz)", "*.pcz"},
            {"Формат TIFF (*.tif;*.tiff)", "*.tif;*.tiff"},
            {"Формат CGM (*.cgm)", "*.cgm"},
            {"Формат EPC (*.epc)", "*.epc"},
            {"Формат Macintosh PICT  (*.pct;*.pict)", "*.pct;*.pict"},
            {"Формат WordPerfect Graphics (*.wpg)", "*.wpg"},
        };
        std::vector<std::pair<QString, QString>> out;
        for (const auto& [label, pattern] : rows) {
            QString l = QString::fromUtf8(label);
            if (l.contains(QLatin1String("%1"))) l = l.arg(QString::fromLatin1(pattern));
            out.emplace_back(l, QString::fromLatin1(pattern));
        }
        return out;
    }();
    return filters;
}

bool LogoFileFound(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile() && path.contains(QLatin1Char('.'));
}

std::optional<QString> IzmlValueOf(const QString& item)
{
    const QString all = optionsText("Все");
    const QString changed = optionsText("Зам.");
    if (item.mid(1, all.size()) == all) return all;
    if (item.mid(1, changed.size()) == changed) return changed;
    return std::nullopt;
}

QString StandardsOf(const QStringList& lines, const QList<bool>& checked)
{
    QString out = latinGost() + QLatin1Char(',') + cyrillicGost();
    for (int i = 0; i < lines.size() && i < checked.size(); ++i)
        if (checked[i] && lines[i] != cyrillicGost() && lines[i] != latinGost())
            out += QLatin1Char(',') + lines[i];
    return out;
}

QString ApprovalNoteOf(const QString& typed)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = typed.trimmed();
    while (t.contains(crlf + crlf))
        t.replace(crlf + crlf, crlf);
    while (t.contains(QLatin1String("  ")))
        t.replace(QLatin1String("  "), QLatin1String(" "));
    t.replace(crlf + QLatin1Char(' '), crlf);
    t.replace(QLatin1Char(' ') + crlf, crlf);
    return t.trimmed();
}

QString WiringCodesOf(const QString& typed)
{
    QString t = typed;
    return t.remove(QLatin1Char(' '));
}

QString NextToolbarLook(int clickedButton)
{
    return QString::number((clickedButton + 1) % 3);
}

QString ViewNameLetters(int language)
{
    return language == 1 ? QStringLiteral("A B C D E F G H J K L M N P Q R S T U V W X Y Z")
                         : optionsText("А Б В Г Д Е Ж И К Л М Н П Р С Т У Ф Ц Ш Щ Э Ю Я");
}

QString AttrNamesOf(const QString& typed, const QString& defaultNames)
{
    QString t = typed.trimmed();
    while (t.startsWith(QLatin1Char(','))) {
        if (t.size() < 2) {
            t.clear();
            break;
        }
        t.remove(0, 1);
    }
    while (t.lastIndexOf(QLatin1Char(',')) == t.size() - 1) {
        if (t.size() < 2) {
            t.clear();
            break;
        }
        t.chop(1);
    }
    while (t.contains(QLatin1String(" ,")))
        t.replace(QLatin1String(" ,"), QLatin1String(","));
    t.replace(QLatin1String(", "), QLatin1String(","));
    t.replace(QLatin1String("  "), QLatin1String(" "));
    t = t.trimmed();
    if (t.isEmpty()) t = defaultNames;
    return t.trimmed();
}

bool TitleMapNameTaken(const Settings::TitleFields& map, int row, const QString& name)
{
    if (name.isEmpty()) return false;
    for (int k = 0; k < int(map.size()); ++k)
        if (k != row && map[size_t(k)][Settings::ModelParamName] == name) return true;
    return false;
}

bool TitleMapDiffers(const Settings::TitleFields& pending, const Settings::TitleFields& table)
{
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i][Settings::ModelParamName] != table[i][Settings::ModelParamName] ||
            pending[i][Settings::ToTitleFlag] != table[i][Settings::ToTitleFlag])
            return true;
    return false;
}

} // namespace velto::options
