#pragma once
// The data set: document and configuration headers, electrodes,
// quadripoles, readings, subsets, derived tables, scratch pseudo-section
// grids, the inversion model and the mode flags, all held in one global
// object `Vari`, plus the number helpers every part of the program uses.
//
// The part a load replaces is the base struct tLoadedSet; Vari.loaded() is
// that part as one value, with operator== for tests. An append (tLoadMerge,
// Merge.h) keeps a copy of it (the readings moved aside, not copied) and puts
// it back whole when it takes nothing, so a member added to tLoadedSet is
// covered without further code: put a field there when a load replaces it, in
// tVariState when it is an option, scratch or view state. The IP windows are
// Vari.IP (tIPWindows, IPwindowSet.h; the global names AllWindow, IPOptions,
// IPwindow and IPtimes of IPwindows.h are references to its members), so a
// refused append puts them back with the rest and a file a load does not take
// leaves them as they were; every open and the designer's new sequence start
// from Vari.IPStart, and a reader with windows of its own replaces them.
// Vari.reset() brings back the program's start state, the data set's globals
// outside Vari included (ArraysSet, KeyNoData, KeyMultinodes, TmpQuadro);
// tests call it between cases.
//
// A reading tData1 is its head tData1Head (every field but the IP windows;
// array recognition and the array-set rules work on heads) plus IPtime, a
// tTimeArray: a data set without windows holds 120 bytes a reading, and the
// values of the windows a reader makes room for (room(n)) live on the heap
// beside it. Code that only reads windows reads them through a const
// reference (a const read beyond the values held gives 0 and makes no room),
// and a reader writes windows only for files that have them. tData keeps its
// readings with ZeroBlockAllocator (platform/Arr1.h).
//
// Every fast number path of the readers and StrToReal turns the digits and
// the count of decimals into a single by one function, decimalValue;
// roundHalfAway is std::round without the library call.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/IPwindowSet.h"
#include "platform/Arr1.h"
#include "platform/FixedArr.h"

// ---------------------------------------------------------------- capacities
inline constexpr long nMax = 200000;      // readings, quadripoles, raw readings
inline constexpr long nElMax = 2000;      // electrodes and electrode positions
inline constexpr long nEl_Allmax = nElMax;
inline constexpr long nABmax = 500;       // distinct (spacing, MN) pairs; grid columns
inline constexpr long nVesMax = 1000;     // distinct datum positions; grid rows
inline constexpr long nLmax = 52;         // model layers
inline constexpr long nFilesMax = 64;     // subsets
inline constexpr long nArraysMax = 10;    // array codes
inline constexpr long nTimeMax = 100;     // IP windows of a reading; time sets
inline constexpr long CommLength = 48;    // characters of tSign::Comment
inline constexpr float epsion = 0.001f;   // tolerance of Equal

// ----------------------------------------------------------------- markers
inline constexpr float AbsentCoord = -1e16f;       // electrode not used by a reading
inline constexpr float AbsentLimit = -1e15f;       // any coordinate below is absent
inline constexpr float EmptyCell = -2e14f;         // empty pseudo-section cell
inline constexpr float EmptyCellLimit = -1e14f;    // any value below is empty
inline constexpr float EmptyAnomaly = -1e15f;      // empty anomaly / difference cell

inline bool isAbsent(float x) { return x < AbsentLimit; }
inline bool isEmptyCell(float v) { return v < EmptyCellLimit; }

// ----------------------------------------------------------- quality marks
inline constexpr std::uint8_t erBad = 100;       // no usable value
inline constexpr std::uint8_t erRepeat = 254;    // repeats a quadripole of an earlier sequence
inline constexpr std::uint8_t erNoValue = 255;   // sequence entry without a value
inline constexpr std::uint8_t erDeleteMask = 253;
// Deleting and restoring a reading are one toggle.
inline std::uint8_t toggleDelete(std::uint8_t er) { return static_cast<std::uint8_t>(er ^ erDeleteMask); }

