#pragma once

// The insertion options of the requirements window as plain functions: the check of a numeric
// box with its spinner, which offset boxes are shown for a number of rows, the entries of the
// line spacing and the look of the reference-search box.

#include <QString>
#include <QStringList>
#include <optional>

namespace velto::ttoptions {

// The range of a spinner, from its lower end to its upper end.
struct SpinnerRange {
    int min = 0;
    int max = 0;
};

// What the check of a numeric box leaves: the box's text, whether it is drawn in red, and for
// a box with a spinner whether the spinner is enabled and the value it is given (none: it keeps
// its value).
struct NumberBoxState {
    QString text;
    bool red = false;
    bool spinnerEnabled = true;
    std::optional<int> spinnerValue;
};

// The check of a numeric box: an empty box shows "0"; a longer text keeps its first three
// characters; a numeric text of one to three characters holding more than ".", "!" and ","
// is drawn in black and, with a spinner, enables it and gives it the whole number nearest to
// the text (halves to even), unless that lies outside the spinner's range; any other text is
// drawn in red and disables the spinner.
NumberBoxState NumberBoxCheck(const QString& text, std::optional<SpinnerRange> spinner);

// The offset boxes shown for the text of the rows count and the total line count: the upper
// block's unless the text is "0", the left block's unless it is the total (texts compared, so
// "00" counts as rows).
struct OffsetVisibility {
    bool upper = true;
    bool left = true;
};
OffsetVisibility OffsetBoxesVisible(const QString& rowsText, int totalLines);

// The entries of the line-spacing list, and the entry (0-based) a spacing shows; -1 for a
// spacing none of them is.
const QStringList& LineSpacingEntries();
int LineSpacingEntry(double spacing);

// The first-insertion offset a stored text gives: its number when numeric, 0 when negative or
// not numeric.
double FirstXOffsetFromText(const QString& text);

// The caption of the reference-search box: red and not bold while it is checked, the window's
// text colour and bold when it is cleared.
struct CaptionLook {
    bool red = false;
    bool bold = true;
};
CaptionLook FindReferencesLook(bool checked);

} // namespace velto::ttoptions
