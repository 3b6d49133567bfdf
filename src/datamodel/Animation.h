#pragma once
// The order in which the array animation shows the readings.
//
// With several subsets the readings go by their sequence number when the
// numbers are 1..Ndata once each; otherwise in data order. Tests:
// tests/datamodel/test_animation_order.cpp.

#include <string>
#include <vector>

// The readings (1-based indexes into Data), one entry per reading: with
// several subsets in the order of their numbers in the sequence (nDatai)
// when those number the readings 1..Ndata once each, otherwise (one subset,
// numbers repeated by several files, numbers out of range) in their order
// in the data set.
std::vector<long> AnimationOrder();

// The file name of frame i: i with zeros in front to at least 3 digits and
// ".bmp".
std::string AnimationFrameName(long i);

// The title of the folder chooser for the saved frames.
inline constexpr const char *AnimationFolderTitle = "Folder for the animation frames";
// The question before frames are replaced: present of the frames 1..count
// are files in folder already ("1 file ... Replace it?", "2 files ...
// Replace them?", "the frame 001.bmp" of a single frame).
std::string AnimationReplaceText(const std::string &folder, long present, long count);
