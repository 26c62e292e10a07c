// Text rules every window and document shares: line breaks, blanks, hyphens, designations and names
// split into their parts, the section a designation implies, standard prefixes.

#include "core/TextHelpers.h"

#include "core/Context.h"
#include "core/Messages.h"
#include "core/PathHelpers.h"
#include "core/Settings.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <array>

namespace velto {

using rt::InStr;
using rt::InStrRev;
using rt::Left;
using rt::Like;
using rt::Mid;
using rt::Trim;

namespace {
using rt::kCrLf;
const QString kBlank = QStringLiteral(" ");
const QString kTwoBlanks = QStringLiteral("  ");

void collapseRuns(QString& s)
{
    while (s.contains(kTwoBlanks))
        s.replace(kTwoBlanks, kBlank);
}
} // namespace

QString CollapseDoubleBlanks(const QString& text)
{
    QString s = text;
    collapseRuns(s);
    return s;
}

void CollapseBlanks(QString& text)
{
    collapseRuns(text);
    text.replace(kCrLf + kBlank, kCrLf);
    text.replace(kBlank + kCrLf, kCrLf);
    text = Trim(text);
}

QString OneLineText(const QString& text)
{
    QString s = text;
    s.replace(kCrLf, kBlank);
    CollapseBlanks(s);
    return s;
}

QString SingleLineText(const QString& text)
{
    if (text.isEmpty()) return text;
    QString s = text;
    s.replace(kCrLf, kBlank);
    collapseRuns(s);
    return Trim(s);
}

void NormalizeHyphens(QString& text)
{
    text.replace(kCrLf, kBlank);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    collapseRuns(text);
    text = Trim(text);
    text.replace(QStringLiteral("- "), QStringLiteral("-"));
    text.replace(QStringLiteral(" -"), QStringLiteral("-"));
}

QString CleanLineBreaks(const QString& text, const QString& separator)
{
    QString s = text;
    if (s.contains(kBlank + kCrLf))
        s.replace(kBlank + kCrLf, separator);
    else if (s.contains(kCrLf + kBlank))
        s.replace(kCrLf + kBlank, separator);
    while (s.contains(kCrLf + kCrLf))
        s.replace(kCrLf + kCrLf, kCrLf);
    if (s.startsWith(kCrLf)) s.remove(0, 2);
    if (s.endsWith(kCrLf)) s.chop(2);
    return s;
}

QString StripKg(const QString& text)
{
    QString s = text;
    s.remove(QStringLiteral("кг"), Qt::CaseInsensitive);
    return s;
}

QString ObozWithExecution(const QString& oboz, const QString& execution)
{
    if (oboz.isEmpty()) return QString();
    if (execution.isEmpty() || execution == QLatin1String("000") ||
        execution == QLatin1String("00") || execution == QLatin1String("00.00"))
        return oboz;
    return oboz + QLatin1Char('-') + execution;
}

QString JoinedText(const QStringList& texts)
{
    // The texts up to the first empty one, at most ten of them.
    QStringView pieces[10];
    std::size_t n = 0;
    for (qsizetype i = 0; i < texts.size() && n < std::size(pieces) && !texts[i].isEmpty(); ++i)
        pieces[n++] = texts[i];
    return JoinedPieces(std::span<const QStringView>(pieces, n));
}

QString JoinedPieces(std::span<const QStringView> pieces)
{
    // The same text as the padded buffer without its blanks, written directly: a status text is
    // made for every few records, and filling and trimming 512 blanks each time costs far more
    // than the text itself.
    constexpr qsizetype kSize = 512;
    qsizetype total = 0;
    for (QStringView p : pieces)
        total += p.size();
    QString joined;
    joined.reserve(qMin(total, kSize));
    for (QStringView p : pieces) {
        if (joined.size() >= kSize) break;
        joined.append(p.left(kSize - joined.size()));
    }
    qsizetype n = joined.size();
    while (n > 0 && joined.at(n - 1) == u' ')
        --n;
    joined.truncate(n);
    return joined;
}

void JoinIntoBuffer(QString& buffer, const QStringList& texts)
{
    buffer = JoinedText(texts).leftJustified(512, QLatin1Char(' '));
}

bool SplitStandardLines(const QString& text, QString& line1, QString& line2, QString& line3)
{
    line1.clear();
    line2.clear();
    line3.clear();
    const QString t = Trim(text);
    const qsizetype a = t.indexOf(kCrLf);
    if (a < 0) return false;
    const qsizetype b = t.indexOf(kCrLf, a + 2);
    if (b < 0) return false;
    const QString p1 = t.left(a), p2 = t.mid(a + 2, b - a - 2), p3 = t.mid(b + 2);
    if (p1.isEmpty() || !p2.contains(QStringLiteral("ГОСТ")) ||
        !p3.contains(QStringLiteral("ГОСТ")))
        return false;
    line1 = Trim(p1);
    line2 = Trim(p2);
    line3 = Trim(p3);
    return true;
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool HasExecutionNumber(QStringView s, bool beforeBlank)
{
    // Without a pattern engine: every designation of a specification passes here.
    const auto numberEndsAt = [&](QStringView t, qsizetype length) {
        return t.size() == length || (beforeBlank && t.size() > length && t.at(length) == u' ');
    };
    for (qsizetype i = 0; i + 3 < s.size(); ++i) {
        if (!isAsciiDigit(s.at(i)) || (s.at(i + 1) != u'-' && s.at(i + 1) != u'—')) continue;
        const QStringView t = s.mid(i + 2);
        if (!isAsciiDigit(t.at(0)) || !isAsciiDigit(t.at(1))) continue;
        if (numberEndsAt(t, 2)) return true;
        if (t.size() > 2 && isAsciiDigit(t.at(2)) && numberEndsAt(t, 3)) return true;
        if (t.size() > 4 && t.at(2) == u'.' && isAsciiDigit(t.at(3)) && isAsciiDigit(t.at(4)) &&
            numberEndsAt(t, 5))
            return true;
    }
    return false;
}

QString WorkbookText(QString text)
{
    const auto noBreak = [](QChar c) { return c == QChar(0x00A0) || c == QChar(0x202F); };
    // most texts hold none: they are given back without a copy
    if (std::none_of(text.cbegin(), text.cend(), noBreak)) return text;
    std::replace_if(text.begin(), text.end(), noBreak, u' ');
    return text;
}

QString SplitOboz(QString& oboz, QString& base, QString& execution, QString& docCode)
{
    oboz = Trim(oboz);
    base.clear();
    execution.clear();
    docCode.clear();
    if (oboz.isEmpty()) return QString();
    QString result = oboz;
    const int b = InStr(oboz, kBlank);
    if (HasExecutionNumber(oboz, true)) {
        const QString head = b > 0 ? Left(oboz, b - 1) : oboz;
        int p = InStrRev(head, QStringLiteral("-"));
        if (p == 0) p = InStrRev(head, QStringLiteral("—"));
        if (p > 0) {
            base = Left(oboz, p - 1);
            if (b == 0) {
                execution = Mid(oboz, p + 1);
                return base;
            }
            docCode = Trim(Mid(oboz, b));
            execution = Trim(Mid(oboz, p + 1, b - p - 1));
            return base + kBlank + docCode;
        }
    }
    if (b > 0) {
        base = Left(oboz, b - 1);
        docCode = Trim(Mid(oboz, b));
    } else {
        base = oboz;
    }
    return result;
}

namespace {

// The name on one line, as NormalizeHyphens leaves it: line breaks as blanks, no runs of
// blanks, no blanks at the ends or beside a hyphen; `s` itself when that changes nothing.
// QStringView::lastIndexOf and indexOf as plain walks, quicker than the general searches over
// the few dozen characters of an item name.
qsizetype lastIndexOfChar(QStringView s, QChar c)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (s.at(i) == c) return i;
    return -1;
}

qsizetype indexOfText(QStringView s, QStringView needle)
{
    const QChar first = needle.front();
    for (qsizetype i = 0; i + needle.size() <= s.size(); ++i)
        if (s.at(i) == first && s.mid(i, needle.size()) == needle) return i;
    return -1;
}

QString normalizedName(const QString& naim, QStringView s)
{
    bool clean = true;
    for (qsizetype i = 0; i < s.size() && clean; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\n'))
            clean = false;
        else if (c == QLatin1Char(' '))
            clean = i > 0 && i + 1 < s.size() && s.at(i - 1) != QLatin1Char(' ') &&
                    s.at(i - 1) != QLatin1Char('-') && s.at(i + 1) != QLatin1Char(' ') &&
                    s.at(i + 1) != QLatin1Char('-') &&
                    !(s.at(i + 1) == QLatin1Char('\r') && i + 2 < s.size() &&
                      s.at(i + 2) == QLatin1Char('\n'));
    }
    if (clean) {
        if (s.size() == naim.size()) return naim;
        return s.toString();
    }
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
        }
        if (c == QLatin1Char(' ')) {
            if (out.isEmpty() || out.back() == QLatin1Char(' ') || out.back() == QLatin1Char('-'))
                continue;
        } else if (c == QLatin1Char('-') && !out.isEmpty() && out.back() == QLatin1Char(' ')) {
            out.chop(1);
        }
        out.append(c);
    }
    if (!out.isEmpty() && out.back() == QLatin1Char(' ')) out.chop(1);
    return out;
}

} // namespace

