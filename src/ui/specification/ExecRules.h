#pragma once

// The decisions of the execute dialog without its widgets: its twenty option boxes with their
// keys, the rules that enable them, the output kinds, the first-sheet controls and the form
// pictures. The dialog moves values between these functions and its controls; tests call them
// directly.

#include <QString>
#include <QVector>
#include <array>

namespace velto {
struct ExecOptions;
}

namespace velto::exec {

inline constexpr int kBoxCount = 20;

// One option box: caption (with its access key), tool tip, setting key, whether it is ever
// shown. Box 0 is stored by the buttons only; boxes 1 and 18 are start-up settings.
struct BoxSpec {
    int index;
    QString caption;
    QString toolTip;
    QString key;
    bool shown;
};
const QVector<BoxSpec>& Boxes();

// The option's member of the option globals, or null for boxes 0, 1 and 18.
bool ExecOptions::*BoxMember(int box);

// Reads the nineteen option keys from the store of the program named exeName into the
// globals ("0" off, any other text on; a missing key gives its default).
void ReadExecOptions(ExecOptions& options, const QString& exeName);

// What the boxes and the output option are now.
struct ExecState {
    std::array<bool, kBoxCount> box{};
    int option = -1; // optAct index: 0 edit, 1 view, 2 print; -1 none
    bool siteProfile = false;
    QString titYes;     // the title-page member of the attribute record
    QString formLetter; // "А", "Б" or what the letter showed before
};

// What a box click's common part makes of them.
struct ExecView {
    int option = -1;             // the options after the output box's rule
    bool optionsEnabled = false; // the form letter and the three options
    bool firstPageEnabled = false;
    std::array<bool, kBoxCount> boxEnabled{};
    std::array<bool, 4> pictureVisible{}; // picVarSp(0..3)
    bool picturesSet = false;             // false: the letter is neither "А" nor "Б"
};
ExecView CommonRules(const ExecState& s);

// The first-sheet controls: box 0 checked, a laid-out output (view or print), no title page.
bool FirstPageNumberEnabled(bool box0, int option, const QString& titYes);

// The pictures of the form letter's pair by box 0; the other pair hidden. False for a letter
// that is neither "А" nor "Б" (the pictures keep their state).
bool PicturesFor(const QString& letter, bool box0, std::array<bool, 4>& visible);

// "А" for "0", "Б" for "1", else the letter as it was.
QString FormLetter(const QString& variantSpec, const QString& current);

// The option of a stored output kind ("Print" 2, "View" 1, "Edit" 0, exact); -1 for any other.
int OptionOf(const QString& specificationFor);
// The stored output kind of an option; "" for none.
QString SpecificationForOf(int option);

} // namespace velto::exec
