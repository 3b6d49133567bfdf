/*
 * Builds the constant table of menu rows and tool-bar places that menuRows and toolBarRows hand
 * out as spans. Each small constexpr helper makes one kind of tRow and sets only the fields that
 * kind uses. The chained tRow modifiers (key, tag, status, hint, check, group, hide, disable,
 * later) each return a changed copy, so every row is a single expression. Rows lists each menu
 * before the rows that name it as their `in`, with the tool bar's own actions and popups after the
 * menus. Tools lists the tool bar from the left, where an empty entry is a separator; both arrays
 * are reachable only through the two functions.
 */
#include "mainwindow/MenuTable.h"

#include <QStyle>

namespace menutable {

namespace {

using A = tMainActions;

// A menu row: `in` is the menu it stands in, Bar for the menu bar, and `m` is the tMainActions
// member that holds the new menu. A caption is needed because the menu's own action shows it.
constexpr tRow menu(MenuOf in, MenuOf m, const char *caption)
{
    // Starts from the default row, so shortcut, tag, tips and flags stay empty until a chained
    // modifier sets them.
    tRow r;
    r.kind = tKind::Menu;
    r.in = in;
    r.menu = m;
    r.caption = caption;
    return r;
}

// A tool button's drop-down menu stands in no menu, so only `menu` is set; its items join it by
// naming this same member as their `in`, as the RedrawPopup items do.
constexpr tRow popup(MenuOf m)
{
    tRow r;
    r.kind = tKind::Popup;
    r.menu = m;
    return r;
}

// The ordinary action row. `in` may be Bar, as the About row shows, which puts the action straight
// on the menu bar.
constexpr tRow item(MenuOf in, ActionOf a, const char *caption)
{
    tRow r;
    r.kind = tKind::Action;
    r.in = in;
    r.action = a;
    r.caption = caption;
    return r;
}

// Made through item so that action and caption are set in one place, then given the Loose kind,
// which places it in no menu.
constexpr tRow loose(ActionOf a, const char *caption)
{
    // Passing nullptr leaves `in` empty, the value Bar also has; only the kind set next keeps this
    // action off the menu bar.
    tRow r = item(nullptr, a, caption);
    r.kind = tKind::Loose;
    return r;
}

// A separator carries only its menu; it has no action, caption or tag.
constexpr tRow separator(MenuOf in)
{
    tRow r;
    r.kind = tKind::Separator;
    r.in = in;
    return r;
}

// One row stands for the whole list of visual styles. `exclusive` holds the group that makes the
// style items exclude each other as check items.
constexpr tRow styles(MenuOf in, GroupOf g)
{
    tRow r;
    r.kind = tKind::Styles;
    r.in = in;
    r.exclusive = g;
    return r;
}

// Shared by the Pole-dipole menu and each of its three items, so the status bar shows the same
// reminder whichever one the pointer is on.
constexpr const char *PoleDipoleHint = "Reference point of pole-dipole data. LOAD data again to see changes! ";

// nullptr as `in` means the menu bar. The name lets a row say where it stands rather than pass a
// bare null.
constexpr MenuOf Bar = nullptr;

// Each exclusive group here has exactly one item built checked (aKsp1, RoundNone, TopoKey2, mVV1,
// PD_MN, Poledipolefromassym1, SchlA_MNB), so a group never starts with nothing chosen. The
// Interpolation tags 1, 2, 3 and 100 are the values ReadIniFile compares with tagOf to set
// Options.Ksp. For example, a stored 3 checks aKsp3, while a value with no matching tag leaves the
// built-in check in place. A row marked later() starts disabled until its command family connects
// to it.
const tRow Rows[] = {
    // ------------------------------------------------------------ Load
    menu(Bar, &A::mLoad, "Load").status("Load file operations").key("Ctrl+B"),
    item(&A::mLoad, &A::aNew_HS, "&New protocol").key("Ctrl+N").later(),
    item(&A::mLoad, &A::aOpen, "Open").key("Ctrl+O").later(),
    menu(&A::mLoad, &A::MRUD, "MRUD").status("Most recently used directories").disable(),
    item(&A::mLoad, &A::aAdd, "Append").key("Ctrl+A").tag(10).later(),
    separator(&A::mLoad),
    item(&A::mLoad, &A::InvData, "Synthetic curves").status("Replace field data by synthetic data from INV file").later(),
    item(&A::mLoad, &A::Extractdoublepoints, "Extract duplication").status("Extract repeated measurements").later(),
    separator(&A::mLoad),
    item(&A::mLoad, &A::aExit, "E&xit").key("Alt+X"),

    // ------------------------------------------------------------ Save
    menu(Bar, &A::mSave, "Save").status("Export data in differnr formats"),
    menu(&A::mSave, &A::mSEQ, "SEQ"),
    item(&A::mSEQ, &A::aSave, "Elecre").key("Ctrl+S").later(),
    item(&A::mSEQ, &A::aElecreII, "Elecre II").later(),
    item(&A::mSEQ, &A::aABEM_org, "Lund protocol (ABEM)").later(),
    item(&A::mSEQ, &A::as2d, "s2d").later(),
    item(&A::mSEQ, &A::MakeLongProtocol1, "Make Long protocol").later(),
    item(&A::mSEQ, &A::Worksheet1, "Worksheet").later(),
    item(&A::mSEQ, &A::Kesmir1, "Kesmir").key("Ctrl+D").hide().later(),
    separator(&A::mSEQ),
    item(&A::mSEQ, &A::ClearElectrodes, "Clear electrodes").later(),
    item(&A::mSEQ, &A::Switcher1, "Switcher").tag(200).later(),
    menu(&A::mSave, &A::mDATA, "DATA"),
    item(&A::mDATA, &A::aRes2dInv, "Res2dInv").key("Ctrl+R").hint("Output for Res2Dinv").later(),
    item(&A::mDATA, &A::aRes2dInv_new, "Res2dInv (general)").key("Ctrl+G").later(),
    item(&A::mDATA, &A::aSens, "SensInv2d").later(),
    item(&A::mDATA, &A::aGeoSoft, "GEOSOFT").later(),
    item(&A::mDATA, &A::aOrvi, "Orvitrak").key("Ctrl+I").later(),
    menu(&A::mSave, &A::mBorehole, "Borehole"),
    item(&A::mBorehole, &A::Borehole1, "Borehole").later(),
    item(&A::mBorehole, &A::BoreholeSave1, "Save").later(),
    item(&A::mBorehole, &A::Boreholeminus1, "Borehole-minus").later(),
    item(&A::mBorehole, &A::Boreholeplus1, "Borehole-plus").later(),
    item(&A::mSave, &A::aInfinity, "Remote electrode").later(),
    menu(&A::mSave, &A::Saveoptions1, "Save options").status("Options for Res2dinv export"),
    item(&A::Saveoptions1, &A::SaveResistance1, "Save resistance").check(false),
    item(&A::Saveoptions1, &A::RemoveIPdata1, "Remove IP data").check(false),
    item(&A::Saveoptions1, &A::RemoveIPdecay1, "Remove IP decay").check(false),
    item(&A::Saveoptions1, &A::MakePoleDipole1, "Make pole-dipole").check(false),
    item(&A::mSave, &A::Res2dmod1, "Res2dmod(txt)").later(),
    menu(&A::mSave, &A::mSorting, "Sorting"),
    item(&A::mSorting, &A::aSyscalPro, "Syscal-Pro").later(),
    item(&A::mSorting, &A::ABlength1, " AB lengths").later(),
    item(&A::mSorting, &A::aSwitcher, "Switcher").later(),
    item(&A::mSave, &A::Extract1, "Extract array").status("Extract one array|Save selected array").later(),
    menu(&A::mSave, &A::mMergeSEQ, "Merge SEQ"),
    item(&A::mMergeSEQ, &A::MergeSEQ1, "Merge SEQ").later(),
    item(&A::mMergeSEQ, &A::MergeTXT1, "Merge TXT").later(),
    menu(&A::mSave, &A::ReciprocalSEQ1, "Reciprocal SEQ"),
    item(&A::ReciprocalSEQ1, &A::Electre1, "Electre (seq)").later(),
    item(&A::ReciprocalSEQ1, &A::ElecreII1, "ElecreII (txt)").later(),
    menu(&A::mSave, &A::mIE2DP, "IE2DP").status("Convert SEQ in Res2dinv format"),
    item(&A::mIE2DP, &A::ie2dp1, "ie2dp").later(),
    item(&A::mIE2DP, &A::ie2dpIP1, "ie2dp-IP").later(),
    item(&A::mIE2DP, &A::ie2dpNoIP1, "ie2dp-NoIP").later(),

    // -------------------------------------------------------- Exchange
    menu(Bar, &A::mExchange, "&Exchange"),
    item(&A::mExchange, &A::AandB, "A and B").later(),
    item(&A::mExchange, &A::MandN, "M and N").later(),
    item(&A::mExchange, &A::Amn2mnB, "Amn2mnB").tag(200).later(),
    item(&A::mExchange, &A::AMN2MNB_new, "AMN->MNB").later(),
    menu(&A::mExchange, &A::mRemove, "Remove"),
    item(&A::mRemove, &A::RemoveOddA, "Remove odd A").later(),
    item(&A::mRemove, &A::RemoveEvenA, "Remove even A").later(),
    item(&A::mRemove, &A::RemoveOddMN, "Remove odd MN").later(),
    item(&A::mRemove, &A::RemoveEvenMN, "Remove even MN").later(),
    item(&A::mExchange, &A::Foldedcables11, "Folded cables").status("Array for folded cables  (unit at the end)").later(),
    item(&A::mExchange, &A::Removedoubledpoints, "Remove doubled points").later(),
    separator(&A::mExchange),
    item(&A::mExchange, &A::aMirror, "Mirror profile").later(),
    item(&A::mExchange, &A::Mirrorandshift1, "Mirror and shift").status("Mirror profile and shift to first elecrode").later(),
    separator(&A::mExchange),
    item(&A::mExchange, &A::Savedoubled1, "Save doubled").status("Extract control readings from data").later(),

    // --------------------------------------------------------- Options
    menu(Bar, &A::mOptions, "Options"),
    menu(&A::mOptions, &A::mInterpolation, "Interpolation"),
    item(&A::mInterpolation, &A::aKsp1, "1").check(true).group(&A::gInterpolation).tag(1),
    item(&A::mInterpolation, &A::aKsp2, "2").check(false).group(&A::gInterpolation).tag(2),
    item(&A::mInterpolation, &A::aKsp3, "3").check(false).group(&A::gInterpolation).tag(3),
    item(&A::mInterpolation, &A::aKsp100, "100").check(false).group(&A::gInterpolation).tag(100),
    menu(&A::mOptions, &A::mRoundOff, "Round off"),
    item(&A::mRoundOff, &A::RoundNone, "None").check(true).group(&A::gRoundOff),
    item(&A::mRoundOff, &A::RoundMeter, "Meter").check(false).group(&A::gRoundOff).tag(1),
    item(&A::mRoundOff, &A::RoundHalfMeter, "Half-meter").check(false).group(&A::gRoundOff).tag(2),
    item(&A::mRoundOff, &A::RoundPlusHalfMeter, "+half-meter").check(false).group(&A::gRoundOff).tag(3),
    item(&A::mRoundOff, &A::RoundDecimeter, "Decemeter").check(false).group(&A::gRoundOff).tag(4),
    item(&A::mRoundOff, &A::RoundCentimeter, "Centimeter").check(false).group(&A::gRoundOff).tag(5),
    item(&A::mOptions, &A::Modelrefinement1, "Model refinement").check(true),
    menu(&A::mOptions, &A::mTopoKey, "Topography key"),
    item(&A::mTopoKey, &A::TopoKey1, "1").check(false).group(&A::gTopoKey).tag(1),
    item(&A::mTopoKey, &A::TopoKey2, "2").check(true).group(&A::gTopoKey).tag(2),
    menu(&A::mOptions, &A::mIPcaption, "IP caption"),
    item(&A::mIPcaption, &A::msec1, "msec").check(false).group(&A::gIPcaption),
    item(&A::mIPcaption, &A::mVV1, "mV/V").check(true).group(&A::gIPcaption),
    item(&A::mIPcaption, &A::Percent1, "%").check(false).group(&A::gIPcaption),
    menu(&A::mOptions, &A::mPoleDipole, "Pole-dipole").status(PoleDipoleHint),
    item(&A::mPoleDipole, &A::PD_MN, "MN").check(true).group(&A::gPoleDipole).status(PoleDipoleHint),
    item(&A::mPoleDipole, &A::PD_Center, "Center").check(false).group(&A::gPoleDipole).tag(1).status(PoleDipoleHint),
    item(&A::mPoleDipole, &A::PD_A, "A").check(false).group(&A::gPoleDipole).tag(2).status(PoleDipoleHint),
    menu(&A::mOptions, &A::mAsymmetrical, "Asymmetrical as ..."),
    item(&A::mAsymmetrical, &A::Poledipolefromassym1, "Gradient").check(true).group(&A::gAsymmetrical),
    item(&A::mAsymmetrical, &A::Gradientarray1, "Gradient2").check(false).group(&A::gAsymmetrical),
    item(&A::mAsymmetrical, &A::ForcePD1, "Force PD").check(false).group(&A::gAsymmetrical),
    item(&A::mAsymmetrical, &A::ForceDipoledipole1, "Force Dipole-dipole").check(false).group(&A::gAsymmetrical),
    separator(&A::mAsymmetrical),
    item(&A::mAsymmetrical, &A::SchlA_MNB, "Schl->A_MNB").check(true).group(&A::gSchl),
    item(&A::mAsymmetrical, &A::SchlAMN_B, "Schl->AMN_B").check(false).group(&A::gSchl),
    separator(&A::mOptions),
    item(&A::mOptions, &A::ArrayAnimation1, "Array animation").later(),
    item(&A::mOptions, &A::SaveAnimation1, "Save animation").check(false),
    separator(&A::mOptions),
    item(&A::mOptions, &A::GEOSOFTLINE1, "GEOSOFT LINE").status("Value for line for GEOSOFT output"),
    menu(&A::mOptions, &A::mStyles, "Styles"),
    styles(&A::mStyles, &A::gStyles),

    // -------------------------------------------------------- Contours
    menu(Bar, &A::mContours, "Contours").status("Change parameters of contours map"),
    item(&A::mContours, &A::Colors11, "11 colors").tag(1).later(),
    item(&A::mContours, &A::Increase1, "Increase").tag(2).later(),
    item(&A::mContours, &A::Decrease1, "Decrease").tag(3).later(),
    item(&A::mContours, &A::Pale1, "Pale").tag(4).later(),
    separator(&A::mContours),
    item(&A::mContours, &A::Max1, "Max").tag(21).hide(),
    item(&A::mContours, &A::Min1, "Min").tag(22).hide(),
    item(&A::mContours, &A::Default1, "Default").tag(23).hide(),

    item(Bar, &A::aAbout, "&About"),

    // ------------------------------------- the tool bar's own actions
    loose(&A::aTimeLapse, "Time-Lapse").hint("Export time-lapse").later(),
    loose(&A::aRedraw, "Redraw"),
    popup(&A::MRUDPopup),   // recent folders, beside "Open"
    popup(&A::RedrawPopup), // beside "Redraw"
    item(&A::RedrawPopup, &A::aIso, "Map On/Off").check(true).later(),
    item(&A::RedrawPopup, &A::aPano, "Section On/Off").check(false),
    item(&A::RedrawPopup, &A::aTable, "Table On/Off").check(false),
    item(&A::RedrawPopup, &A::DatapointsOnOff1, "Data points On/Off").check(true),
    loose(&A::aManySmall, "Section").later(),
    loose(&A::aMany, "Section").later(),
    loose(&A::aTopo, "Section").later(),
    loose(&A::aMedian, "Filtering").later(),
    loose(&A::acIP, "Res/IP").check(false).key("F9"),
    loose(&A::aSP, "sp").hint("Self-potential window"),
};

// Each entry gives the action, its badge letters and its colour as 0xRRGGBB. An entry with an
// empty badge and colour 0 names a QStyle standard icon instead. Open and Redraw also name a
// popup, so their buttons get the MRUDPopup and RedrawPopup drop-downs that Rows declares as popup
// rows. Each empty {} leaves the action null, which makes a separator. aTimeLapse, aRedraw and the
// section and filter buttons are Loose rows, so the tool bar is their only place.
const tToolRow Tools[] = {
    {&A::aNew_HS, "New", 0x2e7d32},
    {&A::aOpen, "", 0, QStyle::SP_DirOpenIcon, &A::MRUDPopup},
    {&A::aAdd, "+", 0x1565c0},
    {&A::aSave, "SEQ", 0x6a1b9a},
    {&A::aElecreII, "E2", 0x6a1b9a},
    {&A::aABEM_org, "Lund", 0x6a1b9a},
    {},
    {&A::aOrvi, "1D", 0x00695c},
    {&A::aRes2dInv, "R2", 0xc62828},
    {&A::aRes2dInv_new, "R2G", 0xc62828},
    {&A::aSens, "S2", 0xef6c00},
    {&A::aTimeLapse, "TL", 0xc62828},
    {&A::aGeoSoft, "GS", 0x4e342e},
    {},
    {&A::aRedraw, "", 0, QStyle::SP_BrowserReload, &A::RedrawPopup},
    {&A::aManySmall, "Sec", 0x283593},
    {&A::aMany, "Secs", 0x283593},
    {&A::aTopo, "Topo", 0x283593},
    {&A::aMedian, "Filt", 0x00838f},
    {&A::acIP, "IP", 0xad1457},
    {&A::aSP, "sp", 0x558b2f},
    {&A::aExit, "", 0, QStyle::SP_DialogCloseButton},
};

} // namespace

// The array converts to a span with its own length, so a new row needs no count kept anywhere
// else.
std::span<const tRow> menuRows() { return Rows; }

// Same as menuRows. The order of Tools is the tool bar's order from the left.
std::span<const tToolRow> toolBarRows() { return Tools; }

} // namespace menutable
