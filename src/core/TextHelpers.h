#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace velto {

// Text rules shared by every window and document: a line break inside a value is CR LF;
// searches are exact and case-sensitive unless said; trimming removes blanks only.

// Every CR LF becomes a blank, then CollapseBlanks.
QString OneLineText(const QString& text);
// Every CR LF becomes a blank, runs of blanks collapse to one, trimmed.
QString SingleLineText(const QString& text);
// "  " becomes " " until none is left (not trimmed).
QString CollapseDoubleBlanks(const QString& text);
// Runs of blanks collapse; blanks next to a CR LF go; trimmed.
void CollapseBlanks(QString& text);
// Line breaks become blanks, blanks collapse, trimmed, and blanks beside hyphens go.
void NormalizeHyphens(QString& text);
// Blank-and-break pairs become the separator (only the first kind found), double breaks
// collapse, and one break at each end goes.
QString CleanLineBreaks(const QString& text, const QString& separator);
// Every "кг" removed, in any case; not trimmed.
QString StripKg(const QString& text);

// A text as the readers of a workbook take it: every no-break space (U+00A0, and the narrow
// one, U+202F) is a blank. A spreadsheet application types one with Ctrl+Shift+Space and a
// paste brings them; the readers split, trim and compare at blanks. The workbook itself keeps
// what its file holds: this is applied where a reader takes a cell's text, never to the cells.
QString WorkbookText(QString text);

// The case folding of one UTF-16 unit, where the unit folds on its own into one unit that is
// known without Qt's tables: ASCII, the Latin-1 signs, the basic Cyrillic letters, the general
// punctuation and "№". -1 for every other unit (a surrogate, a letter of another script): for
// QString::toCaseFolded to decide. Folding a name written in these comes to a loop over it.
inline int QuickFoldedUnit(char16_t c)
{
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 0x20 : c;
    if (c < 0xC0) return c == 0xB5 ? -1 : c; // the micro sign folds into the Greek mu
    if (c < 0x400) return -1;
    if (c < 0x410) return c + 0x50; // Ѐ..Џ
    if (c < 0x430) return c + 0x20; // А..Я
    if (c < 0x460) return c;        // а..я, ѐ..џ
    if ((c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || c == 0x2116) return c;
    return -1;
}

// The designation with its execution: alone for an empty execution or "000", "00", "00.00";
// empty for an empty designation.
QString ObozWithExecution(const QString& oboz, const QString& execution);

// A 512-character buffer of blanks with the texts written one after the other from the start,
// up to the first empty text; what does not fit is cut off.
void JoinIntoBuffer(QString& buffer, const QStringList& texts);
// The texts as JoinIntoBuffer writes them, without the blanks after them: how the status texts
// are made.
QString JoinedText(const QStringList& texts);
// The pieces one after the other, empty ones among them, as JoinedText ends its text: at most
// 512 characters and no blanks at the end.
QString JoinedPieces(std::span<const QStringView> pieces);

// Three lines of a standard item's name: true when the trimmed text has exactly three CR LF
// lines (the third keeps any further breaks), the first not empty, the other two with "ГОСТ".
bool SplitStandardLines(const QString& text, QString& line1, QString& line2, QString& line3);

// Whether a designation holds a digit, a dash ("-" or "—") and an execution number after it:
// two or three digits, or two digits, a point and two digits; at the end of the text, or, with
// `beforeBlank`, also followed by a blank (a document code after it). The patterns
// "*#[-—]##", "*#[-—]###", "*#[-—]##.##" and, with `beforeBlank`, their forms ending in " *".
bool HasExecutionNumber(QStringView oboz, bool beforeBlank);

// Splits a designation (trimmed in place) into base, execution and document code; returns the
// designation without its execution.
QString SplitOboz(QString& oboz, QString& base, QString& execution, QString& docCode);

// Cleans an item name and takes out its parts: a trailing "{...}", a "[...]", a
// "(Заготовка для ...)" and a ":..." part. `blankPart` and `colonPart` are written only when
// found.
QString SplitNaim(const QString& naim, QString& bracePart, QString& bracketPart, QString& blankPart,
                  QString& colonPart);

// Checks a name for a CAD parameter: letters (Latin, Cyrillic without Ё), digits and "_",
// starting with a letter, at most 31 characters. With messages on, says what is wrong and
// accepts an empty name.
bool ValidateParamName(const QString& name, bool showMessages);

// The document named after "Утвержден" (else "Approved") in a note, on one line.
QString ApprovedDocFromNote(const QString& note);

// The built-in standard prefixes, in the order every standard-designation rule tries them.
inline const QString kBuiltInStandards =
    QStringLiteral("GOST,ГОСТ,ОСТ,СТП,СТО,ANSI,BSI,DIN,GB,ISO,JIS");

// Rebuilds the two prefix lists from the setting "Standards" (comma-joined, compared exactly):
// all gets every built-in prefix (11, in built-in order), selected the ones it names.
void LoadStandardPrefixes(const QString& standards, QStringList& all, QStringList& selected);

// Designation and name of a new document from its model, by the setting "ObozNaimFrom":
// "0" part number split at its first blank, "1" part number and description, "3" the file
// name split at a blank; "2" or anything else leaves both unchanged.
void SplitFileNameOboz(QString& oboz, QString& naim, const QString& filePath,
                       const QString& partNumber, const QString& description,
                       const QString& obozNaimFrom);

// The section a designation implies by its shape: "2" assembly unit, "3" part, "9" not
// recognised. With obozRecognition an execution suffix is cut off before the shape is judged.
QString SectByOboz(QString oboz, bool obozRecognition);
// The same under the setting "ObozRecognition" of the program's settings.
QString SectByOboz(const QString& oboz);

} // namespace velto
