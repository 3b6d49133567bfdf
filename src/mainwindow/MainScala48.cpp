// The main window's entry to the Scala-48 data reader.

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/scala48.h"
#include "mainwindow/Main.h"

bool TMain::ReadFile_d2d(std::uint8_t nFilesOld)
{
    tReadRequest req;
    req.fileName = Vari.FileName;
    req.files = {Vari.FileName};
    req.nFilesOld = nFilesOld;
    return runReader(openEntry(id2d), req);
}
