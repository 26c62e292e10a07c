// The component list of the specification window as plain rules: its rows, icon keys, name keys and
// the width of its item column.

#include "ui/specification/SpecListRules.h"

#include "cad/clsOccu.h"
#include "platform/runtime/Numbers.h"
#include "specification/SpecNames.h"

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

constexpr int kSpecKeyLength = 512;
const QString kSpecListExclude = QStringLiteral("—");

QString specPadded(const QString& text)
{
    QString w = text.left(kSpecKeyLength);
    if (w.size() < kSpecKeyLength) w += QString(kSpecKeyLength - w.size(), QLatin1Char(' '));
    return w;
}

QString specNamePart(const QString& shown)
{
    QString brace, bracket, blank;
    return OccuNameParts(shown, brace, bracket, blank);
}

// Whether the text holds ten blanks in a row.
bool hasTenBlanksInARow(QStringView text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c == QLatin1Char(' ') ? run + 1 : 0;
        if (run == 10) return true;
    }
    return false;
}

// The file name of a virtual component. Most file names hold no angle bracket: the marker is
// looked for in those that do.
bool isVirtualComponentFile(const QString& fileName)
{
    return fileName.contains(QLatin1Char('<')) &&
           fileName.contains(QStringLiteral("<Virtual Component>"));
}

QString specPiecesSum(const QString& a, const QString& b)
{
    return QString::number(std::llround(rt::Val(a)) + std::llround(rt::Val(b)));
}

} // namespace

namespace {

// The key before its padding: every step of the key works on the text as if it were padded
// with blanks to the key's length, without building the padded text but where the blanks are
// read. The key is this text padded; the name shown is this text trimmed.
QString specKeyText(const QString& text)
{
    QString w = text.left(kSpecKeyLength);
    // (w padded).startsWith(prefix): the padding's blanks may complete a prefix that ends in one.
    const auto paddedStartsWith = [&w](const QString& prefix) {
        if (w.size() >= prefix.size()) return w.startsWith(prefix);
        const QStringView rest = QStringView(prefix).mid(w.size());
        return prefix.startsWith(w) &&
               std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == QLatin1Char(' '); });
    };

    QString tail;
    const qsizetype colon = w.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        // The tail without the blanks behind it.
        qsizetype end = w.size();
        while (end > colon + 1 && w.at(end - 1) == QLatin1Char(' '))
            --end;
        tail = w.mid(colon, end - colon);
        w.truncate(colon);
    }
    qsizetype marks = 0;
    while (QStringView(w).mid(marks).startsWith(kSpecListExclude))
        marks += kSpecListExclude.size();
    if (marks > 0) w = w.mid(marks);
    if (paddedStartsWith(QStringLiteral("СБ ")) || paddedStartsWith(QStringLiteral("ДЕ ")))
        w = w.mid(3);

    const qsizetype open = w.lastIndexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype close = w.indexOf(QLatin1Char(']'), open);
        if (close >= 0 && close < kSpecKeyLength - 1)
            w = (w.left(open).trimmed() + QLatin1Char(' ') + w.mid(close + 1)).left(kSpecKeyLength);
        else
            w.truncate(open);
    }

    if (!tail.isEmpty()) {
        // The first ten blanks in a row of the padded text: within the text before its own
        // blanks at the end, else where those blanks begin, the padding going on from them.
        qsizetype filled = w.size();
        while (filled > 0 && w.at(filled - 1) == QLatin1Char(' '))
            --filled;
        qsizetype at = QStringView(w).left(filled).indexOf(QLatin1String("          "));
        if (at < 0 && kSpecKeyLength - filled >= 10) at = filled;
        // A text that leaves no room behind it is cut so that its tail still fits.
        if (at < 0 || at + tail.size() > kSpecKeyLength) at = kSpecKeyLength - tail.size();
        if (at <= w.size())
            w.truncate(at);
        else
            w += QString(at - w.size(), QLatin1Char(' '));
        w = (w + tail).left(kSpecKeyLength);
    }
    return w;
}

} // namespace

QString SpecOccuKey(const QString& text, QString& key)
{
    key.clear();
    if (text.isEmpty()) return QString();
    const QString w = specKeyText(text);
    key = specPadded(w);
    return w.trimmed();
}