// ----------------------------------------------------------------- records
// The IP windows (or time-lapse resistivities) of one reading, 1..100.
// The values live apart from the reading and only as many as were
// written: a data set without windows carries none and one with twenty
// windows twenty a reading; a value never written reads as zero. Writing
// beyond the values held makes room for it. Copies are deep, moves cheap.
class tTimeArray
{
    static constexpr long Lo = 1, Hi = nTimeMax;

public:
    static constexpr long low() { return Lo; }
    static constexpr long high() { return Hi; }

    tTimeArray() = default;
    tTimeArray(const tTimeArray &o) : p_(o.p_ ? copyOf(o.p_.get(), o.size()) : nullptr) {}
    tTimeArray(tTimeArray &&) noexcept = default;
    tTimeArray &operator=(const tTimeArray &o)
    {
        if (this == &o)
            return *this;
        if (!o.p_)
            p_.reset();
        else if (p_ && size() == o.size())
            std::copy_n(o.p_.get() + 1, o.size(), p_.get() + 1);
        else
            p_.reset(copyOf(o.p_.get(), o.size()));
        return *this;
    }
    tTimeArray &operator=(tTimeArray &&) noexcept = default;

    float &operator[](long i)
    {
        check(i);
        return room(i)[i - Lo];
    }
    const float &operator[](long i) const
    {
        check(i);
        return i <= size() ? p_[static_cast<std::size_t>(i)] : zero();
    }
    void fill(float v)
    {
        if (v != 0.0f)
            std::fill_n(room(Hi), Hi, v);
        else if (p_)
            std::fill_n(p_.get() + 1, size(), 0.0f);
    }
    // Values 1..n (n <= 100) writable, the first at the pointer returned
    // (nullptr when none is held and n < 1); the ones held before keep their
    // values, the new ones are zero.
    float *room(long n)
    {
        if (n > Hi) [[unlikely]]
            throwIndexOutOfRange(n, Lo, Hi);
        if (n > size())
            grow(n);
        return p_ ? p_.get() + 1 : nullptr;
    }
    // The number of values held (1..size() may be non-zero).
    long size() const { return p_ ? static_cast<long>(p_[0]) : 0; }
    // True once a value has been written (or the array copied from one).
    bool held() const { return p_ != nullptr; }
    bool operator==(const tTimeArray &o) const
    {
        const long n = std::max(size(), o.size());
        for (long i = Lo; i <= n; ++i)
            if ((*this)[i] != o[i])
                return false;
        return true;
    }

private:
    // p[0] holds the count (a whole number, exact as a float), p[1..count]
    // the values.
    static float *copyOf(const float *v, long n)
    {
        float *p = new float[static_cast<std::size_t>(n) + 1];
        std::copy_n(v, n + 1, p);
        return p;
    }
    void grow(long n)
    {
        // Writes one after another grow the block a few times, not each time.
        const long old = size();
        const long want = std::min(Hi, std::max(n, old + old / 2));
        float *p = new float[static_cast<std::size_t>(want) + 1]();
        if (p_)
            std::copy_n(p_.get() + 1, old, p + 1);
        p[0] = static_cast<float>(want);
        p_.reset(p);
    }
    static const float &zero()
    {
        static const float z = 0.0f;
        return z;
    }
    static void check(long i)
    {
        if (i < Lo || i > Hi) [[unlikely]]
            throwIndexOutOfRange(i, Lo, Hi);
    }
    std::unique_ptr<float[]> p_;
};

// One reading without its IP windows: every field that the classification,
// the grouping and the derived tables read. A reader may keep its readings
// in this form until it knows their order in the data set.
struct tData1Head
{
    float Rho_A = 0;          // apparent resistivity; in a sequence without values: K
    float xi = 0;             // datum position
    float ri = 0;             // spacing (meaning by array code)
    float MN_i = 0;           // potential dipole length
    float er_real = 0;        // error in percent as read
    std::uint8_t er = 0;      // quality mark
    std::uint8_t KeyArr1 = 0; // array code 1..10
    std::uint8_t nElectrodes = 0;
    std::int32_t nABi = 0;    // index into AB/MN
    std::int32_t nPKi = 0;    // index into Pk
    std::int32_t nDatai = 0;  // number within its sequence (1-based)
    std::int32_t nDataPro = 0;// line number in a Prosys / Syscal-Pro export
    std::int32_t nABSG1 = 0;  // current-pair group number
    float xA = 0, xB = 0, xM = 0, xN = 0;
    float ya = 0, yb = 0, ym = 0, yn = 0;
    float Idata = 0;          // current, mA
    float Vdata = 0;          // voltage, mV
    float Eta_A = 0;          // apparent (global) chargeability
    float SPdata = 0;         // self-potential
    float KarrayBorehole = 0; // geometric factor after the borehole correction
    float Rho_A_Synth = 0;    // model response: resistivity
    float Eta_A_Synth = 0;    // model response: chargeability
    bool KeyTimeIP1 = false;
    bool KeyLineDel = false;  // its delete mark was set by deleting its spacing line
    bool operator==(const tData1Head &) const = default;
};

