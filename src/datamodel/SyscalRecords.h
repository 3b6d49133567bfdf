#pragma once
// Byte layout of the Syscal binary file: the document record (tSign), the
// configuration record (tConfig), electrode, quadripole and reading records;
// and the template header tolvane.bin (a document and a configuration
// record) that the readers and the sequence designer start from. The Syscal
// reader (import/syscal_binary.h) and the sequence writers share them.
// Every field is decoded and encoded on its own at its fixed offset,
// little-endian; padding bytes are skipped when read and written as zeros,
// so decode(encode(r)) gives r back field for field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/BinaryIO.h"

namespace syscal {

inline constexpr std::size_t SignSize = 156;      // document record
inline constexpr std::size_t ConfigSize = 32;     // configuration record
inline constexpr std::size_t ElectrodeSize = 20;  // one electrode
inline constexpr std::size_t QuadroSize = 16;     // one quadripole
inline constexpr std::size_t ViePPSize = 20;      // one reading with its pp values
inline constexpr std::size_t VieSize = 12;        // one short reading
inline constexpr std::size_t HeaderSize = SignSize + ConfigSize;  // template file

// Document types: a sequence as our writer makes it (and, in a data file,
// the mark of 12-byte reading records), and a data file with 20-byte ones.
inline constexpr std::uint16_t TypeDocSequence = 768;
inline constexpr std::uint16_t TypeDocData = 256;

inline constexpr const char *DocSignature = "_DOC_";
bool hasDocSignature(const tSign &s);

// Each reader consumes exactly the record's size (ShortRead when the bytes
// run out: the reader's position is then unspecified); each writer appends
// exactly the record's size.
void readSign(BinaryReader &r, tSign &s);
void writeSign(BinaryWriter &w, const tSign &s);
void readConfig(BinaryReader &r, tConfig &c);
void writeConfig(BinaryWriter &w, const tConfig &c);
void readElectrode(BinaryReader &r, tElectrode &e);
void writeElectrode(BinaryWriter &w, const tElectrode &e);
void readQuadro(BinaryReader &r, tDispositif &q);
void writeQuadro(BinaryWriter &w, const tDispositif &q);
void readViePP(BinaryReader &r, tViePP &v);
void writeViePP(BinaryWriter &w, const tViePP &v);
// The short form: V, i, err; pp are left at zero.
void readVie(BinaryReader &r, tViePP &v);
void writeVie(BinaryWriter &w, const tViePP &v);

// The header that the template file tolvane.bin holds.
tSign templateSign();
tConfig templateConfig();
// The 188 bytes of the template file.
std::vector<std::uint8_t> templateBytes();
// Writes the template file; throws IoError naming the file on failure.
void writeTemplate(const std::string &path);

bool sameSign(const tSign &a, const tSign &b);
bool sameConfig(const tConfig &a, const tConfig &b);

// The start of the messages of a file that is no Syscal file, and of one
// that ends inside a record (what: "its configuration record").
inline constexpr const char *BadFile = "Bad input SysCal file";
std::string endsInside(const std::string &what);

} // namespace syscal

// The full name of the template header file (PathToExe/tolvane.bin).
std::string templateFileName();

// Loads the template header into Sign and Config (Config.nElectrod := 40,
// Status := 2). On failure Sign, Config and Status are left as they were,
// the failure is told through prompter() and the result is false.
bool ReadTolvane_bin();
