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

// ---- Writing ----------------------------------------------------------------------------------

// The designation without its document code: up to the first blank when one stands after the
// first character, else the whole designation trimmed.
QString TitleBaseDesignation(const QString& oboz);
// The model's part number after a write by the setting: "1" the base designation, "2" it and
// the name, "3" empty; `write` false ("0" or another value) leaves the part number.
QString TitlePartNumber(const QString& setting, const QString& oboz, const QString& naimDB,
                        bool& write);

// The two lines of a message of the specification's own title, joined by CR LF.
QString SpecNoDesignationText();
QString SpecDesignationBlankText();
QString SpecExecutionTooHighText();

// What an execution number entered for the specification does against the numbers loaded
// (one an execution, compared as texts by their characters' codes): the smallest loaded one,
// the first of equals, is the one it may replace.
struct SpecExecutionChange {
    bool tooHigh = false; // above the smallest loaded number: refused
    int execution = -1;   // the execution whose number becomes the entered one, -1 none
};
SpecExecutionChange SpecExecutionOf(const QStringList& loaded, const QString& entered);

// The specification window's caption after its title was written: the program title and
// "Спецификация", the project and the designation with the name in brackets; each part ends
// at its first empty piece.
QString SpecWindowCaption(const QString& programTitle, const QString& proj, const QString& oboz,
                          const QString& naimDB);

// What the editor says after a reading of the fields (by their captions) whose texts are longer
// than their boxes hold: shown in part, not edited, written as read. Empty when there is none.
QString OverLongFieldsText(const QStringList& captions);

} // namespace velto
