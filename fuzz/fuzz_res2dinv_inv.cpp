// Res2dInv inversion results (OpenRes2dInv_Inv), read over a data set
// loaded first from a fixed Res2dInv data file (Wenner readings, with or
// without chargeability as the input's bytes choose), as a response or as
// synthetic data.
#include "FuzzSupport.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/res2dinv_inv.h"
#include "platform/Prompter.h"

namespace {

// Four readings in the layout the iRes2dInv entry loads. IPData is the same set with one more
// value per reading line and header lines announcing it.
const char *const PlainData = "w\r\n1\r\n1\r\n4\r\n0\r\n0\r\n10 1 100\r\n11 1 110\r\n12 1 120\r\n10 2 130\r\n"
                              "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
const char *const IPData = "w\r\n1\r\n1\r\n4\r\n0\r\n1\r\nChargeability\r\nmV/V\r\n0.12,1\r\n10 1 100 1\r\n"
                           "11 1 110 2\r\n12 1 120 3\r\n10 2 130 4\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

} // namespace

TOLVANE_FUZZ_HARNESS(res2dinv_inv)
{
    fuzz::BytePrompter p(data, size);
    // The first two bytes pick the fixture and the synthetic mode. The prompter keeps its
    // position, so questions during the read are answered from the bytes after them.
    const bool ip = p.next() & 1;
    const bool synthetic = p.next() & 1;
    {
        // An empty prompter keeps the fixture load independent of the input, so a failure here
        // belongs to the fixed file.
        fuzz::BytePrompter fixture(nullptr, 0);
        if (!fuzz::openAndCheck(iRes2dInv, fuzz::writeFile("w.dat", ip ? IPData : PlainData), fixture))
            fuzz::fail("the fixed data set did not load", &fixture);
    }
    // These are taken after the fixture, so the read can be checked to leave the reading count and
    // the subset count unchanged.
    const long n = Vari.Ndata;
    const long nFiles = Vari.nFiles;
    const std::string inv = fuzz::writeFile("w.inv", std::string(reinterpret_cast<const char *>(data), size));
    {
        PrompterScope scope(&p);
        tInvResult r;
        try {
            r = OpenRes2dInv_Inv(inv, false, synthetic);
        } catch (const std::exception &x) {
            fuzz::fail(std::string("an error escaped the inversion-result reader: ") + x.what(), &p);
        }
        fuzz::expect(p.messages <= 1, "more than one message for one inversion result", &p);
        fuzz::expect(Vari.Ndata == n && Vari.nFiles == nFiles, "the inversion result changed the readings", &p);
        fuzz::checkConsistent(p);
        if (r.modelRead)
            fuzz::expect(Vari.KeyRo && Vari.nL >= 1 && Vari.nL <= nLmax,
                         "a model read with " + std::to_string(Vari.nL) + " layers", &p);
    }
    fuzz::resetAll();
    return 0;
}
