#pragma once
// The actions of the main window's menus and tool bar, by the names its
// command families connect to: the main window makes them (CreateActions,
// CreateMenus, CreateToolBar), each family connects its own and marks them
// available (MainLink::markAvailable). Their captions, shortcuts, hints,
// tags, check marks and places are the rows of the menu table
// (mainwindow/MenuTable.cpp); the comments here name the captions only to
// find a member by what the user sees.

#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;

struct tMainActions
{
    // ----------------------------------------------- menus (menu bar)
    QMenu *mLoad = nullptr;       // "Load"
    QMenu *mSave = nullptr;       // "Save"
    QMenu *mExchange = nullptr;   // "&Exchange"
    QMenu *mOptions = nullptr;    // "Options"
    QMenu *mContours = nullptr;   // "Contours"
    QAction *aAbout = nullptr;    // "&About"

    // "Load"
    QAction *aNew_HS = nullptr;            // "&New protocol" Ctrl+N
    QAction *aOpen = nullptr;              // "Open" Ctrl+O
    QMenu *MRUD = nullptr;                 // "MRUD" recent folders
    QMenu *MRUDPopup = nullptr;            // recent folders, drop-down of the tool button "Open"
    QAction *aAdd = nullptr;               // "Append" Ctrl+A, tag 10
    QAction *InvData = nullptr;            // "Synthetic curves"
    QAction *Extractdoublepoints = nullptr;// "Extract duplication"
    QAction *aExit = nullptr;              // "E&xit" Alt+X

    // "Save" > "SEQ"
    QMenu *mSEQ = nullptr;
    QAction *aSave = nullptr;              // "Elecre" Ctrl+S
    QAction *aElecreII = nullptr;          // "Elecre II"
    QAction *aABEM_org = nullptr;          // "Lund protocol (ABEM)"
    QAction *as2d = nullptr;               // "s2d"
    QAction *MakeLongProtocol1 = nullptr;  // "Make Long protocol"
    QAction *Worksheet1 = nullptr;         // "Worksheet"
    QAction *Kesmir1 = nullptr;            // "Kesmir" Ctrl+D (hidden)
    QAction *ClearElectrodes = nullptr;    // "Clear electrodes"
    QAction *Switcher1 = nullptr;          // "Switcher" tag 200
    // "Save" > "DATA"
    QMenu *mDATA = nullptr;
    QAction *aRes2dInv = nullptr;          // "Res2dInv" Ctrl+R
    QAction *aRes2dInv_new = nullptr;      // "Res2dInv (general)" Ctrl+G
    QAction *aSens = nullptr;              // "SensInv2d"
    QAction *aGeoSoft = nullptr;           // "GEOSOFT"
    QAction *aOrvi = nullptr;              // "Orvitrak" Ctrl+I
    // "Save" > "Borehole"
    QMenu *mBorehole = nullptr;
    QAction *Borehole1 = nullptr;          // "Borehole"
    QAction *BoreholeSave1 = nullptr;      // "Save"
    QAction *Boreholeminus1 = nullptr;     // "Borehole-minus"
    QAction *Boreholeplus1 = nullptr;      // "Borehole-plus"
    QAction *aInfinity = nullptr;          // "Remote electrode"
    // "Save" > "Save options" (check items)
    QMenu *Saveoptions1 = nullptr;
    QAction *SaveResistance1 = nullptr;    // "Save resistance"
    QAction *RemoveIPdata1 = nullptr;      // "Remove IP data"
    QAction *RemoveIPdecay1 = nullptr;     // "Remove IP decay"
    QAction *MakePoleDipole1 = nullptr;    // "Make pole-dipole"
    QAction *Res2dmod1 = nullptr;          // "Res2dmod(txt)"
    // "Save" > "Sorting"
    QMenu *mSorting = nullptr;
    QAction *aSyscalPro = nullptr;         // "Syscal-Pro"
    QAction *ABlength1 = nullptr;          // " AB lengths"
    QAction *aSwitcher = nullptr;          // "Switcher"
    QAction *Extract1 = nullptr;           // "Extract array"
    // "Save" > "Merge SEQ", "Reciprocal SEQ", "IE2DP"
    QMenu *mMergeSEQ = nullptr;
    QAction *MergeSEQ1 = nullptr;          // "Merge SEQ"
    QAction *MergeTXT1 = nullptr;          // "Merge TXT"
    QMenu *ReciprocalSEQ1 = nullptr;
    QAction *Electre1 = nullptr;           // "Electre (seq)"
    QAction *ElecreII1 = nullptr;          // "ElecreII (txt)"
    QMenu *mIE2DP = nullptr;
    QAction *ie2dp1 = nullptr;             // "ie2dp"
    QAction *ie2dpIP1 = nullptr;           // "ie2dp-IP"
    QAction *ie2dpNoIP1 = nullptr;         // "ie2dp-NoIP"

