#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace rt {

// One filter of the open-file dialog: its text as shown and its patterns joined by ";".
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
    QWidget* owner = nullptr; // the window the dialog stands over, when there is one
};

// The file dialogs of the program, one service the program's context holds. The code of every
// layer asks through it; on screen they are the widgets' dialogs (wid::ScreenFileDialogs).
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The open-file dialog; the chosen full path, or empty text when cancelled.
    virtual QString openFile(const OpenFileRequest& request) = 0;
    // The save-as dialog as the spreadsheet application offers it: a proposed file name and a
    // filter text of label and pattern pairs joined by commas ("Книга Microsoft Excel
    // (*.xlsx),*.xlsx"). The answer is the chosen full path, or the text "False" when
    // cancelled.
    virtual QString saveAs(const QString& proposed, const QString& filter) = 0;
};

} // namespace rt
