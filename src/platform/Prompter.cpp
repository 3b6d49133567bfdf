/*
 * prompter() returns whatever is in current, which falls back to a SilentPrompter. PrompterScope
 * saves the prompter in use and puts it back when it ends. ScriptedPrompter records every call and
 * answers from the front of its queues, with fixed fallbacks once a queue is empty.
 */
#include "platform/Prompter.h"

namespace {

class SilentPrompter : public Prompter
{
public:
    void message(const std::string &, Kind) override {}
    int question(const std::string &, int buttons, Kind) override
    {
        // With Yes|No offered the answer is No. When neither Cancel nor No is offered, Ok is
        // returned even if Ok was not offered.
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }
    std::optional<std::string> chooseFile(const std::string &, const std::string &, bool,
                                          const std::string &) override
    {
        return std::nullopt;
    }
    bool pickNumber(const std::string &, int &, int, int, int) override { return false; }
};

SilentPrompter silent;
Prompter *current = &silent;

} // namespace

Prompter &prompter() { return *current; }

// Resetting to the silent prompter on null keeps prompter() from ever dereferencing null.
void setPrompter(Prompter *p) { current = p ? p : &silent; }

// prev_ is taken before the new prompter goes in, so nested scopes restore in reverse order.
PrompterScope::PrompterScope(Prompter *p) : prev_(&prompter()) { setPrompter(p); }

PrompterScope::~PrompterScope() { setPrompter(prev_); }

void ScriptedPrompter::message(const std::string &text, Kind kind)
{
    shown.push_back({text, kind, false});
}

int ScriptedPrompter::question(const std::string &text, int buttons, Kind kind)
{
    shown.push_back({text, kind, true});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Returns the lowest offered bit: Yes|No (4|8) gives Yes. A mask with no bit up to NoToAll
    // gives Ok.
    for (int b = 1; b <= NoToAll; b <<= 1)
        if (buttons & b)
            return b;
    return Ok;
}

std::optional<std::string> ScriptedPrompter::chooseFile(const std::string &title, const std::string &filter,
                                                        bool save, const std::string &initial)
{
    choosers.push_back({title, filter, initial, save});
    if (files.empty())
        return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<std::string> ScriptedPrompter::chooseFileFiltered(const std::string &title, const std::string &filter,
                                                                bool save, int &filterIndex,
                                                                const std::string &initial)
{
    auto f = chooseFile(title, filter, save, initial);
    if (!filterEntries.empty()) {
        // A queued entry is used up on every call, but filterIndex changes only when a file was
        // chosen.
        if (f)
            filterIndex = filterEntries.front();
        filterEntries.pop_front();
    }
    return f;
}

std::optional<std::string> ScriptedPrompter::chooseFolder(const std::string &title, const std::string &initial)
{
    folderChoosers.push_back({title, initial});
    if (folders.empty())
        return std::nullopt;
    auto f = folders.front();
    folders.pop_front();
    return f;
}

bool ScriptedPrompter::pickNumber(const std::string &caption, int &n, int, int, int step)
{
    // Recorded as a Confirmation question; lo and hi are not checked, and a queued nullopt cancels
    // like an empty queue.
    shown.push_back({caption, Confirmation, true});
    steps.push_back(step);
    if (numbers.empty())
        return false;
    auto v = numbers.front();
    numbers.pop_front();
    if (!v)
        return false;
    n = *v;
    return true;
}

std::vector<std::string> ScriptedPrompter::texts() const
{
    std::vector<std::string> t;
    for (const auto &s : shown)
        t.push_back(s.text);
    return t;
}