    // "&Exchange"
    QAction *AandB = nullptr;              // "A and B"
    QAction *MandN = nullptr;              // "M and N"
    QAction *Amn2mnB = nullptr;            // "Amn2mnB" tag 200
    QAction *AMN2MNB_new = nullptr;        // "AMN->MNB"
    QMenu *mRemove = nullptr;              // "Remove"
    QAction *RemoveOddA = nullptr;         // "Remove odd A"
    QAction *RemoveEvenA = nullptr;        // "Remove even A"
    QAction *RemoveOddMN = nullptr;        // "Remove odd MN"
    QAction *RemoveEvenMN = nullptr;       // "Remove even MN"
    QAction *Foldedcables11 = nullptr;     // "Folded cables"
    QAction *Removedoubledpoints = nullptr;// "Remove doubled points"
    QAction *aMirror = nullptr;            // "Mirror profile" (the table window's command)
    QAction *Mirrorandshift1 = nullptr;    // "Mirror and shift"
    QAction *Savedoubled1 = nullptr;       // "Save doubled"

    // "Options"
    QMenu *mInterpolation = nullptr;       // "Interpolation"
    QActionGroup *gInterpolation = nullptr;
    QAction *aKsp1 = nullptr, *aKsp2 = nullptr, *aKsp3 = nullptr, *aKsp100 = nullptr; // tags 1, 2, 3, 100
    QMenu *mRoundOff = nullptr;            // "Round off"
    QActionGroup *gRoundOff = nullptr;
    QAction *RoundNone = nullptr;          // "None"
    QAction *RoundMeter = nullptr;         // "Meter"
    QAction *RoundHalfMeter = nullptr;     // "Half-meter"
    QAction *RoundPlusHalfMeter = nullptr; // "+half-meter"
    QAction *RoundDecimeter = nullptr;     // "Decemeter"
    QAction *RoundCentimeter = nullptr;    // "Centimeter"
    QAction *Modelrefinement1 = nullptr;   // "Model refinement" (check)
    QMenu *mTopoKey = nullptr;             // "Topography key"
    QActionGroup *gTopoKey = nullptr;
    QAction *TopoKey1 = nullptr, *TopoKey2 = nullptr; // "1", "2"
    QMenu *mIPcaption = nullptr;           // "IP caption"
    QActionGroup *gIPcaption = nullptr;
    QAction *msec1 = nullptr;              // "msec"
    QAction *mVV1 = nullptr;               // "mV/V" (its caption may be the user's own unit)
    QAction *Percent1 = nullptr;           // "%"
    QMenu *mPoleDipole = nullptr;          // "Pole-dipole"
    QActionGroup *gPoleDipole = nullptr;
    QAction *PD_MN = nullptr;              // "MN"
    QAction *PD_Center = nullptr;          // "Center"
    QAction *PD_A = nullptr;               // "A"
    QMenu *mAsymmetrical = nullptr;        // "Asymmetrical as ..."
    QActionGroup *gAsymmetrical = nullptr;
    QAction *Poledipolefromassym1 = nullptr;  // "Gradient"
    QAction *Gradientarray1 = nullptr;        // "Gradient2"
    QAction *ForcePD1 = nullptr;              // "Force PD"
    QAction *ForceDipoledipole1 = nullptr;    // "Force Dipole-dipole"
    QActionGroup *gSchl = nullptr;
    QAction *SchlA_MNB = nullptr;             // "Schl->A_MNB"
    QAction *SchlAMN_B = nullptr;             // "Schl->AMN_B"
    QAction *ArrayAnimation1 = nullptr;    // "Array animation"
    QAction *SaveAnimation1 = nullptr;     // "Save animation" (check)
    QAction *GEOSOFTLINE1 = nullptr;       // "GEOSOFT LINE"
    QMenu *mStyles = nullptr;              // "Styles"
    QActionGroup *gStyles = nullptr;
    QList<QAction *> StyleItems;           // the 19 style items, in menu order

    // "Contours"
    QAction *Colors11 = nullptr;           // "11 colors" tag 1
    QAction *Increase1 = nullptr;          // "Increase" tag 2
    QAction *Decrease1 = nullptr;          // "Decrease" tag 3
    QAction *Pale1 = nullptr;              // "Pale" tag 4
    QAction *Max1 = nullptr;               // "Max" tag 21
    QAction *Min1 = nullptr;               // "Min" tag 22
    QAction *Default1 = nullptr;           // "Default" tag 23

    // Tool bar actions of their own
    QToolBar *ToolBar1 = nullptr;
    QAction *aTimeLapse = nullptr;         // "Time-Lapse"
    QAction *aRedraw = nullptr;            // "Redraw"
    QMenu *RedrawPopup = nullptr;
    QAction *aIso = nullptr;               // "Map On/Off" (check)
    QAction *aPano = nullptr;              // "Section On/Off" (check)
    QAction *aTable = nullptr;             // "Table On/Off" (check)
    QAction *DatapointsOnOff1 = nullptr;   // "Data points On/Off" (check, checked)
    QAction *aManySmall = nullptr;         // "Section"
    QAction *aMany = nullptr;              // "Section"
    QAction *aTopo = nullptr;              // "Section"
    QAction *aMedian = nullptr;            // "Filtering"
    QAction *acIP = nullptr;               // "Res/IP" F9 (check)
    QAction *aSP = nullptr;                // "sp"
    QToolButton *OpenToolButton = nullptr;
};
