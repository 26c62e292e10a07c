#pragma once

#include <QString>
#include <functional>

namespace wid {

// The save-as dialog as the spreadsheet application offers it: a proposed file name and a
// filter text of label and pattern pairs joined by commas ("Книга Microsoft Excel
// (*.xlsx),*.xlsx"). The answer is the chosen full path, or the text "False" when cancelled.
QString GetSaveAsFilename(const QString& proposed, const QString& filter);

// A test answers the dialog instead of a person: the responder gets the proposed name and the
// filter and returns the path (or "False"). An empty responder restores the on-screen dialog.
using SaveAsResponder = std::function<QString(const QString& proposed, const QString& filter)>;
void setSaveAsResponder(SaveAsResponder responder);

// The filter as Qt's dialog reads it: "Label (*.a);;Other (*.b)".
QString QtSaveFilter(const QString& filter);

} // namespace wid
