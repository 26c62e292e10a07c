#pragma once

#include "platform/runtime/FileDialogs.h"

#include <QString>
#include <functional>
#include <vector>

namespace wid {

// The file dialogs' service and its requests are the runtime's (every layer asks through
// it); the widgets add the dialogs on screen and the answering ones of the tests.
using rt::FileDialogs;
using rt::FileFilter;
using rt::OpenFileRequest;

// The filter as Qt's dialog reads it: patterns in the parentheses, separated by blanks.
QString QtFilterText(const FileFilter& filter);

// The save-as filter as Qt's dialog reads it: "Label (*.a);;Other (*.b)" from label and
// pattern pairs joined by commas.
QString QtSaveFilter(const QString& filter);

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
