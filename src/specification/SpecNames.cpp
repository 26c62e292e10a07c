// The parts of a component's name text: its plain name and the additions embedded in it.

#include "specification/SpecNames.h"

#include "cad/OccuSort.h"
#include "core/Context.h"
#include "core/Settings.h"
#include "platform/runtime/Text.h"

#include <initializer_list>

namespace velto {

using rt::InStr;
using rt::InStrRev;
using rt::Left;
using rt::Mid;
using rt::RTrim;
using rt::Trim;

namespace {

const QString kNamesBlankStart = QStringLiteral("(Заготовка для");

} // namespace

bool HasNameCodePrefix(const QString& text)
{
    // The letters and the blank are single characters; any text after them is one more.
    return text.size() >= 4 && (text.at(0) == u'С' || text.at(0) == u'Д') &&
           (text.at(1) == u'Б' || text.at(1) == u'Е') && text.at(2) == u' ';
}

QString OccuNameParts(QString text, QString& bracePart, QString& bracketPart, QString& blankPart)
{
    bracePart.clear();
    bracketPart.clear();
    blankPart.clear();

    // Most names hold no addition before their instance tail: no blank text (it opens with a
    // parenthesis), no brackets, no braces closing them, no exclusion mark or code in front.
    // Such a name is its text before the last colon without the blanks around it.
    if (!text.isEmpty() && !text.startsWith(u'—')) {
        const qsizetype colon = text.lastIndexOf(u':');
        if (colon == 0) return QString();
        const QString head = colon > 0 ? text.left(colon) : text;
        if (!HasNameCodePrefix(head) && !head.contains(u'(') && !head.contains(u'[')) {
            QString name = Trim(head);
            if (!name.endsWith(u'}')) return name;
        }
    }

    while (text.startsWith(u'—'))
        text.remove(0, 1);

    const int colon = InStrRev(text, QStringLiteral(":"));
    if (colon == 1) return QString();
    if (colon >= 2) text = Left(text, colon - 1);

    if (HasNameCodePrefix(text)) text = Trim(Mid(text, 4));

    const int p = InStr(text, kNamesBlankStart);
    if (p >= 2) {
        blankPart = Trim(Mid(text, p));
        const int close = InStr(p + 1, text, QStringLiteral(")"));
        if (close == 0 || close == text.size())
            text = RTrim(Left(text, p - 1));
        else
            text = RTrim(Left(text, p - 1)) + Mid(text, close + 1);
        const int inner = InStr(blankPart, QStringLiteral(")"));
        if (inner > 0) blankPart = Left(blankPart, inner);
    }

    if (text.isEmpty()) return QString();

    const int open = InStr(text, QStringLiteral("["));
    if (open > 0) {
        bracketPart = Mid(text, open);
        text = RTrim(Left(text, open - 1));
        bracketPart = Mid(bracketPart, 2);
        const int close = InStr(bracketPart, QStringLiteral("]"));
        if (close > 0) bracketPart = Left(bracketPart, close - 1);
    }
    text = Trim(text);

    if (text.endsWith(u'}')) {
        const int brace = InStrRev(text, QStringLiteral("{"), int(text.size()) - 1);
        if (brace > 0) {
            bracePart = Mid(text, brace);
            text = Trim(QString(text).remove(bracePart));
            bracePart.remove(u'{');
            bracePart.remove(u'}');
        }
    }
    return text + blankPart;
}

bool SameNameHead(QStringView a, QStringView b)
{
    const qsizetype colon = a.lastIndexOf(u':');
    if (colon < 0) return SameText(a, b);
    if (b.size() <= colon || b.at(colon) != u':' || b.mid(colon + 1).contains(u':')) return false;
    qsizetype lead = 0;
    while (lead < colon && a.at(lead) == u'\u2014')
        ++lead;
    return colon > lead + 3 && SameText(a.left(colon), b.left(colon));
}

QString NamePartsOfLast::split(const QString& text, QString& bracePart, QString& bracketPart,
                               QString& blankPart)
{
    if (!m_known || !SameNameHead(m_line, text)) {
        m_clean = OccuNameParts(text, m_brace, m_bracket, m_blank);
        m_known = true;
    }
    m_line = text;
    bracePart = m_brace;
    bracketPart = m_bracket;
    blankPart = m_blank;
    return m_clean;
}

} // namespace velto
