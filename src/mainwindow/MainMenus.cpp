// The main window's menus: enabled states and captions set when a menu
// opens, the option items and the data set's options they write, the
// visual styles, the contour commands and the window toggles.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

#include "datamodel/Derive.h"
#include "datamodel/Edits.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "mainwindow/AboutBox.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"
#include "views/Map2.h"

using gui::qs;
using gui::ls;

namespace {

// The window argument is not read: the answer is the shared view state's MapOn flag, which gates
// the contour range items here and the reset that Max1Click emits.
bool isoOn(const TMain *) { return views().MapOn; }

// Strips the mnemonic markers from an action's caption, e.g. "&Luna" becomes "Luna", so captions
// can be matched against style names and stored as the IP caption text.
QString plain(QString t) { return t.remove(QLatin1Char('&')); }

} // namespace

// --------------------------------------------------------- menu opening

void TMain::FileItemClick()
{
    QString file = OpenFileName;
    // The suffix test ignores case: "line1.inv" and "LINE1.INV" both give "INV".
    bool inv = QFileInfo(file).suffix().toUpper() == QLatin1String("INV");
    // Enabled only for status 5 data opened from an .inv file with at least one iteration;
    // InvDataExecute repeats this test before it acts.
    enableIf(InvData, Vari.Status == 5 && inv && Vari.NumbIter > 0);
    // Two cases allow extraction. Status above 3 with more than one subset, e.g. Status 4 with
    // nFiles 2, is true. Status 2 needs nLastFiles equal to nFiles and at least 2, e.g. 3 and 3 is
    // true, while 2 and 3 is false.
    bool extract = (Vari.Status > 3 && Vari.nFiles > 1) ||
                   (Vari.Status == 2 && Vari.nLastFiles >= 2 && Vari.nLastFiles == Vari.nFiles);
    enableIf(Extract1, extract);
    mMergeSEQ->menuAction()->setEnabled(Vari.Status == 2 && Vari.nFiles > 1);
}

void TMain::ConverterMClick()
{
    // This item is hidden rather than disabled when the data carry no IP.
    RemoveIPdata1->setVisible(Vari.KeyIP != 0);
    // The switcher needs status 2 data with one or two subsets and an array code of 4, 5 or 8.
    bool sw = Vari.Status == 2 && (Vari.nFiles == 1 || Vari.nFiles == 2) &&
              (Vari.KeyArray == 4 || Vari.KeyArray == 5 || Vari.KeyArray == 8);
    enableIf(Switcher1, sw);
    enableIf(aSwitcher, sw);
    mSorting->menuAction()->setEnabled(Vari.Status == 2);
    enableIf(ClearElectrodes, Vari.Status == 2);
    bool extract = (Vari.Status > 3 && Vari.nFiles > 1) ||
                   (Vari.Status == 2 && Vari.nLastFiles >= 2 && Vari.nLastFiles == Vari.nFiles);
    enableIf(Extract1, extract);
    mMergeSEQ->menuAction()->setEnabled(Vari.Status == 2 && Vari.nFiles > 1);
}

void TMain::Saveoptions1Click()
{
    RemoveIPdata1->setEnabled(Vari.KeyIP != 0);
    RemoveIPdecay1->setEnabled(Vari.nIPtimes > 0);
}

void TMain::Exchange1Click()
{
    // The exchange commands' states and the folded-cables caption are worked out from one flag:
    // whether a row of the list is selected.
    const tExchangeMenu st = ExchangeMenuState(SelectedItem() >= 0);
    enableIf(AandB, st.AandB);
    enableIf(MandN, st.MandN);
    enableIf(Amn2mnB, st.Amn2mnB);
    enableIf(AMN2MNB_new, st.AMN2MNB);
    enableIf(aMirror, st.Mirror);
    enableIf(Mirrorandshift1, st.Mirror);
    enableIf(Foldedcables11, st.FoldedCables);
    // The caption is replaced only while the item is enabled, so a disabled item keeps whatever
    // caption it showed last.
    if (st.FoldedCables)
        Foldedcables11->setText(qs(st.FoldedCaption));
    for (QAction *a : {RemoveOddA, RemoveEvenA, RemoveOddMN, RemoveEvenMN})
        enableIf(a, st.Removals);
}

