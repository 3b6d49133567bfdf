// Main window: the menus and the tool bar held to the menu table, spot
// checks of their captions and shortcuts, enabled states set when menus
// open, header panel refresh and edits, option items writing the data
// set's options, styles, subset selection and the IP view, the small
// dialogs and the message-box prompter.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"
#include "mainwindow/AboutBox.h"
#include "ui/GuiPrompter.h"
#include "mainwindow/Main.h"
#include "mainwindow/MenuTable.h"
#include "views/Map2.h"
#include "ui/OKBottomDlg.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "views/Map2.h"
#include "views/myGraph.h"
#include "views/ui/SectForm.h"
#include "support/main_ui.h"

namespace {

// Collects the texts of a menu's entries in order, skipping separators; a submenu counts as one
// entry under its own title and is not opened, and hidden entries are still listed.
QStringList captions(const QMenu *m)
{
    QStringList out;
    for (QAction *a : m->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// Each test starts from an empty data set with a scripted prompter installed and a fresh main
// window. The scope is installed before the window is built, because the window installs its own
// message-box prompter only when none is in use (see the last test). TearDown undoes this in
// reverse order.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Vari is global and shared by every test, so it is emptied before the window reads it.
        Vari.reset();
        scope_ = std::make_unique<PrompterScope>(&sp);
        w = std::make_unique<TMain>();
    }
    void TearDown() override
    {
        // The window goes first so that it never outlives the prompter scope it was built under;
        // the data set is emptied last for the next test.
        w.reset();
        scope_.reset();
        Vari.reset();
    }

    // A loaded Schlumberger profile: 16 electrodes 5 m apart, one subset.
    void loadSchlumberger()
    {
        // The header test below relies on these arguments: 16 electrodes, 5 m apart, loaded with
        // Status 3.5 (measured data).
        ASSERT_TRUE(synth::loadMeasured(synth::schlumberger(16, 5, 1, 4), 3.5f));
        // Fills the list box from the loaded data; SetVisible shows the header fields and
        // FormShow(nullptr) refreshes them with no sending window.
        w->SyncListBox();
        w->SetVisible(true);
        w->FormShow(nullptr);
    }

    // A command that is not built yet stays disabled whatever the data state (see
    // CommandsNotBuiltStayDisabled), so enabled-state tests mark their actions available first.
    void allAvailable(std::initializer_list<QAction *> acts)
    {
        for (QAction *a : acts)
            TMain::markAvailable(a);
    }

    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> w;
};

// ------------------------------------------------------------ menu tree

// What the menus show of one entry, line by line, as the user meets them:
// caption, shortcut, tag, hints, check mark, group, visible and enabled.
std::string shown(const QAction *a, int depth)
{
    // Two blanks per menu level, so a submenu's entries sit two blanks further in than their
    // parent's line.
    std::string s(static_cast<std::size_t>(2 * depth), ' ');
    if (a->isSeparator())
        return s + "----";
    s += a->text().toStdString();
    if (a->menu())
        s += " >";
    // PortableText gives the same spelling on every platform, such as "Ctrl+N"; an action with no
    // shortcut prints "[]".
    s += " [" + a->shortcut().toString(QKeySequence::PortableText).toStdString() + "]";
    s += " tag " + std::to_string(TMain::tagOf(a));
    s += " tip \"" + a->toolTip().toStdString() + "\" status \"" + a->statusTip().toStdString() + "\"";
    if (a->isCheckable())
        s += a->isChecked() ? " checked" : " unchecked";
    if (a->actionGroup())
        s += a->actionGroup()->isExclusive() ? " exclusive" : " grouped";
    // Hidden is tested before disabled, so a hidden entry never also prints "disabled";
    // TableLines::line keeps the same precedence.
    if (!a->isVisible())
        s += " hidden";   // and so not enabled either
    else if (!a->isEnabled())
        s += " disabled";
    return s;
}

// Walks depth first: a submenu's lines follow its own line one level deeper. This is the order in
// which TableLines::add recurses, so the two lists line up.
void shownMenu(const QList<QAction *> &actions, int depth, std::vector<std::string> &out)
{
    for (const QAction *a : actions) {
        out.push_back(shown(a, depth));
        if (a->menu())
            shownMenu(a->menu()->actions(), depth + 1, out);
    }
}

// The lines shown against the lines expected, as one text each, so that a
// failure shows the lines that differ.
void expectLines(const std::vector<std::string> &shownLines, const std::vector<std::string> &expected)
{
    // Joining the lines with newlines lets gtest's string diff point at the one entry that
    // differs, where a vector comparison would only dump both whole.
    auto text = [](const std::vector<std::string> &lines) {
        std::string t;
        for (const std::string &l : lines)
            t += l + "\n";
        return t;
    };
    EXPECT_EQ(text(shownLines), text(expected));
}

// The same lines as the menu table describes them for a window just made,
// no command connected: a row marked for a command of another file is
// disabled and says so in the status bar (MainLink::markNotAvailable).
class TableLines
{
public:
    // Groups the rows by the menu they stand in, keeping table order. Loose rows stand in no menu
    // and Popup rows only name a drop-down menu, so neither lists a line of its own here.
    TableLines()
    {
        for (const menutable::tRow &r : menutable::menuRows())
            if (r.kind != menutable::tKind::Loose && r.kind != menutable::tKind::Popup)
                rowsIn(r.in).push_back(&r);
    }
    // A null menu means the menu bar, the host of rows with no parent menu.
    std::vector<std::string> of(menutable::MenuOf menu) const
    {
        std::vector<std::string> out;
        add(menu, 0, out);
        return out;
    }

private:
    void add(menutable::MenuOf menu, int depth, std::vector<std::string> &out) const
    {
        using menutable::tKind;
        // Same indent rule as shown(): two blanks per level.
        const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
        for (const menutable::tRow *r : rowsIn(menu)) {
            switch (r->kind) {
            case tKind::Separator:
                out.push_back(indent + "----");
                break;
            case tKind::Styles:
                // One row expands to a line per style name, each a checkable member of an
                // exclusive group with tag 0 and its name as tip. Only the default style,
                // "Windows10", starts checked.
                for (const QString &n : TMain::StyleNames())
                    out.push_back(indent + n.toStdString() + " [] tag 0 tip \"" + n.toStdString() + "\" status \"\"" +
                                  (n == "Windows10" ? " checked" : " unchecked") + " exclusive");
                break;
            case tKind::Menu:
                // A Menu row prints its own line and then, one level deeper, the rows placed in
                // its menu, as shownMenu does.
                out.push_back(indent + line(*r, true));
                add(r->menu, depth + 1, out);
                break;
            case tKind::Action:
                out.push_back(indent + line(*r, false));
                break;
            case tKind::Loose:
            case tKind::Popup:
                break;
            }
        }
    }
    static std::string line(const menutable::tRow &r, bool menu)
    {
        const std::string caption = r.caption;
        // Without a tip of its own an action's tool tip is its caption
        // without "&", "..." and the blanks at its ends.
        QString tip = QString::fromLatin1(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed();
        const std::string plain = tip.toStdString();
        std::string status = r.statusTip ? r.statusTip : "";
        // A pending row with no status tip of its own gets the window's not-available text, and it
        // is printed disabled below.
        if (r.pending && status.empty())
            status = "Not available in this version";
        // Only actions show a shortcut: a menu's line always prints "[]", even if its row holds a
        // shortcut.
        std::string s = caption + (menu ? " >" : "") + " [" + (r.shortcut && !menu ? r.shortcut : "") + "]";
        s += " tag " + std::to_string(r.tagNo);
        s += " tip \"" + std::string(r.toolTip ? r.toolTip : plain.c_str()) + "\" status \"" + status + "\"";
        if (r.checkable)
            s += r.checked ? " checked" : " unchecked";
        // Table rows only produce " exclusive", never " grouped", so a window action in a
        // non-exclusive group would make the comparison fail.
        if (r.exclusive)
            s += " exclusive";
        if (r.hidden)
            s += " hidden";
        else if (r.pending || r.disabled)
            s += " disabled";
        return s;
    }

    // The rows that stand in a menu, in their order (member pointers have
    // no order of their own to key a map by).
    std::vector<const menutable::tRow *> &rowsIn(menutable::MenuOf menu)
    {
        // A linear search over the pairs, in first-use order. A menu not seen yet is appended with
        // an empty list, and a reference to that list is returned for the caller to push into.
        for (auto &[m, rows] : in_)
            if (m == menu)
                return rows;
        return in_.emplace_back(menu, std::vector<const menutable::tRow *>{}).second;
    }
    std::vector<const menutable::tRow *> rowsIn(menutable::MenuOf menu) const
    {
        // The const lookup returns a copy, and an empty list for a menu with no rows, so of() on
        // an unknown menu yields no lines.
        for (const auto &[m, rows] : in_)
            if (m == menu)
                return rows;
        return {};
    }

    // Each menu paired with its rows, kept in the order the menus first appear.
    std::vector<std::pair<menutable::MenuOf, std::vector<const menutable::tRow *>>> in_;
};

TEST_F(MainWindowTest, MenusAndToolBarAreTheMenuTable)
{
    // The menu bar, every menu in it and the tool buttons' drop-down menus
    // show the table's rows, line for line.
    const TableLines table;
    // The menu bar's whole tree, submenus included, against the table's rows that name no parent
    // menu.
    std::vector<std::string> bar;
    shownMenu(w->menuBar()->actions(), 0, bar);
    expectLines(bar, table.of(nullptr));
    // Drop-down menus hang on tool buttons, not on the menu bar, so each Popup row's menu is
    // compared on its own.
    for (const menutable::tRow &r : menutable::menuRows()) {
        if (r.kind != menutable::tKind::Popup)
            continue;
        std::vector<std::string> popup;
        // *w.*r.menu applies the row's pointer-to-member to the window, giving the QMenu* member
        // that the row names.
        shownMenu((*w.*r.menu)->actions(), 0, popup);
        expectLines(popup, table.of(r.menu));
    }

    // Each row's member is the action or menu that stands in its place, in
    // the group the row names; the actions of no menu are in none; every
    // action of the window is a row of the table.
    std::set<const QAction *> rows(w->StyleItems.begin(), w->StyleItems.end());
    for (const menutable::tRow &r : menutable::menuRows()) {
        using menutable::tKind;
        // Every Menu or Popup row's member must exist. Only a Menu row must stand in its host (its
        // parent menu, or the menu bar when it has none); a Popup's place is checked with the tool
        // bar below.
        if (r.kind == tKind::Menu || r.kind == tKind::Popup) {
            QMenu *m = *w.*r.menu;
            ASSERT_NE(m, nullptr) << r.caption;
            if (r.kind == tKind::Menu) {
                QWidget *host = r.in ? static_cast<QWidget *>(*w.*r.in) : w->menuBar();
                EXPECT_TRUE(host->actions().contains(m->menuAction())) << r.caption;
            }
            continue;
        }
        if (r.kind != tKind::Action && r.kind != tKind::Loose)
            continue;
        QAction *a = *w.*r.action;
        ASSERT_NE(a, nullptr) << r.caption;
        // insert returns false when the action is already in the set, that is, when two rows name
        // the same member.
        EXPECT_TRUE(rows.insert(a).second) << r.caption << ": two rows for one action";
        EXPECT_EQ(a->text().toStdString(), r.caption);
        if (r.exclusive) {
            EXPECT_EQ(a->actionGroup(), *w.*r.exclusive) << r.caption;
        }
        // Loose actions have no host. Since shownMenu never lists them, their shortcut, check
        // state and availability are compared with the row here instead.
        QWidget *host = r.kind == tKind::Loose ? nullptr : r.in ? static_cast<QWidget *>(*w.*r.in) : w->menuBar();
        if (host) {
            EXPECT_TRUE(host->actions().contains(a)) << r.caption;
        } else {
            for (const QObject *o : a->associatedObjects())
                EXPECT_EQ(qobject_cast<const QMenu *>(o), nullptr) << r.caption << " stands in a menu";
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText).toStdString(), r.shortcut ? r.shortcut : "");
            EXPECT_EQ(a->isCheckable(), r.checkable) << r.caption;
            EXPECT_EQ(a->isChecked(), r.checked) << r.caption;
            EXPECT_EQ(TMain::isAvailable(a), !r.pending) << r.caption;
        }
    }
    // Only the window's direct child actions are gathered. Together with the check above, every
    // such action must be a table row or a style item, and every row must be one of them.
    std::set<const QAction *> made;
    for (const QAction *a : w->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        made.insert(a);
    EXPECT_EQ(made, rows);

    // The tool bar, from the left: the table's tool rows, each with its
    // icon, the two drop-down buttons with their menus.
    const std::span<const menutable::tToolRow> tools = menutable::toolBarRows();
    const QList<QAction *> places = w->ToolBar1->actions();
    // One tool row per tool-bar place, separators included, so the two sequences are walked side
    // by side.
    ASSERT_EQ(static_cast<std::size_t>(places.size()), tools.size());
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const menutable::tToolRow &t = tools[i];
        QAction *place = places[static_cast<qsizetype>(i)];
        // A tool row with no action stands for a separator.
        if (!t.action) {
            EXPECT_TRUE(place->isSeparator()) << i;
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(w->ToolBar1->widgetForAction(place));
        // For a drop-down button, the tool bar's place holds the button's widget action, so the
        // table's action is the button's default action instead.
        QAction *a = t.popup && button ? button->defaultAction() : place;
        EXPECT_EQ(a, *w.*t.action) << i;
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        if (t.popup) {
            ASSERT_NE(button, nullptr) << i;
            EXPECT_EQ(button->menu(), *w.*t.popup) << a->text().toStdString();
            // MenuButtonPopup splits the button: clicking its face runs the default action, while
            // its arrow opens the menu.
            EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        }
    }
    EXPECT_EQ(w->OpenToolButton->defaultAction(), w->aOpen);
}

TEST_F(MainWindowTest, MenuTreeCaptionsAndShortcuts)
{
    // Spot checks of what the table gives the menus.
    QStringList bar;
    // The menu bar's entries are the submenus' own menu actions, so their titles, with "&" marks,
    // are what is listed.
    for (QAction *a : w->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"Load", "Save", "&Exchange", "Options", "Contours", "&About"}));
    EXPECT_EQ(captions(w->mLoad),
              (QStringList{"&New protocol", "Open", "MRUD", "Append", "Synthetic curves", "Extract duplication", "E&xit"}));
    EXPECT_EQ(captions(w->mSave), (QStringList{"SEQ", "DATA", "Borehole", "Remote electrode", "Save options",
                                               "Res2dmod(txt)", "Sorting", "Extract array", "Merge SEQ",
                                               "Reciprocal SEQ", "IE2DP"}));
    EXPECT_EQ(captions(w->mSEQ), (QStringList{"Elecre", "Elecre II", "Lund protocol (ABEM)", "s2d",
                                              "Make Long protocol", "Worksheet", "Kesmir", "Clear electrodes",
                                              "Switcher"}));
    // The entry stays in the menu but is hidden, and captions() lists hidden entries too.
    EXPECT_FALSE(w->Kesmir1->isVisible());
    EXPECT_EQ(captions(w->mDATA), (QStringList{"Res2dInv", "Res2dInv (general)", "SensInv2d", "GEOSOFT", "Orvitrak"}));
    EXPECT_EQ(captions(w->Saveoptions1),
              (QStringList{"Save resistance", "Remove IP data", "Remove IP decay", "Make pole-dipole"}));
    EXPECT_EQ(captions(w->mExchange), (QStringList{"A and B", "M and N", "Amn2mnB", "AMN->MNB", "Remove",
                                                   "Folded cables", "Remove doubled points", "Mirror profile",
                                                   "Mirror and shift", "Save doubled"}));
    EXPECT_EQ(captions(w->mRemove),
              (QStringList{"Remove odd A", "Remove even A", "Remove odd MN", "Remove even MN"}));
    EXPECT_EQ(captions(w->mOptions), (QStringList{"Interpolation", "Round off", "Model refinement", "Topography key",
                                                  "IP caption", "Pole-dipole", "Asymmetrical as ...",
                                                  "Array animation", "Save animation", "GEOSOFT LINE", "Styles"}));
    EXPECT_EQ(captions(w->mInterpolation), (QStringList{"1", "2", "3", "100"}));
    EXPECT_EQ(captions(w->mRoundOff),
              (QStringList{"None", "Meter", "Half-meter", "+half-meter", "Decemeter", "Centimeter"}));
    EXPECT_EQ(captions(w->mAsymmetrical), (QStringList{"Gradient", "Gradient2", "Force PD", "Force Dipole-dipole",
                                                       "Schl->A_MNB", "Schl->AMN_B"}));
    EXPECT_EQ(captions(w->mStyles), TMain::StyleNames());
    // The 19 names are those the Styles row expanded into in the first test.
    EXPECT_EQ(TMain::StyleNames().size(), 19);
    // The default style is checked at start; checkedAction() is null when nothing in the group is
    // checked, which would fail the first half.
    EXPECT_TRUE(w->gStyles->checkedAction() && w->gStyles->checkedAction()->text() == "Windows10");
    EXPECT_EQ(captions(w->mContours), (QStringList{"11 colors", "Increase", "Decrease", "Pale", "Max", "Min", "Default"}));

    // Check marks at start.
    for (QAction *a : {w->aKsp1, w->RoundNone, w->Modelrefinement1, w->TopoKey2, w->mVV1, w->PD_MN,
                       w->Poledipolefromassym1, w->SchlA_MNB, w->DatapointsOnOff1})
        EXPECT_TRUE(a->isChecked()) << a->text().toStdString();
    EXPECT_FALSE(w->Gradientarray1->isChecked());
    // These two flags start matching the check marks: the non-gradient item is checked and the
    // gradient item is not.
    EXPECT_TRUE(Vari.KeyNW);
    EXPECT_FALSE(Vari.KeyGradient);

    const struct { QAction *a; QKeySequence k; } keys[] = {
        {w->aNew_HS, QKeySequence("Ctrl+N")}, {w->aOpen, QKeySequence("Ctrl+O")},
        {w->aAdd, QKeySequence("Ctrl+A")},    {w->aExit, QKeySequence("Alt+X")},
        {w->aSave, QKeySequence("Ctrl+S")},   {w->Kesmir1, QKeySequence("Ctrl+D")},
        {w->aRes2dInv, QKeySequence("Ctrl+R")}, {w->aRes2dInv_new, QKeySequence("Ctrl+G")},
        {w->aOrvi, QKeySequence("Ctrl+I")},   {w->acIP, QKeySequence("F9")},
    };
    // QKeySequence equality compares the key codes, not the spelling, so "Ctrl+N" matches however
    // the table wrote it.
    for (const auto &k : keys)
        EXPECT_EQ(k.a->shortcut(), k.k) << k.a->text().toStdString();
    // Tags are the numbers kept with an action; two different actions may share one, such as 200
    // here.
    EXPECT_EQ(TMain::tagOf(w->aAdd), 10);
    EXPECT_EQ(TMain::tagOf(w->Switcher1), 200);
    EXPECT_EQ(TMain::tagOf(w->Amn2mnB), 200);
    EXPECT_EQ(w->windowTitle(), "tolvane, 5.20d,   30/04/2019");
}

