// The component list of the specification window as plain rules: its rows, icon keys, name keys and
// the width of its item column.

#include "ui/specification/SpecListRules.h"

#include "cad/clsOccu.h"
#include "platform/runtime/Numbers.h"
#include "specification/SpecNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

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

// Whether the first `size` characters hold ten blanks in a row. Ten places in a row take in one
// of the places 9, 19, 29 …: only the runs of blanks through those places are measured.
bool hasTenBlanksInARow(const QChar* text, qsizetype size)
{
    for (qsizetype at = 9; at < size; at += 10) {
        if (text[at] != u' ') continue;
        qsizetype from = at, to = at;
        while (from > 0 && text[from - 1] == u' ' && to - from < 9)
            --from;
        while (to + 1 < size && text[to + 1] == u' ' && to - from < 9)
            ++to;
        if (to - from >= 9) return true;
    }
    return false;
}

// The text without the white space around it, shared where it has none (most texts).
QString trimmedText(const QString& text)
{
    // A printable ASCII character is no white space, without asking the character tables.
    const auto space = [](QChar c) { return (c <= u' ' || c >= u'\x7f') && c.isSpace(); };
    return space(text.front()) || space(text.back()) ? text.trimmed() : text;
}

// The text of a whole number, as QString::number writes it, without the locale's number forming.
QString wholeNumberText(long long n)
{
    char16_t digits[21];
    qsizetype at = std::size(digits);
    unsigned long long rest = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
    do {
        digits[--at] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (n < 0) digits[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(digits + at), qsizetype(std::size(digits)) - at);
}

// The markers a file name may hold: a virtual component's and a leader note's. Most file names
// hold neither an angle bracket nor a brace: one pass over the name tells them, and the markers
// are looked for in the others.
struct FileMarks {
    bool virtualComponent = false;
    bool leaderNote = false;
};

FileMarks fileMarksOf(const QString& fileName)
{
    const auto* chars = reinterpret_cast<const char16_t*>(fileName.constData());
    unsigned angle = 0, brace = 0;
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        angle |= chars[i] == u'<';
        brace |= chars[i] == u'{';
    }
    return {angle && fileName.contains(QStringLiteral("<Virtual Component>")),
            brace && fileName.contains(QStringLiteral("{Leader Note}"))};
}

// The whole number of pieces a text gives, rounded as the sum rounds it. Most texts are a few
// digits alone, which read exactly without the runtime's number reading.
long long specPiecesOf(const QString& text)
{
    if (!text.isEmpty() && text.size() <= 15) {
        long long pieces = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            pieces = pieces * 10 + (c.unicode() - u'0');
        }
        if (digits) return pieces;
    }
    return std::llround(rt::Val(text));
}

QString specPiecesSum(const QString& a, const QString& b)
{
    return wholeNumberText(specPiecesOf(a) + specPiecesOf(b));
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
    if (text.size() > kSpecKeyLength / 2 || marked) return specKeyText(text).trimmed();
    if (text.contains(QLatin1Char('['))) return specKeyText(text).trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return trimmedText(text);
    const QChar* chars = text.constData();
    qsizetype filled = colon;
    while (filled > 0 && chars[filled - 1] == u' ')
        --filled;
    if (hasTenBlanksInARow(chars, filled)) return specKeyText(text).trimmed();
    qsizetype end = text.size();
    while (end > colon + 1 && chars[end - 1] == u' ')
        --end;
    if (filled == colon) return end == text.size() ? trimmedText(text) : text.left(end).trimmed();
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

// The icon keys of one section base, made once: the record's kind before a blank's or a
// substitute's "_lock".
struct SectionIconKeys {
    QString plain, adopted, noFile, virtualComponent, leaderNote;
    QString plainLock, adoptedLock, noFileLock, leaderNoteLock;
};

// The keys of every section base (from 1, in the order of SpecIconBases), and of no base (0).
const std::array<SectionIconKeys, 8>& sectionIconKeys()
{
    static const std::array<SectionIconKeys, 8> keys = [] {
        std::array<SectionIconKeys, 8> k;
        const QStringList bases = SpecIconBases();
        for (size_t b = 0; b < k.size(); ++b) {
            const QString base = b == 0 ? QString() : bases.at(qsizetype(b) - 1);
            const QString lock = QStringLiteral("_lock");
            k[b] = {base,
                    base + QStringLiteral("_adop"),
                    QStringLiteral("nocomp") + base,
                    QStringLiteral("vc") + base,
                    QStringLiteral("ln") + base,
                    base + lock,
                    base + QStringLiteral("_adop") + lock,
                    QStringLiteral("nocomp") + base + lock,
                    QStringLiteral("ln") + base + lock};
        }
        return k;
    }();
    return keys;
}

// The keys of a record's section: the codes "2" to "7" and "9" name the bases in their order.
const SectionIconKeys& sectionIconKeysOf(const QString& sect)
{
    static constexpr char16_t codes[] = u"2345679";
    size_t base = 0;
    if (sect.size() == 1)
        for (size_t i = 0; i < 7; ++i)
            if (sect.at(0) == codes[i]) base = i + 1;
    return sectionIconKeys()[base];
}

// SpecIconKey with the markers of the file name, and a blank's or a substitute's lock where
// `locked`.
const QString& iconKeyOf(const QString& sect, const QString& fileName, const QString& fullPath,
                         const QString& projectFolder, FileMarks marks, bool locked)
{
    const SectionIconKeys& keys = sectionIconKeysOf(sect);
    if (marks.virtualComponent) return keys.virtualComponent;
    if (marks.leaderNote) return locked ? keys.leaderNoteLock : keys.leaderNote;
    if (fileName.isEmpty()) return locked ? keys.noFileLock : keys.noFile;
    // The project's own files mostly carry its folder as it is written: the exact comparison
    // answers for them without folding the letters of the whole folder.
    if (fullPath.startsWith(projectFolder) ||
        fullPath.startsWith(projectFolder, Qt::CaseInsensitive))
        return locked ? keys.plainLock : keys.plain;
    return locked ? keys.adoptedLock : keys.adopted;
}

// Equal texts, told at once when both are empty or the very same text.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.isEmpty() || SameOrEqualText(a, b));
}

