#pragma once
// The Syscal binary writer: a sequence (no readings) through the shared
// save dialog, or a Syscal data file back under its own name, each time
// keeping the previous file as a backup (".seq" -> ".~eq", ".001" ->
// ".~01").
//
// The new file is written whole beside the old one first
// (safewrite::Pending); only once it has replaced the old file does the
// old file take the backup's name, replacing an old backup in that one
// rename. A save that fails at any step leaves the file and its old backup
// byte for byte as they were and says so, also a second failed save after
// a first one; a target that is a folder is refused naming it; a backup
// name that is a folder is never touched ("It is impossibe to create
// backup file", the file replaced without a backup).

#include <string>

#include "sequences/SeqCommon.h"

// The Syscal file counts electrodes and quadripoles in signed 16-bit
// fields: most that one file holds.
inline constexpr long SyscalCountMax = 32767;

// The backup name of a file: its extension's first character after the dot
// replaced by "~". An extension without a character after the dot (or no
// extension) has none: RangeError.
std::string BackupName(const std::string &fileName);

// "Elecre" and its callers. Nothing for Status < 2 or a read-only data set.
//  - with a sender and several subsets, the last is made active first;
//  - Status 2: a sequence (TypeDoc 768), its name asked for (the loaded
//    name with ".seq"); Cancel changes nothing. The chosen name becomes
//    FileName and the title (upper-cased name without extension); with a
//    sender also the last file-list item;
//  - a data file is written under FileName, every reading with its mark er
//    in its quality field, only the readings held (a short file's count);
//  - with a sender, a sequence holds only the quadripoles of the good
//    readings of the last subset (Config.nQuadripole is lowered for the
//    record only); otherwise all quadripoles;
//  - KeySaveReciprocal: every quadripole written as its reciprocal;
//  - more than SyscalCountMax (32767) quadripoles to write, or electrodes:
//    refused with a message naming the limit before any file is touched.
// The pending shift is in the written x and goes into the data set once
// the file is written (unless deferShift: the caller commits it). A failed
// write changes nothing in the data set.
tSeqWriteResult SaveSBClick(tSeqSender sender, bool deferShift = false);

// The bytes SaveSBClick writes for the loaded data set (no dialog, no
// backup), with the given x shift; false with a message text in `error`
// when the counts do not fit the file.
bool SyscalBytes(tSeqSender sender, float shift, std::vector<std::uint8_t> &out, std::string &error);
