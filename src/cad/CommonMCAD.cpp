// The free procedures of the CAD side: the mass text, designations and executions from file names,
// the project folder of a document and quotation marks in designations and names; the pacer of
// the CAD work's event passes.

#include "cad/CommonMCAD.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Text.h"
#include "platform/system/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace velto {

namespace {

struct MassRow {
    QStringList patterns;
    double scale; // applied with the flag off
    const char* format;
    const char16_t* unit;
    const char* formatKg; // with the flag on
};

const std::vector<MassRow>& massRows()
{
    static const std::vector<MassRow> rows = {
        {{QStringLiteral("#[,.]*E-07"), QStringLiteral("0[,.]000000[!0]*")},
         1e6,
         "0.00",
         u" мг",
         "0.00000000"},
        {{QStringLiteral("#[,.]*E-06"), QStringLiteral("0[,.]00000[!0]*")},
         1e6,
         "0.0",
         u" мг",
         "0.0000000"},
        {{QStringLiteral("#[,.]*E-05"), QStringLiteral("0[,.]0000[!0]*")},
         1e3,
         "0.000",
         u" г",
         "0.000000"},
        {{QStringLiteral("#[,.]*E-04"), QStringLiteral("0[,.]000[!0]*")},
         1e3,
         "0.00",
         u" г",
         "0.00000"},
        {{QStringLiteral("#[,.]*E-03"), QStringLiteral("0[,.]00[!0]*")},
         1e3,
         "0.0",
         u" г",
         "0.0000"},
        {{QStringLiteral("#[,.]*E-02"), QStringLiteral("0[,.]0[!0]*")}, 1e3, "00", u" г", "0.000"},
        {{QStringLiteral("0[,.][!0]*")}, 1, "0.00", u" кг", "0.00"},
        {{QStringLiteral("[!0][,.]*"), QStringLiteral("[1-9]")}, 1, "0.0", u" кг", "0.0"},
        {{QStringLiteral("##[,.]*")}, 1, "00", u" кг", "00"},
        {{QStringLiteral("###[,.]*")}, 1e-3, "0.00", u" т", "000"},
        {{QStringLiteral("####[,.]*")}, 1e-3, "0.0", u" т", "0000"},
        {{QStringLiteral("#####[,.]*")}, 1e-3, "00", u" т", "00000"},
        {{QStringLiteral("######[,.]*")}, 1e-6, "0.00", u" кт", "000000"},
        {{QStringLiteral("#######[,.]*")}, 1e-6, "0.00", u" кт", "0000000"},
    };
    return rows;
}

// A pattern of zeros after "0." that shows two significant digits of a tiny value.
QString tinyFormat(double v)
{
    int decimals = int(std::ceil(-std::log10(v))) + 1;
    decimals = std::clamp(decimals, 2, 15);
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

// An execution suffix at the end of a designation followed by a blank: a digit, a hyphen or an
// em dash, then three digits, two digits, or two digits, a dot and two digits. Returns the
// position of the dash that begins the first such suffix, or -1.
qsizetype suffixDash(const QString& textWithBlank)
{
    static const QRegularExpression re(QStringLiteral("\\d([-—])(\\d{3}|\\d{2}\\.\\d{2}|\\d{2}) "));
    const QRegularExpressionMatch m = re.match(textWithBlank);
    return m.hasMatch() ? m.capturedStart(1) : -1;
}

QString afterLastSlash(const QString& path)
{
    const qsizetype i =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(i + 1);
}

// The text before the last dot; a name without a dot has no extension and stays whole.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString MassToText(double massKg, bool bOnlyKg)
{
    if (massKg == 0 || std::isnan(massKg) || massKg < 0) return QString();
    // Beyond the ladder: tiny and huge masses keep their magnitude instead of "0,0 кг" or "".
    if (massKg < 1e-7) {
        if (bOnlyKg) return rt::Format(massKg, tinyFormat(massKg)) + QStringLiteral(" кг");
        return rt::Format(massKg * 1e6, tinyFormat(massKg * 1e6)) + QStringLiteral(" мг");
    }
    if (massKg >= 1e7) {
        if (bOnlyKg) return rt::Format(massKg, QStringLiteral("0")) + QStringLiteral(" кг");
        return rt::Format(massKg / 1e6, QStringLiteral("0")) + QStringLiteral(" кт");
    }
    QString text = rt::CStr(massKg);
    // A whole number, or an exponent form with a one-digit mantissa, takes the row of its
    // magnitude as if it had a fraction.
    if (rt::Like(text, QStringLiteral("#E-##")))
        text.insert(1, QStringLiteral(",0"));
    else if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('E')))
        text += QStringLiteral(",0");
    for (const MassRow& row : massRows()) {
        bool hit = false;
        for (const QString& p : row.patterns)
            hit = hit || rt::Like(text, p);
        if (!hit) continue;
        if (bOnlyKg) return rt::Format(massKg, QLatin1String(row.formatKg)) + QStringLiteral(" кг");
        return rt::Format(massKg * row.scale, QLatin1String(row.format)) +
               QString::fromUtf16(row.unit);
    }
    return QString();
}

