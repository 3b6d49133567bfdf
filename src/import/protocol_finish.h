#pragma once
// The common end of the protocol readers (ABEM ORG and XML, Scala-48 s2d):
// the quadripoles a reader has collected by electrode numbers are checked,
// put into TmpQuadro and turned into a sequence without values (Status 2).

#include <cstdint>
#include <string>
#include <vector>

// One quadripole as a protocol file gives it (0 = electrode not used) and
// where it stands in the file, for messages ("line 7").
struct tProtocolQuad
{
    long a = 0, b = 0, m = 0, n = 0;
    std::string where;
};

// The most quadripoles a protocol file may hold (the size of TmpQuadro).
long protocolQuadMax();

// "Too many quadripoles in the protocol file" CR LF "Maximal number is 6000".
std::string tooManyQuadripolesText();

// Refuses (refuseRead) the first quadripole that cannot be measured: a
// negative electrode number, no current electrode (A and B both 0), no
// potential electrode (M and N both 0), or one electrode used twice. Also
// refuses an electrode number above nElMax ("Too many electrodes in
// data." CR LF "Maximal number - " nElMax) and more quadripoles than nMax
// or the size of TmpQuadro.
void checkProtocolQuads(const std::vector<tProtocolQuad> &quads);

// The protocol finish: checkProtocolQuads, the quadripoles into TmpQuadro
// (Ndata of them), the electrode line at the given step with Quadro and the
// readings (MakeElectrodeFromTMPQaadro), Config.Area, Line and Error 0,
// Status 2, Sign.Etat 768, the subsets after nFilesOld (MakeGeneralArrays),
// nLastFiles := nFiles, the title of the array, and the array view's
// rebuild. Refuses (refuseRead) when a step fails; then Quadro and the
// quadripoles of TmpQuadro are released again.
void ProtocolFinish(const std::vector<tProtocolQuad> &quads, std::uint8_t nFilesOld, float step);