void TMain::Options1Click() { enableIf(ArrayAnimation1, Vari.Status == 2); }

void TMain::Contours1Click()
{
    float lo = 0, hi = 0;
    // The range items appear only for data of status 3 or above, with the map on and at least one
    // contour level.
    if (Vari.Status >= 3 && isoOn(this) && views().LevelCount >= 1) {
        lo = views().LevelLow;
        hi = views().LevelHigh;
        QString unit = Vari.IPMode ? QStringLiteral(" %") : QStringLiteral(" Ohm.m");
        Min1->setText(QStringLiteral("Decrease min (") + qs(RealToStr(lo)) + unit + QStringLiteral(")"));
        Max1->setText(QStringLiteral("Increase max (") + qs(RealToStr(hi)) + unit + QStringLiteral(")"));
        Min1->setVisible(true);
        Max1->setVisible(true);
        // Default shows once either range factor has left 1. A single sqrt(2) step from Max1Click
        // gives about 1.414, which is above 1.1. Tag 23 sets both factors back to exactly 1.
        const bool atDefault = views().Kmin <= 1.1f && views().Kmax <= 1.1f;
        Default1->setVisible(!atDefault);
    } else {
        Min1->setVisible(false);
        Max1->setVisible(false);
        Default1->setVisible(false);
    }
    int n = nFillMax_;
    Increase1->setText(QStringLiteral("Increase (") + QString::number(2 * n - 1) + QStringLiteral(" colors)"));
    // Doubling gives 2n-1 colours. For n = 51 that is 101, so the item is enabled; for n = 52 it
    // is 103, so it is disabled.
    enableIf(Increase1, 2 * n - 1 <= 101);
    // The count that halving leaves: every second colour, the first and last kept.
    const int halved = (n - 1) / 2 + 1;
    Decrease1->setText(QStringLiteral("Decrease (") + QString::number(halved) + QStringLiteral(" colors)"));
    // Halving keeps (n-1)/2+1 colours. For n = 21 that is 11, so the item is enabled; for n = 20
    // it is 10, so it is disabled.
    enableIf(Decrease1, halved >= 11);
}

// ------------------------------------------------------- option handlers

void TMain::N11Click(QAction *item)
{
    int tag = tagOf(item);
    // The tag of the chosen interpolation item is its Ksp value. Choosing the width already in use
    // neither checks the item again nor redraws.
    if (tag != Vari.Options.Ksp) {
        item->setChecked(true);
        Vari.Options.Ksp = static_cast<std::uint8_t>(tag);
        RedrawBtClick();
    }
}

void TMain::N12Click(QAction *item)
{
    item->setChecked(true);
    // Only two topography keys exist: 1 when TopoKey1 is checked, 2 for anything else.
    Vari.KeyTopo = TopoKey1->isChecked() ? 1 : 2;
}

void TMain::SetKeyTopo()
{
    // The core's SetKeyTopo decides which of the two topography items ends up checked.
    if (::SetKeyTopo())
        TopoKey1->setChecked(true);
    else
        TopoKey2->setChecked(true);
}

void TMain::msec1Click(QAction *item)
{
    item->setChecked(true);
    // The radio handlers check the chosen item and then copy the whole menu into the options, not
    // only the group that changed.
    MenuToOptions();
}

void TMain::PoleDipoleClick(QAction *item)
{
    item->setChecked(true);
    MenuToOptions();
}

void TMain::RoundOffClick(QAction *item)
{
    item->setChecked(true);
    MenuToOptions();
}

void TMain::SchlClick(QAction *item)
{
    item->setChecked(true);
    MenuToOptions();
}

void TMain::OptionCheckClick() { MenuToOptions(); }

void TMain::Poledipolefromassym1Click()
{
    // KeyNW is true when either the pole-dipole-from-asymmetrical item or the forced pole-dipole
    // item is checked.
    Vari.KeyNW = Poledipolefromassym1->isChecked() || ForcePD1->isChecked();
    Vari.KeyGradient = Gradientarray1->isChecked();
    MenuToOptions();
}

void TMain::Gradientarray1Click()
{
    Vari.KeyGradient = Gradientarray1->isChecked();
    // Gradient and KeyNW are kept opposite here, and the pole-dipole item's check follows KeyNW
    // before the options are read back.
    Vari.KeyNW = !Vari.KeyGradient;
    Poledipolefromassym1->setChecked(Vari.KeyNW);
    MenuToOptions();
}