// One reading (copied whole between arrays).
struct tData1 : tData1Head
{
    tTimeArray IPtime;        // IP windows, or time-lapse resistivities (RoTime)

    tTimeArray &RoTime() { return IPtime; }
    const tTimeArray &RoTime() const { return IPtime; }
    bool operator==(const tData1 &) const = default;
};

// One quadripole: electrode numbers (0 = not used) and its geometric factor.
struct tDispositif
{
    std::int16_t eA = 0, eB = 0, eM = 0, eN = 0;
    std::int16_t KeyK = 0;    // non-zero: K is given
    float K = 0;
    bool operator==(const tDispositif &) const = default;
};

struct tElectrode
{
    std::int16_t numb = 0;
    float x = 0, y = 0, z = 0;
    std::int16_t fill = 0;
    bool operator==(const tElectrode &) const = default;
};

using tTitre = CharField<10>;
using tAuthorSt = CharField<32>;

struct tConfig
{
    std::uint8_t MinStack = 0;
    std::uint8_t Error = 0;
    std::int16_t nElectrod = 0;
    std::int16_t Temps = 0;
    std::int16_t MaxStack = 0;
    std::int16_t fill = 0;
    std::int32_t nQuadripole = 0; // 16-bit in the Syscal configuration record
    tTitre titre;
    float Area = 0;
    float Line = 0;
    bool operator==(const tConfig &) const = default;
};

struct tSign
{
    CharField<5> Signature;   // "_DOC_"
    CharField<20> title;
    std::int16_t Version = 0;
    std::int32_t DateCr = 0, Fill1 = 0, DateMd = 0, Fill2 = 0, Taille = 0;
    tAuthorSt Author;
    CharField<CommLength> Comment;
    std::uint8_t Flag = 0;    // non-zero: Syscal resistivities taken as absolute values
    std::int32_t AlphaK = 0;
    CharField<10> pipo;
    std::uint16_t TypeDoc = 0, TypeVue = 0, Etat = 0;
    std::uint8_t b = 0;
    bool operator==(const tSign &) const = default;
};

struct tDataList
{
    std::int32_t nData1 = 0;    // first reading (1-based into Data)
    std::int32_t NdataLst = 0;  // last reading
    std::uint8_t KeyArray1 = 0; // array code of the subset
    bool operator==(const tDataList &) const = default;
};

struct tVie { float V = 0, i = 0; std::int16_t err = 0; bool operator==(const tVie &) const = default; };
struct tViePP
{
    float V = 0, i = 0;
    std::int16_t err = 0;
    FArr<std::int16_t, 1, 4> pp;
    bool operator==(const tViePP &) const = default;
};

// --------------------------------------------------------- array types
// Sized to the readings loaded (at most nMax); a large one in a block of its
// own, zero as the system hands it over.
using tData = Arr<tData1, 1, ZeroBlockAllocator<tData1>>;
using tQuadro = Arr1<tDispositif>;
using tElectrod = Arr1<tElectrode>;  // nElMax entries
using t_ViePP = Arr1<tViePP>;
using tABf = FArr<float, 1, 500>;
using tPK = FArr<float, 0, 1000>;
using tProf = Grid2<float>;          // [datum position 1..1000][spacing level 1..500]
using tDataNumb = Grid2<std::int32_t>;
using tRo = Grid2<float>;            // [model position 1..1000][layer 1..52]
using pProf = std::unique_ptr<tProf>;
using pDataNumb = std::unique_ptr<tDataNumb>;

