#pragma once
// Reader of the text exports of Prosys (the Syscal transfer program), with
// its columns found by name, alone or together with the Electre II
// sequence the readings were measured with (Syscal-Pro mode: each reading
// lands on its quadripole, quadripoles without a reading show up as
// readings without values).
//
// Columns are separated by tabs (when the header line holds a tab), by
// commas (when it holds a comma) or by runs of blanks; header and data
// lines are split alike, names and values lose the blanks around them.
// Only the known columns are read, wherever they stand; the others are
// passed over. Blank lines are skipped. A blank-separated export may begin
// with a "#" column and an "El-array" column whose values hold blanks.
//
// An export with "Mdly" and "TM1".."TMn" columns (ms) for its n IP windows
// brings its own windows: the first reading's delay and widths (readings
// with a window width of 0 or less carry none) become the IP windows, and
// readings that disagree with them are told of once.
//
// Entries 7 (Prosys export) and 9 (Syscal-Pro export with its sequence); in
// entry 9 each reading is matched to its quadripole by tQuadroFinder, an
// index by the electrodes at A and M that gives the matches of the in-order
// scan (the fuzz harness loads every input both ways). Large exports are read
// from a mapped file and parsed in place (separators found 64 bytes at a
// time, numbers by textscan::plainDecimal, prosysNumber giving StrToReal's
// values; blank lines dropped while the lines are found). A file of 2 MB and
// more is read in parts side by side, on as many threads as the processor
// runs at once (up to 8), four parts a thread: each part finds its own
// lines, the lines are numbered on from part to part, then each part reads
// its readings straight into its stretch of Data (a plain export; the
// readings of a Syscal-Pro export are matched in file order, one after the
// other). The read is the one a single pass gives: the first refusal in the
// file is told, the windows are the first reading's and the first line that
// differs is named. A file of 16 MB and more is mapped without its pages
// made present at once, and each 2 MB block of it goes back to the system
// as soon as the parts reading in it are done (MappedFile::releaseWithin),
// so an open holds its readings and the blocks of the parts being read,
// not the file. A plain export's readings are grouped in place by
// MakeGeneralArrays.
// bench/bench_text_readers.cpp measures them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/Vari.h"

struct tReadRequest;

// The known column names, matched exactly and case-sensitively: "Spa.1" to
// "Spa.4", "Rho", "Dev.", "M", "Vp", "In", "Sp", "M1" to "M20".
inline constexpr int nParameters = 30;
extern const char *const ParameterStr0[nParameters];

// The IP window columns, matched as those: the delay "Mdly", then the
// widths "TM1" to "TM20".
inline constexpr int nWindowColumns = 21;
extern const char *const WindowStr[nWindowColumns];

// The header line with every "Spa. " turned into "Spa.".
std::string prepare_Sp_Point(std::string header);

// A quadripole taken reciprocally: A with M and B with N exchanged.
void Reciprocity(tDispositif &d);

// A number of an export: blanks around it are ignored, "." is the decimal
// point (also "," when decimalComma). The same value as StrToReal gives;
// false for anything StrToReal refuses.
bool prosysNumber(std::string_view text, bool decimalComma, float &value);

// The quadripoles of a measured sequence that the readings of a Syscal-Pro
// export are matched against (positions from the electrode table). find()
// gives the first quadripole not matched yet, in the sequence's order,
// whose electrodes stand at the reading's positions (taken reciprocally
// when the reading and the quadripole are of opposite kinds: one with its
// current pair shorter than half the potential pair, the other not; this
// only when both use four electrodes), marks it matched and returns its
// index 1..n; 0 when none does. Electrode 0 of a quadripole is absent and
// matches only an electrode the reading does not use. find() looks the
// candidates up by the positions of A and M; findInOrder() is the plain
// scan over all quadripoles, with the same result.
class tQuadroFinder
{
public:
    tQuadroFinder(const tQuadro &quadro, const tElectrod &electrode, long nElectrode);
    long find(const tData1 &r);
    long findInOrder(const tData1 &r);
    bool matched(long q) const { return used_[static_cast<std::size_t>(q)] != 0; }
    long size() const { return n_; }
    // While on, find() is the plain scan (off at the start): the fuzz
    // harness of these exports loads each input both ways and compares.
    static void setPlainScan(bool on);

private:
    bool passes(long q, const tData1 &r) const;
    float pos(long e) const;
    void electrodesAt(float x, std::vector<long> &out) const;
    long take(long q);

    const tQuadro &quadro_;
    long n_ = 0;
    std::vector<float> x_;                          // [0] absent, [e] position of electrode e
    std::vector<std::pair<float, long>> sorted_;    // electrodes by position
    std::vector<std::uint32_t> keys_;               // electrode pairs (A or B with M or N), sorted
    std::vector<std::uint32_t> start_;              // keys_[k]'s quadripoles: list_[start_[k] .. start_[k+1])
    std::vector<std::int32_t> list_;
    std::vector<std::uint32_t> open_;               // first entry of each key's list that may be open
    std::vector<std::uint8_t> used_;                // [q] matched
    long firstOpen_ = 1;
    mutable std::vector<long> ea_, em_, cand_;
};

// The open dialog's entry points: reads req.fileName as a Prosys export; with
// KeyPro first asks for the sequence ("Read original sequence") through the
// prompter. True when the file was read.
bool ReadFile_TXTBIN(std::uint8_t nFilesOld, bool KeyPro, const tReadRequest &req);

// The readers of the open dialog's entries "Data from Prosys" and "Data
// from Syscal-Pro".
bool ReadFile_Prosys(const tReadRequest &req);
bool ReadFile_SyscalPro(const tReadRequest &req);
