#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace wid {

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
    QWidget* owner = nullptr;
};

// The filter as Qt's dialog reads it: patterns in the parentheses, separated by blanks.
QString QtFilterText(const FileFilter& filter);

// The save-as filter as Qt's dialog reads it: "Label (*.a);;Other (*.b)" from label and
// pattern pairs joined by commas.
QString QtSaveFilter(const QString& filter);

// The file dialogs of the program, one service the program's context holds.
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

// The dialogs on screen; without a screen the save-as dialog answers "False".
class ScreenFileDialogs : public FileDialogs {
public:
    QString openFile(const OpenFileRequest& request) override;
    QString saveAs(const QString& proposed, const QString& filter) override;
};

// A test answers a dialog instead of a person; a dialog without a responder stays on screen.
using OpenFileResponder = std::function<QString(const OpenFileRequest&)>;
using SaveAsResponder = std::function<QString(const QString& proposed, const QString& filter)>;
class AnsweringFileDialogs : public ScreenFileDialogs {
public:
    explicit AnsweringFileDialogs(OpenFileResponder open, SaveAsResponder saveAs = {})
        : m_open(std::move(open)), m_saveAs(std::move(saveAs))
    {
    }
    QString openFile(const OpenFileRequest& request) override;
    QString saveAs(const QString& proposed, const QString& filter) override;

private:
    OpenFileResponder m_open;
    SaveAsResponder m_saveAs;
};

} // namespace wid