// Fresh grids of the pseudo-section size, all cells empty / zero.
pProf newProf();
pDataNumb newDataNumb();
// Vari.ProfTMP and Vari.ProfTmp_2, the grids a section is built into, made
// when missing.
void EnsureTmpProfs();

// ----------------------------------------------------------- enumerations
enum tSectType { Rok = 0, Dif = 1, Ip = 2, IPtimeSect = 3, Dif_IP = 4 };
enum tVoltage { RokA = 0, VoltageA = 1, CurrentA = 2, AccuracyA = 3 };
enum : std::uint8_t {
    smResist = 0, smIP = 1, smVoltage = 2, smCurrent = 3, smAccuracy = 4,
    smMisfitRo = 5, smTeorRo = 6, smTeorIP = 7, smMisfitIP = 8
};
// Captions of the section modes 0..8 ("Section mode" group, legend titles).
extern const char *const SectionModeNames[9];

// ------------------------------------------------------ array-code tables
extern const char *const Arrays[nArraysMax + 1];     // [1..10] names
extern const char *const Arrays_r[nArraysMax + 1];   // spacing labels
extern const char *const Titres[nArraysMax + 1];     // short titles
extern const char Kust[nArraysMax + 1];              // one-letter kind for 1D export
extern const float ArraysDepthCoeff[nArraysMax + 1];
extern const std::uint8_t Key2Key[nArraysMax + 1];   // Res2dInv array type -> array code

// ------------------------------------------------------------ options
// The Options-menu choices and the table window's limits that the data
// set operations read. The windows show and set them; the defaults are the
// program's start values.
enum class tRounding : std::uint8_t { None, Meter, HalfMeter, PlusHalfMeter, Decemeter, Centimeter };
enum class tPoleDipoleRef : std::uint8_t { MN, Center, A };          // "Pole-dipole" > "MN", "Center", "A"
enum class tAsymmetric : std::uint8_t { Gradient, Gradient2, ForcePD, ForceDipoleDipole };
enum class tSymmetricPD : std::uint8_t { Schl_A_MNB, Schl_AMN_B };   // "Schl->A_MNB", "Schl->AMN_B"

struct tOptions
{
    tRounding Rounding = tRounding::None;                 // "Round off"
    tPoleDipoleRef PoleDipoleRef = tPoleDipoleRef::MN;    // datum position of codes 4, 5, 9, 10
    tAsymmetric Asymmetrical = tAsymmetric::Gradient;     // "Asymmetrical as ..."
    tSymmetricPD SymmetricAsPD = tSymmetricPD::Schl_A_MNB;// symmetric arrays forced to pole-dipole
    int ErrE = 5;            // quality limit "Max. q (%)", 0..99: a mark above it is bad
    float Min_Ro = 0;        // apparent resistivity limits
    float Max_Ro = 1e6f;     //   (start value from the settings file's default)
    float MinDu = 0;         // |voltage| limit, mV (readings with voltage and current)
    float Min_I = 0;         // |current| limit, mA
    float Min_IP = -100;     // chargeability limits (IP data)
    float Max_IP = 100;
    std::uint8_t Ksp = 1;    // interpolation width in electrode spacings: 1, 2, 3 or 100
    bool MFbox = false;      // "M-factor": the chargeability grid shows the metal factor
    bool UnitedSection = true; // "United sections": one section per array type
    int ScaleIndex = 1;      // section options' "Scale": 0 "Linear", 1 "Logarithmic" pseudo-depth axis
    // Check items of the main window read by the writers and the views
    // (the menu keeps them in step with its check marks).
    bool ModelRefinement = true;    // "Model refinement"
    bool SaveResistance = false;    // "Save options" > "Save resistance"
    bool RemoveIPdata = false;      //   > "Remove IP data"
    bool RemoveIPdecay = false;     //   > "Remove IP decay"
    bool MakePoleDipole = false;    //   > "Make pole-dipole"
    bool DataPointsOn = true;       // "Data points On/Off"
    bool SaveAnimation = false;     // "Save animation"
    std::string IPcaption = "mV/V"; // "IP caption": caption of the checked item
};

