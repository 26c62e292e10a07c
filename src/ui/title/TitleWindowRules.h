#pragma once

// The decisions of the title-block editor's start-up and reading, as plain functions: which
// kind the active document is, how the renew boxes start, which of the optional field groups
// show, what name the window gives the document read and whether an activation reads.

#include <QString>
#include <QStringList>
#include <functional>

namespace velto {

// The kind of the active CAD document as the editor's load finds it.
struct TitleDocKinds {
    bool part = false;
    bool assembly = false;
    bool drawing = false;
    bool operator==(const TitleDocKinds&) const = default;
};
// Asks in order part, assembly, drawing and stops at the first yes; a query that fails
// counts as "not that kind".
TitleDocKinds TitleDocKindsOf(const std::function<bool()>& isPart,
                              const std::function<bool()>& isAssembly,
                              const std::function<bool()>& isDrawing);

// A renew box's value from its setting: "1" checked, anything else unchecked.
int TitleRenewBoxValue(const QString& setting);

// The accounting fields (label and text box pairs) and the customer fields the settings show
// or hide; "Справ. №" is neither and always shows.
const QStringList& TitleAccountFieldCells();
const QStringList& TitleAccountTextBoxes();
const QStringList& TitleCustomerTextBoxes();

// The name the window gives the document read: its file name, after the last folder
// separator, up to the last "." (the whole name without one); "(пусто)" without a file name.
QString TitleDocDisplayName(const QString& file);

// Whether an activation reads the active document: when none was read yet, or the active
// document is another one than the window shows. Over the specification only the first
// activation reads.
bool TitleActivationReads(bool readYet, const QString& shownDocument, const QString& activeDocument,
                          bool openedFromSpec);

} // namespace velto