void TMain::DatapointsOnOff1Click()
{
    MenuToOptions();
    RedrawBtClick();
}

void TMain::GEOSOFTLINE1Click()
{
    bool ok = false;
    QString t = QInputDialog::getText(this, QStringLiteral("GEOSOFT output"), QStringLiteral("Line:"),
                                      QLineEdit::Normal, qs(Vari.GSline), &ok);
    // A cancelled dialog keeps the current line. The kept text is then cut to 60 bytes, so a
    // 75-byte entry keeps its first 60.
    std::string v = ok ? ls(t) : Vari.GSline;
    if (v.size() > 60)
        v.resize(60);
    Vari.GSline = v;
}

// The check marks into the data set's options; runs whenever a check item
// of the Options or Save options menu changes (also when the settings
// reader sets it).
void TMain::MenuToOptions()
{
    tOptions &o = Vari.Options;
    // (Ksp is set by N11Click, which redraws only when the width changes.)
    if (QAction *a = gRoundOff->checkedAction())
        o.Rounding = static_cast<tRounding>(tagOf(a));
    if (QAction *a = gPoleDipole->checkedAction())
        o.PoleDipoleRef = static_cast<tPoleDipoleRef>(tagOf(a));
    // The checks are tested in a fixed order: Gradientarray1, then ForcePD1, then
    // ForceDipoledipole1. Anything else, including Poledipolefromassym1, falls to Gradient.
    if (Gradientarray1->isChecked())
        o.Asymmetrical = tAsymmetric::Gradient2;
    else if (ForcePD1->isChecked())
        o.Asymmetrical = tAsymmetric::ForcePD;
    else if (ForceDipoledipole1->isChecked())
        o.Asymmetrical = tAsymmetric::ForceDipoleDipole;
    else
        o.Asymmetrical = tAsymmetric::Gradient;
    o.SymmetricAsPD = SchlAMN_B->isChecked() ? tSymmetricPD::Schl_AMN_B : tSymmetricPD::Schl_A_MNB;
    // The IP caption is the checked item's text with the ampersands removed. This is how a custom
    // caption placed in mVV1 comes back unchanged.
    if (QAction *a = gIPcaption->checkedAction())
        o.IPcaption = ls(plain(a->text()));
    if (QAction *a = gTopoKey->checkedAction())
        Vari.KeyTopo = a == TopoKey1 ? 1 : 2;
    o.ModelRefinement = Modelrefinement1->isChecked();
    o.SaveResistance = SaveResistance1->isChecked();
    o.RemoveIPdata = RemoveIPdata1->isChecked();
    o.RemoveIPdecay = RemoveIPdecay1->isChecked();
    o.MakePoleDipole = MakePoleDipole1->isChecked();
    o.DataPointsOn = DatapointsOnOff1->isChecked();
    o.SaveAnimation = SaveAnimation1->isChecked();
}

void TMain::OptionsToMenu()
{
    const tOptions &o = Vari.Options;
    // syncing_ stays raised only while the checks are being set. It is lowered before
    // MenuToOptions reads them back.
    syncing_ = true;
    for (QAction *a : gInterpolation->actions())
        if (tagOf(a) == o.Ksp)
            a->setChecked(true);
    for (QAction *a : gRoundOff->actions())
        if (tagOf(a) == static_cast<int>(o.Rounding))
            a->setChecked(true);
    for (QAction *a : gPoleDipole->actions())
        if (tagOf(a) == static_cast<int>(o.PoleDipoleRef))
            a->setChecked(true);
    switch (o.Asymmetrical) {
    case tAsymmetric::Gradient: Poledipolefromassym1->setChecked(true); break;
    case tAsymmetric::Gradient2: Gradientarray1->setChecked(true); break;
    case tAsymmetric::ForcePD: ForcePD1->setChecked(true); break;
    case tAsymmetric::ForceDipoleDipole: ForceDipoledipole1->setChecked(true); break;
    }
    (o.SymmetricAsPD == tSymmetricPD::Schl_AMN_B ? SchlAMN_B : SchlA_MNB)->setChecked(true);
    // "msec" and "%" each have a fixed item. Any other caption is written into mVV1's text and
    // checked there.
    if (o.IPcaption == "msec")
        msec1->setChecked(true);
    else if (o.IPcaption == "%")
        Percent1->setChecked(true);
    else {
        mVV1->setText(qs(o.IPcaption));
        mVV1->setChecked(true);
    }
    (Vari.KeyTopo == 1 ? TopoKey1 : TopoKey2)->setChecked(true);
    Modelrefinement1->setChecked(o.ModelRefinement);
    SaveResistance1->setChecked(o.SaveResistance);
    RemoveIPdata1->setChecked(o.RemoveIPdata);
    RemoveIPdecay1->setChecked(o.RemoveIPdecay);
    MakePoleDipole1->setChecked(o.MakePoleDipole);
    DatapointsOnOff1->setChecked(o.DataPointsOn);
    SaveAnimation1->setChecked(o.SaveAnimation);
    syncing_ = false;
    // Reading the menu back makes the options and Vari.KeyTopo agree with what the checks could
    // actually show.
    MenuToOptions();
}

