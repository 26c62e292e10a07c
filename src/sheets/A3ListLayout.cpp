// The widening of an A3 list's edit columns into the 46 columns of the formed page grid.

#include "sheets/A3ListLayout.h"

namespace {

const A3ListLayout kVSA{DocumentState::VsaEdit,
                        {"E:N", "P:AB", "AD:AH", "AL:AT"},
                        {"D1:N2", "O1:AB2", "AC2:AH2", "AK1:AT2"},
                        {"D:N", "O:AB", "AC:AH", "AK:AT"},
                        true,
                        false};
const A3ListLayout kVPA{
    DocumentState::VpaEdit,
    {"E:N", "P:Q", "S:Z", "AB:AD", "AF:AJ", "AN:AO", "AQ:AQ", "AS:AT"},
    {"D1:N2", "O1:Q2", "R1:Z2", "AA1:AD2", "AE1:AJ2", "AK1:AQ1", "AM2:AO2", "AP2:AQ2", "AR1:AT2"},
    {"D:N", "O:Q", "R:Z", "AA:AD", "AE:AJ", "AM:AO", "AP:AQ", "AR:AT"},
    true,
    true};
// The where-used and note columns get "AJ:AP" and "AR:AT" behind them, so that the merge of
// AP:AT takes in the note at AQ and the note ends in AP.
const A3ListLayout kVI{DocumentState::ViEdit,
                       {"E:P", "R:Y", "AA:AE", "AG:AH", "AJ:AP", "AR:AT"},
                       {"D1:P2", "Q1:Y2", "Z1:AE2", "AF1:AH2", "AI1:AO2", "AP1:AT2"},
                       {"D:P", "Q:Y", "Z:AE", "AF:AH", "AI:AO", "AP:AT"},
                       true,
                       false};
const A3ListLayout kVDEA{DocumentState::VdeaEdit, kVSA.inserts, kVSA.headerMerges, kVSA.rowRuns,
                         /*numbered*/ false,      false};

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
