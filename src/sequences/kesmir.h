#pragma once
// The station-layout export: the loaded sequence as an injection-by-
// injection protocol for a multi-station instrument. Electrodes are served
// in segments of 24 by at most 5 stations in a row; each station has four
// receivers of two inputs, and an electrode of another station reaches a
// receiver over two bus lines between neighbouring stations (odd electrodes
// on line 1 and the first input, even ones on line 2 and the second input).
// The quadripoles are grouped into injections (one current pair each),
// every potential pair is placed on a receiver, and two files are written
// into the program's folder: the XML protocol "tresna.xml" and the listing
// "kesmir.txt" of every injection's receiver wiring.
//
// SaveXML_Kesmir runs KesmirRefusal first (a sequence, at most 120
// electrodes, every M and N present and on the line, every quadripole of the
// last load with its reading; a refusal is one message, nothing written or
// changed), then writes both files into KesmirFolder(), and only when both
// stand puts the new order into Quadro and the readings' nDatai. The
// placement steps are members of one run object in kesmir.cpp. Test seam:
// KesmirFolderScope puts another folder in place of PathToExe.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

inline constexpr int SegmentLength = 24; // electrodes per station
inline constexpr int nMaxStation = 5;    // stations at most (electrodes 1..120)

// Connection codes held in receiver inputs and bus outputs: 0 nothing,
// 1..24 an electrode of the station itself by its number within it, and
// the bus codes below.
inline constexpr std::uint8_t aLeftMin = 25;  // bus line 1 coming in from the left
inline constexpr std::uint8_t aLeftNin = 26;  // bus line 2 coming in from the left
inline constexpr std::uint8_t aRightMin = 27; // bus line 1 coming in from the right
inline constexpr std::uint8_t aRightNin = 28; // bus line 2 coming in from the right
inline constexpr std::uint8_t aLeftAin = 29;  // declared; not used by the export
inline constexpr std::uint8_t aRightAin = 30; // declared; not used by the export
inline constexpr std::uint8_t aBin = 31;      // transmitter side only (never printed)

// The names of the bus codes 25..31.
extern const FArr<std::string, 25, 31> INOUTtxt;

// One station. The transmitter-side fields belong to the record; no output
// depends on them.
struct tStation
{
    FArr<std::uint8_t, 1, 8> Receiver;         // 2r - 1: receiver r's first input, 2r its second
    FArr<std::uint8_t, 1, 2> Transmitter;
    std::uint8_t TransmitterNumber = 0;
    std::uint8_t ReceiverNumber = 0;           // receivers in use, 0..4
    FArr<std::uint8_t, 1, 4> ReceiverFrequency; // 1: the receiver reports a reading
    FArr<std::uint8_t, 1, 2> OutLeft;          // code put on bus line 1 / 2 towards the left
    FArr<std::uint8_t, 1, 2> OutRight;         // ... towards the right
    FArr<std::uint8_t, 1, 2> OutALeftRight;
    std::uint8_t OutB = 0;
    FArr<bool, 1, 4> KeyOfevenMNlength;        // receiver r works as a pair with r + 1
    FArr<bool, 1, 2> KeyLeftIn;                // bus line 1 / 2 from the left is taken
    FArr<bool, 1, 2> KeyRightIn;               // ... from the right
    FArr<std::int32_t, 1, 4> RxSign;           // +1, or -1 when M and N were exchanged
    bool operator==(const tStation &) const = default;
};
using tStations = FArr<tStation, 1, nMaxStation>;

// What the current injection has placed so far, and the working copy of one
// placement attempt. Both keep their contents between exports.
extern tStations Station, TestStation;

enum tTypeMN : std::uint8_t
{
    NormalMN = 0, // M odd, N even
    OddMN = 1,    // both odd
    EvenMN = 2,   // both even
};
extern tTypeMN TypeMN;

// Which station is tried for a pair.
enum tTypeStatMN : std::uint8_t
{
    StatM = 0,
    StatN = 1,
    StatBetween = 2,
};

// Resets Station[n] (1..5): everything 0 or false, RxSign 1.
void ClearStation(std::uint8_t n);
// The station of sequence electrode n and its number within the station
// (1..24); both 0 for n = 0.
int GetNstation(int n);
std::uint8_t GetElectrodeNumber(int n);

// ----------------------------------------------------- the export as data

// What the export starts from: the electrode count and the quadripoles of
// the last load in their order, each with its good/bad flag.
struct tKesmirInput
{
    int nElectrod = 0;
    std::vector<tDispositif> Quads; // quadripole 1 first
    std::vector<bool> Bad;          // the reading of that quadripole is bad
};

struct tKesmirRx
{
    int M = 0, N = 0;      // after any exchange
    int nStatMN = 0;       // station of the receiver
    int WorkRX = 0;        // receiver that reports the reading
};

struct tKesmirInjection
{
    int Number = 0;
    int A = 0, B = 0;      // after a single current electrode went to A
    std::vector<tKesmirRx> Rx;
};

struct tKesmirLayout
{
    std::vector<tKesmirInjection> Injections;
    std::vector<tDispositif> Quads; // the new order, with the edits
    std::vector<long> Order;        // Order[k]: index in the input of the quadripole now at k
    std::string Listing;            // "kesmir.txt" (CR LF)
    std::string Xml;                // "tresna.xml" (UTF-8, indented)
};

// The placement of every injection, the new quadripole order and both
// files' texts. Uses Station, TestStation and TypeMN as working state.
tKesmirLayout StationLayout(const tKesmirInput &in);

// ------------------------------------------------ the export on the data set

// Why the loaded data set cannot be exported (empty: it can): nothing
// loaded, more than 120 electrodes, a current electrode outside the line, an
// absent potential electrode or one outside 1..Config.nElectrod, a
// quadripole of the last load without its reading.
std::string KesmirRefusal();

// The folder the two files go to: PathToExe, or the folder a test put in
// its place.
std::string KesmirFolder();
class KesmirFolderScope
{
public:
    explicit KesmirFolderScope(std::string folder);
    ~KesmirFolderScope();
    KesmirFolderScope(const KesmirFolderScope &) = delete;
    KesmirFolderScope &operator=(const KesmirFolderScope &) = delete;

private:
    std::string old_;
    bool wasSet_ = false;
};

// The export: refuses through the prompter (nothing written, nothing
// changed) when KesmirRefusal names a fault; otherwise writes "kesmir.txt"
// and "tresna.xml" into KesmirFolder(), replacing older files, and then puts
// the new order and edits into the last load (Quadro, each reading's
// nDatai). A file that cannot be written throws IoError naming it, with the
// data set unchanged. No message on success; nothing is redrawn. True when
// both files were written.
bool SaveXML_Kesmir();