TEST_F(MainWindowTest, ToolBarOrder)
{
    QStringList t;
    // Reads the tool bar from the left, writing "|" for a separator.
    for (QAction *a : w->ToolBar1->actions()) {
        if (a->isSeparator()) {
            t << "|";
            continue;
        }
        QWidget *wd = w->ToolBar1->widgetForAction(a);
        auto *tb = qobject_cast<QToolButton *>(wd);
        // A drop-down button shows its default action's text; any other place shows its own
        // action's text. This is why "Section" appears three times, once for each button.
        t << (tb && tb->defaultAction() ? tb->defaultAction()->text() : a->text());
    }
    EXPECT_EQ(t, (QStringList{"&New protocol", "Open", "Append", "Elecre", "Elecre II", "Lund protocol (ABEM)", "|",
                              "Orvitrak", "Res2dInv", "Res2dInv (general)", "SensInv2d", "Time-Lapse", "GEOSOFT", "|",
                              "Redraw", "Section", "Section", "Section", "Filtering", "Res/IP", "sp", "E&xit"}));
    EXPECT_EQ(captions(w->RedrawPopup),
              (QStringList{"Map On/Off", "Section On/Off", "Table On/Off", "Data points On/Off"}));
}

// ------------------------------------------------- enabled states by data

TEST_F(MainWindowTest, CommandsNotBuiltStayDisabled)
{
    // Status 2 with one file is the state that enables ClearElectrodes in the next test's sequence
    // cases.
    Vari.Status = 2;
    Vari.nFiles = 1;
    w->ConverterMClick();
    EXPECT_FALSE(w->ClearElectrodes->isEnabled());   // condition holds, command not there yet
    EXPECT_FALSE(TMain::isAvailable(w->ClearElectrodes));
    // Marking alone changes nothing until the menu handler runs again and recomputes the states.
    TMain::markAvailable(w->ClearElectrodes);
    w->ConverterMClick();
    EXPECT_TRUE(w->ClearElectrodes->isEnabled());
}

