// The floating pick list of the title-block editor: the entries each field offers, the highlight
// and the choice taken.

#include "ui/title/TitlePickLists.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QHash>

namespace velto {

namespace {

// One row of the field table: where the entries come from, what opens the list and what is
// highlighted meanwhile.
struct FieldPick {
    PickListSource source;
    PickOpening opening = PickOpening::FocusEntry;
    FieldHighlight highlight;
};

// The table is built on the first call and then shared. Callers compare an iterator from one call
// with the end from another, which is valid because both refer to the same static hash.
const QHash<QString, FieldPick>& fieldPicks()
{
    static const QHash<QString, FieldPick> picks = [] {
        QHash<QString, FieldPick> p;
        const auto distinct = [](const char* table, const QString& column) {
            return PickListSource{PickSource::Distinct, QLatin1String(table), column};
        };
        const auto of = [](PickSource kind) { return PickListSource{kind, {}, {}}; };
        const auto self = [](const QString& field) { return FieldHighlight{field, {}, true}; };
        const auto label = [](const char* name) {
            return FieldHighlight{QLatin1String(name), {}, true};
        };
        // Names no label, yet `useLabel1` keeps its default of true, so whoever applies the
        // highlight meets an empty name.
        const FieldHighlight none;
        p.insert(QStringLiteral("txtProj"), {distinct("PROJS", QStringLiteral("PROJ")),
                                             PickOpening::FocusEntry, label("lblProj")});
        p.insert(QStringLiteral("txtPerv"),
                 {of(PickSource::PrimaryUse), PickOpening::FocusEntry, label("lblPerv")});
        p.insert(QStringLiteral("txtNdoc"),
                 {of(PickSource::LastNotice), PickOpening::FocusEntry, label("lblNdoc")});
        p.insert(QStringLiteral("txtAddb"),
                 {distinct("JOBS", QStringLiteral("JOB4")), PickOpening::FocusEntry, none});
        // The row number is also the column number: `txtJob7` offers JOB7 and `txtFam7` offers
        // FAM7.
        for (int n = 7; n <= 9; ++n) {
            p.insert(
                QStringLiteral("txtJob%1").arg(n),
                {distinct("JOBS", QStringLiteral("JOB%1").arg(n)), PickOpening::FocusEntry, none});
            p.insert(
                QStringLiteral("txtFam%1").arg(n),
                {distinct("FAMIS", QStringLiteral("FAM%1").arg(n)), PickOpening::FocusEntry, none});
        }
        // The order of the rows matters: the counter below gives the first field FAM1 and the last
        // FAM6, so moving or inserting a row changes the columns of those after it. A null label
        // means no highlight.
        const std::pair<const char*, const char*> surnames[] = {
            {"txtDesi", "lblJob1"}, {"txtChec", "lblJob2"}, {"txtTcon", "lblJob3"},
            {"txtAddf", nullptr},   {"txtNcon", "lblJob5"}, {"txtAppr", "lblJob6"},
        };
        int fam = 1;
        for (const auto& [field, lbl] : surnames)
            p.insert(QLatin1String(field), {distinct("FAMIS", QStringLiteral("FAM%1").arg(fam++)),
                                            PickOpening::FocusEntry, lbl ? label(lbl) : none});
        // These fields have the same source as a field missing from the table, but they are listed
        // so that their list opens on entry. Here a null label makes the field highlight itself,
        // unlike in the surname rows.
        const std::pair<const char*, const char*> editing[] = {
            {"txtSpra", "lblSpra"}, {"txtInpo", "lblInpo"}, {"txtInvz", "lblInvz"},
            {"txtIndu", "lblIndu"}, {"txtAlit", nullptr},   {"txtAdoc", nullptr},
            {"txtIcus", nullptr},
        };
        for (const auto& [field, lbl] : editing) {
            const QString name = QLatin1String(field);
            p.insert(name, {of(PickSource::Editing), PickOpening::FocusEntry,
                            lbl ? label(lbl) : self(name)});
        }
        const QString oboz = QStringLiteral("txtOboz");
        p.insert(oboz, {of(PickSource::Designations), PickOpening::DoubleClick, self(oboz)});
        const QString naim = QStringLiteral("txtNaim");
        p.insert(naim,
                 {distinct("NAIMS", QStringLiteral("NAIM")), PickOpening::DoubleClick, self(naim)});
        const QString tdoc = QStringLiteral("txtTdoc");
        p.insert(tdoc, {of(PickSource::DocumentKinds), PickOpening::Click, self(tdoc)});
        const QString mate = QStringLiteral("txtMate");
        p.insert(mate, {of(PickSource::Materials), PickOpening::DoubleClick, self(mate)});
        p.insert(QStringLiteral("txtLite"), {distinct("LITS", QStringLiteral("LIT")),
                                             PickOpening::DoubleClick, label("lblLite")});
        const QString firm = QStringLiteral("txtFirm");
        p.insert(firm,
                 {distinct("FIRMS", QStringLiteral("FIRM")), PickOpening::DoubleClick, self(firm)});
        return p;
    }();
    return picks;
}

// The designation before its first blank, when a blank stands between two characters.
bool designationBeforeCode(const QString& oboz, QString& base)
{
    // Needs a character on both sides of a blank, so a trailing blank alone does not count as a
    // document code. `base` is left untouched when the answer is false.
    if (!rt::Like(oboz, QStringLiteral("*? *?"))) return false;
    base = rt::Trim(oboz.left(oboz.indexOf(QLatin1Char(' '))));
    return true;
}

} // namespace

// An unknown field gets the default source, Editing with no table or column.
PickListSource PickListSourceOf(const QString& field)
{
    const auto it = fieldPicks().constFind(field);
    return it == fieldPicks().constEnd() ? PickListSource{} : it->source;
}

// An unknown field gets None, although the row type itself defaults to FocusEntry.
PickOpening PickOpeningOf(const QString& field)
{
    const auto it = fieldPicks().constFind(field);
    return it == fieldPicks().constEnd() ? PickOpening::None : it->opening;
}

FieldHighlight FieldHighlightOf(const QString& field)
{
    const auto it = fieldPicks().constFind(field);
    return it == fieldPicks().constEnd() ? FieldHighlight{} : it->highlight;
}

QStringList PickListEntries(const QStringList& built)
{
    QStringList entries;
    entries.reserve(built.size() + 1);
    // An empty line is added unless the list already begins with one, so it is not doubled.
    // Testing for an empty list first also keeps `constFirst` from being called without an
    // element.
    if (built.isEmpty() || !built.constFirst().isEmpty()) entries << QString();
    entries += built;
    return entries;
}

QStringList PrimaryUseEntries(const QString& oboz,
                              const std::function<QStringList()>& assemblyUnits)
{
    if (oboz.isEmpty()) return {QString()};
    QString s;
    // Without a document code the registered units are returned as they come; a missing callback
    // gives an empty list.
    if (!designationBeforeCode(oboz, s)) return assemblyUnits ? assemblyUnits() : QStringList{};
    const auto cut = [&s](int n) { return rt::Trim(s.left(s.size() - n)); };
    // "АБ.01-02 СБ" has the base "АБ.01-02" and gives "АБ.01" and "АБ.01-02", the shortest form
    // first.
    if (rt::Like(s, QStringLiteral("?*-##"))) return {cut(3), s};
    // For the base "АБ.01-02.03", cutting six characters leaves "АБ.01" and cutting three leaves
    // "АБ.01-02"; the full base comes last. The two patterns exclude each other because of what
    // stands before the last two digits.
    if (rt::Like(s, QStringLiteral("?*-##.##"))) return {cut(6), cut(3), s};
    return {s};
}

// Works on a copy of the text that each field's branch may shorten or rewrite; a field without a
// branch takes the text unchanged. Catalogue lookups are not made here, `breaksTable` just names
// the table for the caller.
PickChoice PickChoiceOf(const QString& field, const QString& text)
{
    PickChoice c;
    QString t = text;
    if (field == QLatin1String("txtPerv")) {
        // The assembly units from PrimaryUseEntries carry a name after the first blank, and the
        // field takes the designation alone. This also cuts a document code off a typed text.
        const qsizetype p = t.indexOf(QLatin1Char(' '));
        if (p >= 0) t = rt::Trim(t.left(p));
    } else if (field == QLatin1String("txtNdoc")) {
        // Three blanks separate the notice from the change number, so single blanks inside the
        // notice stay. Without that gap the whole text goes to the field and no change number is
        // set.
        const qsizetype p = t.indexOf(QString(3, QLatin1Char(' ')));
        if (p >= 0) {
            c.setsChangeNumber = true;
            c.changeNumber = rt::Trim(t.mid(p));
            t = rt::Trim(t.left(p));
        }
    } else if (field == QLatin1String("txtOboz")) {
        // An entry is a designation, three blanks and its name; the designation itself may
        // hold a blank before its document code, which stays with it.
        const qsizetype p = t.indexOf(QString(3, QLatin1Char(' ')));
        if (p >= 0) {
            c.setsName = true;
            c.name = rt::Trim(t.mid(p));
            t = rt::Trim(t.left(p));
        }
    } else if (field == QLatin1String("txtNaim")) {
        c.breaksTable = QStringLiteral("NAIMS");
    } else if (field == QLatin1String("txtFirm")) {
        c.breaksTable = QStringLiteral("FIRMS");
    } else if (field == QLatin1String("txtMate")) {
        c.breaksTable = QStringLiteral("MATES");
    } else if (field == QLatin1String("txtLite")) {
        // The sets hold both the Latin and the Cyrillic letters that look alike, so either
        // keyboard layout is recognised. "см. п. 5" becomes "См.", a line break and "п. 5".
        if (rt::Like(t, QStringLiteral("[CcСс][МмMm].*")))
            t = QStringLiteral("См.\r\n") + rt::Trim(t.mid(3));
    }
    c.fieldText = t;
    return c;
}

MaterialHeading MaterialHeadingOf(const QString& text, const QString& frequentHeading,
                                  const QString& infrequentHeading)
{
    // The comparison is exact, and the frequent heading wins should both headings be the same
    // text.
    if (text == frequentHeading) return MaterialHeading::Frequent;
    if (text == infrequentHeading) return MaterialHeading::Infrequent;
    return MaterialHeading::None;
}

bool HighlightedLabelName(const QString& controlName)
{
    // Only the character right after "lbl" is tested: "lblJob1" passes, while "lbl" by itself and
    // names beginning with "lbl1" do not.
    return rt::Like(controlName, QStringLiteral("lbl[!1]*"));
}

quint32 TitleDateColor(const QString& text, const QString& today)
{
    const QString t = rt::Trim(text);
    if (!rt::IsDate(t)) return 0x0000FF;
    // Today is compared as text, so the same day written with a four-digit year is coloured as
    // another date when `today` has two digits.
    return t == today ? 0x000000 : 0xFF00FF;
}

} // namespace velto
