// The template header tolvane.bin (ReadTolvane_bin): the input is the
// template; when it is taken, a small fixed Electre II sequence is opened
// with it, so that the template's records pass through a whole load.
#include <filesystem>

#include "FuzzSupport.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"

TOLVANE_FUZZ_HARNESS(template_header)
{
    // PathToExe is saved, then pointed at a scratch folder where the input is written as
    // tolvane.bin. The saved value is restored at the end.
    const std::string exeDir = Vari.PathToExe;
    const std::string dir = fuzz::scratchDir() + "/template";
    std::filesystem::create_directories(dir);
    Vari.PathToExe = dir;
    fuzz::writeFile("template/tolvane.bin", std::string(reinterpret_cast<const char *>(data), size));

    fuzz::BytePrompter p(data, size);
    {
        PrompterScope scope(&p);
        // This snapshot lets a refused template be checked to leave Sign, Config and Status
        // untouched. A taken one must set Status 2 and 40 electrodes without any message.
        const tSign signBefore = Vari.Sign;
        const tConfig configBefore = Vari.Config;
        const float statusBefore = Vari.Status;
        if (ReadTolvane_bin()) {
            fuzz::expect(Vari.Status == 2 && Vari.Config.nElectrod == 40, "template taken without its start values",
                         &p);
            fuzz::expect(p.messages == 0, "a message for a template taken", &p);
        } else {
            fuzz::expect(Vari.Sign == signBefore && Vari.Config == configBefore && Vari.Status == statusBefore,
                         "a refused template changed the data set", &p);
            fuzz::expect(p.messages == 1, "a refused template without exactly one message", &p);
        }
    }
    fuzz::resetAll();
    // This is set again after the reset, so the fixed sequence below is opened with the scratch
    // folder in place.
    Vari.PathToExe = dir;
    fuzz::BytePrompter q(data, size);
    // Five electrodes in a line and three quadripoles, opened with a fresh prompter on the same
    // bytes.
    const std::string seq = fuzz::writeFile("template/seq.txt", "# X Y Z\r\n1 0 0 0\r\n2 5 0 0\r\n3 10 0 0\r\n"
                                                                  "4 15 0 0\r\n5 20 0 0\r\n# A B M N\r\n"
                                                                  "1 1 4 2 3\r\n2 2 5 3 4\r\n3 1 0 2 0\r\n");
    fuzz::openAndCheck(iSeqElectreII, seq, q);
    fuzz::resetAll();
    Vari.PathToExe = exeDir;
    return 0;
}
