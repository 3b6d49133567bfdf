// The main window's part of reading a Res2dInv inversion result: the file
// name of the open dialog (or a file chosen now), the comment memo, the
// section modes of the model response. The reading itself is core
// (import/res2dinv_inv); the table's "INV results" page follows the
// notifier.

#include <QPlainTextEdit>
#include <QRadioButton>

#include "datamodel/Vari.h"
#include "import/res2dinv_inv.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"

using gui::qs;

void TMain::OpenRes2dInv_Inv(bool KeyNewInvFile, bool KeySyntetic)
{
    const std::string name = gui::pathBytes(OpenFileName);
    const tInvResult r = ::OpenRes2dInv_Inv(name, KeyNewInvFile, KeySyntetic);
    if (KeyNewInvFile && r.fileName != name && !r.fileName.empty())
        OpenFileName = gui::pathText(r.fileName);
    if (r.responseRead)
        ShowInvResponse();
}

void TMain::ShowInvResponse()
{
    // The memo shows the comment with the line the result adds.
    fillingHeader_ = true;
    QString t = qs(Vari.CommentText);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(t);
    fillingHeader_ = false;
    EnableResponseModes();
}

void TMain::InvResultClick() { OpenRes2dInv_Inv(true, false); }

void TMain::EnableResponseModes()
{
    const bool response = Vari.KeyResponse;
    smItems[5]->setEnabled(response);
    smItems[6]->setEnabled(response);
    smItems[7]->setEnabled(response && Vari.KeyIP != 0);
    smItems[8]->setEnabled(response && Vari.KeyIP != 0);
}