// ------------------------------------------------------------- the data set
// The part of the data set that a load replaces: the readings with their
// headers, subsets and flags, the tables derived from them, the IP windows,
// the topography, the inversion model, the time sets and the list of loaded
// files. An
// append keeps a copy of it and puts it back whole when nothing new is
// taken, so every member added here is covered without a list.
struct tLoadedSet
{
    tSign Sign;
    tConfig Config;
    tElectrod Electrode{nElMax};
    tQuadro Quadro;
    tData Data;
    t_ViePP viePP;
    tVie vie;
    long Ndata = 0;
    float Status = 0;
    bool ReadOnly = false;
    std::string FileName;
    std::uint8_t KeyArray = 0;
    std::uint8_t nFiles = 0;
    long nLastFiles = 0;
    FArr<tDataList, 1, nFilesMax> DataList;
    FArr<tConfig, 1, nFilesMax> ConfigList;
    FArr<tSign, 1, nFilesMax> SignList;
    long NBadData = 0;
    long nDouble = 0;
    std::uint8_t KeyIP = 0;
    bool KeySP = false;
    bool KeyResistance = false;
    bool KeyMultiIp = false;
    long nIPtimes = 0;
    // The IP windows of the readings with the preset selection and the
    // presets a reader fills (IPwindow, IPtimes, IPOptions, AllWindow).
    tIPWindows IP;
    long IPfromIndex = 0;
    float Ton = 1.0f, Toff = 1.0f;
    bool KeyRo = false;
    bool KeyBoreHoleData = false;
    // The remote-electrode correction is applied (the next use offers to
    // cancel it); every load clears it.
    bool KeyForCorrection = false;
    Arr1<float> El_All{nElMax};
    long nEl_all = 0;
    Arr1<float> Alti_all{nElMax};
    Arr1<bool> KeyEl_All{nElMax};
    Arr1<std::int16_t> numbEl_All{nElMax};
    tPK Pk;
    long nVES = 0;
    tABf AB, MN;
    long nAB = 0;
    long nOverlap = 0;
    FArr<std::int32_t, 1, 1000> nABp;
    float MinSpacing = 0;
    float ShiftX = 0;
    Arr1<float> xTopo{nElMax}, AltiTopo{nElMax};
    long nTopo = 0;
    long nL = 0;
    FArr<float, 0, 52> H;
    tRo Ro, Eta;                 // allocated when a model is loaded
    Arr1<tRo> Ro_Time;           // per time step, allocated when loaded
    long nTime = 0, nTimeFiles = 0;
    FArr<float, 1, 100> Times;
    long TimeLength = 0;
    std::uint8_t smMode = smResist;
    bool IPMode = false;
    // Altitude texts of the electrode grid: AltiText[i] is the altitude cell
    // of El_All[i] (i = 1..nEl_all), AltiText[0] the heading " Alt". Read
    // as numbers with "." by GetAlti and the writers; filled by FillAltiText
    // after every derivation, edited by the table window.
    std::vector<std::string> AltiText;
    // Items of the main window's file list (one per subset, list item k is
    // subset k + 1).
    std::vector<std::string> FileList;
    // The main window's comment memo as the last reader of a program's file
    // left it (Status 5: the title of the file, and the lines an inversion
    // result adds); the memo shows it after the load.
    std::string CommentText;
    // The iteration of an inversion result chosen last (0: none); a later
    // "Synthetic curves" takes the same one.
    long NumbIter = 0;
    // The readings carry the response of a loaded model (Rho_A_Synth,
    // Eta_A_Synth): the misfit and synthetic section modes have values.
    bool KeyResponse = false;

    bool operator==(const tLoadedSet &) const = default;
};

struct tVariState : tLoadedSet
{
    tVariState();
    // Back to the state at program start (grids kept and emptied), the
    // globals that belong to the data set included: the array codes met,
    // the merge and multinode flags and the protocol quadripoles.
    void reset();

    // The part that a load replaces, as one value.
    tLoadedSet &loaded() { return *this; }
    const tLoadedSet &loaded() const { return *this; }