QString SplitNaim(const QString& naim, QString& bracePart, QString& bracketPart, QString& blankPart,
                  QString& colonPart)
{
    // The parts are cut off as views of the name; only the parts found and the cleaned name
    // become texts of their own.
    bracePart.clear();
    bracketPart.clear();
    QStringView s(naim);
    while (s.startsWith(QChar(u'—')))
        s = s.mid(1);
    if (s.size() > 3 && (s.at(0) == QChar(u'С') || s.at(0) == QChar(u'Д')) &&
        (s.at(1) == QChar(u'Б') || s.at(1) == QChar(u'Е')) && s.at(2) == QLatin1Char(' '))
        s = s.mid(3);

    qsizetype p = lastIndexOfChar(s, QLatin1Char(':'));
    if (p > 0) {
        colonPart = s.mid(p).toString();
        s = s.left(p);
    }
    p = lastIndexOfChar(s, QLatin1Char('['));
    if (p > 0) {
        QStringView bracket = Trim(s.mid(p + 1));
        s = Trim(s.left(p));
        const qsizetype close = bracket.indexOf(QLatin1Char(']'));
        if (close > 0) bracket = bracket.left(close);
        bracketPart = bracket.toString();
    }
    p = indexOfText(s, u"(Заготовка для");
    if (p > 0) {
        blankPart = Trim(s.mid(p)).toString();
        s = Trim(s.left(p));
    }
    s = Trim(s);
    if (s.endsWith(QLatin1Char('}'))) {
        const qsizetype open = lastIndexOfChar(s, QLatin1Char('{'));
        if (open >= 0) {
            bracePart = s.mid(open).toString();
            s = Trim(s.left(open));
        }
    }
    return normalizedName(naim, s);
}

