#pragma once
// A copy's text onto the clipboard (also kept in the clipboard buffer
// pText); nothing happens for a copy that had nothing to copy.

#include <optional>
#include <string>

void copyTableText(const std::optional<std::string> &text);
