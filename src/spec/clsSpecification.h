#pragma once

// Worksheet operations on a specification workbook (columns by header text, sections, items,
// renumbering). It keeps no state of its own; the program holds one instance.
class clsSpecification {
public:
    clsSpecification() = default;
};