bool ValidateParamName(const QString& name, bool showMessages)
{
    if (showMessages && Trim(name).isEmpty()) return true;
    // Upper case one character at a time: a letter never turns into two ("ß" stays itself
    // and is refused below instead of passing as "SS").
    std::u32string upper = name.toStdU32String();
    for (char32_t& c : upper)
        c = QChar::toUpper(c);
    const QString n = QString::fromStdU32String(upper);
    if (n.contains(QLatin1Char(' '))) {
        if (showMessages) WarningBox(QStringLiteral("Имя параметра включает пробелы"));
        return false;
    }
    if (!Like(Left(n, 1), QStringLiteral("[A-Za-zА-Яа-я]"))) {
        if (showMessages) ProgramMsgBox(QStringLiteral("Имя параметра начинается не с буквы"));
        return false;
    }
    const std::u32string chars = n.toStdU32String();
    for (char32_t c : chars) {
        if (!Like(QString::fromUcs4(&c, 1), QStringLiteral("[0-9A-Za-zА-Яа-я_]"))) {
            if (showMessages)
                ProgramMsgBox(QStringLiteral("Имя параметра включает недопустимые символы"));
            return false;
        }
    }
    if (chars.size() >= 32) {
        if (showMessages) WarningBox(QStringLiteral("Длина имени параметра превышет 31 символ"));
        return false;
    }
    return true;
}

QString ApprovedDocFromNote(const QString& note)
{
    const QString t = Trim(note);
    QString word = QStringLiteral("Утвержден");
    int p = InStr(t, word);
    if (p == 0) {
        word = QStringLiteral("Approved");
        p = InStr(t, word);
    }
    if (p == 0) return QString();
    QString rest = Mid(t, p + int(word.size()));
    rest.remove(kCrLf);
    rest.remove(QLatin1Char('\n'));
    return Trim(rest);
}

void LoadStandardPrefixes(const QString& standards, QStringList& all, QStringList& selected)
{
    all = kBuiltInStandards.split(QLatin1Char(','));
    const QStringList wanted = standards.split(QLatin1Char(','));
    selected.clear();
    if (wanted.value(0).isEmpty()) {
        selected << QString();
        return;
    }
    for (const QString& prefix : all)
        if (wanted.contains(prefix)) selected << prefix;
    if (selected.isEmpty())
        for (qsizetype i = 0; i < all.size(); ++i)
            selected << QString();
}

