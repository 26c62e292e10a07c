// The table columns of the A3 lists in millimetres.

#include "sheets/A3ListLayout.h"

namespace {

// The list of purchased items, GOST 2.106 form 5: № строки 7, Наименование 60, Код продукции
// 45, Обозначение документа на поставку 70, Поставщик 55, Куда входит (обозначение) 70, the
// quantities на изделие, в комплекты, на регулир. and всего 16 each, Примечание 24 mm.
const A3ListLayout kVPA{
    DocumentState::VpaEdit, {7, 60, 45, 70, 55, 70, 16, 16, 16, 16, 24}, true, true};
// The lists whose standard gives no widths keep the columns they were formed with, to the whole
// millimetre: the list of specifications (and the list of documents in electronic form, laid
// alike) and the list of permits.
const A3ListLayout kVSA{DocumentState::VsaEdit, {7, 75, 135, 72, 10, 11, 85}, true, false};
const A3ListLayout kVI{DocumentState::ViEdit, {7, 93, 75, 75, 39, 67, 39}, true, false};
const A3ListLayout kVDEA{DocumentState::VdeaEdit, kVSA.mm, /*numbered*/ false, false};

} // namespace

const A3ListLayout* A3ListLayoutOf(DocumentState kind)
{
    switch (kind) {
    case DocumentState::VsaEdit:
        return &kVSA;
    case DocumentState::VpaEdit:
        return &kVPA;
    case DocumentState::ViEdit:
        return &kVI;
    case DocumentState::VdeaEdit:
        return &kVDEA;
    default:
        return nullptr;
    }
}
