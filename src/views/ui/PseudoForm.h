#pragma once
// The pseudo-section window: one pseudo-section (views/PseudoSection.h)
// painted into the whole client area, with its context menu ("&Copy",
// "Save data", "Edit levels", the display modes and the forms of the
// posted values). A sections window docks it as a child of one of its
// panels; it can also float as a tool window. A click shows the section's
// subset in the main window.
//
// TPseudoMForm is the variant of the median filters: a click on it picks a
// segment boundary of the resistivity filter, whose boundaries it draws as
// vertical lines; it reaches the filter through tSegmentFilterLink.
//
// Floating for the first time, it is placed by placement::SectionWindowFrame
// over the array view's plot, else below the main and table windows, so it
// covers no other window's controls. The user floats a docked section with
// its menu's "Float" (the filter variant as a drag that ends nowhere,
// FormEndDock) and docks it back with "Dock": the host's DockBack, else the
// bottom of the panel it left. The dialogs it opens belong to its window
// while they are open (DialogOverScope, PromptOwnerScope). The host sets the
// caption, the hint (the title of signed sections), ConnectAction (checked by
// showing, unchecked by closing, which only hides) and Tag, then calls
// InitProf. A click or double-click shows the section's subset
// (MainLink::ShowData). "&Copy" (also Ctrl+Ins) copies the paint box as a
// bitmap; "Save data" asks through prompter().chooseFile and adds ".DAT" to a
// name without extension; "Edit levels" is LevelsForm, then ApplyLevels. The
// segment filter link's global SegmentFilterLink stays null (no picks, no
// lines) until the filter window exists. The start-up instances PseudoForm,
// PseudoMForm and LevelsForm come from the window list.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "views/PseudoSection.h"

class QAction;
class QActionGroup;
class QMenu;

class TPseudoForm : public QWidget, public tPseudoSection
{
    Q_OBJECT

public:
    // owner: the host (a sections or filter window), whose font the
    // section takes when shown; the window starts floating over it.
    explicit TPseudoForm(QWidget *owner = nullptr);
    ~TPseudoForm() override;

    // ------------------------------------------------------ window state
    QWidget *PaintBox = nullptr;      // the picture, the whole client area
    QAction *ConnectAction = nullptr; // the host's action that shows and hides this window
    int Tag = 0;                      // the host's number of this window
    QImage Picture;                   // the paint box as last painted

    // ------------------------------------------------------------ menu
    QMenu *PopupMenu = nullptr;
    QAction *Copy1 = nullptr;         // "&Copy" (Ctrl+Ins)
    QAction *Savedata1 = nullptr;     // "Save data"
    QAction *Editlevels1 = nullptr;   // "Edit levels"
    QAction *Map1 = nullptr, *Post1 = nullptr, *MapPost1 = nullptr;  // "Map", "Post", "Map && Post"
    QMenu *Values1 = nullptr;         // "Values ..."
    QAction *Auto1 = nullptr, *N21 = nullptr, *N11 = nullptr, *No1 = nullptr; // "Auto", "2 ", "1", "No"
    QAction *Float1 = nullptr;        // "Float": the docked window floats
    QAction *Dock1 = nullptr;         // "Dock": the floating window docks back

    // ----------------------------------------------------- the section
    // Gives the window its section (see tPseudoSection::InitProf) and
    // repaints it.
    void InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                  const tPK &PK, tSectType SectType, int nfile, bool boKeyUseTopo, int KeyArray,
                  bool KeyCopyData);

    // --------------------------------------------------------- docking
    // Docks the window as a child of panel (the host lays it out).
    void DockInto(QWidget *panel);
    // Floats the window as a tool window over its owner, its client area
    // on client (in screen pixels; when empty, at the place FloatPlace
    // finds once it is shown).
    void Float(const QRect &client = {});
    bool Floating() const { return isWindow(); }
    QWidget *Owner() const { return owner_; }
    // Where "Dock" puts the floating window: the host's place for it (set by
    // the host); without one, at the bottom of the panel it was docked in
    // last, the panel's sections sharing its height.
    std::function<void()> DockBack;

    // ---------------------------------------------------------- events
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void FormDblClick();
    virtual void FormMouseDown(Qt::MouseButton Button, int X, int Y);
    // Paints the section into Picture (rebuilt when KeyInit is set).
    virtual void PaintBoxPaint();
    void PopupMenuPopup();

    // ---------------------------------------------------------- commands
    void Copy1Click();
    void Savedata1Click();
    void Editlevels1Click();
    void Post1Click(tPost Key);
    void N21Click(tValue Key);
    // "Float": the docked window floats beside its host's window.
    virtual void Float1Click();
    // "Dock": the floating window goes back into its host.
    void Dock1Click();
    // Rebuilds the picture and repaints.
    void Repaint();

protected:
    // What is drawn over the picture on the screen (the filter's lines).
    virtual void PaintOver(QImage &picture);

    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void guarded(const std::function<void()> &f);

private:
    friend class TPseudoPaintBox;
    // Places the floating window over a part of the screen without
    // another window's controls.
    void FloatPlace();

    QWidget *owner_ = nullptr;
    QPointer<QWidget> panel_;   // the panel the window was docked in last
    QActionGroup *postGroup_ = nullptr, *valueGroup_ = nullptr;
    bool placed_ = false;
};

// What the filter variant needs from the resistivity median filter window;
// the filter window sets SegmentFilterLink while it exists.
class tSegmentFilterLink
{
public:
    virtual ~tSegmentFilterLink() = default;
    // The filter's Key1D is "meanwindow" (no segment boundaries are picked).
    virtual bool MeanWindow() const = 0;
    // Toggles the segment boundary at picket c.
    virtual void Add_Avr(int c) = 0;
    // The boundaries iAvr[1..nAvr] (picket numbers).
    virtual int nAvr() const = 0;
    virtual int iAvr(int i) const = 0;
    // The filter window's height: the boundary lines reach down to it.
    virtual int FilterHeight() const = 0;
    // The panel of the filter window that a section window with this tag
    // floats over when it is dragged nowhere ("Panel" for tags above 3,
    // "Panel1" otherwise).
    virtual QWidget *SectionsPanel(int tag) const = 0;
    // The section window is one of the filter's own sections (the IP
    // filters' sections neither pick nor draw boundaries).
    virtual bool Owns(const QWidget *section) const = 0;
};

// Null while the resistivity median filter window is not open.
extern tSegmentFilterLink *SegmentFilterLink;

class TPseudoMForm : public TPseudoForm
{
    Q_OBJECT

public:
    explicit TPseudoMForm(QWidget *owner = nullptr);

    // The filter's section: both grids taken, no topography, no subset;
    // logarithmic colour scale when KeyRok, chargeability in the main
    // window's IP mode; automatic ranges.
    void InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                  const tPK &PK, bool KeyRok);
    // Left button: toggles the filter's segment boundary at the picket
    // interval under X (windows with tag at most 3, filter not in
    // "meanwindow" mode).
    void FormMouseDown(Qt::MouseButton Button, int X, int Y) override;
    // End of a drag: dropped without a target while docked, the window
    // floats over the filter's panel for its sections.
    void FormEndDock(QWidget *Target);
    // "Float": as a drag that ends without a target.
    void Float1Click() override;

protected:
    // The segment boundaries: one-pixel black vertical lines.
    void PaintOver(QImage &picture) override;

private:
    bool linked() const;
};

// The start-up instances (unused: hosts make their own).
extern TPseudoForm *PseudoForm;
extern TPseudoMForm *PseudoMForm;
