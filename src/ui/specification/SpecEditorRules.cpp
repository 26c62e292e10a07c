// The record editor of the specification window as plain rules: what it shows of a record, its
// colours and buttons, and the edits applied to records.

#include "ui/specification/SpecEditorRules.h"

#include "cad/CommonMCAD.h"
#include "cad/clsOccu.h"
#include "core/Executions.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "specification/SpecBlanks.h"
#include "specification/SpecNames.h"
#include "specification/SpecTables.h"
#include "ui/specification/SpecListRules.h"

namespace velto {

namespace {

using rt::kCrLf;
const QString kEditorBlankFor = QStringLiteral("(Заготовка для");

bool editorPartKey(const QString& iconKey)
{
    return iconKey.contains(QStringLiteral("sbor")) || iconKey.contains(QStringLiteral("deta"));
}

// Stray breaks (with the blanks beside them) and double blanks out of an edited text.
QString editorCleanText(const QString& text)
{
    return CollapseDoubleBlanks(CleanLineBreaks(text, kCrLf));
}

// The instance tail of a line: from its last ":" on, when that stands after the first
// character.
QString editorSuffix(const QString& line)
{
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? line.mid(colon) : QString();
}

// Two records of one component: by the instance name where the other record has one, else by
// the file name, both without regard to letter case.
bool editorSameComponent(const clsOccu& other, const clsOccu& edited)
{
    return !other.InstanceName().isEmpty()
               ? other.InstanceName().compare(edited.InstanceName(), Qt::CaseInsensitive) == 0
               : other.FileName.compare(edited.FileName, Qt::CaseInsensitive) == 0;
}

// The blank-for text of a line alone.
QString editorBlankFor(const QString& line)
{
    QString list, without;
    return SpecZagotForOboz(line, list, without);
}

// Whether an apply with `scope` stores its line into another instance of the component, by
// their blank-for texts (`theirs`, the edited record's `mine`): scope 1 (the current assembly)
// into one of the edited record's execution with the same text, scope 2 (every execution) into
// one of any execution with that text in any letter case.
bool editorScopeTakes(int scope, bool sameExecution, const QString& theirs, const QString& mine)
{
    if (scope == 1) return sameExecution && theirs == mine;
    return scope == 2 && theirs.compare(mine, Qt::CaseInsensitive) == 0;
}

// Whether an apply of the record editor with `scope` (1 the current assembly, 2 every
// execution) on `edited` stores its line into `other` too.
bool editorScopeReaches(int scope, const clsOccu& other, const clsOccu& edited)
{
    if (edited.FileName.isEmpty() || other.ThisZagot || !editorSameComponent(other, edited))
        return false;
    const QString mine = edited.ThisZagot ? editorBlankFor(edited.LineNew) : QString();
    return editorScopeTakes(scope, other.VarNumb == edited.VarNumb, editorBlankFor(other.LineNew),
                            mine);
}

// The designation and note by which the rows of assembly units and parts join records into one
// line (the clean name's first word, the bracket text or a substitute's own note), and the
// clean name.
struct EditorLineKeys {
    QString clean;
    QString oboz;
    QString note;
};
EditorLineKeys editorLineKeys(const clsOccu& o)
{
    EditorLineKeys k;
    QString brace, blank;
    k.clean = OccuNameParts(o.LineNew, brace, k.note, blank);
    if (o.ThisSubstitute) k.note = o.SubstitutePrim().trimmed();
    const qsizetype space = k.clean.indexOf(QLatin1Char(' '));
    k.oboz = space > 0 ? k.clean.left(space) : k.clean;
    return k;
}

// The record whose text the specification shows on the line of an assembly unit or part when
// that is another record's text, else null.
const clsOccu* editorLineShownFor(const OccuRecords& records, const clsOccu& edited)
{
    const QString section = edited.Sect();
    if ((section != QLatin1String("2") && section != QLatin1String("3")) || edited.POZI.isEmpty() ||
        edited.LineNew.startsWith(kSpecExclusionMark))
        return nullptr;
    const EditorLineKeys mine = editorLineKeys(edited);
    for (size_t i = 1; i < records.size(); ++i) {
        const clsOccu& o = *records[i];
        if (&o == &edited) return nullptr;
        if (o.Sect() != section || o.POZI != edited.POZI ||
            o.LineNew.startsWith(kSpecExclusionMark))
            continue;
        const EditorLineKeys theirs = editorLineKeys(o);
        if (theirs.oboz == mine.oboz && theirs.note == mine.note)
            return theirs.clean == mine.clean ? nullptr : &o;
    }
    return nullptr;
}

bool editorBasicExecution(const QString& number)
{
    return number == QLatin1String("00") || number == QLatin1String("000") ||
           number == QLatin1String("00.00");
}

} // namespace

// ---- Showing a record -----------------------------------------------------------------------

SpecEditorParts SpecEditorPartsOf(const QString& line, const QString& iconKey)
{
    SpecEditorParts p;
    QString blank, colon;
    p.name = SplitNaim(line, p.designation, p.note, blank, colon);
    if (editorPartKey(iconKey)) {
        const qsizetype space = p.name.indexOf(QLatin1Char(' '));
        if (space >= 0) {
            p.designation = p.name.left(space);
            p.name = p.name.mid(space + 1).trimmed();
        } else {
            p.designation.clear();
        }
    }
    return p;
}

QString SpecNameBoxText(const SpecEditorParts& parts, const QString& iconKey,
                        const SpecTextBreaker& breaks)
{
    const QString name = breaks(parts.name, QStringLiteral("SP"));
    if (parts.designation.isEmpty()) return name;
    return editorPartKey(iconKey) ? parts.designation + kCrLf + name
                                  : name + kCrLf + parts.designation;
}

QString SpecNoteBoxText(const QString& note, int shownForm, const SpecTextBreaker& breaks)
{
    if (note.isEmpty() || shownForm < 0) return note;
    return breaks(note, shownForm == 0 ? QStringLiteral("SP_PRMA") : QStringLiteral("SP_PRMB"));
}

SpecExecutionInView SpecExecutionInViewOf(const ExecutionsTable& executions, int selectedTab)
{
    SpecExecutionInView v;
    if (executions.count() < 1) return v;
    const bool several = executions.count() > 1;
    int e = several ? selectedTab - 1 : 0;
    if (e < 0 || e >= executions.count()) e = 0;
    v.number = executions.at(ExecNumber, e);
    v.designation = executions.at(ExecBaseOboz, e);
    if (several && !editorBasicExecution(v.number)) v.designation += QLatin1Char('-') + v.number;
    return v;
}

SpecApplyButtons SpecApplyButtonsOf(bool madeFromBlank, int groupSize, bool virtualComponent,
                                    bool severalExecutions)
{
    SpecApplyButtons b;
    b.one = !(madeFromBlank && groupSize > 1);
    b.current = groupSize > 1 && !virtualComponent;
    b.executions = severalExecutions && !virtualComponent;
    return b;
}

SpecEditorColours SpecEditorColoursOf(const QString& nameBox, const QString& partNumber,
                                      const QString& fileName)
{
    SpecEditorColours c;
    const QString name = OneLineText(nameBox);
    c.partNumberMarked = partNumber != name;
    QString file = fileName;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) file = file.left(dot);
    if (!file.isEmpty()) {
        const qsizetype bracket = file.lastIndexOf(QLatin1Char('['));
        if (bracket >= 0) file = file.left(bracket);
        file = file.trimmed();
    }
    QString unused;
    QuotesToDouble(file, unused);
    const bool same = file.compare(name, Qt::CaseInsensitive) == 0;
    c.fileNameMarked = !file.isEmpty() && !same;
    c.fileNameBold = !same;
    return c;
}

