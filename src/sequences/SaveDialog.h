#pragma once
// The main window's shared save dialog as the sequence writers see it: its
// title, filter ("text|pattern"), default extension and proposed name,
// kept between uses. It is shown through the file chooser of prompter(),
// so tests answer it from a script; the window behind it is the GUI's.
//
// A writer keeps and restores the dialog's settings with SaveDialogKeep and
// shows it with executeSaveDialog3(), which goes through
// prompter().chooseFile (tests script it with ScriptedPrompter::files). In
// the GUI, runSequenceWriter (ui/WriterCommand.h) runs each writer with a
// prompter whose save chooser is the main window's non-native QFileDialog
// "SaveDialog3".

#include <optional>
#include <string>

struct tSaveDialog
{
    std::string Title;
    std::string Filter;     // "SysCal Sequence files|*.seq"
    std::string DefaultExt; // without the dot: "SEQ"
    std::string FileName;   // proposed name; the chosen one after a choice
};

// The dialog's settings between uses.
extern tSaveDialog SaveDialog3;

// Keeps the dialog's filter, default extension and file name (and title)
// and puts them back when it ends, on every path.
class SaveDialogKeep
{
public:
    SaveDialogKeep() : kept_(SaveDialog3) {}
    ~SaveDialogKeep() { SaveDialog3 = kept_; }
    SaveDialogKeep(const SaveDialogKeep &) = delete;
    SaveDialogKeep &operator=(const SaveDialogKeep &) = delete;

private:
    tSaveDialog kept_;
};

// "text|pattern" as the file chooser takes it: "text (pattern)".
std::string chooserFilter(const std::string &filter);

// Shows the dialog with its settings. The chosen name gets the default
// extension when it has none and becomes SaveDialog3.FileName; nullopt on
// Cancel.
std::optional<std::string> executeSaveDialog3();
// Sets the dialog's title, proposed name, default extension and filter,
// then shows it (a SaveDialogKeep of the caller puts them back).
std::optional<std::string> executeSaveDialog3(const std::string &title, const std::string &fileName,
                                              const std::string &defaultExt, const std::string &filter);

// The name with the extension of its last component replaced by ext
// (".txt"), or ext appended when it has none.
std::string ChangeFileExt(const std::string &name, const std::string &ext);
// The extension of the last component, with its dot ("" when none).
std::string ExtractFileExt(const std::string &name);
