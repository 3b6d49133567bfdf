#pragma once
// Sequences built from the loaded ones: every loaded subset merged into one
// sequence ("Merge SEQ", "Merge TXT") and the loaded sequence saved as its
// reciprocal ("Reciprocal SEQ" > "Electre (seq)", "ElecreII (txt)").

#include <string>

#include "sequences/SeqCommon.h"

// "Merge SEQ" (txt false: the Syscal binary writer) and "Merge TXT" (the
// Electre II writer), both as called from code. The good readings of every
// subset that do not repeat an earlier subset's quadripole (mark 254)
// become the quadripoles of one sequence over the sorted electrode
// positions; its name is "merged.seq" in folder, its title "merged". The
// loaded data set is left as it was (Config, Quadro, the electrode table
// and El_All), except the document type 768, the file name and the pending
// shift, which goes into the data set once the file is written.
tSeqWriteResult MergeSEQClick(bool txt, const std::string &folder);

// Reciprocal items: KeySaveReciprocal is set for the call only (cleared on
// every path, exceptions included).
tSeqWriteResult Electre1Click();   // "Electre (seq)": the Syscal writer
tSeqWriteResult ElecreIIClick();   // "ElecreII (txt)": the Electre II writer

// Enabling of the reciprocal items when their submenu opens.
inline bool Electre1Enabled(bool aSaveEnabled) { return aSaveEnabled && Vari.Status == 2; }
