/*
 * Turns a wrong argument count into a ScriptError worded alike for its callers, and gives printers
 * one spelling of a bool.
 */
#pragma once

// Checks of script lines that the probes on this harness share.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/uikit-probe/ProbeHarness.h"

namespace UikitProbe {

[[noreturn]] inline void Malformed(const std::string& message) { throw ScriptError{message}; }

inline void Arity(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    // The command itself is words[0], so words must not be empty or the subtraction wraps.
    const std::size_t given = words.size() - 1;
    if (given < least || given > most) {
        const std::string count = least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
        Malformed(words[0] + " takes " + count + " argument" + (most == 1 ? "" : "s"));
    }
}

inline const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace UikitProbe
