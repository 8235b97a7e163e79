// INI texts (framework/core/IniFile), one line per input line: reading and every lookup of what was
// read never throw, and the section of pairs before the first section line always comes first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/IniFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    std::vector<std::string> lines;
    while (input.size() > 0) lines.emplace_back(input.Line());

    const Brivel::IniFile ini(lines);
    const std::vector<std::string> sections = ini.GetSections();
    Fuzz::Check(!sections.empty() && sections.front().empty(), "the unnamed section comes first");
    for (const auto& section : sections) {
        const auto keys = ini.GetKeys(section);
        Fuzz::Check(ini.GetContents(section)->size() == keys.size(), "a section's keys are its contents' keys");
        for (const auto& key : keys) {
            (void)ini.GetValue(section, key);
            (void)ini.GetBoolean(section, key);
            (void)ini.GetInt(section, key);
            (void)ini.GetFloat(section, key);
            (void)ini.GetDouble(section, key);
        }
    }
    return 0;
}