TEST_F(MainWindowTest, SaveAndLoadMenuStatesByDataState)
{
    // Marked first, because otherwise every one of them would stay disabled whatever the state.
    allAvailable({w->Extract1, w->Switcher1, w->aSwitcher, w->ClearElectrodes, w->InvData, w->ArrayAnimation1});
    // The first four fields set the data state; the five booleans are the expected enabled states
    // of Extract, Merge, Sorting (with ClearElectrodes), Switcher and Animation.
    struct Case { const char *name; float status; int nFiles; long nLast; int code; bool extract, merge, sorting, sw, anim; };
    // Across these rows, Extract is on exactly where nLast is 2 or more: "two sequences one load"
    // (2,2) has it, while "two sequences two loads" (2,1) does not.
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, false, false, false, false, false},
        {"one sequence PD", 2, 1, 1, 4, false, false, true, true, true},
        {"two sequences one load", 2, 2, 2, 8, true, true, true, true, true},
        {"two sequences two loads", 2, 2, 1, 5, false, true, true, true, true},
        {"three sequences", 2, 3, 3, 4, true, true, true, false, true},
        {"one Schlumberger sequence", 2, 1, 1, 2, false, false, true, false, true},
        {"data, two subsets", 3.5f, 2, 2, 2, true, false, false, false, false},
        {"apparent resistivity, one subset", 5, 1, 1, 2, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        // Status is a float, so 3.5 is a valid state between 3 and 5.
        Vari.Status = c.status;
        Vari.nFiles = static_cast<std::uint8_t>(c.nFiles);
        Vari.nLastFiles = c.nLast;
        Vari.KeyArray = static_cast<std::uint8_t>(c.code);
        // Each menu's handler recomputes the items of that menu when it opens, so every handler
        // runs before its items are read.
        w->FileItemClick();
        EXPECT_EQ(w->Extract1->isEnabled(), c.extract) << c.name;
        EXPECT_EQ(w->mMergeSEQ->menuAction()->isEnabled(), c.merge) << c.name;
        w->ConverterMClick();
        // Extract must agree after either menu's handler has run, since both leave it set.
        EXPECT_EQ(w->Extract1->isEnabled(), c.extract) << c.name;
        EXPECT_EQ(w->mSorting->menuAction()->isEnabled(), c.sorting) << c.name;
        EXPECT_EQ(w->ClearElectrodes->isEnabled(), c.sorting) << c.name;
        EXPECT_EQ(w->Switcher1->isEnabled(), c.sw) << c.name;
        w->Options1Click();
        EXPECT_EQ(w->ArrayAnimation1->isEnabled(), c.anim) << c.name;
    }
}

TEST_F(MainWindowTest, SyntheticCurvesNeedAnInversionResult)
{
    // Kept available so that only the file name, the iteration count and the status decide the
    // state.
    TMain::markAvailable(w->InvData);
    Vari.NumbIter = 3;
    Vari.Status = 5;
    w->OpenFileName = "/data/line1.inv";
    w->FileItemClick();
    EXPECT_TRUE(w->InvData->isEnabled());
    // The same state with a ".dat" name disables it, so the name's extension counts.
    w->OpenFileName = "/data/line1.dat";
    w->FileItemClick();
    EXPECT_FALSE(w->InvData->isEnabled());
    // An upper-case ".INV" with no iterations is disabled; both change at once here, so this case
    // does not show which of the two decides.
    w->OpenFileName = "/data/line1.INV";
    Vari.NumbIter = 0;
    w->FileItemClick();
    EXPECT_FALSE(w->InvData->isEnabled());
}

TEST_F(MainWindowTest, SaveOptionsFollowIP)
{
    // Without IP data the IP-removal items are hidden. Visibility is set when the Save menu opens;
    // enabling is done later by Saveoptions1Click.
    w->ConverterMClick();
    EXPECT_FALSE(w->RemoveIPdata1->isVisible());
    Vari.KeyIP = 1;
    w->ConverterMClick();
    EXPECT_TRUE(w->RemoveIPdata1->isVisible());
    w->Saveoptions1Click();
    EXPECT_TRUE(w->RemoveIPdata1->isEnabled());
    // The IP-decay item needs IP times: it is off with none and on with 20.
    EXPECT_FALSE(w->RemoveIPdecay1->isEnabled());
    Vari.nIPtimes = 20;
    w->Saveoptions1Click();
    EXPECT_TRUE(w->RemoveIPdecay1->isEnabled());
}