QString SpecCatalogueRowText(const QString& text, const QString& document, const QString& iconKey,
                             const SpecTextBreaker& breaks)
{
    QString t = breaks((text + QLatin1Char(' ') + document).trimmed(), QStringLiteral("SP"));
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (editorPartKey(iconKey) && space >= 0)
        t = t.left(space) + kCrLf + t.mid(space + 1).trimmed();
    return t;
}

SpecCatalogueEntries SpecCatalogueEntriesOf(const QString& document, const QString& heading)
{
    SpecCatalogueEntries e;
    e.change = !document.isEmpty();
    e.add = document.isEmpty();
    if (heading == QStringLiteral("Стандартные изделия") ||
        heading == QStringLiteral("Прочие изделия"))
        e.deleteCaption = QStringLiteral("&Удалить запись изделия из БД");
    else if (heading == QStringLiteral("Материалы"))
        e.deleteCaption = QStringLiteral("&Удалить запись материала из БД");
    return e;
}

// ---- Applying the editor --------------------------------------------------------------------

bool SpecIsBlankText(const QString& text)
{
    return QString(text).remove(kCrLf).remove(QLatin1Char(' ')).isEmpty();
}

QString SpecZagotForOboz(const QString& oboz, QString& list, QString& without)
{
    list.clear();
    without.clear();
    const qsizetype at = oboz.indexOf(kEditorBlankFor);
    const qsizetype close = at < 0 ? -1 : oboz.indexOf(QLatin1Char(')'), at);
    if (close < 0) return QString();
    const QString text = oboz.mid(at, close - at + 1);
    list = oboz.mid(at + kEditorBlankFor.size(), close - at - kEditorBlankFor.size()).trimmed();
    without = CollapseDoubleBlanks(oboz.left(at) + oboz.mid(close + 1));
    return text;
}

