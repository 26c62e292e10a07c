#pragma once

// The decisions of the specification window's database-editing mode, record editor and
// title-block command, as plain functions: the window moves values between them and its
// controls; tests call them directly.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class clsAttDoc;

namespace velto::specrules {

// ---- Database-editing mode ----------------------------------------------------------------

// Whether the delete button of database-editing mode is offered: in every installation whose
// program folder does not contain the marker (setting "DataDelFolderMarker"; empty marks no
// installation), and everywhere to the logins of the setting "DataDelLogins" (comma-separated,
// blanks around them ignored). Both comparisons ignore letter case.
bool DataDelOffered(const QString& programFolder, const QString& userName,
                    const QString& folderMarker, const QString& logins);

// The answer of the add or change command of a document designation, as it is to be stored:
// trimmed of blanks; empty when nothing is to be stored.
QString DesignationAnswer(const QString& answer);

// The choice list whose header the list's first column shows, for a refill after a document
// designation was stored: "stan", "prch" or "mate"; empty for any other header.
QString DocumentListToRefill(const QString& firstColumnHeader);

// ---- Catalogues of database-editing mode ---------------------------------------------------

// The catalogues that the section buttons list, in the buttons' order.
enum class Catalogue { Sbor, Deta, Stan, Prch, Mate };

// What the window knows of a catalogue: the list's header caption (the section's title) and
// icon keys, the table, its id field and its text field (empty for the designations, which
// this mode does not write), and how the list is read back.
struct CatalogueInfo {
    QString title;
    QString icon;        // the rows' icon key; the header's is "head" followed by it
    QString table;       // "DOCUS", "PRCHS" or "MATES"
    QString idField;     // "DOCU_ID", "PRCH_ID" or "MATE_ID"
    QString textField;   // "PRCH" or "MATE"; empty for the designations
    bool designations;   // read by designation pattern (assembly units, parts)
    bool standardOnly;   // of the purchased items: the standard ones only
    QString sectionCode; // designations: the section their icon needs ("2", "3")
};
const CatalogueInfo& CatalogueOf(Catalogue c);

// A catalogue list holds no record: no row at all, or one row whose first field is empty.
bool CatalogueIsEmpty(const QVector<QStringList>& list);

// One row of the component list showing a catalogue: its text, the document part of the name
// (second column; empty for none) and its icon key.
struct CatalogueListRow {
    QString text;
    QString document;
    QString icon;
};
// The rows of a catalogue of purchased items or materials: each stored name (field 2) split by
// `documentOf`, which leaves the name without its document part and returns that part. None
// for an empty catalogue.
QVector<CatalogueListRow> CatalogueListRows(const QVector<QStringList>& list, const QString& icon,
                                            const std::function<QString(QString&)>& documentOf);
// One of those rows, of one catalogue record.
CatalogueListRow CatalogueListRowOf(const QStringList& record, const QString& icon,
                                    const std::function<QString(QString&)>& documentOf);
// The document part of a stored name in which the documents list found the word `word` (as the
// list spells it): the name from that word, standing after the item's own name, to its end, so
// that the row's text, a blank and its document give the stored name again; `text` receives
// what stands before it, trimmed. A word not found after a blank is the part itself and leaves
// `text` alone; no word, no part.
QString CatalogueDocumentPart(const QString& name, const QString& word, QString& text);
// The rows of a catalogue of designations: designation (field 1), a blank and the name
// (field 2); the catalogue's icon when `sectionOf` gives the designation the catalogue's
// section, else "othe".
QVector<CatalogueListRow>
DesignationListRows(const QVector<QStringList>& list, Catalogue c,
                    const std::function<QString(const QString&)>& sectionOf);

// The name box's text as a catalogue stores it: trimmed of blanks, single blanks, no blanks
// next to a CR LF, single line breaks, no break at the start or the end. Empty when the box
// holds nothing but blanks and breaks.
QString CatalogueStoredText(const QString& typed);
// A stored text on one line, its breaks as blanks: how the lists compare it.
QString CatalogueOneLine(const QString& stored);
// A text that names a standard ("ГОСТ" in Cyrillic or Latin letters with a digit after it).
bool CatalogueLooksStandard(const QString& stored);

// The list row (1-based) of a stored text after a refill: the first whose text, or its text,
// a blank and its document part, equals the text on one line (letter case ignored, since the
// document part takes the spelling of the documents list), a row whose whole name matches
// first; 0 when none does.
int CatalogueRowOfText(const QVector<QPair<QString, QString>>& rows, const QString& stored);
// The row to select after a refill of `count` rows: the remembered one, the last when the list
// grew shorter, the first when none was remembered; 0 for an empty list.
int CatalogueKeptRow(int remembered, int count);

// The texts of the catalogue commands.
QString CatalogueNotForSection(const QString& title); // Эта запись не для раздела "…"
QString CatalogueForSection(const QString& title); // Эта запись для раздела "…"
QString CatalogueNotWritten(bool change);          // not changed / not added
QString CatalogueDeleteQuestion(const QString& rowText);

// ---- Record editor ------------------------------------------------------------------------

// The number of lines of a text (split at CR LF; an empty text has none) and its description:
// "Текст отсутствует", "1 строка", "3 строки", "5 строк", "Больше двадцати строк".
void LineCount(const QString& text, int& count, QString& description);

// The section key of the button pictures for a list icon key: the marks of leader-note ("ln")
// and virtual-component ("vc") icons removed.
QString SectionPictureKey(const QString& iconKey);

// ---- Title block --------------------------------------------------------------------------

// A title block read from the assembly drawing, adapted to the specification: the designation
// cut before its first blank, the name as one line, no first use and no document kind.
void TitleForSpecification(clsAttDoc& record);

// The litera a record keeps when a title block is read into it after the load dialog gave it
// the executions' litera (their common one, "—" where they differ): the executions' where they
// state one the title block's three litera cells do not, the title block's where they state
// none or the same one cell by cell ("О1" and "О1,," are one litera).
QString LiteraOfExecutionsOverTitleBlock(const QString& executions, const QString& titleBlock);

} // namespace velto::specrules