TEST_F(MainWindowTest, ExchangeMenuStates)
{
    // Marked available so that only the data state decides each item.
    allAvailable({w->AandB, w->MandN, w->Amn2mnB, w->AMN2MNB_new, w->RemoveOddA, w->RemoveEvenA, w->RemoveOddMN,
                  w->RemoveEvenMN, w->Foldedcables11, w->aMirror});
    Vari.Status = 2;
    Vari.nFiles = 1;
    Vari.nLastFiles = 1;
    // nDatai runs backwards, 10 down to 1, for i from 1 to 10.
    Vari.Ndata = 10;   // readings that the quadripoles cover, each carrying its quadripole's number
    Vari.Quadro.resize(10);
    Vari.Data.resize(10);
    for (long i = 1; i <= 10; ++i)
        Vari.Data[i].nDatai = static_cast<std::int32_t>(11 - i);
    Vari.KeyArray = 4;
    Vari.Config.nElectrod = 24;
    w->Exchange1Click();
    for (QAction *a : {w->AandB, w->MandN, w->Amn2mnB, w->AMN2MNB_new, w->RemoveOddA, w->RemoveEvenMN,
                       w->Foldedcables11, w->aMirror})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // With 24 electrodes the caption carries 12, half of them: "2(12)".
    EXPECT_EQ(w->Foldedcables11->text(), "Folded cables 2(12)");

    // Array code 5 keeps the first exchange item on but turns off the new AMN->MNB one.
    Vari.KeyArray = 5;
    w->Exchange1Click();
    EXPECT_TRUE(w->Amn2mnB->isEnabled());
    EXPECT_FALSE(w->AMN2MNB_new->isEnabled());

    // Code 2 allows swapping A and B, but not the AMN conversions or the MN parity removals.
    Vari.KeyArray = 2;
    w->Exchange1Click();
    EXPECT_TRUE(w->AandB->isEnabled());
    EXPECT_FALSE(w->Amn2mnB->isEnabled());
    EXPECT_FALSE(w->RemoveOddMN->isEnabled());

    Vari.nFiles = 3;   // several sequences of one load, none selected: removal by electrode parity allowed
    Vari.nLastFiles = 3;
    w->Exchange1Click();
    EXPECT_FALSE(w->AandB->isEnabled());
    EXPECT_FALSE(w->Foldedcables11->isEnabled());
    EXPECT_TRUE(w->RemoveOddA->isEnabled());
    EXPECT_TRUE(w->RemoveEvenMN->isEnabled());

    // At status 5 with one file, A and B cannot be swapped, but mirroring stays on.
    Vari.Status = 5;
    Vari.nFiles = 1;
    w->Exchange1Click();
    EXPECT_FALSE(w->AandB->isEnabled());
    EXPECT_TRUE(w->aMirror->isEnabled());
}

TEST_F(MainWindowTest, ContoursMenuCaptions)
{
    // Only these two items have their state checked in the colour-count loop.
    allAvailable({w->Increase1, w->Decrease1});
    const int savedFill = nFillMax_;
    // n is an alias for the global colour count, so writing n changes what Contours1Click reads.
    int &n = nFillMax_;
    // Worked numbers: Increase shows 2n-1 colours (11 gives 21, 52 gives 103); Decrease shows
    // (n+1)/2 in integer division (20 gives 10, 52 gives 26). Increase is on up to 51 here, and
    // Decrease is off for 11 and 20.
    const struct { int n; const char *inc; bool incOn; const char *dec; bool decOn; } cases[] = {
        {11, "Increase (21 colors)", true, "Decrease (6 colors)", false},
        {21, "Increase (41 colors)", true, "Decrease (11 colors)", true},
        {20, "Increase (39 colors)", true, "Decrease (10 colors)", false},
        {51, "Increase (101 colors)", true, "Decrease (26 colors)", true},
        {52, "Increase (103 colors)", false, "Decrease (26 colors)", true},
    };
    for (const auto &c : cases) {
        n = c.n;
        w->Contours1Click();
        EXPECT_EQ(w->Increase1->text(), c.inc);
        EXPECT_EQ(w->Increase1->isEnabled(), c.incOn) << c.n;
        EXPECT_EQ(w->Decrease1->text(), c.dec);
        EXPECT_EQ(w->Decrease1->isEnabled(), c.decOn) << c.n;
        // The caption counts the colours that "Decrease" leaves.
        nFillMax_ = c.n;
        // RemoveColors must leave the number of colours the caption promised: 11 leaves 6, and 52
        // leaves 26.
        RemoveColors(Pal);
        EXPECT_EQ(w->Decrease1->text(), QStringLiteral("Decrease (%1 colors)").arg(nFillMax_)) << c.n;
    }
    // With the default palette and no colour map, the range items stay hidden.
    SetDefaultPalette(false);
    EXPECT_FALSE(w->Max1->isVisible());

    // With a colour map the range items show the levels.
    n = savedFill;
    float &kmin = views().Kmin, &kmax = views().Kmax;
    kmin = 1;
    kmax = 2;
    views().MapOn = true;
    views().LevelCount = 2;
    views().LevelLow = 10;
    views().LevelHigh = 2500;
    Vari.Status = 3.5f;
    // Needs a shown map, loaded data (3.5) and level limits; the captions then carry LevelLow and
    // LevelHigh with the resistivity unit.
    w->Contours1Click();
    EXPECT_TRUE(w->Max1->isVisible());
    EXPECT_EQ(w->Min1->text(), "Decrease min (10 Ohm.m)");
    EXPECT_EQ(w->Max1->text(), "Increase max (2500 Ohm.m)");
    EXPECT_TRUE(w->Default1->isVisible());
    Vari.IPMode = true;
    kmax = 1;
    // In the IP view the unit becomes "%", and with this state the Default item is hidden.
    w->Contours1Click();
    EXPECT_EQ(w->Min1->text(), "Decrease min (10 %)");
    EXPECT_FALSE(w->Default1->isVisible());

    int resets = 0;
    QObject counter;
    QObject::connect(&views(), &DataSetViews::arrayViewReset, &counter, [&] { ++resets; });
    // 21 multiplies Kmax by the square root of 2 (1 becomes 1.414), 22 does the same to Kmin, and
    // 23 sets both back to 1. Each call resets the array view once, three in all.
    w->Max1Click(21);
    EXPECT_FLOAT_EQ(kmax, std::sqrt(2.0f));
    w->Max1Click(22);
    EXPECT_FLOAT_EQ(kmin, std::sqrt(2.0f));
    w->Max1Click(23);
    EXPECT_FLOAT_EQ(kmin, 1);
    EXPECT_FLOAT_EQ(kmax, 1);
    EXPECT_EQ(resets, 3);
}

// ------------------------------------------------------------ header

TEST_F(MainWindowTest, HeaderShowsLoadedSchlumberger)
{
    Vari.Sign.Author.set("Anna");
    Vari.Sign.Comment.set("Line 4 north");
    Vari.Sign.AlphaK = -1000;   // |-1000| div 256 = 3
    // Copies the header into every file's entry, so whichever one the refresh reads carries the
    // same values.
    for (long k = 1; k <= Vari.nFiles; ++k)
        Vari.SignList[k] = Vari.Sign;
    loadSchlumberger();
    // Set again after the load, so that the refresh sees this value whatever the load wrote into
    // the header.
    Vari.Sign.AlphaK = -1000;
    w->FormShow(nullptr);

    EXPECT_EQ(ui<QLabel>(*w, "ArrayL")->text(), "Schlumberger (AMNB)");
    EXPECT_EQ(ui<QLabel>(*w, "R_L")->text(), "R=AB/2");
    EXPECT_EQ(ui<QLabel>(*w, "LengthL")->text(), "AB/2 length");
    EXPECT_EQ(ui<QLabel>(*w, "ElectrodesL")->text(), QString::number(Vari.nEl_all));
    EXPECT_EQ(Vari.nEl_all, 16);
    // The minimum spacing from the load, 5, followed by its unit.
    EXPECT_EQ(ui<QLabel>(*w, "aL")->text(), "5, m");
    EXPECT_FLOAT_EQ(Vari.MinSpacing, 5);
    EXPECT_EQ(ui<QLabel>(*w, "QuadripolesL")->text(), QString::number(Vari.Config.nQuadripole));
    EXPECT_EQ(ui<QLabel>(*w, "DataL")->text(), "Data points - " + QString::number(Vari.Ndata));
    // The count leaves out the overlapping AB values, and the range runs from the first AB to the
    // last.
    EXPECT_EQ(ui<QLabel>(*w, "AB_L")->text(), QString("(%1) from %2 to %3").arg(Vari.nAB - Vari.nOverlap)
                                    .arg(QString::fromStdString(RealToStr(Vari.AB[1])))
                                    .arg(QString::fromStdString(RealToStr(Vari.AB[Vari.nAB]))));
    EXPECT_EQ(ui<QLabel>(*w, "AlphaP")->text(), "3");
    EXPECT_EQ(ui<QLabel>(*w, "nOverlapL")->text(), QString::number(Vari.nOverlap));
    // Of the array images, the one for this array code is shown and another stays hidden.
    EXPECT_TRUE(ui<QLabel>(*w, "Img", 2)->isVisibleTo(w.get()));
    EXPECT_FALSE(ui<QLabel>(*w, "Img", 3)->isVisibleTo(w.get()));
    EXPECT_EQ(ui<QListWidget>(*w, "ListBox")->count(), 1);
    // The item is the read file's name plus " - "; GetName(1) cuts that down to "synthetic".
    EXPECT_EQ(ui<QListWidget>(*w, "ListBox")->item(0)->text(), "synthetic.dat - ");   // the file read
    EXPECT_EQ(w->GetName(1), "synthetic");
    EXPECT_EQ(Vari.Add_figure, 0);
    EXPECT_TRUE(ui<QLineEdit>(*w, "AuthorT")->isEnabled());

    // The core's refresh call reaches the header.
    Vari.Sign.Author.set("Bo");
    // The data set's refresh signal reaches the header without FormShow being called.
    views().headerRefresh();
    EXPECT_EQ(ui<QLineEdit>(*w, "AuthorT")->text(), "Bo");
    Vari.NBadData = 7;
    views().badCountChanged();
    EXPECT_EQ(ui<QLabel>(*w, "NbadL")->text(), "7");
}

