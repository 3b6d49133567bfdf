// The Scala-48 s2d protocol, in the layout of the s2d writer.

#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/S2dRecords.h"
#include "datamodel/Vari.h"
#include "import/ReadMessages.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/protocol_finish.h"
#include "import/scala48.h"
#include "import/syscal_binary.h"
#include "platform/BinaryIO.h"
#include "platform/TextEncoding.h"

namespace {

const char *const CrLf = "\r\n";

std::string badS2d(const std::string &why) { return std::string("Bad s2d file") + CrLf + why; }

// The last n characters of s (all of it when shorter).
std::string lastChars(const std::string &s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

void readS2d(const tReadRequest &req)
{
    using namespace scala48;
    tVariState &v = beginRead();

    BinaryReader r = openBinaryOrRefuse(req.fileName);
    if (r.size() < HeaderSize)
        refuseRead(badS2d("The file ends inside its header"));
    r.seek(OffsetCount);
    const std::uint32_t sN = r.u32();
    r.seek(OffsetSpacing);
    const std::uint32_t sSpacing = r.u32();

    // The record count decides how much is read: it must fit the protocol
    // table and the data set, and the file must hold that many records.
    const long most = std::min<long>(protocolQuadMax(), nMax);
    if (sN > static_cast<std::uint32_t>(most))
        refuseRead(badS2d("The header announces " + std::to_string(sN) + " records; at most " +
                          std::to_string(most) + " can be read"));
    const std::size_t records = (r.size() - HeaderSize) / RecordSize;
    if (records < sN)
        refuseRead(badS2d("The file ends inside record " + std::to_string(records + 1) + " of " +
                          std::to_string(sN)));
    if (sSpacing == 0)
        refuseRead(badS2d("The electrode spacing is 0"));

    const std::string comment = lastChars(fileNameText(req.fileName), 47);
    v.Sign.Comment.set(comment);
    v.Sign.Author.set(lastChars("S2d " + comment, 31));

    std::vector<tProtocolQuad> quads(sN);
    r.seek(HeaderSize);
    for (std::uint32_t k = 0; k < sN; ++k) {
        tProtocolQuad &q = quads[k];
        q.a = r.u8();
        q.m = r.u8();
        q.n = r.u8();
        q.b = r.u8();
        q.where = "record " + std::to_string(k + 1);
    }
    ProtocolFinish(quads, req.nFilesOld, static_cast<float>(sSpacing / 1000.0));
}

} // namespace

bool ReadFile_s2d(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    readS2d(req);
    return true;
}