void QuotesToDouble(QString& s1, QString& s2)
{
    for (QString* s : {&s1, &s2}) {
        if (!s->contains(QLatin1Char('\''))) continue;
        while (s->contains(QStringLiteral("''")))
            s->replace(QStringLiteral("''"), QStringLiteral("'"));
        s->replace(QLatin1Char('\''), QLatin1Char('"'));
    }
}

QString ExecutionFromPath(const QString& fullPath, QString& sExecution)
{
    if (fullPath.isEmpty()) return QString();
    sExecution = QStringLiteral("00     ");
    const QString name = afterLastSlash(fullPath);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    QString designation;
    // The first blank not followed by another one (a blank at the end included) ends it.
    if (blank >= 0 && (blank + 1 == name.size() || name[blank + 1] != QLatin1Char(' ')))
        designation = name.left(blank);
    else
        designation = withoutExtension(name);
    const QString probe = designation + QLatin1Char(' ');
    const qsizetype dash = suffixDash(probe);
    if (dash >= 0) {
        QString rest = designation.mid(dash + 1);
        const qsizetype b = rest.indexOf(QLatin1Char(' '));
        if (b >= 0) rest = rest.left(b);
        sExecution = rt::Trim(rest.left(7));
        return designation.left(dash);
    }
    const qsizetype b = designation.indexOf(QLatin1Char(' '));
    return b >= 0 ? designation.left(b) : designation;
}

QString ObozBaseAndExecution(const QString& fileName, QString& sExecution)
{
    if (fileName.isEmpty()) return QString();
    sExecution = QStringLiteral("00");
    QString text = withoutExtension(fileName);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    text = blank >= 0 ? text.left(blank + 1) : text + QLatin1Char(' ');
    const qsizetype dash = suffixDash(text);
    QString base = text;
    if (dash >= 0) {
        base = text.left(dash);
        sExecution = rt::Trim(text.mid(dash + 1));
    }
    return rt::Trim(base);
}

namespace {

// Whether a folder holds a project file: a visible file named "*.ipj", the letter case
// ignored. The folder is read until the first one.
bool holdsProjectFile(const QString& folder)
{
    return sys::FolderHoldsFileEnding(folder, QStringLiteral(".ipj"));
}

} // namespace