TEST_F(MainWindowTest, HeaderWithNothingLoadedDisablesWriters)
{
    // Marked available, so the disabled states below come from Status 0 alone.
    TMain::markAvailable(w->aSave);
    TMain::markAvailable(w->aElecreII);
    Vari.Status = 0;
    w->FormShow(nullptr);
    EXPECT_FALSE(w->aSave->isEnabled());
    EXPECT_FALSE(w->aElecreII->isEnabled());
    EXPECT_FALSE(ui<QLineEdit>(*w, "AuthorT")->isEnabled());
    EXPECT_FALSE(ui<QLineEdit>(*w, "AreaT")->isEnabled());
    // The shift field stays editable with no data loaded, unlike the header fields.
    EXPECT_TRUE(ui<QLineEdit>(*w, "ShiftE")->isEnabled());
}

TEST_F(MainWindowTest, HeaderRefreshKeepsDataWithoutArrayCode)
{
    loadSchlumberger();
    long n = Vari.Ndata;
    // An array code of 0 leaves the array caption empty, but the refresh must not clear Status or
    // Ndata.
    Vari.KeyArray = 0;
    w->FormShow(nullptr);
    EXPECT_FLOAT_EQ(Vari.Status, 3.5f);   // the display does not empty the data set
    EXPECT_EQ(Vari.Ndata, n);
    EXPECT_TRUE(ui<QLabel>(*w, "ArrayL")->text().isEmpty());
}

TEST_F(MainWindowTest, ReadOnlySequenceAndModifiedMark)
{
    // Status 2, code 4 and one file make these writers enable-able, so read-only is what turns
    // them off.
    TMain::markAvailable(w->aSave);
    TMain::markAvailable(w->aABEM_org);
    Vari.Status = 2;
    Vari.KeyArray = 4;
    Vari.nFiles = 1;
    Vari.ReadOnly = true;
    w->FormShow(nullptr);
    EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Read Only");
    EXPECT_FALSE(w->aSave->isEnabled());
    EXPECT_FALSE(w->aABEM_org->isEnabled());
    EXPECT_FALSE(ui<QLineEdit>(*w, "AuthorT")->isEnabled());

    Vari.ReadOnly = false;
    views().setModified(true);
    QObject table;
    // Tag 102 marks the table window as the sender; the refresh keeps the modified mark whoever
    // sends it.
    TMain::setTag(&table, 102);          // the table window's mark
    w->FormShow(&table);                 // a refresh keeps the mark, from whichever window
    EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Modified");
    EXPECT_TRUE(w->aSave->isEnabled());
    w->FormShow(nullptr);
    EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Modified");
    // Changed read-only data are modified too; unchanged ones show nothing.
    Vari.ReadOnly = true;
    // Read-only data at status 5 that have changed still show "Modified"; clearing the flag
    // empties the label.
    Vari.Status = 5;
    w->FormShow(nullptr);
    EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Modified");
    views().setModified(false);
    w->FormShow(nullptr);
    EXPECT_TRUE(ui<QLabel>(*w, "ModifiedP")->text().isEmpty());
}

TEST_F(MainWindowTest, RealChangeByTag)
{
    loadSchlumberger();
    Vari.Config.Line = 7;
    // Tag 1 is the area field, 2 the line and 3 the shift; the three floats are the expected
    // values after each case, in order.
    struct Case { int tag; const char *text; float line, area, shift; };
    // Cases that do not parse ("1,5", "abc", "") leave the value as it was; leading and trailing
    // blanks are accepted.
    const Case cases[] = {
        {2, "1,5", 7, 0, 0},        // a comma is no decimal point: unchanged
        {2, " 2.5 ", 2.5f, 0, 0},
        {1, "12", 2.5f, 12, 0},
        {1, "abc", 2.5f, 12, 0},
        {3, "10", 2.5f, 12, 10},
        {3, "", 2.5f, 12, 10},
    };
    for (const Case &c : cases) {
        QLineEdit *e = c.tag == 1 ? ui<QLineEdit>(*w, "AreaT") : c.tag == 2 ? ui<QLineEdit>(*w, "LineT") : ui<QLineEdit>(*w, "ShiftE");
        // Cleared first, so each case proves that RealChange sets "Modified" again, even when the
        // value did not change.
        ui<QLabel>(*w, "ModifiedP")->clear();
        e->setText(c.text);
        w->RealChange(c.tag);
        EXPECT_FLOAT_EQ(Vari.Config.Line, c.line) << c.text;
        EXPECT_FLOAT_EQ(Vari.Config.Area, c.area) << c.text;
        EXPECT_FLOAT_EQ(Vari.ShiftX, c.shift) << c.text;
        EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Modified") << c.text;
    }
    // The shift reaches the electrode grid.
    std::vector<std::array<std::string, 3>> got;
    QObject receiver;
    // The grid rows are copied out of the signal as it is emitted.
    QObject::connect(&views(), &DataSetViews::electrodeGridChanged, &receiver,
                     [&](const tElectrodeRows &rows, bool) { got = rows; });
    ui<QLineEdit>(*w, "ShiftE")->setText("2.5");
    w->RealChange(3);
    // One header row plus one row per electrode: 17 rows for the 16 electrodes.
    ASSERT_EQ(got.size(), static_cast<std::size_t>(Vari.nEl_all + 1));
    EXPECT_EQ(got[0], (std::array<std::string, 3>{"  N", "  X", " Alt"}));
    EXPECT_EQ(got[1][0], "1");
    // The x of electrode k is the shift plus (k-1) times 5: 2.5 for electrode 1 and 7.5 for
    // electrode 2.
    EXPECT_EQ(got[1][1], "2.5");
    EXPECT_EQ(got[2][1], "7.5");
    EXPECT_EQ(Vari.Add_figure, 0);
}

TEST_F(MainWindowTest, OperatorAndCommentFields)
{
    loadSchlumberger();
    // The edit holds at most 31 characters, so pasting 40 gives 31, and a zero follows them in the
    // stored text.
    EXPECT_EQ(ui<QLineEdit>(*w, "AuthorT")->maxLength(), 31);
    ui<QLineEdit>(*w, "AuthorT")->setText(QString(40, 'a'));
    w->AuthorTChange();
    EXPECT_EQ(Vari.Sign.Author.str(), std::string(31, 'a'));
    EXPECT_EQ(Vari.Sign.Author.c[31], 0);

    // The comment is stored as 47 characters followed by a zero, while the memo itself is held to
    // 80 characters (100 typed gives 80).
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QString(60, 'c'));   // typing runs Memo1Change
    EXPECT_EQ(Vari.Sign.Comment.str(), std::string(47, 'c'));
    EXPECT_EQ(Vari.Sign.Comment.c[47], 0);
    EXPECT_EQ(ui<QLabel>(*w, "ModifiedP")->text(), "Modified");
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QString(100, 'd'));
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText().size(), 80);

    // Checking the box and running its click handler sets the header flag to 1.
    ui<QCheckBox>(*w, "AbsValues")->setChecked(true);
    w->AbsValuesClick();
    EXPECT_EQ(Vari.Sign.Flag, 1);
}

