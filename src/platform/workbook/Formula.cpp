// Formulas: tokenized, evaluated for the functions the program's workbooks use, shifted with moved
// cells and renamed sheets, and the texts of values and errors.

#include "platform/workbook/Formula.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Numbers.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace wb {

// ---------------------------------------------------------------------------------------------
// Addresses

QString columnLetters(int col)
{
    // The letters have no zero digit, hence the col - 1: column 28 gives r = 1, "B", then col = 1
    // gives "A" before it, "AB". A column below 1 gives an empty text.
    QString s;
    while (col > 0) {
        const int r = (col - 1) % 26;
        s.prepend(QChar(u'A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

int columnNumber(const QString& letters)
{
    // 0 stands for "no column" throughout: an empty text, a sign other than a letter, or a number
    // past MaxCols. The limit of three letters also keeps n far from overflowing. "AB" gives 1 *
    // 26 + 2 = 28.
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z') return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= MaxCols ? n : 0;
}

QString cellAddress(int row, int col, bool rowAbs, bool colAbs)
{
    // Row 5 and column 3 with only rowAbs set give "C$5".
    return (colAbs ? QStringLiteral("$") : QString()) + columnLetters(col) +
           (rowAbs ? QStringLiteral("$") : QString()) + QString::number(row);
}

namespace {

bool isIdentChar(QChar c)
{
    // Letters of any script count, so sheet and function names in Cyrillic are read without
    // quotes. The reference scanners also use this to see that a word goes on after what looks
    // like a reference.
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

bool isAsciiLetter(QChar c)
{
    // Columns are named in Latin letters only; a Cyrillic letter that looks the same must not
    // start a reference.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

[[noreturn]] void badFormula(const QString& f, const QString& why)
{
    // Every failure of the Tokenizer ends here. `evaluate` turns the exception into an error
    // value, while the conversions between notations let it through to their callers.
    throw rt::Error(QStringLiteral("Неверная формула \"%1\": %2").arg(f, why));
}

// One R1C1 coordinate: R, R5, R[-2]. Returns the characters used, 0 when there is none.
int scanR1C1Part(const QString& s, int i, QChar letter, bool& present, bool& abs, int& value)
{
    // The results are reset before the first test, so a coordinate that is not there leaves
    // `present` false and not the value of an earlier call.
    present = false;
    abs = false;
    value = 0;
    if (i >= s.size() || s[i].toUpper() != letter) return 0;
    int j = i + 1;
    present = true;
    abs = false;
    value = 0;
    if (j < s.size() && s[j] == u'[') {
        int k = j + 1;
        bool neg = false;
        if (k < s.size() && (s[k] == u'-' || s[k] == u'+')) {
            neg = s[k] == u'-';
            ++k;
        }
        const int d0 = k;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        // Brackets without digits or without the closing one are no offset; `present` is taken
        // back so that the caller sees no coordinate at all.
        if (k == d0 || k >= s.size() || s[k] != u']') {
            present = false;
            return 0;
        }
        value = s.mid(d0, k - d0).toInt();
        if (neg) value = -value;
        return k + 1 - i;
    }
    const int d0 = j;
    while (j < s.size() && isDigit(s[j]))
        ++j;
    // Digits right after the letter make the coordinate absolute. The letter alone stays relative
    // with offset 0, the formula's own row or column.
    if (j > d0) {
        abs = true;
        value = s.mid(d0, j - d0).toInt();
    }
    return j - i;
}

// One end of a reference and which halves of it were written: "R5" or "$1" has only a row, "C2" in
// R1C1 or "A" in A1 only a column. `scanRef` compares these flags to pair two ends and to choose
// the shape.
struct PartialRef {
    bool hasRow = false, hasCol = false;
    RefEnd end;
};

// R1C1 reference end at i; resolves relative parts against (row, col).
int scanR1C1(const QString& s, int i, int row, int col, PartialRef& out)
{
    bool rp = false, ra = false, cp = false, ca = false;
    int rv = 0, cv = 0;
    const int n1 = scanR1C1Part(s, i, u'R', rp, ra, rv);
    // With no row part n1 is 0, so the column part is tried at the same place; "C3" alone is read
    // this way.
    const int n2 = scanR1C1Part(s, i + n1, u'C', cp, ca, cv);
    if (!rp && !cp) return 0;
    const int n = n1 + n2;
    // A word that merely begins like a reference is refused: in "Rate" the R is read, but the
    // letter after it shows a name. "R1!" is a sheet's name and "R(" a function.
    if (i + n < s.size()) {
        const QChar nx = s[i + n];
        if (isIdentChar(nx) || nx == u'(' || nx == u'!' || nx == u'[') return 0;
    }
    out.hasRow = rp;
    out.hasCol = cp;
    out.end.rowAbs = ra;
    out.end.colAbs = ca;
    // a position off the sheet (however far) is kept as 0, which makes the reference lost
    auto onSheet = [](long long v, int last) { return v >= 1 && v <= last ? int(v) : 0; };
    // The sum is made in 64 bits because a written offset can be close to the limit of int. R[-5]
    // in row 3 gives -2, which becomes 0. A half that was not written is 0 too, so 0 counts as
    // lost only where the shape uses that half.
    out.end.row = rp ? onSheet(ra ? rv : static_cast<long long>(row) + rv, MaxRows) : 0;
    out.end.col = cp ? onSheet(ca ? cv : static_cast<long long>(col) + cv, MaxCols) : 0;
    return n;
}

// A1 reference end at i: $A$1, $A (column only) or $1 (row only) as the caller allows.
int scanA1(const QString& s, int i, PartialRef& out, bool allowColOnly, bool allowRowOnly)
{
    int j = i;
    bool colAbs = false, rowAbs = false;
    // A first "$" may belong to a column or, when no letters follow, to a row; it is noted as the
    // column's and sorted out in the row-only case below.
    if (j < s.size() && s[j] == u'$') {
        colAbs = true;
        ++j;
    }
    const int l0 = j;
    // Four letters are read although a column has three at most, so that `columnNumber` refuses a
    // longer word instead of its first three letters passing for a column.
    while (j < s.size() && isAsciiLetter(s[j]) && j - l0 < 4)
        ++j;
    const QString letters = s.mid(l0, j - l0);
    int k = j;
    if (k < s.size() && s[k] == u'$') {
        rowAbs = true;
        ++k;
    }
    const int d0 = k;
    while (k < s.size() && isDigit(s[k]))
        ++k;
    const QString digits = s.mid(d0, k - d0);
    // What follows can turn a cell's address into something else: "LOG10(" is a function, although
    // LOG is a valid column, and "A1!" is a sheet's name.
    auto boundaryOk = [&](int at) {
        return at >= s.size() || !(isIdentChar(s[at]) || s[at] == u'(' || s[at] == u'!');
    };
    if (!letters.isEmpty() && !digits.isEmpty()) {
        const int c = columnNumber(letters);
        // A number too long for int becomes 0 in toInt and is refused with the other rows below 1.
        const int r = digits.toInt();
        if (c == 0 || r < 1 || r > MaxRows || !boundaryOk(k)) return 0;
        out = {};
        out.hasRow = out.hasCol = true;
        out.end = {r, c, rowAbs, colAbs};
        return k - i;
    }
    if (!letters.isEmpty() && digits.isEmpty() && allowColOnly && !rowAbs) {
        const int c = columnNumber(letters);
        if (c == 0 || !boundaryOk(j)) return 0;
        out = {};
        out.hasCol = true;
        out.end = {0, c, false, colAbs};
        return j - i;
    }
    if (letters.isEmpty() && !digits.isEmpty() && allowRowOnly) {
        const int r = digits.toInt();
        if (r < 1 || r > MaxRows || !boundaryOk(k)) return 0;
        out = {};
        out.hasRow = true;
        // a leading "$" was read as the column flag
        out.end = {r, 0, colAbs || rowAbs, false};
        return k - i;
    }
    return 0;
}

// A whole reference (one end or an area) at i; fills t. Returns the characters used.
int scanRef(const QString& s, int i, Notation n, int row, int col, FToken& t)
{
    PartialRef a, b;
    int used = 0;
    if (n == Notation::R1C1) {
        used = scanR1C1(s, i, row, col, a);
        if (!used) return 0;
        if (i + used < s.size() && s[i + used] == u':') {
            // Both ends must have the same halves. When the second does not fit, only the first is
            // used and the ":" is left for the next token.
            const int u2 = scanR1C1(s, i + used + 1, row, col, b);
            if (u2 && b.hasRow == a.hasRow && b.hasCol == a.hasCol)
                used += 1 + u2;
            else
                b = a;
        } else {
            b = a;
        }
    } else {
        used = scanA1(s, i, a, true, true);
        if (!used) return 0;
        const bool partial = !(a.hasRow && a.hasCol);
        if (i + used < s.size() && s[i + used] == u':') {
            // The second end may be a lone column only if the first had no row, and a lone row
            // only if the first had no column. So "A:C" and "1:3" are read, while "A1:B" ends
            // after "A1".
            const int u2 = scanA1(s, i + used + 1, b, !a.hasRow, !a.hasCol);
            if (u2 && b.hasRow == a.hasRow && b.hasCol == a.hasCol)
                used += 1 + u2;
            else if (partial)
                return 0;
            else
                b = a;
        } else if (partial) {
            return 0; // "A" or "5" alone is no reference
        } else {
            b = a;
        }
    }
    t.kind = FToken::Ref;
    t.a = a.end;
    t.b = b.end;
    // The shape follows the text and not just the positions: "A1:A1" stays an Area, so that `emit`
    // writes both ends back.
    if (a.hasRow && a.hasCol)
        t.shape =
            (a.end.row == b.end.row && a.end.col == b.end.col && s.mid(i, used).indexOf(u':') < 0)
                ? FToken::Cell
                : FToken::Area;
    else if (a.hasRow)
        t.shape = FToken::Rows;
    else
        t.shape = FToken::Cols;
    // A relative reference that falls off the sheet is lost.
    auto bad = [&](const RefEnd& e) {
        // The half a whole row or column does not use is 0 and must not be tested, or each such
        // reference would count as lost.
        return (t.shape != FToken::Cols && (e.row < 1 || e.row > MaxRows)) ||
               (t.shape != FToken::Rows && (e.col < 1 || e.col > MaxCols));
    };
    t.refError = bad(t.a) || bad(t.b);
    return used;
}

const QStringList& errorLiterals()
{
    static const QStringList l = {QStringLiteral("#REF!"),  QStringLiteral("#VALUE!"),
                                  QStringLiteral("#NAME?"), QStringLiteral("#DIV/0!"),
                                  QStringLiteral("#N/A"),   QStringLiteral("#NUM!"),
                                  QStringLiteral("#NULL!")};
    return l;
}

bool looksLikeReference(const QString& name)
{
    // The whole name must be used up in either notation, since the same name may be written into
    // both kinds of formula. Only the count of characters matters, so cell (1, 1) will do for the
    // offsets. An empty name would match as 0 == 0, which is why the caller rules it out first.
    PartialRef p;
    if (scanA1(name, 0, p, false, false) == name.size()) return true;
    if (scanR1C1(name, 0, 1, 1, p) == name.size()) return true;
    return false;
}

} // namespace

QString quotedSheetName(const QString& name)
{
    // A name is left bare only where `scanWord` would read it back as a name: not empty, no digit
    // in front, no reference, no other signs. "2024" and "A1" get quotes, and "Plan's" becomes
    // 'Plan''s'.
    bool plain = !name.isEmpty() && !isDigit(name[0]) && !looksLikeReference(name);
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) plain = false;
    if (plain) return name;
    QString q = name;
    q.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

namespace {

// Reads a formula's text into tokens, one scanner per kind of token. Each scanner starts at the
// position `i` of the token's first character and leaves `i` after its last.
class Tokenizer {
public:
    Tokenizer(const QString& formula, Notation n, int row, int col)
        : s(formula), m_n(n), m_row(row), m_col(col)
    {
    }

    Tokens run()
    {
        Tokens out;
        if (!s.startsWith(u'=')) fail(QStringLiteral("нет знака \"=\""));
        i = 1;
        // Each scanner takes at least one character or throws, so the loop ends.
        while (i < s.size())
            out.push_back(next());
        return out;
    }

private:
    // Only a reference: the formula's text must outlive the Tokenizer.
    const QString& s;
    Notation m_n;
    int m_row, m_col;
    int i = 0;

    [[noreturn]] void fail(const QString& why) const { badFormula(s, why); }

    FToken next()
    {
        const QChar ch = s[i];
        FToken t;
        if (ch == u' ' || ch == u'\n' || ch == u'\r')
            scanSpace(t);
        else if (ch == u'"')
            scanString(t);
        else if (ch == u'#')
            scanErrorLiteral(t);
        else if (ch == u'\'')
            scanQuotedSheetRef(t);
        else if (ch == u'(' || ch == u')' || ch == u',' || ch == u';')
            scanPunctuation(t);
        else if (QStringLiteral("+-*/^&=%:").contains(ch))
            scanOperator(t);
        else if (ch == u'<' || ch == u'>')
            scanComparison(t);
        else if (isDigit(ch) || ch == u'.' || ch == u'$' || ch.isLetter() || ch == u'_')
            scanWord(t);
        else
            fail(QStringLiteral("неожиданный знак \"%1\"").arg(ch));
        return t;
    }

    static bool isSpace(QChar c) { return c == u' ' || c == u'\n' || c == u'\r'; }

    void scanSpace(FToken& t)
    {
        int j = i;
        while (j < s.size() && isSpace(s[j]))
            ++j;
        t.kind = FToken::Space;
        // The spaces are kept as a token because `emit` writes them back, so a formula keeps its
        // spacing and line breaks through a conversion. The Evaluator skips them.
        t.text = s.mid(i, j - i);
        i = j;
    }

    // Text between `quote`s from i, a doubled quote standing for one; i ends after the closing one.
    QString quoted(QChar quote, const QString& unclosed)
    {
        QString v;
        int j = i + 1;
        for (;;) {
            if (j >= s.size()) fail(unclosed);
            if (s[j] == quote) {
                // A pair of quotes gives one and goes on, a single one ends the text: "a""b" in a
                // formula is read as a"b. `emit` doubles them again.
                if (j + 1 < s.size() && s[j + 1] == quote) {
                    v += quote;
                    j += 2;
                    continue;
                }
                break;
            }
            v += s[j++];
        }
        i = j + 1;
        return v;
    }

    void scanString(FToken& t)
    {
        t.text = quoted(u'"', QStringLiteral("не закрыта строка"));
        t.kind = FToken::String;
    }

    void scanErrorLiteral(FToken& t)
    {
        for (const QString& e : errorLiterals())
            if (s.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                t.kind = FToken::Error;
                // The list's spelling is kept, not the formula's, so "#n/a" becomes "#N/A".
                t.text = e;
                i += e.size();
                return;
            }
        fail(QStringLiteral("неизвестная ошибка"));
    }

    // The reference after "Sheet!" at i: a lost one ("#REF!") or one that must be there.
    void scanSheetRef(FToken& t, const QString& sheet)
    {
        // The token keeps its sheet although the position is gone, so that `emit` can write the
        // sheet's name before "#REF!" again.
        if (s.mid(i, 5) == QStringLiteral("#REF!")) {
            t.kind = FToken::Ref;
            t.refError = true;
            i += 5;
        } else {
            const int used = scanRef(s, i, m_n, m_row, m_col, t);
            if (!used) fail(QStringLiteral("после имени листа нет ссылки"));
            i += used;
        }
        t.hasSheet = true;
        t.sheet = sheet;
    }

    void scanQuotedSheetRef(FToken& t)
    {
        const QString name = quoted(u'\'', QStringLiteral("не закрыто имя листа"));
        if (i >= s.size() || s[i] != u'!') fail(QStringLiteral("после имени листа нет \"!\""));
        ++i;
        scanSheetRef(t, name);
    }

    void scanPunctuation(FToken& t)
    {
        const QChar ch = s[i];
        // Both "," and ";" are a Comma to the Evaluator; the text keeps the sign that was written,
        // for `emit`.
        t.kind = ch == u'(' ? FToken::LParen : ch == u')' ? FToken::RParen : FToken::Comma;
        t.text = ch;
        ++i;
    }

    void scanOperator(FToken& t)
    {
        // A ":" arrives here only when `scanRef` could not make an area of it. The Evaluator has
        // no such operator, so it stops there and the formula gives "#NAME?".
        t.kind = FToken::Op;
        t.text = s[i];
        ++i;
    }

    void scanComparison(FToken& t)
    {
        const QChar ch = s[i];
        t.kind = FToken::Op;
        // Two signs are one token for "<=", ">=" and "<>"; "><" stays two tokens.
        if (i + 1 < s.size() && (s[i + 1] == u'=' || (ch == u'<' && s[i + 1] == u'>'))) {
            t.text = s.mid(i, 2);
            i += 2;
        } else {
            t.text = ch;
            ++i;
        }
    }

    // A reference first, then a number, then a name.
    void scanWord(FToken& t)
    {
        const QChar ch = s[i];
        int used = 0;
        // The reference goes first because in A1 a digit can begin one, as in "5:7". For a 5 alone
        // `scanRef` returns 0 and leaves `t` untouched, so the number can still be read into it.
        if (!(m_n == Notation::R1C1 && (isDigit(ch) || ch == u'$')))
            used = scanRef(s, i, m_n, m_row, m_col, t);
        if (used)
            i += used;
        else if (isDigit(ch) || ch == u'.')
            scanNumber(t);
        else
            scanName(t);
    }

    void scanNumber(FToken& t)
    {
        int j = i;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        if (j < s.size() && s[j] == u'.') {
            ++j;
            while (j < s.size() && isDigit(s[j]))
                ++j;
        }
        // The exponent is taken only with a digit in it: "1E+5" is one number, while in "2e" the
        // number ends before the letter.
        if (j < s.size() && (s[j] == u'e' || s[j] == u'E')) {
            int k = j + 1;
            if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) ++k;
            if (k < s.size() && isDigit(s[k])) {
                while (k < s.size() && isDigit(s[k]))
                    ++k;
                j = k;
            }
        }
        t.kind = FToken::Number;
        // `emit` writes this text and not the number, so "1.50" stays as it was typed.
        t.text = s.mid(i, j - i);
        t.number = t.text.toDouble();
        i = j;
    }

    // A sheet name before "!", a function before "(", TRUE or FALSE, or another name.
    void scanName(FToken& t)
    {
        int j = i;
        while (j < s.size() && (isIdentChar(s[j]) || s[j] == u'$'))
            ++j;
        const QString word = s.mid(i, j - i);
        i = j;
        // `scanRef` refuses a word followed by "!", so even a sheet called like a cell gets here:
        // in "A1!B2" the sheet is A1.
        if (j < s.size() && s[j] == u'!') {
            ++i;
            scanSheetRef(t, word);
        } else if (j < s.size() && s[j] == u'(') {
            t.kind = FToken::Func;
            // Capitals, because `apply` compares with names in capitals. The "(" is not taken; it
            // becomes a token of its own, which `call` expects next.
            t.text = word.toUpper();
        } else if (word.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ||
                   word.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0) {
            t.kind = FToken::Bool;
            t.text = word.toUpper();
            t.number = t.text == QStringLiteral("TRUE") ? 1 : 0;
        } else {
            // The program gives such names no value: they are kept for `emit`, and evaluating one
            // gives "#NAME?".
            t.kind = FToken::Name;
            t.text = word;
        }
    }
};

} // namespace

// The references in the tokens hold positions on the sheet, not offsets: an R1C1 offset is
// resolved against the cell (row, col) here, and `emit` makes offsets again from the cell it is
// given. That is what lets a formula be moved or converted between these two calls. In A1 the cell
// has no effect.
Tokens tokenize(const QString& formula, Notation n, int row, int col)
{
    return Tokenizer(formula, n, row, col).run();
}

namespace {

QString endText(const RefEnd& e, bool withRow, bool withCol, Notation n, int row, int col)
{
    QString s;
    if (n == Notation::A1) {
        if (withCol) s += (e.colAbs ? QStringLiteral("$") : QString()) + columnLetters(e.col);
        if (withRow) s += (e.rowAbs ? QStringLiteral("$") : QString()) + QString::number(e.row);
        return s;
    }
    // From row 5, a relative row 3 gives "R[-2]" and row 5 itself a bare "R"; an absolute row 3
    // gives "R3" from any cell.
    if (withRow) {
        s += u'R';
        if (e.rowAbs)
            s += QString::number(e.row);
        else if (e.row != row)
            s += QStringLiteral("[%1]").arg(e.row - row);
    }
    if (withCol) {
        s += u'C';
        if (e.colAbs)
            s += QString::number(e.col);
        else if (e.col != col)
            s += QStringLiteral("[%1]").arg(e.col - col);
    }
    return s;
}

} // namespace

QString emit(const Tokens& tokens, Notation n, int row, int col)
{
    // `Tokenizer::run` skipped the sign without making a token of it, so it is put back here.
    QString s = QStringLiteral("=");
    for (const FToken& t : tokens) {
        switch (t.kind) {
        case FToken::Number:
            s += t.text;
            break;
        case FToken::String: {
            QString v = t.text;
            v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            s += u'"' + v + u'"';
            break;
        }
        case FToken::Ref: {
            if (t.hasSheet) s += quotedSheetName(t.sheet) + u'!';
            // A lost reference has no position worth writing, whatever its ends hold, so this
            // comes before the ends are looked at.
            if (t.refError) {
                s += QStringLiteral("#REF!");
                break;
            }
            const bool wr = t.shape != FToken::Cols, wc = t.shape != FToken::Rows;
            s += endText(t.a, wr, wc, n, row, col);
            if (t.shape != FToken::Cell) s += u':' + endText(t.b, wr, wc, n, row, col);
            break;
        }
        // The other kinds go out by their text, so functions and TRUE or FALSE come out in
        // capitals.
        default:
            s += t.text;
            break;
        }
    }
    return s;
}

QString a1ToR1C1(const QString& f, int row, int col)
{
    // In the cell of row 3 and column 2, "=B2+$C$1" gives "=R[-1]C+R1C3". A text that cannot be
    // read throws rt::Error.
    return emit(tokenize(f, Notation::A1, row, col), Notation::R1C1, row, col);
}

QString r1c1ToA1(const QString& f, int row, int col)
{
    // An offset that leads off the sheet from this cell comes out as "#REF!".
    return emit(tokenize(f, Notation::R1C1, row, col), Notation::A1, row, col);
}

// Moves one coordinate range [lo, hi] for an insert or delete; false when it is lost.
bool shiftSpan(int& lo, int& hi, int at, int count)
{
    // Each end at or after the insertion moves, so a range around it grows: 3..6 with 2 inserted
    // at 5 becomes 3..8, and with 2 inserted at 3 it becomes 5..8. The sheet's limit is not tested
    // here; `shiftFormula` does that afterwards.
    if (count > 0) {
        if (lo >= at) lo += count;
        if (hi >= at) hi += count;
        return true;
    }
    const int del = -count, last = at + del - 1;
    // The range is lost only when all of it is deleted.
    if (lo >= at && hi <= last) return false;
    // An end inside the deleted part goes to the nearest line that stays: a low end to the first
    // one after it, a high end to the last one before it. With 5..7 deleted, 6..10 becomes 5..7
    // and 3..6 becomes 3..4.
    auto moved = [&](int v, bool isLo) {
        if (v > last) return v - del;
        if (v >= at) return isLo ? at : at - 1;
        return v;
    };
    const int nlo = moved(lo, true), nhi = moved(hi, false);
    lo = nlo;
    hi = nhi;
    return lo <= hi;
}

QString shiftFormula(const QString& r1c1, const QString& hostSheet, int oldRow, int oldCol,
                     int newRow, int newCol, const ShiftSpec& spec)
{
    // Read from the old cell and written from the new one, so the offsets adjust by themselves.
    // R[-1]C in row 5 means row 4; with 2 rows inserted at 2 these become 7 and 6, still R[-1]C.
    // With the rows inserted at 5 the target stays in row 4 and the result is R[-3]C.
    Tokens ts = tokenize(r1c1, Notation::R1C1, oldRow, oldCol);
    for (FToken& t : ts) {
        if (t.kind != FToken::Ref || t.refError) continue;
        // A reference without a sheet means the sheet the formula stands on.
        const QString target = t.hasSheet ? t.sheet : hostSheet;
        if (target != spec.sheet) continue;
        if (spec.byRows) {
            // Whole columns hold all the rows before and after the move, so moving rows does not
            // change them.
            if (t.shape == FToken::Cols) continue;
            if (t.shape != FToken::Rows) {
                // When only some columns of the rows move, a reference follows only if it lies
                // wholly within them; one that reaches outside stays as it is.
                const int c1 = std::min(t.a.col, t.b.col), c2 = std::max(t.a.col, t.b.col);
                if (c1 < spec.spanFirst || c2 > spec.spanLast) continue;
            }
            int lo = std::min(t.a.row, t.b.row), hi = std::max(t.a.row, t.b.row);
            // The ends may be written in either order, as in R5C1:R2C1. Remembering which one was
            // lower puts each new row back into its own end, with its own absolute flag.
            const bool aLow = t.a.row <= t.b.row;
            if (!shiftSpan(lo, hi, spec.at, spec.count)) {
                t.refError = true;
                continue;
            }
            (aLow ? t.a : t.b).row = lo;
            (aLow ? t.b : t.a).row = hi;
        } else {
            // The same for moved columns, with whole rows left alone and the span counted in rows.
            if (t.shape == FToken::Rows) continue;
            if (t.shape != FToken::Cols) {
                const int r1 = std::min(t.a.row, t.b.row), r2 = std::max(t.a.row, t.b.row);
                if (r1 < spec.spanFirst || r2 > spec.spanLast) continue;
            }
            int lo = std::min(t.a.col, t.b.col), hi = std::max(t.a.col, t.b.col);
            const bool aLow = t.a.col <= t.b.col;
            if (!shiftSpan(lo, hi, spec.at, spec.count)) {
                t.refError = true;
                continue;
            }
            (aLow ? t.a : t.b).col = lo;
            (aLow ? t.b : t.a).col = hi;
        }
    }
    // Relative references now count from the formula's new cell; one that would point off the
    // sheet from there is lost.
    for (FToken& t : ts) {
        if (t.kind != FToken::Ref || t.refError) continue;
        auto off = [&](const RefEnd& e) {
            return (t.shape != FToken::Cols && (e.row < 1 || e.row > MaxRows)) ||
                   (t.shape != FToken::Rows && (e.col < 1 || e.col > MaxCols));
        };
        // An insertion can push an end past the last row or column, and emitting that position
        // would name a cell that does not exist.
        if (off(t.a) || off(t.b)) t.refError = true;
    }
    return emit(ts, Notation::R1C1, newRow, newCol);
}

QString renameSheetInFormula(const QString& r1c1, int row, int col, const QString& oldName,
                             const QString& newName)
{
    Tokens ts = tokenize(r1c1, Notation::R1C1, row, col);
    bool changed = false;
    for (FToken& t : ts)
        if (t.kind == FToken::Ref && t.hasSheet && t.sheet == oldName) {
            t.sheet = newName;
            changed = true;
        }
    // Without a renamed reference the caller gets its own text back; `emit` could have changed its
    // spelling, such as the case of a function's name.
    return changed ? emit(ts, Notation::R1C1, row, col) : r1c1;
}

bool formulaNamesSheet(const QString& r1c1, const QString& name)
{
    if (!r1c1.contains(name)) return false;
    // Only the sheets' names are looked at, so any cell will do: a reference that falls off the
    // sheet from here still keeps its sheet.
    const Tokens ts = tokenize(r1c1, Notation::R1C1, 1, 1);
    for (const FToken& t : ts)
        if (t.kind == FToken::Ref && t.hasSheet && t.sheet == name) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

QString generalNumberText(double d)
{
    return rt::CStr(d);
}

QString valueToText(const Value& v)
{
    switch (v.type) {
    case Value::Empty:
        return {};
    case Value::Number:
        return generalNumberText(v.number);
    case Value::Text:
        return v.text;
    case Value::Bool:
        // `toBool` accepts these words back as well as TRUE and FALSE, so a logical value that was
        // joined into a text can still serve as a condition.
        return v.number != 0 ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    case Value::Error:
        return v.text;
    }
    return {};
}

namespace {

const QString kValueErr = QStringLiteral("#VALUE!");

// Characters 128 to 255 of the Cyrillic code page that CHAR counts in.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

QChar cp1251Char(int n)
{
    // Below 128 the code is the character itself, 128 to 191 come from the table, and from 192 on
    // the letters follow each other as in Unicode: 192 gives 0x0410 and 255 gives 0x044F. The
    // caller must keep n within 0..255.
    if (n < 128) return QChar(static_cast<char16_t>(n));
    if (n < 192) return QChar(kCp1251High[n - 128]);
    return QChar(static_cast<char16_t>(0x0410 + (n - 192)));
}

// What a part of a formula yields: a value in `v` or, with isArea set, the bounds of cells not
// read yet. Reading is put off until `deref` so that SUM can walk over an area and ROW can ask for
// its position. A single cell is an area too.
struct Operand {
    Operand() = default;
    explicit Operand(Value val) : v(std::move(val)) {}
    Value v;
    bool isArea = false;
    QString sheet;
    bool hasSheet = false;
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    bool missing = false; // an argument left out
};

std::optional<double> textToNumber(const QString& t)
{
    QString s = t.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // A decimal comma is accepted like a point: "1,5" gives 1.5. Two separators make the
    // conversion fail, and blank text is no number either.
    s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// Evaluates the tokens by recursive descent, the loosest operators outermost: `expr` for
// comparisons, then `concat`, `additive`, `term`, `power`, `unary` and `primary`. Each leaves
// m_pos after the tokens it used. Errors of a formula travel as values through the operators, not
// as exceptions.
class Evaluator {
public:
    Evaluator(const Tokens& ts, int row, int col, EvalSource& src)
        : m_ts(ts), m_row(row), m_col(col), m_src(src)
    {
    }

    Value run()
    {
        Operand o = expr();
        // Tested before the leftover tokens: giving up moves m_pos to the end, so a formula cut
        // short would look read to its end.
        if (m_tooDeep) return Value::error(kValueErr);
        skipSpace();
        // Tokens left over mean that the text is no single expression: "=1 2" stops after the 1.
        if (m_pos < m_ts.size()) return Value::error(QStringLiteral("#NAME?"));
        return deref(o);
    }

private:
    // Parentheses, function calls and signs nested deeper than this give "#VALUE!": the
    // parser descends once for each, and a formula of a damaged file may nest without end.
    static constexpr int kMaxDepth = 256;

    // Only referred to, and `peek` returns pointers into it: the tokens must stay unchanged until
    // `run` has returned.
    const Tokens& m_ts;
    size_t m_pos = 0;
    int m_row, m_col;
    EvalSource& m_src;
    int m_depth = 0;
    bool m_tooDeep = false;

    // One level down while it lasts; past the limit the rest of the formula is given up.
    class Descent {
    public:
        explicit Descent(Evaluator& e) : m_e(e)
        {
            // `expr` and `unary` each count a level, so a pair of parentheses costs two and a sign
            // one: 127 nested pairs around a number still fit, as 2 * 127 + 2 = 256.
            if (++m_e.m_depth > kMaxDepth) {
                m_e.m_tooDeep = true;
                // With no tokens left `peek` gives nullptr, so the loops of all the open levels
                // end and the recursion unwinds.
                m_e.m_pos = m_e.m_ts.size();
            }
        }
        // The level is given back on every way out, so parts that stand side by side do not add
        // up; only nesting counts.
        ~Descent() { --m_e.m_depth; }
        Descent(const Descent&) = delete;
        Descent& operator=(const Descent&) = delete;
        bool tooDeep() const { return m_e.m_tooDeep; }

    private:
        Evaluator& m_e;
    };

    void skipSpace()
    {
        while (m_pos < m_ts.size() && m_ts[m_pos].kind == FToken::Space)
            ++m_pos;
    }
    const FToken* peek()
    {
        skipSpace();
        return m_pos < m_ts.size() ? &m_ts[m_pos] : nullptr;
    }
    bool peekOp(const QString& op)
    {
        const FToken* t = peek();
        return t && t->kind == FToken::Op && t->text == op;
    }

    Value deref(const Operand& o)
    {
        if (!o.isArea) return o.v;
        // Compared by bounds, so an area of one cell such as A1:A1 is read like the cell itself.
        if (o.r1 == o.r2 && o.c1 == o.c2) return m_src.cellValue(o.sheet, o.hasSheet, o.r1, o.c1);
        // implicit intersection with the formula's own row or column
        if (o.c1 == o.c2 && m_row >= o.r1 && m_row <= o.r2)
            return m_src.cellValue(o.sheet, o.hasSheet, m_row, o.c1);
        if (o.r1 == o.r2 && m_col >= o.c1 && m_col <= o.c2)
            return m_src.cellValue(o.sheet, o.hasSheet, o.r1, m_col);
        // A block of several rows and columns, or a strip that misses the formula's own row or
        // column, has no single value to give.
        return Value::error(kValueErr);
    }

    // The order of the list decides: when both sides of an operator are errors, the left one is
    // the result.
    static std::optional<Value> firstError(std::initializer_list<const Value*> vs)
    {
        for (const Value* v : vs)
            if (v->isError()) return *v;
        return std::nullopt;
    }

    static Value toNumber(const Value& v)
    {
        switch (v.type) {
        case Value::Number:
            return v;
        case Value::Bool:
            return Value::num(v.number);
        case Value::Empty:
            // An empty cell counts as 0 in arithmetic, while text that is no number is an error,
            // blank text included.
            return Value::num(0);
        case Value::Text: {
            auto d = textToNumber(v.text);
            return d ? Value::num(*d) : Value::error(kValueErr);
        }
        case Value::Error:
            return v;
        }
        return v;
    }

    static Value toBool(const Value& v)
    {
        switch (v.type) {
        case Value::Number:
        case Value::Bool:
            return Value::boolean(v.number != 0);
        case Value::Empty:
            return Value::boolean(false);
        case Value::Text: {
            const QString u = v.text.trimmed().toUpper();
            if (u == QStringLiteral("TRUE") || u == QStringLiteral("ИСТИНА"))
                return Value::boolean(true);
            if (u == QStringLiteral("FALSE") || u == QStringLiteral("ЛОЖЬ"))
                return Value::boolean(false);
            // Text with a number in it is no condition: "1" gives an error although the number 1
            // is true.
            return Value::error(kValueErr);
        }
        case Value::Error:
            return v;
        }
        return v;
    }

    // The order between types in a comparison: numbers, then text, then logical values. `compare`
    // has dealt with errors and empty values before it asks.
    static int typeRank(const Value& v)
    {
        switch (v.type) {
        case Value::Number:
            return 0;
        case Value::Text:
            return 1;
        case Value::Bool:
            return 2;
        default:
            return 0;
        }
    }

    static Value compare(const QString& op, Value a, Value b)
    {
        if (auto e = firstError({&a, &b})) return *e;
        // An empty side takes the type of the other one, so an empty cell equals 0, "" and FALSE
        // alike. If both are empty, this side becomes 0 and then the other does too.
        if (a.isEmpty())
            a = b.type == Value::Text   ? Value::str(QString())
                : b.type == Value::Bool ? Value::boolean(false)
                                        : Value::num(0);
        if (b.isEmpty())
            b = a.type == Value::Text   ? Value::str(QString())
                : a.type == Value::Bool ? Value::boolean(false)
                                        : Value::num(0);
        int c = 0;
        // Values of different types are not converted: 5 < "1" is true because a number ranks
        // below any text, and 1 = "1" is false. Texts are compared without regard to case.
        if (typeRank(a) != typeRank(b))
            c = typeRank(a) < typeRank(b) ? -1 : 1;
        else if (a.type == Value::Text)
            c = a.text.compare(b.text, Qt::CaseInsensitive);
        else
            c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        bool r = false;
        if (op == QStringLiteral("="))
            r = c == 0;
        else if (op == QStringLiteral("<>"))
            r = c != 0;
        else if (op == QStringLiteral("<"))
            r = c < 0;
        else if (op == QStringLiteral(">"))
            r = c > 0;
        else if (op == QStringLiteral("<="))
            r = c <= 0;
        else if (op == QStringLiteral(">="))
            r = c >= 0;
        return Value::boolean(r);
    }

    Operand expr()
    {
        const Descent level(*this);
        if (level.tooDeep()) return Operand{Value::error(kValueErr)};
        Operand left = concat();
        static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"),
                                        QStringLiteral("<"),  QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral(">=")};
        for (;;) {
            const FToken* t = peek();
            if (!t || t->kind != FToken::Op || !ops.contains(t->text)) return left;
            const QString op = t->text;
            ++m_pos;
            Operand right = concat();
            // Comparisons go from left to right, each on the result of the one before: 1<2<3
            // becomes TRUE<3, which is false because a logical value ranks above a number.
            left = Operand{compare(op, deref(left), deref(right))};
        }
    }

    Operand concat()
    {
        Operand left = additive();
        while (peekOp(QStringLiteral("&"))) {
            ++m_pos;
            Operand right = additive();
            // Both sides are reduced to single values first; an error is passed on as an error
            // instead of having its text joined in.
            Value a = deref(left), b = deref(right);
            if (auto e = firstError({&a, &b}))
                left = Operand{*e};
            else
                left = Operand{Value::str(valueToText(a) + valueToText(b))};
        }
        return left;
    }

    Operand arith(Operand left, const QString& op, Operand right)
    {
        // Text that reads as a number takes part as one: "1,5"+1 gives 2.5.
        Value a = toNumber(deref(left)), b = toNumber(deref(right));
        if (auto e = firstError({&a, &b})) return Operand{*e};
        double r = 0;
        if (op == QStringLiteral("+"))
            r = a.number + b.number;
        else if (op == QStringLiteral("-"))
            r = a.number - b.number;
        else if (op == QStringLiteral("*"))
            r = a.number * b.number;
        else if (op == QStringLiteral("/")) {
            // Tested beforehand, since dividing doubles by zero would give an infinity and no
            // error.
            if (b.number == 0) return Operand{Value::error(QStringLiteral("#DIV/0!"))};
            r = a.number / b.number;
        } else if (op == QStringLiteral("^"))
            r = std::pow(a.number, b.number);
        return Operand{Value::num(r)};
    }

    Operand additive()
    {
        Operand left = term();
        for (;;) {
            if (peekOp(QStringLiteral("+")) || peekOp(QStringLiteral("-"))) {
                // `peekOp` has skipped the spaces, so m_pos stands on the operator itself.
                const QString op = m_ts[m_pos].text;
                ++m_pos;
                // The result so far becomes the left side of the next step, so 10-2-3 is (10-2)-3
                // = 5 and not 11.
                left = arith(left, op, term());
            } else {
                return left;
            }
        }
    }

    Operand term()
    {
        Operand left = power();
        for (;;) {
            if (peekOp(QStringLiteral("*")) || peekOp(QStringLiteral("/"))) {
                const QString op = m_ts[m_pos].text;
                ++m_pos;
                left = arith(left, op, power());
            } else {
                return left;
            }
        }
    }

    Operand power()
    {
        // The sign is part of the operand and powers group from the left: -2^2 is (-2)^2 = 4, and
        // 2^3^2 is 8^2 = 64.
        Operand left = unary();
        while (peekOp(QStringLiteral("^"))) {
            ++m_pos;
            left = arith(left, QStringLiteral("^"), unary());
        }
        return left;
    }

    Operand unary()
    {
        const Descent level(*this);
        if (level.tooDeep()) return Operand{Value::error(kValueErr)};
        if (peekOp(QStringLiteral("-"))) {
            ++m_pos;
            // Taking the value from 0 sends it through `arith`, which converts text and passes
            // errors on: -"3" gives -3.
            return arith(Operand{Value::num(0)}, QStringLiteral("-"), unary());
        }
        if (peekOp(QStringLiteral("+"))) {
            ++m_pos;
            // A plus converts nothing: +"a" is still the text "a".
            return unary();
        }
        Operand o = primary();
        // Each sign divides by 100 once more, so 50%% is 0.005. It binds tighter than a minus in
        // front, as the inner `unary` reads it.
        while (peekOp(QStringLiteral("%"))) {
            ++m_pos;
            o = arith(o, QStringLiteral("/"), Operand{Value::num(100)});
        }
        return o;
    }

    Operand primary()
    {
        const FToken* t = peek();
        // The tokens ended where a value was due, as in "=1+".
        if (!t) return Operand{Value::error(QStringLiteral("#NAME?"))};
        ++m_pos;
        switch (t->kind) {
        case FToken::Number:
            return Operand{Value::num(t->number)};
        case FToken::String:
            return Operand{Value::str(t->text)};
        case FToken::Bool:
            return Operand{Value::boolean(t->number != 0)};
        case FToken::Error:
            return Operand{Value::error(t->text)};
        case FToken::Ref: {
            // A lost reference must be caught before its ends are used: after "Sheet!#REF!" they
            // were not even read.
            if (t->refError) return Operand{Value::error(QStringLiteral("#REF!"))};
            Operand o;
            o.isArea = true;
            o.sheet = t->sheet;
            o.hasSheet = t->hasSheet;
            // The half that a whole row or column does not use is 0 in the token, so it is filled
            // in with the full extent of the sheet here.
            if (t->shape == FToken::Rows) {
                o.r1 = std::min(t->a.row, t->b.row);
                o.r2 = std::max(t->a.row, t->b.row);
                o.c1 = 1;
                o.c2 = MaxCols;
            } else if (t->shape == FToken::Cols) {
                o.c1 = std::min(t->a.col, t->b.col);
                o.c2 = std::max(t->a.col, t->b.col);
                o.r1 = 1;
                o.r2 = MaxRows;
            } else {
                // The ends may be written in either order; `deref` and ROW rely on r1 and c1 being
                // the lower ones.
                o.r1 = std::min(t->a.row, t->b.row);
                o.r2 = std::max(t->a.row, t->b.row);
                o.c1 = std::min(t->a.col, t->b.col);
                o.c2 = std::max(t->a.col, t->b.col);
            }
            return o;
        }
        case FToken::LParen: {
            Operand o = expr();
            // A closing parenthesis missing at the end is let pass: "=(1+2" gives 3.
            if (const FToken* c = peek(); c && c->kind == FToken::RParen) ++m_pos;
            return o;
        }
        case FToken::Func:
            return call(t->text);
        default:
            return Operand{Value::error(QStringLiteral("#NAME?"))};
        }
    }

    Operand call(const QString& name)
    {
        std::vector<Operand> args;
        if (const FToken* p = peek(); p && p->kind == FToken::LParen) ++m_pos;
        // An empty pair of parentheses gives no arguments at all, not one left out.
        if (const FToken* p = peek(); p && p->kind == FToken::RParen) {
            ++m_pos;
        } else {
            for (;;) {
                const FToken* p = peek();
                if (!p) break;
                // A separator where an argument should begin means one left out. It is recorded to
                // keep the places of the others, so IF(A1,,5) has three arguments. The separator
                // itself is not used up here; the test below does that.
                if (p->kind == FToken::Comma || p->kind == FToken::RParen) {
                    Operand miss;
                    miss.missing = true;
                    args.push_back(miss);
                } else {
                    args.push_back(expr());
                }
                p = peek();
                if (p && p->kind == FToken::Comma) {
                    ++m_pos;
                    continue;
                }
                if (p && p->kind == FToken::RParen) ++m_pos;
                // Anything but a separator ends the list without being used up, and `run` then
                // finds it left over and gives "#NAME?".
                break;
            }
        }
        return Operand{apply(name, args)};
    }

    Value arg(const std::vector<Operand>& a, size_t i) { return deref(a[i]); }

    // Returns the argument's error, or a value that is none after filling `out`; on an error `out`
    // is not touched. The caller must know that the argument i exists. `intArg` works the same
    // way.
    Value textArg(const std::vector<Operand>& a, size_t i, QString& out)
    {
        Value v = arg(a, i);
        if (v.isError()) return v;
        out = valueToText(v);
        return {};
    }

    Value intArg(const std::vector<Operand>& a, size_t i, long long& out)
    {
        Value v = toNumber(arg(a, i));
        if (v.isError()) return v;
        // Rounds down, also below zero: 2.7 gives 2, and -0.5 gives -1, which LEFT then refuses as
        // negative.
        out = static_cast<long long>(std::floor(v.number));
        return {};
    }

    using Args = std::vector<Operand>;
    // One function of the formulas: its name, how many arguments it takes and what it does.
    struct Function {
        const char* name;
        size_t minArgs, maxArgs;
        Value (Evaluator::*impl)(const Args&);
    };
    // The largest size_t, which no number of arguments exceeds, so the test in `apply` needs no
    // special case.
    static constexpr size_t kAny = static_cast<size_t>(-1);
    static const Function kFunctions[];

    Value apply(const QString& f, const Args& a);

    Value fnConcatenate(const Args& a)
    {
        QString s;
        for (size_t i = 0; i < a.size(); ++i) {
            QString t;
            if (Value e = textArg(a, i, t); e.isError()) return e;
            s += t;
        }
        return Value::str(s);
    }

    Value fnLeft(const Args& a) { return leftOrRight(a, true); }
    Value fnRight(const Args& a) { return leftOrRight(a, false); }
    Value leftOrRight(const Args& a, bool left)
    {
        QString t;
        if (Value e = textArg(a, 0, t); e.isError()) return e;
        // One character is taken when the count is absent or left empty: LEFT("abc") and
        // LEFT("abc",) both give "a". A count beyond the length gives the whole text.
        long long k = 1;
        if (a.size() == 2 && !a[1].missing)
            if (Value e = intArg(a, 1, k); e.isError()) return e;
        if (k < 0) return Value::error(kValueErr);
        return Value::str(left ? t.left(static_cast<qsizetype>(k))
                               : t.right(static_cast<qsizetype>(k)));
    }

    Value fnMid(const Args& a)
    {
        QString t;
        long long st = 0, k = 0;
        if (Value e = textArg(a, 0, t); e.isError()) return e;
        if (Value e = intArg(a, 1, st); e.isError()) return e;
        if (Value e = intArg(a, 2, k); e.isError()) return e;
        // Positions in formulas count from 1 and in QString from 0, so MID("abcdef",3,2) calls
        // mid(2, 2) and gives "cd".
        if (st < 1 || k < 0) return Value::error(kValueErr);
        return Value::str(t.mid(static_cast<qsizetype>(st - 1), static_cast<qsizetype>(k)));
    }

    Value fnFind(const Args& a)
    {
        QString what, within;
        long long st = 1;
        if (Value e = textArg(a, 0, what); e.isError()) return e;
        if (Value e = textArg(a, 1, within); e.isError()) return e;
        if (a.size() == 3 && !a[2].missing)
            if (Value e = intArg(a, 2, st); e.isError()) return e;
        // The place right after the last character is still a valid start, 4 in "abc"; anything
        // further is an error.
        if (st < 1 || st > within.size() + 1) return Value::error(kValueErr);
        // Unlike the "=" operator, the search tells capitals from small letters. FIND("b","abc")
        // finds index 1 here and returns 2.
        const qsizetype p = within.indexOf(what, static_cast<qsizetype>(st - 1), Qt::CaseSensitive);
        if (p < 0) return Value::error(kValueErr);
        return Value::num(static_cast<double>(p + 1));
    }

    // The functions of one text: the text of the first argument goes through `f`.
    template <typename F> Value onText(const Args& a, F f)
    {
        QString t;
        if (Value e = textArg(a, 0, t); e.isError()) return e;
        return f(t);
    }
    Value fnLen(const Args& a)
    {
        // Counts UTF-16 units, so a character outside the basic plane counts as two.
        return onText(a,
                      [](const QString& t) { return Value::num(static_cast<double>(t.size())); });
    }
    Value fnUpper(const Args& a)
    {
        return onText(a, [](const QString& t) { return Value::str(t.toUpper()); });
    }
    Value fnLower(const Args& a)
    {
        return onText(a, [](const QString& t) { return Value::str(t.toLower()); });
    }
    Value fnTrim(const Args& a)
    {
        // Skipping the empty parts drops the spaces at both ends and leaves one between words.
        // Only the plain space is split on; line breaks and non-breaking spaces stay.
        return onText(a, [](const QString& t) {
            QString r;
            for (const QString& w : t.split(u' ', Qt::SkipEmptyParts))
                r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + w;
            return Value::str(r);
        });
    }

    Value fnIf(const Args& a)
    {
        const size_t n = a.size();
        Value c = toBool(arg(a, 0));
        if (c.isError()) return c;
        // Both branches were already parsed and computed by `call`, but only the chosen one is
        // looked at: IF(TRUE,1,1/0) is 1. A reference in the other branch is not read from the
        // sheet. A chosen branch left empty gives 0.
        if (c.number != 0) return n >= 2 && !a[1].missing ? arg(a, 1) : Value::num(0);
        // A false condition without a third argument gives FALSE; with the third present but empty
        // it gives 0.
        if (n == 3) return a[2].missing ? Value::num(0) : arg(a, 2);
        return Value::boolean(false);
    }

    Value fnAnd(const Args& a) { return andOr(a, true); }
    Value fnOr(const Args& a) { return andOr(a, false); }
    Value andOr(const Args& a, bool isAnd)
    {
        // `acc` starts with the value that changes nothing, true for AND and false for OR. `any`
        // tells whether some value was counted at all.
        bool any = false, acc = isAnd;
        std::optional<Value> err;
        auto take = [&](const Value& v, bool fromArea) {
            // The callback cannot stop the walk over an area, so after the first error the
            // remaining values are just passed over.
            if (err) return;
            if (v.isError()) {
                err = v;
                return;
            }
            // Text found in cells is skipped, while text written as an argument goes through
            // `toBool` and may give an error.
            if (v.isEmpty() || (fromArea && v.type == Value::Text)) return;
            Value b = toBool(v);
            if (b.isError()) {
                err = b;
                return;
            }
            any = true;
            acc = isAnd ? (acc && b.number != 0) : (acc || b.number != 0);
        };
        for (const Operand& o : a) {
            if (o.missing) continue;
            // An area of several cells is walked value by value here; `deref` would pick out one
            // cell of it or fail.
            if (o.isArea && !(o.r1 == o.r2 && o.c1 == o.c2))
                m_src.forEachValue(o.sheet, o.hasSheet, o.r1, o.c1, o.r2, o.c2,
                                   [&](const Value& v) { take(v, true); });
            else
                take(deref(o), o.isArea);
        }
        if (err) return *err;
        // With nothing but empty cells, text from cells or no arguments, there is nothing to
        // decide on.
        if (!any) return Value::error(kValueErr);
        return Value::boolean(acc);
    }

    Value fnSum(const Args& a)
    {
        double s = 0;
        std::optional<Value> err;
        for (const Operand& o : a) {
            if (o.missing) continue;
            // From cells only numbers are added, text and logical values being passed over. Values
            // written as arguments are converted instead: SUM("3",TRUE) gives 4.
            if (o.isArea) {
                m_src.forEachValue(o.sheet, o.hasSheet, o.r1, o.c1, o.r2, o.c2,
                                   [&](const Value& v) {
                                       if (err) return;
                                       if (v.isError())
                                           err = v;
                                       else if (v.type == Value::Number)
                                           s += v.number;
                                   });
            } else {
                Value v = toNumber(o.v);
                if (v.isError()) return v;
                s += v.number;
            }
        }
        if (err) return *err;
        return Value::num(s);
    }

    Value fnChar(const Args& a)
    {
        long long k = 0;
        if (Value e = intArg(a, 0, k); e.isError()) return e;
        // Keeps the code within what `cp1251Char` can look up; 0 is refused too.
        if (k < 1 || k > 255) return Value::error(kValueErr);
        return Value::str(QString(cp1251Char(static_cast<int>(k))));
    }

    Value fnRow(const Args& a) { return rowOrColumn(a, true); }
    Value fnColumn(const Args& a) { return rowOrColumn(a, false); }
    Value rowOrColumn(const Args& a, bool isRow)
    {
        // ROW and COLUMN use only the bounds and do not read the cell: without an argument the
        // formula's own position, for an area its first row or column.
        if (a.empty() || a[0].missing) return Value::num(isRow ? m_row : m_col);
        if (!a[0].isArea) return Value::error(kValueErr);
        return Value::num(isRow ? a[0].r1 : a[0].c1);
    }
};

// The names must be in capitals, as `scanName` makes them. The least number of arguments is what
// allows a function to read those places of its list without testing the size, so lowering one
// here calls for a test there.
const Evaluator::Function Evaluator::kFunctions[] = {
    {"CONCATENATE", 0, kAny, &Evaluator::fnConcatenate},
    {"LEFT", 1, 2, &Evaluator::fnLeft},
    {"RIGHT", 1, 2, &Evaluator::fnRight},
    {"MID", 3, 3, &Evaluator::fnMid},
    {"FIND", 2, 3, &Evaluator::fnFind},
    {"LEN", 1, 1, &Evaluator::fnLen},
    {"UPPER", 1, 1, &Evaluator::fnUpper},
    {"LOWER", 1, 1, &Evaluator::fnLower},
    {"TRIM", 1, 1, &Evaluator::fnTrim},
    {"IF", 1, 3, &Evaluator::fnIf},
    {"AND", 0, kAny, &Evaluator::fnAnd},
    {"OR", 0, kAny, &Evaluator::fnOr},
    {"SUM", 0, kAny, &Evaluator::fnSum},
    {"CHAR", 1, 1, &Evaluator::fnChar},
    {"ROW", 0, kAny, &Evaluator::fnRow},
    {"COLUMN", 0, kAny, &Evaluator::fnColumn},
};

Value Evaluator::apply(const QString& f, const Args& a)
{
    for (const Function& fn : kFunctions) {
        if (f != QLatin1String(fn.name)) continue;
        // Tested before the call, since the functions index their arguments directly.
        if (a.size() < fn.minArgs || a.size() > fn.maxArgs) return Value::error(kValueErr);
        return (this->*fn.impl)(a);
    }
    return Value::error(QStringLiteral("#NAME?"));
}

} // namespace

namespace {

// The tokens of the formulas evaluated of late, by their text and cell: reading a formula
// depends on nothing else, and a walk over a sheet's values evaluates the same formulas again
// after every change of the sheet. Kept for a few thousand formulas, then begun afresh. Handed
// out as a copy: evaluating a formula evaluates those it refers to, which join the kept ones.
Tokens tokensToEvaluate(const QString& r1c1, int row, int col)
{
    // Each thread has its own, so no lock is needed.
    thread_local QHash<QString, Tokens> read;
    QString key = r1c1;
    // The separator keeps the end of the text apart from the row: without it "=R1" in row 2 and
    // "=R" in row 12 would share a key. The cell belongs in the key because the tokens hold
    // positions already resolved against it.
    key += QChar(0);
    key += QString::number(row);
    key += QChar(u',');
    key += QString::number(col);
    if (auto it = read.constFind(key); it != read.constEnd()) return it.value();
    Tokens ts = tokenize(r1c1, Notation::R1C1, row, col); // a formula not read is not kept
    if (read.size() >= 4096) read.clear();
    return read.insert(key, std::move(ts)).value();
}

} // namespace

Value evaluate(const QString& r1c1, int row, int col, EvalSource& source)
{
    Tokens ts;
    // Only the reading stands inside the try; an exception thrown by the source while cells are
    // fetched goes on to the caller.
    try {
        ts = tokensToEvaluate(r1c1, row, col);
    } catch (const rt::Error&) {
        return Value::error(QStringLiteral("#NAME?"));
    }
    // The Evaluator just refers to `ts`, a copy of this call's own, so evaluating further formulas
    // through the source cannot pull the tokens away when the kept ones are cleared.
    Evaluator e(ts, row, col, source);
    return e.run();
}

} // namespace wb
