#pragma once

// The sections of a specification by name, valued as the one-character code its records and
// lines carry ("0" to "7", "9"), so that a code's digit converts to its section and back.

namespace velto {

enum class SpecSection : int {
    Documentation = 0, // "0" Документация
    Complexes = 1,     // "1" Комплексы
    Assemblies = 2,    // "2" Сборочные единицы
    Parts = 3,         // "3" Детали
    StandardItems = 4, // "4" Стандартные изделия
    OtherItems = 5,    // "5" Прочие изделия
    Materials = 6,     // "6" Материалы
    Kits = 7,          // "7" Комплекты
    Unresolved = 9,    // "9": a record whose section is not resolved; it has no heading
    // No code of its own: each group of items installed by a wiring document, which the item
    // numbers reserve and the headings of its own set apart.
    Wiring = 10,
};

} // namespace velto
