#pragma once

#include "platform/workbook/Range.h"
#include "platform/workbook/Value.h"

#include <QString>
#include <QVariant>
#include <vector>

// A block of cells moved in one transfer, as the automation interface hands a range's Value
// out and takes it in as a two-dimensional array: [row - first row][column - first column].
namespace wb {

using ValueBlock = std::vector<std::vector<Value>>;
using VariantBlock = std::vector<std::vector<QVariant>>;
using TextBlock = std::vector<std::vector<QString>>;

// The values of every cell of the range (calculated, as the application shows them), in one
// walk over the stored cells: empty cells come out empty.
ValueBlock BlockValues(const Range& range);

// Puts the block into the cells from the range's top-left cell on, each value as a constant
// (a text stays text, also "01" or one beginning with "="; an invalid variant empties the
// cell). Rows may be of different lengths; the block is one change of the sheet.
void setBlockValues(const Range& topLeft, const VariantBlock& block);
// The same for a block of texts, each put as setBlockValues puts it as a variant (an empty text
// empties the cell). A row of empty texts where the sheet holds no cells changes nothing and is
// passed at once.
// The block may be followed by `emptyRows` rows of `emptyWidth` empty texts each, as if they
// were given in it: only the rows where the sheet holds cells are walked.
void setBlockTexts(const Range& topLeft, const TextBlock& block, int emptyRows = 0,
                   int emptyWidth = 0);

} // namespace wb
