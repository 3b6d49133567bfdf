#pragma once
// The ABEM Lund protocol: the ORG file (array code and name, spread file,
// one record per quadripole or per injection), with the roll-along
// companions UP and DWN.
//
// The "Long or short" dialog is asked through setShortLongAsker (the GUI
// installs ShortLongDlg, tests their own answer).

#include <array>
#include <functional>
#include <string>

#include "platform/FixedArr.h"
#include "sequences/SeqCommon.h"

// ABEM code of each array code 1..11.
extern const FArr<std::uint8_t, 1, 11> Keys;

// The spreads and channel counts of the "Long or short" dialog, in its order.
extern const std::array<const char *, 8> ShortLongSpreads; // "Short32" ... "4x16"
extern const std::array<int, 5> ShortLongChannels;         // 1, 4, 8, 10, 12

// The choices of the "Long or short" dialog (item indexes).
struct tShortLong
{
    int Spread = 3;         // "4x21"
    int Channel = 0;        // "1"
    bool SaveUpDwn = false; // "Save UP & DWN"
};
// Shows the dialog modally with the choices given (the channel item set
// from nChannel) and puts the user's choices into them. The GUI installs
// its dialog; without one the choices stay as given.
using tShortLongAsker = std::function<void(tShortLong &)>;
void setShortLongAsker(tShortLongAsker asker);
// The choices of the last use (the dialog keeps them).
extern tShortLong ShortLongChoice;

// The channel item of a channel count (1, 4, 8, 10, 12 -> 0..4; others 0).
int channelItem(int nChannel);

// The ABEM code of the loaded set: Keys[KeyArray]; with several subsets
// (the last made active first) by the codes of all subsets: exactly {10, 15}
// gives 15, one code that code (of subset 1), otherwise 11.
int AbemCode();

// Roll-along shift of a spread and channel count (dx of the UP and DWN files).
long RollAlongShift(const std::string &spread, int nChannel, long nElectrod);
// Whether a quadripole goes to the UP file (an electrode e with e + dx >
// nElectrod) and to the DWN file (an electrode e with e - dx < 1).
bool GoesUp(const tDispositif &d, long dx, long nElectrod);
bool GoesDown(const tDispositif &d, long dx);

// One record line: A B M N, each right-aligned in 2 characters, one blank
// between, then (nChannel - 1) times " 0 0".
std::string AbemRecord(const tDispositif &d, int nChannel);

// "Lund protocol (ABEM)": asks for the ORG file in the shared save dialog
// (its settings put back at the end), then the "Long or short" dialog;
// writes the ORG file and, with "Save UP & DWN", the UP and DWN files.
// Quadripoles of good readings with A = 0 get A := B, B := 0 in the data
// set; with several channels the written quadripoles get KeyK := 1.
// nChannel keeps the channel count chosen.
tSeqWriteResult Abem_orgExecute();
