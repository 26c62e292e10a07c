// The widening of an A3 list's edit columns into the 46 columns of the formed page grid.

#include "sheets/A3ListLayout.h"

namespace {

const A3ListLayout kVSA{5,
                        {"E:N", "P:AB", "AD:AH", "AL:AT"},
                        {"D1:N2", "O1:AB2", "AC2:AH2", "AK1:AT2"},
                        {"D:N", "O:AB", "AC:AH", "AK:AT"},
                        true,
                        false};
const A3ListLayout kVPA{
    10,
    {"E:N", "P:Q", "S:Z", "AB:AD", "AF:AJ", "AN:AO", "AQ:AQ", "AS:AT"},
    {"D1:N2", "O1:Q2", "R1:Z2", "AA1:AD2", "AE1:AJ2", "AK1:AQ1", "AM2:AO2", "AP2:AQ2", "AR1:AT2"},
    {"D:N", "O:Q", "R:Z", "AA:AD", "AE:AJ", "AM:AO", "AP:AQ", "AR:AT"},
    true,
    true};
// The where-used and note columns get "AJ:AP" and "AR:AT" behind them, so that the merge of
// AP:AT takes in the note at AQ and the note ends in AP.
const A3ListLayout kVI{12,
                       {"E:P", "R:Y", "AA:AE", "AG:AH", "AJ:AP", "AR:AT"},
                       {"D1:P2", "Q1:Y2", "Z1:AE2", "AF1:AH2", "AI1:AO2", "AP1:AT2"},
                       {"D:P", "Q:Y", "Z:AE", "AF:AH", "AI:AO", "AP:AT"},
                       true,
                       false};
const A3ListLayout kVDEA{14,
                         kVSA.inserts,
                         kVSA.headerMerges,
                         kVSA.rowRuns,
                         /*numbered*/ false,
                         false};

} // namespace

const A3ListLayout* A3ListLayoutOf(int kind)
{
    switch (kind) {
    case 5:
        return &kVSA;
    case 10:
        return &kVPA;
    case 12:
        return &kVI;
    case 14:
        return &kVDEA;
    default:
        return nullptr;
    }
}
