// The section of a loaded record guessed from its text, and the loaded records processed by it.

#include "ui/specification/SpecSectionGuess.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/TextHelpers.h"

#include <QHash>

namespace velto {

namespace {

const QString kSpecExcludeMark = QStringLiteral("—");
const QString kSpecAssemblyMarker = QStringLiteral("СБ ");
const QString kSpecPartMarker = QStringLiteral("ДЕ ");

// The window's catalogue lists hold one entry a row, the stored name in field 2.
bool specCatalogueHolds(const TextTable* list, const QString& name)
{
    if (!list) return false;
    for (const QStringList& row : *list)
        if (row.value(2).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The text after its leading "—" marks.
QString specWithoutMarks(const QString& text)
{
    int at = 0;
    while (text.mid(at, kSpecExcludeMark.size()) == kSpecExcludeMark)
        at += int(kSpecExcludeMark.size());
    return text.mid(at);
}

void specExclude(clsOccu& o)
{
    if (!o.LineNew.startsWith(kSpecExcludeMark)) o.LineNew.prepend(kSpecExcludeMark);
}

// The sections already found in one walk over the records: by each designation's shape (the
// occurrences of a component share their designation) and by each name the catalogues were
// searched for (the names of standard and other items recur under many designations and
// instance numbers).
struct KnownSections {
    QHash<QString, QString> ofDesignation;
    QHash<QString, QString> ofName;
};

// The section of a name by the catalogues: materials, standard items, other items.
QString sectionOfName(const QString& name, const SpecSectionCatalogues& c)
{
    if (specCatalogueHolds(c.materials, name)) return QStringLiteral("6");
    QString standard;
    if (clsFunc().StandardProduct(name, c.standards, standard)) return QStringLiteral("4");
    if (specCatalogueHolds(c.others, name)) return QStringLiteral("5");
    return QStringLiteral("9");
}

QString sectionOfText(QString text, const SpecSectionCatalogues& c, KnownSections* known)
{
    QString code = QStringLiteral("9");
    if (text.isEmpty()) return code;
    text = specWithoutMarks(text);

    if (c.recognition) {
        const int blank = int(text.indexOf(QLatin1Char(' ')));
        if (blank > 0) {
            QString designation = text.left(std::min(blank, 512));
            if (known) {
                QHash<QString, QString>& of = known->ofDesignation;
                auto it = of.constFind(designation);
                if (it == of.cend()) it = of.insert(designation, SectByOboz(designation, true));
                code = *it;
            } else {
                code = SectByOboz(std::move(designation), true);
            }
            if (code == QLatin1String("2") || code == QLatin1String("3")) return code;
        }
    } else if (text.contains(kSpecAssemblyMarker)) {
        return QStringLiteral("2");
    } else if (text.contains(kSpecPartMarker)) {
        return QStringLiteral("3");
    }

    // The code is "9" here: a designation's shape gives "2", "3" or "9".
    QString brace, bracket, blankPart, colon;
    const QString name = SplitNaim(text, brace, bracket, blankPart, colon);
    if (!known) return sectionOfName(name, c);
    auto it = known->ofName.constFind(name);
    if (it == known->ofName.cend()) it = known->ofName.insert(name, sectionOfName(name, c));
    return *it;
}

// The length of the text before its instance tail when the section does not depend on that
// tail, else -1. The tail is the text from the last colon on; one without a blank neither holds
// a marker nor moves the first blank (the end of a designation), and the name is cut at that
// colon once at least four characters stand before it after the exclusion marks (then an
// assembly or part code in front is cut off before it as well).
qsizetype sectionHeadLength(QStringView text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return -1;
    const QStringView mark(kSpecExcludeMark);
    qsizetype marks = 0;
    while (text.mid(marks).startsWith(mark))
        marks += mark.size();
    if (colon - marks <= 3) return -1;
    if (text.mid(colon + 1).contains(QLatin1Char(' '))) return -1;
    return colon;
}

} // namespace

QString SpecSectionOfText(QString text, const SpecSectionCatalogues& c)
{
    return sectionOfText(std::move(text), c, nullptr);
}

QString SpecEditedSection(const QString& text, const QString& current,
                          const SpecSectionCatalogues& catalogues)
{
    const QString found = SpecSectionOfText(text, catalogues);
    // "4" comes of the prefix alone and "9" of nothing found; the others are certain.
    const bool certain = found != QLatin1String("4") && found != QLatin1String("9");
    if (certain || current.isEmpty() || current == QLatin1String("9")) return found;
    return current;
}

QString SpecMarkedText(const QString& text, const QString& section, bool recognition)
{
    if (!recognition) {
        if (section == QLatin1String("2") && !text.startsWith(kSpecAssemblyMarker))
            return kSpecAssemblyMarker + text;
        if (section == QLatin1String("3") && !text.startsWith(kSpecPartMarker))
            return kSpecPartMarker + text;
        return text;
    }
    // A marker at the start goes; one after a single leading character goes with that
    // character, unless it is an exclusion mark, which stays.
    QString t = text;
    for (const QString& marker : {kSpecAssemblyMarker, kSpecPartMarker}) {
        if (t.size() >= 5 && t.startsWith(marker))
            t.remove(0, marker.size());
        else if (t.size() > 5 && QStringView(t).mid(1, marker.size()) == marker) {
            const bool excluded = t.startsWith(kSpecExcludeMark);
            t.remove(excluded ? 1 : 0, marker.size() + (excluded ? 0 : 1));
        }
    }
    return t;
}

void ProcessSpecRecords(std::vector<std::shared_ptr<clsOccu>>& records,
                        const SpecSectionCatalogues& catalogues)
{
    // The section each text gives, for the records of one walk: the guess reads nothing but the
    // text and the catalogues, and the occurrences of a component share their text but for
    // their instance tails, which decide nothing. Texts with such a tail are known by the text
    // before it, the others by their whole text, each kind in a table of its own.
    KnownSections known;
    QHash<QString, QString> ofHead, ofText;
    ofHead.reserve(qsizetype(records.size()));
    const bool recognition = catalogues.recognition;
    for (size_t i = 1; i < records.size(); ++i) {
        // The records lie apart in memory: ask for the next ones and their texts ahead.
        PrefetchRecordLines(records, i + 8, i + 4, records.size() - 1);
        clsOccu& o = *records[i];
        // With recognition the markers go whatever the section.
        o.LineNew = SpecMarkedText(o.LineNew, recognition ? QString() : o.Sect(), recognition);
        {
            const QString& line = o.LineNew;
            const qsizetype head = sectionHeadLength(line);
            QHash<QString, QString>& of = head >= 0 ? ofHead : ofText;
            // The head is looked up in place; only a head not met before is copied.
            const QString key = head >= 0 ? QString::fromRawData(line.constData(), head) : line;
            auto found = of.constFind(key);
            if (found == of.cend())
                found = of.insert(head >= 0 ? QString(line.constData(), head) : line,
                                  sectionOfText(line, catalogues, &known));
            o.Sect(*found);
        }
        if (o.Sect() != QLatin1String("9") || o.LineNew.startsWith(kSpecExcludeMark)) continue;
        specExclude(o);
        const std::int32_t z = o.ZagotID;
        if (o.ThisFinished && z > 0 && size_t(z) < records.size()) specExclude(*records[size_t(z)]);
    }
}

} // namespace velto