TEST_F(MainWindowTest, VisibilityByTag)
{
    // isVisible needs the window itself shown, not only the fields.
    w->show();
    w->SetVisible(true);
    EXPECT_TRUE(ui<QLineEdit>(*w, "AuthorT")->isVisible());
    w->SetSignVisible(false);
    EXPECT_FALSE(ui<QLineEdit>(*w, "AuthorT")->isVisible());    // tag 20
    EXPECT_FALSE(ui<QLineEdit>(*w, "AreaT")->isVisible());      // tag 1
    EXPECT_TRUE(ui<QLabel>(*w, "ArrayL")->isVisible());      // tag 0
    // Hiding the header fields also disables Append.
    EXPECT_FALSE(w->aAdd->isEnabled());
    w->SetSignVisible(true);
    // The bad-point count hides without IP data, but stays shown when the data set has IP.
    w->SetBadVisible(false);
    EXPECT_FALSE(ui<QLabel>(*w, "NbadL")->isVisible());
    Vari.KeyIP = 1;
    w->SetBadVisible(false);
    EXPECT_TRUE(ui<QLabel>(*w, "NbadL")->isVisible());
    w->SetVisible(false);
    EXPECT_FALSE(ui<QLabel>(*w, "ArrayL")->isVisible());
    // isVisibleTo the header panel checks the list against its panel, so it stays listed even
    // though the fields are hidden.
    EXPECT_TRUE(ui<QListWidget>(*w, "ListBox")->isVisibleTo(ui<QWidget>(*w, "HeaderPanel")));   // lists stay
    allAvailable({w->aRes2dInv, w->aRes2dInv_new, w->aSens, w->aOrvi});
    // The first flag enables the first converter items, while the second flag keeps SensInv2d off.
    w->SetRes2dConverter(true, false);
    EXPECT_TRUE(w->aRes2dInv->isEnabled());
    EXPECT_FALSE(w->aSens->isEnabled());
    w->SetOrviConverter(true);
    EXPECT_TRUE(w->aOrvi->isEnabled());
}

// ------------------------------------------------------------- options

TEST_F(MainWindowTest, OptionItemsWriteTheOptions)
{
    // The redraw signal counts only matter with data loaded and the map on.
    Vari.Status = 3.5f;
    int redraws = 0;
    views().MapOn = true;
    QObject counter;
    QObject::connect(&views(), &DataSetViews::arrayViewReset, &counter, [&] { ++redraws; });

    w->aKsp3->trigger();
    EXPECT_EQ(Vari.Options.Ksp, 3);
    EXPECT_EQ(redraws, 1);
    // Choosing the width already set must not reset the view again.
    w->aKsp3->trigger();                // same width: no redraw
    EXPECT_EQ(redraws, 1);
    w->aKsp100->trigger();
    EXPECT_EQ(Vari.Options.Ksp, 100);

    w->RoundHalfMeter->trigger();
    EXPECT_EQ(Vari.Options.Rounding, tRounding::HalfMeter);
    // With half-metre rounding, 2.3 rounds to 2.5.
    EXPECT_FLOAT_EQ(RoundOff(2.3f), 2.5f);
    w->PD_Center->trigger();
    EXPECT_EQ(Vari.Options.PoleDipoleRef, tPoleDipoleRef::Center);
    w->TopoKey1->trigger();
    EXPECT_EQ(Vari.KeyTopo, 1);
    w->msec1->trigger();
    EXPECT_EQ(Vari.Options.IPcaption, "msec");
    w->SchlAMN_B->trigger();
    EXPECT_EQ(Vari.Options.SymmetricAsPD, tSymmetricPD::Schl_AMN_B);
    w->SaveResistance1->trigger();
    EXPECT_TRUE(Vari.Options.SaveResistance);
    w->Modelrefinement1->trigger();
    EXPECT_FALSE(Vari.Options.ModelRefinement);
    w->DatapointsOnOff1->trigger();
    EXPECT_FALSE(Vari.Options.DataPointsOn);
    // Three resets in all, the last from turning data points off; the rounding, topography,
    // caption and array items add none here.
    EXPECT_EQ(redraws, 3);               // data points redraw

    // Asymmetric arrays.
    w->Gradientarray1->trigger();
    EXPECT_TRUE(Vari.KeyGradient);
    EXPECT_FALSE(Vari.KeyNW);
    EXPECT_EQ(Vari.Options.Asymmetrical, tAsymmetric::Gradient2);
    w->ForcePD1->trigger();
    EXPECT_TRUE(Vari.KeyNW);
    EXPECT_FALSE(Vari.KeyGradient);
    EXPECT_EQ(Vari.Options.Asymmetrical, tAsymmetric::ForcePD);
    w->ForceDipoledipole1->trigger();
    EXPECT_FALSE(Vari.KeyNW);
    EXPECT_EQ(Vari.Options.Asymmetrical, tAsymmetric::ForceDipoleDipole);

    // Check marks set directly (as the settings reader does) reach the options too.
    w->RoundCentimeter->setChecked(true);
    // The IP caption option takes the checked item's text, so changing the text first shows up in
    // the stored caption.
    w->mVV1->setText("ms/V");
    w->mVV1->setChecked(true);
    w->RemoveIPdecay1->setChecked(true);
    EXPECT_EQ(Vari.Options.Rounding, tRounding::Centimeter);
    EXPECT_EQ(Vari.Options.IPcaption, "ms/V");
    EXPECT_TRUE(Vari.Options.RemoveIPdecay);

    // And the menu shows options set in the data set.
    Vari.Options.Ksp = 2;
    Vari.Options.PoleDipoleRef = tPoleDipoleRef::A;
    Vari.Options.IPcaption = "%";
    Vari.KeyTopo = 2;
    // The reverse direction: the option values choose which items are checked.
    w->OptionsToMenu();
    EXPECT_TRUE(w->aKsp2->isChecked());
    EXPECT_TRUE(w->PD_A->isChecked());
    EXPECT_TRUE(w->Percent1->isChecked());
    EXPECT_TRUE(w->TopoKey2->isChecked());
    Vari.KeyTopo = 1;
    // SetKeyTopo alone moves the topography check mark to follow KeyTopo.
    w->SetKeyTopo();
    EXPECT_TRUE(w->TopoKey1->isChecked());
}

TEST_F(MainWindowTest, GeosoftLineIsCutTo60)
{
    Vari.GSline = "L0N";
    // The zero-time timer fires once the dialog's own event loop runs. It finds the visible
    // top-level window other than the main one, types 70 characters into its edit and accepts.
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *e = top->findChild<QLineEdit *>(); e && top->isVisible() && top != Main) {
                e->setText(QString(70, 'L'));
                QMetaObject::invokeMethod(top, "accept");
            }
    });
    w->GEOSOFTLINE1Click();
    // Only the first 60 characters are kept.
    EXPECT_EQ(Vari.GSline, std::string(60, 'L'));
}

TEST_F(MainWindowTest, StylesLookDifferent)
{
    // The default style is drawn with Qt's Fusion style.
    TMain::ApplyStyle("Windows10");
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    QColor base = QApplication::palette().color(QPalette::Window);
    // Counts the styles whose window colour or base style differs from the default one.
    int differing = 0;
    for (const QString &n : TMain::StyleNames()) {
        TMain::ApplyStyle(n);
        EXPECT_EQ(w->CurrentStyle(), n);
        if (QApplication::palette().color(QPalette::Window) != base ||
            QApplication::style()->name().toLower() != "fusion")
            ++differing;
    }
    EXPECT_EQ(differing, 18);   // every style but "Windows10" itself
    // Triggering the menu item applies the style just as ApplyStyle does.
    w->StyleItems[3]->trigger();   // "Slate"
    EXPECT_EQ(w->CurrentStyle(), "Slate");
    // Lets the style change repaint before the grab, otherwise the two images could match.
    QApplication::processEvents();
    QImage slate = w->grab().toImage();
    TMain::ApplyStyle("Windows10");
    QApplication::processEvents();
    QImage def = w->grab().toImage();
    EXPECT_NE(slate, def);
}

// ---------------------------------------------- subsets and the IP view

