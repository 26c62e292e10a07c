#pragma once

// Texts of a drawing: find and replace inside one text, progress in a status panel, and the
// item references ("поз." / "Поз." and item numbers) renumbered after the specification
// changed the item numbers.

#include <QString>
#include <functional>
#include <vector>

namespace rt {
class StatusLine;
}

namespace velto {

enum CompareMode { BinaryCompare = 0, TextCompare = 1 };

// Counts the occurrences of sFind in sText and, with bReplace, replaces each; true when at
// least one was replaced. The search goes on after the inserted text, so the replacement never
// forms a match. In pattern mode the whole text is matched against sFind as a wildcard pattern
// (case-sensitive) and only counted. Linear in the text; stopRequested, when given, is asked
// every kFindStopStride occurrences: once it says stop, the text stays as it was, the
// replacements of it are not counted and the result is false.
bool TextFindReplace(QString& sText, bool bReplace, const QString& sFind, const QString& sReplace,
                     long& nFound, long& nReplaced, int compareMode = BinaryCompare, int unused = 0,
                     bool bPattern = false, const std::function<bool()>& stopRequested = {});

// How many occurrences inside one text are handled between two looks at the stop.
constexpr long kFindStopStride = 4096;

// Shows the text in the panel, serves the event queue and gives the stop flag.
bool StatusPanelText(rt::StatusLine* pnStatus, const QString& sText);

// What the renumbering needs of a component: its item number in the drawing before, its
// current item number and whether it only supplies a blank.
struct ItemRenumber {
    QString PoziOld;
    QString POZI;
    bool ThisZagot = false;
};

// Rewrites the item references of the text from the components' old to their current item
// numbers (with a replacement text: puts it in place of the first number after each word).
// True when a reference was rewritten.
bool SP_ItemsReplace(QString& sText, QString& sReplace,
                     const std::vector<ItemRenumber>& components);

} // namespace velto
