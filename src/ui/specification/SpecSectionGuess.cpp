// The section of a loaded record guessed from its text, and the loaded records processed by it.

#include "ui/specification/SpecSectionGuess.h"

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

// The section each designation's shape gives, for the records of one walk: the occurrences of
// a component share their designation.
using DesignationSections = QHash<QString, QString>;

QString sectionOfText(QString text, const SpecSectionCatalogues& c, DesignationSections* known)
{
    QString code = QStringLiteral("9");
    if (text.isEmpty()) return code;
    text = specWithoutMarks(text);

    if (c.recognition) {
        const int blank = int(text.indexOf(QLatin1Char(' ')));
        if (blank > 0) {
            QString designation = text.left(std::min(blank, 512));
            if (known) {
                auto it = known->constFind(designation);
                if (it == known->cend())
                    it = known->insert(designation, SectByOboz(designation, true));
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

    QString brace, bracket, blankPart, colon;
    const QString name = SplitNaim(text, brace, bracket, blankPart, colon);
    if (specCatalogueHolds(c.materials, name)) return QStringLiteral("6");
    QString standard;
    if (clsFunc().StandardProduct(name, c.standards, standard)) return QStringLiteral("4");
    if (specCatalogueHolds(c.others, name)) return QStringLiteral("5");
    return code;
}

} // namespace

QString SpecSectionOfText(QString text, const SpecSectionCatalogues& c)
{
    return sectionOfText(std::move(text), c, nullptr);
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
    // The section each text gives, for the records of one walk: the occurrences of a component
    // share their text, and the guess reads nothing but the text and the catalogues.
    DesignationSections known;
    QHash<QString, QString> ofText;
    for (size_t i = 1; i < records.size(); ++i) {
        clsOccu& o = *records[i];
        o.LineNew = SpecMarkedText(o.LineNew, o.Sect(), catalogues.recognition);
        auto found = ofText.constFind(o.LineNew);
        if (found == ofText.cend())
            found = ofText.insert(o.LineNew, sectionOfText(o.LineNew, catalogues, &known));
        o.Sect(*found);
        if (o.Sect() != QLatin1String("9") || o.LineNew.startsWith(kSpecExcludeMark)) continue;
        specExclude(o);
        const std::int32_t z = o.ZagotID;
        if (o.ThisFinished && z > 0 && size_t(z) < records.size()) specExclude(*records[size_t(z)]);
    }
}

} // namespace velto