// SpecListRowChecked with the record's section read.
bool rowChecked(const clsOccu& o, const QString& sect, bool wiringFilter)
{
    // The exclusion mark is one character, the section "9" too.
    return !(!o.LineNew.isEmpty() && o.LineNew.front() == kSpecListExclude.front()) &&
           !(sect.size() == 1 && sect.front() == u'9') && (!wiringFilter || o.ForWiring());
}

// The texts of a row that tell its component: all its columns but the pieces, its name
// without the instance tail, its icon and its check.
struct ComponentTexts {
    const QString* iconKey = nullptr;
    bool checked = false;
    const QString* itemNumber = nullptr;
    const QString* shown = nullptr;
    const QString* file = nullptr;
    std::array<const QString*, 5> measures{}; // list columns 6 .. 10
};

ComponentTexts componentOf(const SpecListRow& row)
{
    return {&row.iconKey,
            row.checked,
            &row.columns[0],
            &row.columns[1],
            &row.columns[2],
            {&row.columns[4], &row.columns[5], &row.columns[6], &row.columns[7], &row.columns[8]}};
}

// Whether a row shows the same component as the row above: the same icon, check and columns but
// the pieces, and the same name without its instance tail. Names alike up to the colon of
// their tails have that name alike without being split.
bool sameComponent(const SpecListRow& above, const ComponentTexts& row)
{
    if (above.checked != row.checked || !sameText(above.iconKey, *row.iconKey) ||
        !sameText(above.columns[0], *row.itemNumber) || !sameText(above.columns[2], *row.file))
        return false;
    for (size_t c = 0; c < row.measures.size(); ++c)
        if (!sameText(above.columns[qsizetype(c) + 4], *row.measures[c])) return false;
    const QString& name = above.columns[1];
    return SameNameHead(name, *row.shown) || specNamePart(name) == specNamePart(*row.shown);
}

// The compact view's merge of rows as they come, one after the other: a row that shows the
// component of the last row kept folds into it. The pieces of the rows a row takes in add up from
// the last of them upwards, as they would with the rows folded from the end of the list.
class RowsMerge {
public:
    explicit RowsMerge(std::vector<SpecListRow>& rows) : m_rows(rows) {}

    // Whether the row of these texts and pieces folds into the last row kept; else the rows
    // folded into that one are summed up, and the caller keeps the row as a row of its own.
    // The pieces are read when the last row is summed up: they stay until then.
    bool folds(const ComponentTexts& row, const QString& pieces)
    {
        if (!m_rows.empty() && sameComponent(m_rows.back(), row)) {
            m_folded.push_back(&pieces);
            return true;
        }
        close();
        return false;
    }

    // The pieces of the rows folded into the last row kept added to its own.
    void close()
    {
        if (m_folded.empty()) return;
        QString below = *m_folded.back();
        for (size_t k = m_folded.size() - 1; k-- > 0;)
            below = specPiecesFold(*m_folded[k], below);
        QString& pieces = m_rows.back().columns[3];
        pieces = specPiecesFold(pieces, below);
        m_folded.clear();
    }

private:
    // The pieces of a row with those of the row below folded into it.
    static QString specPiecesFold(const QString& pieces, const QString& below)
    {
        if (pieces.isEmpty()) return below;
        if (below.isEmpty()) return pieces;
        return specPiecesSum(pieces, below);
    }

    std::vector<SpecListRow>& m_rows;
    std::vector<const QString*> m_folded;
};

