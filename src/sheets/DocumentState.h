#pragma once

// The kinds of document a worksheet holds and the state each is in, valued as the codes the
// recognition of a sheet returns. Each kind has an edit code (the column layout the blank lays)
// and, once formed into pages, the edit code plus one; the list of elements has two edit codes,
// with and without the zone column, and one formed code.
enum class DocumentState : int {
    None = 0,    // no document the recognition knows
    SpaEdit = 1, // specification, variant A (one quantity column), A4
    SpaFormed = 2,
    SpbEdit = 3, // specification, variant B (one quantity column per execution), A4
    SpbFormed = 4,
    VsaEdit = 5, // list of specifications, A3
    VsaFormed = 6,
    PeZonesEdit = 7, // list of elements with a zone column, A4
    PeEdit = 8,      // list of elements without it
    PeFormed = 9,    // either list of elements, formed
    VpaEdit = 10,    // list of purchased items, A3
    VpaFormed = 11,
    ViEdit = 12, // list of permissions to use purchased items, A3
    ViFormed = 13,
    VdeaEdit = 14, // list of documents in electronic form, A3
    VdeaFormed = 15,
    VnEdit = 16, // list of documents on data media, A4
    VnFormed = 17,
    TbEdit = 18, // connection table, A4
    TbFormed = 19,
    VeEdit = 20, // list of operational documents, A4
    VeFormed = 21,
    VfEdit = 22, // list of files, A4
    VfFormed = 23,
    UdEdit = 24, // topology data certification sheet, A4
    UdFormed = 25,
};

// Whether a state is a formed document.
constexpr bool IsFormed(DocumentState state)
{
    switch (state) {
    case DocumentState::SpaFormed:
    case DocumentState::SpbFormed:
    case DocumentState::VsaFormed:
    case DocumentState::PeFormed:
    case DocumentState::VpaFormed:
    case DocumentState::ViFormed:
    case DocumentState::VdeaFormed:
    case DocumentState::VnFormed:
    case DocumentState::TbFormed:
    case DocumentState::VeFormed:
    case DocumentState::VfFormed:
    case DocumentState::UdFormed:
        return true;
    default:
        return false;
    }
}

// Whether a state is either specification, in edit form or formed.
constexpr bool IsSpecification(DocumentState state)
{
    return state == DocumentState::SpaEdit || state == DocumentState::SpaFormed ||
           state == DocumentState::SpbEdit || state == DocumentState::SpbFormed;
}

// Whether a state is the edit form of one of the lists formed on A3 pages: VSA, VPA, VI, VDEA.
constexpr bool IsA3ListEdit(DocumentState state)
{
    return state == DocumentState::VsaEdit || state == DocumentState::VpaEdit ||
           state == DocumentState::ViEdit || state == DocumentState::VdeaEdit;
}

// Whether a state is the edit form of one of the lists formed on A4 pages: both PE, VN, TB, VE,
// VF, UD.
constexpr bool IsA4ListEdit(DocumentState state)
{
    return state == DocumentState::PeZonesEdit || state == DocumentState::PeEdit ||
           state == DocumentState::VnEdit || state == DocumentState::TbEdit ||
           state == DocumentState::VeEdit || state == DocumentState::VfEdit ||
           state == DocumentState::UdEdit;
}

// Whether a state is the edit form of either specification.
constexpr bool IsSpecificationEdit(DocumentState state)
{
    return state == DocumentState::SpaEdit || state == DocumentState::SpbEdit;
}