// ------------------------------------------------------------- styles

const QStringList &TMain::StyleNames()
{
    // Built once. "Windows" and "Windows10" have no entry in kSchemes, so they get the Qt style's
    // standard palette; every other name has a scheme of the same text.
    static const QStringList names = {
        "Windows", "Light", "Luna", "Slate", "Iceberg", "Aqua", "Amethyst Kamri", "Cyan Dusk", "Lavender",
        "Metropolis UI Blue", "Metropolis UI Green", "Sapphire Kamri", "Silver", "Tablet Light",
        "Turquoise Gray", "Windows10", "Windows10 Blue", "Windows10 Green", "Windows10 SlateGray"};
    return names;
}

namespace {

// window, base, text, button, highlight
struct Scheme { const char *name; QRgb window, base, text, button, highlight; };

// Each row gives window, base, text, button and highlight colours as 0xRRGGBB values.
const Scheme kSchemes[] = {
    {"Light", 0xfafafa, 0xffffff, 0x202020, 0xf0f0f0, 0x3d8ee0},
    {"Luna", 0xece9d8, 0xffffff, 0x000000, 0xd6dff7, 0x316ac5},
    {"Slate", 0x3b4453, 0x2c333e, 0xe6e9ee, 0x4a5568, 0x6d8fbf},
    {"Iceberg", 0xe4eef5, 0xf7fbfd, 0x1d2b36, 0xcfe0ec, 0x5a9bc7},
    {"Aqua", 0xdde6ee, 0xf5f9fc, 0x1a2a3a, 0xb9d2e6, 0x2f89d0},
    {"Amethyst Kamri", 0xe9e2f0, 0xfbf8fd, 0x2b1f38, 0xd3c4e3, 0x8a5cb8},
    {"Cyan Dusk", 0x1f3a45, 0x15282f, 0xd8f1f5, 0x2b5361, 0x29a3b8},
    {"Lavender", 0xeeeaf7, 0xfdfcff, 0x2a2540, 0xdcd5ef, 0x7c6bc4},
    {"Metropolis UI Blue", 0xffffff, 0xffffff, 0x1e1e1e, 0xe6e6e6, 0x1e74d6},
    {"Metropolis UI Green", 0xffffff, 0xffffff, 0x1e1e1e, 0xe6e6e6, 0x2e9e47},
    {"Sapphire Kamri", 0x1d2b4c, 0x152038, 0xe3e9f7, 0x2a3d6b, 0x4f7be8},
    {"Silver", 0xdcdcdc, 0xf4f4f4, 0x1a1a1a, 0xc8c8c8, 0x7a7a7a},
    {"Tablet Light", 0xf4f4f4, 0xffffff, 0x111111, 0xffffff, 0x0a84ff},
    {"Turquoise Gray", 0x5a6266, 0x474d50, 0xecf3f3, 0x687175, 0x38b2a6},
    {"Windows10 Blue", 0xe8f0fb, 0xffffff, 0x0f1c2e, 0xcfe0f7, 0x0078d7},
    {"Windows10 Green", 0xe8f5ea, 0xffffff, 0x10261a, 0xcfe9d4, 0x107c10},
    {"Windows10 SlateGray", 0x6f7f8f, 0x5b6977, 0xf2f5f8, 0x7d8d9d, 0xc0d0e0},
};

QPalette schemePalette(const Scheme &s)
{
    QPalette p;
    QColor window(s.window), base(s.base), text(s.text), button(s.button), hi(s.highlight);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, hi);
    // Highlighted text is black on a light highlight and white on a dark one. Example: 0xc0d0e0
    // has qGray 205, which is above 150, so it gets black; 0x0078d7 has qGray 93, so it gets
    // white.
    p.setColor(QPalette::HighlightedText, QColor(qGray(s.highlight) > 150 ? Qt::black : Qt::white));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, text.lighter(160));
    p.setColor(QPalette::Link, hi);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, qGray(s.window) > 128 ? QColor(0x90, 0x90, 0x90) : QColor(0x80, 0x88, 0x90));
    return p;
}

