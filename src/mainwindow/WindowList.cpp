#include "mainwindow/WindowList.h"

#include <QEvent>
#include <QWindow>

#include <functional>

#include "table/ui/IPform.h"
#include "mainwindow/InfinityDlg.h"
#include "mainwindow/Main.h"
#include "ui/OKBottomDlg.h"
#include "mainwindow/XboreholeDlg.h"
#include "sequences/ui/New_PS.h"
#include "sequences/ui/ShortLongDlg.h"
#include "table/ui/ExcellForm.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/SPform.h"
#include "table/ui/TableForm.h"
#include "table/ui/medianXform.h"
#include "table/ui/medianIPform.h"
#include "views/ui/GraphForm.h"
#include "views/ui/LevelsForm.h"
#include "views/ui/PseudoForm.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectionOptionDlg.h"
#include "views/ui/SectXform.h"

namespace {

struct tWindowEntry
{
    const char *name;
    std::function<void()> create;   // empty: the window is not built yet
};

const tWindowEntry kWindows[] = {
    {"SectForm", [] { SectForm = new TSectForm(Main); }},        // array-configuration view
    {"New_PS", [] { New_PS = new TNew_PS(Main); }},              // new-sequence designer
    {"TableForm", [] { TableForm = new TTableForm; }},            // table window
    {"SectXform", [] { SectXform = new TSectXform(Main); }},     // pseudo-sections window
    {"SectionOptionDlg", [] { SectionOptionDlg = new TSectionOptionDlg(Main); }}, // section options
    {"OKBottomDlg", [] { OKBottomDlg = new TOKBottomDlg(Main); }}, // iteration picker
    {"medianIPform", [] { medianIPform = new TmedianIPform(Main); }}, // IP median filter
    {"PseudoForm", [] { PseudoForm = new TPseudoForm(Main); }},    // pseudo-section window
    {"PseudoMForm", [] { PseudoMForm = new TPseudoMForm(Main); }}, // its filter variant
    {"GraphForm", [] { GraphForm = new TGraphForm; }},            // P&C effects chart
    {"ShortLongDlg", [] { ShortLongDlg = new TShortLongDlg(Main); }}, // short/long spread dialog
    {"SmallSectXform", [] { SmallSectXform = new TSmallSectXform(Main); }}, // small sections window
    {"medianXform", [] { medianXform = new TmedianXform(Main); }}, // resistivity median filter
    {"SPform", [] { SPform = new TSPform(Main); }},               // SP chart
    {"IPform", [] { IPform = new TIPform(Main); }},               // IP parameters
    {"IPchartForm", [] { IPchartForm = new TIPchartForm(Main); }}, // IP decay chart
    {"InfinityDlg", [] { InfinityDlg = new TInfinityDlg(Main); }}, // remote-electrode dialog
    {"SmallSectX_IPform", [] { SmallSectX_IPform = new TSmallSectX_IPform(Main); }}, // IP time sections
    {"medianMultiIPform", [] { medianMultiIPform = new TmedianMultiIPform(Main); }}, // multi-time IP filter
    {"LevelsForm", [] { LevelsForm = new TLevelsForm(Main); }},    // levels dialog
    {"XboreholeDlg", [] { XboreholeDlg = new TXboreholeDlg(Main); }}, // borehole dialog
    {"ChooseForm", [] { ChooseForm = new TChooseForm(Main); }},   // difference chooser
    {"ExcellForm", [] { ExcellForm = new TExcellForm(Main); }},   // results workbook progress
};

} // namespace

void createWindows()
{
    for (const tWindowEntry &w : kWindows)
        if (w.create)
            w.create();
}

namespace {

// Activates the main window at the first exposure of another start window,
// which the window system may have given the keyboard.
class ActivateMainWhenExposed : public QObject
{
public:
    explicit ActivateMainWhenExposed(QWindow *w) : QObject(w), w_(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == w_ && e->type() == QEvent::Expose && w_->isExposed()) {
            w_->removeEventFilter(this);
            deleteLater();
            if (Main) {
                Main->raise();
                Main->activateWindow();
            }
        }
        return false;
    }

private:
    QWindow *w_;
};

} // namespace

void showStartWindows()
{
    if (!Main)
        return;
    Main->show();
    // The array-configuration view is visible from the start, under the main window.
    QWidget *later[] = {SectForm, TableForm};
    for (QWidget *w : later)
        if (w) {
            w->show();
            if (QWindow *h = w->windowHandle(); h && !h->isExposed())
                new ActivateMainWhenExposed(h);
        }
    Main->raise();
    Main->activateWindow();
}