// A record's row as it is read from the record once: what tells its component, and the whole
// row, made only for a row the list keeps.
class RecordRow {
public:
    RecordRow(const clsOccu& o, const QString& projectFolder, bool wiringFilter)
        : m_o(o), m_sect(o.Sect()), m_marks(fileMarksOf(o.FileName)),
          m_iconKey(iconKeyOf(m_sect, o.FileName, o.FullFileName, projectFolder, m_marks,
                              !m_marks.virtualComponent && (o.ThisSubstitute || o.ThisZagot))),
          m_checked(rowChecked(o, m_sect, wiringFilter)), m_shown(SpecOccuShown(o.LineNew))
    {
        if (o.PoziAsPrev.size() == 1 && o.PoziAsPrev.front() == u'1')
            m_bracketed = SpecListItemNumber(o);
    }

    bool checked() const { return m_checked; }
    bool wiring() const { return m_o.ForWiring(); }
    const QString& shown() const { return m_shown; }
    const QString& itemNumber() const { return m_bracketed.isNull() ? m_o.POZI : m_bracketed; }
    const QString& pieces() const { return m_o.Pieces; }

    ComponentTexts component() const
    {
        return {&m_iconKey,
                m_checked,
                &itemNumber(),
                &m_shown,
                &file(),
                {&m_o.Quantity(), &m_o.Density(), &m_o.Lenght(), &m_o.Area(), &m_o.Volume()}};
    }

    SpecListRow row(int record) const
    {
        const bool wiringItem = wiring();
        // The nine texts written into the list in place.
        QStringList columns(9);
        QString* c = columns.data();
        c[0] = itemNumber();
        c[1] = m_shown;
        c[2] = file();
        c[3] = m_o.Pieces;
        c[4] = m_o.Quantity();
        c[5] = m_o.Density();
        c[6] = m_o.Lenght();
        c[7] = m_o.Area();
        c[8] = m_o.Volume();
        return {record,     m_iconKey,         wiringItem ? QStringLiteral("Э") : QString(),
                wiringItem, m_checked,         wiringItem,
                m_o.POZI,   std::move(columns)};
    }

private:
    const QString& file() const
    {
        return m_o.InstanceName().isEmpty() ? m_o.FileName : m_o.InstanceName();
    }

    const clsOccu& m_o;
    QString m_sect;
    FileMarks m_marks;
    const QString& m_iconKey;
    bool m_checked;
    QString m_shown;
    QString m_bracketed; // the item number in brackets, when it repeats the previous one
};

} // namespace

QString SpecIconKey(const QString& sect, const QString& fileName, const QString& fullPath,
                    const QString& projectFolder)
{
    return iconKeyOf(sect, fileName, fullPath, projectFolder, fileMarksOf(fileName), false);
}

bool SpecListRowChecked(const clsOccu& o, bool wiringFilter)
{
    return rowChecked(o, o.Sect(), wiringFilter);
}

QString SpecListItemNumber(const clsOccu& o)
{
    return o.PoziAsPrev == QLatin1String("1") ? QLatin1Char('(') + o.POZI + QLatin1Char(')')
                                              : o.POZI;
}

SpecListRow SpecListRowOf(const clsOccu& o, int record, const QString& projectFolder,
                          bool wiringFilter)
{
    return RecordRow(o, projectFolder, wiringFilter).row(record);
}

SpecListFill SpecListFillOf(const std::vector<std::shared_ptr<clsOccu>>& records,
                            const SpecListFillInputs& inputs)
{
    SpecListFill fill;
    fill.inputs = inputs;
    fill.itemWidth = inputs.itemWidth;
    if (records.size() <= 1) return fill;
    fill.rows.reserve(records.size() - 1);
    // The instances of one component are merged as their records come, before the rows enter
    // the list: a record that merges makes no row.
    RowsMerge merge(fill.rows);
    for (size_t i = 1; i < records.size(); ++i) {
        const clsOccu& o = *records[i];
        if (!sameText(o.VarNumb, inputs.execution)) continue;
        const RecordRow record(o, inputs.projectFolder, inputs.wiringFilter);
        ++fill.total;
        // The chosen row is the first to show the text to choose, or the row it merges into.
        const bool chosen = fill.chosen < 0 && record.shown() == inputs.chosenText;
        fill.itemWidth = SpecItemColumnWidth(fill.itemWidth, record.itemNumber());
        fill.wiring = fill.wiring || record.wiring();
        if (record.checked()) ++fill.ticked;
        if (!inputs.detailed && merge.folds(record.component(), record.pieces())) {
            if (chosen) fill.chosen = int(fill.rows.size()) - 1;
            continue;
        }
        if (chosen) fill.chosen = int(fill.rows.size());
        fill.rows.push_back(record.row(int(i)));
    }
    merge.close();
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
    std::vector<SpecListRow> kept;
    kept.reserve(rows.size());
    RowsMerge merge(kept);
    int chosenKept = -1;
    for (size_t k = 0; k < rows.size(); ++k) {
        // The rows that fold stay where they are until the pieces are summed up.
        if (!merge.folds(componentOf(rows[k]), std::as_const(rows[k]).columns[3]))
            kept.push_back(std::move(rows[k]));
        if (int(k) == chosen) chosenKept = int(kept.size()) - 1;
    }
    merge.close();
    rows = std::move(kept);
    if (chosen >= 0) chosen = chosenKept;
}

} // namespace velto
