#pragma once
// The main window as the other windows and the command families see it:
// the actions of its menus (tMainActions) and the few things they ask of
// it. The main window (mainwindow/Main.h) is the one implementation; no
// file outside mainwindow/ knows more of it, so windows and commands build
// and are tested below it.

#include <QString>
#include <QStringList>

#include <string>

#include "ui/MainActions.h"

class QAction;
class QObject;
class QWidget;

class MainLink : public tMainActions
{
public:
    // The first main window made is the one mainLink() answers, until it
    // goes.
    MainLink();
    virtual ~MainLink();
    MainLink(const MainLink &) = delete;
    MainLink &operator=(const MainLink &) = delete;

    // The main window itself: the parent of dialogs and of the sort window,
    // the window the others place themselves against.
    virtual QWidget &widget() = 0;

    // ---------------------------------------------------------- the header
    // The comment memo's text.
    virtual QString CommentText() const = 0;
    virtual void SetCommentText(const QString &t) = 0;
    // "Shift (m)" back to "0" (a writer applied the pending shift).
    virtual void ResetShiftText() = 0;
    // The header of the active subset shown again (Sender: the window that
    // asks; the "Modified" mark stays as it is).
    virtual void FormShow(QObject *Sender = nullptr) = 0;
    // The file list from Vari.FileList, its selection from IndexList.
    virtual void SyncListBox() = 0;
    // The selected list item, -1 none; FormMouseDown clears the selection.
    virtual int SelectedItem() const = 0;
    virtual void FormMouseDown() = 0;
    // Subset n (1-based; -n: in the IP view) becomes the active one, shown
    // by every window.
    virtual void ShowData(int n) = 0;
    // The table window's electrode grid made again from the data set (and
    // the header's shift).
    virtual void MakeCells() = 0;
    // "Redraw".
    virtual void RedrawBtClick() = 0;
    // "Section On/Off", "Table On/Off" and the like: the action shows and
    // hides the window, and its check mark follows the window's visibility
    // however it is shown or closed. A window binds itself when created.
    virtual void bindWindowToggle(QAction *a, QWidget *w) = 0;
    // The commands enabled again by what the data and the installed
    // commands allow.
    virtual void refreshCommands() = 0;

    // ------------------------------------------- the open dialog and loads
    // The open dialog's folder, its file name (the file loaded last), and
    // its selection while it is shown (empty otherwise).
    virtual QString openFolder() const = 0;
    virtual QString openFileName() const = 0;
    virtual QStringList openDialogSelection() const = 0;
    // The table window's segment-length choice, kept with the main
    // window's settings.
    virtual int &segmentLengthIndex() = 0;
    // The open dispatcher for data a window holds in memory; the sender
    // says which: its tag 101, the designer's new sequence; its tag 102,
    // the table window's readings rebuilt from the sequence; the table's
    // distance-scaling button ("XxKbt"), the data as they stand, refreshed
    // (the tables, the header and every window follow them as after a
    // load).
    virtual void openFromWindow(QObject *sender) = 0;
    // A file just written is opened in place of the data, as the open
    // dialog opens it with the reader of entry filterIndex (sender: the
    // command's action).
    virtual void reopenWritten(const std::string &file, int filterIndex, QObject *sender) = 0;

    // ----------------------------------------------------- tags, actions
    // Controls carry an integer tag (as a property) that the visibility
    // helpers and the open dispatcher select by.
    static void setTag(QObject *o, int tag);
    static int tagOf(const QObject *o);
    // An action whose command is not built yet stays in the menu, disabled.
    static void markNotAvailable(QAction *a);
    static void markAvailable(QAction *a);
    static bool isAvailable(const QAction *a);
    // Enables an action when cond holds and its command exists.
    static void enableIf(QAction *a, bool cond);

    // The caption with nothing loaded (at start and after a load that
    // ended without data).
    static QString ProgramCaption();
};

// The main window; null before it is made and after it has gone.
MainLink *mainLink();
// Its widget (null likewise), for the windows that place themselves
// against it.
QWidget *mainWidget();

// An action's hint "short|long": the short part as its tool tip, the long
// part as its status tip (a hint without "|" is both).
void setActionHint(QAction *a, const char *hint);