TEST_F(MainWindowTest, ShowDataAndSectionModeWithIP)
{
    // Two subsets, one per array, each reading with chargeability 5, so the data carry IP.
    auto r1 = synth::schlumberger(16, 5, 1, 3);
    auto r2 = synth::dipoleDipole(16, 5, 1, 3);
    for (auto &r : r1) r.eta = 5;
    for (auto &r : r2) r.eta = 5;
    r1.insert(r1.end(), r2.begin(), r2.end());
    ASSERT_TRUE(synth::loadMeasured(r1, 3.5f));
    Vari.KeyIP = 1;
    w->SyncListBox();
    ASSERT_EQ(ui<QListWidget>(*w, "ListBox")->count(), 2);
    int resets = 0;
    QObject counter;
    QObject::connect(&views(), &DataSetViews::arrayViewReset, &counter, [&] { ++resets; });

    // A negative item number picks that subset (1-based) and switches to the IP view. IndexList
    // and SelectedItem are 0-based, while DataList is 1-based.
    w->ShowData(-1);                  // subset 1 in the IP view
    EXPECT_TRUE(Vari.IPMode);
    EXPECT_TRUE(w->acIP->isChecked());
    EXPECT_EQ(Vari.smMode, smIP);
    EXPECT_EQ(Vari.IndexList, 0);
    EXPECT_EQ(Vari.KeyArray, Vari.DataList[1].KeyArray1);
    EXPECT_EQ(w->SelectedItem(), 0);

    w->ShowData(-2);                  // another subset keeps the IP view
    EXPECT_TRUE(Vari.IPMode);
    EXPECT_EQ(Vari.IndexList, 1);
    EXPECT_EQ(Vari.KeyArray, Vari.DataList[2].KeyArray1);
    // For a chosen subset the quadripole count is its range of readings, inclusive at both ends.
    EXPECT_EQ(ui<QLabel>(*w, "QuadripolesL")->text(), QString::number(Vari.DataList[2].NdataLst - Vari.DataList[2].nData1 + 1));

    // Choosing voltage while in the IP view returns to resistivity and checks the first mode
    // button.
    w->smGroupClick(smVoltage);       // "Voltage" in IP view: back to resistivity
    EXPECT_FALSE(Vari.IPMode);
    EXPECT_EQ(Vari.smMode, smResist);
    EXPECT_TRUE(ui<QRadioButton>(*w, "smItems", 0)->isChecked());

    // A positive number for the active subset changes nothing, and a number past the list is
    // ignored.
    w->ShowData(2);                   // already active and resistivity view: nothing
    EXPECT_FALSE(Vari.IPMode);
    w->ShowData(5);                   // no such item
    EXPECT_EQ(Vari.IndexList, 1);

    // A click on an empty part of the window clears the selection; the next refresh then counts
    // all readings and adds " (all)".
    w->FormMouseDown();               // free area: selection cleared
    EXPECT_EQ(w->SelectedItem(), -1);
    w->FormShow(nullptr);
    EXPECT_EQ(ui<QLabel>(*w, "QuadripolesL")->text(), QString::number(Vari.Ndata) + " (all)");
    EXPECT_GT(resets, 0);
}

TEST_F(MainWindowTest, ChargeabilityModeNeedsChargeability)
{
    loadSchlumberger();
    // The loaded profile has no chargeability, so the IP mode is refused and resistivity stays
    // checked; current mode is accepted.
    w->smGroupClick(smIP);
    EXPECT_EQ(Vari.smMode, smResist);
    EXPECT_TRUE(ui<QRadioButton>(*w, "smItems", 0)->isChecked());
    EXPECT_FALSE(Vari.IPMode);
    w->smGroupClick(smCurrent);
    EXPECT_EQ(Vari.smMode, smCurrent);
}

TEST_F(MainWindowTest, GetNameOfListItems)
{
    // The name ends at the first blank or a "." after its start. The leading dot of ".hidden" is
    // kept, and with neither blank nor dot only the first 8 characters remain.
    Vari.FileList = {"line1.dat Wenner", "Schlumberger (AMNB)", ".hidden", "NoSeparatorsAtAll"};
    EXPECT_EQ(w->GetName(1), "line1");
    EXPECT_EQ(w->GetName(2), "Schlumberger");
    EXPECT_EQ(w->GetName(3), ".hidden");
    EXPECT_EQ(w->GetName(4), "NoSepara");
    // An item number past the list, or 0, gives an empty name.
    EXPECT_EQ(w->GetName(5), "");
    EXPECT_EQ(w->GetName(0), "");
    // A loaded file's item: the "." of its folder is not the file's.
    Vari.FileList = {"profile1 - C:\\my.dir\\"};
    EXPECT_EQ(w->GetName(1), "profile1");
}

// -------------------------------------------------------------- closing

TEST_F(MainWindowTest, CloseSavesSettingsOnceAndReleasesTheData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the settings file at a temporary folder, so closing writes there.
    Vari.PathToExe = QFile::encodeName(dir.path()).toStdString();
    loadSchlumberger();
    // Set on purpose, so that the close can be seen clearing it.
    KeyNoData = true;
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(KeyNoData);
    QFile ini(dir.filePath("tolvane.ini"));
    ASSERT_TRUE(ini.exists());
    // The last file's configuration is emptied when the window closes.
    EXPECT_EQ(Vari.ConfigList[Vari.nFiles].nQuadripole, 0);   // released
    ini.remove();
    // The file was removed after the first close; it staying absent shows the second close wrote
    // nothing.
    w->FormClose();                  // a second close writes nothing more
    EXPECT_FALSE(ini.exists());
}

// ---------------------------------------------------------- screenshot

TEST_F(MainWindowTest, ScreenshotWithData)
{
    // A Wenner line whose left half reads 50 ohm.m and right half 200, with
    // the main window and the array-configuration view around it.
    auto r = synth::wenner(24, 5, 6);
    // Electrodes stand 0 to 115 m apart (24 at 5 m), so a midpoint below 57.5 is in the left half
    // and gets 50, the rest 200.
    for (auto &q : r)
        q.rho = (q.xA + q.xB) / 2 < 57.5f ? 50 : 200;
    ASSERT_TRUE(synth::loadMeasured(r, 3.5f));
    w->SyncListBox();
    w->SetVisible(true);
    w->FormShow(nullptr);
    w->resize(1000, 560);
    w->show();
    // The section view is parented to the main window and laid out by FormResize before it is
    // drawn.
    auto view = std::make_unique<TSectForm>(w.get());
    view->ListIndex = [] { return -1; };
    view->resize(900, 360);
    view->show();
    view->FormResize();
    QApplication::processEvents();
    // Grabs both images after the events are processed, so the painting is finished.
    const QImage img = w->grab().toImage();
    const QImage shot = view->Screenshot();
    ASSERT_EQ(shot.size(), view->size());

    // The colour bands: a cell of each half has the colour of its value's band.
    ASSERT_GT(view->nl_rok, 1);
    const QPoint plot = view->PaintBox->pos();
    // Four pixels right of a reading's x and two below its level's y lies inside that reading's
    // cell, away from its edges.
    auto cellColour = [&](float x, long level) {
        const QPoint p = plot + QPoint(view->GetXcoord(x) + 4, view->Getycoord(Vari.AB[level]) + 2);
        return shot.pixelColor(p);
    };
    // The band colour each value should get from the view's levels; the two must differ, or the
    // half checks would prove nothing.
    const QColor low = toQColor(SecColors[LevelBand(view->LevRo, 50)]);
    const QColor high = toQColor(SecColors[LevelBand(view->LevRo, 200)]);
    EXPECT_NE(low, high);
    EXPECT_EQ(cellColour(20, 1), low);
    EXPECT_EQ(cellColour(25, 2), low);
    EXPECT_EQ(cellColour(95, 1), high);
    EXPECT_EQ(cellColour(90, 2), high);

    // The legend: the top bar has the highest colour; every label a user
    // reads stands on the boundary below its bar, the highest level first,
    // labels closer than a text height to the one above left out; the
    // title stands above the bars.
    const QPoint legend = view->PaintBoxColor->pos();
    const QFontMetrics fm(view->Font);
    const int th = fm.height() - 1;
    const int nl = view->nl_rok;
    // Legend bars split the plot height into nl+1 equal steps; dy below 5 would leave too little
    // room for the labels.
    const double dy = (view->Area.Bottom - view->Area.Top + 1) / static_cast<double>(nl + 1);
    ASSERT_GE(dy, 5);
    // Labels start right of a five-digit-wide colour column.
    const int xc = fm.horizontalAdvance(QStringLiteral("00000"));
    // The top bar, just under the area top, carries the highest colour, SecColors[nl+1].
    EXPECT_EQ(shot.pixelColor(legend + QPoint(th / 2 + 4, view->Area.Top + 2)), toQColor(SecColors[nl + 1]));
    struct Label
    {
        int y;
        QString text;
    };
    std::vector<Label> labels;
    for (int i = 1, last = 0; i <= nl; ++i) {
        // nearbyint rounds halves to even under the default rounding mode: with dy 12.5, i=1 gives
        // 12 and i=3 gives 38.
        const int y = view->Area.Top + static_cast<int>(std::nearbyint(i * dy));   // halves to even
        // A label is kept only when it stands at least a text height below the last label kept;
        // the first is always kept.
        if (labels.empty() || y - last >= th) {
            // Levels are read downward, i=1 giving LevRo[nl], so the highest level comes first.
            labels.push_back({y, QString::fromStdString(RealToStrFig(view->LevRo[nl - i + 1], 0))});
            last = y;
        }
    }
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front().text.toStdString(), RealToStrFig(view->LevRo[nl], 0));
    const QString title = QStringLiteral("App. resistivity");
    // The expected legend is drawn with the same graphics layer, font and justification, so its
    // ink can be compared pixel for pixel.
    QImage want(view->PaintBoxColor->size(), QImage::Format_RGB32);
    want.fill(Qt::white);
    {
        QPainter p(&want);
        p.setFont(view->Font);
        tGraphImulation g;
        g.InitGraph(&p, &want, clWhite);
        g.SetColor(clBlack);
        g.SetTextJustify(LeftText, CenterText);
        g.SetTextOpaque(true, clWhite);
        for (const Label &l : labels)
            g.OutTextXY(xc + 5, l.y, l.text.toStdString());
        g.SetTextJustify(LeftText, BottomText);
        g.SetTextOpaque(false, clWhite);
        g.OutTextXYext(th / 2 + 2, std::max(view->Area.Top, th + 1), title.toStdString());
    }
    // Within a box, every pixel must match the expected image, and more than 10 must be dark, so
    // an empty box cannot pass.
    auto sameInk = [&](const QRect &box, const std::string &what) {
        int dark = 0, differ = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                differ += shot.pixelColor(legend + QPoint(x, y)) != want.pixelColor(x, y);
                dark += want.pixelColor(x, y).lightness() < 128;
            }
        EXPECT_EQ(differ, 0) << what;
        EXPECT_GT(dark, 10) << what << ": the label has ink";
    };
    for (const Label &l : labels)
        sameInk(QRect(xc + 5, l.y - fm.height() / 2, fm.horizontalAdvance(l.text), fm.height()), l.text.toStdString());
    // (The title's lowest rows may run into the top bar: compared above it.)
    const int titleBottom = std::max(view->Area.Top, th + 1);
    // The title box stops at the area top, where the bars begin.
    const int titleTop = std::max(0, titleBottom - fm.height());
    sameInk(QRect(th / 2 + 2, titleTop, fm.horizontalAdvance(title), view->Area.Top - titleTop), title.toStdString());

    // Only when this variable is set are the two images saved, for looking at by eye.
    QByteArray dir = qgetenv("TOLVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        img.save(QDir(QString::fromLocal8Bit(dir)).filePath("mainwindow.png"));
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("arrayview.png"));
    }
    view.reset();
    // Puts the colour scale back for the tests that follow.
    ResetColorScale();
}

