/*
 * Holds one hook pointer, null until setInputTap() is called. Both tap functions forward to it:
 * files pass a null text, and text passes an empty file list.
 */
#include "platform/InputTap.h"

namespace {
tInputTap current = nullptr;
}

void setInputTap(tInputTap tap) { current = tap; }

void tapInputFiles(const std::string &kind, const std::vector<std::string> &files)
{
    if (current)
        current(kind, files, nullptr);
}

void tapInputText(const std::string &kind, const std::string &text)
{
    if (current)
        current(kind, {}, &text);
}
