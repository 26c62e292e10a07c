#pragma once

#include <QString>
#include <QStringView>

namespace velto {

// The plain name of a component's name text (its edited designation-and-name line) and the
// additions the user may embed in it. Leading exclusion dashes, the instance tail after the
// last ":" and a "СБ "/"ДЕ " prefix go; the blank text from "(Заготовка для" is taken out into
// blankPart, the text after a "[" (up to its "]") into bracketPart and a trailing "{...}" into
// bracePart, without its braces. The three outputs are emptied first. The result is the clean
// name followed directly by the blank part; empty for a text that is only an instance tail.
QString OccuNameParts(QString text, QString& bracePart, QString& bracketPart, QString& blankPart);

// Whether two lines give the same name and additions when split (by SplitNaim or
// OccuNameParts): the same characters up to a last colon that both have at the same place,
// with more than a document code and the exclusion marks before it (what follows the colon, the
// instance tail, never reaches the name), or the same whole line when a has no colon.
bool SameNameHead(QStringView a, QStringView b);

// OccuNameParts over the lines of a walk, where the lines of one name mostly follow each other:
// a line that differs from the one split last in its instance tail alone (SameNameHead) takes
// that one's parts, shared, without being split again.
class NamePartsOfLast {
public:
    QString split(const QString& text, QString& bracePart, QString& bracketPart,
                  QString& blankPart);

private:
    bool m_known = false;
    QString m_line, m_clean, m_brace, m_bracket, m_blank;
};

// The text starts with a two-letter document code of "СБ", "СЕ", "ДБ" or "ДЕ", a blank and at
// least one character more (the prefix the name part drops).
bool HasNameCodePrefix(const QString& text);

} // namespace velto
