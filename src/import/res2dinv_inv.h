#pragma once
// Reader of Res2dInv inversion results for the loaded data set: the model
// of one chosen iteration (layer depths, resistivity and chargeability,
// per time set for a time-lapse inversion) sampled at the data set's datum
// positions, and the model response of every reading, or synthetic data
// made from that response with added normal noise.
//
// The file is found by its marker lines. The model is stored only when
// every layer was read, the response only when every line of it was read:
// a refusal leaves what was there before (the model stays when only the
// response fails). Limits of the tables (52 layers, 800 blocks per layer,
// 100 time sets) are refused with the message of the item.
//
// The iteration and noise pickers are prompter().pickNumber (caption line 1
// the label and the picker's title, further lines the picker's memo: the
// iteration table, or the numbers 1..n+1 and "Unknown INV format"; the noise
// level steps by 2); a new file is chosen with prompter().chooseFile and the
// filter "Inversion result|*.inv". The load (import/Load) reads the model and
// response after the data of a result file; "INV result" and "Synthetic
// curves" come through the main window (MainInv.cpp). The model state
// (NumbIter, KeyResponse, CommentText) is part of what a load replaces
// (datamodel/Vari.h).

#include <string>
#include <vector>

// The model value of one layer at x (GetRo): block values values[1..nB]
// (index 0 unused), block boundaries bounds[1..nB-1]; tolerance 0.01 m.
// On a boundary the mean of the two blocks: arithmetic with the flag,
// otherwise geometric.
float GetRo(const std::vector<float> &values, const std::vector<float> &bounds, bool arithmetic, float x);

struct tInvResult
{
    std::string fileName;    // the file read (the one chosen for a new file)
    bool modelRead = false;  // KeyRo set, the depths listed
    bool responseRead = false;
    bool synthetic = false;  // the readings were replaced by synthetic data
};

// The iteration picker's texts.
inline constexpr const char *InvIterationLabel = "Select the number of iteration or 0";
inline constexpr const char *InvNoiseLabel = "Select level of noice (%)";
inline constexpr const char *InvUnknownFormat = "Unknown INV format";
inline constexpr const char *InvSyntheticLine = "2D Syntetic data from Res2Dinv";
inline constexpr const char *InvFileFilter = "Inversion result|*.inv";

// OpenRes2dInv_Inv. fileName: the inversion result (with KeyNewInvFile the
// name the file choice starts from; the user picks the file through the
// prompter with the filter "Inversion result|*.inv", Cancel reads nothing
// and the chosen iteration is cleared afterwards). KeySyntetic: the
// readings are replaced by the response with noise (Vari.NumbIter chosen
// before is used). Messages go through prompter().
tInvResult OpenRes2dInv_Inv(const std::string &fileName, bool KeyNewInvFile, bool KeySyntetic);
