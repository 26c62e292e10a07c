#pragma once

// The decisions of the specification window's database-editing mode, record editor and
// title-block command, as plain functions: the window moves values between them and its
// controls; tests call them directly.

#include <QString>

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

} // namespace velto::specrules
