// The assembly drawing of an execution, found by its file name beside the assembly: the base
// designation, "-" and the execution number, a blank and "СБ", any further text (often a copy
// number in parentheses) and ".idw". An execution without a drawing of its own takes that of the
// nearest lower execution, down to the base designation. The same folder search serves the
// drawings of components (clsVelto_DrawingFormats.cpp).

#include "cad/clsVelto.h"

#include "core/PathHelpers.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <algorithm>

namespace {

const QString kSB = QStringLiteral(" СБ");

// A text that a Like pattern matches only as it stands: the wildcard and class characters of
// a designation are no wildcards in a file pattern.
QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

bool asciiDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// A copy number as a whole number; one that is not a plain number (a letter in it) counts as 0.
int copyNumberValue(const QString& text)
{
    const QString t = rt::Trim(text);
    return asciiDigits(t) ? t.toInt() : 0;
}

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QStringList clsVelto::DrawingFilesLike(const QString& folder, const QString& designation,
                                       const QStringList& tails)
{
    if (rt::Trim(folder).isEmpty() || designation.isEmpty()) return {};
    // A designation is a file name's beginning, never a way into another folder.
    if (designation.contains(QLatin1Char('/')) || designation.contains(QLatin1Char('\\')) ||
        designation.contains(QLatin1String("..")))
        return {};
    const QDir dir(velto::NativePath(folder));
    if (!dir.exists()) return {};
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    const QString head = likeLiteral(designation);
    QStringList out;
    for (const QString& name : names) {
        for (const QString& tail : tails) {
            if (rt::Like(name, head + tail, Qt::CaseInsensitive)) {
                out << name;
                break;
            }
        }
    }
    return out;
}

QString clsVelto::DrawingFileCopyNumber(const QString& fileName, const QString& name)
{
    const QString head = likeLiteral(name);
    for (const int length : {1, 2, 3}) {
        const QString pattern =
            head + QLatin1Char('(') + QString(length, QLatin1Char('?')) + QStringLiteral(")*");
        if (rt::Like(fileName, pattern)) return fileName.mid(name.size() + 1, length);
    }
    return QStringLiteral("0");
}

QString clsVelto::LatestDrawingFileName(const QString& folder, const QString& name)
{
    const QStringList files = DrawingFilesLike(folder, name, {QStringLiteral("*.idw")});
    if (files.isEmpty()) return QString();
    QString candidate = files.first();
    int candidateCopy = copyNumberValue(DrawingFileCopyNumber(candidate, name));
    for (qsizetype i = 1; i < files.size(); ++i) {
        const int copy = copyNumberValue(DrawingFileCopyNumber(files[i], name));
        if (copy > candidateCopy) {
            candidate = files[i];
            candidateCopy = copy;
        }
    }
    return candidate;
}

QString clsVelto::SP_FullFileNameVarDrawSB(const QString& sBase, const QString& sVar,
                                           const QString& ffnAsse, QString& sObozIspSB)
{
    sObozIspSB.clear();
    if (rt::Trim(sBase).isEmpty()) return QString(); // no designation, no drawing name
    const qsizetype sep = lastSeparator(ffnAsse);
    const QString folder = sep >= 0 ? ffnAsse.left(sep + 1) : QString();
    QString found;
    if (rt::Like(sVar, QStringLiteral("##.##"))) {
        // A two-level execution number has no fallback.
        sObozIspSB = sBase + QLatin1Char('-') + sVar + kSB;
        found = LatestDrawingFileName(folder, sObozIspSB);
    } else {
        // An execution without a number names no drawing: nothing is tried.
        const QString digits = rt::Trim(sVar);
        if (digits.isEmpty() || !asciiDigits(digits)) return QString();
        // The executions tried run from sVar down to 1, each written with sVar's number of
        // digits, then the base designation: the highest one below or at sVar that has a
        // drawing is the one the descent would stop at.
        QString best;
        const QString zeros(digits.size(), QLatin1Char('0'));
        if (digits != zeros) {
            const QString tail =
                QString(digits.size(), QLatin1Char('#')) + kSB + QStringLiteral("*.idw");
            for (const QString& f :
                 DrawingFilesLike(folder, sBase + QLatin1Char('-'), QStringList{tail})) {
                const QString k = f.mid(sBase.size() + 1, digits.size());
                if (k != zeros && k <= digits && k > best) best = k;
            }
        }
        sObozIspSB = best.isEmpty() ? sBase + kSB : sBase + QLatin1Char('-') + best + kSB;
        found = LatestDrawingFileName(folder, sObozIspSB);
    }
    return found.isEmpty() ? QString() : velto::PathCombine(folder, found);
}