SpecApplyTexts SpecApplyTextsOf(const QString& nameBox, const QString& noteBox, bool recognition,
                                const QString& chosenSection)
{
    SpecApplyTexts t;
    t.name = editorCleanText(nameBox);
    if (!SpecIsBlankText(noteBox)) t.noteLines = editorCleanText(noteBox);
    t.note = QString(t.noteLines).replace(kCrLf, QStringLiteral(" "));

    const qsizetype blank = t.name.indexOf(QLatin1Char(' '));
    const qsizetype br = t.name.indexOf(kCrLf);
    const qsizetype end = blank < 0 ? br : br < 0 ? blank : std::min(blank, br);
    if (end > 0) t.section = recognition ? SectByOboz(t.name.left(end), true) : chosenSection;
    if (t.section == QLatin1String("2") || t.section == QLatin1String("3")) {
        t.designation = t.name.left(end);
        t.namePartLines = editorCleanText(t.name.mid(end).trimmed());
    } else {
        t.namePartLines = editorCleanText(t.name);
    }
    t.namePart = QString(t.namePartLines).replace(kCrLf, QStringLiteral(" "));
    return t;
}

QString SpecAppliedLine(const QString& fullLine, const QString& suffix, bool recognition,
                        const QString& section, bool included)
{
    QString line = fullLine + suffix;
    if (!recognition && section == QLatin1String("2")) line.prepend(QStringLiteral("СБ "));
    if (!recognition && section == QLatin1String("3")) line.prepend(QStringLiteral("ДЕ "));
    const bool noSection = section == QLatin1String("9");
    if (noSection && !line.startsWith(kSpecExclusionMark)) line.prepend(kSpecExclusionMark);
    QString result;
    IncludeExclude(line, included && !noSection, result);
    return result;
}

