#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace sys {

// One filter of the dialog: its text as shown and its patterns joined by ";".
struct FileFilter {
    QString label;   // "Autodesk Inventor Parts (*.ipt)"
    QString pattern; // "*.ipt"
};

// One request for a file to open, as the program asks it.
struct OpenFileRequest {
    QString title;
    QString folder; // where the dialog opens
    std::vector<FileFilter> filters;
    int selectedFilter = 0;
    QWidget* owner = nullptr;
};

// Shows the open-file dialog; the chosen full path, or empty text when cancelled.
QString GetOpenFileName(const OpenFileRequest& request);

// The filter as Qt's dialog reads it: patterns in the parentheses, separated by blanks.
QString QtFilterText(const FileFilter& filter);

// A test answers the dialog instead of a person: the responder gets the request and returns
// the path (empty for Cancel). An empty responder restores the on-screen dialog.
using FileDialogResponder = std::function<QString(const OpenFileRequest&)>;
void setFileDialogResponder(FileDialogResponder responder);

} // namespace sys
