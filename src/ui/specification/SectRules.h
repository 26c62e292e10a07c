#pragma once

// The decisions of the sections dialog without its widgets: the section tree, what a click on
// a section node switches, the items of a node and their marks, what a chosen item shows, and
// the nodes of the executions tree. The dialog moves values between these functions and its
// controls; tests call them directly.

#include "core/SpecArrays.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

namespace velto {
class ExecutionsTable;
}

namespace velto::sect {

inline const QString kDokuSection = QStringLiteral("Документация");
inline const QString kKomtSection = QStringLiteral("Комплекты");
inline const QString kNoteSection = QStringLiteral("Примечание");

// "A4", "A3", "A2", "A1", "A0", "A4, A3", "БЧ".
QStringList FormatChoices();
// "см", "м", "км", "г", "кг", "т", "см2", "дм2", "м2", "см3", "дм3", "м3".
QStringList UnitChoices();
// "00" to "07".
QStringList SuffixChoices();
// The keys of the dialog's 41 node pictures in their order.
const QStringList& SectImageKeys();

// ---- Section tree --------------------------------------------------------------------------

struct SectTreeNode {
    QString key;
    QString text;
    QString picture;
    QString parent; // empty: a root node
    bool expanded = false;
};

// A documentation node "prefix + name" under the relative (empty: a root node), its three
// groups and the three kinds of text documents; the text group is expanded only without a
// prefix.
void AddDocNodes(std::vector<SectTreeNode>& nodes, const QString& relative, const QString& name,
                 const QString& prefix);
// The whole section tree in the order its nodes are added; the notes node shows "note" when
// the first notes line is not empty, else "nonote".
std::vector<SectTreeNode> SectionTreeNodes(const QString& firstNoteLine);
// The picture of the notes node for the first notes line.
QString NotePicture(const QString& firstNoteLine);

// The section a node belongs to by its full path ("Документация", "Комплекты", "Примечание",
// letter case ignored); empty for any other path.
QString SectionOfPath(const QString& path);

// What a click on a section node switches.
struct SectNodeView {
    QString section;
    bool orderButtons = false;  // cmdArrow(0), cmdArrow(1), cmdSequByESKD
    bool approvalShown = false; // chkLU
    bool notePanel = false;     // picNote instead of picNaim
    bool formatEnabled = false; // cboSU
    QStringList formatItems;    // an empty item and the formats, or nothing
};
SectNodeView SectNodeClickView(const QString& key, const QString& path, bool onlySelected);

// The picture of the dialog's window for a node key: "doku", "stan", "komt", "note" or "".
QString DialogIconOfKey(const QString& key);
// The group filter of a documentation node: "0" all kinds, else the group codes it lists.
QString GroupFilterOfKey(const QString& key);

// ---- Item lists ----------------------------------------------------------------------------

struct ListRow {
    QString text;
    int data = 0; // the kind's row (documents) or the kit's row (kits)
    bool marked = false;
};

// The kinds of the filter as " " + code + TAB + name, marked when a document of the execution
// has the kind's code. A kind with an empty group is listed under every filter.
std::vector<ListRow> DocListRows(const QVector<QStringList>& kinds, const DokuArray& docs,
                                 const QString& filter, const QString& execution);
// The kit rows as designation + " " + name, marked when the kit is in the specification and
// belongs to the execution; nothing while the section holds no kit.
std::vector<ListRow> KitListRows(const KomtArray& kits, const QString& execution);
// Only the marked rows, in their order.
void KeepMarkedOnly(std::vector<ListRow>& rows);

// The mask column that breaks notes: "SP_PRMA" while the form-A grid is shown, "SP_PRMB" while
// the form-B grid is, else "" (unbroken).
QString NoteMaskColumn(bool formAShown, bool formBShown);

// A one-line text broken at the positions learnt under a mask column.
using BreakText = std::function<QString(const QString& text, const QString& maskColumn)>;

// What the editor fields show for a chosen item.
struct ShownItem {
    QString name, format, base, suffix, note;
    int docRow = -1;       // the document row shown (its designation line), -1 none
    QString varNode;       // the executions-tree node to select; empty: none
    QString varNodeUnless; // ... unless this node is the selected one
    bool approval = false; // chkLU
};
// A document kind (row r of the kinds) for execution E, marked or not in the list. A marked
// kind without a row of its order number for E is shown as an unmarked one.
ShownItem ShownDocument(const QVector<QStringList>& kinds, const DokuArray& docs, int r,
                        const QString& execution, bool marked, const QString& noteMask,
                        const BreakText& breakText);
// A kit row.
ShownItem ShownKit(const KomtArray& kits, int r, const QString& noteMask,
                   const BreakText& breakText);

// The status line of document row j: designation with execution, code and name; "" for a row
// outside the documents.
QString DocObozLine(const DokuArray& docs, int j);

// ---- Executions tree -----------------------------------------------------------------------

struct VarTreeNode {
    QString key;
    QString text;
    QString picture;
    QString tag;
    QString parent; // empty: a root node
    bool bold = false;
    bool expanded = false;
};

// The picture of a document node: "lu" for an approval sheet, else by the kind's group.
QString IconByDocGroup(const QString& group, const QString& code);
// A single execution keeps only constant data: the execution numbers of the documents emptied.
void ClearDocExecutions(DokuArray& docs);
// The nodes of the executions tree for a section, in their order (the execution nodes, then
// the rows of the section under their execution or under "const").
std::vector<VarTreeNode> VarTreeNodes(const ExecutionsTable& executions, const QString& section,
                                      const DokuArray& docs, const KomtArray& kits);
// The node expanded after a rebuild: "const" for an empty execution, else its node; "" for a
// section without rows in the tree.
QString VarExpandKey(const QString& section, const QString& execution);
// The node of an execution: "const" for the empty one.
QString VarNodeKeyOf(const QString& execution);

// The item-list row a row node of the executions tree selects, or -1. Kits: the row whose
// text equals the node's text (trimmed, letter case ignored), else the first that contains
// it. Documents: the row whose code equals the code of the node's designation (its last word
// without "-ЛУ" and what follows).
int KitRowForNode(const QStringList& rows, const QString& nodeText);
int DocRowForNode(const QStringList& rows, const QString& nodeText);

// ---- Marking documents ---------------------------------------------------------------------

// The rows after a mark, an unmark or an approval-sheet change.
struct RowEdit {
    DokuArray rows;
    bool converted = false; // a row became the constant row, or a constant row took E
    bool removed = false;   // rows were removed
    int statusRow = -1;     // the row whose designation the status line shows; -1 none
};

// The approval-sheet row of row j: the row right after it whose code is row j's code and
// "-ЛУ"; -1 when there is none.
int ApprovalRowOf(const DokuArray& docs, int j);
// A document of a kind (a kinds-table row) for execution E and suffix X.
DokuArray::Entry DocRowOfKind(const QStringList& kind, const QString& execution,
                              const QString& suffix);
// Marking kind K (field 10 of the kind) for execution E with suffix X: the one row of an
// empty section; else E's row of K takes X, or for E empty the first row of K with an
// execution becomes the constant row and the further ones go with their approval sheets, or
// for E not empty the constant row of K takes E; else a new row goes before the first row of
// a greater order number (text order), or at the end.
RowEdit MarkDocument(const DokuArray& docs, const QStringList& kind, const QString& execution,
                     const QString& suffix);
// Unmarking: E's row of K goes with its approval sheet; the last row leaves the empty section.
RowEdit UnmarkDocument(const DokuArray& docs, const QString& numb, const QString& execution);
// Merges a document that every one of the n executions has with one code and suffix into
// one constant row; the emptied rows are dropped. False (rows unchanged) for one execution or
// when nothing merged.
bool FindConstData(int executions, DokuArray& rows);
// The first row with the name (field 5) and execution; -1 for none.
int DocRowByName(const DokuArray& docs, const QString& name, const QString& execution);
// The approval sheet of the first row with the code, suffix and execution, inserted after it
// (format "A4", the note given); its index, or -1 when no row matches.
int AddApprovalSheet(DokuArray& docs, const QString& code, const QString& suffix,
                     const QString& execution, const QString& note);
// Removes the approval sheet of the code with the suffix and execution; its index or -1.
int RemoveApprovalSheet(DokuArray& docs, const QString& code, const QString& suffix,
                        const QString& execution);

// ---- Order of documents --------------------------------------------------------------------

// The row a move goes to: the next one down, the previous one up; -1 past either end.
int MoveTargetRow(int row, int rows, bool down);
// After two kinds exchanged their order numbers: every document of either kind carries its
// kind's new number, and the documents are put in the order of the numbers (text order; rows
// of one number, a document and its approval sheet, keep their order).
void RenumberDocuments(DokuArray& docs, const QString& idA, const QString& numbA,
                       const QString& idB, const QString& numbB);
// Every document takes the order number of its kind (by id, field 0) from the kinds table.
void NumbersFromKinds(DokuArray& docs, const QVector<QStringList>& kinds);
// The name fields (5 and 6) that each kind had before a reload, found by its id.
void KeepKindNames(QVector<QStringList>& reloaded, const QVector<QStringList>& before);

// ---- Splitter between the trees -----------------------------------------------------------

// The splitter's top while it is dragged (twips): its top + Y − 0.4 × its height, kept one
// splitter height below the executions tree's top and two above the section tree's bottom.
float SplitterDragTop(float top, float y, float height, float varTop, float sectTop,
                      float sectHeight);
// The two trees at a splitter: the executions tree down to it, the section tree from below it
// down to the bottom of the item list.
struct TreesLayout {
    float varHeight = 0;
    float sectTop = 0;
    float sectHeight = 0;
};
TreesLayout TreesAtSplitter(float splitterTop, float splitterHeight, float varTop,
                            float listBottom);

// ---- Text boxes ----------------------------------------------------------------------------

// What a key released in a name box makes of its text: only the line layout of the stored
// text may change. Restore puts the stored text back, Learn takes the new layout (and its
// breaks are learnt); the cursor counts in the CR LF text and is never below 0.
struct NameKeyResult {
    enum Kind { Nothing, Restore, Learn } kind = Nothing;
    QString text;
    int cursor = 0;
};
NameKeyResult NameKeyUp(const QString& stored, const QString& text, int cursor, int keyCode);

// The note of a document as its breaks are learnt: "*) " and the format on a line of its own
// before the note for a format longer than two characters.
QString NoteLearnText(const QString& format, const QString& note);
// The mask column of the note breaks by the letter of the variant box: "SP_PRMA" for "А".
QString NoteLearnColumn(const QString& variantLetter);
// The notes of the notes box: its lines, or one empty line.
NoteArray NotesOfText(const QString& text);

} // namespace velto::sect
