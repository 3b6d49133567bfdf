#pragma once
// What the sequence writers share: the map from quadripole number to
// reading of the last load, who called a writer, the result a writer hands
// back, making the last subset active, and the pending x shift.
//
// The writers: syscal_writer (Syscal binary sequences and data files, with
// the backup rule), electre_text_writer (Electre II text, long protocol,
// worksheet), abem_lund (ABEM ORG with UP and DWN), scala_s2d (s2d),
// merge_seq (merged and reciprocal sequences). A writer is called with a
// tSeqSender (Code for calls from other commands: all quadripoles, no list
// change; the menu items otherwise) and returns a tSeqWriteResult (written,
// file name, shift applied, title), which the sort and the switch-box export
// use to re-open the file. The pending x shift is written into the file's
// coordinates and put into the whole data set (commitShift) only once the
// file is written; x/y exchange, lowered counts and KeySaveReciprocal are
// scoped, so a refused or failed write changes nothing.

#include <cstdint>
#include <string>

#include "datamodel/Vari.h"

// DataNumbers[q] is the reading (index into Data) that carries quadripole q
// of the last load, 0 when none; nQuadroAll the number of readings of the
// last load. Held in 32 bits: a load may hold more than 65535 readings.
extern Arr1<std::int32_t> DataNumbers; // 1..nMax
extern std::int32_t nQuadroAll;

// Fills DataNumbers and nQuadroAll; "Error in Quadro Numbers." (one error
// box for each quadripole number without a reading).
void GetDataNumbers();

// Who runs a writer. Code: called from code without a sender (the sort, the
// merge, the switch-box export): all quadripoles, no list change. Every
// other value is a menu item, action or tool button.
enum class tSeqSender
{
    Code,
    Action,       // the writer's own action ("Elecre", "Elecre II", ...)
    LongProtocol, // "Make Long protocol"
    Worksheet,    // "Worksheet"
    Extract,      // the extract command
    Reciprocal,   // "Reciprocal SEQ" > "Electre (seq)" / "ElecreII (txt)"
    MainWindow,   // the main window itself (pole-dipole conversion)
};

// What a writer tells its caller.
struct tSeqWriteResult
{
    bool Written = false;       // a file was written
    std::string FileName;       // its name
    bool ShiftApplied = false;  // the pending shift went into the data set (shift edit to "0")
    std::string Title;          // a sequence title set by the writer (empty: unchanged)
};

// The first subset of the last load (F) and the last subset (L).
long firstOfLastLoad();
// Makes the last subset the active one when another is (ListBoxChange).
void selectLastSubset();
// The start of a sequence writer: a menu command (any sender but Code)
// writes only a sequence (Status 2), made of the last subset when a later
// load added subsets; the main window's pole-dipole conversion (MainWindow)
// also the quadripoles of measured data (Status above 2, below 5). False:
// nothing is written.
bool startSequenceWriter(tSeqSender sender);

// After a file is written: the pending shift goes into the whole data set
// (electrodes, pickets, positions, topography, readings) and ShiftX := 0.
// True when there was one.
bool commitShift();