// ------------------------------------------------------------- dialogs

TEST(NumberPicker, EditAndResult)
{
    TOKBottomDlg d;
    // Starts at 3 within 0..10 in steps of 1, with the memo hidden.
    d.Prepare(3, 10, 1, "Select the number of iteration or 0", false);
    EXPECT_EQ(d.Edit1->text(), "3");
    EXPECT_EQ(d.Position, 3);
    EXPECT_FALSE(d.Memo1->isVisibleTo(&d));
    // Text that is out of range, negative, not a number, empty or not an integer leaves the
    // position at 3.
    for (const char *t : {"12", "-1", "x", "", "3.5"}) {
        d.Edit1->setText(t);
        EXPECT_EQ(d.Position, 3) << t;
    }
    d.Edit1->setText("7");
    EXPECT_EQ(d.Position, 7);
    // OK gives the position; Cancel gives 0.
    EXPECT_EQ(d.Finish(true), 7);
    EXPECT_EQ(d.Finish(false), 0);
    // From 7 in steps of 1: 8, 9, 10, then held at 10.
    d.StepUp();
    d.StepUp();
    d.StepUp();
    d.StepUp();
    EXPECT_EQ(d.Position, 10);   // held at the maximum
    EXPECT_EQ(d.Edit1->text(), "10");
    // Step 2 from 0 reaches 2; the last flag shows the memo.
    d.Prepare(0, 5, 2, "lb", true);
    EXPECT_TRUE(d.Memo1->isVisibleTo(&d));
    EXPECT_EQ(d.Label1->text(), "lb");
    d.StepUp();
    EXPECT_EQ(d.Position, 2);
}

TEST(NumberPicker, ModalOkAndCancel)
{
    TOKBottomDlg d;
    struct Case { int n; bool ok; int want; };
    for (const Case &c : {Case{4, false, 0}, Case{4, true, 4}, Case{0, true, 0}}) {
        // The timer fires inside Show's modal loop and presses the button; Cancel gives 0 whatever
        // n was, while OK with 0 returns true and 0.
        QTimer::singleShot(0, &d, [&d, c] { (c.ok ? d.OKBtn : d.CancelBtn)->click(); });
        int n = c.n;
        bool ok = d.Show(n, 10, 1, "Select", false);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(n, c.want);
    }
}

TEST(NumberPicker, OkTakesWhatTheEditShowsHeldToTheRange)
{
    // What is typed and then confirmed is what the caller gets, held to
    // 0..max, and the edit shows that value.
    TOKBottomDlg d;
    struct Case { const char *typed; int want; const char *shown; };
    // Maximum 3, starting from 2: "12" and the huge number become 3, "-1" becomes 0, and "x" or
    // empty keep 2. The edit then shows the value returned.
    for (const Case &c : {Case{"12", 3, "3"}, Case{"99999999999999", 3, "3"}, Case{"-1", 0, "0"},
                          Case{"x", 2, "2"}, Case{"", 2, "2"}, Case{"1", 1, "1"}}) {
        // The timer runs inside the modal loop, so the text is typed before OK.
        QTimer::singleShot(0, &d, [&d, c] {
            d.Edit1->setText(QString::fromLatin1(c.typed));
            d.OKBtn->click();
        });
        int n = 2;
        EXPECT_TRUE(d.Show(n, 3, 1, "Select", false));
        EXPECT_EQ(n, c.want) << c.typed;
        EXPECT_EQ(d.Edit1->text(), c.shown) << c.typed;
    }
    // Cancel still gives 0 whatever is typed.
    QTimer::singleShot(0, &d, [&d] {
        d.Edit1->setText(QStringLiteral("12"));
        d.CancelBtn->click();
    });
    int n = 2;
    EXPECT_FALSE(d.Show(n, 3, 1, "Select", false));
    EXPECT_EQ(n, 0);
}

TEST(AboutBox, TextsLinksAndClickCloses)
{
    TAboutBox b;
    EXPECT_EQ(b.windowTitle(), "About");
    EXPECT_EQ(b.ProductName->text(), "tolvane");
    EXPECT_EQ(b.Version->text(), "Version 5.20d,   30/04/2019");
    // The comments text runs to 9 lines.
    EXPECT_EQ(b.Comments->toPlainText().split('\n').size(), 9);
    EXPECT_TRUE(b.Comments->toPlainText().startsWith("       MULTI-ELECTRODE DATA  PROCESSING"));
    EXPECT_TRUE(b.LinkLabel1->text().contains("VAVU ZIZEDAVAZEV"));
    EXPECT_TRUE(b.LinkLabel1->text().contains(TAboutBox::SupporterUrl));
    EXPECT_TRUE(b.LinkLabel2->text().startsWith("E-mail: "));
    EXPECT_TRUE(b.LinkLabel2->text().contains(QString("mailto:") + TAboutBox::MailAddress));
    EXPECT_TRUE(b.OKButton->isDefault());
    // Click() must close the box as accepted; the timer fires inside exec's loop.
    QTimer::singleShot(0, &b, [&b] { b.Click(); });
    EXPECT_EQ(b.exec(), QDialog::Accepted);
}

TEST(GuiPrompterTest, ButtonMapping)
{
    // The button flags map one to one onto the message box's.
    EXPECT_EQ(GuiPrompter::toQt(Prompter::Yes | Prompter::No), int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(GuiPrompter::fromQt(QMessageBox::Retry), Prompter::Retry);
    EXPECT_EQ(GuiPrompter::fromQt(QMessageBox::NoToAll), Prompter::NoToAll);
    GuiPrompter p;
    // The timer presses No in the modal box that question() opens, so the answer comes back as No.
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(p.question("Save?", Prompter::Yes | Prompter::No), Prompter::No);
}

TEST(MainWindowPrompter, InstalledOnlyWhenNoneIsInUse)
{
    // A plain TEST, not the fixture, so the global data set is emptied here by hand.
    Vari.reset();
    {
        ScriptedPrompter sp;
        PrompterScope s(&sp);
        TMain w;
        // With a scripted prompter in use, the window leaves it in place.
        EXPECT_EQ(&prompter(), &sp);
    }
    {
        TMain w;
        // With none in use, the window installs its message-box prompter.
        EXPECT_NE(dynamic_cast<GuiPrompter *>(&prompter()), nullptr);
    }
    // Once the window is gone, the prompter it installed is no longer the one in use.
    EXPECT_EQ(dynamic_cast<GuiPrompter *>(&prompter()), nullptr);
    Vari.reset();
}

} // namespace
