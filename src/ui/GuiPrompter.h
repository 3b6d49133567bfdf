#pragma once
// Message boxes, questions, file choice and the number picker for the
// messages of the data-set code.
//
// The core writes file filters as "Text|*.a;*.b" pairs joined by "|";
// qtFilter turns them into Qt's (the Qt dialog shows runs of blanks as one).
// A reader's question for a second file is the main window's second open
// dialog "OpenDialog2", a non-native QFileDialog child of the main window
// kept between uses.

#include <QPointer>

#include "platform/Prompter.h"

class QString;
class QWidget;

class GuiPrompter : public Prompter
{
public:
    // parent: the window the boxes belong to (nullptr: the active window).
    explicit GuiPrompter(QWidget *parent = nullptr) : parent_(parent) {}

    void message(const std::string &text, Kind kind = Information) override;
    void messageUtf8(const std::string &text, Kind kind = Information) override;
    int question(const std::string &text, int buttons, Kind kind = Confirmation) override;
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial = {}) override;
    std::optional<std::string> chooseFileFiltered(const std::string &title, const std::string &filter, bool save,
                                                  int &filterIndex, const std::string &initial = {}) override;
    std::optional<std::string> chooseFolder(const std::string &title, const std::string &initial) override;
    // Uses the number picker: the caption's first line is the picker's
    // label, further lines (after "\n") fill its memo.
    bool pickNumber(const std::string &caption, int &n, int lo, int hi, int step = 1) override;

    // Button mask of Prompter <-> QMessageBox::StandardButtons.
    static int toQt(int buttons);
    static int fromQt(int qtButton);
    // A filter of the core ("Text|*.a;*.b", pairs separated by "|") in the
    // form of the Qt file dialog ("Text (*.a *.b)", entries by ";;").
    static QString qtFilter(const std::string &filter);

private:
    // The window a box or file dialog belongs to: the topmost modal window
    // when one is open (only it can have asked), else the window of the
    // command (PromptOwnerScope), else the prompter's own.
    QWidget *parentWidget() const;
    std::optional<std::string> choose(const std::string &title, const std::string &filter, bool save,
                                      const std::string &initial, int *filterIndex);
    QWidget *parent_;
};

// While it lives, the GUI prompter's boxes and file dialogs belong to the
// window that from is in (the window a command was started from), unless a
// modal window is open.
class PromptOwnerScope
{
public:
    explicit PromptOwnerScope(QWidget *from);
    ~PromptOwnerScope();
    PromptOwnerScope(const PromptOwnerScope &) = delete;
    PromptOwnerScope &operator=(const PromptOwnerScope &) = delete;

private:
    QPointer<QWidget> previous_;
};