    tData OldData, TMPData;      // readings gathered during a load
    std::string PathToExe;
    long NOldData = 0;
    pProf ProfTMP, ProfTmp_2;
    pDataNumb DataNumb;
    tPK PkTMP;
    tABf ABtmp, MNtmp;
    long nVESTMP = 0, nABTMP = 0;
    tPK PkSec;
    tABf ABsec, MNsec;
    long nVESsec = 0, nABsec = 0;
    long KeyTopo = 2;           // topography option (1 or 2), kept in the settings
    int SegmLength = 16;        // multinode cable length (0: multinodes off), kept in the settings
    bool KeyNW = true, KeyGradient = true;
    bool KeyInitSmallSect = true;
    std::string Res2dInvExt = ".dat";
    std::string GSline = "L0N";
    std::uint8_t nChannel = 1;
    float Xremote = 0, Yremote = 0;
    float X_borehole = 0;        // x of the borehole for the Res2dInv borehole form
    bool Key_XY_exch = false;
    bool KeySaveReciprocal = false, KeySwitcher = false, KeySwitcher2 = false;
    std::uint8_t Add_figure = 0;

    // Options and limits read by the derivation, the bad-reading test and
    // the grid builder (see tOptions).
    tOptions Options;
    // The IP windows every open starts from: the preset the user chose in
    // the IP parameters dialog or the settings file (2 s Arithmetic at a
    // fresh start), whatever the data loaded before brought.
    tIPWindows IPStart;
    // The list index of the active subset (-1: none).
    long IndexList = -1;

private:
    // Without the scratch grids (reset keeps its own).
    struct NoGrids {};
    explicit tVariState(NoGrids) {}
};

extern tVariState Vari;

// ----------------------------------------------------------- number helpers
// |x1 - x2| <= 0.001 on the exact difference of the two single values.
// 1.001 is not exactly representable (its single is 1.0010000467), so
// Equal(1.0, 1.001) is false while Equal(1.0, 1.0009) is true.
inline bool Equal(float x1, float x2)
{
    const double d = static_cast<double>(x1) - static_cast<double>(x2);
    return (d < 0 ? -d : d) <= 0.001;
}
float Dist(float x1, float y1, float x2, float y2);
float Log10(float InNumber);
float Power(float InNumber, float Exponent);
// The display text of a number: about five significant figures plus
// Vari.Add_figure extra digits (at most 3).
void RealStr5(float x, std::string &st);
std::string RealToStr(float r);

inline constexpr double DecimalPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
inline constexpr double DecimalInvPow10[9] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

// The decimal ±m / 10^frac (m < 2^53, frac <= 15) correctly rounded to
// single: the value StrToReal and every reader give a plain decimal, which
// is what rounding it to double and then to single gives (53 >= 2 x 24 + 2
// bits). With m < 2^24 and frac <= 8 one multiplication by the double
// nearest 10^-frac does it without a division: the product is within 2^-52
// (relative) of m / 10^frac, and no such decimal lies that close to a point
// halfway between two singles unless it is one, which it cannot be (it
// would need 25 significant bits, m / 5^frac has at most 24); its distance
// from one is at least 1 / (10^frac 2^25) relative, over 2^-52 for frac <= 8.
inline float decimalValue(std::uint64_t m, long frac, bool neg)
{
    float v; // DecimalInvPow10[0] is 1: whole numbers take the first way too
    if (m < (1u << 24) && frac <= 8)
        v = static_cast<float>(static_cast<double>(m) * DecimalInvPow10[frac]);
    else
        v = static_cast<float>(static_cast<double>(m) / DecimalPow10[frac]);
    return neg ? -v : v;
}

// Text to number with "." as the decimal point whatever the locale; true
// (and Res set) only when the whole text, blanks and backspaces at both
// ends ignored, is a number (no nan, inf or value beyond the single range).
bool StrToReal(std::string_view st, float &Res);
// Deletes blanks and backspace characters at both ends.
void Str_Real(std::string &st);
// "C:\a\b.dat" or "/a/b.dat" -> folder with its trailing separator, base name, ".dat".
void FSplit(const std::string &Path, std::string &Dir, std::string &Name, std::string &Ext);
