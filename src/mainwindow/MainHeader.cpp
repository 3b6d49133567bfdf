// The main window's header panel: refresh from the active subset, the
// header edits, visibility by tag, the electrode grid of the table window,
// subset selection and the IP view.

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Subsets.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"

using gui::qs;
using gui::ls;

namespace {

QString num(long v) { return QString::number(v); }

// The window argument is ignored. The state comes only from views().MapOn.
bool isoOn(const TMain *) { return views().MapOn; }

// The number with three decimals, trailing zeros and a trailing point removed.
std::string fixed3(float v)
{
    // Fixed notation with three decimals fits the buffer even for the -1e15 fallback used below.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, r.ptr);
    // Zeros are stripped only after a decimal point, so "100" stays whole. For example, 2.500
    // becomes "2.5" and 3.000 becomes "3".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A small negative value such as -0.0004 prints as "-0.000", which trims to "-0" and is shown
    // as "0".
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace

// ------------------------------------------------------------- refresh

void TMain::ShowPictures(int code)
{
    for (int k = 1; k <= 11; ++k)
        Img[k]->setVisible(false);
    // Every picture stays hidden for codes outside 1..10. Code 8 shows picture 9 when
    // Gradientarray1 is checked.
    if (code < 1 || code > 10)
        return;
    int pic = (code == 8 && Gradientarray1->isChecked()) ? 9 : code;
    // The picture is shown only while the header panel is visible within this window.
    Img[pic]->setVisible(HeaderPanel->isVisibleTo(this));
}

void TMain::FormShow(QObject *)
{
    // The Done guard clears the flag on every return, including the early return when nothing is
    // loaded.
    fillingHeader_ = true;
    struct Done { bool &f; ~Done() { f = false; } } done{fillingHeader_};

    // 1. nothing loaded
    for (int k = 1; k <= 11; ++k)
        Img[k]->setVisible(false);
    // With no data, the writers and the header edits are disabled. The shift edit stays enabled.
    if (Vari.Status == 0) {
        for (QAction *a : {aSave, aABEM_org, aElecreII})
            a->setEnabled(false);
        AuthorT->setEnabled(false);
        AreaT->setEnabled(false);
        LineT->setEnabled(false);
        ShiftE->setEnabled(true);
        return;
    }

    // 2. document header
    AuthorT->setText(qs(Vari.Sign.Author.str()).left(AuthorT->maxLength()));
    // In status 5 the comment comes from CommentText with CRLF turned into LF. If CommentText is
    // empty, the memo keeps its text.
    if (Vari.Status != 5)
        Memo1->setPlainText(qs(Vari.Sign.Comment.str()));
    else if (!Vari.CommentText.empty())
        Memo1->setPlainText(qs(Vari.CommentText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    TypeDocP->setText(num(Vari.Sign.TypeDoc));
    TypeVueP->setText(num(Vari.Sign.TypeVue));
    StatusP->setText(num(Vari.Sign.Etat));
    // The magnitude is divided by 256 as an integer: -768 gives 3.
    AlphaP->setText(QString::number(std::llabs(static_cast<long long>(Vari.Sign.AlphaK)) / 256));
    AbsValues->setChecked(Vari.Sign.Flag != 0);
    ElectrodesL->setText(num(Vari.nEl_all));

    // 3. quadripoles
    if (Vari.nFiles <= 1) {
        QuadripolesL->setText(num(Vari.Config.nQuadripole));
    } else {
        // Rows are 0-based and DataList is 1-based. The count is NdataLst - nData1 + 1, so
        // 101..250 gives 150. With no selection k is 0, and the total with "(all)" is shown.
        int k = SelectedItem() + 1;
        if (k >= 1 && k <= Vari.nFiles)
            QuadripolesL->setText(num(Vari.DataList[k].NdataLst - Vari.DataList[k].nData1 + 1));
        else
            QuadripolesL->setText(num(Vari.Ndata) + QStringLiteral(" (all)"));
    }

    // 4. configuration
    SequenceL->setText(qs(Vari.Config.titre.str()));
    LineT->setText(qs(RealToStr(Vari.Config.Line)));
    AreaT->setText(qs(RealToStr(Vari.Config.Area)));

    // 5. electrode spacing from the two middle positions
    long n = Vari.nEl_all;
    if (n >= 2) {
        // The two middle electrodes are used, 1-based. For n = 24 this is El_All[13] - El_All[12];
        // for n = 2 or 3 it is El_All[2] - El_All[1]. The result is also stored in
        // Vari.MinSpacing.
        Vari.MinSpacing = Vari.El_All[n / 2 + 1] - Vari.El_All[n / 2];
        aL->setText(qs(RealToStr(Vari.MinSpacing)) + QStringLiteral(", m"));
    } else {
        aL->setText(QStringLiteral("???"));
    }

    // 6. read-only or writable. A refresh never clears the "Modified" mark:
    // the data stay changed until they are written or a load replaces them.
    if (Vari.ReadOnly) {
        // In status 3 and above, an unmodified read-only set shows an empty mark.
        if (views().Modified())
            ShowModified(true);
        else
            ModifiedP->setText(Vari.Status <= 2 ? QStringLiteral("Read Only") : QString());
        aABEM_org->setEnabled(false);
        aSave->setEnabled(false);
    } else {
        enableIf(aABEM_org, true);
        enableIf(aSave, true);
        enableIf(aElecreII, true);
        ShowModified(views().Modified());
    }

    // 7-8. array description. A subset without an array code shows no
    // array, and the data set itself is left as it is.
    int code = Vari.KeyArray;
    if (Vari.Status > 1 && code >= 1 && code <= 10) {
        ArrayL->setText(QString::fromLatin1(Arrays[code]));
        QString lab = QString::fromLatin1(Arrays_r[code]);
        R_L->setText(QStringLiteral("R=") + lab);
        LengthL->setText(lab.left(4) + QStringLiteral(" length"));
        // The count excludes overlapping spacings: nAB 12 with nOverlap 2 shows "(10)", followed
        // by the first and last AB values.
        if (Vari.nAB >= 1)
            AB_L->setText(QStringLiteral("(") + num(Vari.nAB - Vari.nOverlap) + QStringLiteral(") from ") +
                          qs(RealToStrFig(Vari.AB[1], 1)) + QStringLiteral(" to ") +
                          qs(RealToStrFig(Vari.AB[Vari.nAB], 1)));
        else
            AB_L->clear();
        ShowPictures(code);
        // The overlap row appears only for codes 2, 4, 5 and 6, and only while the panel is
        // visible.
        bool ov = code == 2 || code == 4 || code == 5 || code == 6;
        OverlappingCaption->setVisible(ov && HeaderPanel->isVisibleTo(this));
        nOverlapL->setVisible(ov && HeaderPanel->isVisibleTo(this));
        nOverlapL->setText(ov ? num(Vari.nOverlap) : QStringLiteral("No"));
    } else {
        ArrayL->clear();
        R_L->clear();
        LengthL->clear();
        AB_L->clear();
    }

    // 9. writers and edits follow the write permission
    bool writable = !Vari.ReadOnly;
    enableIf(aSave, writable);
    enableIf(aABEM_org, writable);
    enableIf(aElecreII, writable);
    AuthorT->setEnabled(writable);
    AreaT->setEnabled(writable);
    LineT->setEnabled(writable);
    ShiftE->setEnabled(true);

    // 10. readings
    DataL->setText(Vari.Status > 2 ? QStringLiteral("Data points - ") + num(Vari.Ndata - Vari.nDouble) : QString());
    ShowBadCount();
}

void TMain::ShowBadCount()
{
    // Doubled readings are subtracted from the bad count as well.
    NbadL->setText(num(Vari.NBadData - Vari.nDouble));
}

// ---------------------------------------------------------- header edits

void TMain::AuthorTChange()
{
    // The data are marked modified on every keystroke, even when the stored text does not change.
    views().setModified(true);
    // 31 characters and a closing zero byte in the 32-byte field.
    Vari.Sign.Author.set(ls(AuthorT->text().left(31)));
}

void TMain::Memo1Change()
{
    views().setModified(true);
    std::string t = ls(Memo1->toPlainText());
    // The text is cut to CommLength - 1 bytes, which leaves room for the closing zero.
    if (t.size() > CommLength - 1)
        t.resize(CommLength - 1);
    Vari.Sign.Comment.set(t);   // zero-filled; byte 48 always 0
}

void TMain::RealChange(int tag)
{
    QLineEdit *e = tag == 1 ? AreaT : tag == 2 ? LineT : tag == 3 ? ShiftE : nullptr;
    // Tags other than 1..3 are ignored.
    if (!e)
        return;
    float v = 0;
    // When the text does not parse, the value stays as it was, but the data are still marked
    // modified.
    if (StrToReal(ls(e->text()), v)) {
        switch (tag) {
        case 1: Vari.Config.Area = v; break;
        case 2: Vari.Config.Line = v; break;
        // The shift moves every X in the electrode grid, so the array view, the grid and the
        // header are all rebuilt.
        case 3:
            Vari.ShiftX = v;
            emit views().arrayViewReset();
            MakeCells();
            FormShow(nullptr);
            break;
        }
    }
    views().setModified(true);
}

void TMain::AbsValuesClick()
{
    // Does nothing while no data are loaded.
    if (Vari.Status == 0)
        return;
    // The header of the active subset holds the flag (writers and the
    // recalculation of apparent resistivities read it from there).
    Vari.Sign.Flag = AbsValues->isChecked() ? 1 : 0;
    // IndexList is 0-based and SignList is 1-based. The copy is skipped when the index is past
    // nFiles or nFilesMax.
    const long k = Vari.IndexList + 1;
    if (k >= 1 && k <= Vari.nFiles && k <= nFilesMax)
        Vari.SignList[k].Flag = Vari.Sign.Flag;
}

// -------------------------------------------------------------- visibility

// The controls of the header (file row and panel), without pictures and the list.
QList<QWidget *> TMain::HeaderControls()
{
    TMain *m = this;
    QList<QWidget *> out;
    auto add = [&](QWidget *parent) {
        // Only direct children are collected. The panel itself and the list are skipped so that
        // they stay visible, and the panel's own children are added by the second call.
        for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w == m->HeaderPanel || w == m->ListBox)
                continue;
            bool pic = false;
            for (int k = 1; k <= 11; ++k)
                pic = pic || w == m->Img[k];
            if (!pic)
                out.append(w);
        }
    };
    add(m->HeaderHost);
    add(m->HeaderPanel);
    return out;
}


void TMain::SetVisible(bool Key)
{
    for (QWidget *w : HeaderControls())
        w->setVisible(Key);
}

void TMain::SetSignVisible(bool Key)
{
    // Only controls with a non-zero tag change. The add action follows the same key.
    for (QWidget *w : HeaderControls())
        if (tagOf(w) != 0)
            w->setVisible(Key);
    enableIf(aAdd, Key);
}

void TMain::SetBadVisible(bool Key)
{
    // When the data carry IP, controls with tag 25 are always shown.
    bool show = Vari.KeyIP ? true : Key;
    for (QWidget *w : HeaderControls())
        if (tagOf(w) == 25)
            w->setVisible(show);
}

void TMain::SetRes2dConverter(bool Key, bool Key2)
{
    enableIf(aRes2dInv, Key);
    enableIf(aRes2dInv_new, Key2);
    enableIf(aSens, Key2);
}

void TMain::SetOrviConverter(bool Key) { enableIf(aOrvi, Key); }

// ------------------------------------------------------- electrode grid

std::vector<std::array<std::string, 3>> TMain::ElectrodeGridRows() const
{
    std::vector<std::array<std::string, 3>> rows;
    rows.push_back({"  N", "  X", " Alt"});
    bool multi = KeyMultinodes;
    // When SegmLength is 0 or less, 18 is used for the segment arithmetic.
    long seg = SegmLength > 0 ? SegmLength : 18;   // no zero division with "Off"
    const long nEl = Vari.Status == 0 ? 0 : Vari.nEl_all;   // nothing loaded: no electrodes
    for (long i = 1; i <= nEl; ++i) {
        std::array<std::string, 3> r;
        // The label is the segment and then the node number. With seg 18, node 40 gives (40+17)/18
        // = 3, which reads " 3 - 40", and node 36 gives " 2 - 36".
        if (multi && Vari.Status != 5) {
            long nb = Vari.numbEl_All[i];
            std::string t(" ");
            t += std::to_string((nb + seg - 1) / seg);
            t += " - ";
            t += std::to_string(nb);
            r[0] = t;
        } else {
            r[0] = std::to_string(i);
        }
        r[1] = RealToStrFig(Vari.El_All[i] + Vari.ShiftX, 2);
        // Altitudes come from AltiText first, then from the topography at the unshifted position,
        // where a missing value prints as -1e15, and finally from Alti_all.
        if (static_cast<long>(Vari.AltiText.size()) > i)
            r[2] = Vari.AltiText[static_cast<std::size_t>(i)];
        else if (Vari.nTopo > 0)
            r[2] = fixed3(GetAltiTopo(Vari.El_All[i]).value_or(-1e15f));
        else
            r[2] = RealToStrFig(Vari.Alti_all[i], 2);
        rows.push_back(r);
    }
    return rows;
}

void TMain::MakeCells()
{
    auto rows = ElectrodeGridRows();
    // The flag passed with the rows is true from status 2 upward.
    emit views().electrodeGridChanged(rows, Vari.Status >= 2);
}

void TMain::SetSelected(int n) { emit views().electrodeSelected(n); }

// ------------------------------------------------------ subset selection

int TMain::SelectedItem() const
{
    QListWidgetItem *it = ListBox->currentItem();
    // Returns -1 when there is no current item or the current item is not selected.
    return it && it->isSelected() ? ListBox->row(it) : -1;
}

void TMain::SyncListBox()
{
    // An item that would read as another (two subsets of one file) shows
    // its subset's configuration title too, and so do the items of the
    // repeated readings taken from that file ("R-" and the item).
    QStringList want;
    const std::vector<std::string> &items = Vari.FileList;
    auto base = [](std::string_view t) {
        // Any number of leading "R-" prefixes is stripped, so a repeated reading compares equal to
        // its source file.
        while (t.substr(0, 2) == "R-")
            t.remove_prefix(2);
        return t;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        QString text = qs(items[i]);
        bool twice = false;
        for (std::size_t j = 0; j < items.size() && !twice; ++j)
            twice = j != i && base(items[j]) == base(items[i]) &&
                    std::count(items.begin(), items.end(), items[j]) > 1;
        twice = twice || std::count(items.begin(), items.end(), items[i]) > 1;
        const long k = static_cast<long>(i) + 1;
        if (twice && k <= nFilesMax) {
            const QString title = qs(Vari.ConfigList[k].titre.str()).trimmed();
            if (!title.isEmpty())
                text += QStringLiteral(" (") + title + QLatin1Char(')');
        }
        want << text;
    }
    QStringList have;
    for (int i = 0; i < ListBox->count(); ++i)
        have << ListBox->item(i)->text();
    // The list is rebuilt only when a text differs, because clearing it would drop the current
    // row.
    if (want != have) {
        ListBox->clear();
        ListBox->addItems(want);
    }
}

void TMain::ActiveSubsetChanged()
{
    // The header, the array view and the table follow through the refresh
    // calls that come with the change.
    SyncListBox();
    long k = Vari.IndexList;
    // IndexList is a 0-based row. The row is set only when it is in range and not already
    // selected.
    if (k >= 0 && k < ListBox->count() && SelectedItem() != k)
        ListBox->setCurrentRow(static_cast<int>(k));
}

void TMain::ListBoxClick()
{
    int k = SelectedItem();
    if (k < 0)
        return;
    ::ListBoxChange(k);
}

void TMain::FormMouseDown()
{
    // Without a selection, a click on the form changes nothing.
    if (SelectedItem() < 0)
        return;
    ListBox->clearSelection();
    ListBox->setCurrentRow(-1);
    DataSetViews &v = views();
    emit v.arrayViewClearSelection();
    // The array view is reset when the map is on and data points are loaded; otherwise it is only
    // repainted. The table is then shown again.
    if (Vari.Status > 2 && isoOn(this))
        emit v.arrayViewReset();
    else
        emit v.arrayViewRepaint();
    emit v.tableShow();
}

void TMain::ListBoxExit()
{
    // Unlike FormMouseDown, this refreshes the views even when nothing was selected.
    ListBox->clearSelection();
    DataSetViews &v = views();
    if (Vari.Status > 2 && isoOn(this))
        emit v.arrayViewReset();
    else
        emit v.arrayViewRepaint();
    emit v.tableShow();
}

void TMain::ShowData(int n)
{
    // The sign of n picks the view and its magnitude picks the 1-based item: -3 means item 2 in
    // the IP view. Zero and magnitudes above 99 are ignored.
    if (n == 0 || n > 99 || n < -99)
        return;
    bool wantIP = n < 0;
    int item = (wantIP ? -n : n) - 1;
    if (ListBox->count() < item + 1)
        return;
    bool ipView = Vari.KeyIP && Vari.IPMode;
    // Nothing happens when that item is already selected in the requested view.
    if (SelectedItem() == item && ipView == wantIP)
        return;
    ListBox->setCurrentRow(item);
    if (ipView != wantIP)
        acIPExecute();
    // The chosen subset becomes the active one in either view.
    Vari.IndexList = -1;
    ::ListBoxChange(item);
}

std::string TMain::GetName(int n) const { return ::GetName(n); }

// -------------------------------------------------------- redraw, IP view

void TMain::RedrawBtClick()
{
    if (Vari.Status > 2 && isoOn(this))
        emit views().arrayViewReset();
    if (Vari.Status > 2 && (Vari.nFiles > 1 || Vari.KeyIP))
        emit views().sectionsRedraw();
    // A visible small sections window is filled again.
    RefillSmallSections();
}

void TMain::acIPExecute()
{
    // Without chargeability in the data the toggle does nothing, so ShowData cannot switch views.
    if (!Vari.KeyIP)
        return;
    Vari.IPMode = !Vari.IPMode;
    acIP->setChecked(Vari.IPMode);
    // The mode list follows the toggle: smIP in the IP view and smResist otherwise, with the
    // matching item checked.
    Vari.smMode = Vari.IPMode ? smIP : smResist;
    smItems[Vari.smMode]->setChecked(true);
    emit views().arrayViewReset();
    emit views().ipModeChanged();
}

void TMain::smGroupClick(int item)
{
    // Items outside 0..8, and the item already chosen, are ignored.
    if (item < 0 || item > 8 || item == Vari.smMode)
        return;
    int before = Vari.smMode;
    Vari.smMode = static_cast<std::uint8_t>(item);
    // A toggle is needed when an item other than smIP is chosen while in the IP view, or smIP is
    // chosen while not in it. The toggle then sets smMode and the checked item itself.
    bool needToggle = (Vari.IPMode && item != smIP) || (!Vari.IPMode && item == smIP);
    if (needToggle) {
        if (!Vari.KeyIP) {
            // No chargeability in the data: the mode stays where it was.
            Vari.smMode = static_cast<std::uint8_t>(before);
            smItems[before]->setChecked(true);
            return;
        }
        acIPExecute();
    } else {
        // Switching between two modes inside the same view only resets the array view.
        emit views().arrayViewReset();
    }
}