void SP_ProjectNameFromFullFileName(const QString& ffnIn, QString& sDirProj, QString& sDirProjects,
                                    QString& sRelativePath)
{
    sDirProj.clear();
    sDirProjects.clear();
    sRelativePath.clear();
    if (ffnIn.isEmpty()) return;
    QString ffn = ffnIn;
    ffn.replace(QLatin1Char('\\'), QLatin1Char('/'));
    int n = 0;
    try {
        n = 1;
        // Every folder from the file's own upwards, each once.
        QString folder = ffn.left(std::max<qsizetype>(ffn.lastIndexOf(QLatin1Char('/')), 0));
        while (!folder.isEmpty()) {
            sDirProj = folder;
            if (holdsProjectFile(folder)) {
                sDirProjects =
                    folder.left(std::max<qsizetype>(folder.lastIndexOf(QLatin1Char('/')), 0));
                sRelativePath = ffn;
                if (!sDirProjects.isEmpty()) sRelativePath.remove(sDirProjects);
                return;
            }
            const qsizetype up = folder.lastIndexOf(QLatin1Char('/'));
            if (up <= 0) break;
            folder = folder.left(up);
        }
        n = 2;
        static const QString dev = QStringLiteral("/РАЗРАБОТКА/");
        const qsizetype at = ffn.indexOf(dev);
        if (at < 0) return;
        n = 3;
        sDirProjects = ffn.left(at) + QStringLiteral("/РАЗРАБОТКА");
        n = 4;
        const QString after = ffn.mid(at + dev.size());
        const qsizetype next = after.indexOf(QLatin1Char('/'));
        if (next < 0) throw rt::Error(QStringLiteral("Invalid procedure call or argument"), 5);
        sDirProj = sDirProjects + QLatin1Char('/') + after.left(next);
        n = 5;
        const qsizetype second = after.indexOf(dev);
        n = 6;
        sRelativePath = QLatin1Char('/') + (second < 0 ? after : after.left(second));
    } catch (const std::exception& e) {
        const QString crlf = QStringLiteral("\r\n");
        cad::SharedEventPacer().showHeld(); // the texts of a reading, behind the message
        PlainBox(QStringLiteral("SP_ProjectNameFromFullFileName: ") + DescriptionOf(e) + crlf +
                 QStringLiteral("ffn = ") + ffnIn + crlf + QStringLiteral("sDirProj = ") +
                 sDirProj + crlf + QStringLiteral("sDirProjects = ") + sDirProjects + crlf +
                 QStringLiteral("sRelativePath = ") + sRelativePath + crlf +
                 QStringLiteral("n = ") + QString::number(n));
    }
}

QString SP_ProjectNameFromFullFileName(const QString& ffn, QString& sDirProj)
{
    QString projects, relative;
    SP_ProjectNameFromFullFileName(ffn, sDirProj, projects, relative);
    return ProjectNameOfFolder(sDirProj);
}

QString ProjectNameOfFolder(const QString& sDirProj)
{
    return !sDirProj.isEmpty() && QFileInfo(sDirProj).isDir() ? FileNameOfPath(sDirProj)
                                                              : QString();
}

bool IsAsseFileNameSB(const QString& filePath, bool siteProfile)
{
    if (!siteProfile) return false;
    return rt::Like(afterLastSlash(filePath), QStringLiteral("*? [сСcCsS][бБbB] ?*.[iI][aA][mM]"));
}

namespace cad {

QString RecordCountText(std::int32_t at, std::int32_t of)
{
    char text[32];
    char* end = std::to_chars(text, text + 12, at).ptr;
    for (char c : {' ', '/', ' '})
        *end++ = c;
    end = std::to_chars(end, text + sizeof text, of).ptr;
    return QString::fromLatin1(text, end - text);
}

QString FoundStatusText(const QString& code, QStringView what, QStringView name)
{
    static constexpr QStringView kFound = u"Найдено  ";
    // (without a code the text ends there, as JoinedText ends at its first empty piece)
    if (code.isEmpty()) return JoinedPieces({&kFound, 1});
    const QStringView pieces[] = {kFound, code, u"  >  ", what, u"\"", rt::Trim(name), u"\"..."};
    return JoinedPieces(pieces);
}

rt::EventPacer& SharedEventPacer()
{
    static rt::EventPacer pacer([] { return velto::ctx().StopFlag; });
    return pacer;
}

} // namespace cad

} // namespace velto
