// The blank text of a blank ("(Заготовка для ...)") made from its finished parts, and finished
// paths turned into names.

#include "specification/SpecBlanks.h"

#include "cad/OccuSort.h"
#include "cad/clsOccu.h"
#include "core/Context.h"
#include "platform/runtime/Text.h"

#include <QSet>

namespace velto {

namespace {

const QString& blankOpening()
{
    static const QString opening = QStringLiteral("(Заготовка для");
    return opening;
}

// What stands between two references of a rebuilt list after the first of them: a mark
// (",") is followed by one blank, a word ("или") stands between two blanks.
QString joint(const QString& separator)
{
    if (separator.isEmpty()) return QStringLiteral(", ");
    if (separator.at(0).isLetter()) return QLatin1Char(' ') + separator + QLatin1Char(' ');
    return separator + QLatin1Char(' ');
}

} // namespace

QString FinishedPathsToNames(int index, QString& names)
{
    names.clear();
    const OccuRecords& records = ctx().OccuArray;
    if (index < 0 || index >= int(records.size()) || !records[std::size_t(index)]) return QString();
    clsOccu& blank = *records[std::size_t(index)];
    const QStringList paths = blank.FinishedPaths();
    if (paths.isEmpty() || paths.first().isEmpty()) return QString();
    blank.ThisZagot = false;

    const QSet<QString> finished(paths.cbegin(), paths.cend());
    QStringList found;
    QSet<QString> seen;
    for (int j = 1; j < int(records.size()); ++j) {
        if (j == index || !records[std::size_t(j)]) continue;
        const clsOccu& part = *records[std::size_t(j)];
        if (part.VarNumb != blank.VarNumb || part.FullFileName.isEmpty() ||
            !finished.contains(part.FullFileName))
            continue;
        blank.ThisZagot = true;
        const QString clean = OccuNamePart(part);
        const qsizetype space = clean.indexOf(QLatin1Char(' '));
        const QString oboz = space >= 1 ? clean.left(space) : clean;
        if (seen.contains(oboz)) continue;
        seen.insert(oboz);
        found << oboz;
    }
    if (found.isEmpty()) return QString();
    names = found.join(QStringLiteral(", "));
    return blankOpening() + QLatin1Char(' ') + names + QLatin1Char(')');
}

QString BlankForText(const QString& nameLine, const QString& newRef, const QString& oldRef,
                     const QString& separator, TextTable& refs)
{
    // The name before the blank text (with its blank), the blank text up to its ")" and
    // what follows it.
    QString namePart = nameLine, blankPart, tail;
    const qsizetype at = nameLine.indexOf(blankOpening());
    if (at >= 1) {
        namePart = nameLine.left(at);
        const qsizetype close = nameLine.indexOf(QLatin1Char(')'), at);
        blankPart = close < 0 ? nameLine.mid(at) : nameLine.mid(at, close - at + 1);
        tail = close < 0 ? QString() : nameLine.mid(close + 1);
    }
    QString list = blankPart;
    list.remove(blankOpening());
    list.remove(QLatin1Char(')'));
    list = rt::Trim(list);

    refs = TextTable(2, QStringList(1));
    int columns = 0;
    const auto addColumn = [&](const QString& ref, const QString& found) {
        if (columns > 0) {
            refs[0].append(QString());
            refs[1].append(QString());
        }
        ++columns;
        refs[1].last() = ref == oldRef ? newRef : ref;
        refs[0].last() = separator.isEmpty() ? found : separator;
    };

    static const QString comma = QStringLiteral(",");
    static const QString word = QStringLiteral("или");
    QString rest = list, lastFound;
    for (;;) {
        const qsizetype c = rest.indexOf(comma);
        const qsizetype w = rest.indexOf(word);
        if (c < 0 && w < 0) break;
        const bool byComma = c >= 0 && (w < 0 || c < w);
        const qsizetype cut = byComma ? c : w;
        const QString& found = byComma ? comma : word;
        const QString ref = rt::Trim(rest.left(cut));
        if (!ref.isEmpty()) addColumn(ref, found);
        lastFound = found;
        rest = rt::Trim(rest.mid(cut + found.size()));
    }
    if (!rest.isEmpty()) addColumn(rest, lastFound);
    if (oldRef.isEmpty() && !newRef.isEmpty()) addColumn(newRef, QString());

    QString rebuilt, before;
    for (int k = 0; k < refs[1].size(); ++k) {
        const QString& ref = refs[1].at(k);
        if (ref.isEmpty()) continue;
        if (!rebuilt.isEmpty()) rebuilt += joint(before);
        rebuilt += ref;
        before = refs[0].at(k);
    }
    if (rebuilt.isEmpty()) return namePart + tail;
    // A blank text that is new to the line stands one blank after the name.
    if (!namePart.isEmpty() && !namePart.endsWith(QLatin1Char(' '))) namePart += QLatin1Char(' ');
    return namePart + blankOpening() + QLatin1Char(' ') + rebuilt + QLatin1Char(')') + tail;
}

} // namespace velto
