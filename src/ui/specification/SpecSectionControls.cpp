// What the section buttons and the component menu allow for the row the record editor shows.

#include "ui/specification/SpecSectionControls.h"

#include "core/TextHelpers.h"

#include <cmath>

namespace velto {

namespace {

bool specKeyHolds(const QString& key, const char* word)
{
    return key.contains(QLatin1String(word));
}

bool specHasItemDigit(const QString& text)
{
    for (QChar c : text)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

} // namespace

std::array<SpecSectionButton, 6> SpecSectionButtons(const SpecSectionInput& in)
{
    const QString& k = in.iconKey;
    const bool R = in.recognition, S = in.standard;
    const bool sbor = specKeyHolds(k, "sbor"), deta = specKeyHolds(k, "deta"),
               stan = specKeyHolds(k, "stan"), prch = specKeyHolds(k, "prch"),
               mate = specKeyHolds(k, "mate"), othe = specKeyHolds(k, "othe"),
               ln = specKeyHolds(k, "ln");
    std::array<SpecSectionButton, 6> b;
    for (size_t i = 0; i < b.size(); ++i)
        b[i].pressed = specKeyHolds(k, kSpecSectionWords[i]);
    b[0].enabled = (sbor || (!R && !S && !ln)) && !in.zagot;
    b[1].enabled = (deta || ((in.nameHasEquals || !S) && !R && !ln)) && !in.zagot;
    b[2].enabled = stan || S;
    b[3].enabled = ((prch || (mate && !S) || othe || (!R && !S)) && !in.substitute) || in.zagot;
    b[4].enabled = (mate || prch || othe || S || (!R && (stan || sbor || deta))) &&
                   !in.substitute && !in.zagot;
    b[5].enabled = (othe || prch || mate || (!R && !S)) && !in.zagot;
    return b;
}

QString SpecSectionEntryCaption(const QString& caption, bool pressed)
{
    if (pressed) return caption.toUpper();
    return caption.left(2).toUpper() + caption.mid(2).toLower();
}

SpecEntryState SpecPoziAsPrevEntry(int executions, const QString& itemNumber, bool constData,
                                   bool poziAsPrev)
{
    SpecEntryState e;
    e.enabled = executions > 1 && specHasItemDigit(itemNumber) && !constData;
    e.checked = e.enabled && poziAsPrev;
    return e;
}

SpecSubstituteEntries SpecSubstituteEntriesOf(bool hasSubstitute, bool isSubstitute)
{
    SpecSubstituteEntries e;
    e.menu.enabled = true;
    e.add.enabled = !hasSubstitute && !isSubstitute;
    e.del.enabled = hasSubstitute || isSubstitute;
    return e;
}

SpecEntryState SpecBoughtArticleEntry(const QString& iconKey, const QString& fullPath,
                                      bool adaptedAssembly, bool partOfBoughtArticle)
{
    SpecEntryState e;
    if (!specKeyHolds(iconKey, "prch")) return e;
    const bool model = fullPath.endsWith(QStringLiteral(".iam"), Qt::CaseInsensitive) ||
                       fullPath.endsWith(QStringLiteral(".ipt"), Qt::CaseInsensitive);
    e.enabled = !specKeyHolds(iconKey, "_lock") && (model || specKeyHolds(iconKey, "vc")) &&
                !adaptedAssembly;
    e.checked = partOfBoughtArticle;
    return e;
}

SpecEntryState SpecZagotForEntry(const QString& iconKey, bool virtualComponent, bool zagot)
{
    SpecEntryState e;
    e.visible = false;
    if (!specKeyHolds(iconKey, "prch") || !virtualComponent) return e;
    e.enabled = e.visible = true;
    e.checked = zagot;
    return e;
}

QStringList SpecStandardChoices(const QString& name, const QString& fileName,
                                const TextTable& standards, const QStringList& prefixes)
{
    QString n = name;
    n.replace(QStringLiteral("GOST"), QStringLiteral("ГОСТ"));
    const clsFunc f;
    QString designation, before, number;
    f.StanForSort(n, prefixes, designation, before, number);
    QString size;
    const QStringList pieces = fileName.split(QLatin1Char('M'));
    if (pieces.size() == 2) {
        QString unit, prefix, suffix;
        const QString value = f.ExtractRealNumber(pieces.at(1), unit, prefix, suffix);
        if (!value.isEmpty()) size = QLatin1Char('M') + value;
    }
    QStringList out;
    if (designation.isEmpty()) return out;
    for (const QStringList& row : standards) {
        const QString stored = row.value(2);
        if (!stored.isEmpty() && stored.contains(designation) &&
            (size.isEmpty() || stored.contains(size)))
            out << stored;
    }
    return out;
}

std::vector<SpecNaimChoice> SpecNaimChoicesOf(const QString& iconKey, const QString& name,
                                              const QString& fileName, const SpecNaimCatalogues& c,
                                              const QStringList& prefixes)
{
    std::vector<SpecNaimChoice> out;
    // A catalogue's stored names (field 2), the empty row of an empty catalogue passed over.
    auto field = [](const TextTable* t) -> QStringList {
        QStringList names;
        if (t)
            for (const QStringList& row : *t)
                if (!row.value(2).isEmpty()) names << row.value(2);
        return names;
    };
    auto documents = [&](const TextTable* t, const char* shape, const char* picture) {
        if (!t) return;
        for (const QStringList& row : *t) {
            const QString oboz = row.value(1);
            if (oboz.isEmpty() && row.value(2).isEmpty()) continue;
            out.push_back({oboz + QLatin1Char(' ') + row.value(2),
                           SectByOboz(oboz) == QLatin1String(shape) ? QLatin1String(picture)
                                                                    : QStringLiteral("othe")});
        }
    };
    auto stored = [&](const QStringList& names, const char* picture) {
        for (const QString& n : names)
            out.push_back({n, QLatin1String(picture)});
    };
    if (specKeyHolds(iconKey, "sbor"))
        documents(c.sbor, "2", "sbor");
    else if (specKeyHolds(iconKey, "deta"))
        documents(c.deta, "3", "deta");
    else if (specKeyHolds(iconKey, "stan"))
        stored(c.stan ? SpecStandardChoices(name, fileName, *c.stan, prefixes) : QStringList(),
               "stan");
    else if (specKeyHolds(iconKey, "prch"))
        stored(field(c.prch), "prch");
    else if (specKeyHolds(iconKey, "mate"))
        stored(field(c.mate), "mate");
    return out;
}

SpecRowMenuEntries SpecRowMenuEntriesOf(const QString& iconKey, bool leaderNote,
                                        bool virtualComponent)
{
    SpecRowMenuEntries e;
    if (iconKey.startsWith(QStringLiteral("nocomp"))) {
        e.applyCur = e.fileToNaim = e.attrToNaim = e.separator = false;
        e.changeQuantity = true;
        return e;
    }
    e.separator = e.changeQuantity = leaderNote || virtualComponent;
    return e;
}

int SpecRowUnderPress(int top, double y, double twipsPerPixel, double rowHeight, int rows)
{
    const long pixels = std::lround(y / twipsPerPixel);
    const long height = std::max(1L, std::lround(rowHeight / twipsPerPixel));
    int row = top + int(pixels / height);
    if (row > rows) row = rows;
    return std::max(row, 0);
}

} // namespace velto
