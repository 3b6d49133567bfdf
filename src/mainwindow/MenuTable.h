#pragma once
// The main window's menus and tool bar as one table: every action with its
// caption, shortcut, hints, tag and check mark, and the place it stands in,
// in the order the menus show them. CreateActions makes the actions from
// the rows, CreateMenus places them and MarkPendingCommands disables those
// whose command lives elsewhere; CreateToolBar fills the tool bar from
// toolBarRows(). The menu test walks the real menu bar and tool bar against
// the same rows.
//
// A new command's action is a member of tMainActions (ui/MainActions.h)
// and one row here, marked later() when its command family connects to it
// (MainLink::markAvailable); the family connects to the member by name.
// The hints a family gives when it connects (setActionHint) are the
// family's and stand with it.

#include <span>

#include "ui/MainActions.h"

namespace menutable {

using ActionOf = QAction *tMainActions::*;
using MenuOf = QMenu *tMainActions::*;
using GroupOf = QActionGroup *tMainActions::*;

enum class tKind : unsigned char {
    Menu,        // a menu `menu` in `in` (nullptr: the menu bar)
    Popup,       // the drop-down menu `menu` of a tool button, in no menu
    Action,      // the action `action` in `in` (nullptr: the menu bar)
    Loose,       // the action `action`, in no menu (the tool bar's)
    Separator,   // a separator line in `in`
    Styles       // the visual styles (TMain::StyleNames) in `in`, check items of
                 // `exclusive`, "Windows10" checked; they are StyleItems
};

struct tRow
{
    tKind kind = tKind::Action;
    MenuOf in = nullptr;
    ActionOf action = nullptr;
    MenuOf menu = nullptr;
    const char *caption = nullptr;
    // The shortcut, in portable text ("Ctrl+O"); of a menu on the menu bar,
    // the key that opens it.
    const char *shortcut = nullptr;
    int tagNo = 0;                     // MainLink::setTag, when not 0
    const char *statusTip = nullptr;   // of a menu: its menu action's
    const char *toolTip = nullptr;
    bool checkable = false;
    bool checked = false;
    GroupOf exclusive = nullptr;       // the exclusive group of a check item
    bool hidden = false;
    bool disabled = false;             // a menu that starts disabled
    bool pending = false;              // disabled until its command connects

    constexpr tRow key(const char *k) const { tRow r = *this; r.shortcut = k; return r; }
    constexpr tRow tag(int t) const { tRow r = *this; r.tagNo = t; return r; }
    constexpr tRow status(const char *s) const { tRow r = *this; r.statusTip = s; return r; }
    // The same text as tool tip and status-bar hint.
    constexpr tRow hint(const char *h) const { tRow r = *this; r.statusTip = r.toolTip = h; return r; }
    constexpr tRow check(bool on) const { tRow r = *this; r.checkable = true; r.checked = on; return r; }
    constexpr tRow group(GroupOf g) const { tRow r = *this; r.exclusive = g; return r; }
    constexpr tRow hide() const { tRow r = *this; r.hidden = true; return r; }
    constexpr tRow disable() const { tRow r = *this; r.disabled = true; return r; }
    constexpr tRow later() const { tRow r = *this; r.pending = true; return r; }
};

// Every row of the menus, in their order: a menu's row comes before the
// rows that stand in it.
std::span<const tRow> menuRows();

// One place of the tool bar, from the left.
struct tToolRow
{
    ActionOf action = nullptr;   // nullptr: a separator
    const char *badge = "";      // the letters of the icon drawn for it ("" none)
    unsigned colour = 0;         // the badge's colour, 0xRRGGBB
    int standardIcon = -1;       // or the style's icon (QStyle::StandardPixmap)
    MenuOf popup = nullptr;      // a tool button with this drop-down menu
};

std::span<const tToolRow> toolBarRows();

} // namespace menutable