void SplitFileNameOboz(QString& oboz, QString& naim, const QString& filePath,
                       const QString& partNumber, const QString& description,
                       const QString& obozNaimFrom)
{
    if (obozNaimFrom == QLatin1String("0")) {
        const int b = InStr(partNumber, kBlank);
        if (b == 0) {
            oboz = partNumber;
            naim.clear();
        } else {
            oboz = Left(partNumber, b - 1);
            naim = Trim(Mid(partNumber, b));
        }
    } else if (obozNaimFrom == QLatin1String("1")) {
        oboz = partNumber;
        naim = description;
    } else if (obozNaimFrom == QLatin1String("3")) {
        QString name = FileNameOfPath(filePath);
        const int dot = InStrRev(name, QStringLiteral("."));
        if (dot > 0) name = Left(name, dot - 1);
        const int b = InStr(name, kBlank);
        if (b >= 2) {
            oboz = Left(name, b - 1);
            naim = Trim(Mid(name, b));
        } else {
            oboz = Trim(name);
            naim.clear();
        }
    }
}

namespace {

// The shapes of a designation that tell its section, as the patterns of the Like operator
// would match them (the whole text, by its characters): written out, since every record of an
// assembly is judged by them.
bool IsDigitUnit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool IsCapitalCyrillic(QChar c) // [А-Я]
{
    return c >= u'А' && c <= u'Я';
}
bool IsCyrillicOrDigit(QChar c) // [А-Яа-я0-9]
{
    return (c >= u'А' && c <= u'я') || IsDigitUnit(c);
}
bool AllDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), IsDigitUnit);
}

// "[А-Я][А-Я][А-Я].######.###" or the same with four letters: 0 when neither; else 3 when the
// digits are those of a part, "[А-Я]...7[123456]####.###", and 2 when they are not.
int DecimalShape(QStringView oboz)
{
    const qsizetype letters = oboz.size() - 11;
    if (letters != 3 && letters != 4) return 0;
    for (qsizetype i = 0; i < letters; ++i)
        if (!IsCapitalCyrillic(oboz.at(i))) return 0;
    const QStringView rest = oboz.mid(letters); // ".######.###"
    if (rest.at(0) != u'.' || rest.at(7) != u'.' || !AllDigits(rest.mid(1, 6)) ||
        !AllDigits(rest.mid(8)))
        return 0;
    return rest.at(1) == u'7' && rest.at(2) >= u'1' && rest.at(2) <= u'6' ? 3 : 2;
}

// "[А-Яа-я0-9][А-Яа-я0-9]d.###.###" with d one of `third`'s digits.
bool NumberShape(QStringView oboz, char16_t thirdFrom, char16_t thirdTo)
{
    return oboz.size() == 11 && IsCyrillicOrDigit(oboz.at(0)) && IsCyrillicOrDigit(oboz.at(1)) &&
           oboz.at(2) >= thirdFrom && oboz.at(2) <= thirdTo && oboz.at(3) == u'.' &&
           AllDigits(oboz.mid(4, 3)) && oboz.at(7) == u'.' && AllDigits(oboz.mid(8, 3));
}

// "*?#.#" to "*?#.####": 0 when none; else 2 when also "*?#.0" to "*?#.000", 3 when not.
int NumberedShape(QStringView oboz)
{
    qsizetype digits = 0;
    while (digits < oboz.size() && IsDigitUnit(oboz.at(oboz.size() - 1 - digits)))
        ++digits;
    if (digits < 1 || digits > 4 || oboz.size() < digits + 3) return 0;
    const qsizetype dot = oboz.size() - 1 - digits;
    if (oboz.at(dot) != u'.' || !IsDigitUnit(oboz.at(dot - 1))) return 0;
    const QStringView tail = oboz.mid(dot + 1);
    const bool zeros =
        digits <= 3 && std::all_of(tail.begin(), tail.end(), [](QChar c) { return c == u'0'; });
    return zeros ? 2 : 3;
}

} // namespace

QString SectByOboz(QString oboz, bool obozRecognition)
{
    if (oboz.isEmpty()) return QStringLiteral("9");
    if (obozRecognition && HasExecutionNumber(oboz, false)) {
        int dash = InStrRev(oboz, QStringLiteral("-"));
        if (dash == 0) dash = InStrRev(oboz, QStringLiteral("—"));
        oboz = Left(oboz, dash - 1);
    }
    if (const int decimal = DecimalShape(oboz))
        return decimal == 3 ? QStringLiteral("3") : QStringLiteral("2");
    if (NumberShape(oboz, u'1', u'6')) return QStringLiteral("2");
    if (NumberShape(oboz, u'7', u'9')) return QStringLiteral("3");
    if (const int numbered = NumberedShape(oboz))
        return numbered == 2 ? QStringLiteral("2") : QStringLiteral("3");
    if (oboz == u"СБ ") return QStringLiteral("2");
    if (oboz == u"ДЕ ") return QStringLiteral("3");
    return QStringLiteral("9");
}

QString SectByOboz(const QString& oboz)
{
    return SectByOboz(oboz, ctx().settings->ObozRecognition);
}

} // namespace velto
