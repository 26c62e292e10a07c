#pragma once

#include "platform/workbook/Value.h"

#include <QString>
#include <functional>
#include <vector>

namespace wb {

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

enum class Notation { A1, R1C1 };

// One end of a reference, resolved against the formula's own cell: row and col are absolute
// sheet positions; the flags say how the formula text writes them.
struct RefEnd {
    int row = 0;
    int col = 0;
    bool rowAbs = false;
    bool colAbs = false;
};

struct FToken {
    enum Kind { Number, String, Bool, Error, Ref, Func, Name, Op, LParen, RParen, Comma, Space };
    Kind kind = Name;
    QString text; // literal text, operator, function or name
    double number = 0;
    // Reference: a cell, an area, whole rows (no columns) or whole columns (no rows).
    QString sheet;
    bool hasSheet = false;
    enum RefShape { Cell, Area, Rows, Cols };
    RefShape shape = Cell;
    RefEnd a, b;
    bool refError = false; // the reference was lost (a deleted row or column): written "#REF!"
};

using Tokens = std::vector<FToken>;

// Splits a formula (with its leading "=") written in the given notation, resolving references
// against the cell (row, col). Throws rt::Error for text that is not a formula it can read.
Tokens tokenize(const QString& formula, Notation notation, int row, int col);
// Writes tokens as a formula (with "=") in the given notation for the cell (row, col).
QString emit(const Tokens& tokens, Notation notation, int row, int col);

QString a1ToR1C1(const QString& formula, int row, int col);
QString r1c1ToA1(const QString& formula, int row, int col);

// Column letters and A1 cell addresses.
QString columnLetters(int col);
int columnNumber(const QString& letters); // 0 when not letters of a column
QString cellAddress(int row, int col, bool rowAbs = false, bool colAbs = false);
// How a sheet name is written in front of "!" (quoted when it has to be).
QString quotedSheetName(const QString& name);

// Moves the references of a formula when rows (byRows) or columns are inserted (count > 0)
// or deleted (count < 0) at position `at` of sheet `sheet`, the shifted band reaching from
// `spanFirst` to `spanLast` in the other direction. hostSheet is the sheet that holds the
// formula; (oldRow, oldCol) its cell before and (newRow, newCol) after the shift.
// Returns the formula in R1C1 notation.
struct ShiftSpec {
    QString sheet;
    bool byRows = true;
    int at = 1;
    int count = 0;
    int spanFirst = 1;
    int spanLast = MaxCols;
};
// Moves one band of positions [lo, hi] for an insert (count > 0) or delete (count < 0) at
// position at; false when all of it is deleted.
bool shiftSpan(int& lo, int& hi, int at, int count);

QString shiftFormula(const QString& r1c1, const QString& hostSheet, int oldRow, int oldCol,
                     int newRow, int newCol, const ShiftSpec& spec);
// References to a renamed sheet follow it.
QString renameSheetInFormula(const QString& r1c1, int row, int col, const QString& oldName,
                             const QString& newName);
// True when the formula refers to the sheet by name.
bool formulaNamesSheet(const QString& r1c1, const QString& name);

// What the evaluator needs of the workbook.
class EvalSource {
public:
    virtual ~EvalSource() = default;
    // The value of a cell; sheet empty = the formula's own sheet. A missing sheet gives #REF!.
    virtual Value cellValue(const QString& sheet, bool hasSheet, int row, int col) = 0;
    // Calls f for every non-empty cell of the area.
    virtual void forEachValue(const QString& sheet, bool hasSheet, int r1, int c1, int r2, int c2,
                              const std::function<void(const Value&)>& f) = 0;
};

// Evaluates a formula (R1C1, with "=") standing in cell (row, col).
Value evaluate(const QString& r1c1, int row, int col, EvalSource& source);

// Number text as the application writes it in General format: decimal comma.
QString generalNumberText(double d);
// A value as text where the formulas join texts.
QString valueToText(const Value& v);

} // namespace wb
