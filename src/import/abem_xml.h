#pragma once
// Reader of the ABEM XML protocols: a "Protocol" root whose "Sequence"
// elements hold "Measure" elements of one "Tx" (the current electrodes)
// and one or more "Rx" (the potential electrodes), each given as the text
// "first second"; "SpreadFile" names the operator, "Description" the
// comment.

#include <string>

class QDomNode;
struct tProtocolQuad;
struct tReadRequest;

#include <vector>

// The children of a Sequence element, each a Measure, into quads (the
// quadripoles of this Sequence only). False (message shown) at the first
// child that is not a Measure with children, or whose Measure fails.
bool GetProtocol(const QDomNode &sequence, std::vector<tProtocolQuad> &quads);
// The children of one Measure element: a Tx gives A and B, each Rx adds the
// quadripole A B M N (A = B = 0 before the first Tx). False (message shown)
// at the first child without children or whose values fail.
bool GetInjection(const QDomNode &measure, std::vector<tProtocolQuad> &quads);
// The two electrode numbers of a Tx or Rx element: its first child's text
// without the leading and trailing characters that are no digits, two
// words, both integers 0..32767. False (nothing shown) when they are not.
bool GetValues(const QDomNode &element, long &first, long &second);

// Reads the protocol req.fileName into a sequence without values
// (Status 2; electrodes 1 m apart). The encoding is the one the XML
// declaration names. False (data set empty) when the file holds no
// Sequence that reads well; the messages have been shown.
bool ReadFile_XMLABEM(const tReadRequest &req);
