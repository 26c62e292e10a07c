#pragma once

// The component list of the specification window as plain rules: the name key of a record
// text, the icon key of a record, the row that shows a record, the widening of the
// item-number column and the merge of a component's instances in the compact view.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class clsOccu;

namespace velto {

// The name key of a record text: 512 characters, without leading "—" marks, a leading
// "СБ "/"ДЕ " marker and a "[...]" part, the ":N" instance tail right behind the name (a text
// too long for that is cut so that the tail still fits). Returns the key trimmed, the name a
// row shows; an empty text gives an empty key.
QString SpecOccuKey(const QString& text, QString& key);
// SpecOccuKey's trimmed key alone, without the padded key.
QString SpecOccuShown(const QString& text);

// The section bases of the icon keys: "sbor", "deta", "stan", "prch", "mate", "komt", "othe".
QStringList SpecIconBases();

// Every key of the list's picture set besides the bare section bases and their move-button
// pictures: the kinds of each base ("_adop", "_lock", "_adop_lock", "nocomp", "vc", "ln" and
// their locked forms), the tab, column, status and button pictures.
QStringList SpecListIconKeys();

// The icon key of a record by its section, file name and full path: "vc" for a virtual
// component, "ln" for a leader note, "nocomp" without a file, "_adop" for a file outside the
// project folder (an empty folder holds every file).
QString SpecIconKey(const QString& sect, const QString& fileName, const QString& fullPath,
                    const QString& projectFolder);

// One row of the list: the record's index, icon, text ("Э" bold for a wiring item), check,
// tag (the item number as stored) and the texts of list columns 2 to 10.
struct SpecListRow {
    int record = 0;
    QString iconKey;
    QString text;
    bool bold = false;
    bool checked = false;
    bool wiring = false;
    QString tag;
    QStringList columns; // list columns 2 .. 10, nine texts
};

// Whether the record's row is ticked: not excluded, of a section, and with the wiring filter on
// a wiring item.
bool SpecListRowChecked(const clsOccu& o, bool wiringFilter);
// The record's item number as its row shows it: in brackets when it repeats the previous one.
QString SpecListItemNumber(const clsOccu& o);

// The row of record `record`; with the wiring filter on only wiring items are ticked.
SpecListRow SpecListRowOf(const clsOccu& o, int record, const QString& projectFolder,
                          bool wiringFilter);

// What a fill of the list is made from: the execution shown, the text of the row to choose, the
// project folder, the wiring filter, the detailed view and the item column's width before it.
struct SpecListFillInputs {
    QString execution;
    QString chosenText;
    QString projectFolder;
    bool wiringFilter = false;
    bool detailed = false;
    int itemWidth = 0;
    bool operator==(const SpecListFillInputs&) const = default;
};

// The rows of a fill of the list, made from the records and the inputs alone: one a record of
// the execution (from record 1 on), merged unless the view is detailed; the chosen row (from
// 0; the first when no row shows the text to choose, -1 without rows), the ticked and total
// counts before the merge, the item column's width and whether a wiring item is among them.
struct SpecListFill {
    SpecListFillInputs inputs;
    std::vector<SpecListRow> rows;
    int chosen = -1;
    int ticked = 0;
    int total = 0;
    int itemWidth = 0;
    bool wiring = false;
};
SpecListFill SpecListFillOf(const std::vector<std::shared_ptr<clsOccu>>& records,
                            const SpecListFillInputs& inputs);

// The width of the item-number column once `shown` is in it: at least 550 for 3 or 4
// characters, at least 700 for 5 or more; never narrower than `width`.
int SpecItemColumnWidth(int width, const QString& shown);

// The compact view: from the last row upwards a row merges into the one above it when both
// show the same component (icon, item number, name without its instance tail, file, quantity,
// density, length, area, volume, check); the pieces add up as whole numbers. `chosen` (an
// index into the rows, or -1) follows its row into the one it merges into.
void MergeSpecListRows(std::vector<SpecListRow>& rows, int& chosen);

} // namespace velto