// Holds the last name applied, shared by every window. It reads "Windows10" until ApplyStyle first
// succeeds.
QString currentStyleName = QStringLiteral("Windows10");

} // namespace

void TMain::ApplyStyle(const QString &name)
{
    // A name outside StyleNames is ignored, and the current style and palette stay as they are.
    if (!StyleNames().contains(name))
        return;
    // Only "Windows" uses the Qt Windows style, and only when that style exists; every other name
    // uses Fusion.
    QString qtStyle = name == QLatin1String("Windows") && QStyleFactory::keys().contains(QLatin1String("Windows"))
                          ? QStringLiteral("Windows")
                          : QStringLiteral("Fusion");
    QApplication::setStyle(QStyleFactory::create(qtStyle));
    // The style's own palette is the fallback. It is replaced when a scheme has the same name.
    QPalette pal = QApplication::style()->standardPalette();
    for (const Scheme &s : kSchemes)
        if (name == QLatin1String(s.name))
            pal = schemePalette(s);
    QApplication::setPalette(pal);
    currentStyleName = name;
}

QString TMain::CurrentStyle() const { return currentStyleName; }

void TMain::Luna1Click(QAction *item)
{
    item->setChecked(true);
    ApplyStyle(plain(item->text()));
}

// ------------------------------------------------------------ contours

void TMain::Max1Click(int tag)
{
    // Each click multiplies one factor by sqrt(2), so two clicks double it. Tag 21 widens the
    // maximum, tag 22 the minimum, tag 23 resets both, and any other tag changes nothing.
    const float r2 = std::sqrt(2.0f);
    DataSetViews &v = views();
    if (tag == 21)
        v.Kmax *= r2;
    else if (tag == 22)
        v.Kmin *= r2;
    else if (tag == 23)
        v.Kmin = v.Kmax = 1;
    // The array view is rebuilt only for loaded data with the map on. Otherwise the new factors
    // wait for the next draw.
    if (Vari.Status > 2 && isoOn(this))
        emit v.arrayViewReset();
}

void TMain::ColorsClick(int tag)
{
    emit views().coloursCommand(tag);
}

// ------------------------------------------------------- window toggles

namespace {

void toggleBound(QAction *a, const QList<QPair<QAction *, QWidget *>> &toggles)
{
    for (const auto &t : toggles)
        if (t.first == a) {
            // The check is set from the window's visibility after the toggle, so the check mark
            // follows what is on screen.
            t.second->setVisible(!t.second->isVisible());
            a->setChecked(t.second->isVisible());
            return;
        }
    a->setChecked(false);   // no window behind the action
}

} // namespace

void TMain::PanoBtnClick() { toggleBound(aPano, toggles_); }

void TMain::TableBtClick() { toggleBound(aTable, toggles_); }

void TMain::AboutClick()
{
    TAboutBox box(this);
    box.exec();
}

void TMain::InvDataExecute()
{
    QString file = OpenFileName;
    bool inv = QFileInfo(file).suffix().toUpper() == QLatin1String("INV");
    // The same test FileItemClick uses to enable InvData. When it fails the command does nothing.
    if (!(Vari.Status == 5 && inv && Vari.NumbIter > 0))
        return;
    // The result is read again from the current file, not as a new file and as synthetic data. The
    // view then returns to resistivity mode with the first section item checked and is redrawn.
    OpenRes2dInv_Inv(false, true);
    Vari.smMode = smResist;
    smItems[0]->setChecked(true);
    RedrawBtClick();
}