QString SpecApplyToRecords(OccuRecords& records, const SpecApplyEdit& edit)
{
    const int last = int(records.size()) - 1;
    if (edit.index < 1 || edit.index > last) return QString();
    clsOccu& rec = *records[size_t(edit.index)];
    const SpecApplyTexts& t = edit.texts;
    const QString execution = rec.VarNumb;
    QString key;
    const QString shownKey = SpecOccuKey(rec.LineNew, key);
    // The part's designation before the rename, for the blanks that name it.
    QString oldDesignation;
    if (t.section == QLatin1String("3")) {
        const qsizetype space = shownKey.indexOf(QLatin1Char(' '));
        if (space > 0) oldDesignation = shownKey.left(space);
    }

    // The record itself.
    QString line =
        t.designation.isEmpty() ? t.namePart : t.designation + QLatin1Char(' ') + t.namePart;
    rec.Sect(edit.section);
    QString keyBase = shownKey;
    const QString suffix = editorSuffix(shownKey);
    if (!suffix.isEmpty()) keyBase.chop(suffix.size());
    QString blankFor, list, without;
    if (rec.ThisZagot) {
        blankFor = SpecZagotForOboz(keyBase, list, without);
        if (!blankFor.isEmpty()) line += QLatin1Char(' ') + blankFor;
    }
    const QString notePart =
        t.note.isEmpty() ? QString() : QStringLiteral(" [") + t.note + QLatin1Char(']');
    const QString fullLine = line + notePart;
    if (rec.ThisSubstitute) rec.SubstitutePrim(notePart);
    rec.LineNew = SpecAppliedLine(fullLine, suffix, edit.recognition, edit.section, edit.ticked);
    QString newKey;
    const QString newShownKey = SpecOccuKey(rec.LineNew, newKey);

    // The other instances of the component, and the virtual blanks of a renamed part.
    if (!rec.FileName.isEmpty()) {
        const bool renamed = !t.designation.isEmpty() && !oldDesignation.isEmpty() &&
                             t.designation != oldDesignation;
        for (int i = 1; i <= last; ++i) {
            clsOccu& o = *records[size_t(i)];
            if (!editorSameComponent(o, rec)) {
                if (o.ThisVirtComp && o.ThisZagot && renamed) {
                    bool madeHere = false;
                    for (const QString& path : o.FinishedPaths())
                        madeHere =
                            madeHere || path.compare(rec.FullFileName, Qt::CaseInsensitive) == 0;
                    TextTable refs;
                    if (madeHere)
                        o.LineNew =
                            BlankForText(o.LineNew, t.designation, oldDesignation, QString(), refs);
                }
                continue;
            }
            if (o.ThisZagot) continue;
            if (edit.naimToPartNumber &&
                (o.FullFileName.contains(edit.projectFolder, Qt::CaseInsensitive) ||
                 o.ThisVirtComp))
                o.ObozNew(line);
            if (i == edit.index) continue;
            const QString otherSuffix = editorSuffix(o.LineNew);
            // Each instance keeps its own exclusion mark and gets the section's marker.
            const bool included = !o.LineNew.startsWith(kSpecExclusionMark);
            const bool sameExecution = o.VarNumb == execution;
            if (edit.scope == 0) {
                if (sameExecution && SpecCleanName(o.LineNew) == line)
                    o.LineNew = SpecAppliedLine(fullLine, otherSuffix, edit.recognition, o.Sect(),
                                                included);
            } else if (editorScopeTakes(edit.scope, sameExecution, editorBlankFor(o.LineNew),
                                        blankFor)) {
                o.LineNew = SpecAppliedLine(fullLine, otherSuffix, edit.recognition, edit.section,
                                            included);
                o.Sect(edit.section);
            }
        }
    }

    // The blank and the substitute follow; the blank names the part by its new designation.
    int blank = 0, substitute = 0, substituteBlank = 0;
    ZagotOrSubstituteChange(records, edit.index, execution, edit.section, SpecNamePart(rec.LineNew),
                            blank, substitute, substituteBlank);
    if (blank > 0) {
        clsOccu& b = *records[size_t(blank)];
        const QString text = SpecZagotForOboz(b.LineNew, list, without);
        if (!text.isEmpty())
            b.LineNew.replace(text, kEditorBlankFor + QLatin1Char(' ') +
                                        (t.designation.isEmpty() ? t.namePart : t.designation) +
                                        QLatin1Char(')'));
    }
    return newShownKey;
}

QString SpecApplyStatusText(const OccuRecords& records, const clsOccu& edited,
                            const QString& oldSection, const SpecApplyButtons& keys)
{
    QStringList told;
    const QString section = edited.Sect();
    if (section != oldSection && !SectionHeading(section).isEmpty())
        told << QStringLiteral("Запись перенесена в раздел «") + SectionHeading(section) +
                    QStringLiteral("»");
    if (const clsOccu* shown = editorLineShownFor(records, edited)) {
        QString text = QStringLiteral("Спецификация показывает «") +
                       velto::QuotedText(editorLineKeys(*shown).clean) +
                       QStringLiteral("» исполнения ") + shown->VarNumb;
        if (keys.executions && editorScopeReaches(2, *shown, edited))
            text += QStringLiteral(". Применить ко всем исполнениям — F8");
        else if (keys.current && editorScopeReaches(1, *shown, edited))
            text += QStringLiteral(". Применить к текущей сборке — F7");
        told << text;
    }
    return told.join(QStringLiteral(". "));
}

// ---- Name from Part Number and file name ----------------------------------------------------

void SpecNaimsToPartNumbers(OccuRecords& records, int i, const QString& projectFolder)
{
    const int last = int(records.size()) - 1;
    const int from = i < 0 ? 1 : i, to = i < 0 ? last : i;
    for (int k = std::max(from, 1); k <= std::min(to, last); ++k) {
        clsOccu& o = *records[size_t(k)];
        if (o.FullFileName.contains(projectFolder, Qt::CaseInsensitive) || o.ThisVirtComp)
            o.ObozNew(SpecCleanName(o.LineNew));
    }
}

QString SpecMovedName(const QString& first, bool fromFileNameBox, const QString& second)
{
    QString t = first;
    if (fromFileNameBox) {
        const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) t = first.left(dot);
        const qsizetype bracket = t.indexOf(QLatin1Char('['));
        if (bracket >= 0) {
            t = first.left(bracket);
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
        }
    }
    QString s2 = second;
    QuotesToDouble(t, s2);
    if (!s2.isEmpty()) t += QLatin1Char(' ') + s2;
    return t.trimmed();
}

int SpecMoveWait(int k)
{
    return rt::CInt(k * 0.5 + 8);
}

} // namespace velto
