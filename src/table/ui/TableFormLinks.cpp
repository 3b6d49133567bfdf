// Links of the table window to the array-configuration view and to the IP
// decay chart: each side's hooks are pointed at the other's operations.

#include <QCheckBox>
#include <QObject>
#include <QSlider>

#include "datamodel/Vari.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"

// Two functions connect the table form to the section view and to the IP chart. LinkArrayView
// installs std::function hooks in both directions. LinkDecayChart combines hooks with Qt signal
// connections. Each does nothing if either pointer is null, and each ends with t->LinksChanged()
// once every hook is set.
void LinkArrayView(TTableForm *t, TSectForm *s)
{
    if (!t || !s)
        return;
    // The table asks the view.
    t->ArrayViewVisible = [s] { return s->isVisible(); };
    t->ArrayViewSelected = [s] { return s->nD; };
    t->ArrayViewPickReading = [s](long n) {
        // Readings are 1-based up to Vari.Ndata. Anything outside that range, 0 included, is
        // ignored before Vari.Data is indexed.
        if (n < 1 || n > Vari.Ndata)
            return;
        const tData1 &d = Vari.Data[n];
        // The pick is replayed as a left click at the reading's screen position, converted from
        // its xi and ri, so the view's own click handling runs with the table as sender.
        s->PaintBoxMouseDown(tPickSender::Table, Qt::LeftButton, s->GetXcoord(d.xi), s->Getycoord(d.ri));
    };
    t->ArrayViewPickElectrode = [s](float x) {
        // An electrode pick becomes a left click at the electrode's x with y 0, marked as sent by
        // the main window.
        s->PaintBoxMouseDown(tPickSender::MainWindow, Qt::LeftButton, s->GetXcoord(x), 0);
    };
    t->ArrayViewDelete = [s] { s->DeleteMClick(); };
    // The view asks the table.
    s->TableShowPick = [t](long nD) { t->ArrayViewPicked(nD); };
    s->TableFillRow = [t](long n) { t->FillRow(n); };
    s->TableAfterDelete = [t] { t->AfterArrayViewDelete(); };
    s->TableWheel = [t](int dir) { t->WheelRow(dir); };
    s->TableUpdate = [t] { t->repaint(); };
    t->LinksChanged();
}

void LinkDecayChart(TTableForm *t, TIPchartForm *c)
{
    if (!t || !c)
        return;
    t->DecayDrawPoint = [c](int n) { c->DrawPoint(n); };
    t->DecayShow = [c](bool on) {
        if (on)
            c->show();
        else
            c->hide();
    };
    c->TableRow = [t](std::vector<std::string> &headings, std::vector<std::string> &cells) {
        t->SelectedRowTexts(headings, cells);
    };
    // Passing t as the context object drops these connections when the table is destroyed.
    QObject::connect(c, &TIPchartForm::readingChanged, t, [t](int i) { t->FillRow(i); });
    QObject::connect(c, &TIPchartForm::globalChargeabilityRecalculated, t, [t](int from, int to) {
        // The table is redrawn first, and only then is its bar selection set to the recalculated
        // window range.
        t->FormShow(nullptr);
        t->SetIPBarSelection(from, to);
    });
    QObject::connect(c, &TIPchartForm::closed, t, [t] { t->DecayBox->setChecked(false); });
    t->LinksChanged();
}
