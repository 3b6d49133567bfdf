#pragma once
// The new-sequence designer without its window: the user's choices for an
// equally spaced line of electrodes (electrode count, spacing, array kind,
// the lines to measure per MN length), the texts and counts the window shows
// for them, and the sequence they make (electrodes and quadripoles with
// their geometric factors), which buildNewSequence puts into the data set.
//
// Counts and sequence come from one placement walk (GetAMN, GetAMN_sw), so
// they cannot differ; a placement with an electrode outside the line (or
// outside the three switch-box sets) is invalid for both. buildNewSequence
// (the window's Show) checks the quadripole count (at most nMax; only the
// Syscal writer refuses more than SyscalCountMax, its file's 16-bit field)
// and the electrodes (3 x nEl with the switch box, at most nElMax) and loads
// the template header before anything is cleared, so a refusal keeps the
// loaded data.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

inline constexpr int nLinesMax = 60;   // items of every list
inline constexpr int nMN_Max = 7;      // MN-length pages
// The MN lengths at start, in units of the spacing.
inline constexpr std::array<int, nMN_Max> ListMN_0{1, 3, 5, 7, 9, 15, 21};

// The nine array kinds (index of the "Type of array" choice).
enum tNewArrayKind : int {
    akPoleDipole = 0,
    akHalfWenner = 1,
    akWennerAlpha = 2,
    akWennerBeta = 3,
    akSchlumberger = 4,
    akDipoleDipole = 5,
    akSwitcherAMN = 6,
    akFastGradient = 7,
    akSwitcherShort = 8,
};
inline constexpr int nArrayKinds = 9;

// Captions of the kinds, index 0..8.
extern const char *const NewArrayCaptions[nArrayKinds];

using tLineChecks = std::array<bool, nLinesMax>;

struct tNewSeqChoice
{
    int nEl = 72;            // electrodes on the line
    float a = 5;             // electrode spacing in metres ("Multiplier")
    int Step = 1;            // distance between sounding centres, in electrodes (1 or 2)
    int Kind = akPoleDipole; // tNewArrayKind
    FArr<int, 1, nMN_Max> ListMN;       // MN length of each page, units of a
    int Offset = 0;          // remote-electrode offset of "Switcher-Short" (0..15)
    int Side = 1;            // 1: remote electrode after the last electrode, 2: before the first
    FArr<tLineChecks, 1, nMN_Max> Checked;   // lines checked on the MN-length pages
    tLineChecks WennerChecked{};             // lines checked in the Wenner list

    // The window's start choice: items 0..7 of the first list, Wenner items
    // 0, 1, 2, 4, ..., 16.
    tNewSeqChoice();

    // Laid out for a switch box with three sets of electrodes.
    bool KeySwitcher() const;
    // The kind measures the MN-length pages (else the Wenner list or nothing).
    bool usesMNPages() const;
    // Electrodes the sequence needs (3 x nEl with the switch box).
    int electrodesNeeded() const;
};

// MN length of the page with tag n (1 -> 1; 3, 5, 7, 9, 15, 21 -> entries
// 2..7 of ListMN; other tags 0).
int GetTag(const tNewSeqChoice &c, int n);
// Number of checked items of a list.
int GetNlines(const tLineChecks &list);

// The text of one list item (AM/MN, spacing and factor), without padding.
// Wenner-beta items show the factor of the records they make (their
// dipoles rearranged by the placement).
std::string GetStr(const tNewSeqChoice &c, float nA, float mn_);

// One quadripole of the current kind around the centre X; true when valid.
bool GetAMN(const tNewSeqChoice &c, float X, int n_a, int mn, int &nA, int &nM, int &nN, int &nB);
// The same for "Switcher-Short".
bool GetAMN_sw(const tNewSeqChoice &c, float X, int n_a, int mn, int &nA, int &nM, int &nN, int &nB,
               bool KeyAMN, bool KeyForward);

// Quadripoles of one list item (AM n_A, MN mn in units of a).
long GetNmeasur(const tNewSeqChoice &c, int n_A, int mn);
// Quadripoles of the whole choice (for "Fast gradient" its own count).
long GetNquadro(const tNewSeqChoice &c);

// The AM and MN (units of a) of item i of list k (1..7; 0 the Wenner list).
int itemAM(const tNewSeqChoice &c, int k, int i);
int itemMN(const tNewSeqChoice &c, int k, int i);

// The " Yes" marks of the MN-length lists 1..7 (list 1 has none): an item
// whose datum depth the previous list already covers by a checked or
// marked item.
FArr<tLineChecks, 1, nMN_Max> YesMarks(const tNewSeqChoice &c);

// Text width in pixels, as the window measures it.
using tTextWidth = std::function<int(const std::string &)>;
// s followed by blanks until width(s) >= px.
std::string padToWidth(std::string s, int px, const tTextWidth &width);
// The full text of item i of list k (0: Wenner): GetStr padded to 120
// pixels, then for a full rebuild " Yes" when marked, padding to 180 pixels
// and, for a checked item, " " and its count.
std::string listItemText(const tNewSeqChoice &c, int k, int i, bool yes, bool full,
                         const tTextWidth &width);

// Fast gradient on nEl electrodes.
struct tFastGradient
{
    int MNGradient = 1;
    int count = 0;
    int NMstart = 0;
};
tFastGradient fastGradient(int nEl);

// Texts of the window.
std::string pageCaption(const tNewSeqChoice &c, int k);       // RealToStr(L_k x a)
std::string dipoleLabel(const tNewSeqChoice &c, int k);       // "MN=...;  nLines=..."
std::string countLabel(long n);                               // "nQuadropoles=" n
std::string listHeading(int kind);
std::string helpText();

// The name of the sequence ("new_amn", ..., "Grad" + nEl, "COMx64_sh").
std::string sequenceName(const tNewSeqChoice &c);

// The sequence a choice makes: electrodes 1..nElectrod and quadripoles in
// the measuring order, each with KeyK 1 and K in metres.
struct tNewSequence
{
    std::string name;
    bool keySwitcher = false;
    std::vector<tElectrode> electrodes;
    std::vector<tDispositif> quadro;
};
tNewSequence makeSequence(const tNewSeqChoice &c);

// Most quadripoles one sequence may hold (the data set's capacity).
long maxNewQuadripoles();
// Show may build: 1 <= count <= the capacity and the electrodes fit.
bool canBuild(const tNewSeqChoice &c, long count);

// The command Show: checks the capacities first (a message and false,
// the loaded data kept), then empties the data set, takes the template
// header (a missing template: its message and false, the data kept), and
// puts the sequence into it: Sign.TypeDoc 768, the title, FileName (in
// folder, or alone when folder is empty), electrodes, quadripoles and the
// readings (Analyze). The caller hands the data set to the open dispatcher.
bool buildNewSequence(const tNewSeqChoice &c, const std::string &folder);