QString SpecOccuShown(const QString& text)
{
    if (text.isEmpty()) return QString();
    // Most texts are short, without exclusion marks, marker or "[...]" part, and have no ten
    // blanks in a row before their ":N" tail: of every step of the key only the blanks before
    // the tail and behind it go. The others take every step.
    const QChar first = text.at(0);
    const bool marked =
        first == kSpecListExclude.at(0) || ((first == u'С' || first == u'Д') && text.size() >= 2 &&
                                            text.at(1) == (first == u'С' ? u'Б' : u'Е'));
    if (text.size() > kSpecKeyLength / 2 || marked || text.contains(QLatin1Char('[')))
        return specKeyText(text).trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return text.trimmed();
    qsizetype filled = colon;
    while (filled > 0 && text.at(filled - 1) == QLatin1Char(' '))
        --filled;
    if (hasTenBlanksInARow(QStringView(text).left(filled))) return specKeyText(text).trimmed();
    qsizetype end = text.size();
    while (end > colon + 1 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (filled == colon) return end == text.size() ? text.trimmed() : text.left(end).trimmed();
    QString shown;
    shown.reserve(filled + end - colon);
    shown.append(QStringView(text).left(filled)).append(QStringView(text).mid(colon, end - colon));
    return std::move(shown).trimmed();
}

QStringList SpecIconBases()
{
    return {QStringLiteral("sbor"), QStringLiteral("deta"), QStringLiteral("stan"),
            QStringLiteral("prch"), QStringLiteral("mate"), QStringLiteral("komt"),
            QStringLiteral("othe")};
}

QStringList SpecListIconKeys()
{
    QStringList keys;
    for (const QString& base : SpecIconBases()) {
        for (const char* kind : {"_adop", "_lock", "_adop_lock"})
            keys << base + QLatin1String(kind);
        keys << QStringLiteral("nocomp") + base << QStringLiteral("nocomp") + base + "_lock";
        keys << QStringLiteral("vc") + base << QStringLiteral("vc") + base + "lock";
        keys << QStringLiteral("ln") + base << QStringLiteral("ln") + base + "lock";
    }
    for (const char* key : {"headsbor",     "headsborwire",   "headsbordis",  "headsborwiredis",
                            "headdeta",     "headstan",       "headprch",     "headmate",
                            "sects",        "pozi",           "qty",          "dens",
                            "attr",         "attrlength",     "attrarea",     "attrvolume",
                            "mass",         "size",           "rec",          "note",
                            "nonote",       "data_ok",        "data_delete",  "nothing",
                            "nocompmateup", "nocompmatedown", "nocompprchup", "nocompprchdown",
                            "spa",          "spadis",         "spb",          "spbdis"})
        keys << QLatin1String(key);
    return keys;
}

namespace {

// SpecIconKey with the answer of isVirtualComponentFile for the file name given.
QString iconKeyOf(const QString& sect, const QString& fileName, const QString& fullPath,
                  const QString& projectFolder, bool virtualComponent)
{
    static const QStringList codes = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                      QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                      QStringLiteral("9")};
    static const QStringList bases = {QStringLiteral("sbor"), QStringLiteral("deta"),
                                      QStringLiteral("stan"), QStringLiteral("prch"),
                                      QStringLiteral("mate"), QStringLiteral("komt"),
                                      QStringLiteral("othe")};
    const qsizetype i = codes.indexOf(sect);
    const QString base = i < 0 ? QString() : bases.at(i);
    if (virtualComponent) return QStringLiteral("vc") + base;
    // Most file names hold no brace: the marker is looked for in those that do.
    if (fileName.contains(QLatin1Char('{')) && fileName.contains(QStringLiteral("{Leader Note}")))
        return QStringLiteral("ln") + base;
    if (fileName.isEmpty()) return QStringLiteral("nocomp") + base;
    // The project's own files mostly carry its folder as it is written: the exact comparison
    // answers for them without folding the letters of the whole folder.
    if (fullPath.startsWith(projectFolder) ||
        fullPath.startsWith(projectFolder, Qt::CaseInsensitive))
        return base;
    return base + QStringLiteral("_adop");
}

} // namespace

QString SpecIconKey(const QString& sect, const QString& fileName, const QString& fullPath,
                    const QString& projectFolder)
{
    return iconKeyOf(sect, fileName, fullPath, projectFolder, isVirtualComponentFile(fileName));
}

bool SpecListRowChecked(const clsOccu& o, bool wiringFilter)
{
    return !o.LineNew.startsWith(kSpecListExclude) && o.Sect() != QLatin1String("9") &&
           (!wiringFilter || o.ForWiring());
}

