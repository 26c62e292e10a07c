#pragma once

#include <QString>

namespace velto {

// The output options of the execute dialog: one member a key of section "Settings", named
// after the key, with the key's default. The dialog reads them at each opening and stores each
// one the moment it is clicked; the specification window's output reads these members, never
// the store.
struct ExecOptions {
    bool GetSpecification = false;
    QString SpecificationFor; // "Edit", "View", "Print" or ""
    bool AsseUpdate = false;
    bool AsseSaveAfterUpdate = false;
    bool AssePrevVerDeleteAfterSave = false;
    bool NaimToPartNumber = false;
    bool OccurencesUpdateOrig = true;
    bool OccurencesUpdateBorr = false;
    bool OccurencesUpdateLibr = false;
    bool OccuSaveAfterUpdate = false;
    bool OccuPrevVerDeleteAfterSave = false;
    bool RenameOccurences = false;
    bool CompInSequence = false;
    bool PoziUpdate = false;
    bool PoziNotesUpdate = false;
    bool PoziSymbolsUpdate = false;
    bool PoziTablesUpdate = false;
    bool TableUpdate = false;
    bool BaseViewNamesUpdate = false;
};

// A stored Boolean option: on for any text but "0".
bool OptionIsOn(const QString& stored);

} // namespace velto
