#pragma once
// Number texts with their precision given explicitly.
//
// RealStr5/RealToStr (Vari.h) format with the extra figures of the global
// Vari.Add_figure; the calls here take the extra figures as a parameter and
// leave the global alone, so a caller never needs to set and restore it.
//
// Who uses which: windows, tables, copied texts and settings values
// RealToStrFig; the files the writers produce RealToFileStr (110327.5 gives
// "110328", -0.00072847 gives "-0.00072847"; the Res2dInv forms R and N are
// RealToFileStr(x, 2) and (x, 3)); every fixed-decimal text (borehole table,
// Orvitrak profile, Electre II electrode lines, the table's copies)
// FixedDecimals. The program's windows take the user's locale, so nothing
// that writes or reads numbers may use printf or strtod: these functions,
// StrToReal, or std::to_chars / from_chars.

#include <string>
#include <vector>

// The display text of RealStr5 with `addFigures` extra digits (cut to 0..3).
std::string RealToStrFig(float x, int addFigures);

// A text with every digit written as "0": texts of one shape are equally
// wide wherever the font's digits are.
std::string DigitShape(std::string text);

// The shapes (DigitShape) of the widest texts RealToStrFig(x, addFigures)
// gives for the values x of one sign (negative or not) whose magnitudes lie
// in lo..hi (1e-8 < lo <= hi, finite), added to out: the texts of the two
// ends themselves, and for every rank of magnitude between them the text
// with all its figures (and the "1" with zeros a rounding up can give). The
// text of any such x is one of these or one of them with characters left
// out (trailing zeros dropped), so it is never wider, and a range whose
// ranks all hold a value with its last figure not zero gives the widest
// text exactly.
void RealToStrFigShapes(float lo, float hi, bool negative, int addFigures, std::vector<std::string> &out);

// The number text of the files the program writes: the text of
// RealToStrFig(x, addFigures), but never fewer than five significant figures,
// and always in plain decimal form (no exponent), so that readers of plain
// decimals read it and the value survives the round trip.
std::string RealToFileStr(float x, int addFigures);

// x with `decimals` fixed decimals and "." whatever the locale; a value that
// shows as zero has no sign ("0.00", not "-0.00").
std::string FixedDecimals(double x, int decimals);