QString SpecListItemNumber(const clsOccu& o)
{
    return o.PoziAsPrev == QLatin1String("1") ? QLatin1Char('(') + o.POZI + QLatin1Char(')')
                                              : o.POZI;
}

SpecListRow SpecListRowOf(const clsOccu& o, int record, const QString& projectFolder,
                          bool wiringFilter)
{
    SpecListRow row;
    row.record = record;
    const bool virtualComponent = isVirtualComponentFile(o.FileName);
    row.iconKey = iconKeyOf(o.Sect(), o.FileName, o.FullFileName, projectFolder, virtualComponent);
    if (!virtualComponent && (o.ThisSubstitute || o.ThisZagot))
        row.iconKey += QStringLiteral("_lock");
    row.wiring = o.ForWiring();
    row.text = row.wiring ? QStringLiteral("Э") : QString();
    row.bold = row.wiring;
    row.checked = SpecListRowChecked(o, wiringFilter);
    row.tag = o.POZI;
    row.columns = {SpecListItemNumber(o),
                   SpecOccuShown(o.LineNew),
                   o.InstanceName().isEmpty() ? o.FileName : o.InstanceName(),
                   o.Pieces,
                   o.Quantity(),
                   o.Density(),
                   o.Lenght(),
                   o.Area(),
                   o.Volume()};
    return row;
}

SpecListFill SpecListFillOf(const std::vector<std::shared_ptr<clsOccu>>& records,
                            const SpecListFillInputs& inputs)
{
    SpecListFill fill;
    fill.inputs = inputs;
    fill.itemWidth = inputs.itemWidth;
    if (records.size() <= 1) return fill;
    fill.rows.reserve(records.size() - 1);
    for (size_t i = 1; i < records.size(); ++i) {
        const clsOccu& o = *records[i];
        if (o.VarNumb != inputs.execution) continue;
        SpecListRow row = SpecListRowOf(o, int(i), inputs.projectFolder, inputs.wiringFilter);
        if (fill.chosen < 0 && row.columns[1] == inputs.chosenText)
            fill.chosen = int(fill.rows.size());
        fill.itemWidth = SpecItemColumnWidth(fill.itemWidth, row.columns[0]);
        fill.wiring = fill.wiring || row.wiring;
        if (row.checked) ++fill.ticked;
        fill.rows.push_back(std::move(row));
    }
    fill.total = int(fill.rows.size());
    // The instances of one component are merged before the rows enter the list.
    if (!inputs.detailed) MergeSpecListRows(fill.rows, fill.chosen);
    if (fill.chosen < 0 && !fill.rows.empty()) fill.chosen = 0;
    return fill;
}

int SpecItemColumnWidth(int width, const QString& shown)
{
    if (shown.size() >= 5) return std::max(width, 700);
    if (shown.size() >= 3) return std::max(width, 550);
    return width;
}

void MergeSpecListRows(std::vector<SpecListRow>& rows, int& chosen)
{
    // Rows are marked and folded into the one above from the end upwards, then the list is
    // closed up once: a long list is not shifted for every merge.
    std::vector<bool> merged(rows.size(), false);
    for (int k = int(rows.size()) - 1; k >= 1; --k) {
        SpecListRow& above = rows[size_t(k - 1)];
        const SpecListRow& row = rows[size_t(k)];
        bool same = above.iconKey == row.iconKey && above.checked == row.checked &&
                    above.columns[0] == row.columns[0] && above.columns[2] == row.columns[2];
        for (size_t c = 4; same && c < row.columns.size(); ++c)
            same = above.columns[c] == row.columns[c];
        if (!same || specNamePart(above.columns[1]) != specNamePart(row.columns[1])) continue;
        QString& pieces = above.columns[3];
        if (pieces.isEmpty())
            pieces = row.columns[3];
        else if (!row.columns[3].isEmpty())
            pieces = specPiecesSum(pieces, row.columns[3]);
        merged[size_t(k)] = true;
    }
    // A chosen row that merged goes with the row it merged into.
    while (chosen > 0 && chosen < int(rows.size()) && merged[size_t(chosen)])
        --chosen;
    int kept = 0, chosenKept = -1;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (merged[k]) continue;
        if (int(k) == chosen) chosenKept = kept;
        if (int(k) != kept) rows[size_t(kept)] = std::move(rows[k]);
        ++kept;
    }
    rows.resize(size_t(kept));
    if (chosen >= 0) chosen = chosenKept;
}

} // namespace velto
