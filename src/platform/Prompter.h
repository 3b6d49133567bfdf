#pragma once
// Expected failures (bad file contents, refused operations) are told through
// prompter().message with the program's fixed texts, and the command gives up
// (a failed read leaves the data set empty); unexpected ones throw RangeError
// / IoError (RangeError.h), which every GUI handler turns into a message box.
// Texts are Latin-1; the few that are not (a Cyrillic one) go through
// messageUtf8, which a prompter that wraps another forwards.

#include <deque>
#include <optional>
#include <string>
#include <vector>

// How core code talks to the user: messages, questions, file choice and a
// number picker. The GUI installs a message-box implementation; tests install
// ScriptedPrompter. Texts are Latin-1 bytes, as everywhere in the core.
class Prompter
{
public:
    enum Kind { Information, Warning, Error, Confirmation };
    enum Button { Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64, All = 128,
                  YesToAll = 256, NoToAll = 512 };

    virtual ~Prompter() = default;
    virtual void message(const std::string &text, Kind kind = Information) = 0;
    // A message whose text is UTF-8 (a text outside Latin-1, such as a
    // Cyrillic one); a prompter that shows texts overrides it, the others
    // take it as a message.
    virtual void messageUtf8(const std::string &text, Kind kind = Information) { message(text, kind); }
    // Asks with the given set of buttons (bit mask) and returns the one chosen.
    virtual int question(const std::string &text, int buttons, Kind kind = Confirmation) = 0;
    // Asks for a file to open (save == false) or to write; nullopt on Cancel.
    virtual std::optional<std::string> chooseFile(const std::string &title, const std::string &filter,
                                                  bool save, const std::string &initial = {}) = 0;
    // Asks for an integer in lo..hi, starting from n, the picker's arrows
    // stepping by step; false on Cancel.
    virtual bool pickNumber(const std::string &caption, int &n, int lo, int hi, int step = 1) = 0;
    // chooseFile where the filter's entry matters: filterIndex (1-based) is
    // the entry offered first and, on OK, the one the user chose. A prompter
    // without filter entries answers as chooseFile and leaves it.
    virtual std::optional<std::string> chooseFileFiltered(const std::string &title, const std::string &filter,
                                                          bool save, int &filterIndex,
                                                          const std::string &initial = {})
    {
        (void)filterIndex;
        return chooseFile(title, filter, save, initial);
    }
    // Asks for a folder (file-system bytes), starting at initial; nullopt on
    // Cancel. A prompter without a folder chooser answers Cancel.
    virtual std::optional<std::string> chooseFolder(const std::string &title, const std::string &initial)
    {
        (void)title;
        (void)initial;
        return std::nullopt;
    }
};

// The prompter in use; a silent one that records nothing and answers Cancel
// until a real one is installed.
Prompter &prompter();
// Installs p (not owned); nullptr puts the silent one back.
void setPrompter(Prompter *p);

// Scripted answers for tests: records every text shown and answers from queues.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown { std::string text; Kind kind; bool question; };

    void message(const std::string &text, Kind kind = Information) override;
    int question(const std::string &text, int buttons, Kind kind = Confirmation) override;
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial = {}) override;
    bool pickNumber(const std::string &caption, int &n, int lo, int hi, int step = 1) override;
    std::optional<std::string> chooseFileFiltered(const std::string &title, const std::string &filter, bool save,
                                                  int &filterIndex, const std::string &initial = {}) override;
    std::optional<std::string> chooseFolder(const std::string &title, const std::string &initial) override;

    std::vector<Shown> shown;               // every message and question, in order
    std::vector<int> steps;                 // the step of each pickNumber()
    std::deque<int> answers;                // answers to question(); empty: the first button offered
    std::deque<std::optional<std::string>> files;   // answers to chooseFile(); empty: nullopt
    std::deque<std::optional<int>> numbers;         // answers to pickNumber(); empty or nullopt: Cancel
    std::deque<int> filterEntries;          // the entries chosen in chooseFileFiltered(); empty: as offered
    std::deque<std::optional<std::string>> folders; // answers to chooseFolder(); empty: nullopt
    struct FolderAsked { std::string title, initial; };
    std::vector<FolderAsked> folderChoosers;    // every chooseFolder(), in order
    struct Chooser { std::string title, filter, initial; bool save; };
    std::vector<Chooser> choosers;          // every chooseFile() and chooseFileFiltered(), in order

    std::vector<std::string> texts() const;
    std::string last() const { return shown.empty() ? std::string() : shown.back().text; }
    void clear()
    {
        shown.clear();
        steps.clear();
        answers.clear();
        files.clear();
        numbers.clear();
        filterEntries.clear();
        choosers.clear();
        folders.clear();
        folderChoosers.clear();
    }
};

// Installs a prompter for the lifetime of this object (tests and commands).
class PrompterScope
{
public:
    explicit PrompterScope(Prompter *p);
    ~PrompterScope();
    PrompterScope(const PrompterScope &) = delete;
    PrompterScope &operator=(const PrompterScope &) = delete;

private:
    Prompter *prev_;
};
