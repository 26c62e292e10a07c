#pragma once

// The decisions of the sketched-symbols window, without widgets: the recent-path list, the icon
// key of a definition, which text boxes are prompted fields, the symbol table's rows to insert,
// where the symbols stand and the name an inserted symbol gets.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace velto::symbols {

constexpr int kRecentPaths = 20; // entries of the recent-path list
constexpr int kShownPrompts = 7; // prompt fields the window shows and inserts
constexpr int kMaxCount = 8;     // symbols per definition at most

// The columns of a row of the symbol table.
enum SymbolColumn { kValue0 = 0, kDefName = 7, kSymName = 8, kCheck = 9, kColumns = 10 };
using SymbolRow = std::array<QString, kColumns>;
using SymbolTable = std::vector<SymbolRow>;

// The mark a row gets while it is inserted as the selected one, unchecked.
inline constexpr char kSelectedItemMark[] = "SelectedItem";

// The settings key of recent path n (0 to 19).
QString RecentPathKey(int n);

// The recent-path list with the path put at its head: the earlier entries one place down (the
// last one dropped), every later entry equal to an earlier one without regard to case emptied,
// the gaps (entry 0 among them) closed by the entries after them. The result has kRecentPaths
// entries, the empty ones at the end.
QStringList PathListAdd(const QStringList& list, const QString& path);

// The icon key of a definition name (its kind, direction and outline), or empty when the window
// holds no icon of that key.
QString IconByDefName(const QString& defName);
// The keys of the window's icons.
const QStringList& IconKeys();

// True for a text box whose formatted text holds a prompt ("*Prompt*/Prompt*").
bool IsPromptedFormattedText(const QString& formatted);

// True for a path the window takes into use: it ends in ".idw" in any letter case and names an
// existing file.
bool IsUsableSymbolsPath(const QString& path);

// The rows to insert, in table order: the checked ones (column 9 not empty); with none checked
// the row of the selected definition, marked with kSelectedItemMark (marked tells whether it
// was). Empty when nothing is checked and no row holds the definition.
std::vector<int> RowsToInsert(SymbolTable& table, const QString& selectedDefName, bool& marked);
// Removes the temporary mark again.
void ClearSelectedItemMark(SymbolTable& table);

// What a placed symbol covers on the sheet, relative to its position (cm, y upwards): its body
// and leader, as the sheet draws them. A symbol not measured covers its point.
struct SymbolExtent {
    double left = 0, right = 0, bottom = 0, top = 0;
};
// What stands between two symbols of a row, and between a row and the symbols placed before, cm.
inline constexpr double kSymbolGap = 0.2;

// The positions of the symbols of one insertion, in their order: the base point for one, else a
// row centred on it, each symbol 1 cm on from the one before, or further where the one before
// is wider, so that they stand side by side kSymbolGap apart. A row that would meet what the
// sheet shows of the symbols placed before (`taken`, grown by kSymbolGap) goes down, or up, by
// whole rows to the nearest place clear of them that lies on the sheet; with none it stays.
std::vector<QPointF> RowPlacement(const QPointF& base, const std::vector<SymbolExtent>& extents,
                                  const std::vector<QRectF>& taken, const QRectF& sheet);

// The prompt strings of a row for the prompted boxes of a definition (the first seven from the
// row's columns 0 to 6, the rest empty).
QStringList PromptStringsOf(const SymbolRow& row, int promptedCount);

// The name an inserted symbol gets: definition name & " [" & given name & "]"; empty (the CAD
// system's own name) when no name is given.
QString InsertedSymbolName(const QString& defName, const QString& givenName);

} // namespace velto::symbols
